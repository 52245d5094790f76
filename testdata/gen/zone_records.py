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


def cases():
    return {
        "launch_effect_link": record(effect, EFFECT_LINK),
        "launch_effect_default": record(effect, {"SN": 1003}),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "records.hex"), "zone_records.py", cases())


if __name__ == "__main__":
    main()
