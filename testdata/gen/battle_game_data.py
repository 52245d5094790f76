#!/usr/bin/env python3
"""Writes the battle editor data of testdata/battle/game/ in the layout the
game's resources serve it (an unpacked resource folder: short path = the
file's path without its extension), from the templates of battle_root.py
(see data() for the two it adds, and TEST_UNITS for the developer test
battle's copies):

    GameEditor/data/config, config_ext   the engine constants and the
                                         game's configuration (XML text)
    GameEditor/data/ver, terrain_definition.xml (binary)
    GameEditor/data/<kind>/list          "name;id" lines, for units,
                                         skills, spells, buffs, items,
                                         scenes
    GameEditor/data/<kind>/<id>.xml      binary template (s32 type id,
                                         then the fields), also at
                                         <kind>/<id> for the loader's
                                         second form
    GameEditor/data/config/<name>        the six battle JSON configs
    GameEditor/data/units/broken/        list lines of every shape, refused
                                         names among them, and binary
                                         files with a zero or unknown type
                                         id, cut short or with stray bytes,
                                         for the loader's tests

Only these paths are written or cleaned: other generators write the rest
of testdata/battle/game/ (the battle scripts and map files).

The client's resource folder testdata/app/res/ (what `tolvane start`
boots from) carries the battle data of the developer test battle only:
the same paths under it, with the test battle's units, skills and scene
(start_files()), every spell, buff and item, and no broken fixtures.

Run by hand after a change of the data; the output is committed:
    python3 testdata/gen/battle_game_data.py          # rewrite
    python3 testdata/gen/battle_game_data.py --check  # fail if files differ
"""

import copy
import os
import struct
import sys

import battle_root as br
import zone_editor_min as em
from zone_editor_min import R

GAME_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "battle", "game"))
START_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "res"))
DATA = "GameEditor/data"
KINDS = ("units", "skills", "spells", "buffs", "items", "scenes")
OWNED_DIRS = tuple(f"{DATA}/{k}" for k in KINDS) + (f"{DATA}/config",)

# Each config's text names its key, so a test can tell them apart.
JSON_CONFIGS = ("HeroUnit", "HeroUnitLv", "Skill", "Buff", "PetUnit", "PetUnitLv")

# Every shape of list line: id;name, one field (skipped), three fields with
# blanks and a CR, names that would leave the root (refused, one error
# each), an empty name (refused) and a blank line (skipped).
BROKEN_LIST = (
    "Swordsman;1001\n"
    "Lonely\n"
    " a ; b ;  1002  \r\n"
    "Up;../../skills/100101\n"
    "Abs;/etc/passwd\n"
    "Back;units\\1001\n"
    "Nul;10\x0001\n"
    "Empty;\n"
    "\n"
    "Guardian;1003"
)


def s32(v):
    return struct.pack("<i", v)


def data():
    """The bundled battle's records, with two more for the loaders' tests:
    unit 1009 Giant (BodyScale 1.5, its base scale differs from the
    default) and skill 100103 Cleave (a second skill filed under 1001)."""
    d = br.data()
    giant = br.fighter(1009, "Giant", 100101, 9109, 3, 8, 2400, 140, 50, 500)
    giant.values["BodyScale"] = 1.5
    cleave = br.normal_skill(100103, "Cleave", "attack", 700, 350, 1500, 6,
                             {"Attack": br.attack(9115, 100103)})
    d["units"] = d["units"] + [("Giant", giant)]
    d["skills"] = d["skills"] + [("Cleave", cleave)]
    return d


# The developer test battle's units, each a copy of a bundled unit under
# its own id (1001 Swordsman the fighters and the pet, 1003 Guardian the
# sturdier ones and the trigger),
# with the skills it is given, each a copy of the bundled unit's normal
# skill. The archer (1002) is left out: its skill's missile names its
# skill, so a copy would need a missile of its own too.
TEST_UNITS = {
    105603: (1003, (10560301, 10560302)),
    103501: (1001, (10350101, 10350102)),
    105501: (1001, (10550101, 10550102)),
    103602: (1003, (10360201, 10360202)),
    104501: (1001, (10450101, 10450102)),
    501701: (1001, (50130101, 50018, 50003, 50001, 50014, 50002, 50011)),  # the pet
    100001: (1003, ()),  # the trigger
    105502: (1001, (10550201, 10550202)),
    105302: (1003, (10530201, 10530202)),
    106501: (1001, (10650101, 10650102)),
    103301: (1001, (10330101, 10330102)),
    105301: (1003, (10530101, 10530102)),
}
TEST_SCENE_ID = 200001  # a copy of scene 9001


def clone(v):
    """A deep copy of a record (or list of them); the classes are shared."""
    if isinstance(v, list):
        return [clone(e) for e in v]
    if isinstance(v, R):
        out = copy.copy(v)
        out.values = {k: clone(e) for k, e in v.values.items()}
        out.props = {k: clone(e) for k, e in v.props.items()}
        return out
    return v


def copy_record(rec, new_id, kind):
    """`rec` under another id, filed at <kind>/<new_id>."""
    out = clone(rec)
    out.values["ID"] = new_id
    out.props["EditorPath"] = f"{kind}/{new_id}"
    return out


def test_templates(d):
    """Units, skills and the scene of the developer test battle."""
    units = {rec["ID"]: (name, rec) for name, rec in d["units"]}
    skills = {rec["ID"]: (name, rec) for name, rec in d["skills"]}
    new_units, new_skills = [], []
    for uid, (base, skill_ids) in TEST_UNITS.items():
        name, rec = units[base]
        new_units.append((name, copy_record(rec, uid, "units")))
        skill_name, skill = skills[rec["BaseSkillID"]["SkillID"]]
        for sid in skill_ids:
            new = copy_record(skill, sid, "skills")
            # The hit names its skill: the script's function is OH_<skill id>.
            new["ActionQueue"][0]["KeyFrames"][0]["Attack"]["Properties"].values["FromSkill"] = sid
            new_skills.append((skill_name, new))
    field = next(rec for _n, rec in d["scenes"] if rec["ID"] == br.SCENE_ID)
    return new_units, new_skills, [("Field", copy_record(field, TEST_SCENE_ID, "scenes"))]


def data_files(d):
    """The editor data root of the templates in `d`: its files, the lists,
    every template in both forms and the battle JSON configs."""
    out = {
        f"{DATA}/config.bytes": em.xml_document(d["config"]),
        f"{DATA}/config_ext.bytes": em.xml_document(d["config_ext"]),
        f"{DATA}/ver.txt": b"1.0.0\n2026-12-27\n",
        f"{DATA}/terrain_definition.xml.bytes": em.binary_file(d["terrain_definition"]),
    }
    for kind in KINDS:
        out[f"{DATA}/{kind}/list.txt"] = em.list_file(d[kind])
        for _name, rec in d[kind]:
            binary = em.binary_file(rec)
            out[f"{DATA}/{kind}/{rec['ID']}.xml.bytes"] = binary
            out[f"{DATA}/{kind}/{rec['ID']}.bytes"] = binary
    for name in JSON_CONFIGS:
        out[f"{DATA}/config/{name}.json"] = f'[{{"Config":"{name}","ID":1}}]\n'.encode("utf-8")
    return out


def files():
    d = data()
    units, skills, scenes = test_templates(d)
    d["units"] = d["units"] + units
    d["skills"] = d["skills"] + skills
    d["scenes"] = d["scenes"] + scenes
    out = data_files(d)

    units = {rec["ID"]: rec for _n, rec in d["units"]}
    broken = f"{DATA}/units/broken"
    out[f"{broken}/list.txt"] = BROKEN_LIST.encode("utf-8")
    out[f"{broken}/zero.xml.bytes"] = s32(0)
    out[f"{broken}/unknown.xml.bytes"] = s32(0x7FFFFFF0)
    # Both forms present: the ".xml" one (1001) is read first.
    out[f"{broken}/first.xml.bytes"] = em.binary_file(units[1001])
    out[f"{broken}/first.bytes"] = em.binary_file(units[1002])
    # A record cut short, and one with stray bytes after it.
    out[f"{broken}/short.xml.bytes"] = em.binary_file(units[1001])[:10]
    out[f"{broken}/long.xml.bytes"] = em.binary_file(units[1001]) + b"\x00\x00"
    # A root of its own whose unit list names those two, a missing file and
    # a good one: the step loaders skip the three and go on.
    out[f"{broken}/root/units/list.txt"] = b"Short;short\nLong;long\nMissing;4242\nGiant;giant\n"
    out[f"{broken}/root/units/short.xml.bytes"] = out[f"{broken}/short.xml.bytes"]
    out[f"{broken}/root/units/long.xml.bytes"] = out[f"{broken}/long.xml.bytes"]
    out[f"{broken}/root/units/giant.xml.bytes"] = em.binary_file(units[1009])
    # Only the second form.
    out[f"{broken}/plain.bytes"] = em.binary_file(units[1003])
    return out


def start_files():
    """The client's resources: the developer test battle's units, skills
    and scene, with every spell, buff and item of the bundled battle."""
    d = data()
    d["units"], d["skills"], d["scenes"] = test_templates(d)
    return data_files(d)


def write(out_dir, made, check):
    """Writes (or compares) `made` under `out_dir`; the owned folders are
    the shared writer's roots, which it also cleans."""
    em.ZONE_DIR = out_dir
    roots = {d: {} for d in OWNED_DIRS}
    problems = []
    for rel, content in sorted(made.items()):
        owner = next((d for d in OWNED_DIRS if rel.startswith(d + "/")), None)
        if owner is not None:
            roots[owner][rel[len(owner) + 1:]] = content
            continue
        path = os.path.join(out_dir, rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        elif not os.path.exists(path) or open(path, "rb").read() != content:
            problems.append(f"differs: {rel}")
            print(problems[-1], file=sys.stderr)
    return problems + em.write_roots(roots, check)


def main(argv):
    check = "--check" in argv[1:]
    problems = write(GAME_DIR, files(), check) + write(START_DIR, start_files(), check)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
