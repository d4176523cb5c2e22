"""Review sheet: the examination room of every patient with every complaint, built from the
rendered pictures the way the scene builds it: the body standing on the bottom edge, the face rig at
the fractions of the body size that patients/rig.py holds, the complaint's overlay at its spot, the
symptom tip at the patient's upper left, the whole body mirrored for a splinter (with the tip
turned back), the top strip and the next button pinned to the top. The last row repeats one
patient per complaint on a 9:16 screen. Prints SVG (1 pixel per design unit before scaling)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "patients"))
import rig  # noqa: E402
import sheet  # noqa: E402  (Frame, picture, size)

ORDER = ["brow_l", "brow_r", "eye_l", "ball_l", "eye_r", "ball_r", "mouth", "nose"]
# Exam-room overlays: picture, patients, lower-left corner as fractions of the body (y up).
FDJ = {1: (0.696875, 0.29375), 2: (0.69375, 0.2927), 3: (0.6953, 0.2927), 4: (0.690625, 0.2927)}
GB = (0.1125, 0.32396)
TIP = {2: (0.9796875, 0.722917)}
TIP_OTHER = (0.0203125, 0.722917)


def image(name, x, y, w=None, h=None, extra=""):
    uri, pw, ph = sheet.picture(name)
    return ('<image href="%s" x="%.3f" y="%.3f" width="%.3f" height="%.3f" '
            'preserveAspectRatio="none"%s/>' % (uri, x, y, w or pw, h or ph, extra))


def body_group(patient, complaint, with_tip=True):
    """The body with its rig, overlay and tip, in the body's own SVG coordinates (320 x 480)."""
    name = "character_%d_shenti_%d.png" % (patient, complaint)
    bw, bh = sheet.size(name)
    items = [image(name, 0, 0)]
    for part, (file, x, y, w, h) in sorted(rig.boxes(patient, 1, nose=complaint == 1).items(),
                                          key=lambda kv: ORDER.index(kv[0])):
        items.append(image(file, x, y, w, h))
    if complaint == 2:
        fx, fy = FDJ[patient]
        ow, oh = sheet.size("character_%d_fdj.png" % patient)
        items.append(image("character_%d_fdj.png" % patient, fx * bw, bh - fy * bh - oh))
    if complaint == 3 and patient != 1:
        ow, oh = sheet.size("character_%d_gb_1.png" % patient)
        items.append(image("character_%d_gb_1.png" % patient, GB[0] * bw, bh - GB[1] * bh - oh))
    if with_tip:
        tip = "tip_zhengzhuang_%d.png" % complaint
        tw, th = sheet.size(tip)
        tx, ty = TIP.get(complaint, TIP_OTHER)
        ax, ay = tx * bw, bh - ty * bh            # the tip's anchor (its lower-left corner)
        if complaint == 2:
            items.append('<g transform="translate(%.3f,%.3f) scale(-1,1)">%s</g>'
                         % (ax, ay, image(tip, 0, -th)))
        else:
            items.append(image(tip, ax, ay - th))
    group = "".join(items)
    if complaint == 2:
        group = '<g transform="translate(%g,0) scale(-1,1)">%s</g>' % (bw, group)
    return group, bw, bh


def exam(frame, patient, complaint):
    frame.background("bg_kanbing_end_start.png")
    group, bw, bh = body_group(patient, complaint)
    # patient layer pinned middle-bottom (scale 1 on 2:3 and taller screens); body anchor (0.5, 0)
    frame.items.append('<g transform="translate(%.3f,%.3f)">%s</g>'
                       % (160 - bw / 2, frame.h - bh, group))
    top = frame.left_top()
    _, sh = sheet.size("ui_advert.png")
    frame.sprite("ui_advert.png", 0, 480, anchor=(0, 1), layer=top)
    nw, nh = sheet.size("next1.png")
    frame.sprite("next1.png", 320 - nw * 0.5, 480 - sh - nh * 0.5, layer=top)


COMPLAINTS = {1: "a cold", 2: "a splinter", 3: "a dog bite", 4: "diarrhoea"}


def main():
    frames = []
    for p in range(1, 5):
        for c in range(1, 5):
            fr = sheet.Frame(20 + (c - 1) * 340, 50 + (p - 1) * 540, 480,
                             "%s, %s" % (rig.NAMES[p].capitalize(), COMPLAINTS[c]))
            exam(fr, p, c)
            frames.append(fr)
    tall = 320 * 16 / 9
    for c in range(1, 5):
        p = c
        fr = sheet.Frame(20 + (c - 1) * 340, 50 + 4 * 540, tall,
                         "9:16: %s, %s" % (rig.NAMES[p].capitalize(), COMPLAINTS[c]))
        exam(fr, p, c)
        frames.append(fr)
    w, h = 1380, 2810
    print('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
          % (w * 0.6, h * 0.6, w, h))
    print('<rect width="%g" height="%g" fill="#f6efe6"/>' % (w, h))
    for fr in frames:
        print(fr.svg())
    print("</svg>")


if __name__ == "__main__":
    main()
