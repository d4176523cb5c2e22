"""The patients' body pictures for each complaint: the standing figure of `NAME/figure.svg` with
an arm posed for the complaint, and the pictures that the scenes lay over a body (the splinter
magnifier, the dog bite and its bandage, the result scene's plaster).

A posed arm replaces one of the figure's hanging arms. The figure is drawn with that arm's side
masked out wherever it lies outside the shirt, the new upper arm and the sleeve's outer part are
drawn underneath it (so the shirt's edge keeps its outline), and the forearm and hand that come in
front are drawn over it. Colours, the shirt's offset and the head come from the patient's own
files, so a posed body is the same child as every other picture of that patient.

Coordinates are SVG units on the 320 x 480 body canvas (y down). The spots the scenes use for
overlays are fractions of the body size with y up; `up(y)` converts.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = {1: "cole", 2: "amy", 3: "danny", 4: "george"}
W, H = 320.0, 480.0
OUTLINE = "#5b3b31"

# The shirt outline of parts/torso.svg (before its dx shift), its sleeves, and the arm's stroke
# widths there (outline, skin), all as that file draws them.
SHIRT = "M 74,490 L 74,330 Q 80,284 128,274 L 183,274 Q 231,284 237,330 L 237,490 Z"
SLEEVE = {"r": "M 215,288 Q 245,306 255,338 L 227,352 Q 219,330 207,318 Z",
          "l": "M 96,288 Q 66,306 56,338 L 84,352 Q 92,330 104,318 Z"}
SHOULDER = {"r": (221.0, 300.0), "l": (90.0, 300.0)}
ARM_OUT, ARM_SKIN = 35.0, 29.5
# Where a posed side is masked out of the figure: x beyond the line, below y (the hair stays).
SIDE_BOX = {"r": (200.0, 271.0), "l": (111.0, 271.0)}


def up(y):
    return H - y


def params():
    out = {}
    for item in os.environ.get("PC_PARAMS", "").split(";"):
        if "=" in item:
            k, v = item.split("=", 1)
            out[k.strip()] = v.strip()
    return out


def _part_params(path, href):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'href="%s"\s+params="([^"]*)"' % re.escape(href), text)
    if not m:
        raise ValueError("%s does not use %s" % (path, href))
    return dict(kv.split("=", 1) for kv in m.group(1).split(";") if "=" in kv)


def patient(n):
    """Colours and shapes of patient n, read from its figure and clothes."""
    name = NAMES[n]
    head = _part_params(os.path.join(HERE, name, "figure.svg"), "../parts/head.svg")
    torso = _part_params(os.path.join(HERE, name, "clothes.svg"), "../parts/torso.svg")
    return dict(n=n, name=name, skin=torso["skin"], shade=head["shade"], c1=torso["c1"],
                c2=torso["c2"], dx=float(torso.get("dx", 0)),
                head={k: float(head[k]) for k in ("cx", "cy", "rx", "ry", "nx", "ny", "ey")},
                nose=head.get("nose", "#c98a6a"))


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pt(p):
    return "%s,%s" % (f(p[0]), f(p[1]))


# --- Poses ------------------------------------------------------------------------------------
# Each posed side: the upper arm from the shoulder (under the sleeve) to the elbow, given as the
# control point and the elbow of a quadratic curve; the forearm from the elbow to the wrist; the
# hand's kind and centre. The forearm and hand are drawn in front of the figure.

FINGER = dict(axis=265.0, apex=212.6, half=7.9, base=262.0)   # raised index finger (outer edge)
POSES = {
    # splinter: the hand held up beside the head, showing the index finger
    "finger": {"r": dict(ctrl=(254.0, 334.0), elbow=(274.0, 372.0), wrist=(279.0, 290.0),
                         hand="fist_index", at=(280.0, 268.0))},
    # dog bite: the forearm folded up in front of the shoulder, its inside turned to the viewer
    "bite": {"l": dict(ctrl=(62.0, 334.0), elbow=(52.0, 384.0), wrist=(70.0, 272.0),
                       hand="ball", at=(72.0, 254.0))},
    # diarrhoea: both hands on the tummy
    "tummy": {"r": dict(ctrl=(250.0, 334.0), elbow=(253.0, 386.0), wrist=(212.0, 404.0),
                        hand="flat", at=(193.0, 405.0), turn=-8.0),
              "l": dict(ctrl=(62.0, 334.0), elbow=(58.0, 386.0), wrist=(99.0, 408.0),
                        hand="flat", at=(118.0, 410.0), turn=8.0)},
    # healed (the result scene's body for diarrhoea): waving
    "wave": {"r": dict(ctrl=(254.0, 334.0), elbow=(274.0, 372.0), wrist=(281.0, 292.0),
                       hand="open", at=(284.0, 262.0))},
}
COMPLAINT_POSE = {"1": None, "2": "finger", "3": "bite", "4": "tummy", "0": "wave"}


def arm_stroke(d, skin, width_out=ARM_OUT, width_skin=ARM_SKIN, cap="round"):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
            'stroke-linejoin="round"/><path d="%s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linecap="%s" stroke-linejoin="round"/>'
            % (d, OUTLINE, f(width_out), cap, d, skin, f(width_skin), cap))


def upper_arm_d(side, pose, dx):
    s = SHOULDER[side]
    return "M %s Q %s %s" % (pt((s[0] + dx, s[1])), pt(pose["ctrl"]), pt(pose["elbow"]))


def forearm_d(pose):
    return "M %s L %s" % (pt(pose["elbow"]), pt(pose["wrist"]))


def finger_d(g=FINGER):
    """Centre line of the raised index finger (stroked with the finger's width)."""
    r = g["half"]
    return "M %s L %s" % (pt((g["axis"], g["base"])), pt((g["axis"], g["apex"] + r)))


def hand_svg(pose, skin, shade):
    kind, (x, y) = pose["hand"], pose["at"]
    out = []
    if kind == "ball":
        out.append('<circle cx="%s" cy="%s" r="17" fill="%s" stroke="%s" stroke-width="2.8"/>'
                   % (f(x), f(y), skin, OUTLINE))
        out.append('<path d="M %s q 5,-4 10,-2" fill="none" stroke="%s" stroke-width="2.2" '
                   'stroke-linecap="round"/>' % (pt((x - 3, y - 9)), shade))
    elif kind == "fist_index":
        # The finger's outline goes under the fist and its skin over it, so the finger grows out
        # of the fist without a seam.
        g = FINGER
        d = finger_d()
        out.append('<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                   % (d, OUTLINE, f(2 * g["half"])))
        out.append('<circle cx="%s" cy="%s" r="16.5" fill="%s" stroke="%s" stroke-width="2.8"/>'
                   % (f(x), f(y), skin, OUTLINE))
        out.append('<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                   % (d, skin, f(2 * g["half"] - 2.6)))
        out.append('<path d="M %s L %s" stroke="#ffffff" stroke-width="2.4" stroke-linecap="round" '
                   'opacity="0.45"/>' % (pt((g["axis"] - 3, g["apex"] + 7)),
                                         pt((g["axis"] - 3, g["apex"] + 15))))
        for dy in (-5, 3):
            out.append('<path d="M %s q 8,-3 12,3" fill="none" stroke="%s" stroke-width="2" '
                       'stroke-linecap="round"/>' % (pt((x - 2, y + dy)), OUTLINE))
    elif kind == "open":
        fingers = [(-14, -15, -22), (-5, -21, -7), (5, -21, 7), (14, -16, 22)]
        for fx, fy, rot in fingers:
            out.append('<rect x="-5" y="-13" width="10" height="22" rx="5" fill="%s" '
                       'stroke="%s" stroke-width="2.4" transform="translate(%s) rotate(%s)"/>'
                       % (skin, OUTLINE, pt((x + fx, y + fy)), f(rot)))
        out.append('<rect x="-5" y="-12" width="10" height="19" rx="5" fill="%s" '
                   'stroke="%s" stroke-width="2.4" transform="translate(%s) rotate(-62)"/>'
                   % (skin, OUTLINE, pt((x - 17, y + 5))))
        out.append('<circle cx="%s" cy="%s" r="17" fill="%s" stroke="%s" stroke-width="2.8"/>'
                   % (f(x), f(y), skin, OUTLINE))
        out.append('<g fill="none" stroke="%s" stroke-width="2.6" stroke-linecap="round">'
                   '<path d="M %s q 7,5 5,15"/><path d="M %s q 12,9 9,27"/></g>'
                   % ("#7fb8f0", pt((x + 27, y - 24)), pt((x + 33, y - 35))))
    elif kind == "flat":
        out.append('<g transform="translate(%s) rotate(%s)">'
                   % (pt((x, y)), f(pose.get("turn", 0))))
        out.append('<ellipse cx="0" cy="0" rx="19" ry="14" fill="%s" stroke="%s" '
                   'stroke-width="2.8"/>' % (skin, OUTLINE))
        side = 1 if x < 160 else -1
        for i, dy in enumerate((-6, 0, 6)):
            out.append('<path d="M %s l %s,0" stroke="%s" stroke-width="1.8" '
                       'stroke-linecap="round"/>' % (pt((side * 10, dy)), f(side * 7), shade))
        out.append('</g>')
    return "".join(out)


def _side_mask(mid, sides, dx):
    """A mask that hides each posed side of the figure wherever it lies outside the shirt."""
    parts = ['<mask id="%s" maskUnits="userSpaceOnUse" x="-10" y="-10" width="340" height="500">'
             % mid, '<rect x="-10" y="-10" width="340" height="500" fill="#ffffff"/>']
    for side in sides:
        x, y = SIDE_BOX[side]
        if side == "r":
            parts.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#000000"/>'
                         % (f(x + dx), f(y), f(340 - x - dx), f(500 - y)))
        else:
            parts.append('<rect x="-10" y="%s" width="%s" height="%s" fill="#000000"/>'
                         % (f(y), f(x + dx + 10), f(500 - y)))
    parts.append('<path transform="translate(%s,0)" d="%s" fill="#ffffff" stroke="#ffffff" '
                 'stroke-width="3"/>' % (f(dx), SHIRT))
    parts.append("</mask>")
    return "".join(parts)


def _side_clip(cid, side, dx):
    x, y = SIDE_BOX[side]
    if side == "r":
        rect = (x + dx, y, 340 - x - dx, 500 - y)
    else:
        rect = (-10, y, x + dx + 10, 500 - y)
    return ('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s"/></clipPath>'
            % ((cid,) + tuple(f(v) for v in rect)))


def body_svg(n, complaint):
    """The body picture of patient n for a complaint ('1'..'4', or '0' for the healed body)."""
    p = patient(n)
    pose_name = COMPLAINT_POSE[complaint]
    pose = POSES.get(pose_name, {})
    dx = p["dx"]
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:pc="urn:pocket-clinic:assets" '
           'width="320" height="480" viewBox="0 0 320 480">']
    figure = '<pc:part href="%s/figure.svg" params="face=0"/>' % p["name"]
    if not pose:
        out.append(figure)
    else:
        defs = [_side_mask("posed", pose.keys(), dx)]
        for side in pose:
            defs.append(_side_clip("side_" + side, side, dx))
        out.append("<defs>%s</defs>" % "".join(defs))
        # Behind the figure: the new upper arms and the sleeves' outer parts.
        for side, g in pose.items():
            sleeve_fill = p["c1"] if side == "l" else p["c2"]
            out.append('<g clip-path="url(#side_%s)">' % side)
            out.append(arm_stroke(upper_arm_d(side, g, dx), p["skin"]))
            out.append('<path transform="translate(%s,0)" d="%s" fill="%s" stroke="%s" '
                       'stroke-width="2.8" stroke-linejoin="round"/>'
                       % (f(dx), SLEEVE[side], sleeve_fill, OUTLINE))
            out.append("</g>")
        out.append('<g mask="url(#posed)">%s</g>' % figure)
        # In front of it: forearms and hands.
        for side, g in pose.items():
            out.append(arm_stroke(forearm_d(g), p["skin"]))
            out.append(hand_svg(g, p["skin"], p["shade"]))
    out.append(details_svg(p, complaint))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def details_svg(p, complaint):
    """What the complaint adds to the body besides the pose."""
    h = p["head"]
    if complaint == "1":
        # a cold: a feverish flush over the cheeks and a red nose tip, soft so that the same body
        # still looks well in the result scene
        cy = h["ny"] + 20
        return ('<defs><radialGradient id="flush"><stop offset="0" stop-color="#ff5f5f" '
                'stop-opacity="0.42"/><stop offset="1" stop-color="#ff5f5f" stop-opacity="0"/>'
                '</radialGradient></defs>'
                '<ellipse cx="%s" cy="%s" rx="30" ry="19" fill="url(#flush)"/>'
                '<ellipse cx="%s" cy="%s" rx="30" ry="19" fill="url(#flush)"/>'
                '<ellipse cx="%s" cy="%s" rx="11" ry="8" fill="url(#flush)"/>'
                % (f(h["cx"] - 52), f(cy), f(h["cx"] + 48), f(cy), f(h["nx"] + 1),
                   f(h["ny"] - 4)))
    if complaint == "2":
        return splinter_svg(p)
    if complaint == "3" and p["n"] == 1:
        # Cole's body carries the bite itself (the scene lays no bite picture over his arm)
        return bite_svg(p)
    if complaint == "4":
        # diarrhoea: a cramp spiral between the hands and ache ticks under them
        return ('<g fill="none" stroke="#e0628a" stroke-width="2.6" stroke-linecap="round">'
                '<path d="M 155.5,398 m 0,-2 a 2,2 0 1 1 -2,2 a 5,5 0 1 1 5,5 a 8,8 0 1 1 -8,-8"/>'
                '<path d="M 108,428 l -4,7 M 122,430 l 0,8 M 184,424 l 0,8 M 198,422 l 4,7"/>'
                '</g>')
    return ""


# --- The splinter on the raised finger ---------------------------------------------------------

SPLINTER = dict(x=265.0, y=231.0)     # where it enters the finger pad


def splinter_svg(p, scale=1.0, centre=None):
    """The splinter and the sore skin round it; scale/centre magnify it about a point (the lens)."""
    def t(x, y):
        if centre is None:
            return x, y
        return centre[0] + (x - centre[0]) * scale, centre[1] + (y - centre[1]) * scale
    x, y = SPLINTER["x"], SPLINTER["y"]
    cx, cy = t(x, y)
    a, b = t(x - 4.2, y + 1.4), t(x + 3.6, y - 1.6)
    return ('<circle cx="%s" cy="%s" r="%s" fill="#ff6f6f" opacity="0.35"/>'
            '<path d="M %s L %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            '<path d="M %s L %s" stroke="#b8763f" stroke-width="%s" stroke-linecap="round"/>'
            % (f(cx), f(cy), f(5.5 * scale), pt(a), pt(b), OUTLINE, f(2.6 * scale), pt(a), pt(b),
               f(1.3 * scale)))


# --- The bitten forearm ------------------------------------------------------------------------

BITE = dict(x=65.5, y=300.0)


def forearm_axis_x(y, pose=POSES["bite"]["l"]):
    (x0, y0), (x1, y1) = pose["elbow"], pose["wrist"]
    return x0 + (x1 - x0) * (y - y0) / (y1 - y0)


def forearm_quad(pose, half, t0=-0.2, t1=1.2):
    """The forearm's band of half-width `half` between fractions t0 and t1 of the way from the
    elbow to the wrist, as an SVG path."""
    (x0, y0), (x1, y1) = pose["elbow"], pose["wrist"]
    dx, dy = x1 - x0, y1 - y0
    n = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / n * half, dx / n * half
    a = (x0 + dx * t0, y0 + dy * t0)
    b = (x0 + dx * t1, y0 + dy * t1)
    return "M %s L %s L %s L %s Z" % (pt((a[0] + nx, a[1] + ny)), pt((b[0] + nx, b[1] + ny)),
                                      pt((b[0] - nx, b[1] - ny)), pt((a[0] - nx, a[1] - ny)))


def bite_svg(p):
    """Tooth marks in two arcs with the skin reddened round them, on the folded-up forearm."""
    import math
    x, y = BITE["x"], BITE["y"]
    marks = []
    for i in range(5):
        a = -0.9 + i * 0.45
        for sgn in (-1, 1):
            mx = x + 9.5 * math.sin(a)
            my = y + sgn * (6.0 * math.cos(a) + 1.5)
            marks.append('<ellipse cx="%s" cy="%s" rx="1.7" ry="2.3" fill="#b9505a"/>'
                         % (f(mx), f(my)))
    return ('<defs><radialGradient id="sore"><stop offset="0" stop-color="#ff5f5f" '
            'stop-opacity="0.55"/><stop offset="1" stop-color="#ff5f5f" stop-opacity="0"/>'
            '</radialGradient><clipPath id="forearm"><path d="%s"/></clipPath></defs>'
            '<g clip-path="url(#forearm)"><ellipse cx="%s" cy="%s" rx="16" ry="15" '
            'fill="url(#sore)"/>%s</g>'
            % (forearm_quad(POSES["bite"]["l"], ARM_SKIN / 2), f(x), f(y), "".join(marks)))


# --- Pictures laid over a body -----------------------------------------------------------------
# Where the scenes put them: lower-left corner as fractions of the body size (y up), and the
# pictures' sizes in units. The drawings below are made in body-canvas coordinates and shifted by
# the corner, so they land on the arm or finger that the body picture draws.

SPOTS = {
    "fdj": {1: (0.696875, 0.29375), 2: (0.69375, 0.2927), 3: (0.6953, 0.2927),
            4: (0.690625, 0.2927)},
    "gb": (0.1125, 0.32396),
    "bd": (0.803125, 0.507292),
    "tip": (0.0203125, 0.722917),
}
SIZES = {"fdj": (84, 152), "gb": (64, 96), "bd": (16, 10), "bz": (28, 28), "tip": (96, 84)}
LENS = dict(x=266.0, y=226.0, r=30.0, zoom=2.2)


def corner(kind, n=None):
    """Top-left corner of an overlay on the body canvas (SVG coordinates)."""
    fx, fy = SPOTS[kind][n] if kind == "fdj" else SPOTS[kind]
    w, h = SIZES[kind]
    return fx * W, H - fy * H - h


def _wrap(kind, body, n=None):
    w, h = SIZES[kind]
    x0, y0 = corner(kind, n)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<g transform="translate(%s,%s)">%s</g></svg>\n'
            % (w, h, w, h, f(-x0), f(-y0), body))


def fdj_svg(n):
    """The magnifying glass held over the splinter finger, showing it enlarged."""
    p = patient(n)
    c = (LENS["x"], LENS["y"])
    r, z = LENS["r"], LENS["zoom"]
    x0, y0 = corner("fdj", n)
    g = FINGER
    axis = c[0] + (g["axis"] - c[0]) * z
    apex = c[1] + (g["apex"] - c[1]) * z
    half = g["half"] * z
    finger = ("M %s L %s A %s %s 0 0 1 %s L %s Z"
              % (pt((axis - half + 1.3, 300)), pt((axis - half + 1.3, apex + half)), f(half - 1.3),
                 f(half - 1.3), pt((axis + half - 1.3, apex + half)), pt((axis + half - 1.3, 300))))
    handle_a = (c[0] - (r + 4) * 0.62, c[1] + (r + 4) * 0.78)
    handle_b = (x0 + 9, y0 + SIZES["fdj"][1] - 9)
    return _wrap("fdj", (
        '<defs><clipPath id="glass"><circle cx="%s" cy="%s" r="%s"/></clipPath></defs>'
        % (f(c[0]), f(c[1]), f(r)) +
        # handle
        '<path d="M %s L %s" stroke="%s" stroke-width="17" stroke-linecap="round"/>'
        '<path d="M %s L %s" stroke="#5bc4b3" stroke-width="11.8" stroke-linecap="round"/>'
        '<path d="M %s L %s" stroke="#3fa594" stroke-width="11.8" stroke-linecap="round"/>'
        % (pt(handle_a), pt(handle_b), OUTLINE, pt(handle_a), pt(handle_b),
           pt((handle_a[0] + (handle_b[0] - handle_a[0]) * 0.45,
               handle_a[1] + (handle_b[1] - handle_a[1]) * 0.45)), pt(handle_b)) +
        # glass with the finger seen through it
        '<circle cx="%s" cy="%s" r="%s" fill="#eaf7fb" opacity="0.55"/>'
        % (f(c[0]), f(c[1]), f(r)) +
        '<g clip-path="url(#glass)"><path d="%s" fill="%s" stroke="%s" stroke-width="2.6"/>'
        '<path d="M %s L %s" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.6"/>'
        % (finger, p["skin"], OUTLINE, pt((axis + half - 6, apex + half + 4)),
           pt((axis + half - 6, 300)), p["shade"]) +
        splinter_svg(p, z, c) + '</g>' +
        # rim and shine
        '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="9.6"/>'
        '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#5bc4b3" stroke-width="5.4"/>'
        '<path d="M %s A %s %s 0 0 1 %s" fill="none" stroke="#ffffff" stroke-width="4" '
        'stroke-linecap="round" opacity="0.8"/>'
        % (f(c[0]), f(c[1]), f(r + 3), OUTLINE, f(c[0]), f(c[1]), f(r + 3),
           pt((c[0] - r * 0.72, c[1] - r * 0.2)), f(r * 0.72), f(r * 0.72),
           pt((c[0] - r * 0.2, c[1] - r * 0.72)))), n)


def gb_svg(n, kind):
    """kind 1: the dog's bite on the folded-up forearm; kind 2: the same forearm bandaged."""
    if kind == 1:
        return _wrap("gb", bite_svg(patient(n)))
    pose = POSES["bite"]["l"]
    (x0, y0), (x1, y1) = pose["elbow"], pose["wrist"]
    L = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    ux, uy = (x1 - x0) / L, (y1 - y0) / L          # along the forearm, towards the wrist
    nx, ny = -uy, ux                                # across it
    half = ARM_OUT / 2 + 1.4

    def at(t, s, bow=0.0):
        return (x0 + (x1 - x0) * t + nx * s + ux * bow, y0 + (y1 - y0) * t + ny * s + uy * bow)

    def wrap(t, bow):
        """A turn of the bandage across the forearm, bowed towards the wrist as if seen on a
        cylinder."""
        return "%s Q %s %s" % (pt(at(t, half)), pt(at(t, 0, bow)), pt(at(t, -half)))

    t0, t1 = 0.58, 0.93      # inside the picture's box; the blinking twinkle sits on t0's corner
    band = "M %s L %s Q %s %s Z" % (wrap(t0, 5), pt(at(t1, -half)), pt(at(t1, 0, 5)),
                                    pt(at(t1, half)))
    turns = "".join('<path d="M %s" fill="none" stroke="#e2d3bc" stroke-width="2.4" '
                    'stroke-linecap="round"/>' % wrap(t, 5) for t in (0.67, 0.76, 0.85))
    shade = "M %s L %s L %s L %s Z" % (pt(at(t0 - 0.1, -half + 8)), pt(at(t1 + 0.1, -half + 8)),
                                      pt(at(t1 + 0.1, -half - 4)), pt(at(t0 - 0.1, -half - 4)))
    return _wrap("gb", (
        '<defs><clipPath id="band"><path d="%s"/></clipPath></defs>' % band +
        '<path d="%s" fill="#fffaf0"/>' % band +
        '<g clip-path="url(#band)"><path d="%s" fill="#efe4d2"/>%s'
        '<path d="M %s L %s" stroke="#ffffff" stroke-width="4" stroke-linecap="round" '
        'opacity="0.9"/></g>'
        % (shade, turns, pt(at(t0 + 0.06, half - 6)), pt(at(t1 - 0.08, half - 6))) +
        '<path d="%s" fill="none" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>'
        % (band, OUTLINE)))


def bz_svg():
    """The twinkle that blinks on the bandage in the result scene."""
    w, h = SIZES["bz"]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs><radialGradient id="glow"><stop offset="0" stop-color="#fff7c2" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="#fff7c2" stop-opacity="0"/>'
            '</radialGradient></defs><circle cx="14" cy="14" r="14" fill="url(#glow)"/>'
            '<path d="M 14,1.5 Q 15.6,12.4 26.5,14 Q 15.6,15.6 14,26.5 Q 12.4,15.6 1.5,14 '
            'Q 12.4,12.4 14,1.5 Z" fill="#ffffff" stroke="#ffd25e" stroke-width="1.6" '
            'stroke-linejoin="round"/></svg>\n' % (w, h, w, h))


def bd_svg():
    """The plaster round the raised finger, for the result scene."""
    g = FINGER
    x0, x1 = g["axis"] - g["half"] + 0.2, g["axis"] + g["half"] - 0.2
    _, y0 = corner("bd")
    top, bottom = y0 + 1.2, y0 + SIZES["bd"][1] - 1.2
    return _wrap("bd", (
        '<rect x="%s" y="%s" width="%s" height="%s" rx="2.4" fill="#f7c690" stroke="%s" '
        'stroke-width="1.5"/>' % (f(x0), f(top), f(x1 - x0), f(bottom - top), OUTLINE) +
        '<rect x="%s" y="%s" width="%s" height="%s" rx="1.4" fill="#fff1dc"/>'
        % (f(g["axis"] - 3.6), f(top + 1.6), "7.2", f(bottom - top - 3.2)) +
        '<g fill="#d9a070"><circle cx="%s" cy="%s" r="0.7"/><circle cx="%s" cy="%s" r="0.7"/>'
        '</g>' % (f(x0 + 2.4), f((top + bottom) / 2), f(x1 - 2.4), f((top + bottom) / 2))))
