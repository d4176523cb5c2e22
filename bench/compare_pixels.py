#!/usr/bin/env python3
"""Compares the PNGs of two directories pixel for pixel (bench_brush_strokes with
POCKET_BRUSH_PIXELS, or a play script's --shots): per file the largest difference of one channel
(colours premultiplied by alpha, as the canvas holds them, so a nearly transparent pixel's
colour counts for what it shows), the pixels that differ and those that differ by more than the
tolerance. Exit 1 when a file is
missing or a pixel differs by more than the tolerance.

    bench/compare_pixels.py BEFORE_DIR AFTER_DIR [--tolerance N]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "assets"))
import pngcodec  # noqa: E402


def compare(a, b, tolerance):
    wa, ha, pa = pngcodec.read(a)
    wb, hb, pb = pngcodec.read(b)
    if (wa, ha) != (wb, hb):
        return None
    largest = differ = beyond = 0
    for i in range(0, len(pa), 4):
        aa, ab = pa[i + 3], pb[i + 3]
        d = max(max(abs((pa[i + k] * aa - pb[i + k] * ab) // 255) for k in range(3)), abs(aa - ab))
        if d:
            differ += 1
            largest = max(largest, d)
            if d > tolerance:
                beyond += 1
    return largest, differ, beyond, wa * ha


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=0)
    args = parser.parse_args()
    ok = True
    for name in sorted(os.listdir(args.before)):
        if not name.endswith(".png"):
            continue
        other = os.path.join(args.after, name)
        if not os.path.exists(other):
            print("%-28s missing in %s" % (name, args.after))
            ok = False
            continue
        result = compare(os.path.join(args.before, name), other, args.tolerance)
        if result is None:
            print("%-28s sizes differ" % name)
            ok = False
            continue
        largest, differ, beyond, total = result
        print("%-28s largest %3d  differing %7d of %d  beyond tolerance %d" % (name, largest, differ, total, beyond))
        ok = ok and beyond == 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
