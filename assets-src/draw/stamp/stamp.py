"""Prints stamp `n` (1 to 24) of the drawing studio as SVG: a friendly picture-book sticker of
72 x 72 design units, soft brown outline, one shine. Parameter in PC_PARAMS: n."""

import math
import os

P = dict(kv.split("=", 1) for kv in os.environ.get("PC_PARAMS", "").split(";") if "=" in kv)
N = int(P.get("n", "1"))

INK = "#5b3b31"
SW = 'stroke="%s" stroke-width="2.6"' % INK
SHINE = 'fill="#ffffff" opacity="0.45"'


def c(x, y, r, fill, extra=SW):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (x, y, r, fill, extra)


def e(x, y, rx, ry, fill, extra=SW):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (x, y, rx, ry, fill, extra)


def p(d, fill, extra=SW):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


def face(cx, cy, s=1.0, mouth=True):
    out = c(cx - 7 * s, cy - 2 * s, 2.6 * s, INK, "") + c(cx + 7 * s, cy - 2 * s, 2.6 * s, INK, "")
    if mouth:
        out += p("M%g,%g Q%g,%g %g,%g" % (cx - 5 * s, cy + 5 * s, cx, cy + 10 * s, cx + 5 * s, cy + 5 * s), "none")
    out += c(cx - 12 * s, cy + 5 * s, 3 * s, "#ff9a9a", 'opacity="0.6"') + c(cx + 12 * s, cy + 5 * s, 3 * s, "#ff9a9a", 'opacity="0.6"')
    return out


def star_path(cx, cy, r1, r2, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + 180.0 * i / k)
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


HEART = "M36,62 C20,50 6,40 9,24 C11,13 25,9 36,21 C47,9 61,13 63,24 C66,40 52,50 36,62 Z"


def heart():
    return p(HEART, "#ff7a8a") + p("M17,22 Q20,15 27,16", "none", 'stroke="#ffffff" stroke-width="4" opacity="0.5"')


def star():
    return p(star_path(36, 38, 31, 14), "#ffd25e") + face(36, 40, 0.8)


def sun():
    out = ""
    for k in range(12):
        a = math.radians(30 * k)
        out += p("M%g,%g L%g,%g L%g,%g Z" % (36 + 22 * math.cos(a - 0.2), 36 + 22 * math.sin(a - 0.2),
                                             36 + 33 * math.cos(a), 36 + 33 * math.sin(a),
                                             36 + 22 * math.cos(a + 0.2), 36 + 22 * math.sin(a + 0.2)), "#ffb347")
    return out + c(36, 36, 21, "#ffd25e") + face(36, 37, 0.9)


def flower():
    out = ""
    for k in range(6):
        a = math.radians(60 * k)
        out += c(36 + 17 * math.cos(a), 36 + 17 * math.sin(a), 12, "#f48fb1")
    return out + c(36, 36, 12, "#ffd25e") + face(36, 37, 0.55, mouth=False)


def plaster():
    out = '<g transform="rotate(-35 36 36)">'
    out += '<rect x="6" y="24" width="60" height="24" rx="12" fill="#f6c79a" %s/>' % SW
    out += '<rect x="25" y="24" width="22" height="24" fill="#fbe3c8" %s/>' % SW
    for x in (30, 36, 42):
        for y in (31, 41):
            out += c(x, y, 1.3, "#d9a877", "")
    out += '<rect x="10" y="28" width="12" height="4" rx="2" %s/>' % SHINE
    return out + "</g>"


def animal(ears, fill, inner, nose="#5b3b31", extra=""):
    return ears + c(36, 40, 25, fill) + e(36, 49, 11, 8, inner) + c(36, 46, 3.5, nose, "") + \
        c(27, 36, 3, INK, "") + c(45, 36, 3, INK, "") + \
        p("M31,52 Q36,56 41,52", "none") + extra


def cat():
    ears = p("M14,30 L16,6 L34,20 Z", "#ffb36b") + p("M58,30 L56,6 L38,20 Z", "#ffb36b")
    whiskers = "".join(p("M%g,%g L%g,%g" % (x0, y0, x1, y1), "none", 'stroke="%s" stroke-width="1.6"' % INK)
                       for x0, y0, x1, y1 in ((22, 48, 8, 45), (22, 52, 9, 55), (50, 48, 64, 45), (50, 52, 63, 55)))
    return animal(ears, "#ffb36b", "#fff0dc", "#ff7a8a", whiskers)


def dog():
    ears = e(13, 34, 8, 16, "#b07a55") + e(59, 34, 8, 16, "#b07a55")
    return animal("", "#e8bb8a", "#fff0dc") + ears + c(44, 28, 5, "#b07a55", 'opacity="0.7"')


def bear():
    ears = c(16, 20, 9, "#b98355") + c(56, 20, 9, "#b98355") + c(16, 20, 4, "#f2c58f", "") + c(56, 20, 4, "#f2c58f", "")
    return animal(ears, "#b98355", "#f2c58f")


def bunny():
    ears = e(25, 16, 7, 16, "#ffffff") + e(47, 16, 7, 16, "#ffffff") + e(25, 16, 3, 11, "#ffc2cf", "") + e(47, 16, 3, 11, "#ffc2cf", "")
    return animal(ears, "#ffffff", "#fff4f6", "#ff8fa8")


def fish():
    return p("M52,36 L68,22 L68,50 Z", "#7fb8f0") + e(32, 36, 24, 17, "#7fb8f0") + \
        p("M24,22 Q32,30 24,50", "none") + c(18, 32, 3, INK, "") + c(17, 31, 1, "#ffffff", "") + \
        p("M14,40 Q17,42 19,40", "none") + c(40, 30, 2, "#ffffff", 'opacity="0.6"')


def bird():
    return e(38, 40, 24, 20, "#ffd25e") + p("M14,36 L4,40 L14,44 Z", "#ff9b3d") + \
        p("M36,40 Q46,32 54,44 Q44,50 36,40 Z", "#f2b13c") + c(24, 33, 3, INK, "") + \
        p("M30,60 L28,67 M44,60 L46,67", "none") + p("M36,20 Q38,12 44,14", "none")


def butterfly():
    return e(22, 26, 15, 15, "#c6b6ea") + e(50, 26, 15, 15, "#c6b6ea") + e(24, 50, 11, 12, "#f48fb1") + \
        e(48, 50, 11, 12, "#f48fb1") + e(36, 38, 5, 22, "#5b3b31", "") + \
        p("M34,17 Q28,6 22,6 M38,17 Q44,6 50,6", "none") + c(22, 26, 5, "#ffffff", 'opacity="0.5"') + c(50, 26, 5, "#ffffff", 'opacity="0.5"')


def balloon():
    return p("M36,56 Q33,62 38,70", "none") + e(36, 30, 21, 25, "#ff6b6b") + p("M32,55 L40,55 L36,60 Z", "#ff6b6b") + \
        e(28, 20, 5, 8, "#ffffff", 'opacity="0.5"')


def rainbow():
    out = ""
    for k, col in enumerate(("#ff6b6b", "#ffb347", "#ffd25e", "#8bd16a", "#7fb8f0")):
        r = 30 - k * 5
        out += '<path d="M%g,50 A%g,%g 0 0 1 %g,50" fill="none" stroke="%s" stroke-width="5.4"/>' % (36 - r, r, r, 36 + r, col)
    return out + p("M4,50 A32,32 0 0 1 68,50", "none", 'stroke="%s" stroke-width="2"' % INK) + \
        c(10, 54, 8, "#ffffff") + c(20, 56, 7, "#ffffff") + c(62, 54, 8, "#ffffff") + c(52, 56, 7, "#ffffff")


def cloud():
    return p("M16,50 Q4,50 6,38 Q8,28 20,30 Q22,14 38,16 Q52,14 54,28 Q68,28 66,42 Q64,52 54,50 Z", "#ffffff") + face(36, 38, 0.8)


def moon():
    return p("M46,8 A28,28 0 1 0 64,50 A22,22 0 1 1 46,8 Z", "#ffe48a") + c(30, 40, 2.6, INK, "") + \
        p("M28,48 Q32,51 36,48", "none") + p(star_path(58, 18, 7, 3), "#ffd25e")


def apple():
    return p("M36,22 C24,12 8,20 10,38 C12,56 26,66 36,60 C46,66 60,56 62,38 C64,20 48,12 36,22 Z", "#ff5b5b") + \
        p("M36,22 Q35,12 40,6", "none") + p("M40,14 Q50,6 56,12 Q48,18 40,14 Z", "#8bd16a") + \
        e(22, 30, 4, 7, "#ffffff", 'opacity="0.5"')


def cupcake():
    return p("M16,40 L22,64 H50 L56,40 Z", "#7fb8f0") + \
        p("M14,42 Q10,30 22,28 Q24,16 36,18 Q48,16 50,28 Q62,30 58,42 Z", "#ffc2dc") + \
        c(36, 14, 5, "#ff5b5b") + "".join(c(x, y, 1.5, col, "") for x, y, col in ((26, 34, "#ffd25e"), (36, 28, "#8bd16a"), (46, 34, "#7fb8f0"))) + \
        "".join(p("M%g,44 L%g,62" % (x, x + 1), "none", 'stroke="%s" stroke-width="1.4" opacity="0.5"' % INK) for x in (28, 36, 44))


def car():
    return p("M6,48 V38 Q6,34 12,33 L20,22 Q22,19 27,19 H46 Q50,19 53,23 L60,33 Q66,34 66,40 V48 Z", "#ff8a72") + \
        p("M24,24 H34 V33 H18 Z", "#cfe4fb") + p("M38,24 H47 L53,33 H38 Z", "#cfe4fb") + \
        c(20, 50, 8, "#6d5247") + c(52, 50, 8, "#6d5247") + c(20, 50, 3, "#e0d6cf", "") + c(52, 50, 3, "#e0d6cf", "")


def first_aid():
    return '<rect x="8" y="8" width="56" height="56" rx="14" fill="#ffffff" %s/>' % SW + \
        p("M29,18 H43 V29 H54 V43 H43 V54 H29 V43 H18 V29 H29 Z", "#ff5b5b") + \
        '<rect x="13" y="13" width="16" height="5" rx="2.5" %s/>' % SHINE


def smiley():
    return c(36, 36, 28, "#ffd25e") + face(36, 36, 1.2) + p("M18,22 Q22,14 30,13", "none", 'stroke="#ffffff" stroke-width="3" opacity="0.5"')


def ladybug():
    out = c(36, 16, 10, "#5b3b31") + e(36, 42, 24, 24, "#ff5b5b") + p("M36,18 V66", "none")
    for x, y, r in ((26, 34, 4.5), (46, 34, 4.5), (24, 50, 4), (48, 50, 4), (36, 56, 3)):
        out += c(x, y, r, INK, "")
    return out + c(32, 14, 2, "#ffffff", "") + c(40, 14, 2, "#ffffff", "") + e(26, 28, 4, 2.5, "#ffffff", 'opacity="0.5"')


def tooth():
    return p("M16,14 Q26,6 36,12 Q46,6 56,14 Q64,24 58,38 Q54,50 52,62 Q48,68 44,62 L40,48 Q36,44 32,48 L28,62 Q24,68 20,62 Q18,50 14,38 Q8,24 16,14 Z", "#ffffff") + \
        face(36, 28, 0.7)


def thermometer():
    return '<g transform="rotate(30 36 36)">' + '<rect x="29" y="4" width="14" height="48" rx="7" fill="#ffffff" %s/>' % SW + \
        c(36, 56, 10, "#ff5b5b") + '<rect x="33" y="24" width="6" height="30" fill="#ff5b5b"/>' + \
        "".join(p("M43,%g H39" % y, "none", 'stroke="%s" stroke-width="1.6"' % INK) for y in (14, 22, 30, 38)) + "</g>"


def paw():
    out = e(36, 46, 15, 13, "#b98355")
    for x, y in ((18, 28), (29, 19), (43, 19), (54, 28)):
        out += e(x, y, 6.5, 8, "#b98355")
    return out + e(32, 42, 4, 3, "#ffffff", 'opacity="0.4"')


STAMPS = [heart, star, sun, flower, plaster, cat, dog, bear, bunny, fish, bird, butterfly,
          balloon, rainbow, cloud, moon, apple, cupcake, car, first_aid, smiley, ladybug, tooth, paw]
assert len(STAMPS) == 24

print('<svg xmlns="http://www.w3.org/2000/svg" width="72" height="72" viewBox="0 0 72 72">'
      '<g stroke-linejoin="round" stroke-linecap="round">%s</g></svg>' % STAMPS[(N - 1) % 24]())
