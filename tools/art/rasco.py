#!/usr/bin/env python3
"""Draws Rasco's strips: a grey, shaggy wolf of the hills who walks upright,
facing right, 30 x 36 a frame, his feet on the bottom row and his middle at
x 15 (the sprites' x origin, so that a turn does not move him).

    python3 tools/art/rasco.py          # writes assets/sprites/sprite_170.png ... sprite_175.png

Each pose is built from a few body parts (tail, legs, coat, arms, head),
painted back to front; every part is shaded from the upper left (light on
its upper-left edge, shadow on its lower-right one) and the figure gets a
one-pixel outline a shade darker than the hills' dusk.
"""
import math
import os
import struct
import sys
import zlib

W, H = 30, 36
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")

OUTLINE = (44, 36, 58)
FUR = {"dark": (84, 80, 100), "mid": (128, 126, 140), "light": (174, 172, 184)}
BACK = {"dark": (64, 60, 80), "mid": (98, 94, 112), "light": (128, 126, 140)}  # the far limbs
CREAM = {"dark": (170, 160, 150), "mid": (214, 206, 190), "light": (236, 230, 216)}
# The same fur for the parts drawn over the coat: copies, so that where one
# part lies over another its edge is shaded as the figure's own edge is.
HEAD, ARM, LEG = dict(FUR), dict(FUR), dict(FUR)
EYE, PUPIL, NOSE, PINK, CLAW = (238, 186, 72), (40, 30, 36), (28, 24, 34), (196, 112, 132), (236, 232, 216)
HURT_EYE = (250, 250, 250)


class Canvas:
    def __init__(self):
        self.part = [[None] * W for _ in range(H)]  # the part that owns each pixel, back to front
        self.extra = {}  # single pixels painted over the shading (eyes, nose, claws)

    def put(self, x, y, tone):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.part[y][x] = tone

    def ellipse(self, cx, cy, rx, ry, tone):
        for y in range(H):
            for x in range(W):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.part[y][x] = tone

    def limb(self, x1, y1, x2, y2, r, tone):
        """A thick stroke: discs of radius r along the segment."""
        n = max(2, int(math.hypot(x2 - x1, y2 - y1) * 2))
        for i in range(n + 1):
            t = i / n
            cx, cy = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            for y in range(int(cy - r) - 1, int(cy + r) + 2):
                for x in range(int(cx - r) - 1, int(cx + r) + 2):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < W and 0 <= y < H:
                        self.part[y][x] = tone

    def poly(self, pts, tone):
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(H, int(max(ys)) + 1)):
            for x in range(W):
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    (xi, yi), (xj, yj) = pts[i], pts[j]
                    if (yi > y + 0.5) != (yj > y + 0.5) and x + 0.5 < (xj - xi) * (y + 0.5 - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    self.part[y][x] = tone

    def dot(self, x, y, colour):
        self.extra[(int(round(x)), int(round(y)))] = colour

    def pixels(self):
        """Shaded colours with the outline, as rows of RGBA."""
        filled = lambda x, y: 0 <= x < W and 0 <= y < H and self.part[y][x] is not None
        same = lambda x, y, t: filled(x, y) and self.part[y][x] is t
        out = []
        for y in range(H):
            row = []
            for x in range(W):
                t = self.part[y][x]
                if t is None:
                    edge = any(filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    row.append(OUTLINE + (255,) if edge else (0, 0, 0, 0))
                    continue
                if not same(x - 1, y, t) or not same(x, y - 1, t):
                    c = t["light"]
                elif not same(x + 1, y, t) or not same(x, y + 1, t) or not same(x + 1, y + 1, t):
                    c = t["dark"]
                else:
                    c = t["mid"]
                row.append(c + (255,))
            out.append(row)
        for (x, y), c in self.extra.items():
            if 0 <= x < W and 0 <= y < H:
                out[y][x] = c + (255,)
        return out


def tail(c, wag=0.0, lift=0.0):
    # Bushy, from the small of the back down and out behind him.
    for i, (x, y, r) in enumerate(((9, 22, 2.2), (7, 23.5, 2.6), (5, 24 - lift, 2.8), (3.6, 22.5 - lift * 1.5, 2.4))):
        c.ellipse(x - wag * i * 0.3, y - wag * i * 0.6, r, r * 0.9, FUR)
    c.dot(2.5 - wag * 0.9, 21 - lift * 1.5 - wag * 1.8, CREAM["light"])  # its pale tip


def head(c, hx, hy, mood="calm", tilt=0.0):
    """Head with the muzzle pointing right; (hx, hy) the skull's middle."""
    c.poly([(hx - 2, hy - 3), (hx - 1.5, hy - 8), (hx + 1.5, hy - 3)], BACK)  # far ear
    c.poly([(hx + 1, hy - 3), (hx + 3, hy - 8.5 + tilt), (hx + 4.5, hy - 2.5)], HEAD)  # near ear
    c.ellipse(hx, hy, 4.6, 4.0, HEAD)
    c.poly([(hx + 2, hy - 2 + tilt), (hx + 8.5, hy + 0.5 + tilt), (hx + 8, hy + 2.5 + tilt), (hx + 2, hy + 3)], HEAD)
    c.ellipse(hx + 4.5, hy + 2.2 + tilt * 0.5, 3.2, 1.3, CREAM)  # the pale jaw
    c.dot(hx + 3, hy - 4.5 + tilt, PINK)
    c.dot(hx + 8.6, hy + 0.8 + tilt, NOSE)
    c.dot(hx + 8, hy + 0.5 + tilt, NOSE)
    if mood == "calm":
        c.dot(hx + 2.5, hy - 0.8 + tilt, EYE)
        c.dot(hx + 3.5, hy - 0.8 + tilt, PUPIL)
        c.dot(hx + 2.5, hy - 1.8 + tilt, OUTLINE)  # a low brow: he glowers
        c.dot(hx + 3.5, hy - 1.6 + tilt, OUTLINE)
    elif mood == "angry":
        c.dot(hx + 2.5, hy - 0.8 + tilt, EYE)
        c.dot(hx + 3.5, hy - 0.6 + tilt, PUPIL)
        c.dot(hx + 2, hy - 2 + tilt, OUTLINE)
        c.dot(hx + 3, hy - 1.8 + tilt, OUTLINE)
        c.dot(hx + 4, hy - 1.4 + tilt, OUTLINE)
        c.dot(hx + 6, hy + 2 + tilt, CLAW)  # a bared fang
    elif mood == "hurt":
        c.dot(hx + 2, hy - 1.5 + tilt, OUTLINE)  # squeezed shut: ><
        c.dot(hx + 3, hy - 0.8 + tilt, OUTLINE)
        c.dot(hx + 2, hy + 0 + tilt, OUTLINE)
        c.dot(hx + 6, hy + 2.5 + tilt, PINK)  # the mouth open
        c.dot(hx + 7, hy + 2.5 + tilt, PINK)
    elif mood == "happy":
        c.dot(hx + 2, hy - 0.6 + tilt, OUTLINE)  # closed in a smile: ^
        c.dot(hx + 3, hy - 1.4 + tilt, OUTLINE)
        c.dot(hx + 4, hy - 0.6 + tilt, OUTLINE)
        c.dot(hx + 5, hy + 1.5 + tilt, PINK)
    elif mood == "dead":
        c.dot(hx + 2, hy - 1.5, OUTLINE)
        c.dot(hx + 3, hy - 0.5, OUTLINE)
        c.dot(hx + 3, hy - 1.5, OUTLINE)
        c.dot(hx + 2, hy - 0.5, OUTLINE)


def coat(c, bx, by, puff=0.0):
    """The shaggy grey coat: a body with a ragged hem, and the pale chest."""
    c.ellipse(bx, by, 5.6 + puff, 6.6 + puff * 0.6, FUR)
    for i, dx in enumerate((-4, -2, 0, 2, 4)):
        c.poly([(bx + dx - 1.2, by + 4), (bx + dx + 0.2, by + 8 + (i % 2)), (bx + dx + 1.4, by + 4)], FUR)
    c.ellipse(bx + 2.8, by - 1, 2.0 + puff * 0.5, 4.0, CREAM)


def legs(c, bx, by, front=0.0, back=0.0, lift_f=0.0, lift_b=0.0):
    """Two legs from the hips to the feet on row 35; `front`/`back` move the feet in x."""
    c.limb(bx - 2, by + 5, bx - 2.5 + back, 33.5 - lift_b, 1.9, BACK)
    c.ellipse(bx - 1.5 + back, 34.6 - lift_b, 2.6, 1.3, BACK)
    c.limb(bx + 1, by + 5, bx + 1.5 + front, 33.5 - lift_f, 2.0, LEG)
    c.ellipse(bx + 2.5 + front, 34.6 - lift_f, 2.7, 1.3, LEG)


def arm(c, sx, sy, px, py, near=True, claws=True):
    c.limb(sx, sy, px, py, 1.6 if near else 1.4, ARM if near else BACK)
    if claws:
        c.dot(px + 1.8, py + 0.6, CLAW)
        c.dot(px + 1.2, py + 1.6, CLAW)


def standing(c, bob=0.0, front=0.0, back=0.0, lift_f=0.0, lift_b=0.0, mood="calm", arm_swing=0.0, wag=0.0):
    bx, by = 14, 21 + bob
    tail(c, wag)
    legs(c, bx, by, front, back, lift_f, lift_b)
    arm(c, bx - 1, by - 4, bx - 2 - arm_swing, by + 3, near=False, claws=False)
    coat(c, bx, by)
    head(c, bx + 2.5, by - 10, mood)
    arm(c, bx + 2, by - 4, bx + 4 + arm_swing, by + 3)


def frames_idle():
    out = []
    for f in range(4):
        c = Canvas()
        standing(c, bob=(0, 0, 1, 1)[f], wag=(0, 1, 2, 1)[f] * 0.5)
        out.append(c)
    return out


def frames_walk():
    out = []
    steps = ((3, -3, 0, 1), (1, -1, 1, 0), (-3, 3, 1, 0), (-1, 1, 0, 1))
    for f, (fr, bk, lf, lb) in enumerate(steps):
        c = Canvas()
        standing(c, bob=(0, 1, 0, 1)[f], front=fr, back=bk, lift_f=lf, lift_b=lb, mood="angry",
                 arm_swing=-fr * 0.6, wag=(f % 2) * 1.0)
        out.append(c)
    return out


def frames_hurt():
    # 0: knocked back, the head thrown up; 1: stomped flat.
    a = Canvas()
    bx, by = 13, 22
    tail(a, 2, 2)
    legs(a, bx, by, 2, -2)
    arm(a, bx - 1, by - 4, bx - 5, by - 8, near=False, claws=False)
    coat(a, bx, by)
    head(a, bx + 1, by - 10, "hurt", tilt=-1.5)
    arm(a, bx + 2, by - 4, bx + 6, by - 9)
    b = Canvas()
    bx, by = 14, 27
    tail(b, 0, -2)
    b.ellipse(bx - 3, 34, 3, 1.6, BACK)
    b.ellipse(bx + 3, 34, 3, 1.6, FUR)
    b.ellipse(bx, by + 1, 7.5, 5.0, FUR)
    b.ellipse(bx + 3, by + 1, 2.5, 3.0, CREAM)
    head(b, bx + 2, by - 6, "hurt", tilt=1)
    return [a, b]


def frames_dead():
    c = Canvas()
    # On his back, the muzzle up to the right, paws in the air.
    c.ellipse(6, 32, 3, 2, FUR)  # tail
    c.limb(11, 30, 9, 25, 1.6, BACK)
    c.limb(15, 30, 15, 25, 1.6, FUR)
    c.ellipse(14, 32, 8, 3.4, FUR)
    c.ellipse(15, 30.5, 4, 1.6, CREAM)
    c.limb(19, 30, 22, 26, 1.4, FUR)
    c.ellipse(23.5, 31.5, 4, 3.2, FUR)
    c.poly([(25, 29), (29, 27), (29.5, 29), (26, 31)], FUR)
    c.dot(29, 27.5, NOSE)
    c.poly([(20, 33), (18, 35.5), (22, 34)], FUR)  # an ear flopped down
    c.dot(24, 30.5, OUTLINE)
    c.dot(25, 31.5, OUTLINE)
    c.dot(25, 30.5, OUTLINE)
    c.dot(24, 31.5, OUTLINE)
    return [c]


def frames_spared():
    out = []
    for f in range(2):
        c = Canvas()
        bx, by = 14, 21 + f * 0.5
        tail(c, wag=(3 if f == 0 else -1), lift=2)
        legs(c, bx, by, 1, -1)
        arm(c, bx - 1, by - 4, bx - 3, by + 2, near=False, claws=False)
        coat(c, bx, by, puff=1.0)  # his fur puffed up: flattered
        head(c, bx + 2.5, by - 10.5, "happy")
        arm(c, bx + 2, by - 4, bx + 2, by + 1, claws=False)  # paws tucked in
        out.append(c)
    return out


def frames_attack():
    out = []
    # wind-up, the swipe, the follow-through
    poses = ((-1.5, (0, -9), "angry", -1, 0), (1.5, (9, -3), "angry", 2, 0), (2.5, (8, 3), "angry", 3, -1))
    for lean, (ax, ay), mood, step, bob in poses:
        c = Canvas()
        bx, by = 14 + lean * 0.6, 21 + bob
        tail(c, 1)
        legs(c, bx, by, step, -step)
        arm(c, bx - 1, by - 4, bx - 4, by + 1, near=False, claws=False)
        coat(c, bx, by)
        head(c, bx + 2.5 + lean * 0.4, by - 10, mood)
        arm(c, bx + 2, by - 4, bx + 4 + ax, by + ay)
        if ax >= 8 and ay < 0:  # the claws' streak
            for k in range(3):
                c.dot(bx + 15, by - 6 + k * 2, CLAW)
                c.dot(bx + 14, by - 5 + k * 2, CLAW)
        out.append(c)
    return out


def write_png(path, frames):
    width = W * len(frames)
    rows = [[None] * width for _ in range(H)]
    for i, c in enumerate(frames):
        for y, row in enumerate(c.pixels()):
            for x, px in enumerate(row):
                rows[y][i * W + x] = px
    raw = b"".join(b"\0" + b"".join(bytes(px) for px in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, H, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


STRIPS = {170: frames_idle, 171: frames_walk, 172: frames_hurt, 173: frames_dead, 174: frames_spared,
          175: frames_attack}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    for number, make in STRIPS.items():
        write_png(os.path.join(out, "sprite_%d.png" % number), make())
