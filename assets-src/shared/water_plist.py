"""The spray bottle's water ("water.plist"): a fine mist of droplets ("water.png") that leaves
the nozzle and falls, widening and fading. The scenes add it to the bottle at its nozzle (the
picture's top right corner) at scale 0.5, behind the bottle, and remove it when the bottle is let
go, so it emits for as long as it lives (duration -1): an emitter that stopped by itself would
take itself out while the scene still holds it. Sizes and speeds are in the emitter's own units
(halved on screen); angles in degrees, 0 pointing right, counter-clockwise. Prints the property
list."""

import os

VALUES = [
    ("maxParticles", 70),
    ("duration", -1),
    ("emitterType", 0),
    ("particleLifespan", 0.5), ("particleLifespanVariance", 0.15),
    # out of the nozzle, which points right, and down on to what lies before it: the bottle's
    # body hangs below and left of the nozzle, so the finger is sprayed from its left (the water
    # reaches about 40 units right of the nozzle and 35 below it on screen)
    ("angle", -25), ("angleVariance", 16),
    ("speed", 170), ("speedVariance", 45),
    ("gravityx", 0), ("gravityy", -260),
    ("radialAcceleration", 0), ("radialAccelVariance", 0),
    ("tangentialAcceleration", 0), ("tangentialAccelVariance", 0),
    ("sourcePositionx", 0), ("sourcePositiony", 0),
    ("sourcePositionVariancex", 2), ("sourcePositionVariancey", 2),
    ("startParticleSize", 12), ("startParticleSizeVariance", 5),
    ("finishParticleSize", 26), ("finishParticleSizeVariance", 6),
    ("rotationStart", 0), ("rotationStartVariance", 0),
    ("rotationEnd", 0), ("rotationEndVariance", 0),
    # light blue, so the mist shows against the pale walls and skin
    ("startColorRed", 0.55), ("startColorGreen", 0.8), ("startColorBlue", 1.0),
    ("startColorAlpha", 0.9),
    ("startColorVarianceRed", 0), ("startColorVarianceGreen", 0), ("startColorVarianceBlue", 0),
    ("startColorVarianceAlpha", 0.1),
    ("finishColorRed", 0.75), ("finishColorGreen", 0.9), ("finishColorBlue", 1.0),
    ("finishColorAlpha", 0),
    ("finishColorVarianceRed", 0), ("finishColorVarianceGreen", 0),
    ("finishColorVarianceBlue", 0), ("finishColorVarianceAlpha", 0),
    ("blendFuncSource", 770), ("blendFuncDestination", 771),      # SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    ("textureFileName", "water.png"),
]


def plist(values):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>"]
    for key, value in values:
        out.append("    <key>%s</key>" % key)
        if isinstance(value, str):
            out.append("    <string>%s</string>" % value)
        elif isinstance(value, int):
            out.append("    <integer>%d</integer>" % value)
        else:
            out.append("    <real>%s</real>" % repr(float(value)))
    out += ["</dict>", "</plist>"]
    return "\n".join(out) + "\n"


def values():
    """The description as (key, value) pairs; PC_PARAMS may override values (key=value)."""
    over = {}
    for item in os.environ.get("PC_PARAMS", "").split(";"):
        if "=" in item:
            k, v = item.split("=", 1)
            over[k.strip()] = v.strip()
    out = []
    for k, v in VALUES:
        if k in over:
            v = type(v)(over[k]) if not isinstance(v, int) else int(float(over[k]))
        out.append((k, v))
    return out


if __name__ == "__main__":
    print(plist(values()), end="")
