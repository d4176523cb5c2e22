"""Regenerates every asset listed in assets-src/manifest.txt.

  build.py              everything (pictures, then review sheets, sounds and atlases)
  build.py NAME ...     only the entries whose output is NAME (e.g. title.png game.mp3); an atlas
                        named here brings the frame entries it packs
  build.py --svg NAME   print the expanded SVG of one picture instead of rendering it

Pictures: the source is expanded (svgcompose), rendered by rsvg-convert at the manifest's pixel
size, and stripped to its picture chunks so the file depends only on the drawing. The rendered
size must equal the manifest size and the source's own width/height times two; anything else is an
error, since a picture's size drives the layout of the scenes that show it.

Frames are rendered the same way into the build's scratch directory and packed from there; they
are not shipped on their own.
"""

import concurrent.futures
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


def svg_text(entry):
    return svgcompose.compose(entry.source_path, entry.params)


def staged(entry, tmp):
    return os.path.join(tmp, "frames", entry.output)


def render(entry, tmp):
    text = svg_text(entry)
    w, h = entry.size
    dw, dh = svgcompose.design_size(text)
    if (dw * manifest.PIXELS_PER_UNIT, dh * manifest.PIXELS_PER_UNIT) != (w, h):
        raise RuntimeError("%s: source is %gx%g units, manifest says %dx%d pixels"
                           % (entry.output, dw, dh, w, h))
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
    out = staged(entry, tmp) if entry.kind == "frame" else entry.output_path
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
    out = entry.output_path
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(svgcompose.generate(entry.source_path, entry.params))
    return entry.output


def atlas_sources(entry, tmp):
    """The files an atlas packs: staged frames of those names, else pictures under assets/."""
    paths = []
    for name in entry.source.split(","):
        frame = os.path.join(tmp, "frames", name)
        paths.append(frame if os.path.exists(frame) else os.path.join(manifest.OUT, name))
    return paths


def pack(entry, tmp):
    sources = atlas_sources(entry, tmp)
    p = entry.params
    os.makedirs(os.path.dirname(entry.output_path), exist_ok=True)
    atlas.pack_files(sources, entry.output_path, padding=int(p.get("padding", 2)),
                     trim=p.get("trim", "1") == "1", rotate=p.get("rotate", "0") == "1",
                     max_size=int(p.get("max", 2048)), fmt=int(p.get("format", 2)),
                     extrude=p.get("extrude", "0") == "1")
    return entry.output


def run_all(fn, entries, tmp):
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        futures = [pool.submit(fn, e, tmp) for e in entries]
        failed = False
        for fut in futures:
            try:
                print("  " + fut.result())
            except (subprocess.CalledProcessError, RuntimeError, ValueError, OSError) as exc:
                print("error: %s" % exc, file=sys.stderr)
                failed = True
        if failed:
            sys.exit(1)


def main(argv):
    entries = manifest.load()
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
                print("%s (%d)" % (kind, len(todo)))
                run_all(fn, todo, tmp)


if __name__ == "__main__":
    main(sys.argv[1:])
