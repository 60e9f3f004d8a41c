#!/usr/bin/env python3
"""Draws the two pictures of the end-of-act screens.

sprite285 (48 x 48, origin at its top left, drawn at (249, 150) beside the
neutral note): a stick laid down against a tree stump, a sprout beside it,
under a moon. Its top left stays empty, where the note's last line ends.

sprite287 (200 x 150 a frame, 2 frames, origin at the middle, drawn at half
size and half seen behind the closing text): frame 0 the town by night for
act I, frame 1 the forest with its fireflies for act II. Its shapes are two
pixels wide at the least, so they keep at half size.

    python3 tools/art/end_pictures.py   # writes assets/sprites/sprite285.png and sprite287.png
"""
import os
import random

from pngio import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "sprites")
CLEAR = (0, 0, 0, 0)


def canvas(w, h, fill=CLEAR):
    return [[fill] * w for _ in range(h)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1 + 1)):
        for x in range(max(0, x0), min(len(img[0]), x1 + 1)):
            img[y][x] = c


def disc(img, cx, cy, r, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if 0 <= y < len(img) and 0 <= x < len(img[0]) and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = c


def outline(img, colour):
    # a one-pixel outline around every opaque shape, on the clear pixels next to it
    h, w = len(img), len(img[0])
    marks = []
    for y in range(h):
        for x in range(w):
            if img[y][x][3]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and img[ny][nx][3] and img[ny][nx] != colour:
                    marks.append((x, y))
                    break
    for x, y in marks:
        img[y][x] = colour


# ---------------------------------------------------------------- sprite285

def note_picture():
    img = canvas(48, 48)
    moon, moon_light = (236, 222, 160, 255), (252, 244, 204, 255)
    bark, bark_dark, bark_light = (120, 84, 56, 255), (84, 58, 40, 255), (156, 114, 76, 255)
    ring, ring_dark = (196, 160, 112, 255), (150, 118, 80, 255)
    stick, stick_dark = (170, 126, 80, 255), (120, 86, 54, 255)
    grass, grass_dark, grass_light = (70, 120, 92, 255), (46, 84, 66, 255), (104, 160, 116, 255)
    edge = (30, 24, 44, 255)
    # the moon, high on the right
    disc(img, 37, 10, 6, moon)
    disc(img, 35, 8, 3, moon_light)
    for x, y in ((39, 12), (38, 7), (40, 9)):
        img[y][x] = (214, 198, 136, 255)
    # the ground
    for x in range(4, 46):
        top = 41 + (1 if x in (9, 10, 30, 31, 32) else 0)
        rect(img, x, top, x, 45, grass if x % 5 else grass_dark)
        img[top][x] = grass_light
    # the stump, its cut face on top
    rect(img, 20, 30, 33, 41, bark)
    rect(img, 20, 30, 21, 41, bark_dark)
    rect(img, 31, 30, 33, 41, bark_light)
    for y in (33, 36, 39):
        rect(img, 24, y, 25, y, bark_dark)
        rect(img, 28, y + 1, 28, y + 1, bark_dark)
    rect(img, 19, 40, 34, 41, bark_dark)  # the roots
    rect(img, 20, 27, 33, 29, ring)
    rect(img, 23, 28, 30, 28, ring_dark)
    rect(img, 26, 28, 27, 28, bark)
    # the stick, laid against the stump
    for k in range(0, 20):
        x = 8 + k
        y = 42 - (k * 16) // 19
        img[y][x] = stick
        if y + 1 < 48:
            img[y + 1][x] = stick_dark
    rect(img, 27, 26, 28, 27, stick)  # its knob over the stump's edge
    # a sprout beside the stump: new leaves
    rect(img, 37, 35, 37, 41, grass_dark)
    rect(img, 38, 33, 40, 34, grass_light)
    rect(img, 34, 34, 36, 35, grass)
    img[32][40] = grass_light
    outline(img, edge)
    return img


# ---------------------------------------------------------------- sprite287

W, H = 200, 150


def sky(img, top, bottom, seed):
    for y in range(H):
        t = y / (H - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        for x in range(W):
            img[y][x] = c
    rng = random.Random(seed)
    for _ in range(26):
        x, y = rng.randrange(0, W - 2, 2), rng.randrange(0, 70, 2)
        rect(img, x, y, x + 1, y + 1, (230, 226, 250, 255))


def town(img):
    sky(img, (26, 20, 54), (92, 70, 128), 1)
    disc(img, 160, 28, 12, (236, 222, 160, 255))
    disc(img, 156, 24, 6, (252, 244, 204, 255))
    far = (70, 56, 96, 255)
    for x0, w, h in ((0, 30, 40), (34, 22, 52), (60, 40, 34), (104, 26, 46), (134, 36, 38), (174, 26, 50)):
        rect(img, x0, H - 40 - h, x0 + w, H - 40, far)
    wall, roof, window, lit = (104, 86, 120, 255), (60, 46, 76, 255), (46, 36, 62, 255), (250, 196, 106, 255)
    for x0, w, h, lights in ((6, 44, 40, (1, 0, 1)), (58, 36, 52, (0, 1, 1)), (102, 50, 36, (1, 1, 0)),
                             (160, 38, 46, (0, 1, 0))):
        base = H - 24
        rect(img, x0, base - h, x0 + w, base, wall)
        for k in range(w // 2 + 4):  # the pitched roof
            rect(img, x0 - 4 + k, base - h - k // 2 - 1, x0 + w + 4 - k, base - h - k // 2, roof)
        for i, on in enumerate(lights):
            wx = x0 + 6 + i * (w - 12) // 2
            rect(img, wx, base - h + 10, wx + 5, base - h + 17, lit if on else window)
        rect(img, x0 + w // 2 - 4, base - 14, x0 + w // 2 + 4, base, window)  # the door
    rect(img, 0, H - 24, W - 1, H - 1, (52, 44, 64, 255))  # the street
    for x in range(0, W, 10):
        rect(img, x, H - 18, x + 5, H - 17, (84, 72, 96, 255))
    # two figures walking home: the leader and Avery
    for fx, body in ((88, (70, 110, 205, 255)), (100, (230, 130, 50, 255))):
        rect(img, fx, H - 40, fx + 5, H - 26, body)
        rect(img, fx, H - 47, fx + 5, H - 41, (236, 226, 208, 255))
        rect(img, fx + 1, H - 26, fx + 2, H - 24, (40, 34, 50, 255))
        rect(img, fx + 4, H - 26, fx + 5, H - 24, (40, 34, 50, 255))


def forest(img):
    sky(img, (8, 30, 34), (22, 70, 72), 2)
    disc(img, 42, 30, 10, (214, 232, 208, 255))
    disc(img, 39, 27, 5, (240, 248, 236, 255))
    far = (14, 52, 54, 255)
    near = (6, 26, 28, 255)
    rng = random.Random(3)
    for x in range(-10, W + 10, 18):  # the far trees
        h = 60 + rng.randrange(0, 30, 2)
        for k in range(0, h, 2):
            half = 2 + (k * 10) // h
            rect(img, x - half, H - 30 - h + k, x + half, H - 30 - h + k + 1, far)
    for x, top in ((8, 6), (70, 18), (132, 2), (188, 14)):  # the near pines: a trunk under three tiers
        rect(img, x - 3, top + 40, x + 3, H - 1, near)
        for tier in range(3):
            y0 = top + tier * 22
            for k in range(0, 34, 2):
                half = 1 + k // 2 + tier * 3
                rect(img, x - half, y0 + k, x + half, y0 + k + 1, near)
    rect(img, 0, H - 22, W - 1, H - 1, (10, 36, 34, 255))  # the forest floor
    for x in range(0, W, 8):
        rect(img, x, H - 22, x + 3, H - 21, (24, 70, 60, 255))
    gold, glow = (252, 222, 110, 255), (150, 140, 70, 255)
    for fx, fy in ((40, 90), (96, 70), (118, 104), (150, 84), (176, 112), (60, 118), (24, 64), (104, 40)):
        rect(img, fx - 2, fy - 2, fx + 3, fy + 3, glow)
        rect(img, fx, fy, fx + 1, fy + 1, gold)


def closing_picture():
    frames = [canvas(W, H), canvas(W, H)]
    town(frames[0])
    forest(frames[1])
    return [frames[0][y] + frames[1][y] for y in range(H)]


if __name__ == "__main__":
    write_png(os.path.join(OUT, "sprite285.png"), note_picture())
    write_png(os.path.join(OUT, "sprite287.png"), closing_picture())
