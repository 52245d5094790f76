#!/usr/bin/env python3
"""Writes the expected binary forms of the zone's template records and
templates, from the field orders of their format description, into
testdata/zone/records/records.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_records.py

Every case is one tagged record: the s32 type id of its class, then its
fields. A "record" field is tagged the same way (s32 0 for none); a "list"
is an s32 count (-1 for none) and then each entry as a record. Serial-
numbered records start with their u32 serial number. Enumerations are one
byte. The values of each case are given by field name below; the C++ test
builds the same values field by field.
"""

import os

from wire import boolean as b
from wire import f32, s32, u8, u32, utf, write_hex
from zone_wire import (effect, launch_buff, launch_skill, launch_spell, properties, record, record_list,
                       s32_list, utf_array, with_defaults)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "records")


# ---- LaunchEffect (0x4009; the encoder is zone_wire.effect) ----

EFFECT_END = {"SN": 1002, "Name": "fx/end"}

EFFECT_LINK = {
    "SN": 1001, "Name": "fx/hit", "LaunchEffectTarget": 1, "LaunchEffectLayer": 2, "BindBody": True,
    "BindPartName": "bone_R", "IsBindTarget": False, "ScaleToBodySize": 1.5, "SoundName": "snd/boom",
    "EarthQuakeMS": 250, "EarthQuakeXYZ": 0.25, "Tag": "", "CameraAnimation": None,
    "isSameUnitDirection": True, "isSameUnitTargetZ": True, "IsSameDirectionToPos": False,
    "BindScreen": False, "EffectTimeMS": 1200, "IsLoop": True, "OffsetX": -1.25, "OffsetY": 2.5,
    "OffsetZ": 0.75, "isLinkEffect": True, "LinkEffectType": 1, "LineWidth": 0.75,
    "LinkFromUseFrameCount": 7, "TargetEffect": EFFECT_END, "LinkTargetEffect": None, "IsSceneCenter": True,
}


# ---- Template records ----

SUMMON_DEFAULTS = {
    "SN": 0, "UnitTemplateID": 0, "FromSkillID": 0, "UnitLevel": 0, "Count": 1, "Effect": None,
    "IsAroundLauncher": False, "IsAroundTarget": False, "IsAroundSpellLauncher": False, "AroundRadio": 1.0,
    "RandomAround": True, "StartAngle": 0.0, "Angle": 0.0, "UseLauncherDirection": True,
    "IsTargetSelectFromLauncher": True, "BindBuffList": [],
}


def summon_unit(value):
    v = with_defaults(SUMMON_DEFAULTS, value)
    body = u32(v["SN"]) + s32(v["UnitTemplateID"]) + s32(v["FromSkillID"]) + s32(v["UnitLevel"]) + s32(v["Count"])
    body += record(effect, v["Effect"]) + b(v["IsAroundLauncher"]) + b(v["IsAroundTarget"])
    body += b(v["IsAroundSpellLauncher"]) + f32(v["AroundRadio"]) + b(v["RandomAround"])
    body += f32(v["StartAngle"]) + f32(v["Angle"]) + b(v["UseLauncherDirection"])
    body += b(v["IsTargetSelectFromLauncher"]) + record_list(launch_buff, v["BindBuffList"])
    return 0x400D, body


def blink_move(value):
    v = with_defaults({"Distance": 5.0, "DirectionOffset": 0.0, "MType": 0, "NoneTouchMap": False,
                       "NoneTouchObj": True, "BeginEffect": None, "TargetEffect": None}, value)
    body = f32(v["Distance"]) + f32(v["DirectionOffset"]) + u8(v["MType"]) + b(v["NoneTouchMap"])
    body += b(v["NoneTouchObj"]) + record(effect, v["BeginEffect"]) + record(effect, v["TargetEffect"])
    return 0x4016, body


START_MOVE_DEFAULTS = {
    "SN": 0, "SpeedSEC": 10.0, "SpeedAdd": 0.0, "SpeedAcc": 0.0, "ZSpeedSEC": 0.0, "ZLimit": 0.0,
    "OverrideGravity": 0.0, "Direction": 0.0, "IsNoneTouch": False, "RotateSpeedSEC": 0.0, "KeepTimeMS": 500,
    "ArgsFactor": 0.0, "MoveToTarget": False, "LimitToTargetDistance": 0.0,
}


def start_move(value):
    v = with_defaults(START_MOVE_DEFAULTS, value)
    body = u32(v["SN"])
    for name in ("SpeedSEC", "SpeedAdd", "SpeedAcc", "ZSpeedSEC", "ZLimit", "OverrideGravity", "Direction"):
        body += f32(v[name])
    body += b(v["IsNoneTouch"]) + f32(v["RotateSpeedSEC"]) + s32(v["KeepTimeMS"]) + f32(v["ArgsFactor"])
    body += b(v["MoveToTarget"]) + f32(v["LimitToTargetDistance"])
    return 0x400E, body


def drop_item(value):
    v = with_defaults({"SN": 0, "ItemTemplateID": 0, "DropCount": 1, "DropPercent": 0.0, "DropPosRange": 0.0}, value)
    body = u32(v["SN"]) + s32(v["ItemTemplateID"]) + s32(v["DropCount"]) + f32(v["DropPercent"])
    return 0x400F, body + f32(v["DropPosRange"])


def drop_item_list(value):
    v = with_defaults({"SN": 0, "DropItems": []}, value)
    return 0x4013, u32(v["SN"]) + record_list(drop_item, v["DropItems"])


def use_item(value):
    v = with_defaults({"SN": 0, "ItemTemplateID": 0}, value)
    return 0x4012, u32(v["SN"]) + s32(v["ItemTemplateID"])


def launch_trigger(value):
    v = with_defaults({"SN": 0, "TriggerTemplateID": 0, "FromSkillID": 0, "FromBuffID": 0, "Active": True}, value)
    body = u32(v["SN"]) + s32(v["TriggerTemplateID"]) + s32(v["FromSkillID"]) + s32(v["FromBuffID"])
    return 0x4011, body + b(v["Active"])


def inventory_item(value):
    v = with_defaults({"ItemTemplateID": 0, "Count": 0}, value)
    return 0x4014, s32(v["ItemTemplateID"]) + s32(v["Count"])


LAUNCH_BUFF = {"SN": 1101, "BuffID": 501, "LaunchPercent": 37.5}

SUMMON_UNIT = {
    "SN": 1102, "UnitTemplateID": 2001, "FromSkillID": 301, "UnitLevel": 4, "Count": 3,
    "Effect": {"SN": 1103, "Name": "fx/summon"}, "IsAroundLauncher": True, "IsAroundTarget": False,
    "IsAroundSpellLauncher": True, "AroundRadio": 2.5, "RandomAround": False, "StartAngle": 0.5, "Angle": 1.25,
    "UseLauncherDirection": False, "IsTargetSelectFromLauncher": False,
    "BindBuffList": [{"SN": 1104, "BuffID": 502}, {"SN": 1114, "BuffID": 504, "LaunchPercent": 12.5}],
}

BLINK_MOVE = {
    "Distance": 7.5, "DirectionOffset": -0.5, "MType": 5, "NoneTouchMap": True, "NoneTouchObj": False,
    "BeginEffect": {"SN": 1106, "Name": "fx/b0"},
}

START_MOVE = {
    "SN": 1107, "SpeedSEC": 12.5, "SpeedAdd": 1.5, "SpeedAcc": 20.0, "ZSpeedSEC": 3.25, "ZLimit": 4.0,
    "OverrideGravity": -9.5, "Direction": 0.25, "IsNoneTouch": True, "RotateSpeedSEC": 6.5, "KeepTimeMS": 750,
    "ArgsFactor": 0.75, "MoveToTarget": True, "LimitToTargetDistance": 1.75,
}

DROP_ITEM = {"SN": 1108, "ItemTemplateID": 801, "DropCount": 2, "DropPercent": 12.5, "DropPosRange": 3.0}

DROP_ITEM_LIST = {
    "SN": 1109,
    "DropItems": [
        {"SN": 1110, "ItemTemplateID": 802, "DropPercent": 50.0},
        {"SN": 1111, "ItemTemplateID": 803, "DropCount": 5, "DropPercent": 25.5, "DropPosRange": 1.5},
    ],
}

USE_ITEM = {"SN": 1112, "ItemTemplateID": 804}

LAUNCH_TRIGGER = {"SN": 1113, "TriggerTemplateID": 901, "FromSkillID": 302, "FromBuffID": 503, "Active": False}

INVENTORY_ITEM = {"ItemTemplateID": 805, "Count": 12}


# ---- Property blocks of the default factory ----
# Each has no fields: tagged, it is its type id alone; in place, nothing.

SIMPLE_SKILL_PROPERTIES = 0x4601
SIMPLE_SPELL_PROPERTIES = 0x4602
SIMPLE_BUFF_PROPERTIES = 0x4603
SIMPLE_ITEM_PROPERTIES = 0x4604
SIMPLE_ATTACK_PROPERTIES = 0x4607


# ---- Skill records and unit actions ----

def energy_prop(value):
    """The serial number only."""
    v = with_defaults({"SN": 0}, value)
    return 0x4030, u32(v["SN"])


STATUS_FLAGS = ("IsCancelable", "IsCancelableBySkill", "IsNoneBlock", "IsNoneTouch", "IsFaceToTarget",
                "IsInvisible", "IsControlMoveable", "IsControlFaceable")


def status_change(value):
    v = with_defaults({k: False for k in STATUS_FLAGS}, value)
    return 0x4107, b"".join(b(v[k]) for k in STATUS_FLAGS)


def attack_shape(value):
    v = with_defaults({"AShape": 0, "AttackRange": 1.0, "AttackAngle": 1.0, "StripWide": 1.0,
                       "OffsetRadius": 0.0}, value)
    body = u8(v["AShape"]) + f32(v["AttackRange"]) + f32(v["AttackAngle"]) + f32(v["StripWide"])
    return 0x4108, body + f32(v["OffsetRadius"])


def throw_target(value):
    with_defaults({}, value)
    return 0x4109, b""


ATTACK_DEFAULTS = {
    "SN": 0, "Attack": 0, "MaskDamage": False, "MaskHitFly": False, "MaskKnockDown": False, "MaskMustHit": False,
    "MaskMustCritical": False, "Weight": 1, "KnockOutTimeMS": 0, "DamageActionName": None,
    "IsDamageProtect": False, "HitMove": None, "HitMoveMType": 0, "HitMoveBodyAttack": None,
    "HitMoveBodyAttackSize": 1.0, "FlyFallenDownAttack": None, "Effect": None, "TargetEffects": [],
    "Buff": None, "Spell": None, "CrushPercent": 0.0, "CrushEffect": None, "StopFrameMS": 0,
    "StopFrameAction": None, "Properties": SIMPLE_ATTACK_PROPERTIES,
}


def attack_prop(value):
    v = with_defaults(ATTACK_DEFAULTS, value)
    body = u32(v["SN"]) + s32(v["Attack"])
    for k in ("MaskDamage", "MaskHitFly", "MaskKnockDown", "MaskMustHit", "MaskMustCritical"):
        body += b(v[k])
    body += s32(v["Weight"]) + s32(v["KnockOutTimeMS"]) + b(v["IsDamageProtect"]) + utf(v["DamageActionName"])
    body += record(effect, v["Effect"]) + record_list(effect, v["TargetEffects"])
    body += record(launch_buff, v["Buff"]) + record(launch_spell, v["Spell"])
    body += record(start_move, v["HitMove"]) + u8(v["HitMoveMType"])
    body += record(attack_prop, v["HitMoveBodyAttack"]) + f32(v["HitMoveBodyAttackSize"])
    body += record(attack_prop, v["FlyFallenDownAttack"]) + s32(v["StopFrameMS"]) + utf(v["StopFrameAction"])
    body += f32(v["CrushPercent"]) + record(effect, v["CrushEffect"]) + properties(v["Properties"])
    return 0x4008, body


def unit_key_frame(value):
    v = with_defaults({"FrameMS": 0, "Spell": None, "Effects": [], "Attack": None, "SelfBuff": None,
                       "Move": None, "Blink": None, "ChangeStatus": None}, value)
    body = s32(v["FrameMS"]) + record(launch_spell, v["Spell"]) + record_list(effect, v["Effects"])
    body += record(attack_prop, v["Attack"]) + record(launch_buff, v["SelfBuff"])
    body += record(start_move, v["Move"]) + record(blink_move, v["Blink"])
    body += record(status_change, v["ChangeStatus"])
    return 0x4104, body


ACTION_FLAGS = ("IsCycAction", "IsCancelable", "IsCancelableBySkill", "IsNoneBlock", "IsNoneTouch",
                "IsFaceToTarget", "IsInvisible", "IsControlMoveable", "IsControlFaceable")

ACTION_DEFAULTS = dict(
    {"TotalTimeMS": 0, "ActionName": None, "ActionEffectFileName": None, "OverrideAttackShape": None,
     "KeyFrames": [], "BodyHit": None, "BodyHitSize": 0.0, "BodyHitNextAction": False,
     "IsChargeByBodyHit": False, "ChargSpeedSEC": 10.0, "ChargTimeMS": 33, "IsMoveToTarget": False,
     "MoveToTargetSpeedSEC": 10.0, "MoveToTargetMinIntervalDistance": 0.0, "IsJumpToTarget": False,
     "JumpToTargetHeightZ": 3.0, "BodyBlockOnAttackRange": False},
    **{k: False for k in ACTION_FLAGS})


def unit_action(value):
    v = with_defaults(ACTION_DEFAULTS, value)
    body = s32(v["TotalTimeMS"]) + utf(v["ActionName"]) + utf(v["ActionEffectFileName"])
    body += b"".join(b(v[k]) for k in ACTION_FLAGS)
    body += record(attack_shape, v["OverrideAttackShape"]) + record_list(unit_key_frame, v["KeyFrames"])
    body += record(attack_prop, v["BodyHit"]) + f32(v["BodyHitSize"]) + b(v["BodyHitNextAction"])
    body += b(v["IsChargeByBodyHit"]) + f32(v["ChargSpeedSEC"]) + s32(v["ChargTimeMS"])
    body += b(v["IsMoveToTarget"]) + f32(v["MoveToTargetSpeedSEC"]) + f32(v["MoveToTargetMinIntervalDistance"])
    body += b(v["IsJumpToTarget"]) + f32(v["JumpToTargetHeightZ"]) + b(v["BodyBlockOnAttackRange"])
    return 0x4004, body


SKILL_DEFAULTS = {
    "ID": 0, "Name": None, "CoolDownMS": 30, "FirstCoolDown": False, "FirstCoolDownPercent": 1.0,
    "ActionQueue": [], "IsCoolDownWithAction": False, "IsCounter": False, "ActionPriority": 0,
    "ActionSpeedRate": 1.0, "BodyScale": 1.0, "IsSingleAction": False, "SingleActionCoolDownMS": 500,
    "AttackRange": 3.0, "AttackAngle": 0.0, "AttackMustBeInRange": True, "AttackKeepRange": 0.0,
    "IsDresserSkill": True, "IsLaunchBody": True, "ChantTimeMS": 0, "ExpectTarget": 0, "IsSelectRange": False,
    "SelectRangeType": 0, "SelectRangeSize": 0.0, "CostMP": 0, "Properties": SIMPLE_SKILL_PROPERTIES,
}


def skill_template(value):
    """IconName, IsManuallyCancelable and CostHP are not written."""
    v = with_defaults(SKILL_DEFAULTS, value)
    body = s32(v["ID"]) + utf(v["Name"]) + record_list(unit_action, v["ActionQueue"])
    body += b(v["IsSingleAction"]) + s32(v["SingleActionCoolDownMS"]) + b(v["IsCoolDownWithAction"])
    body += b(v["IsCounter"]) + s32(v["ActionPriority"]) + s32(v["CoolDownMS"]) + b(v["FirstCoolDown"])
    body += f32(v["FirstCoolDownPercent"]) + f32(v["ActionSpeedRate"]) + f32(v["BodyScale"])
    body += f32(v["AttackRange"]) + f32(v["AttackAngle"]) + b(v["AttackMustBeInRange"])
    body += f32(v["AttackKeepRange"]) + b(v["IsDresserSkill"]) + b(v["IsLaunchBody"]) + s32(v["ChantTimeMS"])
    body += b(v["IsSelectRange"]) + u8(v["SelectRangeType"]) + f32(v["SelectRangeSize"]) + s32(v["CostMP"])
    body += u8(v["ExpectTarget"]) + properties(v["Properties"])
    return 0x4003, body


# ---- Spell key frames and templates ----

def spell_key_frame(value):
    v = with_defaults({"FrameMS": 0, "Effects": [], "Spell": None, "Attack": None, "Summon": None}, value)
    body = s32(v["FrameMS"]) + record(launch_spell, v["Spell"]) + record_list(effect, v["Effects"])
    body += record(attack_prop, v["Attack"]) + record(summon_unit, v["Summon"])
    return 0x4105, body


SPELL_DEFAULTS = {
    "ID": 0, "Name": None, "LifeTimeMS": 1000, "BodyShape": 0, "BodySize": 1.0, "FanAngle": 0.0,
    "RectWide": 1.0, "Distance": 10.0, "BodyHeight": 0.0, "MType": 2, "StraightPenetrate": False,
    "MSpeedSEC": 9.0, "MSpeedAdd": 0.0, "MSpeedAcc": 0.0, "MSpeed_MAX": 100.0, "MSpeed_MIN": -100.0,
    "TimeMSYoyoForward": 0, "TimeMSYoyoWait": 0, "MorePointLocusTimeMS": 0, "MorePointLocusRadius": 1.0,
    "AOEMType": 0, "RotateSpeedSEC": 0.0, "ParabolaHeight": 0.0, "ParabolaMaxDistance": 0.0,
    "SeekingRange": 10.0, "SeekingCooldownMS": 1000, "SeekingTurningAngleSEC": 3.0, "SeekingExpectTarget": 0,
    "IsBindingOrbit": False, "OrbitDistance": 0.0, "IsBindingDirection": False, "MaxAffectUnit": 0,
    "HitOnExplosion": False, "HitOnExplosionKeyFrame": None, "HitOnTargetExplosion": False, "HitIntervalMS": 0,
    "HitIntervalKeyFrame": None, "FirstHitEnabled": True, "KeyFrames": [], "EndIntervalKeyFrame": None,
    "FileName": None, "IsCycAnim": True, "EffectLayer": 0, "OffsetZ": 0.0, "FileBodyScale": 1.0,
    "SameDirection": True, "UseLaunchOffset": True, "StartAngle": 0.0, "OffsettAngle": 0.0, "TargetEffects": [],
    "ExpectTarget": 0, "RemoveOnBindingUncontrollable": False, "RemoveOnBindingSkillOver": False,
    "StopBindingSkillOnRemoved": False, "Properties": SIMPLE_SPELL_PROPERTIES,
}


def spell_template(value):
    """ClientVisible, FileNameSpawn and FileNameDestory are not written."""
    v = with_defaults(SPELL_DEFAULTS, value)
    body = s32(v["ID"]) + utf(v["Name"]) + s32(v["LifeTimeMS"]) + u8(v["BodyShape"]) + f32(v["BodySize"])
    body += f32(v["FanAngle"]) + f32(v["RectWide"]) + f32(v["BodyHeight"]) + f32(v["Distance"]) + u8(v["MType"])
    for k in ("MSpeedSEC", "MSpeedAdd", "MSpeedAcc", "MSpeed_MAX", "MSpeed_MIN", "RotateSpeedSEC",
              "ParabolaHeight", "ParabolaMaxDistance"):
        body += f32(v[k])
    body += u8(v["AOEMType"]) + b(v["StraightPenetrate"]) + s32(v["TimeMSYoyoForward"])
    body += s32(v["TimeMSYoyoWait"]) + s32(v["MorePointLocusTimeMS"]) + f32(v["MorePointLocusRadius"])
    body += f32(v["SeekingRange"]) + s32(v["SeekingCooldownMS"]) + f32(v["SeekingTurningAngleSEC"])
    body += u8(v["SeekingExpectTarget"])
    # TargetProperties in place: nothing for the default factory's block.
    body += s32(v["MaxAffectUnit"]) + b(v["IsBindingOrbit"]) + f32(v["OrbitDistance"])
    body += b(v["IsBindingDirection"]) + b(v["HitOnExplosion"]) + b(v["HitOnTargetExplosion"])
    body += record(spell_key_frame, v["HitOnExplosionKeyFrame"]) + b(v["FirstHitEnabled"])
    body += s32(v["HitIntervalMS"]) + record(spell_key_frame, v["HitIntervalKeyFrame"])
    body += record_list(spell_key_frame, v["KeyFrames"]) + record(spell_key_frame, v["EndIntervalKeyFrame"])
    body += utf(v["FileName"]) + b(v["IsCycAnim"]) + f32(v["FileBodyScale"]) + b(v["SameDirection"])
    body += b(v["UseLaunchOffset"]) + u8(v["EffectLayer"]) + f32(v["OffsetZ"])
    body += record_list(effect, v["TargetEffects"]) + u8(v["ExpectTarget"])
    body += b(v["RemoveOnBindingUncontrollable"]) + b(v["RemoveOnBindingSkillOver"])
    body += b(v["StopBindingSkillOnRemoved"]) + properties(v["Properties"])
    body += f32(v["StartAngle"]) + f32(v["OffsettAngle"])
    return 0x4005, body


LAUNCH_SKILL = {"SN": 1202, "SkillID": 304, "Priority": 9, "AutoLaunch": False}

ENERGY_PROP = {"SN": 1203}

STATUS_CHANGE = {"IsCancelable": True, "IsNoneTouch": True, "IsControlFaceable": True}

ATTACK_SHAPE = {"AShape": 6, "AttackRange": 5.0, "AttackAngle": 0.5, "StripWide": 2.0, "OffsetRadius": 0.25}

LAUNCH_SPELL = {
    "SN": 1201, "SpellID": 3001, "FromSkillID": 303, "LaunchPercent": 80.0, "LaunchBySkillLv": True,
    "SpellLifeTimeMS": 4000, "MaxAffectUnit": 3, "PType": 8, "Count": 4, "Angle": 1.5, "StartAngle": -0.75,
    "LauncherDirectionRangeMin": 2.0, "LauncherDirectionRangeMax": 6.5, "LauncherDirectionAngle": 0.25,
    "SenderUnit": 2, "FromUnitBody": False, "LaunchSpellHeight": 1.25, "LaunchSpellRadius": 0.5, "ChainLevel": 2,
    "IsAutoSeekingTarget": True, "SeekingTargetRange": 12.0, "SeekingTargetExpect": 4, "LifeBySender": True,
}

ATTACK_PROP = {
    "SN": 1204, "Attack": 150, "MaskDamage": True, "MaskKnockDown": True, "MaskMustCritical": True, "Weight": 3,
    "KnockOutTimeMS": 800, "DamageActionName": "hurt", "IsDamageProtect": True,
    "HitMove": {"SN": 1205, "SpeedSEC": 8.0, "KeepTimeMS": 300}, "HitMoveMType": 5,
    "HitMoveBodyAttack": {"SN": 1206, "Attack": 10}, "HitMoveBodyAttackSize": 1.5,
    "Effect": {"SN": 1207, "Name": "fx/hurt"}, "TargetEffects": [{"SN": 1208, "Name": "fx/t1"}],
    "Buff": {"SN": 1209, "BuffID": 505}, "Spell": {"SN": 1210, "SpellID": 3002}, "CrushPercent": 12.5,
    "CrushEffect": {"SN": 1211, "Name": "fx/crush"}, "StopFrameMS": 66, "StopFrameAction": "freeze",
}

UNIT_KEY_FRAME = {
    "FrameMS": 120, "Spell": {"SN": 1212, "SpellID": 3003}, "Effects": [{"SN": 1213, "Name": "fx/k"}],
    "Attack": {"SN": 1214, "Attack": 20}, "SelfBuff": {"SN": 1215, "BuffID": 506},
    "Move": {"SN": 1216, "SpeedSEC": 4.0}, "Blink": {"Distance": 3.0}, "ChangeStatus": STATUS_CHANGE,
}

UNIT_ACTION = {
    "TotalTimeMS": 900, "ActionName": "attack01", "ActionEffectFileName": "trail01", "IsCycAction": True,
    "IsCancelableBySkill": True, "IsNoneBlock": True, "IsFaceToTarget": True, "IsControlMoveable": True,
    "OverrideAttackShape": ATTACK_SHAPE, "KeyFrames": [UNIT_KEY_FRAME, {"FrameMS": 450}],
    "BodyHit": {"SN": 1217, "Attack": 30, "MaskDamage": True}, "BodyHitSize": 0.75, "BodyHitNextAction": True,
    "IsChargeByBodyHit": True, "ChargSpeedSEC": 15.0, "ChargTimeMS": 200, "IsMoveToTarget": True,
    "MoveToTargetSpeedSEC": 12.0, "MoveToTargetMinIntervalDistance": 1.5, "IsJumpToTarget": True,
    "JumpToTargetHeightZ": 2.5, "BodyBlockOnAttackRange": True,
}

SKILL_TEMPLATE = {
    "ID": 304, "Name": "火球", "CoolDownMS": 1500, "FirstCoolDown": True, "FirstCoolDownPercent": 0.5,
    "ActionQueue": [UNIT_ACTION, {"TotalTimeMS": 300, "ActionName": "recover"}], "IsCoolDownWithAction": True,
    "IsCounter": True, "ActionPriority": 2, "ActionSpeedRate": 1.25, "BodyScale": 1.5, "IsSingleAction": True,
    "SingleActionCoolDownMS": 800, "AttackRange": 6.5, "AttackAngle": 0.75, "AttackMustBeInRange": False,
    "AttackKeepRange": 2.0, "IsDresserSkill": False, "IsLaunchBody": False, "ChantTimeMS": 250, "ExpectTarget": 7,
    "IsSelectRange": True, "SelectRangeType": 4, "SelectRangeSize": 3.5, "CostMP": 40,
}

SPELL_KEY_FRAME = {
    "FrameMS": 200, "Effects": [{"SN": 1230, "Name": "fx/s1"}], "Spell": {"SN": 1231, "SpellID": 3004},
    "Attack": {"SN": 1232, "Attack": 5}, "Summon": {"SN": 1233, "UnitTemplateID": 2002},
}

SPELL_TEMPLATE = {
    "ID": 3001, "Name": "Bolt", "LifeTimeMS": 2500, "BodyShape": 3, "BodySize": 1.5, "FanAngle": 0.5,
    "RectWide": 2.0, "Distance": 12.0, "BodyHeight": 0.75, "MType": 10, "StraightPenetrate": True,
    "MSpeedSEC": 14.0, "MSpeedAdd": 1.0, "MSpeedAcc": 5.0, "MSpeed_MAX": 50.0, "MSpeed_MIN": -20.0,
    "TimeMSYoyoForward": 300, "TimeMSYoyoWait": 100, "MorePointLocusTimeMS": 250, "MorePointLocusRadius": 2.0,
    "AOEMType": 1, "RotateSpeedSEC": 3.5, "ParabolaHeight": 4.0, "ParabolaMaxDistance": 8.0, "SeekingRange": 9.0,
    "SeekingCooldownMS": 400, "SeekingTurningAngleSEC": 2.5, "SeekingExpectTarget": 5, "IsBindingOrbit": True,
    "OrbitDistance": 1.25, "IsBindingDirection": True, "MaxAffectUnit": 6, "HitOnExplosion": True,
    "HitOnExplosionKeyFrame": {"FrameMS": 0}, "HitOnTargetExplosion": True, "HitIntervalMS": 150,
    "HitIntervalKeyFrame": SPELL_KEY_FRAME, "FirstHitEnabled": False,
    "KeyFrames": [{"FrameMS": 100}, {"FrameMS": 300}], "FileName": "bolt.mdl", "IsCycAnim": False,
    "EffectLayer": 3, "OffsetZ": -0.5, "FileBodyScale": 1.75, "SameDirection": False, "UseLaunchOffset": False,
    "StartAngle": 0.25, "OffsettAngle": -0.25, "TargetEffects": [{"SN": 1234, "Name": "fx/warn"}],
    "ExpectTarget": 4, "RemoveOnBindingUncontrollable": True, "RemoveOnBindingSkillOver": True,
    "StopBindingSkillOnRemoved": True,
}


# ---- Buff and item templates ----

def buff_key_frame(value):
    """Energy is not written."""
    v = with_defaults({"FrameMS": 0, "Effects": [], "Spell": None, "Attack": None, "Item": None}, value)
    body = s32(v["FrameMS"]) + record(launch_spell, v["Spell"]) + record_list(effect, v["Effects"])
    body += record(attack_prop, v["Attack"]) + record(use_item, v["Item"])
    return 0x4106, body


BUFF_DEFAULTS = {
    "EditorPath": None, "ID": 0, "Name": None, "IconName": None, "ClientVisible": True, "LifeTimeMS": 0,
    "HitIntervalMS": 0, "FirstTimeEnable": True, "HitKeyFrame": None, "KeyFrames": [], "EndKeyFrame": None,
    "IsHarmful": False, "IsCancelBySelf": False, "IsDuplicating": False, "IsRemoveOnSenderRemoved": False,
    "LockStateAction": None, "IsNoneBlock": False, "IsInvisible": False, "IsInvincible": False,
    "IsSilent": False, "MakeStun": False, "IsLink": False, "UnitTrigger": None, "MakeAvatar": False,
    "UnitFileName": None, "UnitChangeSkills": False, "UnitBaseSkillID": None, "UnitSkills": [],
    "UnitKeepSkillsID": [], "IsOverlay": False, "MaxOverlay": 1, "IsPassive": False, "BindingEffectList": [],
    "OverlayBindingEffect": [], "ExclusiveCatgory": 0, "ExclusivePriority": 0,
    "Properties": SIMPLE_BUFF_PROPERTIES, "Attributes": None,
}


def buff_template(value):
    v = with_defaults(BUFF_DEFAULTS, value)
    body = utf(v["EditorPath"]) + s32(v["ID"]) + utf(v["Name"]) + utf(v["IconName"]) + s32(v["LifeTimeMS"])
    body += b(v["ClientVisible"]) + s32(v["HitIntervalMS"]) + b(v["FirstTimeEnable"])
    body += record(buff_key_frame, v["HitKeyFrame"]) + record_list(buff_key_frame, v["KeyFrames"])
    body += record(buff_key_frame, v["EndKeyFrame"]) + b(v["IsHarmful"]) + b(v["IsCancelBySelf"])
    body += b(v["IsDuplicating"]) + utf(v["LockStateAction"])
    for k in ("IsNoneBlock", "IsInvisible", "IsInvincible", "IsSilent", "MakeStun", "IsLink",
              "IsRemoveOnSenderRemoved"):
        body += b(v[k])
    body += record(launch_trigger, v["UnitTrigger"]) + b(v["MakeAvatar"]) + utf(v["UnitFileName"])
    body += b(v["UnitChangeSkills"]) + record(launch_skill, v["UnitBaseSkillID"])
    body += record_list(launch_skill, v["UnitSkills"]) + s32_list(v["UnitKeepSkillsID"])
    body += b(v["IsOverlay"]) + u8(v["MaxOverlay"]) + b(v["IsPassive"])
    body += record_list(effect, v["BindingEffectList"]) + record_list(effect, v["OverlayBindingEffect"])
    body += s32(v["ExclusiveCatgory"]) + s32(v["ExclusivePriority"]) + properties(v["Properties"])
    body += utf_array(v["Attributes"])
    return 0x4006, body


ITEM_DEFAULTS = {
    "EditorPath": None, "ID": 0, "Name": None, "IconName": None, "UseCoolDownTimeMS": 0, "Pickable": False,
    "PickTimeMS": 2000, "RemoveOnFinishPick": True, "GotCoolDownTimeMS": 500, "DropForAll": False,
    "PlayerOnly": True, "GotOnUse": True, "DropMoneyMin": 0, "DropMoneyMax": 0, "GotEffect": None,
    "GotEffectSelf": None, "DropEffect": None, "FileName": None, "BodySize": 1.0, "ClientVisible": True,
    "LifeTimeMS": 10000, "UseEffect": None, "UseSpell": None, "UseSummon": None, "UseBuffs": [],
    "EquipBuffs": [], "MaxStackCount": 100, "HoldingLimit": 0, "IsInventoryUseable": True,
    "IsDuplicateInventory": True, "SyncToServer": False, "UseInProgressTimeMS": 0,
    "Properties": SIMPLE_ITEM_PROPERTIES,
}


def item_template(value):
    """BuyCostMoney and SellGotMoney are not written; UseCoolDownTimeMS comes
    after IsInventoryUseable."""
    v = with_defaults(ITEM_DEFAULTS, value)
    body = utf(v["EditorPath"]) + s32(v["ID"]) + utf(v["Name"]) + utf(v["IconName"]) + b(v["Pickable"])
    body += s32(v["PickTimeMS"]) + b(v["RemoveOnFinishPick"]) + s32(v["GotCoolDownTimeMS"])
    body += b(v["DropForAll"]) + b(v["PlayerOnly"]) + b(v["GotOnUse"]) + s32(v["DropMoneyMin"])
    body += s32(v["DropMoneyMax"]) + record(effect, v["GotEffect"]) + record(effect, v["GotEffectSelf"])
    body += record(effect, v["DropEffect"]) + utf(v["FileName"]) + f32(v["BodySize"]) + b(v["ClientVisible"])
    body += s32(v["LifeTimeMS"]) + record(effect, v["UseEffect"]) + record(launch_spell, v["UseSpell"])
    body += record(summon_unit, v["UseSummon"]) + record_list(launch_buff, v["UseBuffs"])
    body += record_list(launch_buff, v["EquipBuffs"]) + s32(v["MaxStackCount"]) + s32(v["HoldingLimit"])
    body += b(v["IsInventoryUseable"]) + s32(v["UseCoolDownTimeMS"]) + b(v["IsDuplicateInventory"])
    body += b(v["SyncToServer"]) + s32(v["UseInProgressTimeMS"]) + properties(v["Properties"])
    return 0x4007, body


BUFF_KEY_FRAME = {
    "FrameMS": 500, "Effects": [{"SN": 1301, "Name": "fx/b1"}], "Spell": {"SN": 1302, "SpellID": 3005},
    "Attack": {"SN": 1303, "Attack": 7}, "Item": {"SN": 1304, "ItemTemplateID": 806},
}

BUFF_TEMPLATE = {
    "EditorPath": "buffs/poison", "ID": 501, "Name": "中毒", "IconName": "icon/poison", "ClientVisible": False,
    "LifeTimeMS": 6000, "HitIntervalMS": 1000, "FirstTimeEnable": False, "HitKeyFrame": BUFF_KEY_FRAME,
    "KeyFrames": [{"FrameMS": 0}, {"FrameMS": 3000}], "EndKeyFrame": {"FrameMS": 6000}, "IsHarmful": True,
    "IsCancelBySelf": True, "IsDuplicating": True, "IsRemoveOnSenderRemoved": True, "LockStateAction": "stun",
    "IsNoneBlock": True, "IsInvisible": True, "IsInvincible": True, "IsSilent": True, "MakeStun": True,
    "IsLink": True, "UnitTrigger": {"SN": 1305, "TriggerTemplateID": 902, "FromBuffID": 501},
    "MakeAvatar": True, "UnitFileName": "frog.mdl", "UnitChangeSkills": True,
    "UnitBaseSkillID": {"SN": 1306, "SkillID": 305},
    "UnitSkills": [{"SN": 1307, "SkillID": 306}, {"SN": 1308, "SkillID": 307, "AutoLaunch": False}],
    "UnitKeepSkillsID": [301, 302], "IsOverlay": True, "MaxOverlay": 255, "IsPassive": True,
    "BindingEffectList": [{"SN": 1309, "Name": "fx/aura"}],
    "OverlayBindingEffect": [{"SN": 1310, "Name": "fx/l1"}, {"SN": 1311, "Name": "fx/l2"}],
    "ExclusiveCatgory": 4, "ExclusivePriority": 2, "Attributes": ["a", "", "bc"],
}

ITEM_TEMPLATE = {
    "EditorPath": "items/potion", "ID": 806, "Name": "药水", "IconName": "icon/potion", "UseCoolDownTimeMS": 1500,
    "Pickable": True, "PickTimeMS": 1200, "RemoveOnFinishPick": False, "GotCoolDownTimeMS": 250,
    "DropForAll": True, "PlayerOnly": False, "GotOnUse": False, "DropMoneyMin": 5, "DropMoneyMax": 50,
    "GotEffect": {"SN": 1320, "Name": "fx/got"}, "GotEffectSelf": {"SN": 1321, "Name": "fx/gotself"},
    "DropEffect": {"SN": 1322, "Name": "fx/drop"}, "FileName": "potion.mdl", "BodySize": 0.75,
    "ClientVisible": False, "LifeTimeMS": 20000, "UseEffect": {"SN": 1323, "Name": "fx/use"},
    "UseSpell": {"SN": 1324, "SpellID": 3006}, "UseSummon": {"SN": 1325, "UnitTemplateID": 2003},
    "UseBuffs": [{"SN": 1326, "BuffID": 507}], "EquipBuffs": [{"SN": 1327, "BuffID": 508, "LaunchPercent": 50.0}],
    "MaxStackCount": 20, "HoldingLimit": 3, "IsInventoryUseable": False, "IsDuplicateInventory": False,
    "SyncToServer": True, "UseInProgressTimeMS": 700,
}


def cases():
    return {
        "launch_effect_link": record(effect, EFFECT_LINK),
        "launch_effect_default": record(effect, {"SN": 1003}),
        "launch_buff": record(launch_buff, LAUNCH_BUFF),
        "summon_unit": record(summon_unit, SUMMON_UNIT),
        "summon_unit_no_list": record(summon_unit, {"SN": 1105, "BindBuffList": None}),
        "blink_move": record(blink_move, BLINK_MOVE),
        "start_move": record(start_move, START_MOVE),
        "drop_item": record(drop_item, DROP_ITEM),
        "drop_item_list": record(drop_item_list, DROP_ITEM_LIST),
        "use_item": record(use_item, USE_ITEM),
        "launch_trigger": record(launch_trigger, LAUNCH_TRIGGER),
        "inventory_item": record(inventory_item, INVENTORY_ITEM),
        "launch_skill": record(launch_skill, LAUNCH_SKILL),
        "energy_prop": record(energy_prop, ENERGY_PROP),
        "status_change": record(status_change, STATUS_CHANGE),
        "attack_shape": record(attack_shape, ATTACK_SHAPE),
        "throw_target": record(throw_target, {}),
        "attack_prop": record(attack_prop, ATTACK_PROP),
        "unit_key_frame": record(unit_key_frame, UNIT_KEY_FRAME),
        "unit_action": record(unit_action, UNIT_ACTION),
        "skill_template": record(skill_template, SKILL_TEMPLATE),
        "launch_spell": record(launch_spell, LAUNCH_SPELL),
        "spell_key_frame": record(spell_key_frame, SPELL_KEY_FRAME),
        "spell_template": record(spell_template, SPELL_TEMPLATE),
        "buff_key_frame": record(buff_key_frame, BUFF_KEY_FRAME),
        "buff_template": record(buff_template, BUFF_TEMPLATE),
        "buff_template_no_attributes": record(buff_template, {"ID": 502, "UnitKeepSkillsID": None}),
        "buff_template_empty_attributes": record(buff_template, {"ID": 503, "Attributes": []}),
        "item_template": record(item_template, ITEM_TEMPLATE),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "records.hex"), "zone_records.py", cases())


if __name__ == "__main__":
    main()
