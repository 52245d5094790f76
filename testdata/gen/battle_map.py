#!/usr/bin/env python3
"""Writes the battle map fixtures into testdata/battle/maps/ from the map
file layout:

    s32 block length L, then L bytes of block; anything after is ignored.
    block: s32 reserved, s32 width, s32 height, s32 tiledWidth,
           s32 tiledHeight, u8 useStraggered, s32 layer count N,
           N x (s16 name byte count K, K bytes UTF-8 name, s32 offsetNum,
                s32 referNum),
           s32 cell count M, M x s32 packed cell values.

All integers little-endian. A layer's value in a cell is
(cell >> (offsetNum & 31)) & referNum with an arithmetic shift.

    python3 testdata/gen/battle_map.py          # rewrite the fixtures
    python3 testdata/gen/battle_map.py --check  # exit 1 if a file differs
"""

import os
import struct
import sys

from wire import put_file

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "battle", "maps")


def layer(name, offset, refer, name_len=None):
    raw = name.encode("utf-8")
    k = len(raw) if name_len is None else name_len
    return struct.pack("<h", k) + raw + struct.pack("<ii", offset, refer)


def block(width, height, tw, th, stagger, layers, cells, layer_count=None, cell_count=None):
    out = struct.pack("<iiiiiB", 0, width, height, tw, th, stagger)
    out += struct.pack("<i", len(layers) if layer_count is None else layer_count)
    out += b"".join(layers)
    out += struct.pack("<i", len(cells) if cell_count is None else cell_count)
    out += b"".join(struct.pack("<i", c) for c in cells)
    return out


def framed(body, length=None):
    return struct.pack("<i", len(body) if length is None else length) + body


def s32(v):
    return struct.unpack("<i", struct.pack("<I", v & 0xFFFFFFFF))[0]


# tiny.map: 6 x 4 cells of 1000 x 500 tiles. Bit 0 is the block layer;
# bits 8..15 a height; bit 31 a flag read through an arithmetic shift.
TINY_W, TINY_H = 6, 4
TINY_BLOCKED = (7, 8, 15)  # cells (1,1), (2,1), (3,2)


def tiny_cells():
    cells = []
    for i in range(TINY_W * TINY_H):
        v = (i % 5) << 8
        if i in TINY_BLOCKED:
            v |= 1
        if i == TINY_W * TINY_H - 1:
            v |= 0x80000000
        cells.append(s32(v))
    return cells


TINY_LAYERS = [layer("BlockLayer", 0, 1), layer("HeightLayer", 8, 0xFF), layer("FlagLayer", 31, 5)]
TINY_BLOCK = block(TINY_W, TINY_H, 1000, 500, 0, TINY_LAYERS, tiny_cells())

FILES = {
    "tiny.map": framed(TINY_BLOCK),
    # A second block after the first (other map blocks) is ignored.
    "trailing.map": framed(TINY_BLOCK) + framed(block(1, 1, 1, 1, 1, [], [9])) + b"\x01\x02",
    # The block length promises one byte more than follows.
    "short_block.map": framed(TINY_BLOCK, len(TINY_BLOCK) + 1),
    # Decodes, but has no "BlockLayer".
    "no_block_layer.map": framed(block(2, 2, 1000, 500, 1, [layer("HeightLayer", 0, 0xFF)], [1, 2, 3, 4])),
    # Counts far beyond the bytes left in the block.
    "lying_cells.map": framed(block(2, 2, 1000, 500, 0, [layer("BlockLayer", 0, 1)], [0, 0], cell_count=0x7FFFFFFF)),
    "lying_layers.map": framed(block(2, 2, 1000, 500, 0, [layer("BlockLayer", 0, 1)], [0] * 4, layer_count=0x10000000)),
    "lying_name.map": framed(block(2, 2, 1000, 500, 0, [layer("BlockLayer", 0, 1, name_len=0x7FFF)], [0] * 4)),
    "negative_name.map": framed(block(2, 2, 1000, 500, 0, [layer("BlockLayer", 0, 1, name_len=-1)], [0] * 4)),
    "duplicate_layer.map": framed(block(2, 2, 1000, 500, 0, [layer("BlockLayer", 0, 1), layer("BlockLayer", 1, 1)], [0] * 4)),
    # Fewer cell values than the cell count.
    "few_cells.map": framed(block(2, 2, 1000, 500, 0, [layer("BlockLayer", 0, 1)], [0] * 3, cell_count=4)),
    # Honest counts, but a header grid of 6 x 4 over 4 cell values.
    "lying_grid.map": framed(block(6, 4, 1000, 500, 0, [layer("BlockLayer", 0, 1)], [0] * 4)),
    # Every position divides by the tile sizes.
    "zero_tile.map": framed(block(2, 2, 0, 500, 0, [layer("BlockLayer", 0, 1)], [0] * 4)),
}


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    differ = []
    for name, data in sorted(FILES.items()):
        if put_file(os.path.join(OUT, name), data, check):
            differ.append(name)
    if differ:
        print("differs: " + ", ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
