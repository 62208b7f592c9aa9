"""Writes tiny JPEG files of noise, in more forms than the encoder that the tests have."""

import random
import struct

SIDE = 16
BASELINE, PROGRESSIVE = 0xC0, 0xC2


def _segment(marker, data):
    return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data


def _huffman_table(number, symbols):
    """Four codes of two bits, so that any bits at all can be decoded."""
    return _segment(0xC4, bytes([number, 0, 4, *[0] * 14, *symbols]))


def _scan(components, first, last, approximation=0):
    header = bytes([len(components), *(byte for id in components for byte in (id, 0)), first, last, approximation])
    return _segment(0xDA, header) + random.Random(last).randbytes(96).replace(b"\xff", b"\0")


def make(kind, sampling):
    """`sampling` has a byte for each colour component: its horizontal and its vertical factor."""
    ids = range(1, len(sampling) + 1)
    frame = struct.pack(">BHHB", 8, SIDE, SIDE, len(ids)) + b"".join(bytes([*pair, 0]) for pair in zip(ids, sampling))
    scans = _scan(ids, 0, 63)
    if kind == PROGRESSIVE:
        scans = _scan(ids, 0, 0, 0x01) + _scan([1], 1, 63, 0x01) + _scan(ids, 0, 0, 0x10) + _scan([1], 1, 63, 0x10)
    colours = _segment(0xEE, b"Adobe\0d\0\0\0\0\1")
    quantization = _segment(0xDB, bytes(range(65)))
    codes = _huffman_table(0x00, [0, 1, 2, 3]) + _huffman_table(0x10, [0, 1, 0x11, 0])
    restarts = _segment(0xDD, struct.pack(">H", 2))
    return b"\xff\xd8" + colours + quantization + codes + restarts + _segment(kind, frame) + scans + b"\xff\xd9"
