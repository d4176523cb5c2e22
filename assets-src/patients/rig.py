"""The patients' face rig: where brows, eyes, eyeballs, mouth and the cold's drip sit on a body
picture, and how big each rig picture is.

The game places the rig pictures on a body picture at fractions of the body's size (y up, from the
body's lower-left corner); the table below holds those fractions. Every body picture of a patient is
drawn on the 320 x 480 unit canvas that they assume, so the heads are drawn with their features at
these spots. Run as a drawing script (PC_PARAMS="patient=1;mood=2;nose=0") it prints the face as
SVG, for pictures that show the patient as one still picture (the patient choice, review sheets).
"""

import os

BODY_W, BODY_H = 320.0, 480.0

# Rig picture sizes in design units, per patient: eye w x h, eyeball b (pupil margin m), brow
# w x h, mouth w x h with the lips at fraction ly of its height (from the top), drip picture
# w x h and the length nd the drip is drawn from its top. The picture's height sets where the rig
# hangs the drip (its top at the nose); nd is what keeps it off the lips: the loop stretches it to
# 1.3 nd, and Danny and George have only about 14 units between nose and lips.
SIZES = {
    1: dict(ew=38, eh=34, b=16, m=2, bw=30, bh=10, mw=82, mh=28, ly=0.5, nw=12, nh=22, nd=17),
    2: dict(ew=46, eh=44, b=18, m=2.5, bw=28, bh=10, mw=81, mh=26, ly=0.5, nw=12, nh=22, nd=20),
    3: dict(ew=40, eh=34, b=16, m=2, bw=30, bh=10, mw=76, mh=26, ly=0.58, nw=12, nh=22, nd=9.5),
    4: dict(ew=36, eh=30, b=16, m=2, bw=28, bh=10, mw=78, mh=24, ly=0.55, nw=12, nh=22, nd=9.5),
}

# Fractions of the body size: brows (x before adding half the brow width, anchor bottom middle),
# eyes and mouth (lower-left corner), drip (x before adding half its width; y before adding
# k times its height; anchor top middle).
PLACES = {
    1: dict(brow_l=(0.35625, 0.727), brow_r=(0.514, 0.7302), eye_l=(0.3266, 0.64896),
            eye_r=(0.5266, 0.651), mouth=(0.3578, 0.5417), k=0.85),
    2: dict(brow_l=(0.3625, 0.7396), brow_r=(0.5078, 0.7396), eye_l=(0.321875, 0.6365),
            eye_r=(0.514, 0.63854), mouth=(0.364, 0.52083), k=0.5),
    3: dict(brow_l=(0.3453, 0.725), brow_r=(0.509375, 0.725), eye_l=(0.3266, 0.6458),
            eye_r=(0.503125, 0.64375), mouth=(0.359375, 0.552), k=0.5),
    4: dict(brow_l=(0.3547, 0.733), brow_r=(0.503, 0.7292), eye_l=(0.3328, 0.6646),
            eye_r=(0.515625, 0.6604), mouth=(0.3578125, 0.56875), k=0.85),
}
NOSE = (0.434375, 0.5854)

# Eyeball centres in the eye's own coordinates (y up), as (left factor, right factor, y fraction):
# left eyeball at (ew - fl*b, fy*eh), right at (fr*b, fy*eh).
EYEBALLS = {
    "live": {1: (1.0, 1.0, 0.5), 2: (0.55, 0.55, 0.5), 3: (0.75, 0.75, 0.6), 4: (0.9, 0.75, 0.6)},
    "happy": {1: (1.25, 1.25, 0.5), 2: (0.7, 0.7, 0.425), 3: (0.9, 0.9, 0.58)},
}

NAMES = {1: "cole", 2: "amy", 3: "danny", 4: "george"}


def boxes(patient, mood=1, nose=False):
    """Returns {part: (file, x, y, w, h)} with (x, y) the picture's top-left corner on the body
    canvas in SVG coordinates (y down), for the pictures of the rig in that mood."""
    s, p = SIZES[patient], PLACES[patient]
    out = {}

    def put(name, file, x_up, y_up, w, h):
        out[name] = (file, x_up, BODY_H - y_up - h, w, h)

    n = patient
    put("brow_l", "character_%d_brow_left_%d.png" % (n, mood),
        p["brow_l"][0] * BODY_W, p["brow_l"][1] * BODY_H, s["bw"], s["bh"])
    put("brow_r", "character_%d_brow_right_%d.png" % (n, mood),
        p["brow_r"][0] * BODY_W, p["brow_r"][1] * BODY_H, s["bw"], s["bh"])
    eye_mood = 2 if (mood == 2 and patient == 4) else 1
    put("eye_l", "character_%d_eye_left_%d.png" % (n, eye_mood),
        p["eye_l"][0] * BODY_W, p["eye_l"][1] * BODY_H, s["ew"], s["eh"])
    put("eye_r", "character_%d_eye_right_%d.png" % (n, eye_mood),
        p["eye_r"][0] * BODY_W, p["eye_r"][1] * BODY_H, s["ew"], s["eh"])
    put("mouth", "character_%d_mouth_%d.png" % (n, mood),
        p["mouth"][0] * BODY_W, p["mouth"][1] * BODY_H, s["mw"], s["mh"])
    if nose:
        top = NOSE[1] * BODY_H + p["k"] * s["nh"]
        put("nose", "character_%d_biti.png" % n, NOSE[0] * BODY_W, top - s["nh"], s["nw"], s["nh"])
    table = EYEBALLS["happy" if mood == 2 else "live"]
    if patient in table:
        fl, fr, fy = table[patient]
        b, ew, eh = s["b"], s["ew"], s["eh"]
        for side, cx in (("l", ew - fl * b), ("r", fr * b)):
            if patient == 4 and side == "r":
                continue  # George's right eye is covered by his eye patch
            _, ex, ey, _, _ = out["eye_" + side]
            out["ball_" + side] = ("character_%d_eyeball.png" % n, ex + cx - b / 2,
                                   ey + (eh - fy * eh) - b / 2, b, b)
    return out


def face_svg(patient, mood=1, nose=False):
    """The face as SVG on the body canvas, drawing each rig picture from its source part."""
    s = SIZES[patient]
    parts = {
        "brow_l": "parts/brow.svg", "brow_r": "parts/brow.svg", "eye_l": "parts/eye.svg",
        "eye_r": "parts/eye.svg", "mouth": "parts/mouth.svg", "nose": "parts/biti.svg",
        "ball_l": "parts/eyeball.svg", "ball_r": "parts/eyeball.svg",
    }
    style = STYLE[patient]
    params = {
        "brow_l": "w=%g;h=%g;side=1;mood=%d;c=%s" % (s["bw"], s["bh"], mood, style["brow"]),
        "brow_r": "w=%g;h=%g;side=-1;mood=%d;c=%s" % (s["bw"], s["bh"], mood, style["brow"]),
        "eye_l": "w=%g;h=%g" % (s["ew"], s["eh"]), "eye_r": "w=%g;h=%g" % (s["ew"], s["eh"]),
        "mouth": "w=%g;h=%g;ly=%g;mood=%d" % (s["mw"], s["mh"], s["ly"], mood),
        "nose": "w=%g;h=%g;d=%g" % (s["nw"], s["nh"], s["nd"]),
        "ball_l": "b=%g;m=%g;iris=%s" % (s["b"], s["m"], style["iris"]),
        "ball_r": "b=%g;m=%g;iris=%s" % (s["b"], s["m"], style["iris"]),
    }
    if patient == 4:
        parts["eye_r"] = "parts/patch.svg"
        if mood == 2:
            parts["eye_l"] = "parts/eye_happy.svg"
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:pc="urn:pocket-clinic:assets" '
           'width="320" height="480" viewBox="0 0 320 480">']
    order = ["brow_l", "brow_r", "eye_l", "ball_l", "eye_r", "ball_r", "mouth", "nose"]
    placed = boxes(patient, mood, nose)
    for name in order:
        if name not in placed:
            continue
        _, x, y, _, _ = placed[name]
        out.append('  <pc:part href="%s" params="%s" transform="translate(%.4f,%.4f)"/>'
                   % (parts[name], params[name], x, y))
    out.append("</svg>")
    return "\n".join(out) + "\n"


# Per-patient colours that the rig pictures take (brow colour, iris colour).
STYLE = {
    1: dict(brow="#6e3f24", iris="#7a4a2c"),
    2: dict(brow="#a24e26", iris="#3f7a4a"),
    3: dict(brow="#2a1d1a", iris="#4a2e22"),
    4: dict(brow="#b98a2a", iris="#3f6aa0"),
}


def _params():
    out = {}
    for item in os.environ.get("PC_PARAMS", "").split(";"):
        if "=" in item:
            k, v = item.split("=", 1)
            out[k.strip()] = v.strip()
    return out


if __name__ == "__main__":
    prm = _params()
    print(face_svg(int(prm.get("patient", 1)), int(prm.get("mood", 1)),
                   prm.get("nose", "0") == "1"), end="")
