#!/usr/bin/env python3
"""Writes the map assets, encoded from the asset layout alone:

  testdata/map/                   decoder fixtures, listed with their key
                                  numbers in testdata/map/README.md (also
                                  written here)
  testdata/map/bad/               malformed assets, one fault each, named
                                  after it
  testdata/app/res/GameMap/       the demo maps "Homeland" (home), "PlayerStage"
                                  (stage), "DemoBattle" (no expand data) and
                                  "DemoWorld" (the world block of
                                  world_block.bytes over its 60 x 15 grid) and
                                  "DemoLand" (160 x 160, wider than any view
                                  area)
  testdata/app/res/UIAtlas/MapSpriteAtlas/
                                  the atlases those maps name, and the shared
                                  ones the map frame loads
  testdata/home/res/GameMap/      the home model's 24 x 24 "Homeland" (sea
                                  ring, beach, land, locked areas, fishing
                                  points with their shores; ground and beach
                                  sprites from the two atlases in
                                  ../UIAtlas/MapSpriteAtlas/)
  testdata/battle/game/GameMap/   "tiny.map", the view of the map battle on
                                  the battle map "tiny.map", and in
                                  ../UIAtlas/MapSpriteAtlas/ its atlases
  testdata/fuzz/map_asset/        small seeds: one asset per block kind and a
                                  bare world expand block

    python3 testdata/gen/map_asset.py           # rewrite
    python3 testdata/gen/map_asset.py --check   # exit 1 if anything differs
    python3 testdata/gen/map_asset.py --size 256 --seed 1 --out FILE
                                                # one generated N x N asset

The layout (little-endian; i32 signed, u32 unsigned, u8 a byte):

  asset   i32 basicLen, basic, i32 expandLen, expand (0: none), i32 viewLen, view
  basic   i32 ignored, i32 width, i32 height, i32 tiledWidth, i32 tiledHeight,
          u8 useStraggered; i32 layerCount, (i16 name byte count, UTF-8 name,
          i32 offsetNum, i32 referNum) each; i32 cellCount (= width x height),
          i32 word each; u8 event flag [i32 types, (i32 type, i32 n, i32 cell x n)];
          u8 area flag [i32 areas, (i32 areaId, i32 n, i32 cell x n)]
  home    i32 terrains, (i32 type, i32 n, cells); i32 unlock areas, (i32 id, i32 n, cells)
  stage   i32 work routes, (i32 workAreaCfgId, list cells); i32 borders,
          (i32 areaId, list cells); i32 areas, area each:
            area      i32 areaId, list altar, list bossLock, i32 n building,
                      i32 m subRange
            building  i32 ConfigId, i32 areaId, i32 Location, i32 MonsterLocation,
                      list LockArea
            subRange  i32 index, list points, i32 n (i32 brushType, list cells),
                      list connectivity, i32 bornPoint, list routePoints,
                      i32 noticePoint, list passRolePoint
  world   i32 zones, (i32 zoneId, list neighbours, list blockKeys, list doors);
          i32 doors, (i32 door, i32 n, route x n); i32 territories, (i32 id,
          i32 centerPos, list grids, i32 m, (i32 gridIndex, u8 side, u8 points) x m);
          i32 blocks, (i32 key, i32 baseCol, i32 baseRow)
          route: i32 zoneId, startPoint, startToZoneId, finalPoint, finalToZoneId, list path
  view    i32 MaxCol, MaxRow, TiledW, TiledH; eight cell maps in the disk order
          surface 0, up 1, 2, 3, top 5, sort 4, beach 6, hole 8, each i32 count,
          (i32 cell, u32 packed) x count; i32 effect areas, (u8 areaId, i32 n,
          (i32 cell, u8 effect) x n); i32 entries, atlas entry each
  entry   str name, str atlasName, i32 firstID, i32 tiledCount, i32 scale,
          u8 layer, u8 zLayer, u8 effect flag [str effectName, u8 effectType,
          i32 x 9: offset, scale, rotation], u8 footprint flag [occupy, turnOccupy:
          i32 anchorCol, anchorRow, minOccupyCol, minOccupyRow, minViewCol, minViewRow]
  list    i32 n, i32 x n;  str: ULEB128 byte count, UTF-8

A packed view value below 65536 is the sprite id; otherwise the id is its
low 16 bits, bit 31 mirrors left to right (turn 1), else bit 30 top to
bottom (turn 2). Ground entries are named after their atlas (the name holds
"Atlas", atlasName empty) and its sprites are "<word>_<n>", n = id -
firstID + 1; other entries are named after their sprite and name the atlas
in atlasName. Ground tiles sit at col % 3 = 1, row % 3 = 1 and cover the
3 x 3 cells around; the generator keeps those squares inside the grid.
Atlases are bundle containers as testdata/gen/res_bundles.py writes them
(one texture entry named after the atlas, its sprites in order).
"""
import argparse
import os
import random
import struct
import sys

from res_bundles import container, texture
from wire import put_file, s16, s32, u8, vu32

HERE = os.path.dirname(os.path.abspath(__file__))
TESTDATA = os.path.join(HERE, "..")
SEED_LIMIT = 4096

# View layer numbers, and the order the cell maps take on disk.
SURFACE, UP1, UP2, UP3, SORT, TOP, BEACH, HOLE = 0, 1, 2, 3, 4, 5, 6, 8
DISK_ORDER = (SURFACE, UP1, UP2, UP3, TOP, SORT, BEACH, HOLE)

BIT_MIRROR_X = 0x80000000
BIT_MIRROR_Y = 0x40000000


# ---- Primitives ----


def lstr(text):
    """ULEB128 byte count, then UTF-8."""
    data = text.encode("utf-8")
    return vu32(len(data)) + data


def sstr(text):
    """i16 byte count, then UTF-8 (basic-block layer names)."""
    data = text.encode("utf-8")
    assert len(data) < 0x8000
    return s16(len(data)) + data


def i32s(values):
    return struct.pack("<%di" % len(values), *values)


def int_list(values):
    return s32(len(values)) + i32s(list(values))


def word(value):
    """A cell word from any integer, as the 32-bit pattern it stands for."""
    return struct.pack("<I", value & 0xFFFFFFFF)


def unique(keys, what):
    keys = list(keys)
    assert len(set(keys)) == len(keys), "repeated " + what


def packed(sprite_id, turn=0):
    assert 0 < sprite_id < 65536
    return sprite_id | (0, BIT_MIRROR_X, BIT_MIRROR_Y)[turn]


def index(width, col, row):
    return col + row * width


def rect(width, col0, row0, col1, row1):
    """Cell indexes of the inclusive rectangle, row by row."""
    return [index(width, c, r) for r in range(row0, row1 + 1) for c in range(col0, col1 + 1)]


def ground_centres(width, height):
    """Cells that carry a ground tile whose 3 x 3 square fits the grid."""
    return [(c, r) for r in range(1, height - 1, 3) for c in range(1, width - 1, 3)]


# ---- Blocks ----


def asset(basic, expand, view):
    return s32(len(basic)) + basic + s32(len(expand)) + expand + s32(len(view)) + view


def layer_word(layers, **values):
    """Packs layer values into one cell word; `values` by layer name."""
    w = 0
    for name, offset, refer in layers:
        v = values.get(name, 0)
        assert v & refer == v, name
        w |= v << offset
    return w


def basic_block(width, height, tiled_w, tiled_h, staggered, layers, words,
                events=None, areas=None, ignored=0, check=True):
    """`layers` (name, offsetNum, referNum); `events` and `areas` lists of
    (key, cells) or None for a cleared flag."""
    if check:
        assert len(words) == width * height
        unique((n for n, _, _ in layers), "layer name")
        unique((k for k, _ in events or []), "event type")
        unique((k for k, _ in areas or []), "area id")
    out = i32s([ignored, width, height, tiled_w, tiled_h]) + u8(1 if staggered else 0)
    out += s32(len(layers))
    for name, offset, refer in layers:
        out += sstr(name) + i32s([offset, refer])
    out += s32(len(words)) + b"".join(word(w) for w in words)
    for table in (events, areas):
        if table is None:
            out += u8(0)
            continue
        out += u8(1) + s32(len(table))
        for key, cells in table:
            out += s32(key) + int_list(cells)
    return out


def keyed_lists(table):
    return s32(len(table)) + b"".join(s32(k) + int_list(cells) for k, cells in table)


def home_block(terrains, unlocks):
    unique((k for k, _ in terrains), "terrain type")
    unique((k for k, _ in unlocks), "unlock area")
    return keyed_lists(terrains) + keyed_lists(unlocks)


def sub_range(index_, points, brushes, connectivity, born, route_points, notice, pass_role):
    unique((b for b, _ in brushes), "brush type")
    out = s32(index_) + int_list(points) + s32(len(brushes))
    for brush_type, cells in brushes:
        out += s32(brush_type) + int_list(cells)
    return (out + int_list(connectivity) + s32(born) + int_list(route_points)
            + s32(notice) + int_list(pass_role))


def building(config_id, area_id, location, monster_location, lock_area):
    return i32s([config_id, area_id, location, monster_location]) + int_list(lock_area)


def stage_area(area_id, altar, boss_lock, buildings, sub_ranges):
    """`buildings` and `sub_ranges` as (key, encoded record)."""
    unique((k for k, _ in buildings), "building config")
    unique((k for k, _ in sub_ranges), "sub-range index")
    out = s32(area_id) + int_list(altar) + int_list(boss_lock)
    out += s32(len(buildings)) + b"".join(r for _, r in buildings)
    return out + s32(len(sub_ranges)) + b"".join(r for _, r in sub_ranges)


def stage_block(routes, borders, areas):
    """`areas` as (areaId, encoded record)."""
    unique((k for k, _ in routes), "work route")
    unique((k for k, _ in borders), "border area")
    unique((k for k, _ in areas), "stage area")
    return keyed_lists(routes) + keyed_lists(borders) + s32(len(areas)) + b"".join(r for _, r in areas)


def route(zone, start, start_to, final, final_to, path):
    return i32s([zone, start, start_to, final, final_to]) + int_list(path)


def world_block(zones, doors, territories, blocks, check=True):
    """`zones` (zoneId, neighbours, blockKeys, doors); `doors` (door cell,
    [route]); `territories` (id, centre, grids, [(cell, side, points)]);
    `blocks` (key, baseCol, baseRow)."""
    if check:
        unique((z[0] for z in zones), "zone")
        unique((d for d, _ in doors), "door")
        unique((t[0] for t in territories), "territory")
        unique((b[0] for b in blocks), "search block")
    out = s32(len(zones))
    for zone_id, neighbours, block_keys, zone_doors in zones:
        assert len(neighbours) == len(zone_doors)
        out += s32(zone_id) + int_list(neighbours) + int_list(block_keys) + int_list(zone_doors)
    out += s32(len(doors))
    for door, routes in doors:
        out += s32(door) + s32(len(routes)) + b"".join(routes)
    out += s32(len(territories))
    for territory_id, centre, grids, outside in territories:
        out += i32s([territory_id, centre]) + int_list(grids) + s32(len(outside))
        for cell, side, points in outside:
            out += s32(cell) + u8(side) + u8(points)  # side before points
    out += s32(len(blocks))
    for key, col, row in blocks:
        out += i32s([key, col, row])
    return out


def footprint(anchor, occupy, view):
    """One occupy area: anchor, minimum occupy and minimum view points."""
    return tuple(anchor) + tuple(occupy) + tuple(view)


def mirrored(area):
    """The footprint of the left-right mirrored sprite: columns and rows
    swap on the diamond grid."""
    ac, ar, oc, orow, vc, vr = area
    return (ar, ac, orow, oc, vr, vc)


def entry(name, first_id, tiled_count=1, atlas_name="", scale=10000, layer=0, z_layer=0,
          effect=None, occupy=None, turn_occupy=None):
    """One atlas entry; `effect` is (effectName, effectType, nine ints) or None,
    `occupy` a footprint (turn_occupy defaults to its mirror) or None."""
    out = lstr(name) + lstr(atlas_name) + i32s([first_id, tiled_count, scale]) + u8(layer) + u8(z_layer)
    if effect is None:
        out += u8(0)
    else:
        effect_name, effect_type, numbers = effect
        assert len(numbers) == 9
        out += u8(1) + lstr(effect_name) + u8(effect_type) + i32s(list(numbers))
    if occupy is None:
        out += u8(0)
    else:
        out += u8(1) + i32s(list(occupy)) + i32s(list(turn_occupy or mirrored(occupy)))
    return out


def atlas_table(entries):
    return s32(len(entries)) + b"".join(entries)


def view_block(max_col, max_row, tiled_w, tiled_h, cells, effects, entries, check=True):
    """`cells` by view layer number: [(cell, packed)]; `effects` [(areaId,
    [(cell, effect)])]; `entries` encoded atlas entries."""
    out = i32s([max_col, max_row, tiled_w, tiled_h])
    for layer in DISK_ORDER:
        items = cells.get(layer, [])
        if check:
            unique((c for c, _ in items), "view cell")
        out += s32(len(items)) + b"".join(struct.pack("<iI", c, v) for c, v in items)
    if check:
        unique((a for a, _ in effects), "effect area")
    out += s32(len(effects))
    for area_id, items in effects:
        if check:
            unique((c for c, _ in items), "effect cell")
        out += u8(area_id) + s32(len(items)) + b"".join(s32(c) + u8(e) for c, e in items)
    return out + atlas_table(entries)


def atlas_asset(name, sprites):
    return container([texture(name, 32 * len(sprites), 32, sprites)])


# ---- testdata/map ----

GRID_W, GRID_H = 10, 8
GRID_LAYERS = [("BlockLayer", 0, 1), ("AreaLayer", 8, 255)]
GRID_BLOCKED = [(4, r) for r in range(1, 7)] + [(7, 2), (8, 2)]
GRID_HIGH_CELL = (9, 7)   # carries bits no layer declares
GRID_HIGH_BITS = 0xA0000000


def grid_words():
    words = []
    for r in range(GRID_H):
        for c in range(GRID_W):
            w = layer_word(GRID_LAYERS, BlockLayer=int((c, r) in GRID_BLOCKED), AreaLayer=1 if c < 5 else 2)
            if (c, r) == GRID_HIGH_CELL:
                w |= GRID_HIGH_BITS
            words.append(w)
    return words


TREE = footprint((0, 0), (-1, -1), (-1, -2))
HOUSE = footprint((1, 1), (-2, -2), (-2, -3))
ONE_CELL = footprint((0, 0), (0, 0), (0, 0))


def grid_entries():
    return [
        entry("Field_Atlas", 1, 4),
        entry("tree_1", 101, atlas_name="MapObject_Atlas", layer=1, occupy=TREE),
        entry("house_1", 102, atlas_name="MapObject_Atlas", scale=12000, layer=2, occupy=HOUSE),
        entry("shore_1", 103, atlas_name="MapObject_Atlas"),
        entry("torch_1", 104, atlas_name="MapObject_Atlas", layer=1, occupy=ONE_CELL,
              effect=("Eff_Torch", 1, (0, 5000, 0, 10000, 10000, 10000, 0, 0, 0))),
        entry("hole_1", 105),
    ]


def grid_cells():
    i = lambda c, r: index(GRID_W, c, r)
    ground = [1, 2, 3, 4, packed(1, 1), packed(2, 2)]
    return {
        SURFACE: [(i(c, r), v) for (c, r), v in zip(ground_centres(GRID_W, GRID_H), ground)],
        UP1: [(i(2, 6), packed(101)), (i(6, 5), packed(101, 1))],
        UP2: [(i(8, 6), packed(104))],
        TOP: [(i(0, 7), packed(103, 2))],
        SORT: [(i(6, 3), packed(102)), (i(1, 6), packed(102, 1))],
        BEACH: [(i(9, 0), 103), (i(9, 1), 0x10000 | 103)],
        HOLE: [(i(0, 0), 105)],
    }


GRID_EFFECTS = [(1, [(11, 1), (12, 2)]), (2, [(17, 1)])]


def grid_asset(staggered):
    basic = basic_block(GRID_W, GRID_H, 1000, 500, staggered, GRID_LAYERS, grid_words())
    view = view_block(GRID_W, GRID_H, 1000, 500, grid_cells(), GRID_EFFECTS, grid_entries())
    return asset(basic, b"", view)


LONG_NAME = "deco_" + "long" * 34   # 141 bytes: a two-byte length


def atlas4():
    tree = footprint((0, 0), (-2, -1), (-3, -2))
    return atlas_table([
        entry("tree_big", 11, 5, atlas_name="MapObject_Atlas", scale=12500, layer=1, z_layer=2,
              effect=("Eff_Leaf", 2, (5000, -2500, 0, 10000, 20000, 10000, 0, 0, 900000)),
              occupy=tree, turn_occupy=footprint((0, 0), (-1, -2), (-2, -3))),
        entry("rock_small", 12, 3, atlas_name="MapObject_Atlas", layer=1, occupy=ONE_CELL),
        entry("Ground_Atlas", 1, 10),
        entry(LONG_NAME, 40, 1, scale=5000, layer=3, z_layer=1,
              effect=("Eff_Glow", 3, (1, 2, 3, 4, 5, 6, 7, 8, 9))),
    ])


HOME_W = 12
HOME_LAYERS = [("BlockLayer", 0, 1), ("DeblockLayer", 1, 15), ("BuildingLayer", 5, 7)]
HOME_UNLOCKS = [(1, [27, 5, 130]), (2, [40, 41, 52, 53]), (3, [53, 54, 65, 66])]
HOME_TERRAINS = [(1, [100, 101, 112, 113]), (2, [0, 1, 2, 3])]
HOME_EVENTS = [(1, [99, 102]), (2, [87, 88, 89, 111, 114])]
HOME_BUILDING = {78: 3, 79: 1}


def first_key(table, cell, default=0):
    for key, cells in table:
        if cell in cells:
            return key
    return default


def home12():
    water = HOME_TERRAINS[0][1]
    words = [layer_word(HOME_LAYERS, BlockLayer=int(i in water or i == 78),
                        DeblockLayer=first_key(HOME_UNLOCKS, i), BuildingLayer=HOME_BUILDING.get(i, 0))
             for i in range(HOME_W * HOME_W)]
    basic = basic_block(HOME_W, HOME_W, 1000, 500, False, HOME_LAYERS, words, events=HOME_EVENTS)
    centres = ground_centres(HOME_W, HOME_W)
    cells = {
        SURFACE: [(index(HOME_W, c, r), 1 + n % 3) for n, (c, r) in enumerate(centres)],
        UP1: [(index(HOME_W, 9, 2), packed(10))],
        SORT: [(index(HOME_W, 7, 7), packed(11))],
    }
    entries = [
        entry("HomeGround_Atlas", 1, 3),
        entry("flower_1", 10, atlas_name="MapObject_Atlas", layer=1, occupy=ONE_CELL),
        entry("house_1", 11, atlas_name="HomeBuild_Atlas", layer=2, occupy=HOUSE),
    ]
    view = view_block(HOME_W, HOME_W, 1000, 500, cells, [], entries)
    return asset(basic, home_block(HOME_TERRAINS, HOME_UNLOCKS), view)


def stage_parts(n):
    """A staggered n x n stage map of two areas, split at column n / 2:
    its basic block, stage expand block and boss cells."""
    half = n // 2
    layers = [("AreaLayer", 0, 255)]
    area_of = lambda c: 1 if c < half else 2
    words = [layer_word(layers, AreaLayer=area_of(i % n)) for i in range(n * n)]
    grids = [(a, [i for i in range(n * n) if area_of(i % n) == a]) for a in (1, 2)]
    i = lambda c, r: index(n, c, r)
    boss = [i(half + 2, n // 3), i(2, 2), i(3, 3)]   # area 2's, then two of area 1
    basic = basic_block(n, n, 1000, 500, True, layers, words, events=[(1, boss)], areas=grids)
    q = max(2, half // 3)   # sub-range edge
    routes = [(101, [i(1, r) for r in range(1, q + 1)]), (102, [i(half + 1, r) for r in range(q)])]
    borders = [(1, [i(half - 1, r) for r in range(n)]), (2, [i(half, r) for r in range(n)])]
    area1 = stage_area(
        1, altar=rect(n, 1, 1, 2, 2), boss_lock=rect(n, 1, 1, 3, 3),
        buildings=[(5001, building(5001, 1, i(q, q), i(q, q + 1), [i(q, q), i(q + 1, q)])),
                   (5002, building(5002, 1, i(1, 2 * q), i(2, 2 * q), []))],
        sub_ranges=[
            (0, sub_range(0, rect(n, 0, 0, q - 1, q - 1), [(1, [i(0, 0), i(1, 0)]), (2, [i(0, 1)])],
                          [1], i(0, 0), [i(0, 0), i(1, 1)], i(1, 0), [i(q - 1, q - 1)])),
            (1, sub_range(1, rect(n, 0, q, q - 1, 2 * q - 1), [], [0], i(0, q), [i(0, q)], i(1, q), [])),
        ])
    area2 = stage_area(
        2, altar=[], boss_lock=[i(half + 2, n // 3), i(half + 3, n // 3)],
        buildings=[(6001, building(6001, 2, i(half + 1, 1), i(half + 2, 1),
                                   [i(half + 1, 1), i(half + 1, 2), i(half + 2, 2)]))],
        sub_ranges=[(0, sub_range(0, rect(n, half, 0, half + q - 1, q - 1), [(3, [i(half, 0)])],
                                  [], i(half, 0), [], i(half, 1), [i(half, 0)]))])
    expand = stage_block(routes, borders, [(1, area1), (2, area2)])
    return basic, expand, boss


def small_view(width, height):
    """A view of ground tiles and one mirrored tree."""
    centres = ground_centres(width, height)
    cells = {
        SURFACE: [(index(width, c, r), 1 + (c + r) % 2) for c, r in centres],
        SORT: [(index(width, 2, 2), packed(20, 1))],
    }
    entries = [entry("StageGround_Atlas", 1, 2),
               entry("tree_1", 20, atlas_name="MapObject_Atlas", layer=1, occupy=TREE)]
    return view_block(width, height, 1000, 500, cells, [(1, [(index(width, 1, 1), 3)])], entries)


def stage_asset(n):
    basic, expand, _ = stage_parts(n)
    return asset(basic, expand, small_view(n, n))


NORMAL_W, NORMAL_H = 6, 5


def normal_no_expand():
    layers = [("BlockLayer", 0, 1), ("ZoneLayer", 4, 15)]
    words = [layer_word(layers, BlockLayer=int(i in (7, 8)), ZoneLayer=1 + (i % NORMAL_W) // 3)
             for i in range(NORMAL_W * NORMAL_H)]
    basic = basic_block(NORMAL_W, NORMAL_H, 2000, 1000, False, layers, words,
                        events=[(3, [7, 8])], areas=[(1, [0, 1, 2]), (2, [3])])
    return asset(basic, b"", small_view(NORMAL_W, NORMAL_H))


WORLD_W = 60   # four zones of 15 columns side by side, doors on row 7
SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT = 1, 2, 4, 8
POINT_LT, POINT_RT, POINT_RB, POINT_LB = 1, 2, 4, 8


def outline(width, col0, row0, col1, row1):
    """The outline cells of a rectangle with their side and corner flags."""
    out = []
    for r in range(row0, row1 + 1):
        for c in range(col0, col1 + 1):
            side = points = 0
            if r == row0:
                side, points = side | SIDE_TOP, points | POINT_LT | POINT_RT
            if c == col1:
                side, points = side | SIDE_RIGHT, points | POINT_RT | POINT_RB
            if r == row1:
                side, points = side | SIDE_BOTTOM, points | POINT_RB | POINT_LB
            if c == col0:
                side, points = side | SIDE_LEFT, points | POINT_LB | POINT_LT
            if side:
                out.append((index(width, c, r), side, points))
    return out


OUTSIDE = outline(WORLD_W, 19, 2, 21, 4)


def world():
    i = lambda c, r: index(WORLD_W, c, r)
    row = lambda r, c0, c1: [i(c, r) for c in (range(c0, c1 + 1) if c0 <= c1 else range(c0, c1 - 1, -1))]
    zones = [(1, [2], [0], [i(14, 7)]),
             (2, [1, 3], [1], [i(15, 7), i(29, 7)]),
             (3, [2, 4], [], [i(30, 7), i(44, 7)]),
             (4, [3], [], [i(45, 7)])]
    detour = [i(30, 7)] + row(6, 31, 43) + [i(44, 7)]   # as long as the straight one
    doors = [
        (i(14, 7), [route(1, i(14, 7), 2, i(2, 7), 1, row(7, 14, 2))]),   # back into its zone
        (i(15, 7), [route(2, i(15, 7), 1, i(29, 7), 3, row(7, 15, 29))]),
        (i(29, 7), [route(2, i(29, 7), 3, i(15, 7), 1, row(7, 29, 15))]),
        (i(30, 7), [route(3, i(30, 7), 2, i(44, 7), 4, row(7, 30, 44)),
                    route(3, i(30, 7), 2, i(44, 7), 4, detour)]),
        (i(44, 7), [route(3, i(44, 7), 4, i(30, 7), 2, row(7, 44, 30))]),
    ]
    territories = [(3001, i(20, 3), rect(WORLD_W, 19, 2, 21, 4), OUTSIDE)]
    blocks = [(0, 7, 7), (1, 22, 7)]
    return world_block(zones, doors, territories, blocks)


def bad_assets():
    w, h = 4, 3
    layers = [("BlockLayer", 0, 1)]
    words = [int(i == 5) for i in range(w * h)]
    view = small_view(w, h)
    good = lambda basic, expand=b"": asset(basic, expand, view)
    basic = basic_block(w, h, 1000, 500, False, layers, words)
    events = basic_block(w, h, 1000, 500, False, layers, words, events=[(1, [5])])
    huge = events[:-(4 + 4 + 1)] + s32(0x0FFFFFFF) + s32(5) + u8(0)   # type 1's n, one cell, area flag
    surface = view_block(w, h, 1000, 500, {SURFACE: [(5, 1), (5, 2)]}, [], [entry("StageGround_Atlas", 1, 2)],
                         check=False)
    zone_twice = world_block([(1, [], [], []), (1, [], [], [])], [], [], [], check=False)
    home_layers = [("BlockLayer", 0, 1), ("DeblockLayer", 1, 15), ("BuildingLayer", 5, 7)]
    return {
        "truncated_basic.bytes": good(basic[:len(basic) - 2 - 4 * 7]),   # 5 of 12 words, no flags
        "cell_count_mismatch.bytes": good(basic_block(w, h, 1000, 500, False, layers, words[:-1], check=False)),
        "repeated_layer_name.bytes": good(basic_block(w, h, 1000, 500, False, layers * 2, words, check=False)),
        "count_beyond_bytes.bytes": good(huge),
        "home_empty_expand.bytes": good(basic_block(w, h, 1000, 500, False, home_layers, words)),
        "repeated_view_cell.bytes": asset(basic, b"", surface),
        "world_repeated_zone.bytes": zone_twice,
    }


MAP_README = """\
# Map asset fixtures

Written by testdata/gen/map_asset.py from the asset layout (its docstring);
do not edit, rerun the script. Cells are col + row x width. Tile sizes are
tiledWidth/tiledHeight (basic) and TiledW/TiledH (view), in thousandths.

## grid10x8_plain.bytes, grid10x8_stagger.bytes

The same 10 x 8 map, tiled 1000 x 500, expandLength 0; useStraggered 0 and 1.
- Layers in file order: "BlockLayer" (offset 0, mask 1), "AreaLayer" (8, 255).
- AreaLayer 1 for columns 0-4, 2 for 5-9. BlockLayer 1 at column 4 rows 1-6
  (cells {blocked}) and at cells 27, 28; 0 elsewhere.
- Cell 79 (9, 7) also carries 0xA0000000 (no declared layer): word {high_word}
  as i32; AreaLayer 2, BlockLayer 0.
- No event layer, no area grids (both flags 0).
- View 10 x 8, TiledW 1000, TiledH 500. Cell counts per layer: surface 6,
  up1 2, up2 1, up3 0, top 1, sort 2, beach 2, hole 1.
  - surface: cells 11, 14, 17, 41, 44, 47 = 1, 2, 3, 4, id 1 turn 1 (0x80000001),
    id 2 turn 2 (0x40000002).
  - up1: 62 = 101, 56 = 101 turn 1; up2: 68 = 104; top: 70 = 103 turn 2;
    sort: 36 = 102, 61 = 102 turn 1; beach: 9 = 103, 19 = 0x10067 (id 103,
    turn 0); hole: 0 = 105.
  - Effect areas: area 1 {{11: 1, 12: 2}}, area 2 {{17: 1}}.
  - Atlas table, 6 entries: "Field_Atlas" ground 1-4; "tree_1" 101 (atlas
    "MapObject_Atlas", layer 1, footprint anchor 0,0 occupy -1,-1 view -1,-2;
    mirrored: occupy and view with column and row swapped); "house_1" 102
    (scale 12000, layer 2, anchor 1,1 occupy -2,-2 view -2,-3); "shore_1" 103
    (no footprint); "torch_1" 104 (one-cell footprint, effect "Eff_Torch"
    type 1, offset 0, 5000, 0, scale 10000 x 3, rotation 0); "hole_1" 105
    (no atlasName, no "Atlas" in the name).
  - Atlas list: "Field_Atlas", "MapObject_Atlas".

## atlas4.bytes

A bare atlas table (i32 count 4 and the entries), in this order:
1. "tree_big": atlas "MapObject_Atlas", firstID 11, tiledCount 5, scale 12500,
   layer 1, zLayer 2, effect "Eff_Leaf" type 2 (offset 5000, -2500, 0; scale
   10000, 20000, 10000; rotation 0, 0, 900000); occupy anchor 0,0 min occupy
   -2,-1 min view -3,-2; turnOccupy anchor 0,0 min occupy -1,-2 min view -2,-3.
2. "rock_small": atlas "MapObject_Atlas", firstID 12, tiledCount 3 (inside
   entry 1's range), scale 10000, layer 1, no effect, one-cell footprints.
3. "Ground_Atlas": atlasName empty, firstID 1, tiledCount 10, no effect, no
   footprint.
4. A name of {long_len} bytes ("deco_" and "long" 34 times; two length bytes),
   atlasName empty, firstID 40, tiledCount 1, scale 5000, layer 3, zLayer 1,
   effect "Eff_Glow" type 3 with the numbers 1 to 9, no footprint.
Lookups: id 10 -> "Ground_Atlas"; 11, 12, 15 -> "tree_big"; 16, 0 -> none.
Atlas list: "MapObject_Atlas", "Ground_Atlas".

## home12.bytes

12 x 12 plain home map, tiled 1000 x 500.
- Layers: "BlockLayer" (0, 1), "DeblockLayer" (1, 15), "BuildingLayer" (5, 7).
- Event layer: type 1 [99, 102], type 2 [87, 88, 89, 111, 114]. No area grids.
- Home expand: terrains type 1 [100, 101, 112, 113], type 2 [0, 1, 2, 3];
  unlock areas 1 [27, 5, 130] (left-top 5, right-bottom 130), 2 [40, 41, 52, 53],
  3 [53, 54, 65, 66] (cell 53 in areas 2 and 3: area 2 is read first).
- Words: DeblockLayer = the first unlock area holding the cell; BlockLayer 1
  on the type 1 terrain and cell 78; BuildingLayer 3 at 78, 1 at 79.
- View 12 x 12: 16 ground tiles of "HomeGround_Atlas" (ids 1-3), up1 cell 33 =
  10 ("flower_1", "MapObject_Atlas"), sort cell 91 = 11 ("house_1",
  "HomeBuild_Atlas"). Atlas list: "HomeGround_Atlas", "MapObject_Atlas",
  "HomeBuild_Atlas".

## stage30.bytes

30 x 30 staggered stage map, tiled 1000 x 500.
- Layer "AreaLayer" (0, 255): 1 for columns 0-14, 2 for 15-29.
- Area grids: area 1 and area 2, 450 cells each (their columns, index order).
- Event type 1 (boss cells): [{boss}]; the first in area 1 is {boss1},
  in area 2 {boss0}.
- Stage expand:
  - work routes: 101 (cells of column 1, rows 1-5), 102 (column 16, rows 0-4);
  - borders: area 1 column 14, area 2 column 15 (30 cells each);
  - area 1: altar cells 31, 32, 61, 62; boss lock the 3 x 3 from (1, 1);
    buildings 5001 (Location 155, MonsterLocation 185, LockArea [155, 156]),
    5002 (Location 301, MonsterLocation 302, no lock cells); sub-ranges
    0 (the 5 x 5 from (0, 0), brushes 1 [0, 1] and 2 [30], connectivity [1],
    bornPoint 0, routePoints [0, 31], noticePoint 1, passRolePoint [124]) and
    1 (the 5 x 5 from (0, 5), no brushes, connectivity [0], bornPoint 150,
    routePoints [150], noticePoint 151, no passRolePoint);
  - area 2: no altar, boss lock [317, 318], building 6001 (Location 46,
    MonsterLocation 47, LockArea [46, 76, 77]), sub-range 0 (the 5 x 5 from
    (15, 0), brush 3 [15], no connectivity, bornPoint 15, no routePoints,
    noticePoint 45, passRolePoint [15]).
- View 30 x 30: 100 ground tiles ("StageGround_Atlas", ids 1-2), sort cell 62
  = id 20 turn 1 ("tree_1"), effect area 1 {{31: 3}}.

## normal_no_expand.bytes

6 x 5 plain map, tiled 2000 x 1000, expandLength 0.
- Layers "BlockLayer" (0, 1), "ZoneLayer" (4, 15): ZoneLayer 1 for columns 0-2,
  2 for 3-5; BlockLayer 1 at cells 7 and 8.
- Event type 3 [7, 8]; area grids 1 [0, 1, 2], 2 [3] (flag set: read for the
  key "PlayerStage" only, on every load path; skipped for other keys).
- View 6 x 5: ground tiles at 7 and 10 ("StageGround_Atlas"), sort cell 14 =
  id 20 turn 1 ("tree_1"), effect area 1 {{7: 3}}.

## world_block.bytes

A bare world expand block of a 60-column map: zones of 15 columns, doors on row 7.
- Zones: 1 (neighbours [2], search blocks [0], doors [434]), 2 ([1, 3], [1],
  [435, 449]), 3 ([2, 4], [], [450, 464]), 4 ([3], [], [465]).
- Door routes (zoneId, start, startToZone, final, finalToZone, cells):
  434: (1, 434, 2, 422, 1, 13 cells, back into its own zone);
  435: (2, 435, 1, 449, 3, 15 cells); 449: (2, 449, 3, 435, 1, 15 cells);
  450: (3, 450, 2, 464, 4, 15 cells along row 7) then the same doors by row 6
  (15 cells, equally long); 464: (3, 464, 4, 450, 2, 15 cells).
- Territory 3001: centre 200, grids the 3 x 3 from (19, 2), outline of 8 cells
  as cell (side, points), side flags top 1, right 2, bottom 4, left 8, corner
  flags left-top 1, right-top 2, right-bottom 4, left-bottom 8:
  {outside}.
- Search blocks: key 0 base (7, 7), key 1 base (22, 7).

## bad/

Each holds one fault (the rest is a valid 4 x 3 map):
- truncated_basic.bytes: the basic block ends after 5 of its 12 cell words.
- cell_count_mismatch.bytes: cell count 11 for a 4 x 3 map.
- repeated_layer_name.bytes: "BlockLayer" declared twice.
- count_beyond_bytes.bytes: an event type claims 0x0FFFFFFF cells with 5 bytes left.
- home_empty_expand.bytes: a home map whose expand block is empty (a home
  load fails; a normal load skips it).
- repeated_view_cell.bytes: surface cell 5 listed twice in the view block.
- world_repeated_zone.bytes: a bare world block with zone 1 twice.

## Elsewhere

- testdata/app/res/GameMap/: "Homeland" (48 x 48 plain; layers "BlockLayer",
  "DeblockLayer", "BuildingLayer", "AreaLayer"; four unlock areas of 576 cells,
  the map's quarters, ids 1-4 = DeblockLayer = AreaLayer; terrains 1, a pond of
  30 cells, and 2; events 1, three fishing spots, and 2, the cells around
  them), "PlayerStage" (60 x 60 staggered; "BlockLayer", "AreaLayer"; area
  grids 1-4, the quarters, 900 cells each; one boss cell per area; four stage
  areas with two buildings and two sub-ranges each), "DemoBattle" (36 x 24
  plain, "BlockLayer", no expand block) and "DemoLand" (160 x 160 plain,
  "BlockLayer", no expand block: a lake with a beach, fences, houses, wells,
  trees, rocks, flowers and grass). Their atlas lists name containers in
  testdata/app/res/UIAtlas/MapSpriteAtlas/, which also holds the shared
  "MapObject_Atlas", "StageBonfireAtlas" and "Home_Mess_Atlas".
- testdata/fuzz/map_asset/: whole assets (plain, home, stage, events and area
  grids without expand data) and a bare world block, each under 4 KB.
- `map_asset.py --size N --seed S --out FILE` writes an N x N asset whose eight
  view layers each hold about 30 % of the cells, with 200 atlas entries.
"""


def map_readme():
    boss = stage_parts(30)[2]
    text = MAP_README.format(
        blocked=", ".join(str(index(GRID_W, 4, r)) for r in range(1, 7)),
        high_word=struct.unpack("<i", word(grid_words()[79]))[0],
        long_len=len(LONG_NAME),
        boss=", ".join(map(str, boss)), boss0=boss[0], boss1=boss[1],
        outside=",\n  ".join(", ".join("%d (%d, %d)" % o for o in row)
                               for row in (OUTSIDE[:4], OUTSIDE[4:])))
    return text.encode("utf-8")


def map_files():
    files = {
        "grid10x8_plain.bytes": grid_asset(False),
        "grid10x8_stagger.bytes": grid_asset(True),
        "atlas4.bytes": atlas4(),
        "home12.bytes": home12(),
        "stage30.bytes": stage_asset(30),
        "normal_no_expand.bytes": normal_no_expand(),
        "world_block.bytes": world(),
        "README.md": map_readme(),
    }
    files.update({"bad/" + name: data for name, data in bad_assets().items()})
    return files


# ---- Demo resources ----

# The shared atlas every map may use, and the per-map ones.
ATLASES = {
    "MapObject_Atlas": ["tree_1", "tree_2", "rock_1", "rock_2", "bush_1", "flower_1", "flower_2",
                        "grass_1", "beach_1", "beach_2"],
    "StageBonfireAtlas": ["bonfire_%d" % n for n in range(1, 5)],
    "Home_Mess_Atlas": ["mess_%d" % n for n in range(1, 4)],
    "HomeGround_Atlas": ["HomeGround_%d" % n for n in range(1, 7)],
    "HomeBuild_Atlas": ["house_1", "well_1", "fence_1"],
    "StageGround_Atlas": ["StageGround_%d" % n for n in range(1, 9)],
    "StageObject_Atlas": ["ruin_1", "pillar_1", "altar_1", "crystal_1"],
    "BattleGround_Atlas": ["BattleGround_%d" % n for n in range(1, 5)],
}

WELL = footprint((0, 0), (-1, -1), (-1, -1))


class Scene:
    """A demo map under construction: placed objects mark their footprints
    in the cell words."""

    def __init__(self, width, height, layers, table):
        self.width, self.height, self.layers = width, height, layers
        self.encoded, self.entries = demo_entries(table)
        self.values = [dict() for _ in range(width * height)]
        self.cells = {}

    def set(self, cell, **values):
        self.values[cell].update(values)

    def place(self, col, row, name, turn=0, **marks):
        first_id, _, area, layer = self.entries[name]
        cell = index(self.width, col, row)
        items = self.cells.setdefault(layer, {})
        assert cell not in items, (name, col, row)
        items[cell] = packed(first_id, turn)
        if area is not None:
            ac, ar, oc, orow, _, _ = area if turn == 0 else mirrored(area)
            mc, mr = col + ac, row + ar
            assert mc + oc >= 0 and mr + orow >= 0 and mc < self.width and mr < self.height, name
            for cell in rect(self.width, mc + oc, mr + orow, mc, mr):
                self.set(cell, **marks)

    def ground(self, name, count):
        first_id = self.entries[name][0]
        for c, r in ground_centres(self.width, self.height):
            self.cells.setdefault(SURFACE, {})[index(self.width, c, r)] = first_id + (c * 7 + r * 3) // 3 % count

    def words(self):
        return [layer_word(self.layers, **v) for v in self.values]

    def view(self, effects):
        cells = {layer: sorted(items.items()) for layer, items in self.cells.items()}
        return view_block(self.width, self.height, 1000, 500, cells, effects, self.encoded)


def demo_entries(table):
    """(name, firstID, tiledCount, atlasName, footprint, view layer) rows:
    the encoded entries and, by name, (firstID, atlasName, footprint, view
    layer)."""
    for n, _, t, a, _, _ in table:
        if a:
            assert n in ATLASES[a] and t == 1, n
        else:
            assert "Atlas" in n and t <= len(ATLASES[n]), n
    # Sort objects show at every zoom layer up to 5; cell nodes of show
    # layer 0 always show.
    encoded = [entry(n, f, t, atlas_name=a, layer=5 if layer == SORT else 0, occupy=fp)
               for n, f, t, a, fp, layer in table]
    lookup = {n: (f, a, fp, layer) for n, f, _, a, fp, layer in table}
    return encoded, lookup


# The home atlas table: Homeland's, and DemoLand's.
HOME_TABLE = [
    ("HomeGround_Atlas", 1, 6, "", None, SURFACE),
    ("beach_1", 20, 1, "MapObject_Atlas", None, BEACH),
    ("beach_2", 21, 1, "MapObject_Atlas", None, BEACH),
    ("flower_1", 30, 1, "MapObject_Atlas", ONE_CELL, UP1),
    ("flower_2", 31, 1, "MapObject_Atlas", ONE_CELL, UP1),
    ("fence_1", 40, 1, "HomeBuild_Atlas", ONE_CELL, UP2),
    ("grass_1", 45, 1, "MapObject_Atlas", ONE_CELL, UP3),
    ("tree_1", 50, 1, "MapObject_Atlas", TREE, SORT),
    ("tree_2", 51, 1, "MapObject_Atlas", TREE, SORT),
    ("rock_1", 52, 1, "MapObject_Atlas", ONE_CELL, SORT),
    ("house_1", 60, 1, "HomeBuild_Atlas", HOUSE, SORT),
    ("well_1", 61, 1, "HomeBuild_Atlas", WELL, SORT),
]


def homeland():
    w = 48
    table = HOME_TABLE
    layers = [("BlockLayer", 0, 1), ("DeblockLayer", 1, 15), ("BuildingLayer", 5, 7), ("AreaLayer", 8, 255)]
    s = Scene(w, w, layers, table)
    quarter = lambda c, r: 1 + (c >= 24) + 2 * (r >= 24)
    for r in range(w):
        for c in range(w):
            s.set(index(w, c, r), DeblockLayer=quarter(c, r), AreaLayer=quarter(c, r))
    pond = rect(w, 6, 6, 11, 10)
    meadow = rect(w, 30, 30, 40, 33)
    for n, cell in enumerate(pond):
        s.set(cell, BlockLayer=1)
        s.place(cell % w, cell // w, "beach_%d" % (1 + n % 2))
    s.ground("HomeGround_Atlas", 6)
    for c in range(30, 40):
        s.place(c, 23, "fence_1", BlockLayer=1)
    for col, row in [(30, 8), (38, 8), (30, 40)]:
        s.place(col, row, "house_1", BuildingLayer=1, BlockLayer=1)
    s.place(36, 14, "well_1", BuildingLayer=2, BlockLayer=1)
    trees = [(3, 20), (15, 4), (18, 18), (20, 40), (26, 30), (44, 20), (44, 44), (8, 36), (14, 44)]
    for n, (col, row) in enumerate(trees):
        s.place(col, row, "tree_%d" % (1 + n % 2), turn=n % 2, BlockLayer=1)
    for col, row in [(2, 2), (22, 12), (40, 28), (5, 45)]:
        s.place(col, row, "rock_1", BlockLayer=1)
    taken = set(pond) | {i for i, v in enumerate(s.values) if v.get("BlockLayer")}
    flowers = [i for i in range(w * w) if i not in taken and (i % w * 13 + i // w * 7) % 37 == 0]
    for n, cell in enumerate(flowers):
        s.place(cell % w, cell // w, "flower_%d" % (1 + n % 2))
    for col, row in [(12, 30), (34, 34)]:
        s.place(col, row, "grass_1")
    spots = [index(w, 8, 11), index(w, 12, 8), index(w, 5, 8)]
    around = []
    for spot in spots:
        for dc, dr in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            cell = spot + dc + dr * w
            if cell not in pond and cell not in spots and cell not in around:
                around.append(cell)
    basic = basic_block(w, w, 1000, 500, False, layers, s.words(), events=[(1, spots), (2, around)])
    unlocks = [(a, [i for i in range(w * w) if quarter(i % w, i // w) == a]) for a in (1, 2, 3, 4)]
    expand = home_block([(1, pond), (2, meadow)], unlocks)
    effects = [(1, [(c, 1) for c in around]), (4, [(c, 2) for c in meadow[:6]])]
    return asset(basic, expand, s.view(effects))


def player_stage():
    n, half = 60, 30
    table = [
        ("StageGround_Atlas", 1, 8, "", None, SURFACE),
        ("bush_1", 20, 1, "MapObject_Atlas", ONE_CELL, UP1),
        ("rock_2", 21, 1, "MapObject_Atlas", ONE_CELL, UP1),
        ("ruin_1", 30, 1, "StageObject_Atlas", HOUSE, SORT),
        ("pillar_1", 31, 1, "StageObject_Atlas", ONE_CELL, SORT),
        ("altar_1", 32, 1, "StageObject_Atlas", WELL, SORT),
        ("crystal_1", 33, 1, "StageObject_Atlas", ONE_CELL, SORT),
        ("bonfire_1", 40, 1, "StageBonfireAtlas", ONE_CELL, SORT),
    ]
    layers = [("BlockLayer", 0, 1), ("AreaLayer", 8, 255)]
    s = Scene(n, n, layers, table)
    area_of = lambda c, r: 1 + (c >= half) + 2 * (r >= half)
    for cell in range(n * n):
        s.set(cell, AreaLayer=area_of(cell % n, cell // n))
    s.ground("StageGround_Atlas", 8)
    origins = {1: (0, 0), 2: (half, 0), 3: (0, half), 4: (half, half)}
    areas, boss, borders, routes = [], [], [], []
    for a, (c0, r0) in origins.items():
        i = lambda c, r: index(n, c0 + c, r0 + r)
        s.place(c0 + 6, r0 + 6, "altar_1", BlockLayer=1)
        s.place(c0 + 20, r0 + 20, "ruin_1", BlockLayer=1)
        s.place(c0 + 12, r0 + 24, "ruin_1", turn=1, BlockLayer=1)
        s.place(c0 + 24, r0 + 8, "pillar_1", BlockLayer=1)
        s.place(c0 + 15, r0 + 15, "crystal_1")
        s.place(c0 + 8, r0 + 14, "bonfire_1")
        for k in range(6):
            s.place(c0 + 3 + 4 * k, r0 + 27, "bush_1" if k % 2 else "rock_2")
        boss.append(i(18, 10))
        left = [i(c, r) for r in range(30) for c in range(15)]
        right = [i(c, r) for r in range(30) for c in range(15, 30)]
        sub = [
            (0, sub_range(0, left, [(1, [i(2, 2), i(3, 2)]), (2, [i(2, 3)])], [1], i(3, 3),
                          [i(3, 3), i(8, 8), i(14, 14)], i(4, 3), [i(14, 14)])),
            (1, sub_range(1, right, [(1, [i(20, 2)])], [0], i(16, 16), [i(16, 16), i(22, 22)], i(17, 16), [])),
        ]
        buildings = [(a * 100 + 1, building(a * 100 + 1, a, i(20, 20), i(21, 21), rect(n, c0 + 18, r0 + 18, c0 + 20, r0 + 20))),
                     (a * 100 + 2, building(a * 100 + 2, a, i(24, 8), i(25, 9), [i(24, 8)]))]
        altar = rect(n, c0 + 5, r0 + 5, c0 + 6, r0 + 6)
        boss_lock = rect(n, c0 + 17, r0 + 9, c0 + 19, r0 + 11)
        areas.append((a, stage_area(a, altar, boss_lock, buildings, sub)))
        edge = [i(29, r) for r in range(30)] if c0 == 0 else [i(0, r) for r in range(30)]
        borders.append((a, edge))
        routes.append((a * 100 + 1, [i(20, 19), i(20, 18), i(21, 17)]))
    grids = [(a, [c for c in range(n * n) if area_of(c % n, c // n) == a]) for a in origins]
    basic = basic_block(n, n, 1000, 500, True, layers, s.words(), events=[(1, boss)], areas=grids)
    expand = stage_block(routes, borders, areas)
    effects = [(a, [(b, 1)]) for a, b in zip(origins, boss)]
    return asset(basic, expand, s.view(effects))


def demo_battle():
    w, h = 36, 24
    table = [
        ("BattleGround_Atlas", 1, 4, "", None, SURFACE),
        ("bush_1", 10, 1, "MapObject_Atlas", ONE_CELL, UP1),
        ("tree_2", 11, 1, "MapObject_Atlas", TREE, SORT),
        ("rock_1", 12, 1, "MapObject_Atlas", ONE_CELL, SORT),
    ]
    layers = [("BlockLayer", 0, 1)]
    s = Scene(w, h, layers, table)
    s.ground("BattleGround_Atlas", 4)
    for n, (col, row) in enumerate([(4, 4), (31, 4), (4, 19), (31, 19), (17, 2), (18, 21)]):
        s.place(col, row, "tree_2", turn=n % 2, BlockLayer=1)
    for col, row in [(12, 10), (23, 13), (17, 12)]:
        s.place(col, row, "rock_1", BlockLayer=1)
    for col in range(8, 28, 4):
        s.place(col, 7, "bush_1")
        s.place(col + 1, 16, "bush_1")
    basic = basic_block(w, h, 1000, 500, False, layers, s.words())
    return asset(basic, b"", s.view([]))


def battle_tiny():
    """The view of the map battle on "tiny.map" (scene 9101): its 6 x 4
    cells of 1000 x 500, ground, a bush and two sorting objects."""
    w, h = 6, 4
    table = [
        ("BattleGround_Atlas", 1, 4, "", None, SURFACE),
        ("bush_1", 10, 1, "MapObject_Atlas", ONE_CELL, UP1),
        ("tree_2", 11, 1, "MapObject_Atlas", ONE_CELL, SORT),
        ("rock_1", 12, 1, "MapObject_Atlas", ONE_CELL, SORT),
    ]
    layers = [("BlockLayer", 0, 1)]
    s = Scene(w, h, layers, table)
    s.ground("BattleGround_Atlas", 4)
    s.place(1, 1, "tree_2", BlockLayer=1)
    s.place(2, 1, "rock_1", turn=1, BlockLayer=1)
    s.place(3, 2, "bush_1")
    basic = basic_block(w, h, 1000, 500, False, layers, s.words())
    return asset(basic, b"", s.view([]))


# The battle map's atlases, beside the battle game data; "HomeAtlas" holds
# the sea and beach backdrops every battle map draws under its tiles.
BATTLE_ATLASES = {
    "BattleGround_Atlas": ATLASES["BattleGround_Atlas"],
    "MapObject_Atlas": ATLASES["MapObject_Atlas"],
    "HomeAtlas": ["HomeAtlas_%d" % n for n in range(1, 9)],
}


def demo_world():
    # The world block's own 60-column grid: 15 rows, its four zones in
    # "ZoneLayer", a wall inside zone 1 that routes must walk around.
    w, h = WORLD_W, 15
    table = [("BattleGround_Atlas", 1, 4, "", None, SURFACE)]
    layers = [("BlockLayer", 0, 1), ("ZoneLayer", 4, 15)]
    s = Scene(w, h, layers, table)
    s.ground("BattleGround_Atlas", 4)
    for cell in range(w * h):
        s.set(cell, ZoneLayer=cell % w // 15 + 1)
    for row in range(1, 12):
        s.set(index(w, 7, row), BlockLayer=1)
    basic = basic_block(w, h, 1000, 500, False, layers, s.words())
    return asset(basic, world(), s.view([]))


def demo_land():
    # A map larger than the widest view area (128 cells), for panning
    # demos: a lake with a beach, fenced fields, woods, houses and wells.
    w = 160
    table = HOME_TABLE
    layers = [("BlockLayer", 0, 1)]
    s = Scene(w, w, layers, table)
    lake = [i for i in range(w * w) if (i % w - 80) ** 2 + (i // w - 80) ** 2 <= 100]
    for n, cell in enumerate(lake):
        s.set(cell, BlockLayer=1)
        s.place(cell % w, cell // w, "beach_%d" % (1 + n % 2))
    s.ground("HomeGround_Atlas", 6)
    # The lake shows its beach: no ground square over it.
    for cell in [c for c in s.cells[SURFACE] if c in lake]:
        del s.cells[SURFACE][cell]
    taken = set(lake)
    for c0 in range(10, w - 10, 30):
        for r0 in range(10, w - 10, 30):
            if (c0 // 30 + r0 // 30) % 2:
                for c in range(c0, c0 + 12):
                    s.place(c, r0, "fence_1", BlockLayer=1)
                    taken.add(index(w, c, r0))
            elif index(w, c0 + 6, r0 + 6) not in taken:
                s.place(c0 + 6, r0 + 6, "house_1", BlockLayer=1)
                s.place(c0 + 12, r0 + 4, "well_1", BlockLayer=1)
                taken.update(rect(w, c0 + 4, r0 + 4, c0 + 13, r0 + 7))
    for n in range(180):
        col, row = 4 + (n * 37) % (w - 8), 4 + (n * 53 + n // 7) % (w - 8)
        cell = index(w, col, row)
        near = rect(w, col - 1, row - 2, col + 1, row)
        if any(c in taken for c in near):
            continue
        s.place(col, row, "tree_%d" % (1 + n % 2) if n % 5 else "rock_1", turn=n % 2, BlockLayer=1)
        taken.update(near)
    for cell in range(w * w):
        col, row = cell % w, cell // w
        if cell in taken or (col * 13 + row * 7) % 41:
            continue
        s.place(col, row, "flower_%d" % (1 + (col + row) % 2) if (col + row) % 9 else "grass_1")
    basic = basic_block(w, w, 1000, 500, False, layers, s.words())
    return asset(basic, b"", s.view([]))


# ---- The home model's fixture ----

HOME24_W = 24
HOME24_LAYERS = [("BlockLayer", 0, 1), ("DeblockLayer", 1, 15), ("BuildingLayer", 5, 7), ("AreaLayer", 8, 255)]
# Locked areas: three of 12 cells (a centre is defined) and one of 5.
HOME24_AREAS = [
    (1, rect(HOME24_W, 4, 4, 7, 6)),
    (2, rect(HOME24_W, 14, 14, 17, 16)),
    (3, rect(HOME24_W, 4, 15, 7, 17)),
    (4, [index(HOME24_W, c, r) for c, r in [(16, 5), (17, 5), (16, 6), (17, 6), (16, 7)]]),
]
HOME24_ROCKS = [(10, 10), (12, 8)]
# Fishing points in the sea with their shore cells on the beach; the last
# point has no shore cell next to it.
HOME24_FISHING = [(1, 10), (12, 22), (22, 5), (0, 16)]
HOME24_SHORES = [(2, 9), (2, 10), (2, 11), (11, 21), (12, 21), (21, 4), (21, 5), (21, 6)]


def home24_kind(col, row):
    """Sea 2 on the two outer rings, beach 3 on the next, land 1 inside."""
    edge = min(col, row, HOME24_W - 1 - col, HOME24_W - 1 - row)
    return 2 if edge < 2 else 3 if edge == 2 else 1


def home24():
    """The home model's 24 x 24 "Homeland": sea (blocked) around a beach
    ring around land; "AreaLayer" and "BuildingLayer" carry 1 on land and 3
    on the beach; two rocks block land cells; "DeblockLayer" holds areas
    1-4 (the rest is area 0); events 1 (fishing points) and 2 (shores)."""
    w = HOME24_W
    area_of = {cell: a for a, cells in HOME24_AREAS for cell in cells}
    rocks = {index(w, c, r) for c, r in HOME24_ROCKS}
    words = []
    for i in range(w * w):
        kind = home24_kind(i % w, i // w)
        words.append(layer_word(HOME24_LAYERS, BlockLayer=int(kind == 2 or i in rocks),
                                DeblockLayer=area_of.get(i, 0), BuildingLayer=kind if kind != 2 else 0,
                                AreaLayer=kind))
    events = [(1, [index(w, c, r) for c, r in HOME24_FISHING]), (2, [index(w, c, r) for c, r in HOME24_SHORES])]
    basic = basic_block(w, w, 1000, 500, False, HOME24_LAYERS, words, events=events)
    sea = [i for i in range(w * w) if home24_kind(i % w, i // w) == 2]
    beach = [i for i in range(w * w) if home24_kind(i % w, i // w) == 3]
    expand = home_block([(2, sea), (3, beach)], HOME24_AREAS)
    # The view: ground tiles over the land and beach, a beach sprite on
    # each beach cell; the sea shows none.
    view = Scene(w, w, HOME24_LAYERS, HOME24_TABLE)
    first = view.entries["HomeGround_Atlas"][0]
    for c, r in ground_centres(w, w):
        if home24_kind(c, r) != 2:
            view.cells.setdefault(SURFACE, {})[index(w, c, r)] = first + (c * 7 + r * 3) // 3 % 6
    for n, cell in enumerate(beach):
        view.place(cell % w, cell // w, "beach_%d" % (1 + n % 2))
    return asset(basic, expand, view.view([]))


# The home model's atlas table: its ground and beach.
HOME24_TABLE = [
    ("HomeGround_Atlas", 1, 6, "", None, SURFACE),
    ("beach_1", 20, 1, "MapObject_Atlas", None, BEACH),
    ("beach_2", 21, 1, "MapObject_Atlas", None, BEACH),
]
HOME24_ATLASES = ("HomeGround_Atlas", "MapObject_Atlas")


def demo_files():
    files = {
        "app/res/GameMap/DemoLand.bytes": demo_land(),
        "app/res/GameMap/DemoWorld.bytes": demo_world(),
        "app/res/GameMap/Homeland.bytes": homeland(),
        "app/res/GameMap/PlayerStage.bytes": player_stage(),
        "app/res/GameMap/DemoBattle.bytes": demo_battle(),
        "home/res/GameMap/Homeland.bytes": home24(),
    }
    for name, sprites in ATLASES.items():
        files["app/res/UIAtlas/MapSpriteAtlas/%s.asset" % name] = atlas_asset(name, sprites)
    for name in HOME24_ATLASES:
        files["home/res/UIAtlas/MapSpriteAtlas/%s.asset" % name] = atlas_asset(name, ATLASES[name])
    files["battle/game/GameMap/tiny.map.bytes"] = battle_tiny()
    for name, sprites in BATTLE_ATLASES.items():
        files["battle/game/UIAtlas/MapSpriteAtlas/%s.asset" % name] = atlas_asset(name, sprites)
    return files


# ---- Fuzz seeds ----


def seed_files():
    seeds = {
        "plain_10x8.bytes": grid_asset(False),
        "home_12x12.bytes": home12(),
        "stage_10x10.bytes": stage_asset(10),
        "events_areas.bytes": normal_no_expand(),
        "world_block.bytes": world(),
    }
    for name, data in seeds.items():
        assert len(data) < SEED_LIMIT, (name, len(data))
    return {"fuzz/map_asset/" + name: data for name, data in seeds.items()}


# ---- The benchmark's generated map ----


def generated(size, seed):
    """An N x N plain map: every view layer holds about 30 % of the cells;
    200 atlas entries (10 ground ranges of 20 ids, 190 footprinted objects)."""
    rng = random.Random(seed)
    layers = [("BlockLayer", 0, 1), ("AreaLayer", 8, 255)]
    cells_total = size * size
    words = [layer_word(layers, BlockLayer=int(rng.random() < 0.2), AreaLayer=1 + (i % size) * 8 // size)
             for i in range(cells_total)]
    basic = basic_block(size, size, 1000, 500, False, layers, words)
    entries, objects = [], []
    for k in range(10):
        entries.append(entry("Ground%d_Atlas" % k, 1 + 20 * k, 20))
    for k in range(190):
        first = 1000 + k
        edge = rng.randrange(0, 4)
        area = footprint((0, 0), (-edge, -rng.randrange(0, 4)), (-edge, -rng.randrange(0, 4)))
        entries.append(entry("object_%d" % (k + 1), first, atlas_name="MapObject_Atlas", layer=1, occupy=area))
        objects.append(first)
    cells = {}
    for layer in DISK_ORDER:
        items = []
        for cell in range(cells_total):
            if rng.random() >= 0.3:
                continue
            col, row = cell % size, cell // size
            # Ground squares and footprints stay inside the grid.
            if layer == SURFACE and not (0 < col < size - 1 and 0 < row < size - 1):
                continue
            if layer in (UP1, UP2, UP3, SORT) and (col < 3 or row < 4):
                continue
            if layer == SURFACE:
                value = packed(rng.randrange(1, 201), rng.randrange(0, 3))
            elif layer in (UP1, UP2, UP3, SORT):
                value = packed(rng.choice(objects), rng.randrange(0, 2))
            else:
                value = packed(rng.choice(objects), rng.randrange(0, 3))
            items.append((cell, value))
        cells[layer] = items
    effects = [(a, [(c, rng.randrange(1, 4)) for c in rng.sample(range(cells_total), min(50, cells_total))])
               for a in range(1, 9)]
    return asset(basic, b"", view_block(size, size, 1000, 500, cells, effects, entries))


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the map assets.")
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 when anything differs")
    parser.add_argument("--size", type=int, default=256, help="edge of the generated map (with --out)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the generated map (with --out)")
    parser.add_argument("--out", help="write one generated map to this file instead")
    args = parser.parse_args(argv[1:])
    if args.out:
        assert args.size >= 1
        with open(args.out, "wb") as f:
            f.write(generated(args.size, args.seed))
        return 0
    files = {"map/" + name: data for name, data in map_files().items()}
    files.update(demo_files())
    files.update(seed_files())
    status = 0
    for name, data in sorted(files.items()):
        path = os.path.join(TESTDATA, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if put_file(path, data, args.check):
            print("differs:", path)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
