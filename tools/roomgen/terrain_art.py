#!/usr/bin/env python3
"""Paints the terrain strips the rooms use: ground tiles, ramps and door
openings, one look per area, into assets/sprites/ (frames side by side).

    python3 tools/roomgen/terrain_art.py

spr_ground: 20x20, four frames a look (three top tiles, one fill), looks in
the order of roomgen.LOOKS. spr_ramp: 20x20 rising to the right, one frame a
look. spr_door: 20x46 with its box the top 20 rows; frame 0 empty (edge doors),
1 an opening in the scenery with a ladder down to the path, 2 a house door.
"""

import os
import random
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
T = 20

# (top, top highlight, fill, speck) by look: woods, town, hills, forest, indoor, dark.
PALETTES = [
    ((46, 84, 60), (92, 140, 96), (30, 34, 46), (52, 60, 70)),       # woods: moss over dark earth
    ((92, 84, 112), (150, 140, 170), (48, 42, 66), (70, 62, 92)),    # town: cobbles over stone
    ((150, 120, 70), (200, 170, 100), (78, 58, 52), (104, 80, 66)),  # hills: dry grass over rock
    ((24, 104, 100), (60, 170, 150), (14, 30, 38), (28, 52, 58)),    # forest: teal moss over soil
    ((120, 80, 52), (170, 120, 80), (60, 38, 30), (84, 56, 40)),     # indoor: floorboards
    ((20, 20, 24), (40, 40, 48), (8, 8, 10), (16, 16, 20)),          # dark
]


def png(path, w, h, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


class Strip:
    def __init__(self, frames):
        self.w, self.h = frames * T, T
        self.px = [0] * (self.w * self.h * 4)

    def set(self, frame, x, y, rgb, a=255):
        if 0 <= x < T and 0 <= y < T:
            i = (y * self.w + frame * T + x) * 4
            self.px[i:i + 4] = [max(0, min(255, int(c))) for c in rgb] + [a]

    def save(self, name):
        png(os.path.join(ROOT, "assets", "sprites", name + ".png"), self.w, self.h, self.px)


def shade(rgb, k):
    return tuple(c * k for c in rgb)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ground():
    s = Strip(4 * len(PALETTES))
    for look, (top, hi, fill, speck) in enumerate(PALETTES):
        rnd = random.Random(look)
        for v in range(3):
            f = look * 4 + v
            # The top band: a bright lip, the surface colour fading into the fill.
            edge = [3 + rnd.randint(0, 2) for _ in range(T)]
            for x in range(T):
                for y in range(T):
                    if y == 0:
                        c = hi
                    elif y < edge[x]:
                        c = mix(top, hi, 0.25 if (x + y + v) % 5 == 0 else 0)
                    elif y < edge[x] + 5:
                        c = mix(top, fill, (y - edge[x]) / 5)
                    else:
                        c = fill
                    s.set(f, x, y, c)
            if look == 1 or look == 4:  # cobbles and boards: seams
                for y in range(1, 6):
                    s.set(f, (7 * v + 9) % T, y, shade(top, 0.6))
                for x in range(T):
                    s.set(f, x, 6, mix(top, fill, 0.8))
            for _ in range(6):  # specks of stone or root in the earth
                x, y = rnd.randrange(T), rnd.randrange(8, T)
                s.set(f, x, y, speck)
            if look in (0, 3):  # tufts of grass over the lip
                for _ in range(2):
                    x = rnd.randrange(1, T - 1)
                    s.set(f, x, 0, mix(hi, (255, 255, 255), 0.2))
        # The fill: flat, so that it stretches without seams.
        for x in range(T):
            for y in range(T):
                s.set(look * 4 + 3, x, y, fill)
    s.save("spr_ground")


def ramp():
    s = Strip(len(PALETTES))
    for look, (top, hi, fill, _) in enumerate(PALETTES):
        for x in range(T):
            surface = T - 1 - x  # the top edge at this column
            for y in range(surface, T):
                d = y - surface
                c = hi if d == 0 else top if d < 4 else mix(top, fill, min(1, (d - 4) / 5))
                s.set(look, x, y, c)
    s.save("spr_ramp")


DOOR_H = 46  # the box is the top 20 rows; a ladder below reaches the ground


def door():
    s = Strip(3)
    s.h = DOOR_H
    s.px = [0] * (s.w * s.h * 4)

    def put(f, x, y, rgb, a=255):
        if 0 <= x < T and 0 <= y < DOOR_H:
            i = (y * s.w + f * T + x) * 4
            s.px[i:i + 4] = [max(0, min(255, int(c))) for c in rgb] + [a]

    # 1: a dark opening with a rim of light stone, a ladder down to the path.
    for x in range(T):
        for y in range(T):
            rx = abs(x - 9.5) / 10
            inside = rx < 0.85 and (y > 6 or (x - 9.5) ** 2 + (y - 7) ** 2 < 8.5 ** 2)
            rim = rx < 1.0 and (y > 5 or (x - 9.5) ** 2 + (y - 7) ** 2 < 10 ** 2)
            if inside:
                put(1, x, y, mix((10, 8, 16), (30, 24, 40), y / T))
            elif rim:
                put(1, x, y, (90, 84, 100), 200)
    for y in range(T - 1, DOOR_H):
        put(1, 5, y, (110, 80, 50))
        put(1, 14, y, (110, 80, 50))
        if (y - T) % 5 == 1:
            for x in range(6, 14):
                put(1, x, y, (140, 104, 64))
    # 2: a wooden house door with a knob, on the ground.
    for x in range(2, 18):
        for y in range(DOOR_H - 40, DOOR_H):
            c = (110, 70, 44) if (x - 2) % 5 else (80, 50, 32)
            if x in (2, 17) or y == DOOR_H - 40:
                c = (60, 40, 28)
            put(2, x, y, c)
    put(2, 14, DOOR_H - 18, (230, 200, 120))
    s.save("spr_door")


class Picture:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = list(fill) * (w * h)

    def rect(self, x1, y1, x2, y2, rgb):
        for y in range(max(0, y1), min(self.h, y2)):
            for x in range(max(0, x1), min(self.w, x2)):
                self.px[(y * self.w + x) * 3:(y * self.w + x) * 3 + 3] = [max(0, min(255, int(c))) for c in rgb]

    def save(self, number):
        rgba = []
        for i in range(0, len(self.px), 3):
            rgba += self.px[i:i + 3] + [255]
        folder = os.path.join(ROOT, "assets", "backgrounds")
        os.makedirs(folder, exist_ok=True)
        png(os.path.join(folder, f"bg_{number}.png"), self.w, self.h, rgba)


def interior(number, wall, trim, window_sky, shelves):
    """A room's back wall, 320x240 and tiling sideways: planks, a beam, two
    windows on the night, a wainscot down to the floor line (y 220)."""
    rnd = random.Random(number)
    p = Picture(320, 240, wall)
    for x in range(0, 320, 16):  # planks
        p.rect(x, 0, x + 16, 220, shade(wall, 0.9 + 0.2 * rnd.random()))
        p.rect(x, 0, x + 1, 220, shade(wall, 0.7))
    p.rect(0, 0, 320, 14, shade(trim, 0.8))  # the beam under the ceiling
    p.rect(0, 14, 320, 16, shade(trim, 0.5))
    for wx in (40, 200):  # windows
        p.rect(wx - 3, 57, wx + 63, 123, shade(trim, 0.6))
        p.rect(wx, 60, wx + 60, 120, window_sky)
        for sx, sy in ((wx + 12, 72), (wx + 44, 66), (wx + 30, 96)):
            p.rect(sx, sy, sx + 1, sy + 1, (220, 220, 200))
        p.rect(wx + 29, 60, wx + 31, 120, shade(trim, 0.6))
        p.rect(wx, 89, wx + 60, 91, shade(trim, 0.6))
        p.rect(wx - 6, 123, wx + 66, 127, trim)  # sill
    if shelves:  # a shelf of bottles and jars between the windows
        p.rect(120, 96, 184, 100, trim)
        for bx in range(124, 182, 8):
            c = rnd.choice([(60, 120, 80), (140, 60, 50), (200, 170, 90), (70, 90, 150)])
            h = rnd.randint(10, 18)
            p.rect(bx, 96 - h, bx + 5, 96, c)
            p.rect(bx + 1, 96 - h - 3, bx + 4, 96 - h, shade(c, 0.7))
    p.rect(0, 160, 320, 164, trim)  # wainscot rail
    p.rect(0, 164, 320, 220, shade(wall, 0.6))
    for x in range(0, 320, 32):
        p.rect(x + 4, 170, x + 28, 214, shade(wall, 0.7))
    p.rect(0, 220, 320, 240, shade(wall, 0.4))
    p.save(number)


def shore(number):
    """The sea by night: sky, a low moon, the sea with its moonlit path,
    320x240 and tiling sideways; the beach line at y 220."""
    rnd = random.Random(number)
    p = Picture(320, 240, (14, 12, 34))
    for y in range(0, 150):
        p.rect(0, y, 320, y + 1, mix((10, 8, 30), (44, 36, 80), y / 150))
    for _ in range(40):
        x, y = rnd.randrange(320), rnd.randrange(110)
        p.rect(x, y, x + 1, y + 1, (200, 200, 220))
    for dy in range(-9, 10):  # the moon
        half = int((81 - dy * dy) ** 0.5)
        p.rect(230 - half, 70 + dy, 230 + half, 71 + dy, (236, 232, 200))
    for y in range(150, 220):
        t = (y - 150) / 70
        p.rect(0, y, 320, y + 1, mix((28, 40, 86), (16, 24, 58), t))
        if y % 6 == 0:
            for x in range(rnd.randrange(8), 320, 24 + rnd.randrange(8)):
                p.rect(x, y, x + 8 + rnd.randrange(6), y + 1, (70, 90, 150))
        width = int(4 + 16 * t)
        if y % 2 == 0:  # the moon's path: broken glints
            for x in range(230 - width, 230 + width, 5):
                if rnd.random() < 0.6:
                    p.rect(x, y, x + 2 + rnd.randrange(3), y + 1, mix((220, 220, 200), (70, 90, 140), t))
    p.rect(0, 214, 320, 220, (120, 130, 170))  # the surf
    p.rect(0, 220, 320, 240, (150, 120, 70))
    p.save(number)


if __name__ == "__main__":
    ground()
    ramp()
    door()
    interior(30, (92, 62, 52), (150, 104, 70), (26, 30, 64), False)   # a home
    interior(31, (64, 44, 40), (120, 80, 50), (20, 24, 52), True)     # the bar, the shops
    shore(32)
    print("terrain strips written to assets/sprites/")
