"""The splinter scene's close-up hand and the pictures laid on its finger.

The scene shows the hand as two pictures side by side: "character_%d_shouzhi.png" (the raised
index finger and the left of the fist, F = 140 x 340 units, its lower 30 % behind the desk) and
"character_%d_shouzhi_2.png" (the rest of the fist, the same height, its left edge on F's right
edge). Both are cut from one drawing of 280 x 340 units, so they meet without a seam.

Every other picture of the scene that sits on the finger is centred by the scene on one point of F,
Zc = (0.42 F.w, F.h - Z.h / 2) with the shared overlay size Z, so the drawings here are made in F's
coordinates and shifted into each picture's box: the redness, the dirt, the splinter, the wound,
the antiseptic and the plaster. The plaster is centred by the scene 0.37 of its width right of Zc,
which is why the finger's axis lies that far right of Zc. The overlays are the same for every
patient (they are not named by patient), so none of them is skin-coloured.

  PC_PARAMS="kind=hand;part=1|2;patient=1..4"     the two hand pictures
  PC_PARAMS="kind=zhaci;n=1..6"                   "character_zhaci_%d.png"
  PC_PARAMS="kind=bd"                             "character_zhaci_bd.png"
  PC_PARAMS="kind=hanzhu;patient=1..4"            "character_%d_hanzhu.png", a water drop
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "patients"))
import poses  # noqa: E402

OUTLINE = "#5b3b31"
FW, FH = 140.0, 340.0           # the finger picture F (units); the fist picture has the same size
Z = (112.0, 64.0)               # overlays 1, 2, 5 and 6
Z3 = (36.0, 28.0)               # dirt, a child of overlay 1 at (0.58, 0.45) of it
Z4 = (72.0, 40.0)               # the splinter (its box is also where the pincers must go)
B = (64.0, 36.0)                # the plaster on the finger, drawn by the scene at scale 0.97
B_SCALE = 0.97
HANZHU = (12.0, 16.0)

ZC = (0.42 * FW, Z[1] / 2)      # the scene's overlay centre, in F (SVG, y down)
BC = (ZC[0] + 0.37 * B[0], ZC[1] + 0.1 * B[1])      # the plaster's centre
AXIS = BC[0]                    # the finger's axis
HALF = 26.7                     # half width of the finger's outline (stroke centre)
LINE = 2.6
TIP_Y = 30.0                    # centre of the round fingertip
WOUND = (AXIS, 38.0)
# the splinter: from its free end, through the pincers' grip, into the wound and under the skin
Z4C = (ZC[0], ZC[1] + 0.02 * Z[1])                  # the splinter picture's centre (scene)
GRIP = (Z4C[0], Z4C[1] - 0.08 * Z4[1])              # where the pincers' tips hold it
BAND = (28.0, 52.0)             # the plaster's band on the finger (y range)


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pt(p):
    return "%s,%s" % (f(p[0]), f(p[1]))


def finger_path(half=HALF, bottom=260.0):
    """The raised index finger's outline (stroke centre), from the palm up round the tip."""
    return ("M %s L %s A %s %s 0 0 1 %s L %s"
            % (pt((AXIS - half, bottom)), pt((AXIS - half, TIP_Y)), f(half), f(half),
               pt((AXIS + half, TIP_Y)), pt((AXIS + half, bottom))))


def skin_clip(cid, dx=0.0, dy=0.0):
    """A clip path of the finger's skin (inside its outline), shifted by (dx, dy)."""
    return ('<clipPath id="%s"><path transform="translate(%s,%s)" d="%s Z"/></clipPath>'
            % (cid, f(dx), f(dy), finger_path(HALF - LINE / 2)))


def box(w, h, centre, body, defs=""):
    """An SVG picture of w x h units whose centre is `centre` in F; body is drawn in F."""
    x0, y0 = centre[0] - w / 2, centre[1] - h / 2
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '<defs>%s</defs><g transform="translate(%s,%s)">%s</g></svg>\n'
            % (f(w), f(h), f(w), f(h), defs, f(-x0), f(-y0), body))


# --- The hand ----------------------------------------------------------------------------------

def rounded_finger(x0, x1, top, bottom, skin, shade, crease=None):
    r = (x1 - x0) / 2
    d = ("M %s L %s A %s %s 0 0 1 %s L %s Z"
         % (pt((x0, bottom)), pt((x0, top + r)), f(r), f(r), pt((x1, top + r)), pt((x1, bottom))))
    out = ['<path d="%s" fill="%s"/>' % (d, skin),
           '<clipPath id="c%d"><path d="%s"/></clipPath>' % (int(x0), d),
           '<g clip-path="url(#c%d)"><rect x="%s" y="%s" width="14" height="%s" fill="%s" '
           'opacity="0.7"/></g>' % (int(x0), f(x1 - 12), f(top), f(bottom - top), shade)]
    if crease:
        out.append('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="2.4" '
                   'stroke-linecap="round"/>'
                   % (pt((x0 + 9, crease)), pt(((x0 + x1) / 2, crease + 6)), pt((x1 - 9, crease)),
                      OUTLINE))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.8" stroke-linejoin="round"/>'
               % (d, OUTLINE))
    return "".join(out)


def hand_svg(n, part):
    p = poses.patient(n)
    skin, shade = p["skin"], p["shade"]
    body = []
    # palm
    palm = ("M %s C 50,200 42,262 50,360 L 252,360 C 264,290 268,230 254,190 Z"
            % pt((AXIS - HALF, 170)))
    body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (palm, skin, OUTLINE))
    body.append('<clipPath id="palm"><path d="%s"/></clipPath><g clip-path="url(#palm)">'
                '<path d="M 230,170 C 250,230 250,300 240,360 L 280,360 L 280,170 Z" fill="%s" '
                'opacity="0.7"/></g>' % (palm, shade))
    # curled fingers, little to middle (each a little in front of the one on its right)
    for x0, x1, top in ((206, 250, 176), (160, 210, 158), (110, 164, 146)):
        body.append(rounded_finger(x0, x1, top, 250, skin, shade, crease=top + 52))
    # the raised index finger
    fd = finger_path()
    body.append('<path d="%s Z" fill="%s"/>' % (fd, skin))
    body.append('<clipPath id="idx"><path d="%s Z"/></clipPath><g clip-path="url(#idx)">'
                '<rect x="%s" y="0" width="16" height="300" fill="%s" opacity="0.6"/></g>'
                % (fd, f(AXIS + HALF - 13), shade))
    body.append('<path d="M %s L %s" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
                'opacity="0.35"/>' % (pt((AXIS - HALF + 10, 22)), pt((AXIS - HALF + 10, 120))))
    for y in (74.0, 136.0):
        body.append('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="2.4" '
                    'stroke-linecap="round" opacity="0.8"/>'
                    % (pt((AXIS - 12, y)), pt((AXIS, y + 4)), pt((AXIS + 12, y)), shade))
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (fd, OUTLINE, f(LINE)))
    # thumb across the curled fingers
    # the thumb tucked across the curled fingers; only its tip shows above the desk
    thumb = "M 60,300 Q 110,268 150,256"
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="46" stroke-linecap="round"/>'
                '<path d="%s" fill="none" stroke="%s" stroke-width="40.4" stroke-linecap="round"/>'
                '<path d="M 104,262 Q 128,250 150,246" fill="none" stroke="#ffffff" '
                'stroke-width="5" stroke-linecap="round" opacity="0.35"/>'
                % (thumb, OUTLINE, thumb, skin))
    x0 = 0 if part == 1 else FW
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s 0 %s %s">'
            '%s</svg>\n' % (f(FW), f(FH), f(x0), f(FW), f(FH), "".join(body)))


# --- On the finger -----------------------------------------------------------------------------

def splinter_points():
    """Free end, grip, wound and buried end of the splinter, in F."""
    gx, gy = GRIP
    wx, wy = WOUND
    dx, dy = wx - gx, wy - gy
    return (gx - 0.5 * dx, gy - 0.5 * dy), (gx, gy), (wx, wy), (wx + 0.45 * dx, wy + 0.45 * dy)


def zhaci_svg(n):
    if n == 1:      # redness round the splinter (shown at opacity 160)
        defs = (skin_clip("skin") + '<radialGradient id="red" cx="%s" cy="%s" r="30" '
                'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#ff4040" '
                'stop-opacity="0.75"/><stop offset="0.55" stop-color="#ff5a5a" stop-opacity="0.4"/>'
                '<stop offset="1" stop-color="#ff6a6a" stop-opacity="0"/></radialGradient>'
                % (f(WOUND[0] - 4), f(WOUND[1] - 2)))
        body = ('<g clip-path="url(#skin)"><ellipse cx="%s" cy="%s" rx="32" ry="28" '
                'fill="url(#red)"/></g>' % (f(WOUND[0] - 4), f(WOUND[1] - 2)))
        return box(Z[0], Z[1], ZC, body, defs)
    if n == 2:      # grime on the fingertip, washed off by the spray (shown at opacity 160)
        blots = [(-14, -6, 9, 6, 20), (10, 8, 7, 5, -15), (-4, 16, 6, 4, 10), (16, -12, 5, 4, 30)]
        body = "".join('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#7a6a5a" opacity="0.55" '
                       'transform="rotate(%s %s %s)"/>'
                       % (f(AXIS + x), f(WOUND[1] + y), f(rx), f(ry), f(r), f(AXIS + x),
                          f(WOUND[1] + y)) for x, y, rx, ry, r in blots)
        return box(Z[0], Z[1], ZC, '<g clip-path="url(#skin)">%s</g>' % body, skin_clip("skin"))
    if n == 3:      # dirt specks and wood crumbs (a child of overlay 1)
        c3 = (ZC[0] - Z[0] / 2 + 0.58 * Z[0], ZC[1] + Z[1] / 2 - 0.45 * Z[1])
        specks = [(-8, -6, 2.2), (-2, 4, 1.8), (6, -3, 2.4), (11, 6, 1.6), (-11, 5, 1.5),
                  (2, -9, 1.4)]
        body = "".join('<circle cx="%s" cy="%s" r="%s" fill="#6b4a33"/>'
                       % (f(c3[0] + x), f(c3[1] + y), f(r)) for x, y, r in specks)
        body += ('<path d="M %s l 5,-2" stroke="#b8763f" stroke-width="2" stroke-linecap="round"/>'
                 % pt((c3[0] - 6, c3[1] + 9)))
        return box(Z3[0], Z3[1], c3, '<g clip-path="url(#skin)">%s</g>' % body, skin_clip("skin"))
    if n == 4:      # the splinter
        free, grip, wound, buried = splinter_points()
        ang = math.degrees(math.atan2(wound[1] - grip[1], wound[0] - grip[0]))
        under = ('<path d="M %s L %s" stroke="#3a2418" stroke-width="4.2" stroke-linecap="round" '
                 'opacity="0.35"/>' % (pt(wound), pt(buried)))
        length = math.dist(free, wound) + 1.5
        stick = ('<g transform="translate(%s) rotate(%s)">'
                 '<path d="M %s,-3.4 L -1.5,-2.6 L 1.5,0 L -1.5,2.6 L %s,3.2 L %s,0.8 L %s,1.6 Z" '
                 'fill="#c98450" stroke="%s" stroke-width="1.8" stroke-linejoin="round"/>'
                 '<path d="M %s,-1.2 L -4,-0.8" stroke="#e8b27a" stroke-width="1.2" '
                 'stroke-linecap="round"/></g>'
                 % (pt(wound), f(ang), f(-length), f(-length + 1), f(-length - 2.5),
                    f(-length + 1.5), OUTLINE, f(-length + 4)))
        return box(Z4[0], Z4[1], Z4C, under + stick)
    if n == 5:      # antiseptic dabbed round the wound
        defs = (skin_clip("skin") + '<radialGradient id="iod" cx="%s" cy="%s" r="19" '
                'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#d9782e" '
                'stop-opacity="0.75"/><stop offset="0.7" stop-color="#e8944a" stop-opacity="0.5"/>'
                '<stop offset="1" stop-color="#f0a85a" stop-opacity="0"/></radialGradient>'
                % (f(WOUND[0]), f(WOUND[1])))
        body = ('<g clip-path="url(#skin)"><circle cx="%s" cy="%s" r="19" fill="url(#iod)"/>'
                '<circle cx="%s" cy="%s" r="2" fill="#a8322c"/></g>'
                % (f(WOUND[0]), f(WOUND[1]), f(WOUND[0]), f(WOUND[1])))
        return box(Z[0], Z[1], ZC, body, defs)
    if n == 6:      # the little wound the splinter leaves, clean
        body = ('<g clip-path="url(#skin)"><circle cx="%s" cy="%s" r="6.5" fill="#ff8a8a" '
                'opacity="0.45"/><circle cx="%s" cy="%s" r="2.6" fill="#c0392f"/>'
                '<circle cx="%s" cy="%s" r="0.9" fill="#ffffff" opacity="0.8"/></g>'
                % (f(WOUND[0]), f(WOUND[1]), f(WOUND[0]), f(WOUND[1]), f(WOUND[0] - 0.8),
                   f(WOUND[1] - 0.9)))
        return box(Z[0], Z[1], ZC, body, skin_clip("skin"))
    raise ValueError("no overlay %d" % n)


def bd_svg():
    """The plaster wrapped round the finger over the wound. The scene shows it at scale 0.97
    about its centre, so it is drawn 1/0.97 as wide to end on the finger's outline."""
    s = 1 / B_SCALE
    half = (HALF + LINE / 2) * s - 1.2
    top, bottom = BAND
    cx, cy = BC
    t = lambda y: cy + (y - cy) * s  # noqa: E731
    band = ('<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="#f7c690" stroke="%s" '
            'stroke-width="2.4"/>' % (f(cx - half), f(t(top)), f(2 * half), f(t(bottom) - t(top)),
                                      OUTLINE))
    pad = ('<rect x="%s" y="%s" width="20" height="%s" rx="3" fill="#fff1dc" stroke="#e0b587" '
           'stroke-width="1.4"/>' % (f(cx - 10), f(t(top) + 3.5), f(t(bottom) - t(top) - 7)))
    dots = "".join('<circle cx="%s" cy="%s" r="1.1" fill="#d9a070"/>' % (f(cx + dx), f(t(y)))
                   for dx in (-20, -15, 15, 20) for y in (top + 8, bottom - 8))
    shine = ('<path d="M %s L %s" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round" '
             'opacity="0.6"/>' % (pt((cx - half + 4, t(top) + 4)), pt((cx - 12, t(top) + 4))))
    return box(B[0], B[1], BC, band + pad + dots + shine)


def hanzhu_svg(n):
    """A drop of water (the scenes also use it as a bead of sweat): clear, with a shine and a
    shadow in the patient's skin shade so it sits on the skin."""
    p = poses.patient(n)
    w, h = HANZHU
    drop = "M 6,1 C 8,5 11,8 11,11 A 5,5 0 1 1 1,11 C 1,8 4,5 6,1 Z"
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '<ellipse cx="6.6" cy="14.6" rx="4.6" ry="1.3" fill="%s" opacity="0.7"/>'
            '<path d="%s" fill="#bfe6fb" fill-opacity="0.85" stroke="#4f93c8" stroke-width="1.3" '
            'stroke-linejoin="round"/>'
            '<path d="M 8.2,9.5 A 3,3 0 0 1 8.6,13" fill="none" stroke="#7fb8f0" '
            'stroke-width="1.3" stroke-linecap="round"/>'
            '<ellipse cx="4.2" cy="10" rx="1.2" ry="2" fill="#ffffff"/></svg>\n'
            % (f(w), f(h), f(w), f(h), p["shade"], drop))


if __name__ == "__main__":
    prm = poses.params()
    kind = prm.get("kind", "hand")
    if kind == "hand":
        out = hand_svg(int(prm.get("patient", 1)), int(prm.get("part", 1)))
    elif kind == "zhaci":
        out = zhaci_svg(int(prm.get("n", 1)))
    elif kind == "bd":
        out = bd_svg()
    elif kind == "hanzhu":
        out = hanzhu_svg(int(prm.get("patient", 1)))
    else:
        sys.exit("unknown kind %r" % kind)
    print(out, end="")
