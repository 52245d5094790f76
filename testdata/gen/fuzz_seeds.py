#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets whose inputs are not plain
fixture files: the editor data loader's framed data roots, the scene
terrain text, the terrain definition and the battle record.

    python3 testdata/gen/fuzz_seeds.py          # rewrite testdata/fuzz/
    python3 testdata/gen/fuzz_seeds.py --check  # exit 1 if a file differs

Seeds are cut from the committed fixtures, so rerun this after those
change. Seeds stay under 4096 bytes (the fuzzers' default input limit)
where the fixture allows; XML loses its indentation for that.

Editor data root framing (editor_templates/): one flag byte (bit 0: read
templates in binary form, bit 1: client mode), then per file
0x1E, its path below the root, a line break and its bytes.

Terrain text (terrain_text/): one line "XCount YCount GridCellW GridCellH",
then the text as the scene's TerrainTextData holds it.
"""

import os
import re
import sys

from wire import put_file, s32, s64, u32, utf

HERE = os.path.dirname(os.path.abspath(__file__))
TESTDATA = os.path.join(HERE, "..")
OUT = os.path.join(TESTDATA, "fuzz")
LIMIT = 4096
# One spell template alone is a little longer; a run with the default
# limit reads it in part.
LONGEST = 8192
SEPARATOR = b"\x1e"
FLAG_BINARY = 1
FLAG_CLIENT = 2


def read(*parts):
    with open(os.path.join(TESTDATA, *parts), "rb") as f:
        return f.read()


def hex_cases(*parts):
    cases = {}
    for line in read(*parts).decode("ascii").splitlines():
        if not line or line.startswith("#"):
            continue
        name, _, data = line.partition(" ")
        cases[name] = bytes.fromhex(data)
    return cases


# ---- Editor data roots ----


def compact(data):
    """XML without its indentation, so a template fits in one seed."""
    return re.sub(rb">\s+<", b"><", data) if data.lstrip().startswith(b"<") else data


def framed(flags, files):
    out = bytes([flags])
    for path, data in files:
        data = compact(data)
        assert SEPARATOR not in data, path
        out += SEPARATOR + path.encode("ascii") + b"\n" + data
    return out


def list_line(name, file_id):
    return f"{name};{file_id}\n".encode("ascii")


def root_seeds(root, tag, flags, suffix):
    """One seed for the constants and one per template, each with the list
    line that names it."""
    seeds = {}
    base = ("zone", root)
    seeds[f"{tag}_constants"] = framed(
        flags,
        [("config", read(*base, "config")), ("config_ext", read(*base, "config_ext")),
         ("ver", read(*base, "ver")),
         ("terrain_definition" + (".xml" if flags & FLAG_BINARY else ""),
          read(*base, "terrain_definition" + (".xml" if flags & FLAG_BINARY else "")))])
    for kind in ("units", "skills", "spells", "buffs", "items", "scenes"):
        folder = os.path.join(TESTDATA, *base, kind)
        if not os.path.isdir(folder):
            continue
        listed = read(*base, kind, ".list").decode("ascii").splitlines() if os.path.exists(
            os.path.join(folder, ".list")) else []
        for line in listed:
            name, _, file_id = line.partition(";")
            files = [(f"{kind}/.list", list_line(name, file_id))]
            for extra in ("", ".bin") if kind == "scenes" else ("",):
                path = f"{kind}/{file_id}.xml{suffix}{extra}"
                if os.path.exists(os.path.join(TESTDATA, *base, path)):
                    files.append((path, read(*base, path)))
            seeds[f"{tag}_{kind}_{file_id}"] = framed(flags, files)
    return seeds


def editor_seeds():
    seeds = {}
    seeds.update(root_seeds("editor_min", "xml", 0, ""))
    seeds.update(root_seeds("editor_min_bin", "bin", FLAG_BINARY, ".xml"))
    seeds.update(root_seeds("duel", "duel", 0, ""))
    # The binary scene for play with its XML fall-back, in client mode.
    seeds["bin_scene_client"] = framed(
        FLAG_BINARY | FLAG_CLIENT,
        [("scenes/.list", b"Arena;1\n"), ("scenes/1.xml.bin", read("zone", "editor_min_bin", "scenes", "1.xml.bin")),
         ("scenes/1.xml", read("zone", "editor_min_bin", "scenes", "1.xml"))])
    return seeds


# ---- Scene terrain text ----


def terrain_seeds():
    seeds = {}
    for root, scene in (("editor_min", "1"), ("duel", "1"), ("duel", "2")):
        xml = read("zone", root, "scenes", scene + ".xml").decode("utf-8")
        terrain = re.search(r"<Terrain\b.*?</Terrain>", xml, re.S).group(0)
        field = lambda n: re.search(f"<{n}>(.*?)</{n}>", terrain, re.S).group(1)
        head = f"{field('XCount')} {field('YCount')} {field('GridCellW')} {field('GridCellH')}\n"
        seeds[f"{root}_{scene}"] = (head + field("TerrainTextData")).encode("utf-8")
    seeds["tiny"] = b"2 2 1 1\n\n{0,FF00FF00},\n{,1},\n"
    seeds["zero_wide"] = b"0 2 1 1\n\n{},\n{},\n"
    return seeds


# ---- Terrain definition ----


def definition_seeds():
    seeds = {}
    for name, data in hex_cases("zone", "scene", "records.hex").items():
        if name.startswith("terrain_definition"):
            seeds[name] = data
    seeds["editor_min_xml"] = compact(read("zone", "editor_min", "terrain_definition"))
    seeds["editor_min_bin"] = read("zone", "editor_min_bin", "terrain_definition.xml")
    return seeds


# ---- Battle record ----

BREC = 0x43455242


def record_head(name, scene_id):
    """HEAD, Name, Desc, s64 Time, Version, s32 SceneID, ResVersion."""
    ticks = 638500000000000000 | (1 << 63)  # a local time
    return (u32(BREC) + utf(name) + utf("") + s64(ticks - (1 << 64)) + utf("1.0.0") + s32(scene_id) +
            utf("1.0.3"))


def record_seeds():
    seeds = {"head_only": record_head("empty", 1)}
    frames = {}
    for source in ("unit.hex", "sync.hex"):
        frames.update(hex_cases("zone", "messages", source))
    # Each frame once, between two entries that always read (time steps
    # and a none event), so a seed shows a whole entry sequence.
    for name, frame in frames.items():
        seeds[f"event_{name}"] = (record_head(name, 1) + s64(0) + s32(0) + s64(33) + frame + s64(66) +
                                  s32(0))
    return seeds


def corpora():
    return {
        "editor_templates": editor_seeds(),
        "terrain_text": terrain_seeds(),
        "terrain_definition": definition_seeds(),
        "battle_record": record_seeds(),
    }


def main():
    check = "--check" in sys.argv[1:]
    differs = False
    for folder, seeds in corpora().items():
        path = os.path.join(OUT, folder)
        os.makedirs(path, exist_ok=True)
        for name, data in seeds.items():
            assert len(data) <= LONGEST, (folder, name, len(data))
            if len(data) > LIMIT:
                print(f"note: {folder}/{name} has {len(data)} bytes")
            file = os.path.join(path, name)
            if put_file(file, data, check):
                print(f"differs: {file}")
                differs = True
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
