"""Prints one picture of the drawing studio's interface as SVG, in design units. Parameters come
in PC_PARAMS: `part` names the picture (see PARTS), `sel=1` its selected or pressed look, `side`
the end of the pen-kind row (l, m, r). White parts are tinted by the game (pen bodies, swatches).
House style: the soft brown outline, cream, coral, sunflower and teal, a shine on the upper left."""

import math
import os

P = dict(kv.split("=", 1) for kv in os.environ.get("PC_PARAMS", "").split(";") if "=" in kv)
SEL = P.get("sel", "0") == "1"

INK = "#5b3b31"
CREAM = "#fff6e6"
CORAL = "#ff8a72"
SUN = "#ffd25e"
TEAL = "#5bc4b3"
WOOD = "#f2c58f"
BERRY = "#f48fb1"
SKY = "#7fb8f0"
LEAF = "#8bd16a"
LAV = "#c6b6ea"


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
            '<g stroke-linejoin="round" stroke-linecap="round">%s</g></svg>' % (w, h, w, h, body))


def rrect(x, y, w, h, r, fill, stroke=INK, sw=2, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s %s/>' % (x, y, w, h, r, fill, s, extra)


def card(w, h, face, drop, r=8, sunk=False):
    """A button face over a dark drop; sunk, the face sits on the drop."""
    y = drop if sunk else 1
    out = rrect(1, 1 + drop, w - 2, h - 2 - drop, r, INK, None)
    out += rrect(1, y, w - 2, h - 2 - drop, r, face)
    out += rrect(4, y + 3, w * 0.45, 4, 2, "#ffffff", None, extra='opacity="0.45"')
    return out


def dark(color):
    c = int(color[1:], 16)
    r, g, b = (c >> 16) & 255, (c >> 8) & 255, c & 255
    return "#%02x%02x%02x" % (int(r * 0.8), int(g * 0.8), int(b * 0.8))


# --- panels and bars --------------------------------------------------------------------------

def topbar():
    w, h = 320, 97
    out = '<rect x="0" y="0" width="%g" height="%g" fill="%s"/>' % (w, h, TEAL)
    for i in range(0, 330, 24):
        out += '<circle cx="%g" cy="%g" r="5" fill="#ffffff" opacity="0.14"/>' % (i + 6, 14 + (i // 24 % 2) * 10)
    out += '<rect x="0" y="%g" width="%g" height="9" fill="#3f9f90"/>' % (h - 9, w)
    out += '<path d="M0,%g H%g" stroke="%s" stroke-width="3"/>' % (h - 1.5, w, INK)
    # A shelf the tools stand on, and a smaller one on the right for undo and the clean page.
    out += rrect(2, 16, 212, 66, 14, "#ffffff", None, extra='opacity="0.22"')
    out += rrect(216, 24, 102, 50, 14, "#ffffff", None, extra='opacity="0.22"')
    return svg(w, h, out)


def panel(kind):
    w, h = 290, (400 if kind == "pens" else 380)
    out = rrect(2, 6, w - 4, h - 8, 22, INK, None)
    out += rrect(2, 2, w - 4, h - 8, 22, CREAM, sw=3)
    out += rrect(10, 10, w - 20, 44 if kind == "pens" else 30, 14, CORAL, None)
    out += rrect(14, 13, w * 0.5, 5, 2.5, "#ffffff", None, extra='opacity="0.4"')
    if kind == "pens":
        # The colour grid's tray, the width slider's groove and the preview's dark plate.
        out += rrect(w / 2 - 127, h / 2 - 107, 254, 214, 14, "#fffdf8", "#e3cfae", 2)
        gy = h - 72
        out += rrect(w / 2 - 28 - 85, gy - 5, 170, 10, 5, "#e8d4b4", INK, 2)
        for k in range(5):
            out += '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (w / 2 - 28 - 75 + k * 37.5, gy + 16, 1.5 + k, "#c9a37a")
        out += '<circle cx="%g" cy="%g" r="26" fill="%s" stroke="%s" stroke-width="2.4"/>' % (w / 2 + 100, gy, "#6d5247", INK)
    else:
        out += rrect(w / 2 - 132, h / 2 - 6 - 142, 264, 284, 14, "#fffdf8", "#e3cfae", 2)
    return svg(w, h, out)


# --- buttons ----------------------------------------------------------------------------------

def back_face():
    return svg(46, 46, card(46, 46, dark(CORAL) if SEL else CORAL, 4, 12, SEL))


def arrow():
    d = "M3,12 L13,3 L13,8 L25,8 Q26,12 25,16 L13,16 L13,21 Z"
    return svg(28, 24, '<path d="%s" fill="%s" stroke="%s" stroke-width="2.4"/>' % (d, CREAM, INK))


def action_face(color):
    """Undo and the clean page: a square face like the back button's; `dis=1` greyed and flat."""
    if P.get("dis", "0") == "1":
        out = rrect(1, 5, 44, 40, 12, "#b9aca4", None)
        out += rrect(1, 5, 44, 40, 12, "#e6dfda", "#a8998f")
        return svg(46, 46, out)
    return svg(46, 46, card(46, 46, dark(color) if SEL else color, 4, 12, SEL))


def undo_icon():
    """A thick arrow curling back to the left: take the last thing back."""
    arc = "M24,19 A9,9 0 0 0 8.5,12.5"
    out = '<path d="%s" fill="none" stroke="%s" stroke-width="8.6"/>' % (arc, INK)
    out += '<path d="%s" fill="none" stroke="%s" stroke-width="4.2"/>' % (arc, CREAM)
    out += '<path d="M2.5,9 L13,7.5 L9.5,18 Z" fill="%s" stroke="%s" stroke-width="2.4"/>' % (CREAM, INK)
    out += '<circle cx="24" cy="19.5" r="2.1" fill="%s"/>' % CREAM
    return svg(30, 28, out)


def sparkle(x, y, r, color=SUN):
    d = "M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
        x, y - r, x, y, x + r, y, x, y, x, y + r, x, y, x - r, y, x, y, x, y - r)
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%g"/>' % (d, color, INK, max(1.2, r * 0.22))


def page(w, h, scribble):
    """A sheet of paper with a folded corner: blank with sparkles, or drawn on (scribble=True)."""
    k = w / 30.0
    x0, y0, x1, y1, f = 5 * k, 3 * k, 23 * k, 27 * k, 6 * k
    sw = 2.2 if w <= 32 else 2.8
    out = '<path d="M%g,%g H%g L%g,%g V%g H%g Z" fill="#ffffff" stroke="%s" stroke-width="%g"/>' % (
        x0, y0, x1 - f, x1, y0 + f, y1, x0, INK, sw)
    out += '<path d="M%g,%g V%g H%g" fill="#e9e1d8" stroke="%s" stroke-width="%g"/>' % (x1 - f, y0, y0 + f, x1, INK, sw * 0.8)
    if scribble:
        out += '<path d="M%g,%g Q%g,%g %g,%g T%g,%g" fill="none" stroke="%s" stroke-width="%g"/>' % (
            x0 + 3 * k, y0 + 12 * k, x0 + 6 * k, y0 + 7 * k, x0 + 9 * k, y0 + 12 * k, x0 + 15 * k, y0 + 12 * k, CORAL, 2.6 * k)
        out += '<path d="M%g,%g Q%g,%g %g,%g T%g,%g" fill="none" stroke="%s" stroke-width="%g"/>' % (
            x0 + 3 * k, y0 + 18 * k, x0 + 6 * k, y0 + 14 * k, x0 + 9 * k, y0 + 18 * k, x0 + 14 * k, y0 + 18 * k, SKY, 2.6 * k)
        hx, hy = x0 + 10 * k, y0 + 21 * k
        out += '<path d="M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" fill="%s" stroke="%s" stroke-width="%g"/>' % (
            hx, hy + 2.4 * k, hx - 4 * k, hy - 0.5 * k, hx - 1.6 * k, hy - 4.2 * k, hx, hy - 1.8 * k,
            hx + 1.6 * k, hy - 4.2 * k, hx + 4 * k, hy - 0.5 * k, hx, hy + 2.4 * k, BERRY, INK, 1.2 * k)
    else:
        out += sparkle(x1 + 1.5 * k, y1 - 3 * k, 4.6 * k)
        out += sparkle(x0 + 7 * k, y0 + 12 * k, 3.6 * k)
        out += sparkle(x0 + 12 * k, y0 + 19 * k, 2.4 * k, "#ffffff")
    return svg(w, h, out)


def answer_face(color):
    """A round answer button of the clean-page question, 68 units across."""
    d, r = 4, 31.5
    face = dark(color) if SEL else color
    cy = 34 + (d / 2 if SEL else -d / 2)
    out = '<circle cx="34" cy="%g" r="%g" fill="%s"/>' % (34 + d / 2, r, INK)
    out += '<circle cx="34" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="3"/>' % (cy, r, face, INK)
    out += '<path d="M%g,%g A%g,%g 0 0 1 %g,%g" fill="none" stroke="#ffffff" stroke-width="3.5" opacity="0.45"/>' % (
        13, cy - 10, 22, 22, 29, cy - 24)
    return svg(68, 68, out)


def question_card():
    w, h = 260, 190
    out = rrect(3, 9, w - 6, h - 12, 24, INK, None)
    out += rrect(3, 3, w - 6, h - 12, 24, CREAM, sw=3)
    out += rrect(12, 10, w * 0.42, 6, 3, "#ffffff", None, extra='opacity="0.5"')
    # A soft plate under the question's badge.
    out += '<circle cx="%g" cy="42" r="30" fill="%s" opacity="0.35"/>' % (w / 2, LAV)
    return svg(w, h, out)


def tool_face():
    if SEL:
        out = rrect(1, 1, 46, 62, 12, "#ffffff", None, extra='opacity="0.55"')
        out += card(48, 64, SUN, 4, 12)
        out += rrect(6, 50, 36, 6, 3, "#f2b13c", None)
        return svg(48, 64, out)
    return svg(48, 64, card(48, 64, CREAM, 4, 12))


def close():
    out = '<circle cx="18" cy="20" r="15.5" fill="%s"/>' % INK
    out += '<circle cx="18" cy="17" r="15.5" fill="%s" stroke="%s" stroke-width="2.4"/>' % (CORAL, INK)
    out += '<path d="M12,11 L24,23 M24,11 L12,23" stroke="#ffffff" stroke-width="4"/>'
    out += '<path d="M8,12 Q11,6 17,5" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.5"/>'
    return svg(36, 36, out)


def thumb():
    out = '<circle cx="15" cy="16" r="12.5" fill="%s"/>' % INK
    out += '<circle cx="15" cy="14" r="12.5" fill="%s" stroke="%s" stroke-width="2.4"/>' % (SUN, INK)
    out += '<circle cx="11" cy="10" r="3.5" fill="#ffffff" opacity="0.55"/>'
    return svg(30, 30, out)


def segment():
    side = P.get("side", "m")
    w, h = 52, 54
    face = SUN if SEL else CREAM
    r = 10
    out = ""
    if side == "l":
        shape = "M%g,2 H%g V%g H%g Q2,%g 2,%g V%g Q2,2 %g,2 Z" % (2 + 16, w - 1, h - 6, 2 + 16, h - 6, h - 6 - 16, 2 + 16, 2 + 16)
    elif side == "r":
        shape = "M1,2 H%g Q%g,2 %g,%g V%g Q%g,%g %g,%g H1 Z" % (w - 18, w - 2, w - 2, 18, h - 22, w - 2, h - 6, w - 18, h - 6)
    else:
        shape = None
    if shape:
        out += '<path d="%s" fill="%s" transform="translate(0,4)"/>' % (shape, INK)
        out += '<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (shape, face, INK)
    else:
        out += rrect(1, 6, w - 2, h - 8, r * 0.4, INK, None)
        out += rrect(1, 2, w - 2, h - 8, r * 0.4, face)
    out += rrect(6, 5, w * 0.45, 3.5, 1.75, "#ffffff", None, extra='opacity="0.45"')
    return svg(w, h, out)


def color_cell():
    return svg(38, 46, card(38, 46, SUN if SEL else "#ffffff", 4, 9, SEL))


def stamp_cell():
    return svg(58, 42, card(58, 42, SUN if SEL else "#ffffff", 4, 10, SEL))


def random_cell():
    w, h = 200, 150
    out = card(w, h, "#ffffff", 5, 18)
    colors = ["#ff5b5b", "#ff9b3d", "#ffd25e", "#8bd16a", "#5bc4b3", "#7fb8f0", "#c6b6ea"]
    for k, c in enumerate(colors):
        r = 78 - k * 8
        out += '<path d="M%g,118 A%g,%g 0 0 1 %g,118" fill="none" stroke="%s" stroke-width="8.5" stroke-linecap="butt"/>' % (
            100 - r, r, r, 100 + r, c)
    out += '<path d="M22,118 A78,78 0 0 1 178,118" fill="none" stroke="%s" stroke-width="2"/>' % INK
    for cx, cy, c in ((40, 128, "#ff5b5b"), (70, 132, "#ffd25e"), (130, 132, "#5bc4b3"), (160, 128, "#c6b6ea"), (100, 86, "#ff9b3d")):
        out += '<circle cx="%g" cy="%g" r="6" fill="%s" stroke="%s" stroke-width="2"/>' % (cx, cy, c, INK)
    return svg(w, h, out)


# --- pen pictures: 40 x 56, a pen leaning right, tip down-left --------------------------------

def pen_group(inner):
    return '<g transform="rotate(30 20 28)">%s</g>' % inner


WHITE = "#ffffff"


def pen_part(kind, part):
    o = 'stroke="%s" stroke-width="2.2"' % INK
    if kind == "qb":   # pencil
        body = "M14,4 H26 V40 H14 Z"
        cone = "M14,40 H26 L21.6,48.5 H18.4 Z"
        lead = "M18.4,48.5 H21.6 L20,53 Z"
        if part == "colour":
            return pen_group('<path d="%s" fill="%s"/><path d="%s" fill="%s"/>' % (body, WHITE, lead, WHITE))
        return pen_group(
            '<path d="%s" fill="%s" %s/>' % (cone, WOOD, o) +
            '<path d="M14,4 H26 V10 H14 Z" fill="%s" %s/>' % (BERRY, o) +
            '<path d="M14,10 H26 V13 H14 Z" fill="#c9c3bd" %s/>' % o +
            '<path d="%s" fill="none" %s/>' % (body, o) +
            '<path d="M20,13 V40" stroke="%s" stroke-width="1.2" opacity="0.35"/>' % INK +
            '<path d="M16.5,15 V37" stroke="#ffffff" stroke-width="2" opacity="0.5"/>' +
            '<path d="%s" fill="none" %s/>' % (lead, o))
    if kind == "yg":   # highlighter
        body = "M12,6 Q12,3 15,3 H25 Q28,3 28,6 V36 H12 Z"
        tip = "M14.5,42 H25.5 L23,51 L16,49 Z"
        if part == "colour":
            return pen_group('<path d="%s" fill="%s"/><path d="%s" fill="%s"/>' % (body, WHITE, tip, WHITE))
        if part == "light":
            return pen_group('<defs><radialGradient id="g" cx="20" cy="50" r="11" gradientUnits="userSpaceOnUse">'
                             '<stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
                             '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
                             '<circle cx="20" cy="50" r="11" fill="url(#g)"/>')
        return pen_group(
            '<path d="%s" fill="none" %s/>' % (body, o) +
            '<path d="M12,36 H28 V42 H12 Z" fill="#8c7a72" %s/>' % o +
            '<path d="%s" fill="none" %s/>' % (tip, o) +
            '<path d="M15.5,7 V33" stroke="#ffffff" stroke-width="2.4" opacity="0.5"/>' +
            '<path d="M12,13 H28" stroke="%s" stroke-width="1.4" opacity="0.4"/>' % INK)
    if kind == "ss":   # two-colour pen
        tip = "M13,34 H27 L22.5,50 Q20,53 17.5,50 Z"
        core = "M18.3,36 H21.7 L20.8,49 H19.2 Z"
        if part == "c1":
            return pen_group('<path d="%s" fill="%s"/><path d="M13,9 H27 V15 H13 Z" fill="%s"/>' % (tip, WHITE, WHITE))
        if part == "c2":
            return pen_group('<path d="%s" fill="%s"/>' % (core, WHITE))
        return pen_group(
            '<path d="M13,4 H27 V9 H13 Z" fill="%s" %s/>' % (CREAM, o) +
            '<path d="M13,15 H27 V34 H13 Z" fill="%s" %s/>' % (CREAM, o) +
            '<path d="M13,9 H27 V15 H13 Z" fill="none" %s/>' % o +
            '<path d="%s" fill="none" %s/>' % (tip, o) +
            '<path d="M16,17 V31" stroke="#ffffff" stroke-width="2" opacity="0.6"/>')
    if kind == "fb":   # chalk
        stick = "M13.5,12 Q13.5,10 16,10 H24 Q26.5,10 26.5,12 V48 Q26.5,51 23,51 H17 Q13.5,51 13.5,48 Z"
        if part == "colour":
            return pen_group('<path d="%s" fill="%s"/>' % (stick, WHITE))
        out = '<path d="M12.5,10 H27.5 V31 H12.5 Z" fill="%s" %s/>' % (CREAM, o)
        for y in (15, 21, 27):
            out += '<path d="M13.5,%g L26.5,%g" stroke="%s" stroke-width="1.6" opacity="0.6"/>' % (y, y - 3, SKY)
        out += '<path d="%s" fill="none" %s/>' % (stick, o)
        out += '<path d="M16.5,34 V47" stroke="#ffffff" stroke-width="2" opacity="0.45"/>'
        return pen_group(out)
    # the random-colour pen, in its own colours
    body = "M14,4 H26 V40 H14 Z"
    colors = ["#ff5b5b", "#ff9b3d", "#ffd25e", "#8bd16a", "#5bc4b3", "#7fb8f0"]
    out = ""
    for k, c in enumerate(colors):
        out += '<path d="M14,%g H26 V%g H14 Z" fill="%s"/>' % (4 + k * 6, 10 + k * 6, c)
    out += '<path d="M14,40 H26 L21.6,48.5 H18.4 Z" fill="%s" %s/>' % (WOOD, o)
    out += '<path d="M18.4,48.5 H21.6 L20,53 Z" fill="%s" %s/>' % (LAV, o)
    out += '<path d="%s" fill="none" %s/>' % (body, o)
    out += '<path d="M16.5,6 V37" stroke="#ffffff" stroke-width="2" opacity="0.5"/>'
    return pen_group(out)


def eraser():
    out = '<g transform="rotate(30 20 28)">'
    out += rrect(11, 6, 18, 44, 5, BERRY, INK, 2.2)
    out += '<path d="M11,30 H29 V45 Q29,50 24,50 H16 Q11,50 11,45 Z" fill="%s" stroke="%s" stroke-width="2.2"/>' % (SKY, INK)
    out += '<path d="M15,10 V26" stroke="#ffffff" stroke-width="2.4" opacity="0.5"/>'
    out += '</g>'
    return svg(40, 56, out)


# --- colour swatches (white: the game tints them) ---------------------------------------------

def swatch(kind):
    rim = 'stroke="#9a9a9a" stroke-width="1.4"'
    if kind == "qbbc":
        return svg(28, 28, '<circle cx="14" cy="14" r="11.5" fill="#ffffff" %s/>'
                           '<path d="M8,10 Q10,6 14,5.5" fill="none" stroke="#ffffff" stroke-width="2"/>' % rim)
    if kind == "scb":
        return svg(50, 50, rrect(4, 12, 42, 26, 6, "#ffffff", "#9a9a9a", 2) +
                   rrect(9, 16, 18, 4, 2, "#ffffff", None))
    if kind == "sscb1":
        return svg(28, 28, '<circle cx="14" cy="14" r="7.5" fill="#ffffff"/>')
    if kind == "sscb2":
        return svg(28, 28, '<path d="M14,2.5 A11.5,11.5 0 1 1 13.99,2.5 Z M14,8 A6,6 0 1 0 14.01,8 Z" '
                           'fill="#ffffff" fill-rule="evenodd" %s/>' % rim)
    # chalk: a rough disc
    pts = []
    for k in range(36):
        a = 2 * math.pi * k / 36
        r = 11 + (1.3 if k % 3 == 0 else -0.6 if k % 3 == 1 else 0.3)
        pts.append("%.2f,%.2f" % (14 + r * math.cos(a), 14 + r * math.sin(a)))
    out = '<polygon points="%s" fill="#ffffff" %s/>' % (" ".join(pts), rim)
    for x, y in ((10, 10), (17, 9), (19, 17), (11, 18), (14, 14)):
        out += '<circle cx="%g" cy="%g" r="1" fill="#c8c8c8"/>' % (x, y)
    return svg(28, 28, out)


PARTS = {
    "topbar": topbar,
    "pens_panel": lambda: panel("pens"),
    "stamps_panel": lambda: panel("stamps"),
    "back": back_face,
    "arrow": arrow,
    "tool": tool_face,
    "close": close,
    "thumb": thumb,
    "segment": segment,
    "color_cell": color_cell,
    "stamp_cell": stamp_cell,
    "random_cell": random_cell,
    "eraser": eraser,
    "undo_face": lambda: action_face(SKY),
    "undo_icon": undo_icon,
    "clean_face": lambda: action_face(LAV),
    "clean_icon": lambda: page(30, 30, False),
    "keep_big": lambda: page(48, 48, True),
    "clean_big": lambda: page(48, 48, False),
    "keep_answer": lambda: answer_face(LEAF),
    "clean_answer": lambda: answer_face(CORAL),
    "question_card": question_card,
}

part = P.get("part", "")
if part in PARTS:
    print(PARTS[part]())
elif part.startswith("pen_"):
    _, kind, piece = part.split("_")
    print(svg(40, 56, pen_part(kind, piece)))
elif part.startswith("swatch_"):
    print(swatch(part.split("_", 1)[1]))
else:
    raise SystemExit("studio_ui.py: unknown part %r" % part)
