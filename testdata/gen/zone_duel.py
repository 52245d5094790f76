#!/usr/bin/env python3
"""Writes the duel data root, testdata/zone/duel/ (XML form only), with the
record classes and the XML writer of zone_editor_min.py:

    config, config_ext, ver, terrain_definition
    units/      1101 Knight and 1102 Ranger, each with the melee default
                skill, the ranged skill and the unit trigger
    skills/     2101 Strike (melee, single target), 2102 Venom bolt (ranged,
                with a chant, launching spell 3101)
    spells/     3101 Venom bolt: a missile whose hit gives buff 4101 at 50 %
    buffs/      4101 Venom (a hit every second), 4102 Second wind (a cure
                every second)
    unit_triggers/  5101 Second wind: below 40 % hit points, buff 4102
    scenes/     1 Duel: an open field, the knight and the ranger 12 apart
                2 Sudden death: the same, with an event script that ends
                the game for the other side once a damaged unit is below
                half its hit points

The loader reads every kind but the unit triggers, which `tolvane zone
duel` reads itself from unit_triggers/ (same list and file forms).

Run by hand after a change of the data; the output is committed:
    python3 testdata/gen/zone_duel.py          # rewrite the root
    python3 testdata/gen/zone_duel.py --check  # fail if the files differ
"""

import sys

import zone_editor_min as em
from zone_editor_min import BOOL, F32, REC, S32, STR, R, block, define, enum, list_of

ROOT = "duel"
ZONE = em.ZONE

define("LaunchTrigger", ZONE + "LaunchTrigger", 0x4011, [
    ("TriggerTemplateID", S32, 0),
    ("FromSkillID", S32, 0),
    ("FromBuffID", S32, 0),
    ("Active", BOOL, True),
], serial=True)

define("OnDamageHpPctChanged", ZONE + "OnDamageHpPctChanged", 0x4202, [
    ("OP", enum("NumericComparisonOP"), "LESS_THAN"),
    ("ExpectHP_Pct", F32, 0),
])

define("UnitTriggerTemplate", ZONE + "UnitTriggerTemplate", 0x4010, [
    ("ID", S32, 0),
    ("Name", STR, None),
    ("CoolDownTimeMS", S32, 10000),
    ("CanLanuchCount", S32, 0),
    ("TriggerCondition", enum("TriggerCondition"), "AND"),
    ("Triggers", list_of(ZONE + "BaseTriggerEvent"), list),
    ("DoSkill", REC, None),
    ("DoBuff", REC, None),
    ("DoSpell", REC, None),
    ("DoEffect", REC, None),
    ("Properties", REC, block("SimpleUnitTriggerProperties")),
], editor_path=True)

# The kinds the sudden-death script uses (XML only: no type ids).
ET = em.EDIT + "EventTrigger."


def value_kind(key, full, fields=()):
    define(key, ET + full, 0, list(fields))


define("EventLocalVars", em.EDIT + "EventLocalVars", 0, [("Datas", list_of(ET + "LocalVar"), list)])
define("EventTriggers", em.EDIT + "EventTriggers", 0, [("Datas", list_of(ET + "AbstractTrigger"), list)])
define("EventConditions", em.EDIT + "EventConditions", 0,
       [("Datas", list_of(ET + "AbstractCondition"), list)])
define("EventActions", em.EDIT + "EventActions", 0, [("Datas", list_of(ET + "AbstractAction"), list)])
define("ZoneEvent", em.EDIT + "ZoneEvent", 0x4501, [
    ("Name", STR, "Unnamed"),
    ("Active", BOOL, True),
    ("Comment", STR, ""),
    ("SavePath", STR, None),
    ("DelayTimeMS", S32, 0),
    ("LocalVars", REC, block("EventLocalVars")),
    ("Triggers", REC, block("EventTriggers")),
    ("Conditions", REC, block("EventConditions")),
    ("Actions", REC, block("EventActions")),
])
value_kind("GenericUnitDamaged", "GenericUnitDamaged")
value_kind("Trigging", "UnitValue+Trigging")
value_kind("Int", "IntegerValue+VALUE", [("Value", S32, 10)])
value_kind("Text", "StringValue+VALUE", [("Value", STR, "")])
value_kind("UnitHP", "IntegerValue+UnitHP", [("Unit", REC, None)])
value_kind("UnitMaxHP", "IntegerValue+UnitMaxHP", [("Unit", REC, None)])
value_kind("UnitForce", "IntegerValue+UnitForce", [("Unit", REC, None)])
value_kind("IntegerOP", "IntegerValue+IntegerOP",
           [("Value1", REC, None), ("OP", enum("NumericOP"), "ADD"), ("Value2", REC, None)])
value_kind("IntegerComparison", "BooleanValue+IntegerComparison",
           [("Value1", REC, None), ("Op", enum("NumericComparisonOP"), "EQUAL"), ("Value2", REC, None)])
value_kind("BooleanCondition", "BooleanCondition", [("Value", REC, None)])
value_kind("GameOverActionVar", "GameOverActionVar", [("WinForce", REC, None), ("Message", REC, None)])

WIDTH, HEIGHT = 24, 12


def sudden_death():
    """When a damaged unit has fallen below half its hit points, the game is
    over and the other side (1 - its side) has won."""
    hit = R("Trigging")
    below_half = R("IntegerComparison",
                   Value1=R("IntegerOP", Value1=R("UnitHP", Unit=hit), OP="MUL", Value2=R("Int", Value=2)),
                   Op="LESS_THAN", Value2=R("UnitMaxHP", Unit=hit))
    return R("ZoneEvent", Name="sudden death", Comment="below half hit points the other side wins",
             Triggers=R("EventTriggers", Datas=[R("GenericUnitDamaged")]),
             Conditions=R("EventConditions", Datas=[R("BooleanCondition", Value=below_half)]),
             Actions=R("EventActions", Datas=[
                 R("GameOverActionVar",
                   WinForce=R("IntegerOP", Value1=R("Int", Value=1), OP="SUB", Value2=R("UnitForce", Unit=hit)),
                   Message=R("Text", Value="sudden death"))]))


def open_field():
    return [[0] * HEIGHT for _ in range(WIDTH)]


def data():
    brushes = R("TerrainDefinitionMap", Brushes=[
        R("TerrainDefinitionMap+MapBlockBrush", Value=0, IsBlock=False, Name="NULL", Desc="open ground"),
        R("TerrainDefinitionMap+MapBlockBrush", Value=em.COLOR_GREEN, IsBlock=True, Name="Block", Desc="wall"),
    ])

    def fighter(uid, name, hp, speed, serials):
        skill, ranged, trigger = serials
        return R("UnitInfo", UType="TYPE_MONSTER", ID=uid, Name=name, FileName=name.lower(), BodySize=0.5,
                 BodyHitSize=0.5, MoveSpeedSEC=speed, HealthPoint=hp, GuardRange=20,
                 BaseSkillID=R("LaunchSkill", SkillID=2101, SerialNumber=skill),
                 Skills=[R("LaunchSkill", SkillID=2102, SerialNumber=ranged)],
                 Triggers=[R("LaunchTrigger", TriggerTemplateID=5101, SerialNumber=trigger)],
                 EditorPath=f"units/{uid}")

    knight = fighter(1101, "Knight", 320, 3, (201, 202, 203))
    ranger = fighter(1102, "Ranger", 310, 4, (204, 205, 206))

    strike = R("SkillTemplate", ID=2101, Name="Strike", CoolDownMS=800, AttackRange=1.5, AttackAngle=0,
               ExpectTarget="Enemy",
               ActionQueue=[R("UnitActionData", TotalTimeMS=500, ActionName="strike", IsFaceToTarget=True,
                              KeyFrames=[R("UnitActionData+KeyFrame", FrameMS=250,
                                           Attack=R("AttackProp", Attack=18, SerialNumber=211))])],
               EditorPath="skills/2101")
    venom_skill = R("SkillTemplate", ID=2102, Name="Venom bolt", CoolDownMS=3000, AttackRange=6, ChantTimeMS=600,
                    ExpectTarget="Enemy",
                    ActionQueue=[R("UnitActionData", TotalTimeMS=400, ActionName="cast", IsFaceToTarget=True,
                                   KeyFrames=[R("UnitActionData+KeyFrame", FrameMS=200,
                                                Spell=R("LaunchSpell", SpellID=3101, FromSkillID=2102,
                                                        SerialNumber=212))])],
                    EditorPath="skills/2102")

    venom_bolt = R("SpellTemplate", ID=3101, Name="Venom bolt", MType="Missile", BodyShape="Round", BodySize=0.3,
                   MSpeedSEC=10, LifeTimeMS=2000, ExpectTarget="Enemy", FileName="spell_venom",
                   HitIntervalKeyFrame=R("SpellTemplate+KeyFrame", FrameMS=0,
                                         Attack=R("AttackProp", Attack=14,
                                                  Buff=R("LaunchBuff", BuffID=4101, LaunchPercent=50,
                                                         SerialNumber=214),
                                                  SerialNumber=213)),
                   EditorPath="spells/3101")

    venom = R("BuffTemplate", ID=4101, Name="Venom", LifeTimeMS=3000, HitIntervalMS=1000, FirstTimeEnable=False,
              IsHarmful=True,
              HitKeyFrame=R("BuffTemplate+KeyFrame", FrameMS=0, Attack=R("AttackProp", Attack=6, SerialNumber=215)),
              EditorPath="buffs/4101")
    second_wind = R("BuffTemplate", ID=4102, Name="Second wind", LifeTimeMS=3000, HitIntervalMS=1000,
                    FirstTimeEnable=True,
                    HitKeyFrame=R("BuffTemplate+KeyFrame", FrameMS=0,
                                  Attack=R("AttackProp", Attack=-10, SerialNumber=216)),
                    EditorPath="buffs/4102")

    rally = R("UnitTriggerTemplate", ID=5101, Name="Second wind", CoolDownTimeMS=10000,
              Triggers=[R("OnDamageHpPctChanged", OP="LESS_THAN", ExpectHP_Pct=40)],
              DoBuff=R("LaunchBuff", BuffID=4102, LaunchPercent=100, SerialNumber=217),
              EditorPath="unit_triggers/5101")

    def scene(sid, name, events=()):
        return R("SceneData", ID=sid, Name=name, MaxUnit=10,
                 Terrain=R("TerrainData", XCount=WIDTH, YCount=HEIGHT, GridCellW=1, GridCellH=1,
                           TerrainTextData=em.terrain_text(open_field())),
                 Units=[
                     R("UnitData", Name="knight", UnitTemplateID=1101, Force=0, X=6, Y=6, Direction=0),
                     R("UnitData", Name="ranger", UnitTemplateID=1102, Force=1, X=18, Y=6, Direction=3.14),
                 ],
                 Events=list(events),
                 EditorPath=f"scenes/{sid}")

    return {
        "config": R("Config"),
        "config_ext": R("SimpleCFG"),
        "terrain_definition": brushes,
        "units": [("Knight", knight), ("Ranger", ranger)],
        "skills": [("Strike", strike), ("Venom bolt", venom_skill)],
        "spells": [("Venom bolt", venom_bolt)],
        "buffs": [("Venom", venom), ("Second wind", second_wind)],
        "items": [],
        "unit_triggers": [("Second wind", rally)],
        "scenes": [("Duel", scene(1, "Duel")), ("Sudden death", scene(2, "Sudden death", [sudden_death()]))],
    }


KINDS = ("units", "skills", "spells", "buffs", "items", "unit_triggers", "scenes")


def files():
    d = data()
    out = {
        "config": em.xml_document(d["config"]),
        "config_ext": em.xml_document(d["config_ext"]),
        "ver": b"1.0.0\n2026-12-26\n",
        "terrain_definition": em.xml_document(d["terrain_definition"]),
    }
    for kind in KINDS:
        out[f"{kind}/.list"] = em.list_file(d[kind])
        for _name, rec in d[kind]:
            out[f"{kind}/{rec['ID']}.xml"] = em.xml_document(rec)
    return out


def main(argv):
    return 1 if em.write_roots({ROOT: files()}, "--check" in argv[1:]) else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv))
