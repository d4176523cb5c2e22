"""Regenerates every asset listed in assets-src/manifest.txt.

  build.py              everything (pictures, then review sheets, sounds and atlases)
  build.py NAME ...     only the entries whose output is NAME (e.g. title.png game.mp3); an atlas
                        named here brings the frame entries it packs
  build.py --svg NAME   print the expanded SVG of one picture instead of rendering it
  build.py --scale 4 --out DIR [--quiet] [NAME ...]
                        the denser picture set: every picture, frame and atlas rendered at 4 pixels
                        per design unit into DIR under the same names (icons, review sheets, sounds
                        and texts have one size and are not part of it); --scale 2 renders the 2x
                        set's pictures, atlases and texts into DIR instead of assets/
  build.py --checksums DIR
                        print the SHA-256 list of the picture set in DIR (the committed list of the
                        4x set is assets-src/pictures-4x.sha256)

Pictures: the source is expanded (svgcompose), rendered by rsvg-convert at the manifest's pixel
size, and stripped to its picture chunks so the file depends only on the drawing. The rendered
size must equal the manifest size and the source's own width/height times two; anything else is an
error, since a picture's size drives the layout of the scenes that show it. A denser set is the
same drawings rendered at more pixels per unit: a picture's size in design units is the same in
every set, so the game can pick a set by the screen's density without any layout changing.

Frames are rendered the same way into the build's scratch directory and packed from there; they
are not shipped on their own.
"""

import concurrent.futures
import hashlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import atlas  # noqa: E402
import manifest  # noqa: E402
import pngcodec  # noqa: E402
import svgcompose  # noqa: E402

JOBS = min(8, os.cpu_count() or 1)
QUIET = False


class PictureSet:
    """Where a build writes and at what density: the committed 2x set, or a denser one."""

    def __init__(self, scale=manifest.PIXELS_PER_UNIT, out=None):
        self.scale = scale
        self.out = out

    @property
    def factor(self):
        return self.scale // manifest.PIXELS_PER_UNIT

    def size(self, entry):
        w, h = entry.size
        return w * self.factor, h * self.factor

    def path(self, entry):
        """Where an entry's file goes in this set."""
        if self.out is None:
            return entry.output_path
        return os.path.join(self.out, entry.output)

    def holds(self, entry):
        """Whether the entry belongs to this set. Built in place, the 2x set is everything the
        manifest lists; built elsewhere, its pictures, atlases and texts (to compare with assets/)."""
        if self.out is None:
            return True
        if self.factor == 1:
            return entry.kind in ("png", "frame", "atlas", "text")
        return entry.kind in ("png", "frame", "atlas") and not entry.output.startswith("icons/")


SET = PictureSet()


def svg_text(entry):
    return svgcompose.compose(entry.source_path, entry.params)


def staged(entry, tmp):
    return os.path.join(tmp, "frames", entry.output)


def render(entry, tmp):
    text = svg_text(entry)
    mw, mh = entry.size
    dw, dh = svgcompose.design_size(text)
    if (dw * manifest.PIXELS_PER_UNIT, dh * manifest.PIXELS_PER_UNIT) != (mw, mh):
        raise RuntimeError("%s: source is %gx%g units, manifest says %dx%d pixels"
                           % (entry.output, dw, dh, mw, mh))
    w, h = SET.size(entry)
    base = os.path.join(tmp, entry.output.replace("/", "_"))
    with open(base + ".svg", "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png",
                    "-o", base + ".png", base + ".svg"], check=True)
    with open(base + ".png", "rb") as f:
        data = pngcodec.strip(f.read())
    got = pngcodec.header(data)[:2]
    if got != (w, h):
        raise RuntimeError("%s: rendered %dx%d, expected %dx%d" % (entry.output, *got, w, h))
    out = staged(entry, tmp) if entry.kind == "frame" else SET.path(entry)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)
    return entry.output


def sound(entry, tmp):
    out = entry.output_path
    work = tempfile.mkdtemp(dir=tmp)
    subprocess.run([sys.executable, entry.source_path, out], cwd=work, check=True,
                   env=dict(os.environ, PYTHONPATH=os.path.dirname(entry.source_path)))
    return entry.output


def text(entry, tmp):
    # Into the set's folder: a check that builds elsewhere must not rewrite assets/ under a
    # reader running beside it.
    out = SET.path(entry)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(svgcompose.generate(entry.source_path, entry.params))
    return entry.output


def atlas_sources(entry, tmp):
    """The files an atlas packs: staged frames of those names, else pictures under assets/."""
    paths = []
    for name in entry.source.split(","):
        frame = os.path.join(tmp, "frames", name)
        paths.append(frame if os.path.exists(frame) else os.path.join(SET.out or manifest.OUT, name))
    return paths


def pack(entry, tmp):
    sources = atlas_sources(entry, tmp)
    p = entry.params
    out = SET.path(entry)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    # Gaps and the largest texture grow with the pixels, so a frame keeps its margin in units.
    atlas.pack_files(sources, out, padding=int(p.get("padding", 2)) * SET.factor,
                     trim=p.get("trim", "1") == "1", rotate=p.get("rotate", "0") == "1",
                     max_size=int(p.get("max", 2048)) * SET.factor, fmt=int(p.get("format", 2)),
                     extrude=p.get("extrude", "0") == "1")
    return entry.output


def run_all(fn, entries, tmp):
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        futures = [pool.submit(fn, e, tmp) for e in entries]
        failed = False
        for fut in futures:
            try:
                done = fut.result()
                if not QUIET:
                    print("  " + done)
            except (subprocess.CalledProcessError, RuntimeError, ValueError, OSError) as exc:
                print("error: %s" % exc, file=sys.stderr)
                failed = True
        if failed:
            sys.exit(1)


def checksums(folder):
    """The SHA-256 of every file under folder, a line each, sorted by name."""
    lines = []
    for base, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            lines.append("%s  %s" % (digest, os.path.relpath(path, folder).replace(os.sep, "/")))
    return "".join(line + "\n" for line in sorted(lines, key=lambda l: l[66:]))


def main(argv):
    global SET, QUIET
    if argv[:1] == ["--checksums"] and len(argv) == 2:
        sys.stdout.write(checksums(argv[1]))
        return
    if argv[:1] == ["--scale"]:
        if len(argv) < 4 or argv[2] != "--out" or argv[1] not in ("2", "4"):
            sys.exit("usage: build.py --scale 2|4 --out DIR [--quiet] [NAME ...]")
        SET = PictureSet(int(argv[1]), os.path.abspath(argv[3]))
        argv = argv[4:]
        if argv[:1] == ["--quiet"]:
            QUIET, argv = True, argv[1:]
    entries = [e for e in manifest.load() if SET.holds(e)]
    if argv[:1] == ["--svg"]:
        for e in entries:
            if e.output in argv[1:]:
                sys.stdout.write(svg_text(e))
        return
    if argv:
        wanted = set(argv)
        for e in entries:
            if e.kind == "atlas" and e.output in wanted:
                wanted.update(e.source.split(","))
        entries = [e for e in entries if e.output in wanted]
        if not entries:
            sys.exit("no manifest entry named %s" % " ".join(argv))
    with tempfile.TemporaryDirectory(prefix="pc-assets-") as tmp:
        for kind, fn in (("png", render), ("frame", render), ("sheet", render), ("sound", sound),
                         ("text", text), ("atlas", pack)):
            todo = [e for e in entries if e.kind == kind]
            if todo:
                if not QUIET:
                    print("%s (%d)" % (kind, len(todo)))
                run_all(fn, todo, tmp)


if __name__ == "__main__":
    main(sys.argv[1:])
