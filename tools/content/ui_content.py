"""The UI's assets: the shipped font with its licence and the UI sprite atlas (a PNG and the JSON of its
named rectangles and slice borders).

The font is DejaVu Sans from Debian's fonts-dejavu-core package (scripts/install-deps installs it); it
is copied as it is, with the package's copyright file as its licence. The atlas is drawn here, each
pixel the coverage of 4 x 4 samples, and written as a PNG with zlib and struct only.

The two data files carry no "type": code loads them as the font or atlas it asks for, so the game
loads them whatever types its executable registers.
"""

import json
import os
import shutil
import struct
import zlib

FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"

ATLAS_WIDTH = 128
ATLAS_HEIGHT = 40
SAMPLES = 4

GOLD = (0xFF, 0xC8, 0x2E)
GOLD_DARK = (0xD9, 0x8E, 0x04)
WHITE = (0xFF, 0xFF, 0xFF)


def _rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def _circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def _polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def _crown(ox, oy):
    base = [(ox + 3, oy + 27), (ox + 3, oy + 9), (ox + 10, oy + 17), (ox + 16, oy + 5), (ox + 22, oy + 17),
            (ox + 29, oy + 9), (ox + 29, oy + 27)]
    return _polygon(base)


# Each shape: (test of a point in atlas pixels, colour). Later shapes paint over earlier ones.
def _shapes():
    return [
        (lambda x, y: 0 <= x < 4 and 0 <= y < 4, WHITE),
        (_rounded_rect(6, 2, 38, 34, 10), WHITE),
        (_circle(56, 18, 15), GOLD_DARK),
        (_circle(56, 18, 11.5), GOLD),
        (_crown(74, 2), GOLD),
    ]


SPRITES = [
    # name, rect (x, y, width, height), border (left, bottom, right, top)
    ("white", (1, 1, 2, 2), (0, 0, 0, 0)),
    ("panel", (6, 2, 32, 32), (12, 12, 12, 12)),
    ("coin", (40, 2, 32, 32), (0, 0, 0, 0)),
    ("crown", (74, 2, 32, 32), (0, 0, 0, 0)),
]


def _pixels():
    shapes = _shapes()
    rows = []
    step = 1.0 / SAMPLES
    for y in range(ATLAS_HEIGHT):
        row = bytearray()
        for x in range(ATLAS_WIDTH):
            colour, alpha = (0, 0, 0), 0.0
            for test, paint in shapes:
                hits = sum(1 for sy in range(SAMPLES) for sx in range(SAMPLES)
                           if test(x + (sx + 0.5) * step, y + (sy + 0.5) * step))
                if hits:
                    cover = hits / (SAMPLES * SAMPLES)
                    # "Over" blending of this shape's coverage onto what is painted so far.
                    out = cover + alpha * (1.0 - cover)
                    colour = tuple((paint[i] * cover + colour[i] * alpha * (1.0 - cover)) / out for i in range(3))
                    alpha = out
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return rows


def png_bytes(width, height, rows):
    """An 8-bit RGBA PNG of rows (each width * 4 bytes), without filtering."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def _write_bytes(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def _write_json(root, relative, content):
    _write_bytes(root, relative, (json.dumps(content, indent=2) + "\n").encode("utf-8"))


def write_font(root):
    for source in (FONT_SOURCE, FONT_LICENCE):
        if not os.path.isfile(source):
            raise SystemExit("generate_content: " + source + " is missing; run scripts/install-deps")
    os.makedirs(os.path.join(root, "fonts"), exist_ok=True)
    shutil.copyfile(FONT_SOURCE, os.path.join(root, "fonts", "DejaVuSans.ttf"))
    shutil.copyfile(FONT_LICENCE, os.path.join(root, "fonts", "DejaVuSans-LICENSE.txt"))
    _write_json(root, "fonts/dejavu_sans.json",
                {"name": "DejaVu Sans", "fields": {"file": "fonts/DejaVuSans.ttf"}})


def write_atlas(root):
    _write_bytes(root, "ui/ui_atlas.png", png_bytes(ATLAS_WIDTH, ATLAS_HEIGHT, _pixels()))
    sprites = [{"name": name, "rect": list(rect), "border": list(border)} for name, rect, border in SPRITES]
    _write_json(root, "ui/ui_atlas.json",
                {"name": "UI Atlas",
                 "fields": {"image": "ui/ui_atlas.png", "sprites": sprites}})


def write_ui(root):
    write_font(root)
    write_atlas(root)
