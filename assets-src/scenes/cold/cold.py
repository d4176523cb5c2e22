"""Pictures of the cold chain: the temperature scene's thermometer and number bar with its digits,
the drip-needle scene's background, hand, antiseptic stains and drip needle, and the infusion's
drip bottle, drop, liquid and ice pack.

Where the scenes put things on these pictures (fractions of their sizes, the scenes' tables), the
drawings put the matching detail: the thermometer's tip is its top-left corner (the point the scene
tests against the mouth), the drip needle's tip is its top-left corner too, the back of the hand
lies where the stains, the needle's dock and the plaster land, and the drip bottle's spout is where
the drop forms (0.596 of its height, from the bottom).

  PC_PARAMS="kind=wenduji|wenduji_1|numberbar|point|degree|bg_shoubu|stain;n=1|2|diaozhen|
             bottle|drop|liquid|bingdai|mask"
  PC_PARAMS="kind=digit;n=0..9"
  PC_PARAMS="kind=hand;patient=1..4"
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "patients"))
import poses  # noqa: E402

OUTLINE = "#5b3b31"
TEAL, TEAL_DARK, CREAM, CORAL, SUN = "#5bc4b3", "#3fa594", "#fff6e6", "#ff8a72", "#ffd25e"
IODINE, IODINE_DARK = "#e0822e", "#c56a1f"


def params():
    out = {}
    for item in os.environ.get("PC_PARAMS", "").split(";"):
        if "=" in item:
            k, v = item.split("=", 1)
            out[k.strip()] = v.strip()
    return out


def svg(w, h, body, comment=""):
    note = "<!-- %s -->" % comment if comment else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">%s%s</svg>\n'
            % (w, h, w, h, note, body))


# --- Temperature ---------------------------------------------------------------------------------

def thermometer(length, tip=True):
    """A digital thermometer drawn upright around (0, 0), its tip (top) at y = -length/2."""
    top, bottom = -length / 2, length / 2
    parts = []
    if tip:
        parts.append('<rect x="-3.2" y="%g" width="6.4" height="22" rx="3.2" fill="#cfd8e0" stroke="%s" '
                     'stroke-width="2"/>' % (top, OUTLINE))
        parts.append('<rect x="-1.4" y="%g" width="2" height="14" rx="1" fill="#ffffff" opacity="0.7"/>'
                     % (top + 3))
        body_top = top + 18
    else:
        body_top = top
    parts.append('<path d="M -5,%g L 5,%g L 7.5,%g Q 7.5,%g 0,%g Q -7.5,%g -7.5,%g Z" fill="%s" stroke="%s" '
                 'stroke-width="2.4" stroke-linejoin="round"/>'
                 % (body_top, body_top, bottom - 8, bottom, bottom, bottom, bottom - 8, TEAL, OUTLINE))
    parts.append('<path d="M 3.5,%g L 5.5,%g" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
                 % (body_top + 6, bottom - 10, TEAL_DARK))
    win = body_top + 0.32 * (bottom - body_top)
    parts.append('<rect x="-4.2" y="%g" width="8.4" height="16" rx="2.4" fill="#e8f7d8" stroke="%s" '
                 'stroke-width="1.6"/>' % (win, OUTLINE))
    parts.append('<circle cx="0" cy="%g" r="2.6" fill="%s" stroke="%s" stroke-width="1.4"/>'
                 % (win + 25, CORAL, OUTLINE))
    parts.append('<path d="M -3.5,%g L -3.5,%g" stroke="#ffffff" stroke-width="2" stroke-linecap="round" '
                 'opacity="0.45"/>' % (body_top + 3, win - 2))
    return "".join(parts)


def wenduji():
    # 48 x 96: the tip in the top-left corner, the body going down to the right.
    return svg(48, 96, '<g transform="translate(24.5 48.5) rotate(-23)">%s</g>' % thermometer(92),
               "the thermometer on the table: its top-left corner is the tip")


def wenduji_1():
    # 40 x 56: the part that sticks out of the mouth (the tip is inside), from the top-left corner.
    return svg(40, 56, '<g transform="translate(15.5 28.5) rotate(-23)">%s</g>' % thermometer(56, tip=False),
               "the thermometer in the mouth, hanging from its top-left corner")


def numberbar():
    return svg(140, 60,
               '<rect x="2" y="2" width="136" height="56" rx="14" fill="%s" stroke="%s" stroke-width="3"/>'
               '<rect x="2" y="40" width="136" height="18" rx="9" fill="%s" opacity="0.6"/>'
               '<rect x="10" y="7" width="120" height="43" rx="9" fill="#effae0" stroke="%s" stroke-width="2.4"/>'
               '<rect x="15" y="10" width="60" height="5" rx="2.5" fill="#ffffff" opacity="0.7"/>'
               % (TEAL, OUTLINE, TEAL_DARK, OUTLINE),
               "the number bar the reading is drawn on (label at 0.5 w, 0.3 h; glyphs 30 high)")


GLYPH = (20, 30)
INK = "#3b5b52"


def digit(n):
    return svg(*GLYPH, '<text x="10" y="26.5" font-family="Comic Neue" font-weight="bold" font-size="31" '
               'text-anchor="middle" fill="%s">%d</text>' % (INK, n))


def point():
    return svg(*GLYPH, '<circle cx="10" cy="24" r="3.4" fill="%s"/>' % INK)


def degree():
    return svg(*GLYPH, '<circle cx="5.5" cy="8" r="3" fill="none" stroke="%s" stroke-width="2.2"/>'
               '<text x="13.5" y="25" font-family="Comic Neue" font-weight="bold" font-size="19" '
               'text-anchor="middle" fill="%s">C</text>' % (INK, INK))


# --- Drip needle ---------------------------------------------------------------------------------

def bg_shoubu():
    body = [
        '<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fff4d8"/><stop offset="1" stop-color="#ffe9c2"/></linearGradient>'
        '<pattern id="sheet" width="24" height="24" patternUnits="userSpaceOnUse">'
        '<rect width="24" height="24" fill="#cdeee6"/><circle cx="6" cy="6" r="2.2" fill="#b7e4d9"/>'
        '<circle cx="18" cy="18" r="2.2" fill="#b7e4d9"/></pattern></defs>',
        '<rect width="320" height="480" fill="url(#wall)"/>',
        # window, upper right, with a cloud
        '<rect x="214" y="34" width="84" height="96" rx="10" fill="#bfe0fb" stroke="%s" stroke-width="3"/>' % OUTLINE,
        '<path d="M 232,92 q 0,-14 14,-12 q 6,-12 20,-6 q 14,-2 14,12 q 4,10 -8,10 l -34,0 q -10,0 -6,-4 z" '
        'fill="#ffffff" opacity="0.9"/>',
        '<path d="M 256,34 L 256,130 M 214,82 L 298,82" stroke="%s" stroke-width="3"/>' % OUTLINE,
        # a heart poster, upper left
        '<rect x="26" y="44" width="70" height="80" rx="8" fill="#ffffff" stroke="%s" stroke-width="2.6" '
        'transform="rotate(-4 61 84)"/>' % OUTLINE,
        '<path d="M 61,104 C 36,88 40,66 54,68 C 58,68 61,72 61,75 C 61,72 64,68 68,68 C 82,66 86,88 61,104 Z" '
        'fill="#f48fb1" stroke="%s" stroke-width="2.4" transform="rotate(-4 61 84)"/>' % OUTLINE,
        # the bed sheet the hand rests on, with a soft pillow edge
        '<path d="M -4,176 Q 160,150 324,176 L 324,484 L -4,484 Z" fill="url(#sheet)" stroke="%s" '
        'stroke-width="3"/>' % OUTLINE,
        '<path d="M -4,190 Q 160,166 324,190" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.5"/>',
    ]
    return svg(320, 480, "".join(body), "the drip-needle scene: the back of the hand on a bed sheet")


HAND = (320, 200)


def hand(n):
    p = poses.patient(n)
    skin, shade, c1, c2 = p["skin"], p["shade"], p["c1"], p["c2"]
    vein = "#8fa6d8" if n != 3 else "#6f7fb8"
    # SVG y runs down: the hand's back is centred about (150, 112); fingers point right.
    body = []
    fingers = [(262, 82, 300, 80, 11), (266, 104, 310, 104, 12), (264, 126, 306, 130, 11.5), (254, 146, 290, 154, 10)]
    for x0, y0, x1, y1, r in fingers:
        d = "M %g,%g L %g,%g" % (x0, y0, x1, y1)
        body.append('<path d="%s" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (d, OUTLINE, 2 * r + 5))
        body.append('<path d="%s" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (d, skin, 2 * r))
        body.append('<path d="M %g,%g L %g,%g" stroke="#ffffff" stroke-width="3" stroke-linecap="round" '
                    'opacity="0.4"/>' % (x1 - 14, y1 - r * 0.45, x1 - 4, y1 - r * 0.45))
    # forearm and the back of the hand in one outline
    back = ("M -10,86 C 40,82 80,80 104,74 C 140,62 190,60 236,70 C 262,76 276,96 276,116 "
            "C 276,140 262,160 230,166 C 190,172 140,170 104,156 C 80,150 40,150 -10,152 Z")
    body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (back, skin, OUTLINE))
    body.append('<clipPath id="back"><path d="%s"/></clipPath>' % back)
    body.append('<g clip-path="url(#back)"><path d="M -10,140 C 60,142 120,168 240,156 L 280,150 L 280,180 L -10,180 Z" '
                'fill="%s" opacity="0.75"/></g>' % shade)
    # knuckles and veins on the back of the hand
    for x, y in ((238, 84), (246, 106), (244, 128), (232, 148)):
        body.append('<path d="M %g,%g q 5,4 0,8" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round" '
                    'opacity="0.8"/>' % (x, y - 4, shade))
    body.append('<path d="M 96,112 C 130,110 150,100 186,94 M 140,106 C 170,112 190,118 222,120" fill="none" '
                'stroke="%s" stroke-width="3.4" stroke-linecap="round" opacity="0.55"/>' % vein)
    body.append('<path d="M 120,78 C 160,68 200,68 230,76" fill="none" stroke="#ffffff" stroke-width="5" '
                'stroke-linecap="round" opacity="0.35"/>')
    # the thumb along the upper side, pointing right
    thumb = "M 186,74 C 206,62 228,56 250,56"
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="27" stroke-linecap="round"/>'
                '<path d="%s" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round"/>'
                % (thumb, OUTLINE, thumb, skin))
    # the sleeve with its cuff, coming in from the left edge
    body.append('<path d="M -10,70 L 58,66 Q 66,116 58,166 L -10,168 Z" fill="%s" stroke="%s" stroke-width="3" '
                'stroke-linejoin="round"/>' % (c1, OUTLINE))
    body.append('<path d="M 44,67 Q 52,116 44,167 L 60,166 Q 68,116 60,66 Z" fill="%s" stroke="%s" '
                'stroke-width="2.6" stroke-linejoin="round"/>' % (c2, OUTLINE))
    body.append('<path d="M -10,80 L 40,77" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.3"/>')
    return svg(*HAND, "".join(body), "the back of patient %d's hand, lying flat, fingers to the right" % n)


def mask():
    # The target is the stains' and needle's spot on the hand; the scene shows it with the tip
    # circle, so the mask itself is clear.
    return svg(110, 70, '<rect width="110" height="70" fill="#ffffff" opacity="0"/>')


def stain(n):
    # 110 x 80, laid on the hand at (0.298 A, 0.234 B) from their lower-left corners.
    if n == 2:
        body = ('<path d="M 18,40 C 14,22 34,12 56,14 C 80,10 98,22 96,40 C 100,58 84,68 60,66 '
                'C 36,70 20,60 18,40 Z" fill="%s" opacity="0.8"/>' % IODINE)
    else:
        body = ('<path d="M 32,40 C 30,28 44,22 58,24 C 74,22 84,32 82,42 C 84,54 70,58 58,56 '
                'C 42,58 32,52 32,40 Z" fill="%s" opacity="0.7"/>'
                '<path d="M 44,32 Q 54,27 66,30" fill="none" stroke="#ffffff" stroke-width="3.4" '
                'stroke-linecap="round" opacity="0.55"/>' % IODINE_DARK)
    return svg(110, 80, body, "antiseptic on the back of the hand (%s)" % ("under the mask" if n == 2 else "on top"))


def diaozhen():
    # 70 x 240: the needle's tip is the top-left corner; the tube hangs down off the frame.
    tube = "M 24,26 C 34,40 46,70 44,110 C 42,150 30,190 36,240"
    body = [
        '<path d="%s" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % (tube, OUTLINE),
        '<path d="%s" fill="none" stroke="#e4f3fb" stroke-width="4.6" stroke-linecap="round"/>' % tube,
        '<path d="M 1.5,1.5 L 18,18" stroke="%s" stroke-width="4.4" stroke-linecap="round"/>' % OUTLINE,
        '<path d="M 1.5,1.5 L 18,18" stroke="#d9e2ea" stroke-width="2" stroke-linecap="round"/>',
        # the butterfly wings and the hub
        '<path d="M 20,20 L 6,32 Q 2,38 8,40 L 26,26 Z" fill="%s" stroke="%s" stroke-width="2.2" '
        'stroke-linejoin="round"/>' % (SUN, OUTLINE),
        '<path d="M 20,20 L 32,6 Q 38,2 40,8 L 26,26 Z" fill="%s" stroke="%s" stroke-width="2.2" '
        'stroke-linejoin="round"/>' % (SUN, OUTLINE),
        '<rect x="16" y="16" width="12" height="12" rx="4" fill="%s" stroke="%s" stroke-width="2.2" '
        'transform="rotate(45 22 22)"/>' % (CORAL, OUTLINE),
        # a roller clamp on the tube
        '<rect x="34" y="120" width="20" height="26" rx="6" fill="%s" stroke="%s" stroke-width="2.2"/>' % (TEAL, OUTLINE),
        '<circle cx="44" cy="133" r="4" fill="%s" stroke="%s" stroke-width="1.6"/>' % (CREAM, OUTLINE),
    ]
    return svg(70, 240, "".join(body), "the drip needle: tip in the top-left corner, tube down to the bottom")


# --- Infusion ------------------------------------------------------------------------------------

BOTTLE = (64, 200)


def bottle():
    # SVG y runs down; b = 200. The drop forms at 0.596 b from the bottom (y 80.8 here) behind the
    # clear drip chamber; the liquid behind the glass shows from 0.815 b (y 37) up to the air gap.
    body = [
        '<path d="M 32,0 L 32,6" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>' % OUTLINE,
        '<path d="M 26,6 L 38,6" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % OUTLINE,
        # the bottle: clear glass above the label
        '<rect x="7" y="7" width="50" height="62" rx="12" fill="#ffffff" opacity="0.35"/>',
        '<path d="M 7,38 L 57,38 L 57,57 Q 57,69 45,69 L 19,69 Q 7,69 7,57 Z" fill="%s"/>' % CREAM,
        '<path d="M 28,44 h 8 v 6 h 6 v 8 h -6 v 6 h -8 v -6 h -6 v -8 h 6 Z" fill="%s" stroke="%s" '
        'stroke-width="1.4" stroke-linejoin="round"/>' % (CORAL, OUTLINE),
        '<rect x="7" y="7" width="50" height="62" rx="12" fill="none" stroke="%s" stroke-width="3"/>' % OUTLINE,
        '<path d="M 14,14 L 14,32" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>',
        # neck and cap
        '<rect x="24" y="68" width="16" height="10" rx="3" fill="#cfd8e0" stroke="%s" stroke-width="2.4"/>' % OUTLINE,
        # the drip chamber (clear, the falling drop shows through it) with its little pool
        '<rect x="22" y="78" width="20" height="42" rx="6" fill="#ffffff" opacity="0.3"/>',
        '<path d="M 23,110 L 41,110 L 41,114 Q 41,119 36,119 L 28,119 Q 23,119 23,114 Z" fill="#8fd0f2" opacity="0.9"/>',
        '<rect x="22" y="78" width="20" height="42" rx="6" fill="none" stroke="%s" stroke-width="2.4"/>' % OUTLINE,
        '<path d="M 26,84 L 26,104" stroke="#ffffff" stroke-width="2.4" stroke-linecap="round" opacity="0.8"/>',
        # the tube and its clamp
        '<path d="M 32,120 L 32,200" stroke="%s" stroke-width="6"/>' % OUTLINE,
        '<path d="M 32,120 L 32,200" stroke="#e4f3fb" stroke-width="3"/>',
        '<rect x="25" y="146" width="14" height="20" rx="5" fill="%s" stroke="%s" stroke-width="2.2"/>' % (TEAL, OUTLINE),
    ]
    return svg(*BOTTLE, "".join(body), "the drip bottle hanging in the top left corner")


def drop():
    return svg(8, 12, '<path d="M 4,0.8 C 5.5,4 7.2,6 7.2,8 A 3.2,3.2 0 0 1 0.8,8 C 0.8,6 2.5,4 4,0.8 Z" '
               'fill="#8fd0f2" stroke="#4f8fb8" stroke-width="1"/>'
               '<circle cx="3" cy="8" r="1" fill="#ffffff" opacity="0.8"/>')


def liquid():
    # 64 x 26 behind the bottle: the liquid from the label up to the level, with the air above.
    return svg(64, 26, '<path d="M 8,8 Q 20,5 32,8 T 56,8 L 56,26 L 8,26 Z" fill="#8fd0f2" opacity="0.95"/>'
               '<path d="M 8,8 Q 20,5 32,8 T 56,8" fill="none" stroke="#4f8fb8" stroke-width="1.6"/>'
               '<circle cx="20" cy="17" r="1.6" fill="#ffffff" opacity="0.8"/>'
               '<circle cx="44" cy="20" r="1.2" fill="#ffffff" opacity="0.8"/>')


def bingdai():
    body = [
        '<path d="M 10,8 Q 40,2 70,8 Q 78,20 70,32 Q 40,38 10,32 Q 2,20 10,8 Z" fill="#bfe3fb" stroke="%s" '
        'stroke-width="2.6" stroke-linejoin="round"/>' % OUTLINE,
        '<path d="M 12,27 Q 40,33 68,27 Q 66,31 64,32 Q 40,37 14,32 Z" fill="#8cc3ea" opacity="0.8"/>',
    ]
    for x, y, r in ((24, 16, 8), (40, 20, -10), (56, 15, 12)):
        body.append('<rect x="%g" y="%g" width="11" height="11" rx="3" fill="#ffffff" stroke="#7fb8f0" '
                    'stroke-width="1.6" opacity="0.95" transform="rotate(%g %g %g)"/>' % (x - 5.5, y - 5.5, r, x, y))
    body.append('<path d="M 14,12 Q 24,8 34,9" fill="none" stroke="#ffffff" stroke-width="3" '
                'stroke-linecap="round" opacity="0.7"/>')
    return svg(80, 40, "".join(body), "the ice pack")


def main():
    p = params()
    kind = p.get("kind")
    makers = {"wenduji": wenduji, "wenduji_1": wenduji_1, "numberbar": numberbar, "point": point,
              "degree": degree, "bg_shoubu": bg_shoubu, "diaozhen": diaozhen, "bottle": bottle,
              "drop": drop, "liquid": liquid, "bingdai": bingdai, "mask": mask}
    if kind in makers:
        out = makers[kind]()
    elif kind == "digit":
        out = digit(int(p["n"]))
    elif kind == "stain":
        out = stain(int(p["n"]))
    elif kind == "hand":
        out = hand(int(p["patient"]))
    else:
        raise SystemExit("cold.py: unknown kind %r" % kind)
    sys.stdout.write(out)


if __name__ == "__main__":
    main()
