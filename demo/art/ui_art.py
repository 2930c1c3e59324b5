"""The demo's window furniture: the message window's frame, the speaker's
name plate, the two wait icons, the system buttons and the scene buttons,
plus Aki's talking faces and the drifting mist of the filter overlay.

Everything is drawn from shapes (standard library only); make_art.py calls
draw_all(OUTDIR) and the build converts the PNG files.
"""
import math
import os

from make_art import CHARACTERS, Canvas, character, clamp8, write_png

# The framed window is 1200 x 236; its panel starts 48 rows down so that the
# name plate, laid at (182, 15) from the window's corner, sits on its edge.
# The engine lays the plate as a whole rectangle at the window's opacity (its
# alpha is not used) and writes the name in its lower half.
FRAME_W, FRAME_H, FRAME_TOP = 1200, 236, 48
PLATE_W, PLATE_H = 300, 72
ICON = 24            # the wait icons: square frames stacked in a strip
ICON_FRAMES = 8
BUTTON_W, BUTTON_H = 84, 26   # one frame of a system button
SCENE_BUTTON_W, SCENE_BUTTON_H = 400, 64

PANEL = (22, 30, 62)
PANEL_EDGE = (206, 214, 255)
ACCENT = (255, 196, 120)


def rounded_box(c, x0, y0, x1, y1, r, colour, alpha=1.0, shade=None):
    """A filled box with round corners and anti-aliased edges; shade(t) may
    darken or lighten it from top (t = 0) to bottom (t = 1)."""
    for y in range(max(0, int(y0)), min(c.h, int(math.ceil(y1)))):
        for x in range(max(0, int(x0)), min(c.w, int(math.ceil(x1)))):
            px, py = x + 0.5, y + 0.5
            qx = max(x0 + r - px, 0, px - (x1 - r))
            qy = max(y0 + r - py, 0, py - (y1 - r))
            d = math.hypot(qx, qy) - r
            cov = 0.5 - d
            if cov <= 0:
                continue
            col = colour
            if shade:
                k = shade((py - y0) / max(1.0, y1 - y0))
                col = tuple(v * k for v in colour)
            c.blend(x, y, col, min(1.0, cov) * alpha)


def outlined_box(c, x0, y0, x1, y1, r, fill, edge, alpha, edge_alpha, width=2, shade=None):
    rounded_box(c, x0, y0, x1, y1, r, edge, edge_alpha)
    inner = Canvas(c.w, c.h)  # the fill replaces the edge inside, not over it
    rounded_box(inner, x0 + width, y0 + width, x1 - width, y1 - width, max(1, r - width), fill, 1.0,
                shade)
    for i, p in enumerate(inner.px):
        if p[3] > 0:
            q = c.px[i]
            t = p[3]
            for k in range(3):
                q[k] = q[k] * (1 - t) + p[k] * t
            q[3] = q[3] * (1 - t) + alpha * t


def window_frame():
    c = Canvas(FRAME_W, FRAME_H)
    outlined_box(c, 0, FRAME_TOP, FRAME_W, FRAME_H, 18, PANEL, PANEL_EDGE, 0.80, 0.9,
                 shade=lambda t: 1.25 - 0.45 * t)
    # a thin line of warm light under the upper edge
    for x in range(40, FRAME_W - 40):
        fade = min(1.0, (x - 40) / 120, (FRAME_W - 40 - x) / 120)
        c.blend(x, FRAME_TOP + 8, ACCENT, 0.55 * fade)
    return c.rows()


def name_plate():
    """A card: a band of deep rose, a pale border, a row of small petals
    along its top and the name's place below them."""
    c = Canvas(PLATE_W, PLATE_H)
    for y in range(PLATE_H):
        k = 1.25 - 0.55 * y / PLATE_H
        for x in range(PLATE_W):
            c.px[y * PLATE_W + x] = [96 * k, 40 * k, 74 * k, 1.0]
    for x in range(PLATE_W):
        for y in (0, 1, PLATE_H - 2, PLATE_H - 1):
            c.blend(x, y, (255, 214, 232), 1.0)
    for y in range(PLATE_H):
        for x in (0, 1, PLATE_W - 2, PLATE_W - 1):
            c.blend(x, y, (255, 214, 232), 1.0)
    for k in range(7):
        cx = 30 + k * 40
        for p in range(5):
            a = p * 2 * math.pi / 5 - math.pi / 2
            c.ellipse(cx + 4 * math.cos(a), 16 + 4 * math.sin(a), 3.2, 2.2, (255, 184, 208), angle=a)
        c.ellipse(cx, 16, 1.6, 1.6, ACCENT)
    return c.rows()


def click_icon():
    """A small arrow that bobs down and back: the click wait."""
    c = Canvas(ICON, ICON * ICON_FRAMES)
    for f in range(ICON_FRAMES):
        dy = 4 * math.sin(f * 2 * math.pi / ICON_FRAMES)
        top = f * ICON
        for k in range(9):  # a filled triangle from stacked ellipses
            w = 8 - k
            c.ellipse(12, top + 7 + dy + k * 1.3, max(1.0, w), 1.2, ACCENT)
    return c.rows()


def page_icon():
    """A four-petalled flower that turns: the end of a page."""
    c = Canvas(ICON, ICON * ICON_FRAMES)
    for f in range(ICON_FRAMES):
        top = f * ICON
        turn = f * math.pi / 2 / ICON_FRAMES
        for p in range(4):
            a = turn + p * math.pi / 2
            c.ellipse(12 + 5 * math.cos(a), top + 12 + 5 * math.sin(a), 5, 3, (255, 176, 200), angle=a)
        c.ellipse(12, top + 12, 2.5, 2.5, ACCENT)
    return c.rows()


# A 5 x 7 pixel font for the buttons' labels.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
}


def label(c, text, cx, cy, colour, scale=2):
    width = (len(text) * 6 - 1) * scale
    x0 = int(cx - width / 2)
    y0 = int(cy - 7 * scale / 2)
    for i, ch in enumerate(text):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            c.blend(x0 + (i * 6 + col) * scale + sx, y0 + row * scale + sy, colour, 1.0)


SYSTEM_BUTTONS = ["SAVE", "LOAD", "LOG", "SKIP", "AUTO", "Q.SAVE", "Q.LOAD", "CONFIG"]


def system_button(text):
    """Three frames: at rest, under the pointer, switched on (auto mode)."""
    c = Canvas(BUTTON_W, BUTTON_H * 3)
    looks = [((44, 56, 104), (170, 180, 230), (226, 232, 255)),
             ((84, 100, 170), (235, 240, 255), (255, 255, 255)),
             ((150, 92, 60), ACCENT, (255, 244, 220))]
    for f, (fill, edge, ink) in enumerate(looks):
        top = f * BUTTON_H
        outlined_box(c, 1, top + 1, BUTTON_W - 1, top + BUTTON_H - 1, 8, fill, edge, 0.9, 1.0, width=1)
        label(c, text, BUTTON_W / 2, top + BUTTON_H / 2, ink)
    return c.rows()


def scene_button():
    """A wide plate for the engine's caption: at rest, under the pointer, hit."""
    c = Canvas(SCENE_BUTTON_W, SCENE_BUTTON_H * 3)
    looks = [((40, 48, 92), PANEL_EDGE, 0.82), ((96, 70, 140), ACCENT, 0.92), ((160, 90, 70), ACCENT, 0.96)]
    for f, (fill, edge, alpha) in enumerate(looks):
        top = f * SCENE_BUTTON_H
        outlined_box(c, 2, top + 2, SCENE_BUTTON_W - 2, top + SCENE_BUTTON_H - 2, 22, fill, edge, alpha,
                     1.0, width=3, shade=lambda t: 1.3 - 0.5 * t)
    return c.rows()


def mist():
    """Soft drifting mist for the scrolling overlay: bands of cloud that
    tile seamlessly in both directions (the overlay wraps around)."""
    w, h = 1280, 720
    rows = []
    waves = [(1, 2, 0.0, 0.5), (3, 1, 1.3, 0.25), (2, 5, 2.1, 0.2), (5, 3, 0.7, 0.12), (7, 8, 3.3, 0.08)]
    for y in range(h):
        row = bytearray(w * 4)
        v = 2 * math.pi * y / h
        for x in range(w):
            u = 2 * math.pi * x / w
            s = 0.0
            for fx, fy, ph, amp in waves:
                s += amp * math.sin(fx * u + fy * v + ph) * math.cos(fy * u - fx * v + ph * 0.5)
            a = max(0.0, s + 0.15) * 0.55
            o = x * 4
            row[o:o + 4] = bytes((236, 240, 255, clamp8(min(0.45, a) * 255)))
        rows.append(row)
    return rows


AKI_EYES = (140, 150, 120, 44)    # x, y, w, h of the blinking eyes (group 1)
AKI_MOUTH = (176, 196, 48, 32)    # the mouth that moves with her voice (group 2)


def aki_talking_frames():
    """Aki as a grouped animation: the whole picture, eyes half shut and shut,
    then the mouth half open and open."""
    args = CHARACTERS["aki"]
    return [
        character(*args),
        character(*args, eyes="half"),
        character(*args, eyes="closed"),
        character(*args, mouth="half"),
        character(*args, mouth="open"),
    ]


def draw_all(out):
    write_png(os.path.join(out, "frame.png"), FRAME_W, FRAME_H, window_frame(), 4)
    write_png(os.path.join(out, "namewnd1.png"), PLATE_W, PLATE_H, name_plate(), 4)
    write_png(os.path.join(out, "clickicon.png"), ICON, ICON * ICON_FRAMES, click_icon(), 4)
    write_png(os.path.join(out, "pageicon.png"), ICON, ICON * ICON_FRAMES, page_icon(), 4)
    for text in SYSTEM_BUTTONS:
        name = "sys_" + text.replace(".", "").lower()
        write_png(os.path.join(out, name + ".png"), BUTTON_W, BUTTON_H * 3, system_button(text), 4)
    write_png(os.path.join(out, "choice.png"), SCENE_BUTTON_W, SCENE_BUTTON_H * 3, scene_button(), 4)
    write_png(os.path.join(out, "mist.png"), 1280, 720, mist(), 4)
    for k, rows in enumerate(aki_talking_frames()):
        write_png(os.path.join(out, "T1aki_%d.png" % k), 400, 600, rows, 4)
