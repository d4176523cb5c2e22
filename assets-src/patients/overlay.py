"""Pictures the scenes lay over a body picture at fixed spots: PC_PARAMS="kind=fdj|gb_1|gb_2|bz|bd;
patient=1..4". Each is drawn in body-canvas coordinates so it lands on the arm or finger of the
body pictures (see poses.py). Prints SVG."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import poses  # noqa: E402

if __name__ == "__main__":
    prm = poses.params()
    kind, n = prm.get("kind", "fdj"), int(prm.get("patient", 1))
    if kind == "fdj":
        text = poses.fdj_svg(n)
    elif kind in ("gb_1", "gb_2"):
        text = poses.gb_svg(n, int(kind[-1]))
    elif kind == "bz":
        text = poses.bz_svg()
    elif kind == "bd":
        text = poses.bd_svg()
    else:
        sys.exit("unknown overlay kind %r" % kind)
    print(text, end="")
