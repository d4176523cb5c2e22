#!/usr/bin/env python3
"""Compares two trees of PNGs pixel for pixel: for each PNG under BEFORE, the same path under
AFTER (a play script's --shots, screen sheets, or bench_brush_strokes's POCKET_BRUSH_PIXELS).
Prints each picture that differs (channels and pixels that differ, the largest difference of one
channel, the box they lie in) and a total. With --premultiplied colours are compared multiplied
by their alpha, as the pen canvas holds them, so a nearly transparent pixel's colour counts for
what it shows. Exit 1 when a picture is missing, has another size or differs by more than the
tolerance. Standard library only.

    bench/compare_pixels.py BEFORE_DIR AFTER_DIR [--tolerance N] [--premultiplied]
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "assets"))
import pngcodec  # noqa: E402


def differences(pa, pb, premultiplied):
    """Yields (pixel index, largest channel difference) for every pixel that differs."""
    for i in range(0, len(pa), 4):
        if pa[i:i + 4] == pb[i:i + 4]:
            continue
        aa, ab = pa[i + 3], pb[i + 3]
        if premultiplied:
            d = max(max(abs((pa[i + k] * aa - pb[i + k] * ab) // 255) for k in range(3)), abs(aa - ab))
        else:
            d = max(abs(pa[i + k] - pb[i + k]) for k in range(4))
        if d:
            yield i // 4, d


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=0)
    parser.add_argument("--premultiplied", action="store_true")
    args = parser.parse_args()
    total = identical = 0
    pixels = largest = 0
    ok = True
    for a in sorted(glob.glob(os.path.join(args.before, "**", "*.png"), recursive=True)):
        rel = os.path.relpath(a, args.before)
        b = os.path.join(args.after, rel)
        total += 1
        if not os.path.exists(b):
            print("%s: missing in %s" % (rel, args.after))
            ok = False
            continue
        da, db = open(a, "rb").read(), open(b, "rb").read()
        if da == db:
            identical += 1
            continue
        wa, ha, pa = pngcodec.decode(da)
        wb, hb, pb = pngcodec.decode(db)
        if (wa, ha) != (wb, hb):
            print("%s: %dx%d against %dx%d" % (rel, wa, ha, wb, hb))
            ok = False
            continue
        found = list(differences(pa, pb, args.premultiplied))
        if not found:
            identical += 1
            continue
        worst = max(d for _, d in found)
        beyond = sum(1 for _, d in found if d > args.tolerance)
        xs = [p % wa for p, _ in found]
        ys = [p // wa for p, _ in found]
        print("%s (%dx%d): %d pixels differ, at most %d, %d beyond tolerance, within x %d-%d, y %d-%d"
              % (rel, wa, ha, len(found), worst, beyond, min(xs), max(xs), min(ys), max(ys)))
        pixels += len(found)
        largest = max(largest, worst)
        ok = ok and beyond == 0
    print("%d pictures: %d identical, the rest differ in %d pixels, at most %d" % (total, identical, pixels, largest))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
