#!/usr/bin/env python3
"""Draws the plug-in's pictures res/banner.tif (900 x 90), res/about.tif (480 x 160) and the
command icon res/lumivane.tif (64 x 64).

A dark blue-to-teal sky, a warm low sun with its glow and a horizon line, and the product
name in a blocky pixel font. Standard library only; writes uncompressed RGB baseline TIFFs.
Run from anywhere: python3 scripts/make_images.py
"""
import math
import os
import struct

# 5 x 7 glyphs of the letters the pictures use.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

SKY_TOP = (12, 20, 38)
SKY_BOTTOM = (14, 62, 78)
SUN = (255, 196, 110)
HORIZON = (255, 170, 80)
TITLE = (244, 246, 250)
TAGLINE = (150, 214, 222)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0, 0, 0)] * width for _ in range(height)]

    def sky(self, sun_x, sun_y, sun_radius, horizon_y):
        for y in range(self.height):
            base = mix(SKY_TOP, SKY_BOTTOM, y / (self.height - 1))
            for x in range(self.width):
                distance = math.hypot(x - sun_x, y - sun_y)
                glow = math.exp(-((distance / (sun_radius * 3.0)) ** 2)) * 0.55
                colour = mix(base, SUN, glow)
                if distance <= sun_radius:
                    colour = mix(colour, SUN, 0.92)
                elif distance <= sun_radius + 1.5:
                    colour = mix(colour, SUN, 0.5)
                if y >= horizon_y:
                    colour = mix(colour, SKY_TOP, 0.55 + 0.3 * (y - horizon_y) / max(1, self.height - horizon_y))
                self.pixels[y][x] = colour
        for x in range(self.width):
            fade = 1.0 - abs(x - sun_x) / self.width
            self.pixels[horizon_y][x] = mix(self.pixels[horizon_y][x], HORIZON, 0.35 + 0.6 * fade)

    def text(self, words, left, top, scale, colour, spacing=1):
        x = left
        for char in words:
            for row, line in enumerate(FONT[char]):
                for column, cell in enumerate(line):
                    if cell != "#":
                        continue
                    for dy in range(scale):
                        for dx in range(scale):
                            px, py = x + column * scale + dx, top + row * scale + dy
                            if 0 <= px < self.width and 0 <= py < self.height:
                                self.pixels[py][px] = colour
            x += (5 + spacing) * scale

    @staticmethod
    def text_width(words, scale, spacing=1):
        return len(words) * (5 + spacing) * scale - spacing * scale

    def write_tiff(self, path):
        data = bytearray()
        for row in self.pixels:
            for r, g, b in row:
                data += bytes((r, g, b))
        entries = 12
        ifd_offset = 8
        ifd_size = 2 + entries * 12 + 4
        bits_offset = ifd_offset + ifd_size
        xres_offset = bits_offset + 6
        yres_offset = xres_offset + 8
        strip_offset = yres_offset + 8
        tags = [
            (256, 4, 1, self.width),            # ImageWidth
            (257, 4, 1, self.height),           # ImageLength
            (258, 3, 3, bits_offset),           # BitsPerSample 8, 8, 8
            (259, 3, 1, 1),                     # Compression: none
            (262, 3, 1, 2),                     # Photometric: RGB
            (273, 4, 1, strip_offset),          # StripOffsets
            (277, 3, 1, 3),                     # SamplesPerPixel
            (278, 4, 1, self.height),           # RowsPerStrip
            (279, 4, 1, len(data)),             # StripByteCounts
            (282, 5, 1, xres_offset),           # XResolution
            (283, 5, 1, yres_offset),           # YResolution
            (296, 3, 1, 2),                     # ResolutionUnit: inch
        ]
        out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
        out += struct.pack("<H", entries)
        for tag, kind, count, value in tags:
            if kind == 3 and count == 1:
                out += struct.pack("<HHIHH", tag, kind, count, value, 0)
            else:
                out += struct.pack("<HHII", tag, kind, count, value)
        out += struct.pack("<I", 0)
        out += struct.pack("<HHH", 8, 8, 8)
        out += struct.pack("<II", 72, 1) + struct.pack("<II", 72, 1)
        out += data
        with open(path, "wb") as f:
            f.write(out)


def banner():
    picture = Picture(900, 90)
    picture.sky(sun_x=78, sun_y=62, sun_radius=16, horizon_y=62)
    picture.text("LUMIVANE", 150, 14, 6, TITLE)
    picture.text("IMAGE BASED LIGHTING FOR CINEMA 4D", 152, 68, 2, TAGLINE)
    return picture


def about():
    picture = Picture(480, 160)
    picture.sky(sun_x=240, sun_y=118, sun_radius=20, horizon_y=118)
    title_scale = 6
    left = (480 - Picture.text_width("LUMIVANE", title_scale)) // 2
    picture.text("LUMIVANE", left, 30, title_scale, TITLE)
    left = (480 - Picture.text_width("VERSION 2.0", 2)) // 2
    picture.text("VERSION 2.0", left, 88, 2, TAGLINE)
    return picture


def icon():
    # The banner's low sun on its horizon, large enough to read at menu size.
    picture = Picture(64, 64)
    picture.sky(sun_x=32, sun_y=42, sun_radius=12, horizon_y=42)
    return picture


def main():
    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
    os.makedirs(res, exist_ok=True)
    banner().write_tiff(os.path.join(res, "banner.tif"))
    about().write_tiff(os.path.join(res, "about.tif"))
    icon().write_tiff(os.path.join(res, "lumivane.tif"))


if __name__ == "__main__":
    main()
