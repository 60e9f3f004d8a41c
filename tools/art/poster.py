#!/usr/bin/env python3
"""Draws the poster of room_town11 (sprite 390): Avery's hand-made notice of
the lost skeleton, 24 x 32 a frame, taped flat on the wall (frame 0), torn
loose (1), turning (2) and edge-on (3) as it flies; it turns about its middle.

    python3 tools/art/poster.py          # writes assets/sprites/sprite_390.png
"""
import os

from pngio import write_png

W, H, N = 24, 32, 4
paper = (232, 224, 204, 255)
light = (248, 242, 228, 255)
shade = (196, 186, 166, 255)
edge = (104, 92, 104, 255)
ink = (52, 44, 60, 255)
red = (170, 60, 60, 255)
tape = (214, 206, 150, 220)
clear = (0, 0, 0, 0)

def blank():
    return [[clear] * W for _ in range(H)]

def poster(img, left, right, top, bottom, fold=False):
    # the sheet with its outline
    for y in range(top, bottom + 1):
        l, r = left, right
        for x in range(l, r + 1):
            c = paper
            if x == l or x == r or y == top or y == bottom:
                c = edge
            elif x == r - 1 or y == bottom - 1:
                c = shade
            elif x == l + 1 or y == top + 1:
                c = light
            img[y][x] = c
    if fold:
        # the lower right corner folded over
        for k in range(5):
            for j in range(5 - k):
                img[bottom - k][right - j] = clear if j < 4 - k else edge
        for k in range(1, 5):
            img[bottom - k][right - (4 - k)] = edge
        for k in range(4):
            for j in range(4 - k):
                img[bottom - 4 + k][right - 4 + j] = shade if j > 0 else edge
    return img

def sketch(img, ox, oy, squeeze=1.0):
    # "LOST" heading marks, the skull, two lines of writing
    def put(x, y, c):
        xx = ox + int(round(x * squeeze))
        if 0 <= xx < W and 0 <= oy + y < H:
            img[oy + y][xx] = c
    for x in range(3, 17, 1):
        if x % 4 != 2:
            put(x, 2, red)
    skull = [
        "..####..",
        ".#....#.",
        "#.##.##.",
        "#.##.##.",
        "#......#",
        ".#.##.#.",
        "..#..#..",
        "..####..",
    ]
    for y, row in enumerate(skull):
        for x, ch in enumerate(row):
            if ch == "#":
                put(6 + x, 5 + y, ink)
    for y in (16, 18, 20):
        for x in range(3, 17):
            if (x + y) % 5 != 0:
                put(x, y, ink if y != 19 or x < 12 else paper)
    return img

frames = []
# 0: flat on the wall, taped at the top corners
f = poster(blank(), 1, 22, 2, 29)
sketch(f, 2, 5)
for x in range(0, 4):
    f[1][x + 1] = tape; f[2][x + 1] = tape
    f[1][19 + x] = tape; f[2][19 + x] = tape
frames.append(f)
# 1: torn loose, the corner folding
f = poster(blank(), 1, 22, 2, 29, fold=True)
sketch(f, 2, 5)
frames.append(f)
# 2: turning, narrower, the bottom curling in
f = poster(blank(), 4, 19, 3, 28)
sketch(f, 4, 5, 0.72)
frames.append(f)
# 3: nearly edge-on
f = poster(blank(), 9, 14, 3, 28)
for y in range(5, 26, 3):
    f[y][11] = ink
frames.append(f)

strip = [sum((frames[i][y] for i in range(N)), []) for y in range(H)]
write_png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "sprite_390.png"), strip)
