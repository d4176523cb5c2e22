"""Checks the generated assets against assets-src/manifest.txt (standard library only).

Every picture must exist, be a well-formed PNG (chunk CRCs, a complete zlib stream holding exactly
one filtered row per line) of the manifest's pixel size; every sound must be a well-formed WAV or a
stream of MP3 frames whose length lies in the manifest's range; every atlas must have its texture
and a property list naming the frames it was packed from. The pictures and sounds that the game's
scenes load by name must be listed at all. Exits 1 and names each fault when anything is wrong.

  check.py [--full]     --full also unfilters every picture's pixels (slower)
"""

import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.dirname(__file__))
import manifest  # noqa: E402
import pngcodec  # noqa: E402

# The pictures and sounds the title, patient choice, surgery door and the shared treatment-scene
# pieces load by file name, and the face rig of each patient.
REQUIRED = """
pt_bg.png title.png play1.png play2.png more1.png more2.png sound1.png sound2.png pt_hs.png
xuan_bg.png home1.png home2.png ren1.png ren2.png ren3.png ren4.png cole.png amy.png danny.png
george.png xuankuang.png
door_bg.png door_sroom.png door_zhezhao.png door_ganmao_1.png door_ganmao_2.png door_zhaci_1.png
door_zhaci_2.png door_gouyao_1.png door_gouyao_2.png door_laduzi_1.png door_laduzi_2.png
door_light.png door_wall_bar.png door_error.png
ui_advert.png next1.png next2.png bg_kanbing_end_start.png tool_desk.png
game.mp3 main_button.wav sub_button.wav shui.mp3
""".split()
for _n in range(1, 5):
    REQUIRED += ["character_%d_%s.png" % (_n, part) for part in (
        "brow_left_1", "brow_right_1", "brow_left_2", "brow_right_2", "eye_left_1", "eye_right_1",
        "eyeball", "mouth_1", "mouth_2", "biti")]
REQUIRED += ["character_4_eye_left_2.png", "character_4_eye_right_2.png"]
# The examination room, the splinter removal and the result scene.
REQUIRED += """
tip_zhengzhuang_1.png tip_zhengzhuang_2.png tip_zhengzhuang_3.png tip_zhengzhuang_4.png
bg_zhaci.png character_zhaci_1.png character_zhaci_2.png character_zhaci_3.png
character_zhaci_4.png character_zhaci_5.png character_zhaci_6.png character_zhaci_bd.png
tool_qianzi1.png tool_qianzi2.png tool_penshui.png tool_chouzhi.png tool_niezi.png
tool_chuangketie.png tool_zhijin.png tip1.png tip2.png tool_jt_1.png tool_jt_2.png water.plist
zhaci_bd.png ui_gy.png camera1.png camera2.png email1.png email2.png ui_draw_button1.png
ui_draw_button2.png ui_draw_button_bg.png
""".split()
for _n in range(1, 5):
    REQUIRED += ["character_%d_%s.png" % (_n, part) for part in (
        "shenti_1", "shenti_2", "shenti_3", "shenti_4", "shenti", "fdj", "shouzhi", "shouzhi_2",
        "hanzhu", "gb_2", "bz")]
    if _n > 1:
        REQUIRED.append("character_%d_gb_1.png" % _n)

# The arm blood draw and the microscope.
REQUIRED += """
bg_gebo_1.png zys_gb_1.png zys_gb_2.png tool_zhentou.png tool_bloodping.png tool_blood.png xuedi.png
tip_yuanquan.png tip_jiantou.png xianwei_blackbg.png xianwei_bg1.png xianwei_bg3.png
""".split()
for _n in range(1, 5):
    REQUIRED += ["character_%d_gb.png" % _n, "character_%d_gb_mask.png" % _n]


class Fault(Exception):
    pass


def check_png(path, size, full):
    with open(path, "rb") as f:
        data = f.read()
    try:
        if full:
            w, h, _ = pngcodec.decode(data)
        else:
            w, h, depth, ctype, interlace = pngcodec.header(data)
            if depth != 8 or ctype not in pngcodec.CHANNELS or interlace:
                raise Fault("unexpected format (depth %d, colour type %d, interlace %d)"
                            % (depth, ctype, interlace))
            raw = zlib.decompress(b"".join(p for k, p in pngcodec.chunks(data) if k == b"IDAT"))
            stride = w * pngcodec.CHANNELS[ctype] + 1
            if len(raw) != stride * h:
                raise Fault("image data is %d bytes, %d expected" % (len(raw), stride * h))
            bad = [y for y in range(h) if raw[y * stride] > 4]
            if bad:
                raise Fault("bad filter type in row %d" % bad[0])
    except (pngcodec.PngError, zlib.error) as exc:
        raise Fault(str(exc)) from None
    if (w, h) != size:
        raise Fault("is %dx%d, manifest says %dx%d" % (w, h, size[0], size[1]))


def wav_seconds(data):
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise Fault("not a RIFF WAVE file")
    if struct.unpack("<I", data[4:8])[0] + 8 != len(data):
        raise Fault("RIFF size does not match the file size")
    pos, fmt, frames = 12, None, None
    while pos + 8 <= len(data):
        kind, length = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise Fault("chunk %r is truncated" % kind)
        if kind == b"fmt ":
            tag, channels, rate, _, align, bits = struct.unpack("<HHIIHH", body[:16])
            if tag not in (1, 0xFFFE) or channels < 1 or rate < 8000 or bits not in (8, 16, 24):
                raise Fault("unsupported WAV format")
            fmt = (channels, rate, align)
        elif kind == b"data":
            if fmt is None:
                raise Fault("data before fmt")
            if length % fmt[2]:
                raise Fault("data is not a whole number of sample frames")
            frames = length // fmt[2]
        pos += 8 + length + (length & 1)
    if frames is None:
        raise Fault("no data chunk")
    return frames / fmt[1]


MP3_BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
MP3_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def mp3_seconds(data):
    pos = 0
    if data[:3] == b"ID3":
        size = data[6:10]
        pos = 10 + ((size[0] << 21) | (size[1] << 14) | (size[2] << 7) | size[3])
    end = len(data) - (128 if data[-128:-125] == b"TAG" else 0)
    frames, seconds = 0, 0.0
    while pos + 4 <= end:
        b1, b2, b3 = data[pos + 1], data[pos + 2], data[pos + 3]
        version, layer = (b1 >> 3) & 3, (b1 >> 1) & 3
        if data[pos] != 0xFF or (b1 & 0xE0) != 0xE0 or version == 1 or layer != 1:
            raise Fault("no MPEG layer III frame at byte %d" % pos)
        bidx, ridx, pad = b2 >> 4, (b2 >> 2) & 3, (b2 >> 1) & 1
        if bidx in (0, 15) or ridx == 3:
            raise Fault("bad frame header at byte %d" % pos)
        rate = MP3_RATES[version][ridx]
        if version == 3:
            kbps, samples, length = MP3_BITRATES[bidx], 1152, 144 * MP3_BITRATES[bidx] * 1000 // rate
        else:
            kbps = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160][bidx]
            samples, length = 576, 72 * kbps * 1000 // rate
        length += pad
        if pos + length > end:
            raise Fault("last frame is truncated")
        frames += 1
        seconds += samples / rate
        pos += length
    if frames < 2:
        raise Fault("no MP3 frames")
    return seconds


def check_sound(path, duration):
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".wav"):
        seconds = wav_seconds(data)
    elif path.endswith(".mp3"):
        seconds = mp3_seconds(data)
    else:
        raise Fault("unknown sound type")
    lo, hi = duration
    if not lo <= seconds <= hi:
        raise Fault("lasts %.2f s, manifest says %g-%g s" % (seconds, lo, hi))


def check_plist(path):
    """A property list holding a dictionary; a picture it names must lie beside it."""
    root = ET.parse(path).getroot()
    top = root.find("dict")
    if root.tag != "plist" or top is None:
        raise Fault("not a property list holding a dictionary")
    items = list(top)
    for key, value in zip(items[::2], items[1::2]):
        if key.text == "textureFileName" and value.text:
            if not os.path.exists(os.path.join(os.path.dirname(path), value.text)):
                raise Fault("names the picture %s, which is missing" % value.text)


def check_atlas(entry):
    texture = entry.output_path[:-len(".plist")] + ".png"
    if not os.path.exists(texture):
        raise Fault("texture %s is missing" % os.path.basename(texture))
    root = ET.parse(entry.output_path).getroot()
    top = root.find("dict")
    keys = [k.text for k in top.findall("key")]
    frames = top.findall("dict")[keys.index("frames")]
    names = {k.text for k in frames.findall("key")}
    wanted = {os.path.basename(s) for s in entry.source.split(",")}
    if names != wanted:
        raise Fault("frames %s differ from sources %s" % (sorted(names), sorted(wanted)))


def main(argv):
    full = "--full" in argv
    faults = []
    try:
        entries = manifest.load()
    except (OSError, manifest.ManifestError) as exc:
        print("check: %s" % exc)
        return 1
    listed = {e.output for e in entries if e.kind in ("png", "sound", "text")}
    for name in REQUIRED:
        if name not in listed:
            faults.append("%s: not in the manifest" % name)
    checked = 0
    for e in entries:
        path = e.output_path
        if e.kind == "frame":
            continue   # checked as part of its atlas
        if not os.path.exists(path):
            faults.append("%s: missing (run tools/assets/build.sh)" % e.output)
            continue
        try:
            if e.kind in ("png", "sheet"):
                check_png(path, e.size, full)
            elif e.kind == "sound":
                check_sound(path, e.duration)
            elif e.kind == "text" and e.output.endswith(".plist"):
                check_plist(e.output_path)
            elif e.kind == "atlas":
                check_atlas(e)
            checked += 1
        except (Fault, OSError, ET.ParseError, ValueError) as exc:
            faults.append("%s: %s" % (e.output, exc))
    total = sum(os.path.getsize(os.path.join(manifest.OUT, f)) for f in os.listdir(manifest.OUT))
    for f in faults:
        print("FAIL " + f)
    print("%d passed, %d failed (assets/ holds %.1f MB)" % (checked, len(faults), total / 1e6))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
