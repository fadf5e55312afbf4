#!/usr/bin/env python3
"""Writes the desktop icons of the viewer and the editor (PNG, 32 and 64
pixels, for the hicolor theme) from the pixel grids of their program icons
in the resource scripts. Run it after changing an icon:
    python3 resources/desktop/icons.py
"""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ICONS = {  # program: (resource script, icon name)
    'tesview': ('resources/tesview/tesview.rc', '1000'),
    'tsedit': ('resources/tsedit/pictures.rc', 'KVTICON'),
}


def read_grid(script, name):
    text = open(os.path.join(ROOT, script), encoding='utf-8').read()
    block = re.search(r'^%s ICON\s*\nBEGIN\n(.*?)^END' % re.escape(name), text, re.S | re.M).group(1)
    colours, rows = {}, []
    for line in block.splitlines():
        m = re.match(r'\s*COLOR "(.)" (TRANSPARENT|0x([0-9A-Fa-f]{6}))', line)
        if m:
            colours[m.group(1)] = None if m.group(2) == 'TRANSPARENT' else int(m.group(3), 16)
        m = re.match(r'\s*"(.*)"\s*$', line)
        if m and not line.strip().startswith('COLOR'):
            rows.append(m.group(1))
    grid = [[colours[c] for c in row] for row in rows]
    # Square, as icon themes want them: clear rows above and below.
    width = len(grid[0])
    top = (width - len(grid)) // 2
    blank = [None] * width
    return [blank] * top + grid + [blank] * (width - len(grid) - top)


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))


def write_png(path, grid, scale):
    h, w = len(grid) * scale, len(grid[0]) * scale
    raw = b''
    for y in range(h):
        raw += b'\0'
        for x in range(w):
            c = grid[y // scale][x // scale]
            raw += b'\0\0\0\0' if c is None else bytes([c >> 16, (c >> 8) & 255, c & 255, 255])
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(png)


for program, (script, name) in ICONS.items():
    grid = read_grid(script, name)
    for scale in (1, 2):
        size = 32 * scale
        write_png(os.path.join(HERE, 'icons', '%dx%d' % (size, size), program + '.png'), grid, scale)
