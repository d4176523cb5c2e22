"""Review sheet: the title, the patient choice and the surgery door mocked up from the rendered
pictures, each on a 2:3 (320 x 480) and a 9:16 (320 x 568.9) screen, placed by the same rules the
scenes use (anchors, corner-pinned layers, sizes read from the pictures); below them the
examination room of each patient with the face rig pictures set on the bare body, so the heads can
be checked against the rig's spots. Prints SVG (1 pixel per design unit)."""

import base64
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
sys.path.insert(0, os.path.join(ROOT, "assets-src", "patients"))
import pngcodec  # noqa: E402
import rig  # noqa: E402
import svgcompose  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
_cache = {}


def picture(name):
    """(data uri, width, height in design units) of a rendered picture under assets/."""
    if name not in _cache:
        with open(os.path.join(ASSETS, name), "rb") as f:
            data = f.read()
        w, h = pngcodec.header(data)[:2]
        _cache[name] = ("data:image/png;base64," + base64.b64encode(data).decode(), w / 2, h / 2)
    return _cache[name]


def size(name):
    return picture(name)[1:]


def figure_png(patient):
    """The bare body (no face) of a patient, rendered once, as a data uri of 320 x 480 units."""
    key = "figure%d" % patient
    if key not in _cache:
        svg = svgcompose.compose(os.path.join(ROOT, "assets-src", "patients",
                                              rig.NAMES[patient], "figure.svg"), {"face": "0"})
        with tempfile.TemporaryDirectory() as tmp:
            src, out = os.path.join(tmp, "f.svg"), os.path.join(tmp, "f.png")
            with open(src, "w") as f:
                f.write(svg)
            subprocess.run(["rsvg-convert", "-w", "640", "-h", "960", "-o", out, src], check=True)
            with open(out, "rb") as f:
                data = f.read()
        _cache[key] = ("data:image/png;base64," + base64.b64encode(data).decode(), 320, 480)
    return _cache[key]


class Frame:
    """One screen in design units (y up, origin lower left), drawn into an SVG group."""

    def __init__(self, x, y, height, label):
        self.x, self.y, self.w, self.h = x, y, 320.0, height
        self.items = []
        self.label = label

    def sprite(self, name, px, py, anchor=(0.5, 0.5), scale=1.0, layer=(0, 0), opacity=1.0,
               uri=None):
        if uri is None:
            uri, w, h = picture(name)
        else:
            uri, w, h = uri
        sw, sh = w * scale, h * scale
        left = layer[0] + px - anchor[0] * sw
        top = self.h - (layer[1] + py + (1 - anchor[1]) * sh)
        self.items.append('<image href="%s" x="%.3f" y="%.3f" width="%.3f" height="%.3f" '
                          'opacity="%g" preserveAspectRatio="none"/>'
                          % (uri, left, top, sw, sh, opacity))
        return left, top, sw, sh

    def background(self, name):
        s = max(self.w / 320, self.h / 480)
        self.sprite(name, self.w / 2, self.h / 2, scale=s)

    def left_top(self):
        return (0, self.h - 480)

    def svg(self):
        clip = "clip%d_%d" % (self.x, self.y)
        return ('<g transform="translate(%g,%g)"><clipPath id="%s"><rect width="%g" height="%g"/>'
                '</clipPath><g clip-path="url(#%s)">%s</g><rect width="%g" height="%g" fill="none" '
                'stroke="#5b3b31" stroke-width="2"/><text x="0" y="-10" font-family="Comic Neue" '
                'font-weight="bold" font-size="18" fill="#5b3b31">%s</text></g>'
                % (self.x, self.y, clip, self.w, self.h, clip, "".join(self.items), self.w,
                   self.h, self.label))


def title(f):
    f.background("pt_bg.png")
    top = f.left_top()
    f.sprite("title.png", 160, 384, layer=top)
    sw, _ = size("sound1.png")
    f.sprite("sound1.png", 320, 480, anchor=(1, 1), layer=top)
    f.sprite("more1.png", 320 - sw, 480, anchor=(1, 1), layer=top)
    hw, _ = size("pt_hs.png")
    f.sprite("pt_hs.png", 320 - hw, 0, anchor=(0, 0))
    _, ph = size("play1.png")
    f.sprite("play1.png", 160, ph)


def choice(f, tapped=None):
    f.background("xuan_bg.png")
    top = f.left_top()
    tw, _ = size("title.png")
    f.sprite("title.png", 320 - 0.35 * tw, 480, anchor=(0.5, 1), scale=0.7, layer=top)
    hw, hh = size("home1.png")
    f.sprite("home1.png", hw * 0.5, 480 - hh * 0.5, layer=top)
    names = ["cole.png", "amy.png", "danny.png", "george.png"]
    for i in range(4):
        iw, ih = size("ren%d.png" % (i + 1))
        cx = 160 + (-0.4 if i % 2 == 0 else 0.4) * iw
        cy = (1.45 if i < 2 else 0.55) * ih
        left, top_svg, _, _ = f.sprite("ren%d.png" % (i + 1), cx, cy)
        ox, oy = cx - iw / 2, cy - ih / 2  # the item's lower-left corner
        _, nh = size(names[i])
        f.sprite(names[i], ox + iw * 0.5, oy + nh * 0.4)
        if tapped == i + 1:
            f.sprite("xuankuang.png", ox + iw * 0.5, oy + ih * 0.5)


def door(f, wrong=None, pressed=None):
    f.background("door_bg.png")
    _, zh = size("door_zhezhao.png")
    y1 = 480 * 0.46
    y2 = 480 * 0.92
    f.sprite("door_wall_bar.png", 0, zh, anchor=(0, 0))
    f.sprite("door_wall_bar.png", 0, y1 + 1.5 * zh, anchor=(0, 0))
    doors = []
    for kind, tag in (("ganmao", 101), ("laduzi", 104), ("zhaci", 102), ("gouyao", 103)):
        name = "door_%s_%d.png" % (kind, 2 if pressed == tag else 1)
        dw, dh = size(name)
        upper = tag in (101, 104)
        x = 160 - dw * 0.5 if tag in (101, 102) else 160 + dw * 0.5
        y = (y1 + 1.1 * zh + dh * 0.5) if upper else (0.5 * zh + dh * 0.5)
        f.sprite(name, x, y)
        doors.append((tag, x, y, dw, dh, upper))
        if wrong == tag:
            f.sprite("door_error.png", x - dw / 2 + dw * 0.5, y - dh / 2 + dh * 0.35)
    _, lh = size("door_light.png")
    for tag, x, y, dw, dh, upper in doors:
        f.sprite("door_light.png", x, (y2 if upper else y1) - lh * 0.5)
    f.sprite("door_zhezhao.png", 0, y1, anchor=(0, 0))
    f.sprite("door_zhezhao.png", 0, y2, anchor=(0, 0))
    f.sprite("door_sroom.png", 160, 480, anchor=(0.5, 1), layer=f.left_top())


def exam(f, patient, complaint=1):
    f.background("bg_kanbing_end_start.png")
    body = f.sprite(None, 160, 0, anchor=(0.5, 0), uri=figure_png(patient))
    bx, by = body[0], body[1]  # top-left of the body on the frame, SVG coordinates
    for _, (file, x, y, w, h) in rig.boxes(patient, 1, nose=complaint == 1).items():
        pass
    placed = rig.boxes(patient, 1, nose=complaint == 1)
    for part in ["brow_l", "brow_r", "eye_l", "ball_l", "eye_r", "ball_r", "mouth", "nose"]:
        if part not in placed:
            continue
        file, x, y, w, h = placed[part]
        uri = picture(file)[0]
        f.items.append('<image href="%s" x="%.3f" y="%.3f" width="%g" height="%g"/>'
                       % (uri, bx + x, by + y, w, h))
    top = f.left_top()
    _, sh = size("ui_advert.png")
    f.sprite("ui_advert.png", 0, 480, anchor=(0, 1), layer=top)
    nw, nh = size("next1.png")
    f.sprite("next1.png", 320 - nw * 0.5, 480 - sh - nh * 0.5, layer=top)


def main():
    tall = 320 * 16 / 9
    frames = []
    x = 20
    for label, fn, kw in (("Title 2:3", title, {}), ("Title 9:16", title, {}),
                          ("Patient choice 2:3", choice, {}),
                          ("Patient choice 9:16 (Cole tapped)", choice, {"tapped": 1}),
                          ("Surgery door 2:3", door, {}),
                          ("Surgery door 9:16 (wrong, pressed)", door,
                           {"wrong": 101, "pressed": 103})):
        h = 480 if "2:3" in label else tall
        fr = Frame(x, 50, h, label)
        fn(fr, **kw)
        frames.append(fr)
        x += 330
    x = 20
    for p in range(1, 5):
        fr = Frame(x, 680, 480, "Exam room: %s, a cold (rig check)" % rig.NAMES[p].capitalize())
        exam(fr, p)
        frames.append(fr)
        x += 330
    fr = Frame(x, 680, 480, "Exam room 9:16: George")
    fr.h = tall
    exam(fr, 4, complaint=4)
    frames.append(fr)
    print('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="640" '
          'viewBox="0 0 2000 1280">')
    print('<rect width="2000" height="1280" fill="#f6efe6"/>')
    for fr in frames:
        print(fr.svg())
    print("</svg>")


if __name__ == "__main__":
    main()
