"""The arm blood draw's close-up arm and the pictures laid on it.

"character_%d_gb.png" is the patient's bare arm, A x B = 320 x 400 units, hung by the scene from the
top left corner of the frame: it comes in under the strip from the top edge in the patient's
sleeve, bends a little at the elbow, whose inside faces the viewer, and ends in an open hand, palm
up, at the lower right. The scene sets everything else on the arm at fractions of A x B (y up), so
the crease of the elbow is drawn where the tip circle pulses, the vein runs along the way the
needle is pushed in, and the stains, the mask and the docked tools land on it:

  tip circle (0.4609375, 0.634766)    the inside of the elbow
  target mask, lower-left corner (0.27734375, 0.59277344), MASK units: the band across the elbow
  stains, lower-left corner (0.321615, 0.54883), STAIN units
  needle tip docked (0.47396, 0.6152344), pushed in to (0.41146, 0.6875): up the vein

  PC_PARAMS="kind=arm;patient=1..4"     the arm
  PC_PARAMS="kind=mask"                 "character_%d_gb_mask.png": a hit area, drawn empty
  PC_PARAMS="kind=stain;n=1|2"          "zys_gb_%d.png": 2 the antiseptic, 1 its wet shine
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "patients"))
import poses  # noqa: E402

OUTLINE = "#5b3b31"
A, B = 320.0, 400.0
MASK = (110.0, 36.0)
STAIN = (90.0, 70.0)


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pt(p):
    return "%s,%s" % (f(p[0]), f(p[1]))


def svg_point(fx, fy):
    """A point given as fractions of the arm (y up) on the SVG canvas (y down)."""
    return fx * A, B - fy * B


ELBOW = svg_point(0.4609375, 0.634766)          # the crease, where the tip circle pulses
NEEDLE_IN = svg_point(0.41146, 0.6875)          # the needle's tip, pushed in
NEEDLE_DOCK = svg_point(0.47396, 0.6152344)     # the needle's tip, docked

# The arm's centre line: shoulder (above the top edge), elbow, wrist; half widths there.
SHOULDER = (50.0, -30.0)
WRIST = (243.0, 276.0)
HALF_UPPER, HALF_ELBOW, HALF_FORE, HALF_WRIST = 44.0, 40.0, 42.0, 33.0
HEM_Y = 62.0                                    # the sleeve's hem crosses the upper arm here


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    return dx / n, dy / n


def along(p, u, s):
    return p[0] + u[0] * s, p[1] + u[1] * s


def side(p, u, half):
    """The two edge points at p, half a width either side of the direction u (upper, lower)."""
    nx, ny = u[1], -u[0]            # turned towards the upper right
    return (p[0] + nx * half, p[1] + ny * half), (p[0] - nx * half, p[1] - ny * half)


def arm_outline():
    """The arm from the top edge to the wrist: its shape as a closed path, and its two edges
    (the wrist stays open, so the hand grows out of it without a seam)."""
    u1, u2 = unit(SHOULDER, ELBOW), unit(ELBOW, WRIST)
    ue = unit((0, 0), (u1[0] + u2[0], u1[1] + u2[1]))
    s_up, s_lo = side(SHOULDER, u1, HALF_UPPER)
    e_up, e_lo = side(ELBOW, ue, HALF_ELBOW)
    fore = along(ELBOW, u2, 52)
    f_up, f_lo = side(fore, u2, HALF_FORE)
    w_up, w_lo = side(WRIST, u2, HALF_WRIST)
    c_up = along(e_up, u1, -60)
    c_lo = along(e_lo, u1, -60)
    m_up, m_lo = side(along(ELBOW, u2, 125), u2, (HALF_FORE + HALF_WRIST) / 2 + 1)
    upper = "M %s Q %s %s Q %s %s Q %s %s" % (pt(s_up), pt(c_up), pt(e_up), pt(along(e_up, u2, 22)),
                                             pt(f_up), pt(m_up), pt(w_up))
    lower = "M %s Q %s %s Q %s %s Q %s %s" % (pt(w_lo), pt(m_lo), pt(f_lo),
                                             pt(along(e_lo, u2, 18)), pt(e_lo), pt(c_lo), pt(s_lo))
    closed = upper + " L " + lower[2:] + " Z"
    return closed, upper + " " + lower


def hand_svg(skin, shade):
    """The open hand, palm up, beyond the wrist: four fingers, the thumb and the palm."""
    u = unit(ELBOW, WRIST)
    ang = math.degrees(math.atan2(u[1], u[0])) - 90      # the hand's own +y runs along u
    palm_c = along(WRIST, u, 22)
    out = ['<g transform="translate(%s) rotate(%s) scale(1.25)">' % (pt(palm_c), f(ang))]
    # fingers, a little spread, from the index (next to the thumb) to the little finger
    fingers = ((-17, 13, 40, -4), (-5.5, 13.4, 45, -1), (6, 13, 43, 2), (16.5, 11.6, 35, 5))
    for x, w, length, bend in fingers:
        d = "M %s,8 Q %s,%s %s,%s" % (f(x), f(x + bend * 0.4), f(8 + length * 0.6),
                                        f(x + bend), f(8 + length))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                   'stroke-linecap="round"/>' % (d, OUTLINE, f(w + 5.6)))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                   'stroke-linecap="round"/>' % (d, skin, f(w)))
        for t in (0.45, 0.75):
            cx, cy = x + bend * t, 8 + length * t
            out.append('<path d="M %s,%s q %s,2 %s,0" fill="none" stroke="%s" '
                       'stroke-width="1.6" stroke-linecap="round"/>'
                       % (f(cx - w * 0.28), f(cy), f(w * 0.28), f(w * 0.56), shade))
    # the thumb, on the arm's upper side (own -x), turned out
    thumb = "M -20,-8 Q -38,0 -42,20"
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="20.6" stroke-linecap="round"/>'
               '<path d="%s" fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"/>'
               % (thumb, OUTLINE, thumb, skin))
    # the palm over the fingers' roots, with its lines
    palm = "M -26,-22 Q -31,12 -21,24 Q 0,33 23,24 Q 32,8 26,-22 Z"
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.8" stroke-linejoin="round"/>'
               % (palm, skin, OUTLINE))
    out.append('<g fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round">'
               '<path d="M -15,6 Q 0,13 17,6"/><path d="M -13,-6 Q -18,8 -11,19"/></g>' % shade)
    out.append('<path d="M 14,-10 Q 22,0 17,14" fill="none" stroke="#ffffff" stroke-width="3.4" '
               'stroke-linecap="round" opacity="0.35"/>')
    out.append("</g>")
    return "".join(out)


def sleeve_svg(p):
    """The patient's short sleeve over the top of the arm, its hem across the upper arm."""
    u = unit(SHOULDER, ELBOW)
    t = (HEM_Y - SHOULDER[1]) / u[1]
    hem = along(SHOULDER, u, t)
    h_up, h_lo = side(hem, u, HALF_UPPER + 8)
    top_up, top_lo = along(h_up, u, -140), along(h_lo, u, -140)
    mid = along(hem, u, 4)
    d = "M %s L %s Q %s %s L %s Z" % (pt(top_up), pt(h_up), pt(mid), pt(h_lo), pt(top_lo))
    shade_d = "M %s L %s Q %s %s L %s Z" % (pt(along(top_up, (-u[1], u[0]), 0)),
                                            pt(h_up), pt(along(mid, (u[1], -u[0]), 16)),
                                            pt(along(hem, (u[1], -u[0]), 20)),
                                            pt(along(top_up, u, 0)))
    out = ['<clipPath id="sleeve"><path d="%s"/></clipPath>' % d,
           '<path d="%s" fill="%s"/>' % (d, p["c1"]),
           '<g clip-path="url(#sleeve)">']
    if p["n"] == 4:     # George's stripes
        for s in (-34, -64, -94):
            a, b = side(along(hem, u, s), u, HALF_UPPER + 20)
            out.append('<path d="M %s L %s" stroke="#fff0dc" stroke-width="12" opacity="0.9"/>'
                       % (pt(a), pt(b)))
    out.append('<path d="%s" fill="%s" opacity="0.8"/>' % (shade_d, p["c2"]))
    hem_band = side(along(hem, u, -7), u, HALF_UPPER + 12)
    out.append('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="5" opacity="0.9"/>'
               % (pt(hem_band[0]), pt(along(mid, u, -7)), pt(hem_band[1]), p["c2"]))
    out.append("</g>")
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
               % (d, OUTLINE))
    return "".join(out)


def arm_svg(n):
    p = poses.patient(n)
    skin, shade = p["skin"], p["shade"]
    d, edges = arm_outline()
    u1, u2 = unit(SHOULDER, ELBOW), unit(ELBOW, WRIST)
    body = ['<defs><clipPath id="skin"><path d="%s"/></clipPath></defs>' % d]
    body.append(hand_svg(skin, shade))
    body.append('<path d="%s" fill="%s"/>' % (d, skin))
    body.append('<g clip-path="url(#skin)">')
    # shade band along the lower edge, shine along the upper one
    lo = [side(q, u, h)[1] for q, u, h in ((SHOULDER, u1, HALF_UPPER), (ELBOW, u1, HALF_ELBOW),
                                          (WRIST, u2, HALF_WRIST))]
    body.append('<path d="M %s L %s L %s" fill="none" stroke="%s" stroke-width="22" '
                'stroke-linejoin="round" opacity="0.75"/>' % (pt(lo[0]), pt(lo[1]), pt(lo[2]), shade))
    hi = [side(q, u, h - 11)[0] for q, u, h in ((SHOULDER, u1, HALF_UPPER),
                                               (ELBOW, u1, HALF_ELBOW), (WRIST, u2, HALF_WRIST))]
    body.append('<path d="M %s L %s L %s" fill="none" stroke="#ffffff" stroke-width="7" '
                'stroke-linecap="round" stroke-linejoin="round" opacity="0.35"/>'
                % (pt(along(hi[0], u1, 90)), pt(hi[1]), pt(along(hi[2], u2, -40))))
    # the vein the needle goes into: along the arm through the crease, faint
    v0 = along(NEEDLE_IN, unit(NEEDLE_DOCK, NEEDLE_IN), 46)
    v1 = along(NEEDLE_DOCK, unit(NEEDLE_IN, NEEDLE_DOCK), 90)
    body.append('<path d="M %s Q %s %s" fill="none" stroke="#8fa0d8" stroke-width="4.6" '
                'stroke-linecap="round" opacity="0.5"/>'
                % (pt(v0), pt(along(ELBOW, (u2[1], -u2[0]), 3)), pt(v1)))
    # the crease of the elbow
    e_up, e_lo = side(ELBOW, unit((0, 0), (u1[0] + u2[0], u1[1] + u2[1])), HALF_ELBOW - 12)
    body.append('<path d="M %s Q %s %s" fill="none" stroke="%s" stroke-width="2.6" '
                'stroke-linecap="round" opacity="0.9"/>'
                % (pt(along(e_up, u1, 4)), pt(along(ELBOW, u1, 9)), pt(along(e_lo, u1, 4)), shade))
    body.append("</g>")
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linejoin="round" '
                'stroke-linecap="round"/>' % (edges, OUTLINE))
    body.append(sleeve_svg(p))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '%s</svg>\n' % (f(A), f(B), f(A), f(B), "".join(body)))


def box(w, h, corner_up, body, defs=""):
    """A w x h picture whose lower-left corner is `corner_up` (fractions of the arm, y up); body
    is drawn in arm coordinates."""
    x0, y1 = svg_point(*corner_up)
    y0 = y1 - h
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '<defs>%s</defs><g transform="translate(%s,%s)">%s</g></svg>\n'
            % (f(w), f(h), f(w), f(h), defs, f(-x0), f(-y0), body))


STAIN_CORNER = (0.321615, 0.54883)
MASK_CORNER = (0.27734375, 0.59277344)


def stain_svg(n):
    c = ELBOW
    ang = math.degrees(math.atan2(*reversed(unit(ELBOW, WRIST))))
    if n == 2:      # the antiseptic, soaked into the skin round the crease (shown up to 160)
        defs = ('<radialGradient id="iod" cx="0" cy="0" r="1" gradientUnits="objectBoundingBox" '
                'fx="0.5" fy="0.5"><stop offset="0" stop-color="#d9782e" stop-opacity="0.85"/>'
                '<stop offset="0.72" stop-color="#e08a3c" stop-opacity="0.7"/>'
                '<stop offset="1" stop-color="#eda25a" stop-opacity="0"/></radialGradient>')
        defs = defs.replace('cx="0" cy="0" r="1"', 'cx="0.5" cy="0.5" r="0.5"')
        body = ('<ellipse cx="%s" cy="%s" rx="38" ry="27" fill="url(#iod)" '
                'transform="rotate(%s %s)"/>' % (f(c[0]), f(c[1]), f(ang), pt(c)))
        return box(STAIN[0], STAIN[1], STAIN_CORNER, body, defs)
    if n == 1:      # its wet shine: glints of the liquid, over the mask and the needle
        glints = ((-14, -9, 10, 3.2, 0.7), (15, 9, 5, 2.2, 0.6), (4, -15, 2, 2, 0.8),
                  (-22, 6, 2.4, 1.6, 0.6), (22, -4, 3, 1.6, 0.5))
        body = ('<g transform="rotate(%s %s)">%s</g>'
                % (f(ang), pt(c), "".join(
                    '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="%s"/>'
                    % (f(c[0] + x), f(c[1] + y), f(rx), f(ry), f(o)) for x, y, rx, ry, o in glints)))
        return box(STAIN[0], STAIN[1], STAIN_CORNER, body)
    raise ValueError("no stain %d" % n)


def mask_svg():
    """The hit area across the elbow: the scene tests its bounding box only, so it draws
    nothing."""
    return box(MASK[0], MASK[1], MASK_CORNER, "")


if __name__ == "__main__":
    prm = poses.params()
    kind = prm.get("kind", "arm")
    if kind == "arm":
        out = arm_svg(int(prm.get("patient", 1)))
    elif kind == "mask":
        out = mask_svg()
    elif kind == "stain":
        out = stain_svg(int(prm.get("n", 2)))
    else:
        sys.exit("unknown kind %r" % kind)
    print(out, end="")
