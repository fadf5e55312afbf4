#!/usr/bin/env python3
"""Writes pictures.rc: the editor's tool palette bitmap "PANEL", the tool
cursors 1-24 and 30-34 and the clone's painting cursor "STAMP_ON", the clone's
source marker "CARET", the program icon "KVTICON" and the two About-box logos
"KVTLOGO" and "KVTLOGO1", as pixel grids. Run it after changing a drawing:
    python3 resources/tsedit/pictures.py > resources/tsedit/pictures.rc
"""
import math

W = 24  # one palette cell


def canvas(w, h, c='.'):
    return [[c] * w for _ in range(h)]


def put(g, x, y, c):
    if 0 <= y < len(g) and 0 <= x < len(g[0]):
        g[y][x] = c


def line(g, x0, y0, x1, y1, c):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        put(g, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def rect(g, x0, y0, x1, y1, c, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                put(g, x, y, c)
            elif fill:
                put(g, x, y, fill)


def ellipse(g, cx, cy, rx, ry, c, fill=None):
    for y in range(cy - ry, cy + ry + 1):
        for x in range(cx - rx, cx + rx + 1):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if fill and d <= 1.0:
                put(g, x, y, fill)
    for a in range(0, 360, 4):
        put(g, round(cx + rx * math.cos(math.radians(a))), round(cy + ry * math.sin(math.radians(a))), c)


def dotted_rect(g, x0, y0, x1, y1, c):
    for x in range(x0, x1 + 1, 2):
        put(g, x, y0, c)
        put(g, x, y1, c)
    for y in range(y0, y1 + 1, 2):
        put(g, x0, y, c)
        put(g, x1, y, c)


# Each tool icon: 24 x 24, "k" black, "w" white, "g" grey, "r" red, "b" blue,
# "y" yellow, "." the palette's face (light grey).
def icon(tool):
    g = canvas(W, W)
    if tool == 1:  # rectangle selection
        dotted_rect(g, 4, 5, 19, 18, 'k')
    elif tool == 2:  # ellipse selection
        for a in range(0, 360, 15):
            put(g, round(12 + 8 * math.cos(math.radians(a))), round(12 + 6 * math.sin(math.radians(a))), 'k')
    elif tool == 3:  # lasso
        pts = [(5, 10), (9, 5), (16, 5), (19, 9), (17, 14), (11, 15), (8, 19)]
        for (a, b) in zip(pts, pts[1:]):
            line(g, a[0], a[1], b[0], b[1], 'k')
    elif tool == 4:  # magic wand
        line(g, 5, 19, 15, 9, 'k')
        line(g, 6, 19, 16, 9, 'k')
        for (x, y) in [(17, 4), (19, 6), (20, 9), (15, 5), (18, 8)]:
            put(g, x, y, 'y')
        line(g, 15, 8, 19, 8, 'y')
        line(g, 17, 6, 17, 10, 'y')
    elif tool == 5:  # hand
        for x in (8, 11, 14):
            rect(g, x, 5, x + 2, 13, 'k', 'w')
        rect(g, 6, 12, 17, 19, 'k', 'w')
        rect(g, 17, 10, 19, 14, 'k', 'w')
    elif tool == 6:  # zoom
        ellipse(g, 10, 10, 6, 6, 'k', 'w')
        line(g, 14, 14, 19, 19, 'k')
        line(g, 15, 14, 20, 19, 'k')
        line(g, 7, 10, 13, 10, 'k')
        line(g, 10, 7, 10, 13, 'k')
    elif tool == 7:  # bucket
        rect(g, 6, 9, 15, 19, 'k', 'g')
        line(g, 6, 9, 10, 5, 'k')
        line(g, 15, 9, 11, 5, 'k')
        line(g, 16, 10, 18, 16, 'b')
        line(g, 17, 10, 19, 16, 'b')
    elif tool == 8:  # gradient
        for x in range(4, 20):
            for y in range(6, 18):
                put(g, x, y, 'k' if x < 8 else 'g' if x < 12 else 'w' if x < 16 else '.')
        rect(g, 4, 6, 19, 17, 'k')
    elif tool == 9:  # line
        line(g, 4, 19, 19, 4, 'k')
        line(g, 5, 19, 19, 5, 'k')
    elif tool == 10:  # pencil
        for i in range(3):
            line(g, 7 + i, 17 + 0, 18 + i, 6, 'y')
        line(g, 6, 18, 8, 16, 'k')
        line(g, 5, 19, 6, 18, 'k')
        line(g, 18, 5, 21, 8, 'r')
    elif tool == 11:  # eraser
        rect(g, 5, 9, 18, 16, 'k', 'w')
        rect(g, 5, 9, 9, 16, 'k', 'r')
    elif tool == 12:  # colour picker
        line(g, 5, 19, 14, 10, 'k')
        line(g, 6, 19, 15, 10, 'k')
        rect(g, 14, 5, 19, 10, 'k', 'k')
    elif tool == 13:  # brush
        line(g, 12, 12, 19, 5, 'k')
        line(g, 13, 12, 19, 6, 'k')
        ellipse(g, 9, 15, 3, 3, 'k', 'b')
        line(g, 5, 19, 7, 17, 'b')
    elif tool == 14:  # airbrush
        rect(g, 9, 10, 17, 19, 'k', 'g')
        line(g, 9, 10, 6, 7, 'k')
        for (x, y) in [(3, 3), (5, 4), (2, 6), (4, 2), (6, 3), (3, 5)]:
            put(g, x, y, 'k')
    elif tool == 15:  # clone stamp
        rect(g, 9, 4, 14, 12, 'k', 'g')
        rect(g, 5, 12, 18, 16, 'k', 'g')
        line(g, 5, 19, 18, 19, 'k')
    elif tool == 16:  # smudge (finger)
        rect(g, 10, 4, 13, 14, 'k', 'w')
        rect(g, 8, 13, 16, 19, 'k', 'w')
        line(g, 4, 20, 9, 20, 'g')
    elif tool == 17:  # blur (drop)
        for y in range(5, 20):
            half = max(0, min((y - 5) // 2, 6 - max(0, y - 16) * 2))
            line(g, 12 - half, y, 12 + half, y, 'b')
    elif tool == 18:  # text
        line(g, 6, 5, 17, 5, 'k')
        line(g, 6, 6, 17, 6, 'k')
        line(g, 11, 5, 11, 19, 'k')
        line(g, 12, 5, 12, 19, 'k')
        line(g, 9, 19, 14, 19, 'k')
    return g


COLOURS = {'.': 0xC0C0C0, 'k': 0x000000, 'w': 0xFFFFFF, 'g': 0x808080, 'r': 0xC00000, 'b': 0x0040C0,
           'y': 0xE0C000, 'h': 0xFFFFFF, 's': 0x808080}


def panel():
    # 96 x 216: the left half the cells raised (unused by the palette), the
    # right half (x 48-95) the cells the palette shows.
    g = canvas(96, 216)
    for t in range(18):
        col, row = t % 2, t // 2
        ic = icon(t + 1)
        for half in (0, 48):
            ox, oy = half + col * W, row * W
            for y in range(W):
                for x in range(W):
                    g[oy + y][ox + x] = ic[y][x]
            # a light edge at top and left, a dark one at right and bottom
            for i in range(W):
                g[oy][ox + i] = 'h'
                g[oy + i][ox] = 'h'
                g[oy + W - 1][ox + i] = 's'
                g[oy + i][ox + W - 1] = 's'
    return g


def emit_grid(name, kind, g, colours, extra=''):
    used = []
    for row in g:
        for c in row:
            if c not in used:
                used.append(c)
    out = ['%s %s' % (name, kind), 'BEGIN']
    if extra:
        out.append('    ' + extra)
    for c in used:
        v = colours[c]
        out.append('    COLOR "%s" %s' % (c, v if isinstance(v, str) else '0x%06X' % v))
    for row in g:
        out.append('    "%s"' % ''.join(row))
    out.append('END')
    return '\n'.join(out)


def cursor(n):
    # 32 x 32: a cross-hair with its centre at (7, 7) and the tool's own
    # picture beside it, drawn half size.
    g = canvas(32, 32)
    for i in range(0, 15):
        if abs(i - 7) > 1:
            put(g, i, 7, 'k')
            put(g, 7, i, 'k')
    for i in range(1, 14):
        if abs(i - 7) > 1:
            put(g, i, 6, 'w') if g[6][i] == '.' else None
            put(g, i, 8, 'w') if g[8][i] == '.' else None
            put(g, 6, i, 'w') if g[i][6] == '.' else None
            put(g, 8, i, 'w') if g[i][8] == '.' else None
    tool = n if n <= 18 else {19: 1, 20: 5, 21: 1, 22: 9, 23: 13, 24: 11, 30: 1, 31: 9, 32: 2, 33: 2, 34: 3}[n]
    ic = icon(tool)
    for y in range(12):
        for x in range(12):
            c = ic[2 * y][2 * x]
            if c == '.':
                c = ic[2 * y + 1][2 * x + 1]
            if c != '.':
                put(g, 14 + x, 14 + y, c)
    return g


def stamp_on():
    # The clone's cursor while it paints: its own with a filled dot at the
    # cross-hair's centre.
    g = cursor(15)
    for y in range(6, 9):
        for x in range(6, 9):
            put(g, x, y, 'k')
    return g


def caret():
    # 16 x 16, shown inverted over the picture: a ring round the clone's
    # source with a dot at its centre (the source is pixel (8, 8)).
    g = canvas(16, 16, 'k')
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 8, y - 8)
            if 5.5 <= d <= 7 or d < 1:
                g[y][x] = 'w'
    return g


def logo(second):
    # 128 x 48: a colour ramp under three overlapping discs (the second logo
    # with the colours turned).
    g = canvas(128, 48)
    cols = {}
    for y in range(48):
        for x in range(128):
            r, gg, b = (x * 2) & 0xFF, (y * 5) & 0xFF, 0x80
            if second:
                r, gg, b = b, r, gg
            for k, (cx, cy, rad, col) in enumerate([(40, 24, 18, 'R'), (64, 24, 18, 'G'), (88, 24, 18, 'B')]):
                if (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad:
                    r, gg, b = [(0xE0, 0x30, 0x30), (0x30, 0xC0, 0x30), (0x30, 0x50, 0xE0)][(k + second) % 3]
            key = (r >> 5, gg >> 5, b >> 5)
            if key not in cols:
                cols[key] = chr(ord('A') + len(cols)) if len(cols) < 26 else chr(ord('a') + len(cols) - 26)
            g[y][x] = cols[key]
    colours = {v: ((k[0] << 5 | 0x10) << 16) | ((k[1] << 5 | 0x10) << 8) | (k[2] << 5 | 0x10) for k, v in cols.items()}
    return g, colours


def program_icon():
    g = canvas(32, 32)
    rect(g, 2, 4, 29, 27, 'k', 'w')
    for y in range(6, 26):
        for x in range(4, 28):
            put(g, x, y, 'b' if y < 16 else 'g')
    ellipse(g, 21, 10, 3, 3, 'y', 'y')
    line(g, 4, 25, 12, 14, 'k')
    line(g, 12, 14, 20, 25, 'k')
    line(g, 6, 29, 26, 9, 'r')
    line(g, 7, 29, 27, 9, 'r')
    return g


def main():
    print('// Generated by pictures.py: the tool palette, the tool cursors, the program')
    print('// icon and the About-box logos.')
    print()
    print(emit_grid('PANEL', 'BITMAP', panel(), COLOURS))
    print()
    cur = dict(COLOURS)
    cur['.'] = 'TRANSPARENT'
    for n in list(range(1, 25)) + list(range(30, 35)):
        print(emit_grid(str(n), 'CURSOR', cursor(n), cur, 'HOTSPOT 7, 7'))
        print()
    print(emit_grid('STAMP_ON', 'CURSOR', stamp_on(), cur, 'HOTSPOT 7, 7'))
    print()
    print(emit_grid('CARET', 'BITMAP', caret(), COLOURS))
    print()
    ic = dict(COLOURS)
    ic['.'] = 'TRANSPARENT'
    print(emit_grid('KVTICON', 'ICON', program_icon(), ic))
    print()
    for name, second in (('KVTLOGO', 0), ('KVTLOGO1', 1)):
        g, colours = logo(second)
        print(emit_grid(name, 'BITMAP', g, colours))
        print()


main()
