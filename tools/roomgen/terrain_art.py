#!/usr/bin/env python3
"""Paints the terrain strips the rooms use: ground tiles, ramps and door
openings, one look per area, into assets/sprites/ (frames side by side).

    python3 tools/roomgen/terrain_art.py

spr_ground: 20x20, four frames a look (three top tiles, one fill), looks in
the order of roomgen.LOOKS. spr_ramp: 20x20 rising to the right, one frame a
look. spr_door: 20x20, frame 0 empty (edge doors), 1 a dark opening in the
scenery, 2 a house door.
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


def door():
    s = Strip(3)
    # 1: a dark opening with a rim of light stone.
    for x in range(T):
        for y in range(T):
            rx = abs(x - 9.5) / 10
            inside = rx < 0.85 and (y > 6 or (x - 9.5) ** 2 + (y - 7) ** 2 < 8.5 ** 2)
            rim = rx < 1.0 and (y > 5 or (x - 9.5) ** 2 + (y - 7) ** 2 < 10 ** 2)
            if inside:
                s.set(1, x, y, mix((10, 8, 16), (30, 24, 40), y / T))
            elif rim:
                s.set(1, x, y, (90, 84, 100), 200)
    # 2: a wooden house door with a knob.
    for x in range(2, 18):
        for y in range(0, T):
            c = (110, 70, 44) if (x - 2) % 5 else (80, 50, 32)
            if x in (2, 17) or y == 0:
                c = (60, 40, 28)
            s.set(2, x, y, c)
    s.set(2, 14, 11, (230, 200, 120))
    s.save("spr_door")


if __name__ == "__main__":
    ground()
    ramp()
    door()
    print("terrain strips written to assets/sprites/")
