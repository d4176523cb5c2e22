"""Reads assets-src/manifest.txt, the list of every generated asset.

One asset a line, fields separated by blanks; a '#' followed by a blank (or ending the line)
starts a comment, so colours like c=#6e3f24 can be parameters:

  png    OUTPUT  SOURCE.svg  WxH  [key=value ...]   picture under assets/, W x H pixels
  frame  NAME    SOURCE.svg  WxH  [key=value ...]   picture drawn only to be packed into an atlas
                                                     (not shipped); NAME is its frame name
  sheet  OUTPUT  SOURCE      WxH  [key=value ...]   review picture under assets-src/ (SOURCE is an
                                                     .svg, or a .py that prints the SVG)
  sound  OUTPUT  SOURCE.py   MIN-MAXs               sound under assets/, duration in seconds
  atlas  OUTPUT.plist  SOURCE.png,SOURCE.png,...  [padding=N trim=0|1 rotate=0|1 extrude=0|1 max=N format=2|3]
                                                     packed from frame entries of those names,
                                                     else from pictures already under assets/
  text   OUTPUT  SOURCE.py  [key=value ...]          a text file under assets/ (a particle
                                                     description, ...): what SOURCE.py prints

Sources are relative to assets-src/. Pictures are drawn in design units and rendered at two pixels
per unit, so a picture of W x H pixels is a W/2 x H/2 unit sprite in the game.
"""

import os
import re
from dataclasses import dataclass, field

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SRC = os.path.join(ROOT, "assets-src")
OUT = os.path.join(ROOT, "assets")
MANIFEST = os.path.join(SRC, "manifest.txt")
PIXELS_PER_UNIT = 2
_COMMENT = re.compile(r"(?:^|(?<=\s))#(?=\s|$)")


@dataclass
class Entry:
    kind: str
    output: str
    source: str
    size: tuple = None          # (w, h) pixels for png and sheet
    duration: tuple = None      # (min, max) seconds for sound
    params: dict = field(default_factory=dict)
    line: int = 0

    @property
    def output_path(self):
        """Where the file goes; frames have none of their own (the build stages them)."""
        if self.kind == "frame":
            return None
        base = SRC if self.kind == "sheet" else OUT
        return os.path.join(base, self.output)

    @property
    def source_path(self):
        return os.path.join(SRC, self.source)


class ManifestError(ValueError):
    pass


def _size(text, where):
    try:
        w, h = text.lower().split("x")
        w, h = int(w), int(h)
    except ValueError:
        raise ManifestError("%s: bad size %r (want WxH)" % (where, text)) from None
    if w <= 0 or h <= 0 or w % PIXELS_PER_UNIT or h % PIXELS_PER_UNIT:
        raise ManifestError("%s: size %r must be positive and even" % (where, text))
    return w, h


def _duration(text, where):
    try:
        lo, hi = text.rstrip("s").split("-")
        return float(lo), float(hi)
    except ValueError:
        raise ManifestError("%s: bad duration %r (want MIN-MAXs)" % (where, text)) from None


def load(path=MANIFEST):
    entries = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = _COMMENT.split(raw, 1)[0].split()
            if not line:
                continue
            where = "%s:%d" % (os.path.basename(path), n)
            kind = line[0]
            if kind not in ("png", "frame", "sheet", "sound", "atlas", "text") or len(line) < 3:
                raise ManifestError("%s: cannot read %r" % (where, raw.strip()))
            e = Entry(kind=kind, output=line[1], source=line[2], line=n)
            rest = line[3:]
            if kind in ("png", "frame", "sheet"):
                if not rest:
                    raise ManifestError("%s: %s needs a size" % (where, e.output))
                e.size = _size(rest[0], where)
                rest = rest[1:]
            elif kind == "sound":
                if not rest:
                    raise ManifestError("%s: %s needs a duration" % (where, e.output))
                e.duration = _duration(rest[0], where)
                rest = rest[1:]
            for item in rest:
                if "=" not in item:
                    raise ManifestError("%s: bad parameter %r" % (where, item))
                k, v = item.split("=", 1)
                e.params[k] = v
            key = e.output_path or ("frame", e.output)
            if kind == "frame" and "/" in e.output:
                raise ManifestError("%s: frame name %s may not hold a '/'" % (where, e.output))
            if key in seen:
                raise ManifestError("%s: %s is listed twice" % (where, e.output))
            seen.add(key)
            entries.append(e)
    return entries
