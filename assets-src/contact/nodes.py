"""A tiny node tree for review sheets: sprites placed the way the game's engine places them
(position in the parent's content space with y up, anchor point, scale, rotation in degrees
clockwise, opacity 0-255, z-order, children drawn in z then insertion order), written out as SVG.
The sheets build each scene from the rendered pictures with the layout arithmetic of the scene,
so a wrong picture size shows as a wrong layout."""

import base64
import os
import struct

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
_cache = {}


def picture(name):
    """(data uri, width, height in units) of a picture under assets/."""
    if name not in _cache:
        with open(os.path.join(ASSETS, name), "rb") as fh:
            data = fh.read()
        w, h = struct.unpack(">II", data[16:24])
        _cache[name] = ("data:image/png;base64," + base64.b64encode(data).decode(), w / 2, h / 2)
    return _cache[name]


def size(name):
    return picture(name)[1:]


class Node:
    def __init__(self, picture_name=None, pos=(0, 0), anchor=None, scale=1.0, rotation=0.0,
                 opacity=255, z=0, content=None, flip_x=False):
        self.picture = picture_name
        if picture_name:
            self.w, self.h = size(picture_name)
        else:
            self.w, self.h = content or (0, 0)
        self.pos = pos
        self.anchor = anchor if anchor is not None else ((0.5, 0.5) if picture_name else (0, 0))
        self.scale = scale if isinstance(scale, tuple) else (scale, scale)
        if flip_x:
            self.scale = (-self.scale[0], self.scale[1])
        self.rotation = rotation
        self.opacity = opacity
        self.z = z
        self.children = []
        self.extra = ""          # raw SVG drawn in the node's own space (y up), after the picture

    def add(self, child, z=None):
        if z is not None:
            child.z = z
        self.children.append(child)
        return child

    def svg(self):
        ax, ay = self.anchor[0] * self.w, self.anchor[1] * self.h
        t = ("translate(%.3f,%.3f) rotate(%.3f) scale(%.4f,%.4f) translate(%.3f,%.3f)"
             % (self.pos[0], self.pos[1], -self.rotation, self.scale[0], self.scale[1], -ax, -ay))
        # The engine does not pass a node's opacity on to its children, so it goes on the picture.
        out = ['<g transform="%s">' % t]
        # children with z < 0 first, then the picture, then the rest (stable within a z)
        order = sorted(enumerate(self.children), key=lambda ic: (ic[1].z, ic[0]))
        for _, c in order:
            if c.z < 0:
                out.append(c.svg())
        if self.picture:
            uri, w, h = picture(self.picture)
            out.append('<image href="%s" x="0" y="0" width="%.3f" height="%.3f" '
                       'preserveAspectRatio="none" transform="translate(0,%.3f) scale(1,-1)" '
                       'opacity="%.3f"/>' % (uri, w, h, h, self.opacity / 255.0))
        out.append(self.extra)
        for _, c in order:
            if c.z >= 0:
                out.append(c.svg())
        out.append("</g>")
        return "".join(out)


def frame_svg(x, y, height, label, layers, background=None):
    """One screen, 320 units wide and `height` high, at (x, y) on the sheet. layers: nodes whose
    positions are in screen units (y up from the bottom edge). background: a picture scaled to
    fill, centred."""
    items = []
    if background:
        uri, bw, bh = picture(background)
        s = max(320 / bw, height / bh)
        items.append('<image href="%s" x="%.3f" y="%.3f" width="%.3f" height="%.3f" '
                     'preserveAspectRatio="none"/>'
                     % (uri, 160 - bw * s / 2, height / 2 - bh * s / 2, bw * s, bh * s))
    items.append('<g transform="translate(0,%.3f) scale(1,-1)">%s</g>'
                 % (height, "".join(n.svg() for n in layers)))
    clip = "clip_%d_%d" % (x, y)
    return ('<g transform="translate(%g,%g)"><clipPath id="%s"><rect width="320" height="%g"/>'
            '</clipPath><g clip-path="url(#%s)">%s</g><rect width="320" height="%g" fill="none" '
            'stroke="#5b3b31" stroke-width="2"/><text x="0" y="-10" font-family="Comic Neue" '
            'font-weight="bold" font-size="18" fill="#5b3b31">%s</text></g>'
            % (x, y, clip, height, clip, "".join(items), height, label))


def layer(height, pin):
    """A content layer pinned in a 320-wide window of the given height (a 320 x 480 frame, so the
    fit scale is 1 on 2:3 and taller screens)."""
    s = min(1.0, height / 480.0)
    w = 320.0
    pos = {"left_bottom": (0, 0), "middle_bottom": (w * 0.5 - s * 160, 0),
           "left_top": (0, height - s * 480), "middle_top": (w * 0.5 - s * 160, height - s * 480),
           "right_bottom": (w - s * 320, 0)}[pin]
    return Node(pos=pos, scale=s, content=(320, 480))
