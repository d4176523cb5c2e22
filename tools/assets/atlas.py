"""Packs pictures into one texture plus a property-list frame description (standard library only).

  atlas.py OUT.plist A.png B.png ... [--padding N] [--no-trim] [--rotate] [--extrude] [--max N]
           [--format 2|3]

Writes OUT.png and OUT.plist. Frame names are the source file names. All numbers are pixels.

Frame keys (format 2, the default):
  frame            {{x,y},{w,h}}  where the frame lies in the texture, y down; w,h are the frame's
                                  upright size even when it is stored rotated
  offset           {x,y}          centre of the kept rectangle minus centre of the source, y up
  rotated          <true/>        stored turned 90 degrees clockwise: it covers h x w in the texture
  sourceColorRect  {{x,y},{w,h}}  the kept (trimmed) rectangle inside the source picture, y down
  sourceSize       {w,h}          size of the source picture before trimming
Format 3 writes the same facts as textureRect, spriteOffset, textureRotated, spriteSize,
spriteSourceSize and an empty aliases array. metadata holds format, size, textureFileName and
realTextureFileName.

--extrude fills the one-pixel ring around each kept rectangle with what a clamped sampler of the
source would read there (its neighbours inside the source, else its edge pixels), so linear filtering
at a frame's edge gives the same pixels as the picture drawn from its own texture. It needs a padding
of at least 2 and no rotation.

Packing is MaxRects with best-short-side fit; the texture is the smallest power-of-two square or
2:1 rectangle that holds everything. Output is a pure function of the inputs and options.
"""

import argparse
import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(__file__))
import pngcodec  # noqa: E402


class AtlasError(ValueError):
    pass


class Picture:
    def __init__(self, name, width, height, rgba):
        self.name, self.width, self.height, self.rgba = name, width, height, rgba
        self.crop = (0, 0, width, height)  # x, y, w, h kept from the source
        self.place = None                  # x, y in the texture
        self.rotated = False

    def trim(self):
        w, h, a = self.width, self.height, self.rgba
        rows = [y for y in range(h) if any(a[(y * w + x) * 4 + 3] for x in range(w))]
        if not rows:  # fully transparent: keep one pixel so the frame still exists
            self.crop = (0, 0, 1, 1)
            return
        top, bottom = rows[0], rows[-1] + 1
        cols = [x for x in range(w) if any(a[(y * w + x) * 4 + 3] for y in range(top, bottom))]
        self.crop = (cols[0], top, cols[-1] + 1 - cols[0], bottom - top)

    def pixels(self):
        """Rows of the kept rectangle as stored in the texture (turned when rotated)."""
        cx, cy, cw, ch = self.crop
        w = self.width
        rows = [self.rgba[((cy + y) * w + cx) * 4:((cy + y) * w + cx + cw) * 4] for y in range(ch)]
        if not self.rotated:
            return rows
        # Turned clockwise: texture row r is source column r read bottom to top.
        return [b"".join(rows[ch - 1 - i][r * 4:r * 4 + 4] for i in range(ch)) for r in range(cw)]


def _fits(free, w, h):
    return free[2] >= w and free[3] >= h


def _maxrects(sizes, bin_w, bin_h, allow_rotate):
    """Places (w, h) boxes; returns [(x, y, rotated)] or None when they do not fit."""
    free = [(0, 0, bin_w, bin_h)]
    placed = []
    for w, h in sizes:
        best = None
        for fr in free:
            for rot, (bw, bh) in ((False, (w, h)), (True, (h, w))):
                if rot and (not allow_rotate or w == h):
                    continue
                if _fits(fr, bw, bh):
                    short = min(fr[2] - bw, fr[3] - bh)
                    long_ = max(fr[2] - bw, fr[3] - bh)
                    key = (short, long_, fr[1], fr[0])
                    if best is None or key < best[0]:
                        best = (key, fr[0], fr[1], bw, bh, rot)
        if best is None:
            return None
        _, x, y, bw, bh, rot = best
        placed.append((x, y, rot))
        used = (x, y, bw, bh)
        new_free = []
        for fr in free:
            if (used[0] >= fr[0] + fr[2] or used[0] + bw <= fr[0] or
                    used[1] >= fr[1] + fr[3] or used[1] + bh <= fr[1]):
                new_free.append(fr)
                continue
            if used[0] > fr[0]:
                new_free.append((fr[0], fr[1], used[0] - fr[0], fr[3]))
            if used[0] + bw < fr[0] + fr[2]:
                new_free.append((used[0] + bw, fr[1], fr[0] + fr[2] - used[0] - bw, fr[3]))
            if used[1] > fr[1]:
                new_free.append((fr[0], fr[1], fr[2], used[1] - fr[1]))
            if used[1] + bh < fr[1] + fr[3]:
                new_free.append((fr[0], used[1] + bh, fr[2], fr[1] + fr[3] - used[1] - bh))
        free = [a for a in new_free if not any(
            a != b and b[0] <= a[0] and b[1] <= a[1] and
            a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3] for b in new_free)]
        free = sorted(set(free))
    return placed


def pack(pictures, padding=2, trim=True, rotate=False, max_size=2048):
    """Places the pictures; returns the texture size (w, h). Sets each picture's crop/place."""
    names = [p.name for p in pictures]
    if len(set(names)) != len(names):
        raise AtlasError("two pictures share a frame name")
    if trim:
        for p in pictures:
            p.trim()
    order = sorted(pictures, key=lambda p: (-max(p.crop[2], p.crop[3]),
                                            -p.crop[2] * p.crop[3], p.name))
    sizes = [(p.crop[2] + padding, p.crop[3] + padding) for p in order]
    area = sum(w * h for w, h in sizes)
    candidates = sorted({(w, h) for w in _pow2(max_size) for h in _pow2(max_size)
                         if w * h >= area and max(w, h) <= 2 * min(w, h)},
                        key=lambda s: (s[0] * s[1], s[0] < s[1], s))
    for bw, bh in candidates:
        placed = _maxrects(sizes, bw - padding, bh - padding, rotate)
        if placed is not None:
            for p, (x, y, rot) in zip(order, placed):
                p.place = (x + padding, y + padding)
                p.rotated = rot
            return bw, bh
    raise AtlasError("pictures do not fit in %dx%d" % (max_size, max_size))


def _pow2(limit):
    v = 1
    while v <= limit:
        yield v
        v *= 2


def compose(pictures, size, extrude=False):
    w, h = size
    out = bytearray(w * h * 4)
    for p in pictures:
        x0, y0 = p.place
        for r, row in enumerate(p.pixels()):
            start = ((y0 + r) * w + x0) * 4
            out[start:start + len(row)] = row
        if extrude:
            _extrude(p, out, w)
    return out


def _extrude(p, out, w):
    if p.rotated:
        raise AtlasError("%s: extrusion of a rotated frame" % p.name)
    cx, cy, cw, ch = p.crop
    x0, y0 = p.place

    def source(x, y):  # crop-relative, clamped to the source picture
        sx = min(max(cx + x, 0), p.width - 1)
        sy = min(max(cy + y, 0), p.height - 1)
        i = (sy * p.width + sx) * 4
        return p.rgba[i:i + 4]

    ring = [(x, y) for x in range(-1, cw + 1) for y in (-1, ch)] + \
           [(x, y) for x in (-1, cw) for y in range(ch)]
    for x, y in ring:
        i = ((y0 + y) * w + x0 + x) * 4
        out[i:i + 4] = source(x, y)


def _num(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


def plist(pictures, size, texture_name, fmt=2):
    if fmt not in (2, 3):
        raise AtlasError("format must be 2 or 3")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]

    def s(key, value):
        lines.append("            <key>%s</key>" % key)
        lines.append("            <string>%s</string>" % value)

    for p in sorted(pictures, key=lambda p: p.name):
        cx, cy, cw, ch = p.crop
        ox = cx + cw / 2 - p.width / 2
        oy = p.height / 2 - (cy + ch / 2)
        frame = "{{%d,%d},{%d,%d}}" % (p.place[0], p.place[1], cw, ch)
        offset = "{%s,%s}" % (_num(ox), _num(oy))
        lines.append("        <key>%s</key>" % escape(p.name))
        lines.append("        <dict>")
        if fmt == 3:
            lines.append("            <key>aliases</key>")
            lines.append("            <array/>")
            s("spriteOffset", offset)
            s("spriteSize", "{%d,%d}" % (cw, ch))
            s("spriteSourceSize", "{%d,%d}" % (p.width, p.height))
            s("textureRect", frame)
            lines.append("            <key>textureRotated</key>")
        else:
            s("frame", frame)
            s("offset", offset)
            lines.append("            <key>rotated</key>")
        lines.append("            <%s/>" % ("true" if p.rotated else "false"))
        if fmt == 2:
            s("sourceColorRect", "{{%d,%d},{%d,%d}}" % (cx, cy, cw, ch))
            s("sourceSize", "{%d,%d}" % (p.width, p.height))
        lines.append("        </dict>")
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key>", "        <integer>%d</integer>" % fmt,
              "        <key>realTextureFileName</key>",
              "        <string>%s</string>" % escape(texture_name),
              "        <key>size</key>", "        <string>{%d,%d}</string>" % size,
              "        <key>textureFileName</key>",
              "        <string>%s</string>" % escape(texture_name),
              "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def pack_files(sources, out_plist, padding=2, trim=True, rotate=False, max_size=2048, fmt=2,
               extrude=False):
    if not out_plist.endswith(".plist"):
        raise AtlasError("output must end in .plist")
    if extrude and (padding < 2 or rotate):
        raise AtlasError("extrusion needs a padding of 2 or more and no rotation")
    pictures = []
    for path in sources:
        w, h, rgba = pngcodec.read(path)
        pictures.append(Picture(os.path.basename(path), w, h, rgba))
    size = pack(pictures, padding, trim, rotate, max_size)
    texture = out_plist[:-len(".plist")] + ".png"
    pngcodec.write(texture, size[0], size[1], compose(pictures, size, extrude))
    with open(out_plist, "w", encoding="utf-8") as f:
        f.write(plist(pictures, size, os.path.basename(texture), fmt))
    return size


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("out")
    ap.add_argument("sources", nargs="+")
    ap.add_argument("--padding", type=int, default=2)
    ap.add_argument("--no-trim", action="store_true")
    ap.add_argument("--rotate", action="store_true")
    ap.add_argument("--extrude", action="store_true")
    ap.add_argument("--max", type=int, default=2048)
    ap.add_argument("--format", type=int, default=2, choices=(2, 3))
    a = ap.parse_args(argv)
    size = pack_files(a.sources, a.out, a.padding, not a.no_trim, a.rotate, a.max, a.format,
                      a.extrude)
    print("%s: %dx%d" % (a.out, *size))


if __name__ == "__main__":
    main(sys.argv[1:])
