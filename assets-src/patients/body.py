"""Body picture of a patient for a complaint, without the face (the scenes set the face rig on
it): PC_PARAMS="patient=1..4;complaint=1..4", or complaint=0 for the healed body of the result
scene after diarrhoea. Prints SVG on the 320 x 480 unit body canvas. See poses.py."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import poses  # noqa: E402

if __name__ == "__main__":
    prm = poses.params()
    print(poses.body_svg(int(prm.get("patient", 1)), prm.get("complaint", "1")), end="")
