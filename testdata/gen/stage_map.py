#!/usr/bin/env python3
"""Writes testdata/stage/GameMap/PlayerStage.bytes, the stage model's map:

  a staggered 40 x 24 grid of two zones ("AreaLayer" 1 left of column 20,
  2 from it on), parted by a blocked wall at column 19 with one door at
  row 12; a solid blocked 11 x 11 square around (8, 18), so nothing free
  lies within five steps of its middle; single blocked cells at (30, 4) and (31, 4);
  hole-surface cells (view layer 8) named "hole_<n>"; up-layer 1-3 sprites;
  sort-layer 4 trees with a footprint (occupy area); the stage expand
  block with one area per zone.

It also writes the sprites the stage view draws: the atlases
testdata/stage/UIAtlas/MapSpriteAtlas/MapObject_Atlas.asset and
StageHole_Atlas.asset (the one the hole entries name, which the stage
loads with the map's other atlases) and the single hole-surface sprites
testdata/stage/Image/MapHoleSuface/hole_<n>.asset.

It reuses map_asset.py's block and asset writers (imported, not copied).

    python3 testdata/gen/stage_map.py           # rewrite
    python3 testdata/gen/stage_map.py --check   # exit 1 if it differs
"""
import argparse
import os
import sys

import map_asset as m
from wire import put_files

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "stage")
OUT = os.path.join(ROOT, "GameMap", "PlayerStage.bytes")
OBJECT_SPRITES = ["bush_1", "rock_2", "flower_1", "grass_1", "tree_1"]
HOLE_SPRITES = ["hole_1", "hole_2", "hole_3"]

W, H = 40, 24
WALL_COL, DOOR_ROW = 19, 12
RING_CENTRE = (8, 18)
SINGLE_BLOCKS = [(30, 4), (31, 4)]
LAYERS = [("BlockLayer", 0, 1), ("AreaLayer", 8, 255)]


def zone_of(col):
    return 1 if col < 20 else 2


def blocked_cells():
    cells = {(WALL_COL, r) for r in range(H) if r != DOOR_ROW}
    cx, cy = RING_CENTRE
    for r in range(cy - 5, cy + 6):
        for c in range(cx - 5, cx + 6):
            if 0 <= r < H:
                cells.add((c, r))
    cells.update(SINGLE_BLOCKS)
    return cells


def basic():
    blocked = blocked_cells()
    words = []
    for i in range(W * H):
        c, r = i % W, i // W
        words.append(m.layer_word(LAYERS, BlockLayer=int((c, r) in blocked), AreaLayer=zone_of(c)))
    grids = [(a, [i for i in range(W * H) if zone_of(i % W) == a]) for a in (1, 2)]
    boss = [m.index(W, 5, 3), m.index(W, 30, 10)]
    return m.basic_block(W, H, 1000, 500, True, LAYERS, words, events=[(1, boss)], areas=grids)


def expand():
    i = lambda c, r: m.index(W, c, r)
    area1 = m.stage_area(1, altar=m.rect(W, 2, 2, 3, 3), boss_lock=[i(5, 3)], buildings=[],
                         sub_ranges=[(0, m.sub_range(0, m.rect(W, 0, 0, 4, 4), [], [], i(1, 1), [i(1, 1)],
                                                     i(2, 1), []))])
    area2 = m.stage_area(2, altar=[], boss_lock=[i(30, 10)], buildings=[], sub_ranges=[])
    borders = [(1, [i(18, r) for r in range(H)]), (2, [i(20, r) for r in range(H)])]
    routes = [(201, [i(25, 5), i(26, 5), i(27, 6)])]
    return m.stage_block(routes, borders, [(1, area1), (2, area2)])


def view():
    i = lambda c, r: m.index(W, c, r)
    cells = {
        m.SURFACE: [(i(c, r), 1 + (c + r) % 4) for c, r in m.ground_centres(W, H)],
        m.UP1: [(i(24, 6), m.packed(20)), (i(26, 6), m.packed(21))],
        m.UP2: [(i(24, 8), m.packed(22))],
        m.UP3: [(i(25, 9), m.packed(23, 1))],
        m.SORT: [(i(28, 14), m.packed(30)), (i(33, 18), m.packed(30, 1))],
        m.HOLE: [(i(22, 2), m.packed(40)), (i(23, 2), m.packed(41)), (i(22, 3), m.packed(42, 2))],
    }
    entries = [
        m.entry("StageGround_Atlas", 1, 4),
        m.entry("bush_1", 20, atlas_name="MapObject_Atlas", layer=1, occupy=m.ONE_CELL),
        m.entry("rock_2", 21, atlas_name="MapObject_Atlas", layer=1, occupy=m.ONE_CELL),
        m.entry("flower_1", 22, atlas_name="MapObject_Atlas", layer=2, occupy=m.ONE_CELL),
        m.entry("grass_1", 23, atlas_name="MapObject_Atlas", layer=3, occupy=m.ONE_CELL),
        m.entry("tree_1", 30, atlas_name="MapObject_Atlas", layer=4, occupy=m.TREE),
        m.entry("hole_1", 40, atlas_name="StageHole_Atlas", layer=0),
        m.entry("hole_2", 41, atlas_name="StageHole_Atlas", layer=0),
        m.entry("hole_3", 42, atlas_name="StageHole_Atlas", layer=0),
    ]
    effects = [(1, [(i(5, 3), 1)]), (2, [(i(30, 10), 1)])]
    return m.view_block(W, H, 1000, 500, cells, effects, entries)


def player_stage():
    return m.asset(basic(), expand(), view())


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the stage model's PlayerStage map.")
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 when it differs")
    args = parser.parse_args(argv)
    files = {OUT: player_stage(),
             os.path.join(ROOT, "UIAtlas", "MapSpriteAtlas", "MapObject_Atlas.asset"):
                 m.atlas_asset("MapObject_Atlas", OBJECT_SPRITES),
             os.path.join(ROOT, "UIAtlas", "MapSpriteAtlas", "StageHole_Atlas.asset"):
                 m.atlas_asset("StageHole_Atlas", HOLE_SPRITES)}
    for name in HOLE_SPRITES:
        files[os.path.join(ROOT, "Image", "MapHoleSuface", name + ".asset")] = m.atlas_asset(name, [name])
    return put_files(files, args.check, os.path.join(HERE, ".."))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
