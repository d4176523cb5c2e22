"""The dog-bite scene's close-up arm and the pictures laid on it.

The scene hangs "character_%d_arm.png" (A x B = 300 x 340 units) from the top right corner of the
frame: the sleeve fills that corner and the bare arm runs down to the left, the hand resting at
the lower left. Everything else the scene sets on the arm is placed at fractions of A x B (its
lower-left corner, y up), so each drawing here is made in the arm's own coordinates and shifted
into its picture's box: the wound, the bite marks, the cleaned wound and the bandage share the box
at (0.27112 A, 0.23297 B); the antiseptic stains the box at (0.50099 A, 0.44278 B), round the spot
the injection and the plaster go to (the mask at (0.558 A, 0.483651 B)). The water beads and the
syringe's dock points are fractions too and fall on the arm's axis.

  PC_PARAMS="kind=arm;patient=1..4"        the arm
  PC_PARAMS="kind=mask"                    "character_%d_arm_mask.png": the hit area, unseen
  PC_PARAMS="kind=shangkou;patient=1..4"   dirt and dried blood on the bite
  PC_PARAMS="kind=yy"                      "gouyao_shangkou_yy.png": the tooth marks
  PC_PARAMS="kind=clean"                   "gouyao_shangkou.png": the bite washed and dabbed clean
  PC_PARAMS="kind=bengdai;patient=1..4"    the bandage round the forearm
  PC_PARAMS="kind=zys;n=3|4"               the antiseptic: 3 the wet dab (over the bandage), 4 the
                                           wider stain (under it)
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "patients"))
import poses  # noqa: E402

OUTLINE = "#5b3b31"
A, B = 300.0, 340.0
WOUND_AT, WOUND = (0.27112, 0.23297), (110.0, 90.0)       # also the bite marks and the clean wound
BANDAGE = (130.0, 120.0)
MASK_AT, MASK = (0.558, 0.483651), (68.0, 46.0)
STAIN_AT, STAIN = (0.50099, 0.44278), (100.0, 72.0)

# The arm's axis (SVG units, y down): through the bite, 50 degrees up to the right.
BITE = (150.0, 212.0)
ANGLE = math.radians(50)
U = (math.cos(ANGLE), -math.sin(ANGLE))     # towards the shoulder
N = (math.sin(ANGLE), math.cos(ANGLE))      # across the arm, to its lower right side
SITE = 78.5                                 # the injection spot, along the axis from the bite
SLEEVE = 150.0                              # where the sleeve starts
# Half widths of the arm's outline (stroke centre) along the axis.
PROFILE = [(-100, 21.0), (-86, 23.5), (-40, 28.0), (20, 30.5), (60, 32.5), (110, 35.0),
           (SLEEVE + 4, 36.0)]
HAND_S, HAND_SCALE = -114.0, 1.2
LINE = 3.0


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def at(s, t=0.0):
    """The point s along the axis from the bite and t across it."""
    return (BITE[0] + U[0] * s + N[0] * t, BITE[1] + U[1] * s + N[1] * t)


def pt(p):
    return "%s,%s" % (f(p[0]), f(p[1]))


def half(s):
    for (s0, h0), (s1, h1) in zip(PROFILE, PROFILE[1:]):
        if s <= s1:
            k = max(0.0, min(1.0, (s - s0) / (s1 - s0)))
            return h0 + (h1 - h0) * k
    return PROFILE[-1][1]


def arm_path(grow=0.0, s0=-100.0, s1=SLEEVE + 4):
    """The bare arm's outline from the wrist to the sleeve, widened by `grow`."""
    steps = [s0 + (s1 - s0) * i / 16 for i in range(17)]
    top = [at(s, -(half(s) + grow)) for s in steps]
    bottom = [at(s, half(s) + grow) for s in reversed(steps)]
    pts = top + bottom
    return "M %s %s Z" % (pt(pts[0]), " ".join("L %s" % pt(p) for p in pts[1:]))


def svg(w, h, body, x0=0.0, y0=0.0, defs=""):
    """A picture of w x h units whose top-left corner is (x0, y0) of the arm's canvas."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '<defs>%s</defs><g transform="translate(%s,%s)">%s</g></svg>\n'
            % (f(w), f(h), f(w), f(h), defs, f(-x0), f(-y0), body))


def corner(frac, size):
    """Top-left corner (SVG) of a picture placed by its lower-left corner at `frac` of A x B."""
    return frac[0] * A, B - frac[1] * B - size[1]


def skin_clip(cid):
    return '<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, arm_path(-LINE / 2))


# --- The arm -----------------------------------------------------------------------------------

def hand_svg(skin, shade):
    """A loose fist at the lower end of the arm, the thumb along its upper side. In the hand's own
    frame +y points away from the shoulder and -x to the arm's upper side."""
    c = at(HAND_S)
    rot = -math.degrees(ANGLE) + 90
    out = ['<g transform="translate(%s) rotate(%s) scale(%s)">' % (pt(c), f(rot), f(HAND_SCALE))]
    out.append('<path d="M 0,-15 Q 23,-15 23,5 Q 23,24 2,24 Q -21,24 -21,5 Q -21,-15 0,-15 Z" '
               'fill="%s" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>' % (skin, OUTLINE))
    out.append('<path d="M 15,-8 Q 20,4 14,18" fill="none" stroke="%s" stroke-width="6" '
               'stroke-linecap="round" opacity="0.7"/>' % shade)
    # the curled fingers' ends, across the fist's far end
    for x in (-9, -1, 7):
        out.append('<path d="M %s,24 Q %s,17 %s,13" fill="none" stroke="%s" stroke-width="2" '
                   'stroke-linecap="round"/>' % (f(x), f(x + 1), f(x + 4), OUTLINE))
    # the thumb, lying along the upper side
    out.append('<path d="M -21,-2 Q -29,4 -25,14 Q -22,20 -15,17 Q -12,10 -14,2 Z" fill="%s" '
               'stroke="%s" stroke-width="2.4" stroke-linejoin="round"/>' % (skin, OUTLINE))
    out.append("</g>")
    return "".join(out)


def sleeve_svg(p):
    """The short sleeve round the upper arm, filling the top right corner."""
    s0, s1 = SLEEVE, SLEEVE + 120
    hw = half(SLEEVE) + 7
    d = ("M %s Q %s %s L %s L %s Q %s %s Z"
         % (pt(at(s0, -hw)), pt(at(s0 - 7, 0)), pt(at(s0, hw)), pt(at(s1, hw + 6)),
            pt(at(s1, -hw - 6)), pt(at(s1, 0)), pt(at(s1, -hw - 6))))
    out = ['<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
           % (d, p["c1"], OUTLINE, f(LINE))]
    out.append('<clipPath id="sleeve"><path d="%s"/></clipPath><g clip-path="url(#sleeve)">' % d)
    if p["name"] == "george":
        for k in range(4):
            s = s0 + 12 + 22 * k
            out.append('<path d="M %s L %s" stroke="#fff1dc" stroke-width="8"/>'
                       % (pt(at(s, -hw - 8)), pt(at(s + 4, hw + 8))))
    out.append('<path d="M %s L %s" stroke="%s" stroke-width="14" opacity="0.8"/>'
               % (pt(at(s0 - 10, hw - 2)), pt(at(s1, hw + 4)), p["c2"]))
    out.append('<path d="M %s Q %s %s" fill="none" stroke="#ffffff" stroke-width="3.4" '
               'stroke-linecap="round" opacity="0.45"/>'
               % (pt(at(s0 + 14, -hw + 6)), pt(at(s0 + 40, -hw + 4)), pt(at(s0 + 70, -hw + 6))))
    out.append("</g>")
    # the hem
    out.append('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="2" '
               'stroke-linecap="round" opacity="0.8"/>'
               % (pt(at(s0 + 8, -hw + 2)), pt(at(s0 + 1, 0)), pt(at(s0 + 8, hw - 2)), p["c2"]))
    return "".join(out)


def arm_svg(n):
    p = poses.patient(n)
    skin, shade = p["skin"], p["shade"]
    d = arm_path()
    body = ['<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
            % (d, skin, OUTLINE, f(LINE))]
    # shade along the lower side, shine along the upper
    body.append('<g clip-path="url(#skin)"><path d="M %s L %s" stroke="%s" stroke-width="16" '
                'stroke-linecap="round" opacity="0.75"/>'
                '<path d="M %s L %s" stroke="#ffffff" stroke-width="5" stroke-linecap="round" '
                'opacity="0.35"/></g>'
                % (pt(at(-104, 24)), pt(at(SLEEVE + 10, 30)), shade,
                   pt(at(-80, -13)), pt(at(SLEEVE - 20, -18))))
    # the inside of the elbow: a soft crease
    body.append('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="2" '
                'stroke-linecap="round" opacity="0.6"/>'
                % (pt(at(44, 14)), pt(at(50, 20)), pt(at(58, 15)), OUTLINE))
    body.append(hand_svg(skin, shade))
    # the wrist: the arm's skin runs on over the top of the hand, so the two meet without a seam
    body.append('<path d="%s" fill="%s"/>' % (arm_path(-LINE / 2, -100.0, -82.0), skin))
    body.append('<path d="M %s L %s" stroke="%s" stroke-width="9" stroke-linecap="round" '
                'opacity="0.75"/>' % (pt(at(-100, 17)), pt(at(-82, 18)), shade))
    body.append(sleeve_svg(p))
    return svg(A, B, "".join(body), defs=skin_clip("skin"))


# --- On the arm --------------------------------------------------------------------------------

def marks(scale=1.0, colour="#b9505a", r=(2.2, 3.0)):
    """Two arcs of tooth marks across the arm at the bite."""
    out = []
    for i in range(5):
        a = -0.9 + i * 0.45
        for sgn in (-1, 1):
            s = 12.0 * math.sin(a) * scale
            t = sgn * (10.0 * math.cos(a) + 2.5) * scale
            c = at(s, t)
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s)"/>'
                       % (f(c[0]), f(c[1]), f(r[0] * scale), f(r[1] * scale), colour,
                          f(-math.degrees(ANGLE)), pt(c)))
    return "".join(out)


def yy_svg():
    x0, y0 = corner(WOUND_AT, WOUND)
    body = ('<g clip-path="url(#skin)"><ellipse cx="%s" cy="%s" rx="24" ry="21" fill="#ff6f6f" '
            'opacity="0.32" transform="rotate(%s %s)"/>%s</g>'
            % (f(BITE[0]), f(BITE[1]), f(-math.degrees(ANGLE)), pt(BITE), marks()))
    return svg(WOUND[0], WOUND[1], body, x0, y0, skin_clip("skin"))


def shangkou_svg(n):
    """Mud and dried blood over the bite, washed away by the spray."""
    p = poses.patient(n)
    x0, y0 = corner(WOUND_AT, WOUND)
    blobs = []
    for s, t, rx, ry, c, o in ((-6, -8, 16, 10, "#9b7350", 0.85), (10, 9, 13, 8, "#8a6444", 0.8),
                               (-18, 10, 9, 6, "#a98258", 0.75), (16, -11, 8, 5, "#8a6444", 0.7),
                               (-26, -4, 6, 4, "#9b7350", 0.7)):
        c0 = at(s, t)
        blobs.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s" '
                      'transform="rotate(%s %s)"/>'
                      % (f(c0[0]), f(c0[1]), f(rx), f(ry), c, f(o), f(-math.degrees(ANGLE) + 15),
                         pt(c0)))
    blood = marks(1.0, "#7a2a2f", (3.0, 3.8))
    grit = "".join('<circle cx="%s" cy="%s" r="1.3" fill="#5e4330"/>' % (f(at(s, t)[0]), f(at(s, t)[1]))
                   for s, t in ((-12, -2), (4, -14), (20, 4), (-22, 14), (8, 16), (-2, 4)))
    smear = ('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" '
             'opacity="0.6"/>' % (pt(at(-30, 16)), pt(at(-10, 22)), pt(at(14, 18)), p["shade"]))
    body = '<g clip-path="url(#skin)">%s%s%s%s</g>' % ("".join(blobs), smear, blood, grit)
    return svg(WOUND[0], WOUND[1], body, x0, y0, skin_clip("skin"))


def clean_svg():
    """The bite once cleaned: calm pink marks on skin wet with antiseptic, glinting."""
    x0, y0 = corner(WOUND_AT, WOUND)
    body = ('<defs><radialGradient id="wet"><stop offset="0" stop-color="#ffe6cc" stop-opacity="0.7"/>'
            '<stop offset="0.7" stop-color="#ffd8b4" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="#ffd2a8" stop-opacity="0"/></radialGradient></defs>'
            '<g clip-path="url(#skin)"><ellipse cx="%s" cy="%s" rx="34" ry="28" fill="url(#wet)" '
            'transform="rotate(%s %s)"/>%s</g>'
            % (f(BITE[0]), f(BITE[1]), f(-math.degrees(ANGLE)), pt(BITE),
               marks(0.95, "#e77f86", (1.9, 2.6))))
    glints = "".join('<path d="M %s m -3,0 l 6,0 m -3,-3 l 0,6" stroke="#ffffff" stroke-width="1.6" '
                     'stroke-linecap="round"/>' % pt(at(s, t)) for s, t in ((-16, -12), (18, 10), (4, -16)))
    return svg(WOUND[0], WOUND[1], body + glints, x0, y0, skin_clip("skin"))


def bengdai_svg(n):
    """Gauze wrapped round the forearm over the bite, in turns bowed as if round a cylinder."""
    x0, y0 = corner(WOUND_AT, BANDAGE)
    s0, s1, grow = -34.0, 34.0, 2.4

    def wrap(s, bow=4.0):
        h = half(s) + grow
        return "%s Q %s %s" % (pt(at(s, -h)), pt(at(s + bow, 0)), pt(at(s, h)))

    h1 = half(s1) + grow
    band = ("M %s L %s Q %s %s Z" % (wrap(s0), pt(at(s1, h1)), pt(at(s1 + 4, 0)), pt(at(s1, -h1))))
    turns = "".join('<path d="M %s" fill="none" stroke="#e2d3bc" stroke-width="2.4" '
                    'stroke-linecap="round"/>' % wrap(s) for s in (-17, 0, 17))
    tail = ('<path d="M %s L %s L %s Z" fill="#fffaf0" stroke="%s" stroke-width="2" '
            'stroke-linejoin="round"/>' % (pt(at(4, half(4) + 1)), pt(at(12, half(12) + 11)),
                                          pt(at(18, half(18) + 1)), OUTLINE))
    body = ('<defs><clipPath id="band"><path d="%s"/></clipPath></defs>' % band +
            '<path d="%s" fill="#fffaf0"/>' % band +
            '<g clip-path="url(#band)"><path d="M %s L %s" stroke="#efe4d2" stroke-width="14"/>%s'
            '<path d="M %s L %s" stroke="#ffffff" stroke-width="4" stroke-linecap="round" '
            'opacity="0.9"/></g>' % (pt(at(-50, 26)), pt(at(50, 30)), turns,
                                     pt(at(-26, -14)), pt(at(26, -17))) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>'
            % (band, OUTLINE) + tail)
    return svg(BANDAGE[0], BANDAGE[1], body, x0, y0)


def zys_svg(n):
    """The antiseptic round the injection spot (iodine brown-orange; shown at opacity 160)."""
    x0, y0 = corner(STAIN_AT, STAIN)
    c = at(SITE)
    rot = f(-math.degrees(ANGLE))
    if n == 4:
        body = ('<g clip-path="url(#skin)"><ellipse cx="%s" cy="%s" rx="30" ry="22" fill="#d9792b" '
                'opacity="0.75" transform="rotate(%s %s)"/>'
                '<ellipse cx="%s" cy="%s" rx="22" ry="15" fill="#c4621e" opacity="0.5" '
                'transform="rotate(%s %s)"/></g>'
                % (f(c[0]), f(c[1]), rot, pt(c), f(c[0] + 2), f(c[1] + 1), rot, pt(c)))
    else:
        body = ('<g clip-path="url(#skin)"><ellipse cx="%s" cy="%s" rx="15" ry="11" fill="#b5561a" '
                'opacity="0.8" transform="rotate(%s %s)"/>'
                '<ellipse cx="%s" cy="%s" rx="5" ry="2.6" fill="#ffffff" opacity="0.6" '
                'transform="rotate(%s %s)"/></g>'
                % (f(c[0]), f(c[1]), rot, pt(c), f(c[0] - 4), f(c[1] - 4), rot,
                   pt((c[0] - 4, c[1] - 4))))
    return svg(STAIN[0], STAIN[1], body, x0, y0, skin_clip("skin"))


def mask_svg():
    """The target the injection and the plaster must reach: an unseen box."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '<rect width="%s" height="%s" fill="#ffffff" opacity="0"/></svg>\n'
            % (f(MASK[0]), f(MASK[1]), f(MASK[0]), f(MASK[1]), f(MASK[0]), f(MASK[1])))


if __name__ == "__main__":
    prm = poses.params()
    kind = prm.get("kind", "arm")
    patient = int(prm.get("patient", 1))
    makers = {
        "arm": lambda: arm_svg(patient),
        "mask": mask_svg,
        "shangkou": lambda: shangkou_svg(patient),
        "yy": yy_svg,
        "clean": clean_svg,
        "bengdai": lambda: bengdai_svg(patient),
        "zys": lambda: zys_svg(int(prm.get("n", 3))),
    }
    if kind not in makers:
        sys.exit("unknown kind %r" % kind)
    print(makers[kind](), end="")
