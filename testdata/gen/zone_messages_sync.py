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
from wire import f32, s32, u8, utf, write_hex
from zone_wire import direction, launch_buff, pos, record, vs32, vu32, with_defaults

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
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "sync.hex"), "zone_messages_sync.py", cases())


if __name__ == "__main__":
    main()
