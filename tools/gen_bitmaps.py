#!/usr/bin/env python3
"""Writes the built-in bitmaps of the program as XPM text files into
resources/bitmaps/: the default skin (273, 256 colours), the gray skin
(274, 16 colours), the fill patterns (209 sparse, 255 checker) and the
message pictures (361 information, 362 question, 363 warning).

Skin layout (193 x 220): tiles and ornaments at the pieces the skin painter
cuts, paint-style samples in two columns at the left, the marker pixel at
(1, 184) and the ornament-kind samples two rows above the ornament pieces.
Run it again after changing the artwork; its output is committed."""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "bitmaps")
W, H = 193, 220


def rgb(r, g, b):
    return (r & 255, g & 255, b & 255)


def cref(c):  # 0x00BBGGRR -> (r, g, b)
    return (c & 255, (c >> 8) & 255, (c >> 16) & 255)


def write_xpm(name, pixels, width, height):
    colours = []
    index = {}
    for row in pixels:
        for p in row:
            if p not in index:
                index[p] = len(colours)
                colours.append(p)
    if len(colours) > 256:
        sys.exit("%s: %d colours" % (name, len(colours)))
    chars = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')
    cpp = 1 if len(colours) <= len(chars) else 2
    def code(i):
        if cpp == 1:
            return chars[i]
        return chars[i // len(chars)] + chars[i % len(chars)]
    lines = ["/* XPM */", "static const char* bitmap_%s[] = {" % name,
             '"%d %d %d %d",' % (width, height, len(colours), cpp)]
    for i, c in enumerate(colours):
        if c is None:  # transparent
            lines.append('"%s c None",' % code(i))
        else:
            lines.append('"%s c #%02X%02X%02X",' % (code(i), c[0], c[1], c[2]))
    for y, row in enumerate(pixels):
        text = "".join(code(index[p]) for p in row)
        lines.append('"%s"%s' % (text, "," if y + 1 < height else ""))
    lines.append("};")
    with open(os.path.join(OUT, name + ".xpm"), "w") as f:
        f.write("\n".join(lines) + "\n")


def quant(c, step):
    return tuple(min(255, (v // step) * step + step // 2) for v in c)


# Paint styles: (kind, colour 1, colour 2, true-colour fill, text colour) as COLORREF.
def default_styles(gray):
    s = [(0, 0xF0F0F0, 0xFFFFFF, 0xF0F0F0, 0x000000)] * 60
    s = list(s)
    if gray:
        s[5] = (2, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0x000000)   # main view
        s[12] = (0, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x000000)  # browser grid
        s[40] = (0, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0x000000)
        s[41] = (0, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF)
        s[42] = (0, 0x000080, 0xFFFFFF, 0x000080, 0xFFFFFF)
        s[43] = (0, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF)
        s[44] = (0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000)
        s[45] = (1, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x000000)
        for n in range(14, 20):
            s[n] = (0, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x000000)
        # Browser: title text and its shadow, current cell, current row, canceled rows.
        s[10] = (0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF)
        s[11] = (0, 0x808080, 0x808080, 0x808080, 0x000000)
        s[15] = (0, 0x800000, 0xFFFFFF, 0x800000, 0xFFFFFF)
        s[18] = (0, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0x000000)
        s[19] = (0, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0x808080)
    else:
        s[5] = (1, 0xF3E9DC, 0xD9C4AE, 0xF1E6D8, 0x3A2A1C)
        s[12] = (0, 0xFFFDF8, 0xEADFD2, 0xFFFDF8, 0x000000)
        s[40] = (0, 0xD8C3A8, 0xFFFFFF, 0xD8C3A8, 0x202020)
        s[41] = (0, 0x9C6B3C, 0xFFFFFF, 0x9C6B3C, 0xFFFFFF)
        s[42] = (0, 0x8A4B1F, 0xFFFFFF, 0x8A4B1F, 0xFFFFFF)
        s[43] = (0, 0xC8B49C, 0xFFFFFF, 0xC8B49C, 0x000000)
        s[44] = (0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000)
        s[45] = (2, 0xF7F1EA, 0xFFFFFF, 0xF7F1EA, 0x000000)
        for n in range(14, 20):
            s[n] = (0, 0xFFFDF8, 0xEADFD2, 0xFFFDF8, 0x000000)
        # Browser: title text and its shadow, group totals, the current cell,
        # odd and even rows, the current row and canceled or unposted rows.
        s[10] = (0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF)
        s[11] = (0, 0x5A2D0C, 0x5A2D0C, 0x5A2D0C, 0x5A2D0C)
        s[14] = (0, 0xE0CCB4, 0xFFFFFF, 0xE0CCB4, 0x000000)
        s[15] = (0, 0x8A4B1F, 0xFFFFFF, 0x8A4B1F, 0xFFFFFF)
        s[16] = (0, 0xFFFDF8, 0xFFFFFF, 0xFFFDF8, 0x000000)
        s[17] = (0, 0xF5EEE6, 0xFFFFFF, 0xF5EEE6, 0x000000)
        s[18] = (0, 0xF0DCC6, 0xFFFFFF, 0xF0DCC6, 0x000000)
        s[19] = (0, 0xD8D8F8, 0xFFFFFF, 0xD8D8F8, 0x000000)
        for n in range(30, 40):
            s[n] = (0, 0xF5EEE6, 0xFFFFFF, 0xF5EEE6, 0x5A2D0C)
    return s


def skin(gray):
    if gray:
        # The 16 colours of the standard palette.
        pal = [rgb(0, 0, 0), rgb(128, 0, 0), rgb(0, 128, 0), rgb(128, 128, 0), rgb(0, 0, 128), rgb(128, 0, 128),
               rgb(0, 128, 128), rgb(192, 192, 192), rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 255, 0),
               rgb(255, 255, 0), rgb(0, 0, 255), rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)]
        def tone(v):  # nearest gray of the palette
            return pal[15] if v > 224 else pal[7] if v > 160 else pal[8] if v > 64 else pal[0]
    else:
        def tone(v):
            return None
    bg = rgb(255, 255, 255)
    px = [[bg for _ in range(W)] for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = c

    def texture(left, top, width, height, base, amp, period, seed):
        for y in range(height):
            for x in range(width):
                # Soft diagonal weave, seamless over the piece.
                a = math.sin(2 * math.pi * (x + y) / period + seed)
                b = math.sin(2 * math.pi * (x - y) / period * 2 + seed * 2)
                v = (a + 0.5 * b) / 1.5
                if gray:
                    g = 200 + int(v * 14)
                    c = tone(g)
                    if (x + y) % 2 == 0 and v > 0.6:
                        c = pal[15]
                    put(left + x, top + y, c)
                else:
                    c = tuple(max(0, min(255, int(base[i] + v * amp[i]))) for i in range(3))
                    put(left + x, top + y, quant(c, 4))

    texture(48, 1, 144, 144, (238, 230, 216), (8, 8, 10), 48, 0.3)      # piece 0 main view
    texture(120, 147, 72, 72, (244, 238, 228), (5, 5, 6), 36, 1.1)     # piece 2 dialogs
    texture(53, 148, 28, 28, (246, 242, 234), (4, 4, 5), 28, 0.0)      # piece 5 rich message
    texture(83, 148, 28, 28, (236, 240, 246), (5, 5, 5), 28, 0.7)      # piece 6
    texture(53, 178, 28, 28, (232, 226, 214), (6, 6, 6), 28, 0.2)      # piece 4 browser
    # Ornament pieces: small diamonds.
    for (left, top, size, col) in ((84, 180, 16, (176, 140, 100)), (103, 180, 12, (200, 170, 130))):
        for y in range(size):
            for x in range(size):
                inside = abs(x - size / 2 + 0.5) + abs(y - size / 2 + 0.5) <= size / 2 - 1
                c = col if inside else rgb(244, 238, 228)
                put(left + x, top + y, (pal[8] if inside else pal[7]) if gray else c)

    styles = default_styles(gray)
    for p, (kind, c1, c2, tf, tc) in enumerate(styles):
        x = p // 30 * 23 + 1
        y = p % 30 * 6 + 1
        white, black = (pal[15], pal[0]) if gray else (rgb(255, 255, 255), rgb(0, 0, 0))
        put(x + 1, y + 1, black if kind == 0 else white)
        put(x + 1, y + 2, black if kind == 1 else white)
        for dx, c in ((3, c1), (7, c2), (11, tf), (17, tc)):
            put(x + dx, y + 1, cref(c))
    put(1, 184, (0, 0, 0))  # the marker: this bitmap carries styles
    # Ornament kinds: tile style 0 (piece 1) bitmap ornaments, tile style 1 (piece 3) frames.
    put(84, 178, (0, 0, 0))
    put(103, 178, (255, 255, 255))
    put(104, 178, (0, 0, 0))
    put(105, 178, (255, 255, 255) if gray else (255, 255, 255))
    put(106, 178, (128, 128, 128) if gray else (180, 150, 120))
    if gray:
        for y in range(H):
            for x in range(W):
                if px[y][x] not in pal:
                    v = sum(px[y][x]) // 3
                    px[y][x] = tone(v)
    return px


def pattern(sparse):
    black, white = (0, 0, 0), (255, 255, 255)
    rows = []
    for y in range(8):
        if sparse:
            rows.append([black if (x == (y * 3) % 8) else white for x in range(8)])
        else:
            rows.append([black if (x + y) % 2 == 0 else white for x in range(8)])
    return rows


def icon(kind):
    size = 32
    bg = None  # transparent around the symbol
    px = [[bg for _ in range(size)] for _ in range(size)]
    cx = cy = 15.5
    for y in range(size):
        for x in range(size):
            if kind == "warning":
                # Yellow triangle with a dark edge.
                t = (y - 2) / 28.0
                half = t * 15
                inside = 0 <= t <= 1 and abs(x - cx) <= half
                edge = inside and (abs(x - cx) > half - 2 or y > 28)
                if inside:
                    px[y][x] = (60, 50, 0) if edge else (250, 210, 40)
            else:
                d = math.hypot(x - cx, y - cy)
                if d <= 14.5:
                    px[y][x] = (20, 60, 140) if d > 13 else ((40, 110, 210) if kind == "info" else (50, 130, 60))
    def bar(x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = c
    white = (255, 255, 255)
    if kind == "info":
        bar(14, 7, 18, 11, white)
        bar(14, 13, 18, 25, white)
        bar(12, 23, 20, 25, white)
    elif kind == "question":
        bar(11, 7, 21, 10, white)
        bar(19, 9, 22, 15, white)
        bar(14, 14, 21, 17, white)
        bar(14, 16, 18, 20, white)
        bar(14, 22, 18, 26, white)
    else:
        bar(15, 10, 17, 22, (40, 30, 0))
        bar(15, 24, 17, 27, (40, 30, 0))
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    write_xpm("273", skin(False), W, H)
    write_xpm("274", skin(True), W, H)
    write_xpm("209", pattern(True), 8, 8)
    write_xpm("255", pattern(False), 8, 8)
    write_xpm("361", icon("info"), 32, 32)
    write_xpm("362", icon("question"), 32, 32)
    write_xpm("363", icon("warning"), 32, 32)


if __name__ == "__main__":
    main()
