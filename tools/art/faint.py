#!/usr/bin/env python3
"""Draws the leader's faint from his own standing picture, so it stays his:
sprite 106 (2 frames) the dazed stand and the sway, sprite 107 (6 frames)
the buckle, the kneel, the tip to the side and the fall to the ground. The
frames are 48 wide with the feet's middle at x 24 (the sprites' x origin)
and the feet on the bottom row.

    python3 tools/art/faint.py [build/generated/sprites/spr_bon_idle.png]
        # writes assets/sprites/sprite_106.png and sprite_107.png
"""
import math
import os
import sys

from pngio import read_png, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

CLEAR = (0, 0, 0, 0)
W, H = 48, 48
SW = 26  # the source pictures' width
IDLE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "generated", "sprites", "spr_bon_idle.png")
_, _, idle = read_png(IDLE)                  # spr_bon_idle: 2 frames
PAD = (W - SW) // 2
frame0 = [[CLEAR] * PAD + row[0:SW] + [CLEAR] * (W - SW - PAD) for row in idle]

def blank():
    return [[CLEAR] * W for _ in range(H)]

def transform(src, fn):
    # fn maps a destination pixel to a source pixel (nearest), or None
    out = blank()
    for y in range(H):
        for x in range(W):
            s = fn(x, y)
            if s is None: continue
            sx, sy = s
            sx, sy = int(math.floor(sx + 0.5)), int(math.floor(sy + 0.5))
            if 0 <= sx < W and 0 <= sy < H and src[sy][sx][3]:
                out[y][x] = src[sy][sx]
    return out

def lean(src, top_shift):
    # the upper body sways by top_shift pixels at the head, none at the feet
    return transform(src, lambda x, y: (x + top_shift * (47 - y) / 40.0, y))

def buckle(src, drop):
    # the knees give: the legs (rows 32-47) fold by `drop` rows, the body above sinks with them
    def f(x, y):
        if y >= 47 - (15 - drop):
            # squeezed legs
            t = (47 - y) / max(1, 15 - drop)
            return (x, 47 - t * 15)
        return (x, y - drop)
    return transform(src, f)

def tip(src, degrees, pivot=(24, 47)):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    px, py = pivot
    shift = -degrees / 90.0 * 18  # slides back as it falls, to lie where the last frame lies
    lift = math.sin(a) * 8  # half the body's width, so the fallen side rests on the ground
    def f(x, y):
        dx, dy = x - shift - px, y + lift - py
        return (px + dx * ca + dy * sa, py - dx * sa + dy * ca)
    return transform(src, f)

f106 = [frame0, lean(frame0, 1.6)]
kneel = buckle(frame0, 6)
f107 = [lean(frame0, 2.4), buckle(lean(frame0, 1.5), 4), kneel, tip(kneel, 28), tip(kneel, 62), tip(kneel, 90)]

def strip(frames):
    return [sum((fr[y] for fr in frames), []) for y in range(H)]

OUT = os.path.join(ROOT, "assets", "sprites")
write_png(os.path.join(OUT, "sprite_106.png"), strip(f106))
write_png(os.path.join(OUT, "sprite_107.png"), strip(f107))
