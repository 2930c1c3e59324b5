#!/usr/bin/env python3
"""Draws the demo game's pictures as PNG files (standard library only).

usage: make_art.py OUTDIR

Backgrounds (1280 x 720, RGB): dawn, day, dusk, night skies over soft hills.
Characters (400 x 600, RGBA with anti-aliased edges): aki, haru.
Animation frames: tama_0..4 (a friend who blinks and twitches an ear),
butterfly_0..7 (beating wings, 120 x 100), nightsky_1..20 (twinkling stars
and a falling star, laid over night.png).
Mask (1280 x 720, grey, every level 0..255): sweep, for a mask transition.
Window furniture, Aki's talking faces and the mist overlay: ui_art.py.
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


def star_positions(count):
    """The night sky's stars, the same on every run."""
    stars = []
    seed = 12345
    for _ in range(count):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        sx = seed % W
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        sy = seed % 420
        stars.append((sx, sy))
    return stars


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
    stars = set(star_positions(scene["stars"]))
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


def character(body, hair, skin, accent, hair_style, eyes="open", ear_tilt=0.0, mouth="smile"):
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
        c.ellipse(265 + 10 * ear_tilt, 85 + 6 * ear_tilt, 28, 48, hair, angle=0.4 + ear_tilt)
        c.ellipse(200, 100, 90, 45, hair)
    # face: eyes with highlights, cheeks, mouth
    for ex in (165, 235):
        if eyes == "open":
            c.ellipse(ex, 172, 11, 15, (50, 40, 60))
            c.ellipse(ex + 4, 166, 4, 4, (255, 255, 255))
        elif eyes == "half":
            c.ellipse(ex, 176, 11, 9, (50, 40, 60))
            c.ellipse(ex, 169, 13, 6, skin)
        else:  # closed: a soft curved line
            c.ellipse(ex, 176, 12, 4, (50, 40, 60))
            c.ellipse(ex, 173, 13, 4, skin)
        c.ellipse(ex + (-14 if ex < 200 else 14), 198, 14, 8, (250, 150, 150), alpha=0.5)
    if mouth == "smile":
        c.ellipse(200, 212, 14, 6, (190, 90, 100))
        c.ellipse(200, 209, 14, 5, skin)
    else:  # talking: half open or open
        depth = 5 if mouth == "half" else 9
        c.ellipse(200, 211 + depth / 2, 11, depth, (150, 60, 70))
        c.ellipse(200, 213 + depth * 0.8, 6, depth / 2.5, (235, 130, 140))
    return c.rows()


CHARACTERS = {
    "aki": ((224, 110, 90), (120, 64, 40), (255, 224, 200), (255, 230, 140), "long"),
    "haru": ((90, 140, 210), (60, 50, 70), (250, 218, 190), (250, 250, 255), "bob"),
    "tama": ((150, 200, 120), (240, 170, 80), (255, 230, 210), (255, 120, 140), "ears"),
}


# --- animations --------------------------------------------------------------

TAMA_EYES = (140, 150, 120, 44)   # x, y, w, h of the blinking eyes (group 1)
TAMA_EAR = (212, 26, 120, 116)    # the right ear that twitches (group 2)


def tama_frames():
    """The shy friend as a grouped animation: the whole picture, then eyes
    half shut and shut, then the right ear tipped a little and a lot. The
    converter cuts each group's rectangle out of these whole pictures."""
    args = CHARACTERS["tama"]
    return [
        character(*args),
        character(*args, eyes="half"),
        character(*args, eyes="closed"),
        character(*args, ear_tilt=0.25),
        character(*args, ear_tilt=0.5),
    ]


def butterfly(phase):
    """A butterfly seen from above, its wings foreshortened as they beat."""
    c = Canvas(120, 100)
    open_ = 0.25 + 0.75 * abs(math.cos(phase))
    wing = (250, 190, 90)
    spot = (255, 245, 220)
    edge = (120, 60, 40)
    for side in (-1, 1):
        ux, lx = 60 + side * 26 * open_, 60 + side * 20 * open_
        c.ellipse(ux, 40, 28 * open_ + 2, 24, edge, angle=side * 0.5)
        c.ellipse(ux, 40, 25 * open_ + 1, 21, wing, angle=side * 0.5)
        c.ellipse(ux + side * 6 * open_, 36, 6 * open_ + 1, 6, spot)
        c.ellipse(lx, 66, 18 * open_ + 2, 17, edge, angle=-side * 0.4)
        c.ellipse(lx, 66, 15 * open_ + 1, 14, (240, 150, 80), angle=-side * 0.4)
    c.ellipse(60, 52, 5, 26, (70, 50, 50))
    c.ellipse(60, 24, 6, 6, (70, 50, 50))
    for side in (-1, 1):
        for k in range(8):
            c.ellipse(60 + side * (3 + 2.2 * k), 20 - 2.2 * k, 1.2, 1.2, (70, 50, 50))
    return c.rows()


BUTTERFLY_FRAMES = 8
NIGHT_TWINKLES = 8   # frames 1..8 of the night sky
NIGHT_FALLING = 12   # frames 9..20: a falling star over the twinkles


def transparent_frame():
    return [bytearray(W * 4) for _ in range(H)]


def put(rows, x, y, colour, a):
    if 0 <= x < W and 0 <= y < H and a > 0:
        o = x * 4
        row = rows[y]
        old = row[o + 3] / 255.0
        if a <= old:
            return
        row[o:o + 4] = bytes((colour[0], colour[1], colour[2], clamp8(a * 255)))


def night_twinkles(count):
    """Frames 1.. of the night sky (frame 0 is the night background): stars
    flaring one after another. Each frame only holds the flares; the engine
    lays it over frame 0 by its alpha."""
    moon_x, moon_y, moon_r = SCENES["night"]["body"][:3]
    stars = [(x, y) for x, y in star_positions(SCENES["night"]["stars"])
             if math.hypot(x - moon_x, y - moon_y) > moon_r + 12]
    frames = []
    for k in range(count):
        rows = transparent_frame()
        for i, (x, y) in enumerate(stars):
            # each star flares once in a while, at its own moment
            level = math.sin((k / count + (i * 0.618) % 1.0) * 2 * math.pi)
            if level < 0.3:
                continue
            a = (level - 0.3) / 0.7
            put(rows, x, y, (255, 255, 240), a)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                put(rows, x + dx, y + dy, (230, 235, 255), a * 0.7)
            for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)):
                put(rows, x + dx, y + dy, (200, 210, 255), a * 0.3)
        frames.append(rows)
    return frames


def shooting_star(rows, t):
    """Draws a falling star at time t (0..1) into a transparent frame: a head
    and a tail that fades out behind it."""
    x0, y0, x1, y1 = 260, 60, 720, 300
    hx, hy = lerp(x0, x1, t), lerp(y0, y1, t)
    length = 160 * (1 - abs(2 * t - 1) * 0.6)
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    steps = int(length)
    for s_ in range(steps):
        fade = (1 - s_ / steps) ** 1.5
        px, py = hx - dx * s_, hy - dy * s_
        for ox in (-1, 0, 1):
            for oy in (-1, 0, 1):
                d = math.hypot(ox, oy)
                put(rows, int(px + ox), int(py + oy), (255, 250, 225), fade * max(0.0, 1 - d * 0.55))
    for ox in range(-3, 4):
        for oy in range(-3, 4):
            d = math.hypot(ox, oy)
            put(rows, int(hx + ox), int(hy + oy), (255, 255, 255), max(0.0, 1 - d / 3.5))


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
        if name == "tama":
            continue  # drawn as an animation below
        write_png(os.path.join(out, name + ".png"), 400, 600, character(*args), 4)
    write_png(os.path.join(out, "sweep.png"), W, H, mask(), 1)
    import ui_art  # the window furniture; it borrows the drawing above
    ui_art.draw_all(out)
    for k, rows in enumerate(tama_frames()):
        write_png(os.path.join(out, "tama_%d.png" % k), 400, 600, rows, 4)
    for k in range(BUTTERFLY_FRAMES):
        rows = butterfly(k * math.pi / BUTTERFLY_FRAMES)
        write_png(os.path.join(out, "butterfly_%d.png" % k), 120, 100, rows, 4)
    twinkles = night_twinkles(NIGHT_TWINKLES)
    for k, rows in enumerate(twinkles):
        write_png(os.path.join(out, "nightsky_%d.png" % (k + 1)), W, H, rows, 4)
    for k in range(NIGHT_FALLING):
        rows = [bytearray(r) for r in twinkles[k % NIGHT_TWINKLES]]
        shooting_star(rows, k / (NIGHT_FALLING - 1))
        write_png(os.path.join(out, "nightsky_%d.png" % (NIGHT_TWINKLES + 1 + k)), W, H, rows, 4)
    return 0


if __name__ == "__main__":
    sys.exit(main())
