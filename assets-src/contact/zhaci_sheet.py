"""Review sheet: the splinter removal step by step, built from the rendered pictures with the
scene's layout arithmetic (the hand and its overlays at their fractions of the finger picture's
size, the desk and its tools, the spray's particles simulated from "water.plist" for half a
second, the shake hint on its pop layer), then the result scene for every complaint. Prints SVG."""

import itertools
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "assets-src", "patients"))
sys.path.insert(0, os.path.join(ROOT, "assets-src", "shared"))
import nodes  # noqa: E402
import rig  # noqa: E402
import water_plist  # noqa: E402
from nodes import Node, size  # noqa: E402

TALL = 320 * 16 / 9
_ids = itertools.count()
SHORT = 320 * 4 / 3


def particles(seconds=0.5, seed=7):
    """Live particles of the water description after `seconds` of emitting at the origin, as
    (x, y, size, alpha) in the emitter's space (y up)."""
    d = dict(water_plist.values())
    rnd = random.Random(seed)
    m1 = lambda: rnd.uniform(-1, 1)  # noqa: E731
    rate = d["maxParticles"] / d["particleLifespan"]
    live, t, acc, dt = [], 0.0, 0.0, 1 / 60
    while t < seconds:
        acc += rate * dt
        while acc >= 1 and len(live) < d["maxParticles"]:
            acc -= 1
            life = d["particleLifespan"] + d["particleLifespanVariance"] * m1()
            a = math.radians(d["angle"] + d["angleVariance"] * m1())
            v = d["speed"] + d["speedVariance"] * m1()
            s0 = d["startParticleSize"] + d["startParticleSizeVariance"] * m1()
            s1 = d["finishParticleSize"] + d["finishParticleSizeVariance"] * m1()
            a0 = d["startColorAlpha"] + d["startColorVarianceAlpha"] * m1()
            live.append(dict(x=d["sourcePositionVariancex"] * m1(),
                             y=d["sourcePositionVariancey"] * m1(),
                             vx=v * math.cos(a), vy=v * math.sin(a), life=life, age=0.0, s0=s0,
                             s1=s1, a0=a0, a1=d["finishColorAlpha"]))
        for p in live:
            p["vx"] += d["gravityx"] * dt
            p["vy"] += d["gravityy"] * dt
            p["x"] += p["vx"] * dt
            p["y"] += p["vy"] * dt
            p["age"] += dt
        live = [p for p in live if p["age"] < p["life"]]
        t += dt
    out = []
    for p in live:
        k = p["age"] / p["life"]
        rgb = tuple(d["startColor" + c] + (d["finishColor" + c] - d["startColor" + c]) * k
                    for c in ("Red", "Green", "Blue"))
        out.append((p["x"], p["y"], p["s0"] + (p["s1"] - p["s0"]) * k,
                    p["a0"] + (p["a1"] - p["a0"]) * k, rgb))
    return out


def spray_node():
    """The water effect: each particle is the white "water.png" tinted by its colour, drawn here
    as the same soft disc in that colour."""
    emitter = Node(content=(0, 0), scale=0.5)
    defs, discs = [], []
    base = next(_ids) * 1000
    for i, (x, y, s, a, rgb) in enumerate(particles(), base):
        colour = "#%02x%02x%02x" % tuple(int(round(c * 255)) for c in rgb)
        defs.append('<radialGradient id="drop%d"><stop offset="0" stop-color="%s"/>'
                    '<stop offset="0.45" stop-color="%s" stop-opacity="0.85"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                    % (i, colour, colour, colour))
        discs.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="url(#drop%d)" opacity="%.3f"/>'
                     % (x, y, s / 2, i, max(0.0, min(1.0, a))))
    emitter.extra = "<defs>%s</defs>%s" % ("".join(defs), "".join(discs))
    return emitter


class Splinter:
    """The splinter scene's node tree in one state."""

    def __init__(self, height, patient, step):
        self.height = height
        self.p = patient
        self.step = step
        D = size("tool_desk.png")
        self.D = D
        self.hand = nodes.layer(height, "middle_bottom")
        self.desk = nodes.layer(height, "middle_bottom")
        self.top = nodes.layer(height, "middle_top")
        self.hint = nodes.layer(height, "middle_bottom")
        self.build()

    def build(self):
        s, D = self.step, self.D
        k = STEPS.index(s)
        # top strip and next button
        _, sh = size("ui_advert.png")
        self.top.add(Node("ui_advert.png", (0, 480), anchor=(0, 1)))
        nw, nh = size("next1.png")
        if s == "done":
            self.top.add(Node("next1.png", (320 - 0.5 * nw, 480 - sh - 0.5 * nh)))
        # desk
        self.desk.add(Node("tool_desk.png", (160, 38.4)))
        # hand
        fname = "character_%d_shouzhi.png" % self.p
        Fw, Fh = size(fname)
        finger = self.hand.add(Node(fname, (Fw, D[1] + 0.7 * Fh), anchor=(1, 1)))
        s2 = "character_%d_shouzhi_2.png" % self.p
        s2w, _ = size(s2)
        self.hand.add(Node(s2, (Fw + 0.5 * s2w, finger.pos[1] - 0.5 * Fh)))
        Z1w, Z1h = size("character_zhaci_1.png")
        Z4w, Z4h = size("character_zhaci_4.png")
        Z5w, Z5h = size("character_zhaci_5.png")
        Bw, Bh = size("character_zhaci_bd.png")
        c = (0.42 * Fw, Fh - 0.5 * Z1h)
        fade = lambda start, end: start + (end - start) * 0.5  # noqa: E731  (a fade caught halfway)
        o1 = {"spray": fade(160, 0)}.get(s, 160 if k < 4 else 0)
        o3 = {"spray": 128}.get(s, 255 if k < 4 else 0)
        o6 = {"spray": 128, "tweezers": 128}.get(s, 255 if k < 6 else 0)
        o5 = {"tweezers": 128}.get(s, 255 if k > 6 else 0)
        ov1 = finger.add(Node("character_zhaci_1.png", c, opacity=o1, z=2))
        finger.add(Node("character_zhaci_2.png", c, opacity=o1, z=3))
        ov6 = finger.add(Node("character_zhaci_6.png", c, opacity=o6, z=1))
        ov1.add(Node("character_zhaci_3.png", (0.58 * Z1w, 0.45 * Z1h), opacity=o3, z=0))
        self.grip_world = None
        if k < 4:
            spl = finger.add(Node("character_zhaci_4.png", (0.42 * Fw, Fh - 0.52 * Z1h), z=2))
            arms = {"pincers": 80, "shake": 255, "arrows": 255}.get(s, 0)
            grip = (0.5 * Z4w, 0.58 * Z4h)
            spl.add(Node("tool_qianzi2.png", grip, anchor=(0.5, 1), rotation=30, scale=0.5,
                         opacity=arms, z=-1))
            spl.add(Node("tool_qianzi1.png", grip, anchor=(0.5, 1), rotation=30, scale=0.5,
                         opacity=arms, z=2))
            # world position of the grip (the hand layer sits at the frame's origin here)
            fx0, fy0 = finger.pos[0] - Fw, finger.pos[1] - Fh
            self.grip_world = (fx0 + spl.pos[0] - Z4w / 2 + grip[0],
                               fy0 + spl.pos[1] - Z4h / 2 + grip[1])
            if s == "arrows":
                qw, qh = size("tool_qianzi2.png")
                spl.add(Node("tool_jt_1.png", (grip[0] - 0.6 * qw, grip[1] - 12), z=2))
                spl.add(Node("tool_jt_2.png", (grip[0] + 0.6 * qw, grip[1] + 0.2 * qh - 12), z=2))
        finger.add(Node("character_zhaci_bd.png", (c[0] + 0.37 * Bw, c[1] - 0.1 * Bh), scale=0.97,
                        opacity=165 if s == "plaster" else 0, z=0))
        finger.add(Node("character_zhaci_5.png", (0.42 * Fw, Fh - 0.5 * Z5h), opacity=o5, z=3))
        if s == "done":
            finger.add(Node("character_zhaci_bd.png", (c[0] + 0.37 * Bw, c[1] - 0.1 * Bh),
                            scale=0.97, z=5))
        # drops on the wound
        Z6w, Z6h = size("character_zhaci_6.png")
        if s == "wipe":
            for i, (fx, fy) in enumerate(((0.57, 0.75), (0.7, 0.6), (0.53, 0.3))):
                ov6.add(Node("character_%d_hanzhu.png" % self.p, (fx * Z6w, fy * Z6h), z=11,
                             opacity=60 if i == 1 else 255, scale=(1, 0.55) if i == 1 else 1))
        # tools
        if k < 2:
            pin = self.desk.add(Node("tool_qianzi1.png", (0.23 * D[0], 1.1 * D[1]), anchor=(0.5, 1),
                                     rotation=35, scale=0.45 if s == "start" else 0.4, z=1))
            qw, qh = size("tool_qianzi1.png")
            pin.add(Node("tool_qianzi2.png", (0.5 * qw, 0.5 * qh), z=-1))
            if s == "pincers":
                pin.pos = self.grip_world
        bw, bh = size("tool_penshui.png")
        if k < 5:
            bottle = self.desk.add(Node("tool_penshui.png", (0.48 * D[0], 1.1 * D[1]),
                                        anchor=(1, 1), z=1))
            if s == "spray":
                # held by its anchor (the nozzle's corner) over the middle of overlay 1, so
                # the nozzle is left of the wound and the body beside the finger
                bottle.pos = (finger.pos[0] - Fw + c[0], finger.pos[1] - 0.3 * Z1h)
                emitter = spray_node()
                emitter.pos = (0.95 * bw, 0.98 * bh)
                bottle.add(emitter, z=-1)
        cw, ch = size("tool_chouzhi.png")
        if k < 6:
            self.desk.add(Node("tool_chouzhi.png", (0.75 * D[0], D[1] - 0.5 * ch), z=1,
                               scale=0.9 if s == "wipe" else 1))
        if s == "wipe":
            # the tissue in hand, over the middle drop
            tx = finger.pos[0] - Fw + c[0] - Z6w / 2 + 0.7 * Z6w
            ty = finger.pos[1] - Fh + c[1] - Z6h / 2 + 0.6 * Z6h
            self.desk.add(Node("tool_zhijin.png", (tx + 6, ty - 4), z=1))
        if k >= 6:
            tw = (0.3 * D[0], D[1])
            if s == "tweezers":
                wx = finger.pos[0] - Fw + c[0] - Z1w / 2
                wy = finger.pos[1] - Fh + c[1] - Z1h / 2
                tw = (wx + 0.72 * Z1w, wy + 0.62 * Z1h)
            if s in ("tweezers",):
                self.desk.add(Node("tool_niezi.png", tw, anchor=(0.5, 1), scale=0.8))
            pl = (0.6 * D[0], 0.5 * D[1])
            if s == "plaster":
                wx = finger.pos[0] - Fw + c[0]
                wy = finger.pos[1] - Fh + c[1]
                pl = (wx + 30, wy - 6)
            if s != "done":
                self.desk.add(Node("tool_chuangketie.png", pl, scale=0.9))
        # the shake hint on the pop layer
        if s == "shake":
            _, t1h = size("tip1.png")
            self.hint.add(Node("tip1.png", (160, 240 + 0.25 * t1h * 0.6)))
            self.hint.add(Node("tip2.png", (160, 240 + 0.8 * t1h)))

    def layers(self):
        # scene order: background, (scene layer), hand, desk, top, hint
        return [self.hand, self.desk, self.top, self.hint]


STEPS = ["start", "pincers", "shake", "arrows", "spray", "wipe", "tweezers", "plaster", "done"]
LABELS = {
    "start": "1 Drag the pincers to the splinter",
    "pincers": "1 Pincers over it (preview)",
    "shake": "2 Shake! (tip1 bobbing, tip2)",
    "arrows": "2 Pincers' arrow hint, if shown",
    "spray": "3 Spray: water.plist, fades",
    "wipe": "4 Tissue wipes the drops",
    "tweezers": "5 Antiseptic on the wound",
    "plaster": "6 Plaster over it (preview 165)",
    "done": "6 Stuck: next button",
}


# --- Result scene ------------------------------------------------------------------------------

def result(height, patient, complaint, pressed=None):
    star_positions = [(0.12, 0.55), (0.84, 0.66), (0.3, 0.9), (0.7, 0.22), (0.9, 0.4)]
    star_scales = [1.0, 0.7, 0.45, 0.85, 0.3]
    picture_layer = nodes.layer(height, "right_bottom")
    buttons = nodes.layer(height, "right_bottom")
    draw = nodes.layer(height, "left_top")
    strip = nodes.layer(height, "left_top")
    stars = nodes.layer(height, "left_top")
    pic = picture_layer.add(Node(content=(320, 480), pos=(160, 240), anchor=(0.5, 0.5)), z=1)
    name = ("character_%d_shenti.png" % patient if complaint == 4
            else "character_%d_shenti_%d.png" % (patient, complaint))
    body = pic.add(Node(name, (160, 0), anchor=(0.5, 0)), z=5)
    W, H = body.w, body.h
    # the still, happy face
    faces = rig.boxes(patient, 2, nose=False)
    for part in ["brow_l", "brow_r", "eye_l", "ball_l", "eye_r", "ball_r", "mouth"]:
        if part not in faces:
            continue
        file, x, y, w, h = faces[part]
        body.add(Node(file, (x, H - y - h), anchor=(0, 0)))
    if complaint == 2:
        body.add(Node("zhaci_bd.png", (0.803125 * W, 0.507292 * H), anchor=(0, 0)))
        body.scale = (-1, 1)
    if complaint == 3:
        gb = body.add(Node("character_%d_gb_2.png" % patient, (0.1125 * W, 0.32396 * H),
                           anchor=(0, 0)))
        gb.add(Node("character_%d_bz.png" % patient, (0.13 * gb.w, 0.07 * gb.h)))
    strip.add(Node("ui_advert.png", (0, 480), anchor=(0, 1)))
    for i, name in enumerate(("home", "camera", "email")):
        pic_name = "%s%d.png" % (name, 2 if pressed == name else 1)
        w, h = size(pic_name)
        x = (0.52 * w, 160, 320 - 0.52 * w)[i]
        buttons.add(Node(pic_name, (x, 0.52 * h)))
    dw, _ = size("ui_draw_button1.png")
    draw.add(Node("ui_draw_button_bg.png", (0.5 * dw, 393.6), rotation=10))
    draw.add(Node("ui_draw_button%d.png" % (2 if pressed == "draw" else 1), (0.5 * dw, 393.6)))
    for (fx, fy), sc in zip(star_positions, star_scales):
        stars.add(Node("ui_gy.png", (320 * fx, 480 * fy), scale=sc))
    # scene order and z: picture 0, buttons 3, draw 3, strip 10, stars 2
    return [picture_layer, stars, buttons, draw, strip]


def main():
    out = []
    x0, y0 = 20, 50
    for i, s in enumerate(STEPS):
        patient = (1, 2, 3, 4, 1, 2, 3, 4, 1)[i]
        out.append(nodes.frame_svg(x0 + (i % 5) * 340, y0 + (i // 5) * 540, 480, LABELS[s],
                                   Splinter(480, patient, s).layers(), "bg_zhaci.png"))
    out.append(nodes.frame_svg(x0 + 4 * 340, y0 + 540, SHORT, "3:4: shake hint",
                               Splinter(SHORT, 2, "shake").layers(), "bg_zhaci.png"))
    ry = y0 + 2 * 540
    for c in range(1, 5):
        pressed = "camera" if c == 4 else None
        out.append(nodes.frame_svg(x0 + (c - 1) * 340, ry, 480,
                                   "Result: %s, complaint %d%s" % (
                                       rig.NAMES[c].capitalize(), c,
                                       ", camera pressed" if pressed else ""),
                                   result(480, c, c, pressed), "bg_kanbing_end_start.png"))
    out.append(nodes.frame_svg(x0 + 4 * 340, ry, TALL, "Result 9:16: Amy, bite, draw pressed",
                               result(TALL, 2, 3, "draw"), "bg_kanbing_end_start.png"))
    out.append(nodes.frame_svg(x0, ry + 640, TALL, "9:16: spraying",
                               Splinter(TALL, 3, "spray").layers(), "bg_zhaci.png"))
    out.append(nodes.frame_svg(x0 + 340, ry + 640, TALL, "9:16: stuck",
                               Splinter(TALL, 4, "done").layers(), "bg_zhaci.png"))
    # the other patients with complaints 1 to 3 (bodies shared with the examination room)
    for i, c in enumerate((1, 2, 3)):
        p = c % 4 + 1
        out.append(nodes.frame_svg(x0 + (2 + i) * 340, ry + 640, 480,
                                   "Result: %s, complaint %d" % (rig.NAMES[p].capitalize(), c),
                                   result(480, p, c), "bg_kanbing_end_start.png"))
    w, h = 1720, 2370
    print('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
          % (w * 0.6, h * 0.6, w, h))
    print('<rect width="%g" height="%g" fill="#f6efe6"/>' % (w, h))
    print("\n".join(out))
    print("</svg>")


if __name__ == "__main__":
    main()
