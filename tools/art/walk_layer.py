#!/usr/bin/env python3
"""Draws the near layer of the walk rooms (background 33): rolling slopes of
the hills in dusk violet with ochre grass on their crests and a few stones,
transparent above them, so the far ranges of background 27 show behind and
the two drift at their own speeds while the party walks. 320 x 240, and it
joins end to start, since it repeats across the strip.

    python3 tools/art/walk_layer.py      # writes assets/backgrounds/bg_33.png
"""
import math
import os

from pngio import write_png

W, H = 320, 240
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "backgrounds", "bg_33.png")

CLEAR = (0, 0, 0, 0)
EDGE = (58, 44, 76, 255)        # the crest's outline, a shade under the far range
SLOPE = (84, 64, 104, 255)
SLOPE_LIGHT = (102, 78, 116, 255)
SLOPE_DARK = (66, 50, 86, 255)
GRASS = (168, 136, 78, 255)
GRASS_DARK = (128, 100, 62, 255)
STONE = (120, 112, 132, 255)
STONE_DARK = (82, 76, 98, 255)


def crest(x):
    # whole waves across the width, so the picture joins end to start
    t = 2 * math.pi * x / W
    return 184 - 12 * math.sin(t * 2 + 0.8) - 5 * math.sin(t * 5 + 2.3) - 3 * math.sin(t * 9 + 0.2)


img = [[CLEAR] * W for _ in range(H)]
for x in range(W):
    top = int(round(crest(x)))
    for y in range(top, H):
        depth = y - top
        if depth == 0:
            c = EDGE
        elif depth < 3:
            c = SLOPE_LIGHT
        elif (x * 7 + y * 3) % 23 == 0:
            c = SLOPE_DARK  # a speck of texture
        else:
            c = SLOPE
        img[y][x] = c
    # dry grass on the crest, in tufts
    if (x * 13) % 7 < 4:
        h = 1 + (x * 5) % 3
        for k in range(1, h + 1):
            if top - k >= 0:
                img[top - k][x] = GRASS if k < h else GRASS_DARK

# a few stones half sunk in the slopes
for sx in (38, 131, 205, 287):
    sy = int(round(crest(sx))) + 6
    for dy in range(-3, 3):
        for dx in range(-5, 6):
            if (dx / 5.5) ** 2 + (dy / 3.5) ** 2 <= 1:
                c = STONE if dy < 0 and dx < 2 else STONE_DARK
                if (dx / 5.5) ** 2 + (dy / 3.5) ** 2 > 0.7:
                    c = EDGE
                img[sy + dy][sx + dx] = c


write_png(OUT, img)
