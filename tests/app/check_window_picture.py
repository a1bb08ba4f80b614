#!/usr/bin/env python3
"""Checks a race picture written from the window: the size asked for, opaque, and the right way up
(sky along the top rows, ground along the bottom rows)."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour != 6:
        raise ValueError(f"{path}: expected 8-bit RGBA, got depth {depth} colour type {colour}")
    raw, stride, rows, previous = zlib.decompress(chunks[b"IDAT"]), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def mean(rows):
    total, count = [0, 0, 0, 0], 0
    for line in rows:
        for i in range(0, len(line), 4):
            for c in range(4):
                total[c] += line[i + c]
            count += 1
    return [t / count for t in total]


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    w, h, rows = read_png(path)
    if (w, h) != (width, height):
        sys.exit(f"FAIL: {path} is {w}x{h}, expected {width}x{height}")
    band = max(1, h // 10)
    top, bottom = mean(rows[:band]), mean(rows[-band:])
    if top[3] != 255 or bottom[3] != 255:
        sys.exit(f"FAIL: {path} is not opaque (alpha {top[3]:.0f} on top, {bottom[3]:.0f} below)")
    if not (top[2] > top[1] and bottom[1] > bottom[2]):
        sys.exit(f"FAIL: {path} is not sky above ground: top rgb {top[:3]}, bottom rgb {bottom[:3]}")
    print(f"PASS: {w}x{h}, sky {top[:3]} above ground {bottom[:3]}")


if __name__ == "__main__":
    main()
