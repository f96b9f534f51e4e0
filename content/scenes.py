"""The three pages' scenes, 844 x 588 each: a sunny farm meadow, a seaside that dips under
the waves, and a starry sky over the moon. Big calm areas leave room for stickers."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

import art
from catalogue import PAGE_SIZE

SCALE = 3


class Canvas:
    """A scene drawn at SCALE times its size in scene coordinates, scaled down at the end."""

    def __init__(self, size=PAGE_SIZE):
        self.size = size
        self.img = Image.new("RGB", (size[0] * SCALE, size[1] * SCALE))
        self.draw = ImageDraw.Draw(self.img)

    def _pts(self, pts):
        return [(x * SCALE, y * SCALE) for x, y in pts]

    def _box(self, box):
        return tuple(v * SCALE for v in box)

    def gradient(self, box, top, bottom):
        x0, y0, x1, y1 = self._box(box)
        self.img.paste(art.gradient((int(x1 - x0), int(y1 - y0)), top, bottom), (int(x0), int(y0)))

    def ellipse(self, box, fill):
        self.draw.ellipse(self._box(box), fill=fill)

    def circle(self, cx, cy, r, fill):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill)

    def polygon(self, pts, fill):
        self.draw.polygon(self._pts(pts), fill=fill)

    def rect(self, box, fill):
        self.draw.rectangle(self._box(box), fill=fill)

    def rounded(self, box, radius, fill):
        self.draw.rounded_rectangle(self._box(box), radius=radius * SCALE, fill=fill)

    def line(self, pts, fill, width):
        self.draw.line(self._pts(pts), fill=fill, width=max(1, round(width * SCALE)), joint="curve")

    def overlay(self, paint, blur=0):
        """Translucent shapes: paint(draw, scale) draws RGBA on a fresh layer."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        paint(ImageDraw.Draw(layer), SCALE)
        if blur:
            layer = layer.filter(ImageFilter.GaussianBlur(blur * SCALE))
        self.img.paste(layer, (0, 0), layer)

    def finish(self):
        return self.img.resize(self.size, Image.LANCZOS)


def _ridge(width, base, waves, step=4):
    """Points along a smooth hill line: base height plus a sum of (amplitude, period, phase)."""
    pts = []
    for x in range(-step, width + 2 * step, step):
        pts.append((x, base + sum(a * math.sin(2 * math.pi * x / p + ph) for a, p, ph in waves)))
    return pts


def _hill(canvas, base, waves, colour, bottom=None):
    w, h = canvas.size
    pts = _ridge(w, base, waves)
    canvas.polygon(pts + [(w + 10, bottom or h + 10), (-10, bottom or h + 10)], colour)
    return pts


def _cloud(canvas, cx, cy, width, colour=(255, 255, 255), shade=(222, 236, 250)):
    h = width * 0.5
    for dy, col in ((5, shade), (0, colour)):
        for bx, by, br in ((-0.3, 0.08, 0.2), (-0.08, -0.12, 0.27), (0.2, -0.02, 0.22), (0.36, 0.12, 0.14)):
            canvas.circle(cx + bx * width, cy + by * width + dy, br * width, col)
        canvas.rounded((cx - 0.45 * width, cy + 0.02 * width + dy, cx + 0.5 * width, cy + 0.3 * width + dy),
                       h * 0.25, col)


def _sun(canvas, cx, cy, r):
    def glow(d, s):
        for i in range(5, 0, -1):
            rr = (r + i * 12) * s
            d.ellipse((cx * s - rr, cy * s - rr, cx * s + rr, cy * s + rr), fill=(255, 248, 190, 30))
    canvas.overlay(glow, blur=10)
    rays = []
    for i in range(12):
        a = i * math.pi / 6
        a1, a2 = a - 0.12, a + 0.12
        rays.append([(cx + math.cos(a1) * (r + 6), cy + math.sin(a1) * (r + 6)),
                     (cx + math.cos(a) * (r + 26 + 8 * (i % 2)), cy + math.sin(a) * (r + 26 + 8 * (i % 2))),
                     (cx + math.cos(a2) * (r + 6), cy + math.sin(a2) * (r + 6))])
    for ray in rays:
        canvas.polygon(ray, (255, 214, 64))
    canvas.circle(cx, cy, r + 3, (255, 190, 40))
    canvas.circle(cx, cy, r, (255, 222, 70))
    canvas.circle(cx - r * 0.25, cy - r * 0.25, r * 0.55, (255, 236, 130))


def _tree(canvas, x, ground, size, leaf=(74, 170, 70)):
    canvas.polygon([(x - size * 0.09, ground), (x - size * 0.06, ground - size * 0.6),
                    (x + size * 0.06, ground - size * 0.6), (x + size * 0.09, ground)], (140, 92, 56))
    dark = art.darker(leaf, 0.15)
    for dx, dy, r, col in ((-0.24, -0.62, 0.28, dark), (0.24, -0.6, 0.28, dark), (0, -0.86, 0.34, dark),
                           (-0.2, -0.66, 0.26, leaf), (0.2, -0.64, 0.26, leaf), (0, -0.9, 0.3, leaf)):
        canvas.circle(x + dx * size, ground + dy * size, r * size, col)
    canvas.circle(x - 0.1 * size, ground - 0.98 * size, 0.12 * size, art.lighter(leaf, 0.3))


def _outside(x, y, ellipse):
    cx, cy, rx, ry = ellipse
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 > 1


def _flowers(canvas, rnd, area, count, colours, size=(2.5, 4.5), avoid=(0, 0, 1, 1)):
    x0, y0, x1, y1, ridge = area
    for _ in range(count):
        x = rnd.uniform(x0, x1)
        y = rnd.uniform(max(y0, ridge(x) + 6), y1)
        if not _outside(x, y, avoid):
            continue
        r = rnd.uniform(*size) * (0.6 + 0.5 * (y - y0) / (y1 - y0))
        col = rnd.choice(colours)
        for k in range(5):
            a = k * 2 * math.pi / 5
            canvas.circle(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.75, col)
        canvas.circle(x, y, r * 0.6, (255, 210, 60))


def _ridge_fn(pts):
    def height(x):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax)
        return pts[-1][1]
    return height


def _barn(canvas, x, ground, w):
    h = w * 0.7
    red, dark, white = (214, 62, 52), (170, 40, 36), (255, 250, 240)
    roof = [(x - w * 0.08, ground - h), (x + w * 0.5, ground - h - w * 0.42), (x + w * 1.08, ground - h)]
    canvas.rect((x, ground - h, x + w, ground), red)
    canvas.polygon([(x, ground - h), (x + w * 0.5, ground - h - w * 0.36), (x + w, ground - h)], red)
    canvas.line(roof, (96, 70, 64), w * 0.07)
    canvas.rect((x + w * 0.3, ground - h * 0.62, x + w * 0.7, ground), dark)
    for box in ((x + w * 0.3, ground - h * 0.62, x + w * 0.7, ground),):
        bx0, by0, bx1, by1 = box
        canvas.line([(bx0, by0), (bx1, by0), (bx1, by1), (bx0, by1), (bx0, by0)], white, w * 0.035)
        canvas.line([(bx0, by0), (bx1, by1)], white, w * 0.035)
        canvas.line([(bx1, by0), (bx0, by1)], white, w * 0.035)
    canvas.rect((x + w * 0.4, ground - h - w * 0.2, x + w * 0.6, ground - h - w * 0.05), white)
    canvas.rect((x + w * 0.43, ground - h - w * 0.17, x + w * 0.57, ground - h - w * 0.08), (90, 60, 50))
    # The silo beside the barn.
    sx = x + w * 1.12
    canvas.rect((sx, ground - h * 1.25, sx + w * 0.32, ground), (196, 200, 212))
    canvas.ellipse((sx, ground - h * 1.25 - w * 0.16, sx + w * 0.32, ground - h * 1.25 + w * 0.16), (150, 160, 180))
    for k in range(1, 5):
        y = ground - h * 1.25 * k / 5
        canvas.line([(sx, y), (sx + w * 0.32, y)], (170, 176, 190), w * 0.02)


def _fence(canvas, pts, colour=(250, 244, 230), shade=(196, 170, 140)):
    for i in range(0, len(pts), 6):
        x, y = pts[i]
        canvas.rounded((x - 3, y - 30, x + 3, y + 2), 2, shade)
        canvas.rounded((x - 2.5, y - 31, x + 2.5, y + 1), 2, colour)
    for lift in (24, 12):
        canvas.line([(x, y - lift) for x, y in pts], shade, 4)
        canvas.line([(x, y - lift - 1) for x, y in pts], colour, 3)


def meadow():
    """A sunny farm meadow: sun, clouds, green hills, a red barn, a pond and flowers."""
    rnd = random.Random(101)
    c = Canvas()
    w, h = c.size
    c.gradient((0, 0, w, 330), (104, 190, 248), (206, 238, 255))
    _sun(c, 96, 84, 38)
    for cx, cy, cw in ((330, 70, 150), (560, 120, 110), (730, 56, 140), (210, 190, 90)):
        _cloud(c, cx, cy, cw)
    _hill(c, 300, [(18, 420, 0.5), (10, 170, 2.0)], (150, 206, 170))
    back = _hill(c, 326, [(24, 520, 2.6), (8, 210, 0.3)], (124, 200, 98))
    _barn(c, 610, _ridge_fn(back)(650) + 6, 96)
    _tree(c, 120, _ridge_fn(back)(120) + 8, 90)
    _tree(c, 510, _ridge_fn(back)(510) + 6, 64, leaf=(90, 184, 80))
    mid = _hill(c, 392, [(20, 700, 1.2), (7, 260, 0.7)], (108, 192, 78))
    _fence(c, [(x, y + 4) for x, y in mid if 20 <= x <= 380])
    front = _hill(c, 456, [(14, 900, 2.2), (6, 300, 1.0)], (96, 182, 66))
    c.gradient((0, 530, w, h), (96, 182, 66), (84, 168, 58))
    # A path winds from the front of the page up towards the barn.
    path = []
    for i in range(0, 41):
        t = i / 40
        x = 430 + 190 * t + 70 * math.sin(t * 3.4)
        y = h + 10 - (h - _ridge_fn(back)(650) - 6) * t
        path.append((x, y, 34 * (1 - t) + 6))
    left = [(x - r, y) for x, y, r in path]
    right = [(x + r, y) for x, y, r in reversed(path)]
    c.polygon(left + right, (236, 214, 160))
    c.polygon([(x - r * 0.6, y) for x, y, r in path] + [(x - r * 0.2, y) for x, y, r in reversed(path)],
              (244, 226, 182))
    # The pond at the lower left.
    c.ellipse((40, 470, 300, 560), (86, 160, 70))
    c.ellipse((46, 474, 294, 552), (98, 178, 230))
    c.ellipse((70, 484, 250, 530), (130, 200, 244))
    c.ellipse((110, 492, 190, 506), (190, 232, 252))
    for x, y, r in ((60, 486, 10), (276, 520, 12), (262, 486, 7)):
        c.circle(x, y, r, (70, 150, 60))
    tufts = lambda x, y, s, col: c.polygon([(x - 5 * s, y), (x - 7 * s, y - 12 * s), (x - 2 * s, y - 4 * s),
                                            (x, y - 15 * s), (x + 2 * s, y - 4 * s), (x + 7 * s, y - 12 * s),
                                            (x + 5 * s, y)], col)
    pond = (170, 515, 145, 56)
    for _ in range(70):
        x = rnd.uniform(0, w)
        y = rnd.uniform(_ridge_fn(front)(x) + 10, h)
        if _outside(x, y, pond):
            tufts(x, y, 0.6 + 0.6 * (y - 420) / 168, (78, 160, 52))
    _flowers(c, rnd, (0, 380, w, h, _ridge_fn(mid)), 60, [(255, 255, 255), (255, 150, 190), (255, 236, 90)],
             size=(2.0, 3.2), avoid=pond)
    _flowers(c, rnd, (0, 470, w, h, _ridge_fn(front)), 40, [(255, 255, 255), (255, 120, 160), (255, 200, 60),
                                                            (180, 140, 255)], size=(3.0, 5.0), avoid=pond)
    return c.finish()


def _bubble(canvas, x, y, r):
    canvas.circle(x, y, r, (190, 236, 252))
    canvas.circle(x, y, r * 0.78, (120, 200, 236))
    canvas.circle(x - r * 0.35, y - r * 0.35, r * 0.25, (255, 255, 255))


def _seaweed(canvas, x, ground, height, colour, sway):
    pts = [(x + sway * math.sin(t / 8 * math.pi * 1.5) * (t / 8), ground - height * t / 8) for t in range(9)]
    canvas.line(pts, art.darker(colour, 0.2), 11)
    canvas.line(pts, colour, 8)
    for i, (px, py) in enumerate(pts[1:-1]):
        side = 1 if i % 2 else -1
        canvas.ellipse((px + side * 2 - 9, py - 5, px + side * 2 + 9, py + 5), colour)


def _coral(canvas, x, ground, size, colour):
    def branch(x0, y0, angle, length, depth):
        x1 = x0 + math.cos(angle) * length
        y1 = y0 - math.sin(angle) * length
        width = 4 + 4 * depth
        canvas.line([(x0, y0), (x1, y1)], colour, width)
        canvas.circle(x1, y1, width / 2, colour)
        if depth > 1:
            branch(x1, y1, angle + 0.5, length * 0.75, depth - 1)
            branch(x1, y1, angle - 0.5, length * 0.75, depth - 1)
    branch(x, ground, math.pi / 2, size, 3)
    branch(x - size * 0.3, ground, math.pi / 2 + 0.5, size * 0.7, 2)
    branch(x + size * 0.3, ground, math.pi / 2 - 0.5, size * 0.7, 2)


def _starfish(canvas, x, y, r, colour):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    canvas.polygon(pts, colour)
    canvas.circle(x, y, r * 0.3, art.lighter(colour, 0.25))


def seaside():
    """The seaside: a bright sky and a little island above, the sea with sun rays, bubbles,
    seaweed, coral and a sandy floor below."""
    rnd = random.Random(202)
    c = Canvas()
    w, h = c.size
    surface = 170
    c.gradient((0, 0, w, surface), (110, 196, 250), (214, 242, 255))
    _sun(c, 560, 66, 32)
    for cx, cy, cw in ((120, 58, 130), (360, 44, 100), (800, 50, 70)):
        _cloud(c, cx, cy, cw)
    for x, y, s in ((260, 110, 1), (300, 96, 0.8), (470, 70, 0.7)):
        c.line([(x - 12 * s, y - 4 * s), (x - 5 * s, y - 8 * s), (x, y)], (80, 90, 120), 2.4 * s)
        c.line([(x, y), (x + 5 * s, y - 8 * s), (x + 12 * s, y - 4 * s)], (80, 90, 120), 2.4 * s)
    # Under the waves.
    c.gradient((0, surface, w, h), (72, 196, 232), (26, 104, 178))

    def rays(d, s):
        for x in (80, 250, 420, 600, 760):
            d.polygon([((x - 24) * s, surface * s), ((x + 24) * s, surface * s), ((x + 120) * s, h * s),
                       ((x - 10) * s, h * s)], fill=(255, 255, 255, 26))
    c.overlay(rays, blur=4)
    wave = _ridge(w, surface, [(5, 60, 0), (2, 23, 1)], step=2)
    c.polygon(wave + [(w + 10, surface - 20), (-10, surface - 20)], (214, 242, 255))
    # A small island with a palm tree on the horizon.
    for inset, col in ((0, (236, 206, 140)), (5, (248, 226, 168))):
        c.polygon([(720 + math.cos(a) * (100 - inset), surface + 4 - math.sin(a) * (30 - inset))
                   for a in [k * math.pi / 24 for k in range(25)]], col)
    trunk = [(700 + 30 * (t / 10) ** 2, surface - 20 - 100 * t / 10) for t in range(11)]
    c.line(trunk, (130, 86, 50), 12)
    c.line(trunk, (170, 116, 70), 7)
    top = trunk[-1]
    for a, length in ((0.15, 70), (0.75, 62), (1.45, 54), (2.3, 64), (2.95, 72), (-0.4, 56), (3.6, 56)):
        tip = (top[0] + math.cos(a) * length, top[1] - math.sin(a) * length * 0.55 + length * 0.3)
        mid = ((top[0] + tip[0]) / 2, (top[1] + tip[1]) / 2 - 10)
        nx, ny = -(tip[1] - top[1]), tip[0] - top[0]
        norm = math.hypot(nx, ny) or 1
        nx, ny = nx / norm * 9, ny / norm * 9
        c.polygon([top, (mid[0] + nx, mid[1] + ny), tip, (mid[0] - nx, mid[1] - ny)], (52, 160, 72))
        c.line([top, mid, tip], (40, 130, 60), 2)
    for dx in (-6, 6, 0):
        c.circle(top[0] + dx, top[1] + 6 + abs(dx) // 2, 6, (120, 80, 48))
    c.line([(x, y + 3) for x, y in wave], (255, 255, 255), 5)
    c.line([(x, y + 10) for x, y in wave], (150, 220, 244), 3)
    # The sandy floor with rocks, shells, coral and seaweed.
    floor = _hill(c, 530, [(12, 500, 0.4), (6, 190, 1.7)], (240, 214, 150))
    c.gradient((0, 560, w, h), (240, 214, 150), (226, 196, 130))
    fh = _ridge_fn(floor)
    for x, r in ((150, 40), (190, 26), (690, 34)):
        c.ellipse((x - r, fh(x) - r * 0.8, x + r, fh(x) + r * 0.4), (120, 130, 160))
        c.ellipse((x - r * 0.7, fh(x) - r * 0.7, x + r * 0.3, fh(x) - r * 0.2), (150, 160, 190))
    for x, height, col, sway in ((40, 150, (80, 180, 90), 14), (70, 110, (60, 160, 80), -12),
                                 (560, 170, (80, 190, 100), 16), (590, 120, (50, 150, 80), -10),
                                 (800, 140, (70, 170, 90), 12), (350, 90, (90, 190, 100), -10)):
        _seaweed(c, x, fh(x) + 6, height, col, sway)
    for x, size, col in ((250, 34, (255, 120, 120)), (470, 28, (255, 160, 90)), (740, 30, (240, 110, 170))):
        _coral(c, x, fh(x) + 6, size, col)
    for x, r, col in ((330, 17, (255, 150, 80)), (640, 14, (255, 110, 110)), (112, 13, (255, 190, 70))):
        _starfish(c, x, fh(x) + 18, r, col)
    for _ in range(26):
        x = rnd.uniform(0, w)
        _bubble(c, x, rnd.uniform(surface + 30, fh(x) - 30), rnd.uniform(3, 8))
    for _ in range(80):
        x = rnd.uniform(0, w)
        c.circle(x, rnd.uniform(fh(x) + 8, h), rnd.uniform(0.8, 1.8), (214, 180, 116))
    return c.finish()


def _twinkle(canvas, x, y, r, colour):
    canvas.polygon([(x, y - r), (x + r * 0.22, y - r * 0.22), (x + r, y), (x + r * 0.22, y + r * 0.22),
                    (x, y + r), (x - r * 0.22, y + r * 0.22), (x - r, y), (x - r * 0.22, y - r * 0.22)], colour)


def night_sky():
    """A starry sky over the moon's ground: stars, a smiling planet with a ring, the Earth,
    a shooting star and soft craters to land on."""
    rnd = random.Random(303)
    c = Canvas()
    w, h = c.size
    c.gradient((0, 0, w, h), (22, 28, 88), (96, 66, 158))

    def nebula(d, s):
        for cx, cy, rx, ry, col in ((250, 200, 260, 90, (150, 110, 230, 40)), (640, 300, 240, 80, (90, 150, 240, 34)),
                                    (520, 120, 200, 60, (230, 120, 200, 26))):
            d.ellipse(((cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s), fill=col)
    c.overlay(nebula, blur=30)
    for _ in range(150):
        x, y = rnd.uniform(0, w), rnd.uniform(0, 470)
        c.circle(x, y, rnd.choice((0.8, 1.0, 1.3, 1.7)), rnd.choice(((255, 255, 255), (255, 244, 200), (200, 220, 255))))
    for _ in range(16):
        _twinkle(c, rnd.uniform(20, w - 20), rnd.uniform(20, 420), rnd.uniform(5, 10), (255, 240, 170))
    # The shooting star.
    def trail(d, s):
        for i in range(12):
            t = i / 12
            d.polygon([((430 + 150 * t) * s, (70 + 40 * t) * s), (584 * s, (112 - 6 * (1 - t)) * s),
                       (584 * s, (112 + 6 * (1 - t)) * s)], fill=(255, 250, 220, 22))
    c.overlay(trail, blur=1.5)
    _twinkle(c, 584, 112, 14, (255, 246, 190))
    # A big friendly ringed planet and the little blue Earth.
    px, py, pr = 170, 170, 62
    ring = (px - pr * 1.9, py - pr * 0.42, px + pr * 1.9, py + pr * 0.42)
    c.draw.arc(c._box(ring), 180, 360, fill=(250, 200, 110), width=11 * SCALE)
    c.circle(px, py, pr, (255, 158, 96))
    for dy, th, col in ((-30, 12, (255, 186, 120)), (-4, 10, (240, 130, 80)), (22, 12, (255, 186, 120))):
        half = math.sqrt(max(0, pr * pr - dy * dy)) * 0.98
        c.ellipse((px - half, py + dy - th / 2, px + half, py + dy + th / 2), col)
    c.circle(px - 22, py - 24, 12, (255, 206, 160))
    c.draw.arc(c._box(ring), 0, 180, fill=(250, 200, 110), width=11 * SCALE)
    c.draw.arc(c._box((ring[0] + 14, ring[1] + 6, ring[2] - 14, ring[3] - 6)), 10, 170, fill=(255, 226, 160),
               width=3 * SCALE)
    ex, ey, er = 700, 200, 34
    c.circle(ex, ey, er + 4, (150, 200, 255))
    c.circle(ex, ey, er, (60, 130, 230))
    for cx, cy, r in ((-10, -10, 14), (12, 8, 12), (-6, 16, 8)):
        c.circle(ex + cx, ey + cy, r, (90, 190, 100))
    c.circle(ex - 12, ey - 14, 6, (200, 230, 255))
    # The moon's ground with craters.
    ground = _hill(c, 470, [(16, 640, 0.8), (7, 230, 2.1)], (176, 170, 206))
    c.gradient((0, 500, w, h), (176, 170, 206), (146, 138, 186))
    gh = _ridge_fn(ground)
    for x, y, r in ((120, 530, 40), (330, 500, 24), (520, 548, 52), (730, 510, 30), (840, 560, 36), (250, 575, 20)):
        y = max(y, gh(x) + r * 0.5)
        c.ellipse((x - r, y - r * 0.35, x + r, y + r * 0.35), (130, 122, 172))
        c.ellipse((x - r * 0.86, y - r * 0.22, x + r * 0.9, y + r * 0.33), (158, 150, 196))
    for _ in range(40):
        x = rnd.uniform(0, w)
        c.circle(x, rnd.uniform(gh(x) + 10, h), rnd.uniform(1, 2.5), (200, 196, 226))
    c.line([(x, y + 2) for x, y in ground], (206, 200, 236), 3)
    return c.finish()


SCENES = (night_sky, meadow, seaside)      # pages 0, 1, 2
