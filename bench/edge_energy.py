#!/usr/bin/env python3
"""Edge energy of screenshots: how much detail a picture keeps when shown on a larger screen.

  bench/edge_energy.py SMALL.png LARGE.png [SMALL2.png LARGE2.png ...]

For each pair prints the edge energy of each shot (the mean squared difference of neighbouring
pixels, right and down neighbours, over R, G and B, levels 0-255) and LARGE's share of SMALL's.
A shot enlarged without new detail has softer edges: each step between neighbours is spread over
more pixels, so its share falls (a picture enlarged twice by filtering keeps about a quarter).
Standard library only.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "assets"))
import pngcodec  # noqa: E402


def edge_energy(path):
    w, h, rgba = pngcodec.read(path)
    total, pairs = 0, 0
    stride = w * 4
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        below = rgba[(y + 1) * stride:(y + 2) * stride] if y + 1 < h else None
        for c in range(3):
            line = row[c::4]
            total += sum((a - b) * (a - b) for a, b in zip(line, line[1:]))
            pairs += w - 1
            if below is not None:
                total += sum((a - b) * (a - b) for a, b in zip(line, below[c::4]))
                pairs += w
    return total / pairs


def main(argv):
    if not argv or len(argv) % 2:
        print(__doc__)
        return 2
    for small, large in zip(argv[::2], argv[1::2]):
        es, el = edge_energy(small), edge_energy(large)
        print("%s %.2f  %s %.2f  share %.3f" % (os.path.basename(small), es, os.path.basename(large), el, el / es))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
