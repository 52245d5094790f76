#!/usr/bin/env python3
"""Writes the expected binary forms of the game's extension records into
testdata/battle/props/props.hex, from the field orders of their format
description (not from the C++ code).

    python3 testdata/gen/battle_props.py          # rewrite the file
    python3 testdata/gen/battle_props.py --check  # exit 1 if it differs

Each case is one record's own fields (no type id of its own), in its
binary order. s32/s64/u32 little-endian, byte and bool one byte, f32
IEEE, UTF a u16 byte count and UTF-8 (FF FF null), vs32 a zig-zag
var-int; a list is an s32 count (-1 for none). Nested target selections
travel inline; the unit's binding effect and the expand skills are tagged
records. The values of each case are given by field name below; the C++
test builds the same values.
"""

import os
import sys

from wire import boolean as b
from wire import f32, s32, s64, u8, u32, utf, vs32
from zone_wire import collection, effect, launch_skill, record, with_defaults

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "battle", "props")


# ---- HalvoActorProp ----

ACTOR_DEFAULTS = {
    "Lv": 0, "Quality": 0, "StarLv": 0, "Race": 0, "Prof": 1, "InitHP": 1000, "MaxHP": 0, "MaxSP": 1000,
    "HPRec": 0, "SPRec": 0, "SPRecRate": 0, "HpRate": 0, "Atk": 100, "AtkRate": 0, "Def": 0, "DefRate": 0,
    "CriRate": 0, "ResCriRate": 0, "CriMultRate": 0, "CriMultRedRate": 0, "HitRate": 0, "DodgeRate": 0,
    "APDamRedRate": 0, "ADDamRedRate": 0, "APDamUpRate": 0, "ADDamUpRate": 0, "SuckBloodRate": 0,
    "InsightRate": 0, "TenacityRate": 0, "CureUpRate": 0, "BeCureUpRate": 0, "SPGetRate": 0,
    "BackDamRate": 0, "RedDamRate": 0, "AttackSpeedRate": 10000, "MoveRate": 10000, "ActSpaceRate": 0,
    "CDMS": 0, "HpPerDamUpRate": 0, "MpPerDamUpRate": 0, "IgnoreTargetDefRate": 0, "SkillLevel": [],
    "SkillQueue": [], "DesNameWR": "", "StageHP": 0, "StageSP": 0, "BindingEffect": None,
}


def actor(value):
    v = with_defaults(ACTOR_DEFAULTS, value)
    out = s64(v["InitHP"]) + s32(v["HpRate"]) + s64(v["MaxHP"])
    for name in ("Atk", "AtkRate", "Def", "DefRate", "CriRate", "ResCriRate", "CriMultRate", "CriMultRedRate",
                 "HitRate", "DodgeRate", "HPRec", "APDamRedRate", "ADDamRedRate", "APDamUpRate", "ADDamUpRate",
                 "SuckBloodRate", "InsightRate", "TenacityRate", "CureUpRate", "BeCureUpRate",
                 "AttackSpeedRate", "MoveRate", "ActSpaceRate", "MaxSP", "SPRec", "SPRecRate", "SPGetRate"):
        out += s32(v[name])
    out += u8(v["Race"]) + u8(v["Prof"])
    for name in ("BackDamRate", "RedDamRate", "Lv", "Quality", "StarLv", "CDMS", "StageHP", "StageSP"):
        out += s32(v[name])
    # Level entries carry no type id.
    out += collection(v["SkillLevel"], lambda e: s32(e[0]) + s32(e[1]))
    out += collection(v["SkillQueue"], s32)
    out += utf(v["DesNameWR"])
    out += s32(v["HpPerDamUpRate"]) + s32(v["MpPerDamUpRate"]) + s32(v["IgnoreTargetDefRate"])
    out += record(effect, v["BindingEffect"])
    return out


ACTOR_SET = {
    "Lv": 60, "Quality": 5, "StarLv": 3, "Race": 4, "Prof": 3, "InitHP": 123456789012, "MaxHP": 5000000000,
    "HpRate": 150, "Atk": 2345, "AtkRate": 300, "Def": 678, "DefRate": 20, "CriRate": 1500, "ResCriRate": 200,
    "CriMultRate": 5000, "CriMultRedRate": 100, "HitRate": 9000, "DodgeRate": 800, "HPRec": 12,
    "APDamRedRate": 11, "ADDamRedRate": 12, "APDamUpRate": 13, "ADDamUpRate": 14, "SuckBloodRate": 15,
    "InsightRate": 16, "TenacityRate": 17, "CureUpRate": 18, "BeCureUpRate": 19, "AttackSpeedRate": 12000,
    "MoveRate": 8000, "ActSpaceRate": 700, "MaxSP": 1200, "SPRec": 5, "SPRecRate": 6, "SPGetRate": 7,
    "BackDamRate": -21, "RedDamRate": 22, "CDMS": 1500, "StageHP": 300, "StageSP": 40,
    "SkillLevel": [(100101, 3), (100102, 1)], "SkillQueue": [100102, 100101, 100102], "DesNameWR": "剑士",
    "HpPerDamUpRate": 31, "MpPerDamUpRate": 32, "IgnoreTargetDefRate": 33,
    "BindingEffect": {"SN": 7001, "Name": "fx/aura"},
}


# ---- HalvoTargetSelectProp (written inline inside skills and buffs) ----

TARGET_DEFAULTS = {
    "TarCamp": 0, "TarType": 2, "CanRepeated": False, "ScenePosX": 0.0, "ScenePosY": 0.0, "Radio": 0.0,
    "fromFormateIndex": 0, "BindUnitId": 0, "AbsolutelyFormateUnit": False, "OnlyHeroFormateOrder": True,
    "ScenePosType": 0, "ScenePosSelectFormateIndex": 0, "CheckBuffUnitHas": True, "CheckBuffTemplateId": 0,
}


def target(value):
    v = with_defaults(TARGET_DEFAULTS, value)
    out = u8(v["TarCamp"]) + u8(v["TarType"]) + b(v["CanRepeated"])
    out += f32(v["ScenePosX"]) + f32(v["ScenePosY"]) + f32(v["Radio"])
    out += s32(v["fromFormateIndex"]) + u32(v["BindUnitId"])
    out += b(v["AbsolutelyFormateUnit"]) + b(v["OnlyHeroFormateOrder"]) + u8(v["ScenePosType"])
    out += s32(v["ScenePosSelectFormateIndex"])
    # The buff id travels before the has-buff flag.
    out += s32(v["CheckBuffTemplateId"]) + b(v["CheckBuffUnitHas"])
    return out


TARGET_SET = {
    "TarCamp": 7, "TarType": 16, "CanRepeated": True, "ScenePosX": -2.5, "ScenePosY": 3.75, "Radio": 1.5,
    "fromFormateIndex": 4, "BindUnitId": 0xFFFFFFFE, "AbsolutelyFormateUnit": True,
    "OnlyHeroFormateOrder": False, "ScenePosType": 4, "ScenePosSelectFormateIndex": 2,
    "CheckBuffUnitHas": False, "CheckBuffTemplateId": 5001,
}

# Bytes that name no member are kept as they come.
TARGET_UNNAMED = {"TarCamp": 200, "TarType": 99, "ScenePosType": 250}


# ---- HalvoAttackProp ----

def attack(value):
    v = with_defaults({"FromSkill": 0, "FuncName": "", "IsDamage": True, "AttackType": 0, "IsDotDam": False},
                      value)
    return s32(v["FromSkill"]) + utf(v["FuncName"]) + b(v["IsDamage"]) + u8(v["AttackType"]) + b(v["IsDotDam"])


ATTACK_SET = {"FromSkill": 100101, "FuncName": "OH", "IsDamage": False, "AttackType": 1, "IsDotDam": True}


# ---- HalvoBuffProp ----

TRIGGERS = ("OnSkillDamagedTrigger", "OnAttackDamagedTrigger", "OnBeAttackedTrigger", "OnCuredUnitTrigger",
            "OnUnitControlStateTrigger", "OnUnitTryLaunchSkillTrigger", "OnUnitLaunchSkillTrigger",
            "OnKillUnitTrigger", "OnDeadTrigger", "OnBeCuredTrigger", "OnBeRecoveredHpTrigger", "OnAddBuffTrigger",
            "OnBlockTargetSkillTrigger", "OnBlockedSkillTrigger", "OnDamageStateToTargetTrigger",
            "OnMissAttackTrigger", "OnSummonedUnitCountChangeTrigger", "OnCritTrigger", "OnUnitLaunchSpellTrigger")

BUFF_DEFAULTS = dict({
    "BuffConfigID": 0, "Dispelled": True, "BuffType": 0, "PropType": 0, "ConType": 0, "DamType": 0,
    "MaxLaunchCount": 0, "CanChangeLifetime": False, "FlyWord": 0, "IconId": 0, "IsRecordWR": True,
    "DesNameWR": "", "TriggerCD": 0, "SceneEventType": 0, "StatisticsType": 0, "StatisticsBuffID": 0,
    "LinkTypeTargetCount": 1, "IsLinkTypeAssignTarget": False, "LinkTypeTargetSelectProp": {},
    "PlayerActionName": "", "UseNormalEffect": True,
}, **{name: False for name in TRIGGERS})


def buff(value):
    v = with_defaults(BUFF_DEFAULTS, value)
    out = s32(v["BuffConfigID"]) + b(v["Dispelled"])
    out += u8(v["BuffType"]) + u8(v["PropType"]) + u8(v["ConType"]) + u8(v["DamType"])
    out += b(v["CanChangeLifetime"]) + u8(v["FlyWord"]) + s32(v["IconId"]) + b(v["IsRecordWR"])
    # MaxLaunchCount travels after the name.
    out += utf(v["DesNameWR"]) + s32(v["MaxLaunchCount"]) + s32(v["TriggerCD"])
    out += b"".join(b(v[name]) for name in TRIGGERS)
    out += u8(v["SceneEventType"]) + u8(v["StatisticsType"]) + s32(v["StatisticsBuffID"])
    out += s32(v["LinkTypeTargetCount"]) + target(v["LinkTypeTargetSelectProp"])
    out += b(v["IsLinkTypeAssignTarget"]) + utf(v["PlayerActionName"]) + b(v["UseNormalEffect"])
    return out


# Every other trigger on, starting with the first.
BUFF_SET = dict({
    "BuffConfigID": 20001, "Dispelled": False, "BuffType": 2, "PropType": 44, "ConType": 26, "DamType": 6,
    "MaxLaunchCount": 3, "CanChangeLifetime": True, "FlyWord": 39, "IconId": 77, "IsRecordWR": False,
    "DesNameWR": "灼烧", "TriggerCD": 1500, "SceneEventType": 3, "StatisticsType": 2, "StatisticsBuffID": 20002,
    "LinkTypeTargetCount": 2, "IsLinkTypeAssignTarget": True, "LinkTypeTargetSelectProp": TARGET_SET,
    "PlayerActionName": "n_hit", "UseNormalEffect": False,
}, **{name: i % 2 == 0 for i, name in enumerate(TRIGGERS)})


# ---- HalvoSkillProp ----

SKILL_DEFAULTS = {
    "LuaFileName": "", "SkillType": 1, "ExpandSkillList": [], "PreCD": 0, "FeatureTime": 0,
    "DisplayerFeatureStartTime": 0, "FeatureTimeScale": 5000, "FeatureCardEffectFileName": "", "IsCostMP": True,
    "TargetProperties": {}, "LaunchPosType": 0, "LaunchRange": 1.0, "TarCDFresh": False, "GainMP": 80,
    "IgnoralKillReward": False, "BearSkill": 0, "ReplaceSkill": 0, "IsKillerCancel": False,
    "IsAlwaysActive": False, "IsRecordWR": True, "DesNameWR": "", "ExpandSkillSameLv": True,
}


def skill(value):
    v = with_defaults(SKILL_DEFAULTS, value)
    out = utf(v["LuaFileName"]) + u8(v["SkillType"])
    out += collection(v["ExpandSkillList"], lambda e: record(launch_skill, e))
    out += s32(v["PreCD"]) + s32(v["FeatureTime"]) + s32(v["DisplayerFeatureStartTime"])
    out += s32(v["FeatureTimeScale"]) + utf(v["FeatureCardEffectFileName"]) + b(v["IsCostMP"])
    out += target(v["TargetProperties"])
    out += u8(v["LaunchPosType"]) + f32(v["LaunchRange"]) + b(v["TarCDFresh"]) + s32(v["GainMP"])
    out += b(v["IgnoralKillReward"]) + s32(v["BearSkill"]) + s32(v["ReplaceSkill"])
    out += b(v["IsKillerCancel"]) + b(v["IsAlwaysActive"]) + b(v["IsRecordWR"]) + utf(v["DesNameWR"])
    out += b(v["ExpandSkillSameLv"])
    return out


SKILL_SET = {
    "LuaFileName": "1001", "SkillType": 3,
    "ExpandSkillList": [{"SN": 8001, "SkillID": 100105, "Priority": 2, "AutoLaunch": False},
                        {"SN": 8002, "SkillID": 100106}],
    "PreCD": 250, "FeatureTime": 1800, "DisplayerFeatureStartTime": 600, "FeatureTimeScale": 2500,
    "FeatureCardEffectFileName": "fx/card", "IsCostMP": False, "TargetProperties": TARGET_SET,
    "LaunchPosType": 3, "LaunchRange": 2.25, "TarCDFresh": True, "GainMP": -5, "IgnoralKillReward": True,
    "BearSkill": 100107, "ReplaceSkill": 100103, "IsKillerCancel": True, "IsAlwaysActive": True,
    "IsRecordWR": False, "DesNameWR": "雷霆", "ExpandSkillSameLv": False,
}


# ---- The small records ----

def spell(value):
    v = with_defaults({"HeightOffset": 0.0, "WidthOffset": 0.0}, value)
    return f32(v["HeightOffset"]) + f32(v["WidthOffset"])


SCENE_DEFAULTS = {
    "sceneName": "test", "randomSeed": 10000, "UnitWaitToGuardMS": 198, "LuaFileName": None,
    "MapFileName": None, "SummonIsValidUnit": False, "KillUnitAddMP": 200, "OpenTouchDrag": True,
    "ShowBorderSideEffect": False, "OpenBigSkillFeature": True,
}


def scene(value):
    v = with_defaults(SCENE_DEFAULTS, value)
    # KillUnitAddMP travels before UnitWaitToGuardMS.
    out = utf(v["sceneName"]) + s32(v["randomSeed"]) + s32(v["KillUnitAddMP"]) + s32(v["UnitWaitToGuardMS"])
    out += utf(v["LuaFileName"]) + utf(v["MapFileName"])
    out += b(v["SummonIsValidUnit"]) + b(v["OpenTouchDrag"]) + b(v["ShowBorderSideEffect"])
    out += b(v["OpenBigSkillFeature"])
    return out


SCENE_SET = {
    "sceneName": "第一关", "randomSeed": -7, "UnitWaitToGuardMS": 500, "LuaFileName": "Scene/9001",
    "MapFileName": "map_01", "SummonIsValidUnit": True, "KillUnitAddMP": 150, "OpenTouchDrag": False,
    "ShowBorderSideEffect": True, "OpenBigSkillFeature": False,
}


def trigger(value):
    v = with_defaults({"FromSkillID": 0, "FromBuffID": 0}, value)
    return s32(v["FromSkillID"]) + s32(v["FromBuffID"])


def sync_info(value):
    v = with_defaults({"index": 0, "IsSummon": False, "IsPet": False, "IsTrigger": False, "Level": 0,
                       "Quality": 0, "StarLevel": 0}, value)
    out = s32(v["index"]) + b(v["IsSummon"]) + b(v["IsPet"]) + b(v["IsTrigger"])
    return out + vs32(v["Level"]) + vs32(v["Quality"]) + vs32(v["StarLevel"])


def cases():
    return {
        "actor_default": actor({}),
        "actor_set": actor(ACTOR_SET),
        "actor_null_lists": actor({"SkillLevel": None, "SkillQueue": None, "DesNameWR": None}),
        "attack_default": attack({}),
        "attack_set": attack(ATTACK_SET),
        "buff_default": buff({}),
        "buff_set": buff(BUFF_SET),
        "skill_default": skill({}),
        "skill_set": skill(SKILL_SET),
        "skill_null_expand": skill({"ExpandSkillList": None}),
        "spell_default": spell({}),
        "spell_set": spell({"HeightOffset": 1.25, "WidthOffset": -0.5}),
        "scene_default": scene({}),
        "scene_set": scene(SCENE_SET),
        "item": b"",
        "trigger_default": trigger({}),
        "trigger_set": trigger({"FromSkillID": 100101, "FromBuffID": 20001}),
        "target_default": target({}),
        "target_set": target(TARGET_SET),
        "target_unnamed": target(TARGET_UNNAMED),
        "sync_default": sync_info({}),
        "sync_level_minus_one": sync_info({"Level": -1}),
        "sync_set": sync_info({"index": 100, "IsSummon": True, "IsPet": False, "IsTrigger": True,
                               "Level": 300, "Quality": -64, "StarLevel": 5}),
    }


def text():
    assert len(actor({})) == 188, "the default unit record is 188 bytes"
    lines = ["# Generated by testdata/gen/battle_props.py; do not edit.\n"]
    for name, data in cases().items():
        lines.append(f"{name} {data.hex().upper()}\n")
    return "".join(lines)


def main(argv):
    path = os.path.join(OUT, "props.hex")
    content = text().encode("ascii")
    if "--check" in argv[1:]:
        try:
            with open(path, "rb") as f:
                same = f.read() == content
        except FileNotFoundError:
            same = False
        if not same:
            print("differs: battle/props/props.hex", file=sys.stderr)
            return 1
        return 0
    os.makedirs(OUT, exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
