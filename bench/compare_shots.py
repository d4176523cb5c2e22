#!/usr/bin/env python3
"""Compares two trees of screenshots (or screen sheets) pixel for pixel: for each PNG of BEFORE,
the same path under AFTER; prints every picture that differs (channels and pixels that differ,
the largest difference, where) and a total. Standard library only.

    bench/compare_shots.py BEFORE_DIR AFTER_DIR
"""

import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "assets"))
import pngcodec  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = sys.argv[1], sys.argv[2]
    total = identical = missing = 0
    channels = pixels = largest = 0
    for a in sorted(glob.glob(os.path.join(before, "**", "*.png"), recursive=True)):
        rel = os.path.relpath(a, before)
        b = os.path.join(after, rel)
        total += 1
        if not os.path.exists(b):
            print("missing in %s: %s" % (after, rel))
            missing += 1
            continue
        da, db = open(a, "rb").read(), open(b, "rb").read()
        if da == db:
            identical += 1
            continue
        wa, ha, pa = pngcodec.decode(da)
        wb, hb, pb = pngcodec.decode(db)
        if (wa, ha) != (wb, hb):
            print("%s: %dx%d against %dx%d" % (rel, wa, ha, wb, hb))
            continue
        if pa == pb:
            identical += 1
            continue
        n, worst, where = 0, 0, set()
        for i, (x, y) in enumerate(zip(pa, pb)):
            if x != y:
                n += 1
                worst = max(worst, abs(x - y))
                where.add(i // 4)
        xs = [p % wa for p in where]
        ys = [p // wa for p in where]
        print("%s (%dx%d): %d channels in %d pixels, at most %d, within x %d-%d, y %d-%d"
              % (rel, wa, ha, n, len(where), worst, min(xs), max(xs), min(ys), max(ys)))
        channels += n
        pixels += len(where)
        largest = max(largest, worst)
    print("%d pictures: %d identical, %d missing, the rest differ in %d channels of %d pixels, at most %d"
          % (total, identical, missing, channels, pixels, largest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
