#!/usr/bin/env python3
"""Draws the program's icon from the pixel table below: a reed in the marsh
under the moon, 16 by 16 pixels, each drawn 4 by 4 (64 by 64 in all).

    tools/icon/make_icon.py packaging/quellmarsh.png
"""
import struct
import sys
import zlib

ART = [
    "kkkkkkkkkkkkkkkk",
    "kkkkkkkkkkkmmkkk",
    "kkkkkkkkkkmmmmkk",
    "kkkkkkkkkkmmmmkk",
    "kkksskkkkkkmmkkk",
    "kkkkkkkkrkkkkkkk",
    "kkkkkkkrrkkkkskk",
    "kkkkkkkrgkkkkkkk",
    "kkkkgkkkgkkkkkkk",
    "kkkkgkkkgkkgkkkk",
    "kkkgggkkgkkgkkkk",
    "kkkkgkkgggkgkkkk",
    "wwwwgwwwgwwgwwww",
    "bbwbgbbbgbbgbwbb",
    "bbbbbbwbbbbbbbbb",
    "bbbbbbbbbbwbbbbb",
]
COLOURS = {
    "k": (24, 28, 58),     # night sky
    "m": (236, 226, 170),  # moon
    "s": (160, 170, 220),  # star
    "r": (138, 92, 52),    # reed head
    "g": (76, 150, 84),    # reed stems
    "w": (120, 170, 200),  # water's edge
    "b": (44, 78, 120),    # water
}
SCALE = 4


def png(path):
    size = len(ART) * SCALE
    rows = []
    for line in ART:
        row = b"".join(bytes(COLOURS[c]) * SCALE for c in line)
        rows.extend([b"\0" + row] * SCALE)
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


if __name__ == "__main__":
    png(sys.argv[1] if len(sys.argv) > 1 else "packaging/quellmarsh.png")
