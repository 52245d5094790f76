#!/usr/bin/env python3
"""Writes the expected binary forms of formation records into
testdata/battle/formations/formations.hex, from the format description:

- a formation: s32 Index, the role view as a typed record (s32 0xB0113 and
  its fields, s32 0 for none), then the unit, pet and trigger lists, each
  an s32 count (-1 for a missing list) and every view's fields with no
  type id;
- a role view: s64 ID, four strings (Name, IconName, IconNameFrame,
  GuildName), s32 Level, VIPLevel, CombatPower, ServerID, GroupId;
- a unit view: s32 TemplateID, BigSkillID, strings Name, IconName, s32
  Prof, Type, Quality, bool IsBoss, s32 Level, Index, StarLevel,
  BreakLevel, CurExp, MaxExp, the attributes as a typed record (s32
  0xB0001 and the fields below, s32 0 for none), f32 DropItemScale, s32
  EnterFormateIndex;
- the attributes (47 items): s64 InitHP, s32 HpRate, s64 MaxHP, s32 Atk,
  AtkRate, Def, DefRate, CriRate, ResCriRate, CriMultRate, CriMultRedRate,
  HitRate, DodgeRate, HPRec, APDamRedRate, ADDamRedRate, APDamUpRate,
  ADDamUpRate, SuckBloodRate, InsightRate, TenacityRate, CureUpRate,
  BeCureUpRate, AttackSpeedRate, MoveRate, ActSpaceRate, MaxSP, SPRec,
  SPRecRate, SPGetRate, byte Race, byte Prof, s32 BackDamRate, RedDamRate,
  Lv, Quality, StarLv, CDMS, StageHP, StageSP, the skill levels (s32
  count, then skillID and skillLv per entry), the skill queue (s32 count,
  then one s32 each), string DesNameWR, s32 HpPerDamUpRate,
  MpPerDamUpRate, IgnoreTargetDefRate, and the binding effect as a typed
  record (s32 0 for none).

Every case is one typed record (s32 type id, then the fields). The values
of each case are given by field name below; the C++ test builds the same
values field by field.

    python3 testdata/gen/battle_formations.py          # rewrite the file
    python3 testdata/gen/battle_formations.py --check  # exit 1 if it differs
"""

import os
import sys

from wire import boolean, f32, s32, s64, u8, utf

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "battle", "formations", "formations.hex")

FORMATION_ID = 0xB0111
UNIT_VIEW_ID = 0xB0112
ROLE_VIEW_ID = 0xB0113
ACTOR_PROP_ID = 0xB0001

ACTOR_PROP_DEFAULTS = {
    "InitHP": 1000, "HpRate": 0, "MaxHP": 0, "Atk": 100, "AtkRate": 0, "Def": 0, "DefRate": 0,
    "CriRate": 0, "ResCriRate": 0, "CriMultRate": 0, "CriMultRedRate": 0, "HitRate": 0, "DodgeRate": 0,
    "HPRec": 0, "APDamRedRate": 0, "ADDamRedRate": 0, "APDamUpRate": 0, "ADDamUpRate": 0,
    "SuckBloodRate": 0, "InsightRate": 0, "TenacityRate": 0, "CureUpRate": 0, "BeCureUpRate": 0,
    "AttackSpeedRate": 10000, "MoveRate": 10000, "ActSpaceRate": 0, "MaxSP": 1000, "SPRec": 0,
    "SPRecRate": 0, "SPGetRate": 0, "Race": 0, "Prof": 1, "BackDamRate": 0, "RedDamRate": 0, "Lv": 0,
    "Quality": 0, "StarLv": 0, "CDMS": 0, "StageHP": 0, "StageSP": 0, "SkillLevel": [], "SkillQueue": [],
    "DesNameWR": "", "HpPerDamUpRate": 0, "MpPerDamUpRate": 0, "IgnoreTargetDefRate": 0,
}

UNIT_VIEW_DEFAULTS = {
    "TemplateID": 0, "BigSkillID": 0, "Name": None, "IconName": None, "Prof": 0, "Type": 0, "Quality": 0,
    "IsBoss": False, "Level": 0, "Index": 0, "StarLevel": 0, "BreakLevel": 0, "CurExp": 0, "MaxExp": 0,
    "Prop": None, "DropItemScale": 1.0, "EnterFormateIndex": 0,
}

S32_AFTER_MAXHP = ["Atk", "AtkRate", "Def", "DefRate", "CriRate", "ResCriRate", "CriMultRate",
                   "CriMultRedRate", "HitRate", "DodgeRate", "HPRec", "APDamRedRate", "ADDamRedRate",
                   "APDamUpRate", "ADDamUpRate", "SuckBloodRate", "InsightRate", "TenacityRate", "CureUpRate",
                   "BeCureUpRate", "AttackSpeedRate", "MoveRate", "ActSpaceRate", "MaxSP", "SPRec",
                   "SPRecRate", "SPGetRate"]
S32_AFTER_PROF = ["BackDamRate", "RedDamRate", "Lv", "Quality", "StarLv", "CDMS", "StageHP", "StageSP"]


def merged(defaults, value):
    unknown = set(value) - set(defaults)
    assert not unknown, unknown
    return {**defaults, **value}


def typed(type_id, encode, value):
    """s32 0 for none, else the type id and the fields."""
    if value is None:
        return s32(0)
    return s32(type_id) + encode(value)


def view_list(views):
    """s32 count (-1 for none), then each view's fields without type ids."""
    if views is None:
        return s32(-1)
    return s32(len(views)) + b"".join(unit_view(v) for v in views)


def actor_prop(value):
    v = merged(ACTOR_PROP_DEFAULTS, value)
    out = s64(v["InitHP"]) + s32(v["HpRate"]) + s64(v["MaxHP"])
    out += b"".join(s32(v[k]) for k in S32_AFTER_MAXHP)
    out += u8(v["Race"]) + u8(v["Prof"])
    out += b"".join(s32(v[k]) for k in S32_AFTER_PROF)
    out += s32(len(v["SkillLevel"])) + b"".join(s32(i) + s32(lv) for i, lv in v["SkillLevel"])
    out += s32(len(v["SkillQueue"])) + b"".join(s32(i) for i in v["SkillQueue"])
    out += utf(v["DesNameWR"])
    out += s32(v["HpPerDamUpRate"]) + s32(v["MpPerDamUpRate"]) + s32(v["IgnoreTargetDefRate"])
    out += s32(0)  # no binding effect
    return out


def unit_view(value):
    v = merged(UNIT_VIEW_DEFAULTS, value)
    out = s32(v["TemplateID"]) + s32(v["BigSkillID"]) + utf(v["Name"]) + utf(v["IconName"])
    out += s32(v["Prof"]) + s32(v["Type"]) + s32(v["Quality"]) + boolean(v["IsBoss"]) + s32(v["Level"])
    out += s32(v["Index"]) + s32(v["StarLevel"]) + s32(v["BreakLevel"]) + s32(v["CurExp"]) + s32(v["MaxExp"])
    out += typed(ACTOR_PROP_ID, actor_prop, v["Prop"])
    out += f32(v["DropItemScale"]) + s32(v["EnterFormateIndex"])
    return out


def role_view(v):
    out = s64(v["ID"]) + utf(v["Name"]) + utf(v["IconName"]) + utf(v["IconNameFrame"]) + utf(v["GuildName"])
    out += s32(v["Level"]) + s32(v["VIPLevel"]) + s32(v["CombatPower"]) + s32(v["ServerID"]) + s32(v["GroupId"])
    return out


def formation(v):
    out = s32(v["Index"]) + typed(ROLE_VIEW_ID, role_view, v["RoleView"])
    return out + view_list(v["UnitList"]) + view_list(v["PetList"]) + view_list(v["TriggerList"])


# ---- Cases ----

HERO_PROP = {
    "Lv": 30, "Quality": 4, "StarLv": 3, "Race": 1, "Prof": 3, "InitHP": 5000000000, "MaxHP": 5000000001,
    "HpRate": 1500, "Atk": 812, "AtkRate": 300, "Def": 245, "DefRate": -200, "CriRate": 1200,
    "ResCriRate": 100, "CriMultRate": 5000, "HitRate": 9000, "DodgeRate": 700, "HPRec": 5,
    "SuckBloodRate": 250, "CureUpRate": 40, "AttackSpeedRate": 12000, "MaxSP": 800, "SPRec": 20,
    "BackDamRate": 60, "RedDamRate": 70, "CDMS": 1500, "StageHP": 100, "StageSP": 50,
    "SkillLevel": [(1001, 3), (1002, 1)], "SkillQueue": [1002, 1001, 1001], "DesNameWR": "火焰法师",
    "HpPerDamUpRate": 11, "MpPerDamUpRate": 12, "IgnoreTargetDefRate": 13,
}

HERO = {
    "TemplateID": 1001, "BigSkillID": 50011, "Name": "Hero", "IconName": None, "Prof": 3, "Type": 1,
    "Quality": 4, "Level": 30, "Index": 1, "StarLevel": 3, "BreakLevel": 2, "CurExp": 150, "MaxExp": 900,
    "Prop": HERO_PROP, "DropItemScale": 1.5, "EnterFormateIndex": 1,
}

BOSS = {
    "TemplateID": 1002, "Name": "", "IconName": "icon/boss", "IsBoss": True, "Level": 60, "Index": 4,
    "Prop": None, "EnterFormateIndex": -4,
}

PET = {"TemplateID": 3001, "Name": "Pet", "Index": 0, "Prop": {}}

CASES = {
    "formation_full": (FORMATION_ID, formation, {
        "Index": 2,
        "RoleView": {"ID": 9000000001, "Name": "玩家一", "IconName": "icon/r1", "IconNameFrame": "",
                     "GuildName": None, "Level": 45, "VIPLevel": 3, "CombatPower": 123456, "ServerID": 7,
                     "GroupId": 12},
        "UnitList": [HERO, BOSS], "PetList": [PET], "TriggerList": [],
    }),
    "formation_missing": (FORMATION_ID, formation, {
        "Index": 0, "RoleView": None, "UnitList": None, "PetList": [], "TriggerList": None,
    }),
    "unit_view_default_prop": (UNIT_VIEW_ID, unit_view, PET),
}


def render():
    lines = ["# Generated by testdata/gen/battle_formations.py; do not edit.\n"]
    for name, (type_id, encode, value) in CASES.items():
        lines.append(f"{name} {typed(type_id, encode, value).hex().upper()}\n")
    return "".join(lines)


def main(argv):
    # The format's own count for a default attribute record.
    assert len(actor_prop({})) == 188
    text = render()
    if "--check" in argv[1:]:
        try:
            with open(OUT, encoding="ascii") as f:
                if f.read() == text:
                    return 0
        except FileNotFoundError:
            pass
        print(f"differs: {OUT}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="ascii") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
