#!/usr/bin/env python3
"""Writes the frame-sprite unit fixture, a local resource folder:

  testdata/anim/frames/unit_x/
    Prefabs/Unit/Frames/FrameAnimation.json   the unit template: a sprite
                                              renderer and a FrameAnimation
    UIAtlas/ActorFrameRes/unit_x.asset        atlas of 10 sprites unit_x_0..9
    UIAtlas/ActorFrameRes/unit_x_Frames.json  its frame tables
    UIAtlas/ActorFrameRes/unit_y.asset        atlas of 6 sprites unit_y_0..5
    UIAtlas/ActorFrameRes/unit_y_Frames.json  its frame tables
    UIAtlas/ActorFrameRes/unit_bare.asset     an atlas without frame tables
    UIAtlas/ActorFrameRes/unit_bad.asset      an atlas whose tables are
    UIAtlas/ActorFrameRes/unit_bad_Frames.json  refused (a negative frame)

Atlases are bundle containers as testdata/gen/res_bundles.py describes
them (one Texture entry named after the atlas, its sprites in order). The
frame tables: {"acts": {act: [frame, ...]}, "keyFrames": {act: [frame, ...]}},
frames being indexes into the atlas's sprites.

    python3 testdata/gen/anim_frames.py           # rewrite
    python3 testdata/gen/anim_frames.py --check   # exit 1 if anything differs
"""
import json
import os
import sys

from res_bundles import container, texture
from wire import put_file

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "anim", "frames", "unit_x")
ATLAS = "UIAtlas/ActorFrameRes/"


def atlas(name, count):
    return container([texture(name, 16 * count, 16, [f"{name}_{i}" for i in range(count)])])


def tables(acts, key_frames=None):
    document = {"acts": acts}
    if key_frames is not None:
        document["keyFrames"] = key_frames
    return (json.dumps(document, indent=1) + "\n").encode("utf-8")


TEMPLATE = {
    "name": "FrameAnimation",
    "components": [{"type": "SpriteRenderer"}, {"type": "FrameAnimation"}],
}

FILES = {
    "Prefabs/Unit/Frames/FrameAnimation.json": (json.dumps(TEMPLATE, indent=1) + "\n").encode("utf-8"),
    ATLAS + "unit_x.asset": atlas("unit_x", 10),
    ATLAS + "unit_x_Frames.json": tables(
        {
            "Idle": [0, 1, 2, 3],
            "Run": [4, 5, 6, 7],
            "IdleTurn": [8, 9],
            "Attack": [3, 8, 9],
            "Hit": [9],
            "Walk": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
        },
        {"Attack": [8], "Run": [6]},
    ),
    ATLAS + "unit_y.asset": atlas("unit_y", 6),
    ATLAS + "unit_y_Frames.json": tables({"Idle": [0, 1, 2], "Run": [3, 4, 5]}),
    ATLAS + "unit_bare.asset": atlas("unit_bare", 2),
    ATLAS + "unit_bad.asset": atlas("unit_bad", 2),
    ATLAS + "unit_bad_Frames.json": tables({"Idle": [0, -1]}),
}


def main(argv):
    check = "--check" in argv
    status = 0
    for name, data in sorted(FILES.items()):
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if put_file(path, data, check):
            print("differs:", path)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
