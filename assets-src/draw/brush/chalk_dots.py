"""Prints the specks of the chalk dab: `count` white dots scattered over a disc of `radius` units
around (10, 10), from a fixed linear congruential sequence, so the picture is the same on every
machine. Parameters come in PC_PARAMS (seed, count, radius)."""

import math
import os

params = dict(kv.split("=", 1) for kv in os.environ.get("PC_PARAMS", "").split(";") if "=" in kv)
seed = int(params.get("seed", "1"))
count = int(params.get("count", "200"))
radius = float(params.get("radius", "9"))

state = seed


def rand():
    """Uniform in [0, 1): a 31-bit LCG (the constants of the C library's reference rand)."""
    global state
    state = (state * 1103515245 + 12345) % 2147483648
    return state / 2147483648.0


dots = []
for _ in range(count):
    # Thicker towards the middle: the distance from the centre is drawn with a bias to small values.
    r = radius * rand() ** 0.75
    a = 2 * math.pi * rand()
    x, y = 10 + r * math.cos(a), 10 + r * math.sin(a)
    size = 0.55 + 0.75 * rand()
    edge = r / radius
    opacity = max(0.25, min(1.0, 1.05 - 0.6 * edge - 0.3 * rand()))
    dots.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#ffffff" fill-opacity="%.2f"/>'
                % (x, y, size, opacity))

print('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">')
print("\n".join(dots))
print("</svg>")
