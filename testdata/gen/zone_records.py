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

from wire import f32, s32, u8, u32, utf, write_hex

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "records")


def b(v):
    return u8(1 if v else 0)


def record(encode, value):
    """A tagged record: s32 0 for none, else its id and its fields."""
    if value is None:
        return s32(0)
    type_id, body = encode(value)
    return s32(type_id) + body


def record_list(encode, values):
    if values is None:
        return s32(-1)
    return s32(len(values)) + b"".join(record(encode, v) for v in values)


def with_defaults(defaults, value):
    merged = dict(defaults)
    for k in value:
        assert k in defaults, k
    merged.update(value)
    return merged


# ---- LaunchEffect (0x4009) ----

EFFECT_DEFAULTS = {
    "SN": 0, "Name": None, "LaunchEffectTarget": 0, "LaunchEffectLayer": 0, "BindBody": False,
    "BindPartName": None, "IsBindTarget": True, "ScaleToBodySize": 0.0, "SoundName": None,
    "EarthQuakeMS": 0, "EarthQuakeXYZ": 0.0, "Tag": None, "CameraAnimation": None,
    "isSameUnitDirection": False, "isSameUnitTargetZ": False, "IsSameDirectionToPos": True,
    "BindScreen": False, "EffectTimeMS": 0, "IsLoop": False, "OffsetX": 0.0, "OffsetY": 0.0,
    "OffsetZ": 0.0, "isLinkEffect": False, "LinkEffectType": 0, "LineWidth": 0.5,
    "LinkFromUseFrameCount": 2, "TargetEffect": None, "LinkTargetEffect": None, "IsSceneCenter": False,
}


def effect(value):
    v = with_defaults(EFFECT_DEFAULTS, value)
    body = u32(v["SN"]) + utf(v["Name"]) + u8(v["LaunchEffectTarget"]) + u8(v["LaunchEffectLayer"])
    body += b(v["BindBody"]) + utf(v["BindPartName"]) + b(v["IsBindTarget"]) + f32(v["ScaleToBodySize"])
    body += utf(v["SoundName"]) + s32(v["EarthQuakeMS"]) + f32(v["EarthQuakeXYZ"]) + utf(v["Tag"])
    body += utf(v["CameraAnimation"]) + s32(v["EffectTimeMS"]) + b(v["IsLoop"])
    body += f32(v["OffsetX"]) + f32(v["OffsetY"]) + f32(v["OffsetZ"]) + b(v["isLinkEffect"])
    body += u8(v["LinkEffectType"]) + f32(v["LineWidth"]) + s32(v["LinkFromUseFrameCount"])
    body += record(effect, v["TargetEffect"]) + record(effect, v["LinkTargetEffect"])
    # The four late flags, in their own order.
    body += b(v["isSameUnitDirection"]) + b(v["IsSameDirectionToPos"]) + b(v["BindScreen"])
    body += b(v["isSameUnitTargetZ"]) + b(v["IsSceneCenter"])
    return 0x4009, body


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

def launch_buff(value):
    v = with_defaults({"SN": 0, "BuffID": 0, "LaunchPercent": 100.0}, value)
    return 0x400C, u32(v["SN"]) + s32(v["BuffID"]) + f32(v["LaunchPercent"])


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
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "records.hex"), "zone_records.py", cases())


if __name__ == "__main__":
    main()
