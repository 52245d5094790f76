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
the map files are battle_map.py's, named as the scenes name them.

    python3 testdata/gen/battle_game_lua.py          # rewrite the files
    python3 testdata/gen/battle_game_lua.py --check  # exit 1 if one differs
"""

import os
import struct
import sys

from battle_map import FILES as MAP_FILES
from wire import put_seed_files, vu32

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "battle", "game")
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

MAPS = {"tiny.map": "tiny.map", "no_block_layer.map": "no_block_layer.map", "short_block.map": "short_block.map"}


def text(s):
    raw = s.encode("utf-8")
    return vu32(len(raw)) + raw


def lua_list(pairs):
    return struct.pack("<i", len(pairs)) + b"".join(text(n) + text(p) for n, p in pairs)


def files():
    out = {}
    for name, source in MODULES.items():
        out["LuaScripts/Battle/" + name + ".lua"] = source.encode("utf-8")
    out["GameEditor/data/luaFiles.bytes"] = lua_list([(n, p) for n, p, _ in DATA_SCRIPTS])
    for _, path, bundled in DATA_SCRIPTS:
        with open(os.path.join(BUNDLED, bundled), "rb") as f:
            out[path + ".lua"] = f.read()
    for name, source in MAPS.items():
        out["GameEditor/data/map/" + name + ".bytes"] = MAP_FILES[source]
    return out


def main():
    out = files()
    if "--check" not in sys.argv[1:]:
        for rel in out:
            os.makedirs(os.path.dirname(os.path.join(OUT, rel)), exist_ok=True)
    return put_seed_files(OUT, out, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
