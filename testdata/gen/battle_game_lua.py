#!/usr/bin/env python3
"""Writes the battle scripts and battle map files of the game's resource
folder testdata/battle/game/ (its other files come from another
generator; this one writes only the paths below and deletes nothing):

    LuaScripts/Battle/<module>.lua      the five global battle modules
    GameEditor/data/luaFiles.bytes      the list of battle data scripts
    GameEditor/data/lua/<path>.lua      the listed data scripts
    GameEditor/data/map/<name>.bytes    battle map files

The list "GameEditor/data/luaFiles": an s32 little-endian count, then that
many pairs (script name, asset path), each a UTF-8 text after its byte
count written 7 bits a byte, lowest group first, the top bit set while
another byte follows. A script is listed by its bare name ("9001"), the
name battles ask for as "Scene/9001".

The data scripts are the bundled battle's (testdata/battle/LuaScripts);
the developer test battle's scene and skill scripts are copies of them
under the new ids (TEST_SCRIPTS); the map files are battle_map.py's, named
as the scenes name them.

The client's resource folder testdata/app/res/ (what `tolvane start`
boots from) carries the developer test battle's part (start_files()): the
five global modules, the battle host's script "Battle/LuaBattleMain" and
the list with the test battle's scene and skill scripts; no map files.

    python3 testdata/gen/battle_game_lua.py          # rewrite the files
    python3 testdata/gen/battle_game_lua.py --check  # exit 1 if one differs
"""

import os
import struct
import sys

from battle_map import FILES as MAP_FILES
from battle_game_data import TEST_SCENE_ID, TEST_UNITS
from wire import put_seed_files, vu32

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "battle", "game")
START_OUT = os.path.join(HERE, "..", "app", "res")
BUNDLED = os.path.join(HERE, "..", "battle", "LuaScripts")

# Each module leaves a global table of its name and returns it. The later
# ones read the earlier ones, so a wrong require order fails at once.
MODULES = {
    "BattleJson": """-- Flat tables to text, keys in sorted order.
BattleJson = { Version = 1 }

function BattleJson.Encode(t)
  local parts = {}
  for k, v in pairs(t) do
    parts[#parts + 1] = string.format("%q:%s", tostring(k), tostring(v))
  end
  return "{" .. table.concat(parts, ",") .. "}"
end

return BattleJson
""",
    "BattleGlobal": """-- Values every battle script shares.
BattleGlobal = { JsonVersion = BattleJson.Version, Forces = 2 }

return BattleGlobal
""",
    "BattleFunc": """-- Small helpers of the battle scripts.
BattleFunc = {}

function BattleFunc.Clamp(v, lo, hi)
  if v < lo then return lo end
  if v > hi then return hi end
  return v
end

return BattleFunc
""",
    "BattleFormula": """-- Damage rules shared by the skill scripts.
BattleFormula = {}

function BattleFormula.Damage(atk, def)
  return BattleFunc.Clamp(atk - def, 1, 99999)
end

return BattleFormula
""",
    "BattleConfigHelper": """-- Reads of the battle configuration.
BattleConfigHelper = { Forces = BattleGlobal.Forces }

function BattleConfigHelper.Describe(t)
  return BattleJson.Encode(t)
end

return BattleConfigHelper
""",
}

# name -> (asset path, bundled source)
DATA_SCRIPTS = [
    ("9001", "GameEditor/data/lua/Scene/9001", "Scene/9001.lua"),
    ("9101", "GameEditor/data/lua/Scene/9101", "Scene/9101.lua"),
    ("100101", "GameEditor/data/lua/1001/100101", "1001/100101.lua"),
    ("100201", "GameEditor/data/lua/1002/100201", "1002/100201.lua"),
    ("100301", "GameEditor/data/lua/1003/100301", "1003/100301.lua"),
]


def renamed(bundled, old_id, new_id):
    """A bundled script under another id: its functions end in the id."""
    return (bundled, str(old_id), str(new_id))


# The developer test battle's scene and skills (battle_game_data.py's
# copies): the bundled scripts with the id in their function names
# replaced, a skill filed under the unit id skill id / 100.
TEST_SCRIPTS = [(str(TEST_SCENE_ID), f"GameEditor/data/lua/Scene/{TEST_SCENE_ID}",
                 renamed("Scene/9001.lua", 9001, TEST_SCENE_ID))] + [
    # The bundled unit's normal skill: 1001 -> 100101.
    (str(sid), f"GameEditor/data/lua/{sid // 100}/{sid}",
     renamed(f"{base}/{base * 100 + 1}.lua", base * 100 + 1, sid))
    for base, skills in TEST_UNITS.values() for sid in skills
]

# The battle host's entry script: the start's battles need nothing of it.
BATTLE_HOST = "-- The battle host's script: the start's battles need nothing of it.\n"

MAPS = {"tiny.map": "tiny.map", "no_block_layer.map": "no_block_layer.map", "short_block.map": "short_block.map"}


# The test battle's formations fill the slots 1 to 9 of a side: ten
# stations a side, two rows apart, on the same field.
TEST_SCENE_STATIONS = (
    ("five stations a side", "ten stations a side"),
    ("SetStationCountAndSceneBorder(5, 5,", "SetStationCountAndSceneBorder(10, 10,"),
    ("for i = 0, 4 do\n    scene:SetStationPos(i, 7, 4 + 3 * i, 13, 4 + 3 * i)",
     "for i = 0, 9 do\n    scene:SetStationPos(i, 7, 1 + 2 * i, 13, 1 + 2 * i)"),
)

# What a copy of scene 9001 lacks for the test battle's pet and trigger:
# the pet and the trigger stand on their side's free station 0 (the one
# their enter index 0 names), so they are in place at once; every view has
# its zone unit, which the battle's report digest reads.
TEST_SCENE_JOINS = """
local function JoinAtStation0(scene, info, view, force)
  if view.Prop ~= nil then info.Properties = view.Prop end
  local p = scene:GetFormationPositionByForce(force, 0)
  local u = scene:AddZoneUnit(info, info.Name, force, view.Level, p.x, p.y, 0, nil)
  u.enterIndex = 0
  u.SyncProp.index = view.Index
  view.unit = u
end

function PetJoin_{id}(scene, info, view, force)
  JoinAtStation0(scene, info, view, force)
end

function TriggerJoin_{id}(scene, info, view, force)
  JoinAtStation0(scene, info, view, force)
end
"""


def text(s):
    raw = s.encode("utf-8")
    return vu32(len(raw)) + raw


def lua_list(pairs):
    return struct.pack("<i", len(pairs)) + b"".join(text(n) + text(p) for n, p in pairs)


def script_files(scripts):
    """The global modules, the list of `scripts` and each listed script."""
    out = {}
    for name, source in MODULES.items():
        out["LuaScripts/Battle/" + name + ".lua"] = source.encode("utf-8")
    out["GameEditor/data/luaFiles.bytes"] = lua_list([(n, p) for n, p, _ in scripts])
    for name, path, bundled in scripts:
        old_id = new_id = None
        if isinstance(bundled, tuple):
            bundled, old_id, new_id = bundled
        with open(os.path.join(BUNDLED, bundled), "rb") as f:
            source = f.read()
        if old_id is not None:
            source = source.replace(old_id.encode(), new_id.encode())
        if name == str(TEST_SCENE_ID):
            for a, b in TEST_SCENE_STATIONS:
                assert a.encode() in source, a
                source = source.replace(a.encode(), b.encode())
            source += TEST_SCENE_JOINS.format(id=TEST_SCENE_ID).encode()
        out[path + ".lua"] = source
    return out


def files():
    out = script_files(DATA_SCRIPTS + TEST_SCRIPTS)
    for name, source in MAPS.items():
        out["GameEditor/data/map/" + name + ".bytes"] = MAP_FILES[source]
    return out


def start_files():
    out = script_files(TEST_SCRIPTS)
    out["LuaScripts/Battle/LuaBattleMain.lua"] = BATTLE_HOST.encode("utf-8")
    return out


def main():
    status = 0
    for folder, out in ((OUT, files()), (START_OUT, start_files())):
        if "--check" not in sys.argv[1:]:
            for rel in out:
                os.makedirs(os.path.dirname(os.path.join(folder, rel)), exist_ok=True)
        status |= put_seed_files(folder, out, sys.argv[1:])
    return status


if __name__ == "__main__":
    sys.exit(main())
