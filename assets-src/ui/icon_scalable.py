"""The scalable icon (icons/pocket-clinic.svg): icon.svg expanded to plain SVG, so the desktop's
icon theme gets the same drawing as the rendered sizes. Prints the SVG."""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tools", "assets"))
import svgcompose  # noqa: E402

sys.stdout.write(svgcompose.compose(os.path.join(here, "icon.svg"), {"s": "128"}) + "\n")
