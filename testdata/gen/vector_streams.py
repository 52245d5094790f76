#!/usr/bin/env python3
"""Writes the expected stream forms of the 2D point, polar and segment
records into testdata/base/streams/: each float as a little-endian f32, in
field order, with no type id and no length.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/vector_streams.py
"""

import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "base", "streams")


def f32(v):
    return struct.pack("<f", v)


def f32_bits(b):
    """A float given by its bit pattern (keeps NaN payloads and -0)."""
    return struct.pack("<I", b)


CASES = {
    # x, y
    "vector2_1p5_minus2.bin": f32(1.5) + f32(-2.0),
    # direction, distance
    "polar2_half_100.bin": f32(0.5) + f32(100.0),
    # p.x, p.y, q.x, q.y: -0, the smallest denormal, the largest float and a
    # quiet NaN with a payload, all of which must come back bit for bit.
    "line2_edge_bits.bin": f32_bits(0x80000000) + f32_bits(0x00000001) + f32_bits(0x7F7FFFFF) + f32_bits(0x7FC12345),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in CASES.items():
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
