#!/usr/bin/env python3
"""Writes the expected binary forms of the engine constants' records, the
team formation and the scene data records, from the records' own field
orders, into testdata/zone/scene/records.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_scene.py

One case per line, "name hex-bytes". A record written with its type id
("Ext") is an s32 id, 0 for none, then its fields.
"""

import os

from wire import blob, f32, s32, u8, u32, utf, write_hex

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "scene")

COLOR_GREEN = 0xFF00FF00
COLOR_DARK_GRAY = 0xFF404040


def b(v):
    return u8(1 if v else 0)


def argb(v):
    """An ARGB colour held in an s32 field."""
    return s32(v - (1 << 32) if v >= 1 << 31 else v)


# ---- Engine constants and zone info ----


def brush(value, is_block, name, desc="", tag=""):
    return argb(value) + b(is_block) + utf(name) + utf(desc) + utf(tag)


def terrain_definition(brushes):
    """s32 brush count, then each brush: s32 Value, bool IsBlock, UTF Name,
    UTF Desc, UTF Tag."""
    return s32(len(brushes)) + b"".join(brushes)


def zone_info(zone_id, xcount, ycount, cell_w, cell_h, cells):
    """Five s32 (ID, XCount, YCount, GridCellW, GridCellH), then the cells
    x-major: cells[x][y] for x, then y."""
    out = s32(zone_id) + s32(xcount) + s32(ycount) + s32(cell_w) + s32(cell_h)
    for x in range(xcount):
        for y in range(ycount):
            out += s32(cells[x][y])
    return out


def zone_var(sync, key, value_xml):
    """bool SyncToClient, UTF Key, the value as an XML block (-1: none)."""
    return b(sync) + utf(key) + blob(value_xml)


def team_formation(formation, spacing, each_row):
    """The formation as one byte, f32 SpacingSize, s32 SquareEachRowCount."""
    return u8(formation) + f32(spacing) + s32(each_row)


RANDOM, SQUARE, ROUND, CYCLE, BEEHIVE = range(5)


def cases():
    c = {}
    c["terrain_definition_default"] = terrain_definition([
        brush(0, False, "NULL"),
        brush(COLOR_GREEN, True, "Block"),
        brush(COLOR_DARK_GRAY, False, "Safe"),
    ])
    c["terrain_definition_empty"] = terrain_definition([])
    c["terrain_definition_duplicates"] = terrain_definition([
        brush(0xFF123456, True, "first", "d1", None),
        brush(0xFF123456, False, "second", None, "t2"),
    ])
    c["zone_info_2x3"] = zone_info(7, 2, 3, 32, 16, [[0, 1, -1], [255, COLOR_GREEN - (1 << 32), 2]])
    c["zone_info_0x5"] = zone_info(9, 0, 5, 8, 8, [])
    c["zone_var_no_value"] = zone_var(True, "hp", None)
    c["zone_var_empty_block"] = zone_var(False, "", b"")
    c["team_formation_default"] = team_formation(RANDOM, 5.0, 0)
    c["team_formation_beehive"] = team_formation(BEEHIVE, 2.5, 3)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "records.hex"), "zone_scene.py", cases())


if __name__ == "__main__":
    main()
