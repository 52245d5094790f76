#!/usr/bin/env python3
"""Writes the editor data root of the 5-v-5 formation battle,
testdata/battle/root/, with the record classes and XML writer of
zone_editor_min.py and the game records' binary encoders of
battle_props.py:

    config, config_ext (the game's battle configuration), ver,
    terrain_definition
    units/   1001 Swordsman (melee), 1002 Archer (ranged, its skill
             launches a missile), 1003 Guardian (slow and tough)
    skills/  100101 Slash, 100201 Arrow, 100301 Bash: one normal skill each
    spells/  100211 Arrow: the archer's missile, one hit on arrival
    scenes/  9001 Field: the formation battle, 90 s
             9101 Plain: the same armies on the battle map tiny.map, 90 s

Templates are written in both forms side by side, so the root loads with
either setting of the loader: the XML form at <kind>/<id>.xml and the
binary form (s32 type id, then the fields) at <kind>/<id>.xml.xml. The
scene's binary form is its header only (what the catalogue keeps); no
scenes/9001.xml.bin is written, so a scene loaded for play is always the
whole XML scene with its terrain.

Lengths, sizes and speeds are configuration units; the scene's
LogicCoordinateDimensionSize (0.03) turns them into zone units on the
formation field (21 x 21 cells of 0.1 x 0.05).

Run by hand after a change of the data; the output is committed:
    python3 testdata/gen/battle_root.py          # rewrite the root
    python3 testdata/gen/battle_root.py --check  # fail if the files differ
"""

import os
import sys

import battle_props as bp
import zone_editor_min as em
from zone_editor_min import BOOL, F32, REC, S32, STR, R, define, enum, list_of

HALVO = "HalvoCommon."

# The game's records: only the members this root sets are listed; the
# loader keeps the constructor's value for every other one.
define("SkillLevel", HALVO + "SkillLevel", None, [
    ("skillID", S32, 0),
    ("skillLv", S32, 0),
])
define("HalvoActorProp", HALVO + "HalvoActorProp", 0xB0001, [
    ("Lv", S32, 0),
    ("InitHP", S32, 1000),  # s64 in the record; the text form is the same
    ("Atk", S32, 100),
    ("Def", S32, 0),
    ("CriRate", S32, 0),
    ("SkillLevel", list_of(HALVO + "SkillLevel"), list),
])
define("HalvoSkillProp", HALVO + "HalvoSkillProp", 0xB0005, [
    ("LuaFileName", STR, ""),
    ("SkillType", enum("HalvoSkillType"), "NormalSkill"),
])
define("HalvoAttackProp", HALVO + "HalvoAttackProp", 0xB0002, [
    ("FromSkill", S32, 0),
    ("IsDamage", BOOL, True),
    ("AttackType", enum("HalvoAttackType"), "Physical"),
])
define("HalvoSpellProp", HALVO + "HalvoSpellProp", 0xB0006, [])
define("HalvoTargetSelectProp", HALVO + "HalvoTargetSelectProp", 0xB0009, [])  # Enemy, Nearest
define("HalvoSceneProp", HALVO + "HalvoSceneProp", 0xB0008, [
    ("sceneName", STR, "test"),
    ("UnitWaitToGuardMS", S32, 198),
    ("LuaFileName", STR, ""),
    ("MapFileName", STR, ""),
])
define("HalvoConfigProp", HALVO + "HalvoConfigProp", None, [
    ("Version", STR, "1.0.0"),
    ("IsUseLua", BOOL, True),
])

SKILL_TYPES = {"PassiveSkill": 0, "NormalSkill": 1, "SmallSkill": 2, "BigSkill": 3, "ExpandSkill": 4}
ATTACK_TYPES = {"None": 0, "Cure": 1, "Physical": 2, "Magic": 3}

# Binary forms of the game's records, from battle_props.py's encoders.
em.BINARY_LAYOUTS["HalvoActorProp"] = [(lambda r, _n: bp.actor({
    "Lv": r["Lv"], "InitHP": r["InitHP"], "Atk": r["Atk"], "Def": r["Def"], "CriRate": r["CriRate"],
    "SkillLevel": [(e["skillID"], e["skillLv"]) for e in r["SkillLevel"]],
}), None)]
em.BINARY_LAYOUTS["HalvoSkillProp"] = [(lambda r, _n: bp.skill({
    "LuaFileName": r["LuaFileName"], "SkillType": SKILL_TYPES[r["SkillType"]],
}), None)]
em.BINARY_LAYOUTS["HalvoAttackProp"] = [(lambda r, _n: bp.attack({
    "FromSkill": r["FromSkill"], "IsDamage": r["IsDamage"], "AttackType": ATTACK_TYPES[r["AttackType"]],
}), None)]
em.BINARY_LAYOUTS["HalvoSpellProp"] = [(lambda r, _n: bp.spell({}), None)]
em.BINARY_LAYOUTS["HalvoTargetSelectProp"] = [(lambda r, _n: bp.target({}), None)]
em.BINARY_LAYOUTS["HalvoSceneProp"] = [(lambda r, _n: bp.scene({
    "sceneName": r["sceneName"], "UnitWaitToGuardMS": r["UnitWaitToGuardMS"], "LuaFileName": r["LuaFileName"],
    "MapFileName": r["MapFileName"],
}), None)]

ROOT = "root"
BATTLE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "battle"))

SCENE_ID = 9001
MAP_SCENE_ID = 9101
MAP_FILE = "tiny.map"  # testdata/battle/maps, written by battle_map.py
TERRAIN = 8  # cells each way, all open


def attack(serial, skill_id):
    return R("AttackProp", SerialNumber=serial,
             Properties=R("HalvoAttackProp", FromSkill=skill_id, IsDamage=True, AttackType="Physical"))


def normal_skill(sid, name, action, total_ms, frame_ms, cool_down, attack_range, key_frame):
    return R("SkillTemplate", ID=sid, Name=name, CoolDownMS=cool_down, AttackRange=attack_range,
             ExpectTarget="Enemy",
             ActionQueue=[R("UnitActionData", TotalTimeMS=total_ms, ActionName=action, IsFaceToTarget=True,
                            KeyFrames=[R("UnitActionData+KeyFrame", FrameMS=frame_ms, **key_frame)])],
             Properties=R("HalvoSkillProp", LuaFileName="", SkillType="NormalSkill"),
             EditorPath=f"skills/{sid}")


def fighter(uid, name, skill_id, serial, body, speed, hp, atk, defence, crit):
    return R("UnitInfo", UType="TYPE_MONSTER", ID=uid, Name=name, FileName=name.lower(), BodySize=body,
             BodyHitSize=body, MoveSpeedSEC=speed, GuardRange=1000,
             BaseSkillID=R("LaunchSkill", SkillID=skill_id, SerialNumber=serial),
             Properties=R("HalvoActorProp", Lv=1, InitHP=hp, Atk=atk, Def=defence, CriRate=crit,
                          SkillLevel=[R("SkillLevel", skillID=skill_id, skillLv=1)]),
             EditorPath=f"units/{uid}")


def data():
    brushes = R("TerrainDefinitionMap", Brushes=[
        R("TerrainDefinitionMap+MapBlockBrush", Value=0, IsBlock=False, Name="NULL", Desc="open ground"),
        R("TerrainDefinitionMap+MapBlockBrush", Value=em.COLOR_GREEN, IsBlock=True, Name="Block", Desc="wall"),
    ])

    # Damage per hit is the attacker's Atk less the target's Def (doubled on
    # a critical), so five against five last 30 to 60 s.
    swordsman = fighter(1001, "Swordsman", 100101, 9101, 2, 10, 1800, 160, 40, 1500)
    archer = fighter(1002, "Archer", 100201, 9102, 2, 9, 1200, 150, 20, 2000)
    guardian = fighter(1003, "Guardian", 100301, 9103, 3, 8, 2200, 130, 60, 500)

    slash = normal_skill(100101, "Slash", "attack", 600, 300, 1000, 6,
                         {"Attack": attack(9111, 100101)})
    arrow = normal_skill(100201, "Arrow", "shoot", 700, 350, 1200, 30,
                         {"Spell": R("LaunchSpell", SpellID=100211, FromSkillID=100201, SerialNumber=9112,
                                     TargetProperties=R("HalvoTargetSelectProp"))})
    bash = normal_skill(100301, "Bash", "attack", 700, 350, 1200, 5,
                        {"Attack": attack(9113, 100301)})

    arrow_spell = R("SpellTemplate", ID=100211, Name="Arrow", MType="Missile", BodyShape="Round", BodySize=1,
                    MSpeedSEC=60, LifeTimeMS=2000, ExpectTarget="Enemy", FileName="spell_arrow",
                    HitIntervalKeyFrame=R("SpellTemplate+KeyFrame", FrameMS=0, Attack=attack(9114, 100201)),
                    Properties=R("HalvoSpellProp"), TargetProperties=R("HalvoTargetSelectProp"),
                    EditorPath="spells/100211")

    field = R("SceneData", ID=SCENE_ID, Name="Field", MaxUnit=40, TotalTimeLimitSEC=90,
              LogicCoordinateDimensionSize=0.03,
              Terrain=R("TerrainData", XCount=TERRAIN, YCount=TERRAIN, GridCellW=1, GridCellH=1,
                        TerrainTextData=em.terrain_text([[0] * TERRAIN for _ in range(TERRAIN)])),
              Properties=R("HalvoSceneProp", sceneName="Field", UnitWaitToGuardMS=198, LuaFileName="",
                           MapFileName=""),
              EditorPath=f"scenes/{SCENE_ID}")

    # The map battle: its scene script places the units on the map's logic
    # cells; the terrain is the engine's, the map is only named.
    plain = R("SceneData", ID=MAP_SCENE_ID, Name="Plain", MaxUnit=40, TotalTimeLimitSEC=90,
              LogicCoordinateDimensionSize=0.03,
              Terrain=R("TerrainData", XCount=TERRAIN, YCount=TERRAIN, GridCellW=1, GridCellH=1,
                        TerrainTextData=em.terrain_text([[0] * TERRAIN for _ in range(TERRAIN)])),
              Properties=R("HalvoSceneProp", sceneName="Plain", UnitWaitToGuardMS=198, LuaFileName="",
                           MapFileName=MAP_FILE),
              EditorPath=f"scenes/{MAP_SCENE_ID}")

    return {
        "config": R("Config"),
        "config_ext": R("HalvoConfigProp", Version="1.0.0", IsUseLua=True),
        "terrain_definition": brushes,
        "units": [("Swordsman", swordsman), ("Archer", archer), ("Guardian", guardian)],
        "skills": [("Slash", slash), ("Arrow", arrow), ("Bash", bash)],
        "spells": [("Arrow", arrow_spell)],
        "buffs": [],
        "items": [],
        "scenes": [("Field", field), ("Plain", plain)],
    }


TEMPLATE_KINDS = ("units", "skills", "spells", "buffs", "items")


def files():
    d = data()
    out = {
        "config": em.xml_document(d["config"]),
        "config_ext": em.xml_document(d["config_ext"]),
        "ver": b"1.0.0\n2026-12-27\n",
        "terrain_definition": em.xml_document(d["terrain_definition"]),
        "terrain_definition.xml": em.binary_file(d["terrain_definition"]),
    }
    for kind in TEMPLATE_KINDS + ("scenes",):
        out[f"{kind}/.list"] = em.list_file(d[kind])
        for _name, rec in d[kind]:
            path = f"{kind}/{rec['ID']}.xml"
            out[path] = em.xml_document(rec)
            out[path + ".xml"] = em.binary_file(rec)
    return out


def main(argv):
    em.ZONE_DIR = BATTLE_DIR  # the writer's folder: testdata/battle/<root>
    return 1 if em.write_roots({ROOT: files()}, "--check" in argv[1:]) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
