#!/usr/bin/env python3
"""Draws the demo game's pictures as PNG files (standard library only).

usage: make_art.py OUTDIR

Backgrounds (1280 x 720, RGB): dawn, day, dusk, night skies over soft hills.
Characters (400 x 600, RGBA with anti-aliased edges): aki, haru, tama.
Mask (1280 x 720, grey, every level 0..255): sweep, for a mask transition.
Everything is drawn here from shapes and gradients; the output is the same
on every run.
"""
import math
import os
import struct
import sys
import zlib

W, H = 1280, 720


def write_png(path, width, height, rows, channels):
    """rows: a list of bytes-like rows, each width * channels long."""
    colour_type = {1: 0, 3: 2, 4: 6}[channels]
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw.extend(row)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 6))
    png += chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(lerp(x, y, t) for x, y in zip(c1, c2))


def smooth(t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return t * t * (3 - 2 * t)


def gradient(stops, t):
    """stops: [(position, colour)], positions rising from 0 to 1."""
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, smooth((t - p0) / (p1 - p0) if p1 > p0 else 1))
    return stops[-1][1]


def clamp8(v):
    v = int(v + 0.5)
    return 0 if v < 0 else 255 if v > 255 else v


# --- backgrounds -------------------------------------------------------------

SCENES = {
    "dawn": dict(
        sky=[(0.0, (64, 72, 140)), (0.45, (214, 130, 150)), (0.8, (255, 196, 140)), (1.0, (255, 226, 170))],
        body=(560, 470, 70, (255, 236, 190)), glow=(255, 200, 150),
        hills=[((132, 104, 130), 470, 40, 0.004, 1.0), ((92, 80, 112), 540, 55, 0.0031, 2.3),
               ((58, 52, 84), 610, 45, 0.0052, 4.1)],
        stars=0),
    "day": dict(
        sky=[(0.0, (40, 110, 200)), (0.6, (120, 180, 235)), (1.0, (200, 228, 248))],
        body=(1130, 110, 56, (255, 250, 220)), glow=(255, 255, 230),
        hills=[((120, 180, 120), 450, 45, 0.0035, 0.4), ((80, 150, 90), 530, 60, 0.0028, 1.7),
               ((50, 118, 70), 620, 40, 0.005, 3.3)],
        stars=0),
    "dusk": dict(
        sky=[(0.0, (44, 36, 92)), (0.35, (150, 66, 120)), (0.7, (240, 120, 80)), (1.0, (255, 190, 100))],
        body=(300, 500, 85, (255, 150, 80)), glow=(255, 130, 70),
        hills=[((110, 60, 90), 480, 40, 0.0042, 2.0), ((74, 40, 74), 550, 55, 0.003, 0.6),
               ((40, 24, 52), 625, 40, 0.0055, 5.0)],
        stars=0),
    "night": dict(
        sky=[(0.0, (6, 8, 30)), (0.6, (20, 30, 76)), (1.0, (44, 60, 110))],
        body=(900, 170, 48, (240, 240, 255)), glow=(140, 160, 230),
        hills=[((30, 40, 74), 470, 40, 0.004, 3.0), ((20, 28, 56), 545, 55, 0.0029, 1.1),
               ((10, 14, 34), 615, 40, 0.005, 0.2)],
        stars=160),
}


def background(scene):
    sky = [gradient(scene["sky"], y / (H - 1)) for y in range(H)]
    bx, by, br, bcol = scene["body"]
    glow = scene["glow"]
    # Per-pixel colour as floats, row by row; hills are edges per column.
    hills = []
    for col, base, amp, freq, phase in scene["hills"]:
        edge = [base - amp * (0.6 * math.sin(x * freq + phase) + 0.4 * math.sin(x * freq * 2.7 + phase * 1.9))
                for x in range(W)]
        hills.append((col, edge))
    stars = set()
    seed = 12345
    for _ in range(scene["stars"]):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        sx = seed % W
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        sy = seed % 420
        stars.add((sx, sy))
    glow_r = br * 5.0
    rows = []
    for y in range(H):
        base = sky[y]
        row = bytearray(W * 3)
        dy = y - by
        for x in range(W):
            r, g, b = base
            dx = x - bx
            d = math.sqrt(dx * dx + dy * dy)
            if d < glow_r:
                t = (1 - d / glow_r) ** 2 * 0.55
                r, g, b = lerp(r, glow[0], t), lerp(g, glow[1], t), lerp(b, glow[2], t)
            if d < br + 1:
                t = min(1.0, br + 0.5 - d) if d > br - 0.5 else 1.0
                r, g, b = lerp(r, bcol[0], t), lerp(g, bcol[1], t), lerp(b, bcol[2], t)
            if (x, y) in stars and d > br + 4:
                r, g, b = lerp(r, 255, 0.8), lerp(g, 255, 0.8), lerp(b, 240, 0.8)
            for col, edge in hills:
                e = edge[x]
                if y > e - 1:
                    t = min(1.0, y - e + 1) if y < e else 1.0
                    # a little shading: hills get lighter near their ridge
                    shade = 1.0 + 0.18 * max(0.0, 1 - (y - e) / 90)
                    c = (col[0] * shade, col[1] * shade, col[2] * shade)
                    r, g, b = lerp(r, c[0], t), lerp(g, c[1], t), lerp(b, c[2], t)
            o = x * 3
            row[o] = clamp8(r)
            row[o + 1] = clamp8(g)
            row[o + 2] = clamp8(b)
        rows.append(row)
    return rows


# --- characters --------------------------------------------------------------

class Canvas:
    """Straight-alpha RGBA floats; shapes are drawn with anti-aliased edges."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, colour, a):
        if a <= 0:
            return
        p = self.px[y * self.w + x]
        da = p[3]
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for k in range(3):
            p[k] = (colour[k] * a + p[k] * da * (1 - a)) / oa
        p[3] = oa

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0, angle=0.0):
        ca, sa = math.cos(angle), math.sin(angle)
        ext = max(rx, ry) + 2
        x0, x1 = max(0, int(cx - ext)), min(self.w - 1, int(cx + ext) + 1)
        y0, y1 = max(0, int(cy - ext)), min(self.h - 1, int(cy + ext) + 1)
        m = min(rx, ry)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u = (dx * ca + dy * sa) / rx
                v = (-dx * sa + dy * ca) / ry
                d = (math.sqrt(u * u + v * v) - 1) * m  # about the distance in pixels
                cov = 0.5 - d
                if cov > 0:
                    self.blend(x, y, colour, min(1.0, cov) * alpha)

    def rows(self):
        out = []
        for y in range(self.h):
            row = bytearray(self.w * 4)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                o = x * 4
                row[o:o + 4] = bytes((clamp8(p[0]), clamp8(p[1]), clamp8(p[2]), clamp8(p[3] * 255)))
            out.append(row)
        return out


def character(body, hair, skin, accent, hair_style):
    c = Canvas(400, 600)
    # body: a long rounded dress / coat, arms, and a scarf
    c.ellipse(200, 430, 120, 185, body)
    c.ellipse(95, 380, 34, 110, body, angle=0.25)
    c.ellipse(305, 380, 34, 110, body, angle=-0.25)
    c.ellipse(80, 480, 24, 24, skin)
    c.ellipse(320, 480, 24, 24, skin)
    c.ellipse(200, 262, 70, 26, accent)
    c.ellipse(200, 420, 12, 12, accent)
    c.ellipse(200, 470, 12, 12, accent)
    # head
    if hair_style == "long":
        c.ellipse(200, 190, 110, 140, hair)
    c.ellipse(200, 160, 88, 96, skin)
    # hair on top
    if hair_style == "long":
        c.ellipse(200, 112, 100, 62, hair)
    elif hair_style == "bob":
        c.ellipse(200, 130, 104, 80, hair)
        c.ellipse(112, 190, 26, 60, hair)
        c.ellipse(288, 190, 26, 60, hair)
    else:  # ears of a cat-like friend
        c.ellipse(135, 85, 28, 48, hair, angle=-0.4)
        c.ellipse(265, 85, 28, 48, hair, angle=0.4)
        c.ellipse(200, 100, 90, 45, hair)
    # face: eyes with highlights, cheeks, mouth
    for ex in (165, 235):
        c.ellipse(ex, 172, 11, 15, (50, 40, 60))
        c.ellipse(ex + 4, 166, 4, 4, (255, 255, 255))
        c.ellipse(ex + (-14 if ex < 200 else 14), 198, 14, 8, (250, 150, 150), alpha=0.5)
    c.ellipse(200, 212, 14, 6, (190, 90, 100))
    c.ellipse(200, 209, 14, 5, skin)
    return c.rows()


CHARACTERS = {
    "aki": ((224, 110, 90), (120, 64, 40), (255, 224, 200), (255, 230, 140), "long"),
    "haru": ((90, 140, 210), (60, 50, 70), (250, 218, 190), (250, 250, 255), "bob"),
    "tama": ((150, 200, 120), (240, 170, 80), (255, 230, 210), (255, 120, 140), "ears"),
}


# --- mask --------------------------------------------------------------------

def mask():
    # A diagonal sweep with a gentle wave: every level from 0 to 255 appears,
    # so the palette index of each grey is its level.
    rows = []
    for y in range(H):
        row = bytearray(W)
        for x in range(W):
            t = (x + 0.5 * y + 40 * math.sin(y * 0.02)) / (W + 0.5 * H)
            row[x] = clamp8(255 * t)
        rows.append(row)
    # make sure both ends are there
    rows[0][0] = 0
    rows[H - 1][W - 1] = 255
    levels = set()
    for row in rows:
        levels.update(row)
    assert len(levels) == 256, len(levels)
    return rows


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, scene in SCENES.items():
        write_png(os.path.join(out, name + ".png"), W, H, background(scene), 3)
    for name, args in CHARACTERS.items():
        write_png(os.path.join(out, name + ".png"), 400, 600, character(*args), 4)
    write_png(os.path.join(out, "sweep.png"), W, H, mask(), 1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
