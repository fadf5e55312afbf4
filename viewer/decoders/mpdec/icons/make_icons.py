#!/usr/bin/env python3
"""Draws mpdec's four 64 x 48 sixteen-colour pictures (video, sound, MIDI,
other media) and writes them as complete BMP files of 1,664 bytes: file
header, 40-byte information header, 16-colour table, 10 bytes of padding so
that the rows start at byte 128, rows bottom-up at 32 bytes each.

Run it from this folder after changing a drawing; the BMP files are kept in
the repository and compiled into the module as they are."""
import math
import struct

W, H = 64, 48
# The 16 colours, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


def canvas(colour):
    return [[colour] * W for _ in range(H)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1 + 1)):
        for x in range(max(0, x0), min(W, x1 + 1)):
            px[y][x] = colour


def disc(px, cx, cy, r, colour):
    for y in range(H):
        for x in range(W):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y][x] = colour


def triangle_right(px, x0, y0, height, colour):
    for i in range(height):
        half = min(i, height - 1 - i)
        rect(px, x0, y0 + i, x0 + half, y0 + i, colour)


def video():
    px = canvas(WHITE)
    rect(px, 2, 4, 61, 43, BLACK)                   # the film strip
    for x in range(5, 60, 8):                       # sprocket holes
        rect(px, x, 6, x + 3, 8, WHITE)
        rect(px, x, 39, x + 3, 41, WHITE)
    rect(px, 6, 12, 57, 35, NAVY)                   # the frame
    triangle_right(px, 26, 15, 18, YELLOW)          # play
    return px


def sound():
    px = canvas(WHITE)
    rect(px, 10, 18, 17, 29, BLACK)                 # speaker body
    for i in range(10):                             # its cone
        rect(px, 18 + i, 17 - i, 18 + i, 30 + i, GREY if i else BLACK)
    for r in (8, 14, 20):                           # waves
        for a in range(-50, 51, 2):
            x = int(round(28 + r * math.cos(math.radians(a))))
            y = int(round(24 + r * math.sin(math.radians(a))))
            rect(px, x, y, x + 1, y + 1, BLUE)
    return px


def midi():
    px = canvas(WHITE)
    rect(px, 0, 32, 63, 47, WHITE)                  # keyboard
    for x in range(0, 64, 8):
        rect(px, x, 32, x, 47, BLACK)
    rect(px, 0, 32, 63, 32, BLACK)
    for x in (5, 13, 29, 37, 45, 61):
        rect(px, x, 32, x + 4, 41, BLACK)
    disc(px, 22, 24, 4, RED)                        # two quavers
    disc(px, 40, 21, 4, RED)
    rect(px, 25, 4, 26, 24, BLACK)
    rect(px, 43, 2, 44, 21, BLACK)
    rect(px, 25, 2, 44, 5, BLACK)                   # their beam
    return px


def other():
    px = canvas(WHITE)
    disc(px, 32, 24, 21, SILVER)                    # a disc
    disc(px, 32, 24, 17, AQUA)
    disc(px, 32, 24, 12, TEAL)
    disc(px, 32, 24, 5, SILVER)
    disc(px, 32, 24, 2, WHITE)
    return px


def bmp(px):
    offset = 128
    rows = bytearray()
    for y in range(H - 1, -1, -1):
        line = px[y]
        rows += bytes((line[x] << 4) | line[x + 1] for x in range(0, W, 2))
    size = offset + len(rows)
    out = bytearray(b"BM")
    out += struct.pack("<IHHI", size, 0, 0, offset)
    out += struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    for r, g, b in PALETTE:
        out += bytes((b, g, r, 0))
    out += bytes(offset - len(out))
    out += rows
    assert len(out) == 1664
    return bytes(out)


if __name__ == "__main__":
    for name, draw in (("video", video), ("sound", sound), ("midi", midi), ("other", other)):
        with open(name + ".bmp", "wb") as f:
            f.write(bmp(draw()))
