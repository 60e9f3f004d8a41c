#!/usr/bin/env python3
"""Paints the terrain strips the rooms use: ground tiles, ramps and door
openings, one look per area, into assets/sprites/ (frames side by side).

    python3 tools/roomgen/terrain_art.py

spr_ground: 20x20, four frames a look (three top tiles, one fill), looks in
the order of roomgen.LOOKS. spr_ramp: 20x20 rising to the right, one frame a
look. spr_door: 20x46 with its box the top 20 rows; frame 0 empty (edge doors),
1 an opening in the scenery with a ladder down to the path, 2 a house door.
spr_wall: the face of a room's end, one frame a look. spr_doorway: 40x64
pictures of what the doorways open in (see DOORWAYS).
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


def wall():
    """spr_wall: the face of a room's end, 20x20, one frame a look, facing
    right (a left end; the right end mirrors it): the fill with a lit rim,
    cracks or seams, and for indoors a post of the house's frame."""
    s = Strip(len(PALETTES))
    for look, (top, hi, fill, speck) in enumerate(PALETTES):
        rnd = random.Random(100 + look)
        for x in range(T):
            for y in range(T):
                if x >= T - 2:
                    c = hi
                elif x >= T - 6:
                    c = mix(top, fill, (T - 2 - x) / 4)
                else:
                    c = fill
                s.set(look, x, y, c)
        if look == 4:  # indoors: a post with a dark seam
            for y in range(T):
                s.set(look, T - 8, y, shade(top, 0.5))
        else:
            for _ in range(5):  # cracks and stones in the face
                x, y = rnd.randrange(T - 10, T - 2), rnd.randrange(T)
                s.set(look, x, y, speck)
                s.set(look, x - 1, (y + 1) % T, shade(speck, 0.8))
    s.save("spr_wall")

DW, DH = 40, 64  # a doorway picture: its foot on the ground line, centred on the doorway

# Doorway pictures by frame: what stands around the opening and its palette.
# (wall, wall light, door, door dark, light)
DOORWAYS = [
    ("house", (96, 88, 118), (132, 124, 156), (112, 72, 46), (74, 46, 30), (250, 200, 110)),   # 0 town house
    ("shop", (96, 88, 118), (132, 124, 156), (70, 92, 120), (46, 60, 84), (255, 214, 130)),    # 1 town shop
    ("stair", (86, 80, 108), (124, 116, 146), (18, 14, 28), (10, 8, 16), (230, 180, 100)),     # 2 stair, lane
    ("inside", (74, 50, 40), (118, 84, 62), (132, 88, 56), (88, 58, 36), (236, 196, 120)),     # 3 indoors
    ("village", (150, 116, 80), (196, 160, 110), (104, 66, 44), (70, 44, 30), (250, 200, 110)),  # 4 hills
    ("hut", (40, 70, 64), (70, 120, 104), (104, 70, 44), (70, 46, 30), (240, 210, 120)),       # 5 forest
]


def doorway():
    px = [0] * (DW * len(DOORWAYS) * DH * 4)

    def put(f, x, y, rgb, a=255):
        if 0 <= x < DW and 0 <= y < DH:
            i = (y * DW * len(DOORWAYS) + f * DW + x) * 4
            px[i:i + 4] = [max(0, min(255, int(c))) for c in rgb] + [a]

    def box(f, x1, y1, x2, y2, rgb, a=255):
        for y in range(y1, y2):
            for x in range(x1, x2):
                put(f, x, y, rgb, a)

    for f, (what, wall, light, door, dark, lamp) in enumerate(DOORWAYS):
        rnd = random.Random(f)
        # The wall around the opening: a panel with an outline a shade darker.
        top = 4 if what != "stair" else 14
        box(f, 2, top, DW - 2, DH, wall)
        for y in range(top, DH):
            put(f, 2, y, shade(wall, 0.7))
            put(f, DW - 3, y, shade(wall, 0.7))
        box(f, 2, top, DW - 2, top + 1, light)
        if what in ("house", "shop", "stair"):  # stones
            for y in range(top + 4, DH, 6):
                off = 0 if (y // 6) % 2 else 4
                for x in range(3 + off, DW - 3, 8):
                    put(f, x, y, shade(wall, 0.8))
                    put(f, x, y + 1, shade(wall, 0.8))
        elif what == "hut":  # logs
            for y in range(top + 3, DH, 5):
                box(f, 3, y, DW - 3, y + 1, shade(wall, 0.65))
        else:  # plaster or planks
            for _ in range(14):
                x, y = rnd.randrange(4, DW - 4), rnd.randrange(top + 2, DH - 2)
                put(f, x, y, shade(wall, 0.85))
        # The opening: 20 wide, 46 high, its foot on the ground.
        x1, x2, y1 = 10, 30, DH - 46
        box(f, x1 - 2, y1 - 2, x2 + 2, DH, shade(light, 0.9))  # the frame
        box(f, x1 - 1, y1 - 1, x2 + 1, DH, shade(wall, 0.55))
        if what == "stair":
            # A dark way with steps going down into it, a lamp on the arch.
            box(f, x1, y1, x2, DH, dark)
            for k, y in enumerate(range(DH - 4, y1 + 10, -6)):
                box(f, x1 + k, y, x2 - k, y + 2, shade(light, 0.45 - 0.05 * k))
            for x in range(x1 - 2, x2 + 2):  # the arch's round top
                d = abs(x - 19.5)
                for y in range(y1 - 6, y1):
                    if (d / 12) ** 2 + ((y1 - y) / 6) ** 2 < 1:
                        put(f, x, y, shade(light, 0.9))
            box(f, 19, top - 6 if top > 6 else 0, 21, top - 2 if top > 6 else 2, lamp)
        else:
            # A door of planks with a darker edge and a knob.
            box(f, x1, y1, x2, DH, door)
            for x in range(x1 + 4, x2, 5):
                box(f, x, y1, x + 1, DH, dark)
            box(f, x1, y1, x2, y1 + 1, dark)
            box(f, x1, DH - 1, x2, DH, dark)
            put(f, x2 - 4, DH - 22, (236, 210, 130))
            put(f, x2 - 4, DH - 21, (160, 130, 70))
            if what == "shop":  # a lit pane in the door and a striped awning
                box(f, x1 + 3, y1 + 4, x2 - 3, y1 + 18, lamp)
                box(f, x1 + 3, y1 + 10, x2 - 3, y1 + 11, dark)
                for x in range(0, DW):
                    c = (170, 60, 60) if (x // 4) % 2 else (230, 220, 200)
                    box(f, x, y1 - 9, x + 1, y1 - 4, c)
                    put(f, x, y1 - 4, shade(c, 0.7))
            else:  # a lit window over the door
                box(f, x1 + 5, y1 - 1 - 0, x2 - 5, y1, shade(wall, 0.55))
                box(f, 15, top + 2 if what != "inside" else top + 2, 25, top + 7, lamp)
                box(f, 19, top + 2, 21, top + 7, shade(wall, 0.55))
        box(f, 6, DH - 2, DW - 6, DH, shade(light, 0.8))  # the step
    png(os.path.join(ROOT, "assets", "sprites", "spr_doorway.png"), DW * len(DOORWAYS), DH, px)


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
    wall()
    doorway()
    interior(30, (92, 62, 52), (150, 104, 70), (26, 30, 64), False)   # a home
    interior(31, (64, 44, 40), (120, 80, 50), (20, 24, 52), True)     # the bar, the shops
    shore(32)
    print("terrain strips written to assets/sprites/")
