#!/usr/bin/env python3
"""Lays out PNG screenshots in a grid, each scaled to one width with a caption above it, and writes
the sheet as an opaque PNG (standard library only; captions are set by rsvg-convert).

    tools/contact_sheet.py -o OUT.png [--width 240] [--columns 4] [--title TEXT] ITEM ...

An ITEM is FILE or FILE=CAPTION (the first '=' splits; a caption may hold newlines for more
lines). A lone '|' ends the current row early. Every picture is scaled by area averaging to the
given width, keeping its aspect ratio, so screenshots of windows that are all 320 design units
wide come out at one scale whatever their pixel size; cells of different heights share a row top
aligned.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets"))
import pngcodec  # noqa: E402

BACKGROUND = (244, 241, 236)
CAPTION_LINE = 16      # pixels per caption line
TITLE_HEIGHT = 34
MARGIN = 12
FONT = "DejaVu Sans"


def _weights(src, dst):
    """For each of dst output samples, the (index, weight) pairs of the src input samples it
    covers, weights summing to 1 (area averaging; dst <= src)."""
    ratio = src / dst
    table = []
    for i in range(dst):
        lo, hi = i * ratio, (i + 1) * ratio
        taps = []
        j = int(lo)
        while j < hi and j < src:
            cover = min(hi, j + 1) - max(lo, j)
            if cover > 1e-9:
                taps.append((j, cover / ratio))
            j += 1
        table.append(taps)
    return table


def scale_rgb(width, height, rgba, out_w):
    """Returns (out_w, out_h, rgb bytes) of an RGBA picture, alpha composited on the sheet's
    background, scaled to out_w (never up)."""
    out_w = min(out_w, width)
    out_h = max(1, round(height * out_w / width))
    rgb = bytearray(width * height * 3)
    for c in range(3):
        chan = rgba[c::4]
        alpha = rgba[3::4]
        bg = BACKGROUND[c]
        rgb[c::3] = bytes((v * a + bg * (255 - a) + 127) // 255 for v, a in zip(chan, alpha))
    stride = width * 3
    rows = [rgb[y * stride:(y + 1) * stride] for y in range(height)]
    # Vertical pass on whole rows, then a horizontal pass on the fewer rows that remain.
    vert = []
    for taps in _weights(height, out_h):
        acc = [0.0] * stride
        for j, w in taps:
            acc = [a + v * w for a, v in zip(acc, rows[j])]
        vert.append(acc)
    htaps = []
    for taps in _weights(width, out_w):
        for c in range(3):
            htaps.append([(j * 3 + c, w) for j, w in taps])
    out = bytearray()
    for row in vert:
        out += bytes(min(255, int(sum(row[j] * w for j, w in taps) + 0.5)) for taps in htaps)
    return out_w, out_h, out


def render_svg(svg, width, height):
    """RGBA of an SVG rendered by rsvg-convert at its own pixel size."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "sheet.svg"), os.path.join(tmp, "sheet.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", dst, src],
                       check=True)
        w, h, rgba = pngcodec.read(dst)
    if (w, h) != (width, height):
        raise RuntimeError("rsvg-convert gave %dx%d, expected %dx%d" % (w, h, width, height))
    return rgba


def parse_items(items):
    """[[(path, caption lines), ...] per row], splitting on '|' items."""
    rows, row = [], []
    for item in items:
        if item == "|":
            if row:
                rows.append(row)
            row = []
            continue
        path, _, caption = item.partition("=")
        row.append((path, caption.split("\n") if caption else [os.path.basename(path)]))
    if row:
        rows.append(row)
    return rows


def build(items, out_path, cell_width=240, columns=4, title=""):
    rows = []
    for row in parse_items(items):
        for start in range(0, len(row), columns):
            rows.append(row[start:start + columns])
    if not rows:
        raise ValueError("no pictures")
    caption_lines = max(len(lines) for row in rows for _, lines in row)
    caption_h = caption_lines * CAPTION_LINE + 6

    cells = []  # (x, y, w, h, rgb, caption lines)
    top = MARGIN + (TITLE_HEIGHT if title else 0)
    grid_cols = max(len(row) for row in rows)
    sheet_w = MARGIN + grid_cols * (cell_width + MARGIN)
    for row in rows:
        row_h = 0
        for col, (path, lines) in enumerate(row):
            w, h, rgba = pngcodec.read(path)
            sw, sh, rgb = scale_rgb(w, h, rgba, cell_width)
            x = MARGIN + col * (cell_width + MARGIN) + (cell_width - sw) // 2
            cells.append((x, top + caption_h, sw, sh, rgb, lines))
            row_h = max(row_h, sh)
        top += caption_h + row_h + MARGIN
    sheet_h = top

    text = []
    if title:
        text.append('<text x="%d" y="%d" font-size="20" font-weight="bold">%s</text>'
                    % (MARGIN, MARGIN + 22, escape(title)))
    for x, y, sw, _sh, _rgb, lines in cells:
        for i, line in enumerate(lines):
            baseline = y - caption_h + (i + 1) * CAPTION_LINE - 2
            text.append('<text x="%d" y="%d" font-size="12.5">%s</text>'
                        % (x, baseline, escape(line)))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="%s" '
           'fill="#3a2a24"><rect width="100%%" height="100%%" fill="rgb%s"/>%s</svg>'
           % (sheet_w, sheet_h, FONT, str(BACKGROUND), "".join(text)))
    base = render_svg(svg, sheet_w, sheet_h)
    sheet = bytearray(sheet_w * sheet_h * 3)
    sheet[0::3], sheet[1::3], sheet[2::3] = base[0::4], base[1::4], base[2::4]
    for x, y, sw, sh, rgb, _lines in cells:
        for r in range(sh):
            dst = ((y + r) * sheet_w + x) * 3
            sheet[dst:dst + sw * 3] = rgb[r * sw * 3:(r + 1) * sw * 3]
    rgba = bytearray(b"\xff" * (sheet_w * sheet_h * 4))
    rgba[0::4], rgba[1::4], rgba[2::4] = sheet[0::3], sheet[1::3], sheet[2::3]
    pngcodec.write(out_path, sheet_w, sheet_h, rgba)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-o", "--output", required=True, help="the sheet PNG to write")
    parser.add_argument("--width", type=int, default=240, help="cell width in pixels")
    parser.add_argument("--columns", type=int, default=4, help="cells per row at most")
    parser.add_argument("--title", default="", help="a heading over the grid")
    parser.add_argument("items", nargs="+", help="FILE[=CAPTION], or '|' to end a row")
    args = parser.parse_args(argv)
    try:
        build(args.items, args.output, args.width, args.columns, args.title)
    except (OSError, ValueError, pngcodec.PngError, RuntimeError,
            subprocess.CalledProcessError) as exc:
        print("contact_sheet: %s" % exc, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
