#!/usr/bin/env python3
"""Writes the expected bytes of the client sync records, the scene events
and the zone events, from the field orders of their format description,
into testdata/zone/messages/sync.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_messages_sync.py

A message or snapshot case is its frame: the s32 type id of its class, then
its body. A value record that travels without type id (the ClientStruct
records) is its body alone. Snapshots lead with a flag byte (bit i worth
1 << i) that says which optional fields follow; positions and directions
go in the compact form (u16 x 255, u8 of 255ths of a turn) when the flag
says half precision, else as f32. The values of each case are given by
field name below; the C++ tests build the same values field by field.
"""

import os

from wire import boolean as b
from wire import f32, s32, s64, u8, utf, vs32, vs64, vu32, write_hex
from zone_wire import collection, direction, launch_buff, pos, record, with_defaults

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "messages")

# Typed value tags.
TAG_S32 = 6
TAG_UTF = 11


def typed(value):
    """A typed value: its one-byte tag, then the value."""
    if value is None:
        return u8(0)
    if isinstance(value, int):
        return u8(TAG_S32) + s32(value)
    return u8(TAG_UTF) + utf(value)


def bits(*set_bits):
    mask = 0
    for i in set_bits:
        mask |= 1 << i
    return mask


# ---- ClientStruct value records ----


def unit_buff_status(v):
    return (s32(v["BuffTemplateID"]) + vu32(v["SenderID"]) + b(v["IsEquip"]) + vs32(v["TotalTime"])
            + vs32(v["PassTime"]) + u8(v["OverlayLevel"]))


def unit_skill_status(v):
    return s32(v["SkillTemplateID"]) + vs32(v["PassTime"])


def unit_item_status(v):
    return s32(v["ItemTemplateID"]) + vs32(v["Count"])


def zone_environment_var(v):
    return utf(v["Key"]) + b(v["SyncToClient"]) + typed(v["Value"])


BUFF_STATUS = {"BuffTemplateID": 2001, "SenderID": 300, "IsEquip": True, "TotalTime": 5000, "PassTime": -20,
               "OverlayLevel": 3}
SKILL_STATUS = {"SkillTemplateID": 3001, "PassTime": 1500}
ITEM_STATUS = {"ItemTemplateID": 4001, "Count": 7}
ZONE_VAR = {"Key": "gate", "SyncToClient": True, "Value": 42}


# ---- Snapshots ----

COMMON_DEFAULTS = {"ObjectID": 0, "TemplateID": 0, "x": 0.0, "y": 0.0, "direction": 0.0, "ExtData": None}


def common(v, half, has_ext):
    """ObjectID VU32, TemplateID S32, position and direction, then the
    extension data as a tagged record when its flag is set."""
    out = vu32(v["ObjectID"]) + s32(v["TemplateID"])
    out += pos(half, v["x"]) + pos(half, v["y"]) + direction(half, v["direction"])
    if has_ext:
        out += record(launch_buff, v["ExtData"])
    return out


# The field record's fields, in wire order (not the order of their bits),
# with their bit and encoding.
FIELDS = [("currentHP", 0x0001, s64), ("currentMP", 0x0002, s32), ("maxHP", 0x0004, s64),
          ("maxMP", 0x0008, s32), ("currentSP", 0x0020, s32), ("maxSP", 0x0040, s32),
          ("currentSpeed", 0x0010, f32), ("currentFCR", 0x0080, f32), ("currentMoney", 0x0100, s32),
          ("level", 0x0200, s32)] + [(f"dummy_{i}", 0x0400 << i, s32) for i in range(6)]


def unit_fields(v):
    """Object id VU32, mask VU32, then each marked field."""
    body = vu32(v.get("object_id", 0)) + vu32(v["mask"])
    for name, bit, put in FIELDS:
        if v["mask"] & bit:
            body += put(v[name])
    return body


UNIT_DEFAULTS = dict(COMMON_DEFAULTS, IsHalf=False, IsTouchObj=False, IsTouchMap=False, IsStaticBlockable=False,
                     Force=0, Level=0, Name=None, PlayerUUID=None, Alias=None, VisibleInfo=None,
                     CurrentBuffStatus=None, status=0, sub_status=0, fields={"mask": 0})


def sync_unit(value):
    """Flags: 0 half, 1 extension data, 2 name, 3 player id, 4 alias,
    5 touches objects, 6 touches the map, 7 static blocker."""
    v = with_defaults(UNIT_DEFAULTS, value)
    has_ext = v["ExtData"] is not None
    flags = [v["IsHalf"], has_ext, bool(v["Name"]), bool(v["PlayerUUID"]), bool(v["Alias"]), v["IsTouchObj"],
             v["IsTouchMap"], v["IsStaticBlockable"]]
    mask = sum(1 << i for i, on in enumerate(flags) if on)
    body = u8(mask) + common(v, v["IsHalf"], has_ext) + u8(v["Force"]) + vs32(v["Level"])
    for name in ("Name", "PlayerUUID", "Alias"):
        if v[name]:
            body += utf(v[name])
    assert v["VisibleInfo"] is None
    body += s32(0)  # no visible data
    body += collection(v["CurrentBuffStatus"], unit_buff_status)
    body += u8(v["status"]) + u8(v["sub_status"]) + unit_fields(v["fields"])
    return 0x9010, body


ITEM_DEFAULTS = dict(COMMON_DEFAULTS, IsHalf=False, Force=0, ItemTotalTimeMS=0, ItemExpireTimeMS=0, Name=None,
                     Alias=None)


def sync_item(value):
    """Flags: 0 half, 1 name, 3 alias, 4 extension data."""
    v = with_defaults(ITEM_DEFAULTS, value)
    has_name, has_alias, has_ext = bool(v["Name"]), bool(v["Alias"]), v["ExtData"] is not None
    mask = (bits(0) if v["IsHalf"] else 0) | (bits(1) if has_name else 0) | (bits(3) if has_alias else 0)
    mask |= bits(4) if has_ext else 0
    body = u8(mask) + common(v, v["IsHalf"], has_ext) + u8(v["Force"])
    # The expiry goes before the total time.
    body += vs32(v["ItemExpireTimeMS"]) + vs32(v["ItemTotalTimeMS"])
    if has_name:
        body += utf(v["Name"])
    if has_alias:
        body += utf(v["Alias"])
    return 0x9011, body


SPELL_DEFAULTS = dict(COMMON_DEFAULTS, IsHalf=False, HasSpeed=False, Force=0, CurSpeed=0.0)


def sync_spell(value):
    """Flags: 0 half, 4 extension data, 5 speed."""
    v = with_defaults(SPELL_DEFAULTS, value)
    has_ext = v["ExtData"] is not None
    mask = (bits(0) if v["IsHalf"] else 0) | (bits(4) if has_ext else 0) | (bits(5) if v["HasSpeed"] else 0)
    body = u8(mask) + common(v, v["IsHalf"], has_ext) + u8(v["Force"])
    if v["HasSpeed"]:
        body += f32(v["CurSpeed"])
    return 0x9012, body


EXT_BUFF = {"SN": 900001, "BuffID": 2002, "LaunchPercent": 50.0}

ITEM_FULL = {"ObjectID": 17, "TemplateID": 5001, "x": 10.5, "y": 20.25, "direction": 1.5, "Force": 2,
             "ItemTotalTimeMS": 60000, "ItemExpireTimeMS": 45000, "Name": "Potion"}
ITEM_HALF_EXT = {"IsHalf": True, "ObjectID": 18, "TemplateID": 5002, "x": 3.0, "y": 10.0, "direction": 0.0,
                 "ExtData": EXT_BUFF, "Force": 1, "ItemTotalTimeMS": 1000, "ItemExpireTimeMS": -1,
                 "Alias": "alias"}
SPELL_SPEED = {"ObjectID": 300, "TemplateID": 6001, "x": 1.25, "y": -2.5, "direction": -1.5, "Force": 1,
               "HasSpeed": True, "CurSpeed": 12.5}
SPELL_EXT = {"IsHalf": True, "ObjectID": 301, "TemplateID": 6002, "x": 3.0, "y": 10.0, "ExtData": EXT_BUFF,
             "Force": 3}
SPELL_SPEED_EXT = dict(SPELL_EXT, ObjectID=302, HasSpeed=True, CurSpeed=4.0)

ALL_FIELDS = {"mask": 0xFFFF, "currentHP": 5000, "currentMP": 300, "maxHP": 6000, "maxMP": 400, "currentSpeed": 4.5,
              "currentSP": 10, "maxSP": 20, "currentFCR": 0.25, "currentMoney": 999, "level": 30, "dummy_0": 1,
              "dummy_1": 2, "dummy_2": 3, "dummy_3": 4, "dummy_4": 5, "dummy_5": 6}
UNIT_FULL = {"ObjectID": 1001, "TemplateID": 2001, "x": 12.5, "y": 7.25, "direction": 2.0, "IsTouchObj": True,
             "IsStaticBlockable": True, "Force": 1, "Level": 30, "Name": "Knight", "PlayerUUID": "p-42",
             "Alias": "Sir", "CurrentBuffStatus": [BUFF_STATUS], "status": 3, "sub_status": 2, "fields": ALL_FIELDS}
UNIT_HALF_EXT = {"IsHalf": True, "ObjectID": 1002, "TemplateID": 2002, "x": 3.0, "y": 10.0, "ExtData": EXT_BUFF,
                 "IsTouchMap": True, "Force": 2, "Level": -1, "status": 1,
                 "fields": {"mask": 0x0021, "currentHP": 77, "currentSP": 5}}


# ---- Zone events ----


def add_item(v):
    return 0x8004, record(sync_item, v["Sync"]) + utf(v["ErrorMessage"])


def add_effect(v):
    return 0x8003, f32(v["x"]) + f32(v["y"]) + f32(v["direction"]) + vu32(v["effect_sn"])


def remove_object(v):
    return 0x8005, vu32(v["object_id"])


SPELL_EVENT_DEFAULTS = {"IsLauncherSender": False, "IsTargetPos": False, "IsTargetObject": False, "IsHeight": False,
                        "IsSyncPos": False, "IsHalf": False, "launch_data_sn": 0, "spell_id": 0,
                        "launcher_unit_id": 0, "sender_unit_id": 0, "target_obj_id": 0, "target_pos": None,
                        "x": 0.0, "y": 0.0, "direction": 0.0, "height": 0.0}


def add_spell(value):
    """Flags: 0 launcher is sender, 1 target position, 2 target object,
    3 height, 4 position, 7 half precision."""
    v = with_defaults(SPELL_EVENT_DEFAULTS, value)
    half = v["IsHalf"]
    mask = 0
    for bit, name in ((0, "IsLauncherSender"), (1, "IsTargetPos"), (2, "IsTargetObject"), (3, "IsHeight"),
                      (4, "IsSyncPos"), (7, "IsHalf")):
        if v[name]:
            mask |= bits(bit)
    body = u8(mask) + vu32(v["spell_id"]) + vu32(v["launch_data_sn"])
    if not v["IsLauncherSender"]:
        body += vu32(v["sender_unit_id"])
    body += vu32(v["launcher_unit_id"])
    if v["IsTargetObject"]:
        body += vu32(v["target_obj_id"])
    if v["IsTargetPos"]:
        tx, ty = v["target_pos"]
        body += pos(half, tx) + pos(half, ty)
    if v["IsSyncPos"]:
        body += pos(half, v["x"]) + pos(half, v["y"]) + direction(half, v["direction"])
    if v["IsHeight"]:
        body += pos(half, v["height"])
    return 0x8002, body


def sync_pos(v):
    """Flags: 0 half precision, 1 heights. Directions are one byte in both
    forms."""
    half, sync_z = v["IsHalf"], v["IsSyncZ"]
    body = u8((bits(0) if half else 0) | (bits(1) if sync_z else 0)) + vs64(v["pass_time_ms"])
    positions = v["units_pos"] or []
    body += vs32(len(positions))
    for p in positions:
        body += vu32(p["ID"]) + pos(half, p["X"]) + pos(half, p["Y"])
        if sync_z:
            body += pos(half, p["Z"])
        body += direction(True, p["Direction"])
    states = v["units_st"] or []
    body += vs32(len(states))
    for st in states:
        body += vu32(st["ID"]) + u8(st["UnitMainState"]) + u8(st["UnitSubState"])
    return 0x8006, body


def text_event(type_id, *fields):
    return lambda v: (type_id, b"".join(utf(v[f]) for f in fields))


def game_over(v):
    return 0x8009, utf(v["message"]) + u8(v["WinForce"])


def decoration_changed(v):
    return 0x800A, utf(v["Name"]) + b(v["Enable"])


def sync_environment_var(v):
    return 0x800B, utf(v["Key"]) + typed(v["Value"])


# UnitActionStatus
MOVE, SKILL = 2, 3

EFFECT_SN = 910001
LAUNCH_SPELL_SN = 910002

ADD_SPELL_FULL = {"spell_id": 501, "launch_data_sn": LAUNCH_SPELL_SN, "sender_unit_id": 11, "launcher_unit_id": 12,
                  "IsTargetObject": True, "target_obj_id": 13, "IsTargetPos": True, "target_pos": (4.5, 6.25),
                  "IsSyncPos": True, "x": 7.5, "y": 8.25, "direction": 1.0, "IsHeight": True, "height": 2.0}
ADD_SPELL_HALF = {"IsHalf": True, "IsLauncherSender": True, "spell_id": 502, "launch_data_sn": LAUNCH_SPELL_SN,
                  "sender_unit_id": 21, "launcher_unit_id": 21, "IsTargetPos": True, "target_pos": (3.0, 10.0),
                  "IsSyncPos": True, "x": 3.0, "y": 10.0, "IsHeight": True, "height": 1.0}
ADD_SPELL_BARE = {"spell_id": 503, "sender_unit_id": 31, "launcher_unit_id": 32}
SYNC_POS_HALF_Z = {"IsHalf": True, "IsSyncZ": True, "pass_time_ms": 33,
                   "units_pos": [{"ID": 1, "X": 3.0, "Y": 10.0, "Z": 1.0, "Direction": 0.0},
                                 {"ID": 300, "X": 0.0, "Y": 257.0, "Z": 0.0, "Direction": 0.0}],
                   "units_st": [{"ID": 1, "UnitMainState": MOVE, "UnitSubState": 0},
                                {"ID": 300, "UnitMainState": SKILL, "UnitSubState": 4}]}
SYNC_POS_FULL = {"IsHalf": False, "IsSyncZ": False, "pass_time_ms": 1234567890123,
                 "units_pos": [{"ID": 5, "X": 1.25, "Y": -2.5, "Z": 0.0, "Direction": 0.0}], "units_st": []}


# ---- Scene events ----


def sync_objects(v):
    """Count VS32, then each snapshot as a tagged record (0 for none)."""
    body = vs32(len(v))
    for encode, snapshot in v:
        body += record(encode, snapshot)
    return 0x9001, body


def sync_flags(v):
    names = collection(v["ClosedDecorations"], utf)
    tags = v["ChangedTags"]
    tags = s32(-1) if tags is None else s32(len(tags)) + b"".join(utf(k) + utf(t) for k, t in tags)
    return 0x9005, names + tags


SIMPLE_UNIT_PROPERTIES = 0x4600  # the default factory's block: no fields


def player_skill_changed(v):
    """Object id, fast-cast rate, the base skill as a tagged record, the
    skill list counted (-1 for none)."""
    assert v["baseSkill"] is None and v["skills"] is None
    return 0x8401, vu32(v["object_id"]) + f32(v["unitFastCastRate"]) + s32(0) + s32(-1)


def lock_actor(v):
    body = record(sync_unit, v["UnitData"]) + s32(SIMPLE_UNIT_PROPERTIES)
    body += vs32(v["ServerUpdateInterval"]) + f32(v["ClientSyncObjectRange"]) + f32(v["ClientSyncObjectOutRange"])
    body += record(player_skill_changed, v["Skills"])
    body += collection(v["CurrentSkillStatus"], unit_skill_status)
    body += collection(v["CurrentItemStatus"], unit_item_status)
    body += collection(v["CurrentZoneVars"], zone_environment_var)
    body += collection(v["CurrentPlayerVars"], zone_environment_var)
    return 0x9002, body


LOCK_ACTOR = {"UnitData": UNIT_HALF_EXT, "ServerUpdateInterval": 33, "ClientSyncObjectRange": 20.5,
              "ClientSyncObjectOutRange": 25.0,
              "Skills": {"object_id": 1002, "unitFastCastRate": 0.5, "baseSkill": None, "skills": None},
              "CurrentSkillStatus": [SKILL_STATUS],
              "CurrentItemStatus": [ITEM_STATUS, {"ItemTemplateID": 4002, "Count": 0}],
              "CurrentZoneVars": None,
              "CurrentPlayerVars": [ZONE_VAR, {"Key": "title", "SyncToClient": False, "Value": "勇者"}]}


def client_enter_scene(v):
    return 0x9006, (s32(v["sceneID"]) + vs32(v["spaceDiv"]) + utf(v["resVersion"]) + utf(v["backRes"])
                    + utf(v["bgmRes"]))


def player_leave_scene(v):
    return 0x9007, vu32(v["object_id"])


def cases():
    return {
        "unit_buff_status": unit_buff_status(BUFF_STATUS),
        "unit_skill_status": unit_skill_status(SKILL_STATUS),
        "unit_item_status": unit_item_status(ITEM_STATUS),
        "zone_environment_var": zone_environment_var(ZONE_VAR),
        "sync_item_full": record(sync_item, ITEM_FULL),
        "sync_item_half_ext": record(sync_item, ITEM_HALF_EXT),
        "sync_spell_speed": record(sync_spell, SPELL_SPEED),
        "sync_spell_ext": record(sync_spell, SPELL_EXT),
        "sync_spell_speed_ext": record(sync_spell, SPELL_SPEED_EXT),
        "sync_unit_full": record(sync_unit, UNIT_FULL),
        "sync_unit_half_ext": record(sync_unit, UNIT_HALF_EXT),
        "add_unit": record(lambda v: (0x8001, record(sync_unit, v) + utf(None)), UNIT_FULL),
        "add_item": record(add_item, {"Sync": ITEM_FULL, "ErrorMessage": None}),
        "add_effect": record(add_effect, {"x": 1.5, "y": 2.5, "direction": 0.75, "effect_sn": EFFECT_SN}),
        "remove_object": record(remove_object, {"object_id": 70000}),
        "add_spell_full": record(add_spell, ADD_SPELL_FULL),
        "add_spell_half": record(add_spell, ADD_SPELL_HALF),
        "add_spell_bare": record(add_spell, ADD_SPELL_BARE),
        "sync_pos_half_z": record(sync_pos, SYNC_POS_HALF_Z),
        "sync_pos_full": record(sync_pos, SYNC_POS_FULL),
        "do_script": record(text_event(0x8007, "ScriptFileName"), {"ScriptFileName": "scripts/intro.lua"}),
        "script_command": record(text_event(0x8008, "message"), {"message": "shake"}),
        "game_over": record(game_over, {"message": "胜利", "WinForce": 2}),
        "decoration_changed": record(decoration_changed, {"Name": "gate_1", "Enable": True}),
        "sync_environment_var": record(sync_environment_var, {"Key": "weather", "Value": "rain"}),
        "change_bgm": record(text_event(0x800C, "FileName"), {"FileName": "bgm/battle.mp3"}),
        "flag_tag_changed": record(text_event(0x800D, "Name", "Tag"), {"Name": "flag_a", "Tag": "red"}),
        "sync_objects": record(sync_objects, [(sync_unit, UNIT_HALF_EXT), (sync_item, ITEM_FULL),
                                              (sync_spell, SPELL_SPEED), (sync_spell, None)]),
        "lock_actor": record(lock_actor, LOCK_ACTOR),
        "connect_to_proxy": record(text_event(0x9003, "ConnectString"), {"ConnectString": "tcp://10.0.0.1:9000"}),
        "disconnect_from_proxy": record(lambda v: (0x9004, b""), {}),
        "sync_flags": record(sync_flags, {"ClosedDecorations": ["door_a", "door_b"],
                                          "ChangedTags": [("flag_a", "red"), ("flag_b", "blue")]}),
        "client_enter_scene": record(client_enter_scene, {"sceneID": 101, "spaceDiv": 8, "resVersion": "1.0.3",
                                                          "backRes": "", "bgmRes": "bgm/town.mp3"}),
        "player_leave_scene": record(player_leave_scene, {"object_id": 1001}),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "sync.hex"), "zone_messages_sync.py", cases())


if __name__ == "__main__":
    main()
