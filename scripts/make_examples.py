#!/usr/bin/env python3
"""Generates the images of the bundled example sets: small procedural skies.

Run from anywhere; it writes into examples/Demo Collection/<set>/. The description files
are written by hand and committed; this script only makes the pictures they name. PNG for
the background, thumbnail and preview, Radiance HDR for the lighting and reflection images.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "Demo Collection")

# Each set: its folder, the sky's colours (zenith, horizon, ground), the sun's place (u, v) and
# colour, and the files to make as (name, kind, width, height).
SETS = [
    {
        "folder": "Harbour_Dawn",
        "zenith": (0.20, 0.32, 0.62),
        "horizon": (1.00, 0.62, 0.38),
        "ground": (0.10, 0.12, 0.16),
        "sun": (0.30, 0.44, (1.0, 0.85, 0.62)),
        "files": [
            ("Harbour_Dawn_bg.png", "png", 128, 64),
            ("Harbour_Dawn_env.hdr", "hdr", 64, 32),
            ("Harbour_Dawn_ref.hdr", "hdr", 128, 64),
            ("Harbour_Dawn_thumb.png", "thumb", 64, 64),
            ("Harbour_Dawn_preview.png", "png", 160, 80),
        ],
    },
    {
        "folder": "Glacier_Lights",
        "zenith": (0.06, 0.10, 0.30),
        "horizon": (0.55, 0.62, 0.85),
        "ground": (0.75, 0.80, 0.90),
        "sun": (0.62, 0.47, (1.0, 0.77, 0.59)),
        "files": [
            ("Glacier_Lights_bg.png", "png", 128, 64),
            ("Glacier_Lights_env.hdr", "hdr", 64, 32),
            ("Glacier_Lights_ref.hdr", "hdr", 128, 64),
            ("Glacier_Lights_thumb.png", "thumb", 64, 64),
            ("Glacier_Lights_preview.png", "png", 160, 80),
        ],
    },
    {
        "folder": "Dune_Noon",
        "zenith": (0.18, 0.40, 0.85),
        "horizon": (0.80, 0.85, 0.95),
        "ground": (0.85, 0.66, 0.40),
        "sun": (0.25, 0.15, (1.0, 0.96, 0.86)),
        "files": [
            ("Dune_Noon_bg.png", "png", 128, 64),
            ("Dune_Noon_env.hdr", "hdr", 64, 32),
            ("Dune_Noon_ref.hdr", "hdr", 128, 64),
            ("Dune_Noon_thumb.png", "thumb", 64, 64),
            ("Dune_Noon_preview.png", "png", 160, 80),
        ],
    },
    {
        # Lightsmith cards: the card objects are hand-written scene files under cards/.
        "folder": "Studio_Cards",
        "zenith": (0.05, 0.05, 0.06),
        "horizon": (0.22, 0.22, 0.24),
        "ground": (0.12, 0.12, 0.13),
        "sun": (0.40, 0.30, (1.0, 0.98, 0.94)),
        "files": [
            ("Studio_Cards_bg.png", "png", 128, 64),
            ("Studio_Cards_env.hdr", "hdr", 64, 32),
            ("Studio_Cards_ref.hdr", "hdr", 128, 64),
            ("Studio_Cards_thumb.png", "thumb", 64, 64),
            ("Studio_Cards_preview.png", "png", 160, 80),
            ("Studio_Cards_softbox.png", "thumb", 32, 32),
            ("Studio_Cards_softbox_mask.png", "thumb", 32, 32),
            ("Studio_Cards_strip.png", "thumb", 16, 32),
        ],
    },
]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sky(spec, u, v):
    """Linear radiance of the lat-long sky at (u, v), both from 0 to 1 (v = 0 at the zenith)."""
    if v < 0.5:
        colour = mix(spec["zenith"], spec["horizon"], (v / 0.5) ** 2)
    else:
        colour = mix(spec["horizon"], spec["ground"], min(1.0, (v - 0.5) / 0.15))
    su, sv, scol = spec["sun"]
    du = min(abs(u - su), 1.0 - abs(u - su)) * 2.0
    d = math.hypot(du, (v - sv) * 2.0)
    glow = math.exp(-(d / 0.05) ** 2) * 30.0 + math.exp(-(d / 0.25) ** 2) * 0.6
    return tuple(c + s * glow for c, s in zip(colour, scol))


def to_byte(x):
    return max(0, min(255, int(round((min(x, 1.0) ** (1 / 2.2)) * 255))))


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(to_byte(c) for c in pixel(x, y))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rgbe(c):
    m = max(c)
    if m < 1e-32:
        return bytes(4)
    e = math.frexp(m)[1]
    scale = 256.0 / (2.0 ** e)
    return bytes([int(c[0] * scale), int(c[1] * scale), int(c[2] * scale), e + 128])


def write_hdr(path, width, height, pixel):
    with open(path, "wb") as f:
        f.write(b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n")
        f.write(("-Y %d +X %d\n" % (height, width)).encode())
        for y in range(height):
            f.write(b"".join(rgbe(pixel(x, y)) for x in range(width)))


def main():
    for spec in SETS:
        folder = os.path.join(ROOT, spec["folder"])
        os.makedirs(folder, exist_ok=True)
        for name, kind, w, h in spec["files"]:
            def pixel(x, y, w=w, h=h):
                return sky(spec, (x + 0.5) / w, (y + 0.5) / h)

            def thumb(x, y, w=w, h=h):
                # A square crop of the sky round the sun, for the thumbnail grid.
                su, sv, _ = spec["sun"]
                return sky(spec, su - 0.25 + 0.5 * (x + 0.5) / w, 0.2 + 0.5 * (y + 0.5) / h)

            path = os.path.join(folder, name)
            if kind == "hdr":
                write_hdr(path, w, h, pixel)
            else:
                write_png(path, w, h, thumb if kind == "thumb" else pixel)


if __name__ == "__main__":
    main()
