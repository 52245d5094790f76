#!/usr/bin/env python3
"""Writes what the bundled battle is drawn with, in the game's resource
layout under testdata/battle/game/:

Role/<file>/ the skeletons of the units:

    <file>.skel.json   the skeleton (bones "root", "Body", "Shadow"; the
                       actions the battle plays: "Idle", "Move",
                       "Damaged", the skills' "attack" and "shoot")
    <file>.atlas.txt   its atlas (one page, the skin's regions)
    <file>.asset       the page texture
    <file>_Material.asset   its material

The file names are the unit templates' FileName (battle_root.py's
fighters, in lower case).

Image/BattleScene/Person_Stage_Bg_04.asset   the battle scene's background
Prefabs/Spell/Death_Effect/Death_Effect.asset
                                             the burst where a unit dies
Prefabs/Spell/Death_EffectHP/Death_EffectHP.asset
                                             the burst over a dying unit's
                                             bar (an animator effect)
Prefabs/Spell/spell_arrow/spell_arrow.asset  the archers' arrow (an animator
                                             effect the render spell flies)
UIAtlas/BattleUI/BattleUI.asset              the bars' HP fills
Audio/Background/BGM_Battle_Win.json,
Audio/Background/BGM_Battle_Fail.json        the result screen's music

    python3 testdata/gen/battle_show_assets.py           # rewrite
    python3 testdata/gen/battle_show_assets.py --check   # exit 1 if it differs
"""
import argparse
import json
import os
import sys

from res_bundles import container, material, template, texture
from wire import put_files

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.join(HERE, "..", "battle", "game")
ROOT = os.path.join(GAME, "Role")
BACKGROUND = "Person_Stage_Bg_04"


def animator_effect(name, seconds):
    """An effect file of the animator kind: a sprite and an animator whose
    one state, "<name>_Anim", lasts `seconds`."""
    return {
        "name": name,
        "components": [
            {"type": "SpriteRenderer"},
            {"type": "Animator", "params": {"states": [{"name": name + "_Anim", "length": seconds}]}},
        ],
    }


# Effect file -> the length of its one state.
EFFECTS = {"Death_Effect": 0.6, "Death_EffectHP": 0.5, "spell_arrow": 0.4}

# file name -> (skill action, its length in seconds)
ROLES = {
    "swordsman": ("attack", 0.6),
    "archer": ("shoot", 0.7),
    "guardian": ("attack", 0.7),
}


def skeleton(name, action, length):
    def rotate(bone, peak, duration):
        return {"bone": bone, "type": "rotate", "keys": [[0, 0], [duration / 2, peak], [duration, 0]]}

    doc = {
        "skeleton": {"name": name},
        "bones": [
            {"name": "root"},
            {"name": "Body", "parent": "root", "x": 0, "y": 60},
            {"name": "Shadow", "parent": "root", "x": 0, "y": 0},
        ],
        "skins": [{"name": "default", "attachments": ["body", "shadow"]}],
        "animations": [
            {"name": "Idle", "duration": 1, "timelines": [rotate("Body", 3, 1)]},
            {"name": "Move", "duration": 0.5,
             "timelines": [{"bone": "Body", "type": "translate", "keys": [[0, 0, 0], [0.25, 0, 6], [0.5, 0, 0]]}]},
            {"name": "Damaged", "duration": 0.3, "timelines": [rotate("Body", -10, 0.3)]},
            {"name": action, "duration": length, "timelines": [rotate("Body", 25, length)],
             "events": [{"time": round(length / 2, 3), "name": "hit"}]},
        ],
    }
    return (json.dumps(doc, indent=1) + "\n").encode("utf-8")


def files():
    out = {}
    for name, (action, length) in ROLES.items():
        folder = os.path.join(ROOT, name)
        out[os.path.join(folder, name + ".skel.json")] = skeleton(name, action, length)
        out[os.path.join(folder, name + ".atlas.txt")] = f"page {name}.png\nbody\nshadow\n".encode("utf-8")
        out[os.path.join(folder, name + ".asset")] = container([texture(name, 64, 64)])
        out[os.path.join(folder, name + "_Material.asset")] = container(
            [material(name + "_Material", "Spine/Skeleton", [])])
    out[os.path.join(GAME, "Image", "BattleScene", BACKGROUND + ".asset")] = container(
        [texture(BACKGROUND, 1080, 1920, [BACKGROUND])])
    for name, seconds in EFFECTS.items():
        out[os.path.join(GAME, "Prefabs", "Spell", name, name + ".asset")] = container(
            [template(name, json.dumps(animator_effect(name, seconds), sort_keys=True))])
    out[os.path.join(GAME, "UIAtlas", "BattleUI", "BattleUI.asset")] = container(
        [texture("BattleUI", 64, 32, ["Battle_Down_Img_HpGreen", "Battle_Down_Img_HpRed"])])
    for music, seconds in (("BGM_Battle_Win", 4), ("BGM_Battle_Fail", 4)):
        out[os.path.join(GAME, "Audio", "Background", music + ".json")] = (
            json.dumps({"audioClip": {"length": seconds}}) + "\n").encode("utf-8")
    return out


def main(argv):
    parser = argparse.ArgumentParser(description="Writes what the bundled battle is drawn with.")
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 when it differs")
    args = parser.parse_args(argv)
    return put_files(files(), args.check, os.path.join(HERE, ".."))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
