"""Tests of the asset tools: PNG codec, atlas packer, SVG composer, manifest reader and the sound
checks (standard library only; run by ctest as assets.tools)."""

import io
import os
import random
import struct
import sys
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
import atlas  # noqa: E402
import check  # noqa: E402
import manifest  # noqa: E402
import pngcodec  # noqa: E402
import svgcompose  # noqa: E402


def chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload +
            struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered(rows, bpp, ftype):
    """Reference forward filter, written out plainly, for building test pictures."""
    out, prev = [], bytes(len(rows[0]))
    for row in rows:
        f = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][ftype]
            f.append((x - pred) & 0xFF)
        out.append(bytes([ftype]) + bytes(f))
        prev = row
    return b"".join(out)


def make_png(width, height, ctype, raw_rows, ftype, extra=b"", palette=b"", trns=b""):
    bpp = pngcodec.CHANNELS[ctype]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, ctype, 0, 0, 0)
    data = zlib.compress(filtered(raw_rows, bpp, ftype))
    half = len(data) // 2
    body = chunk(b"IHDR", ihdr) + extra
    if palette:
        body += chunk(b"PLTE", palette)
    if trns:
        body += chunk(b"tRNS", trns)
    return (pngcodec.SIGNATURE + body + chunk(b"IDAT", data[:half]) +
            chunk(b"IDAT", data[half:]) + chunk(b"IEND", b""))


class PngCodecTest(unittest.TestCase):
    def test_decodes_every_filter_and_colour_type(self):
        rnd = random.Random(7)
        w, h = 5, 4
        for ctype in (0, 2, 3, 4, 6):
            for ftype in range(5):
                with self.subTest(ctype=ctype, filter=ftype):
                    n = pngcodec.CHANNELS[ctype]
                    rows = [bytes(rnd.randrange(4 if ctype == 3 else 256) for _ in range(w * n))
                            for _ in range(h)]
                    palette = bytes([10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120])
                    trns = bytes([0, 128])
                    data = make_png(w, h, ctype, rows, ftype,
                                    palette=palette if ctype == 3 else b"",
                                    trns=trns if ctype == 3 else b"")
                    got_w, got_h, rgba = pngcodec.decode(data)
                    self.assertEqual((got_w, got_h), (w, h))
                    for y in range(h):
                        for x in range(w):
                            px = rows[y][x * n:(x + 1) * n]
                            want = {0: lambda p: bytes([p[0]] * 3 + [255]),
                                    2: lambda p: p + b"\xff",
                                    3: lambda p: palette[p[0] * 3:p[0] * 3 + 3] +
                                    bytes([(trns + b"\xff\xff")[p[0]]]),
                                    4: lambda p: bytes([p[0]] * 3 + [p[1]]),
                                    6: lambda p: p}[ctype](px)
                            i = (y * w + x) * 4
                            self.assertEqual(bytes(rgba[i:i + 4]), want, (x, y))

    def test_encode_round_trips(self):
        rnd = random.Random(3)
        for w, h in ((1, 1), (3, 7), (17, 2)):
            with self.subTest(size=(w, h)):
                rgba = bytes(rnd.randrange(256) for _ in range(w * h * 4))
                data = pngcodec.encode(w, h, rgba)
                self.assertEqual(pngcodec.decode(data), (w, h, bytearray(rgba)))
                self.assertEqual(data, pngcodec.encode(w, h, rgba))
        with self.assertRaises(ValueError):
            pngcodec.encode(2, 2, b"\0" * 15)

    def test_strip_keeps_the_picture_and_drops_the_rest(self):
        rows = [bytes(range(i, i + 12)) for i in range(3)]
        stamped = make_png(3, 3, 6, rows, 4, extra=chunk(b"tIME", b"\x07\xe8\x01\x02\x03\x04\x05")
                           + chunk(b"tEXt", b"Software\0x"))
        out = pngcodec.strip(stamped)
        kinds = [k for k, _ in pngcodec.chunks(out)]
        self.assertEqual(kinds, [b"IHDR", b"IDAT", b"IEND"])
        self.assertEqual(pngcodec.decode(out), pngcodec.decode(stamped))

    def test_damaged_files_are_refused(self):
        good = pngcodec.encode(4, 4, bytes(64))
        crc_pos = 8 + 8 + 13  # the IHDR's CRC
        cases = {
            "signature": b"\x89PNG\r\n\x1a\x00" + good[8:],
            "crc": good[:crc_pos] + bytes([good[crc_pos] ^ 1]) + good[crc_pos + 1:],
            "truncated": good[:-20],
            "short data": make_png(4, 4, 6, [bytes(16)] * 3, 0)
            .replace(b"\x00\x00\x00\x04\x00\x00\x00\x04", b"\x00\x00\x00\x04\x00\x00\x00\x05")
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(pngcodec.PngError):
                    pngcodec.decode(data)


def picture(name, w, h, box, seed):
    """A w x h picture, transparent except for random opaque pixels inside box (x, y, bw, bh)."""
    rnd = random.Random(seed)
    rgba = bytearray(w * h * 4)
    bx, by, bw, bh = box
    for y in range(by, by + bh):
        for x in range(bx, bx + bw):
            i = (y * w + x) * 4
            rgba[i:i + 4] = bytes([rnd.randrange(256), rnd.randrange(256), rnd.randrange(256), 255])
    return atlas.Picture(name, w, h, rgba)


def parse_rect(text):
    nums = [int(float(v)) for v in text.replace("{", " ").replace("}", " ").replace(",", " ").split()]
    return nums


def plist_frames(text):
    root = ET.fromstring(text).find("dict")
    top = dict(zip([k.text for k in root.findall("key")], [e for e in root if e.tag != "key"]))
    frames = {}
    fr = top["frames"]
    keys = fr.findall("key")
    for k, d in zip(keys, fr.findall("dict")):
        items = list(d)
        props = {}
        for i in range(0, len(items), 2):
            v = items[i + 1]
            props[items[i].text] = v.text if v.tag == "string" else v.tag
        frames[k.text] = props
    meta = top["metadata"]
    mk = [k.text for k in meta.findall("key")]
    mv = [e.text for e in meta if e.tag != "key"]
    return frames, dict(zip(mk, mv))


class AtlasTest(unittest.TestCase):
    def pictures(self):
        return [picture("a.png", 30, 20, (5, 3, 12, 9), 1),
                picture("b.png", 8, 40, (0, 0, 8, 40), 2),
                picture("c.png", 50, 12, (10, 2, 38, 6), 3),
                picture("d.png", 6, 6, (0, 0, 0, 0), 4),   # fully transparent
                picture("e.png", 16, 16, (2, 2, 3, 3), 5)]

    def test_every_frame_reads_back_from_the_texture(self):
        for rotate in (False, True):
            for fmt in (2, 3):
                with self.subTest(rotate=rotate, format=fmt):
                    pics = self.pictures()
                    originals = {p.name: (p.width, p.height, bytes(p.rgba)) for p in pics}
                    size = atlas.pack(pics, padding=2, trim=True, rotate=rotate)
                    tex = atlas.compose(pics, size)
                    frames, meta = plist_frames(atlas.plist(pics, size, "t.png", fmt))
                    self.assertEqual(meta["textureFileName"], "t.png")
                    self.assertEqual(parse_rect(meta["size"]), list(size))
                    self.assertEqual(set(frames), set(originals))
                    for name, (w, h, src) in originals.items():
                        f = frames[name]
                        if fmt == 2:
                            fx, fy, fw, fh = parse_rect(f["frame"])
                            cx, cy, cw, ch = parse_rect(f["sourceColorRect"])
                            sw, sh = parse_rect(f["sourceSize"])
                            rot = f["rotated"] == "true"
                        else:
                            fx, fy, fw, fh = parse_rect(f["textureRect"])
                            cw, ch = parse_rect(f["spriteSize"])
                            sw, sh = parse_rect(f["spriteSourceSize"])
                            ox, oy = parse_rect(f["spriteOffset"])
                            cx, cy = int(sw / 2 + ox - cw / 2), int(sh / 2 - oy - ch / 2)
                            rot = f["textureRotated"] == "true"
                        self.assertEqual((sw, sh), (w, h))
                        self.assertEqual((fw, fh), (cw, ch))
                        for y in range(h):
                            for x in range(w):
                                i = (y * w + x) * 4
                                want = src[i:i + 4]
                                if cx <= x < cx + cw and cy <= y < cy + ch:
                                    u, v = x - cx, y - cy
                                    tx, ty = (fx + ch - 1 - v, fy + u) if rot else (fx + u, fy + v)
                                    j = (ty * size[0] + tx) * 4
                                    self.assertEqual(bytes(tex[j:j + 4]), want, (name, x, y))
                                else:
                                    self.assertEqual(want[3], 0, (name, x, y))

    def test_frames_keep_padding_apart(self):
        pics = self.pictures()
        atlas.pack(pics, padding=3, trim=True, rotate=True)
        boxes = []
        for p in pics:
            w, h = (p.crop[3], p.crop[2]) if p.rotated else (p.crop[2], p.crop[3])
            boxes.append((p.place[0], p.place[1], w, h))
            self.assertGreaterEqual(min(p.place), 3)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                apart = (a[0] + a[2] + 3 <= b[0] or b[0] + b[2] + 3 <= a[0] or
                         a[1] + a[3] + 3 <= b[1] or b[1] + b[3] + 3 <= a[1])
                self.assertTrue(apart, (a, b))

    def test_extrusion_rings_each_frame_with_what_a_clamped_sampler_reads(self):
        for trim in (False, True):
            with self.subTest(trim=trim):
                pics = self.pictures()
                size = atlas.pack(pics, padding=2, trim=trim)
                tex = atlas.compose(pics, size, extrude=True)
                for p in pics:
                    cx, cy, cw, ch = p.crop
                    for x in range(-1, cw + 1):
                        for y in range(-1, ch + 1):
                            sx = min(max(cx + x, 0), p.width - 1)
                            sy = min(max(cy + y, 0), p.height - 1)
                            i = (sy * p.width + sx) * 4
                            j = ((p.place[1] + y) * size[0] + p.place[0] + x) * 4
                            self.assertEqual(bytes(tex[j:j + 4]), bytes(p.rgba[i:i + 4]), (p.name, x, y))
                with self.assertRaises(atlas.AtlasError):
                    atlas.pack_files([], "x.plist", padding=1, extrude=True)

    def test_offset_and_colour_rect_of_a_trimmed_corner(self):
        p = picture("corner.png", 10, 10, (0, 0, 4, 4), 9)
        size = atlas.pack([p], padding=0)
        frames, _ = plist_frames(atlas.plist([p], size, "t.png"))
        self.assertEqual(frames["corner.png"]["sourceColorRect"], "{{0,0},{4,4}}")
        self.assertEqual(frames["corner.png"]["offset"], "{-3,3}")

    def test_refusals(self):
        with self.assertRaises(atlas.AtlasError):
            atlas.pack([picture("x.png", 4, 4, (0, 0, 4, 4), 1)] * 2)
        with self.assertRaises(atlas.AtlasError):
            atlas.pack([picture("big.png", 40, 40, (0, 0, 40, 40), 1)], max_size=32)

    def test_files_are_written_deterministically(self):
        with tempfile.TemporaryDirectory() as tmp:
            srcs = []
            for p in self.pictures():
                path = os.path.join(tmp, p.name)
                pngcodec.write(path, p.width, p.height, p.rgba)
                srcs.append(path)
            digests = []
            for run in range(2):
                out = os.path.join(tmp, "run%d.plist" % run)
                atlas.pack_files(srcs, out)
                with open(out[:-6] + ".png", "rb") as f:
                    digests.append(f.read())
            self.assertEqual(digests[0], digests[1])


class ComposeTest(unittest.TestCase):
    def write(self, tmp, name, text):
        path = os.path.join(tmp, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_parameters_expressions_and_conditions(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = self.write(tmp, "a.svg", """<svg xmlns="http://www.w3.org/2000/svg"
                xmlns:pc="urn:pocket-clinic:assets" width="{{w}}" height="10">
              <pc:param name="w" default="8"/>
              <rect id="r" width="{{= w/2}}" height="{{h|3}}" fill="{{c|red}}"/>
              <pc:if test="{{kind}}==door"><circle r="1"/></pc:if>
              <pc:unless test="{{on|0}}"><line/></pc:unless>
            </svg>""")
            out = ET.fromstring(svgcompose.compose(src, {"kind": "door", "w": "5"}))
            tags = [el.tag.split("}")[1] for el in out]
            self.assertEqual(tags, ["rect", "circle", "line"])
            self.assertEqual(out.get("width"), "5")
            self.assertEqual(out[0].get("width"), "2.5")
            self.assertEqual(out[0].get("height"), "3")
            out = ET.fromstring(svgcompose.compose(src, {"kind": "wall", "on": "1"}))
            self.assertEqual([el.tag.split("}")[1] for el in out], ["rect"])
            self.assertEqual(out[0].get("width"), "4")

    def test_parts_get_their_own_ids(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.write(tmp, "part.svg", """<svg xmlns="http://www.w3.org/2000/svg"
                xmlns:pc="urn:pocket-clinic:assets"><defs><clipPath id="c"><rect/></clipPath>
                </defs><rect clip-path="url(#c)" fill="{{f}}"/></svg>""")
            src = self.write(tmp, "top.svg", """<svg xmlns="http://www.w3.org/2000/svg"
                xmlns:pc="urn:pocket-clinic:assets" width="1" height="1">
                <pc:part href="part.svg" params="f=red" transform="translate(1,2)"/>
                <pc:part href="part.svg" params="f=blue"/></svg>""")
            out = ET.fromstring(svgcompose.compose(src))
            groups = list(out)
            self.assertEqual(groups[0].get("transform"), "translate(1,2)")
            ids = [el.get("id") for el in out.iter() if el.get("id")]
            self.assertEqual(len(set(ids)), 2)
            for g, colour in zip(groups, ("red", "blue")):
                own = [el.get("id") for el in g.iter() if el.get("id")][0]
                rect = [el for el in g.iter() if el.get("clip-path")][0]
                self.assertEqual(rect.get("clip-path"), "url(#%s)" % own)
                self.assertEqual(rect.get("fill"), colour)

    def test_errors(self):
        with tempfile.TemporaryDirectory() as tmp:
            loop = self.write(tmp, "loop.svg", """<svg xmlns="http://www.w3.org/2000/svg"
                xmlns:pc="urn:pocket-clinic:assets"><pc:part href="loop.svg"/></svg>""")
            bare = self.write(tmp, "bare.svg", '<svg xmlns="http://www.w3.org/2000/svg" '
                              'width="{{w}}"/>')
            evil = self.write(tmp, "evil.svg", '<svg xmlns="http://www.w3.org/2000/svg" '
                              'width="{{= __import__}}"/>')
            for path in (loop, bare, evil):
                with self.subTest(os.path.basename(path)):
                    with self.assertRaises(svgcompose.ComposeError):
                        svgcompose.compose(path)


class ManifestTest(unittest.TestCase):
    def load(self, text):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "m.txt")
            with open(path, "w") as f:
                f.write(text)
            return manifest.load(path)

    def test_reads_entries_with_colour_parameters_and_comments(self):
        entries = self.load("# heading\npng a.png x.svg 20x10 c=#ff0000 n=2  # note\n"
                            "sound s.mp3 s.py 1-2.5s\n")
        self.assertEqual(entries[0].size, (20, 10))
        self.assertEqual(entries[0].params, {"c": "#ff0000", "n": "2"})
        self.assertEqual(entries[1].duration, (1.0, 2.5))

    def test_frames_are_not_shipped_and_share_no_name(self):
        entries = self.load("frame star.png s.svg 8x8 k=1\npng star.png s.svg 8x8\n")
        self.assertEqual(entries[0].size, (8, 8))
        self.assertIsNone(entries[0].output_path)
        self.assertTrue(entries[1].output_path.endswith("star.png"))
        for text in ("frame a.png s.svg 8x8\nframe a.png t.svg 8x8\n", "frame ui/a.png s.svg 8x8\n"):
            with self.subTest(text):
                with self.assertRaises(manifest.ManifestError):
                    self.load(text)

    def test_refusals(self):
        for text in ("png a.png x.svg 21x10\n", "png a.png x.svg\n", "png a.png x.svg 2x2\n"
                     "png a.png y.svg 2x2\n", "movie a.mp4 x.py\n", "sound s.mp3 s.py long\n"):
            with self.subTest(text):
                with self.assertRaises(manifest.ManifestError):
                    self.load(text)


class TextAssetTest(unittest.TestCase):
    """Text assets (the particle description): read from the manifest, written by the build
    from what their script prints, checked as property lists naming pictures that exist."""

    def test_manifest_build_and_check(self):
        sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
        import build  # noqa: E402
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "w.py")
            with open(script, "w") as f:
                f.write("import os\nprint('<plist><dict><key>textureFileName</key><string>%s'"
                        "'</string></dict></plist>' % os.environ['PC_PARAMS'].split('=')[1])\n")
            path = os.path.join(tmp, "m.txt")
            with open(path, "w") as f:
                f.write("text fx.plist %s pic=dot.png\n" % script)
            entry = manifest.load(path)[0]
            self.assertEqual((entry.kind, entry.size, entry.params),
                             ("text", None, {"pic": "dot.png"}))
            old = manifest.OUT
            manifest.OUT = tmp
            try:
                build.text(entry, tmp)
            finally:
                manifest.OUT = old
            out = os.path.join(tmp, "fx.plist")
            with self.assertRaises(check.Fault):        # the picture it names is not there yet
                check.check_plist(out)
            open(os.path.join(tmp, "dot.png"), "wb").close()
            check.check_plist(out)
            with open(out, "w") as f:
                f.write("<plist><array/></plist>")
            with self.assertRaises(check.Fault):
                check.check_plist(out)

    def test_water_description_is_usable(self):
        sys.path.insert(0, os.path.join(HERE, "..", "..", "assets-src", "shared"))
        import water_plist  # noqa: E402
        v = dict(water_plist.values())
        self.assertGreaterEqual(v["maxParticles"], 1)
        self.assertGreater(v["particleLifespan"], v["particleLifespanVariance"])
        # the scenes take the effect off the bottle themselves; one that ended by itself would
        # remove itself while they still hold it
        self.assertEqual(v["duration"], -1)
        names = {e.output for e in manifest.load()}
        self.assertIn(v["textureFileName"], names)
        root = ET.fromstring(water_plist.plist(water_plist.values()))
        self.assertEqual([k.text for k in root.find("dict").findall("key")],
                         [k for k, _ in water_plist.VALUES])


class SoundCheckTest(unittest.TestCase):
    def wav(self, seconds, rate=22050):
        buf = io.BytesIO()
        with wave.open(buf, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"\0\0" * int(seconds * rate))
        return buf.getvalue()

    def test_wav_length_and_damage(self):
        self.assertAlmostEqual(check.wav_seconds(self.wav(0.25)), 0.25, places=3)
        data = self.wav(0.1)
        for name, bad in (("riff size", data[:4] + b"\0\0\0\0" + data[8:]),
                          ("not wave", data[:8] + b"AVI " + data[12:]),
                          ("truncated", data[:-3])):
            with self.subTest(name):
                with self.assertRaises(check.Fault):
                    check.wav_seconds(bad)

    def test_mp3_frames_are_counted_and_truncation_found(self):
        frame = b"\xff\xfb\x90\x00" + bytes(413)  # MPEG-1 layer III, 128 kbps, 44.1 kHz: 417 bytes
        self.assertAlmostEqual(check.mp3_seconds(frame * 100), 100 * 1152 / 44100, places=6)
        with self.assertRaises(check.Fault):
            check.mp3_seconds(frame * 10 + frame[:200])
        with self.assertRaises(check.Fault):
            check.mp3_seconds(frame * 3 + b"junk" + frame)


if __name__ == "__main__":
    unittest.main()
