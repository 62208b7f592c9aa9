"""Draws a stand-in game's icon, a chequered flag in one colour: icon.py RRGGBB FILE.ico"""

import struct
import sys
from pathlib import Path

SIZE = 64
SQUARE = 16
WHITE = b"\xff\xff\xff\xff"


def bitmap(colour):
    """A device-independent bitmap of 32 bits a pixel, followed by a mask that hides nothing."""
    header = struct.pack("<IiiHH24x", 40, SIZE, 2 * SIZE, 1, 32)
    pixels = (WHITE if (x // SQUARE + y // SQUARE) % 2 else colour for y in range(SIZE) for x in range(SIZE))
    return header + b"".join(pixels) + bytes(SIZE * SIZE // 8)


def icon(image):
    layout = struct.Struct("<HHH BBxxHHII")
    return layout.pack(0, 1, 1, SIZE, SIZE, 1, 32, len(image), layout.size) + image


if __name__ == "__main__":
    rgb, path = sys.argv[1:]
    Path(path).write_bytes(icon(bitmap(bytes.fromhex(rgb)[::-1] + b"\xff")))
