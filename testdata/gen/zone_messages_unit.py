#!/usr/bin/env python3
"""Writes the expected frames of a unit's object events (field, skill, hit
and damage events; buff, item, pick, position and spell events) from their
format description into testdata/zone/messages/unit.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_messages_unit.py

Every case is one frame: the s32 type id of the event's class, then its
body. Every body starts with the object id as VU32. Flag bytes number
their bits from 0 (value 1); an optional field is present only when its
bit is set, in the fixed order each encoder below gives. Serial-numbered
records travel as their serial number (VU32). The C++ tests build the
same values through the events' constructors and fields.
"""

import os

from wire import boolean as b
from wire import f32, s32, s64, u8, u32, utf, vs32, vs64, vu32, write_hex
from zone_wire import collection

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "messages")


def frame(type_id, object_id, body=b""):
    return s32(type_id) + vu32(object_id) + body


# ---- UnitFieldChangedEvent (0x8100) ----

# (mask bit, field, encoder), in the order the fields follow the mask: the
# SP fields come before the speed although their bits are higher.
FIELD_ORDER = [
    (0x0001, "currentHP", s64), (0x0002, "currentMP", s32), (0x0004, "maxHP", s64), (0x0008, "maxMP", s32),
    (0x0020, "currentSP", s32), (0x0040, "maxSP", s32), (0x0010, "currentSpeed", f32),
    (0x0080, "currentFCR", f32), (0x0100, "currentMoney", s32), (0x0200, "level", s32),
    (0x0400, "dummy_0", s32), (0x0800, "dummy_1", s32), (0x1000, "dummy_2", s32), (0x2000, "dummy_3", s32),
    (0x4000, "dummy_4", s32), (0x8000, "dummy_5", s32),
]

# The values every field-change case holds; only the marked ones travel.
FIELD_VALUES = {
    "currentHP": 123456789012, "currentMP": 77, "maxHP": 200000000000, "maxMP": 150, "currentSpeed": 2.5,
    "currentSP": -5, "maxSP": 60, "currentFCR": 0.25, "currentMoney": 9000, "level": 42,
    "dummy_0": 1, "dummy_1": 2, "dummy_2": 3, "dummy_3": 4, "dummy_4": 5, "dummy_5": 6,
}


def field_changed(object_id, mask):
    body = vu32(mask)
    for bit, name, put in FIELD_ORDER:
        if mask & bit:
            body += put(FIELD_VALUES[name])
    return frame(0x8100, object_id, body)


# ---- UnitLaunchSkillEvent (0x810B) ----

SINGLE, SPEED_UP, TIME_CHANGED, AUTO_FOCUS, SPELL_POS, TARGET, CHANGE_CD = 1, 4, 8, 16, 32, 64, 128


def launch_skill(object_id, skill_id, flags, action_index=0, times=None, speed=1.0, cd=0, target=0, pos=None):
    body = s32(skill_id) + u8(flags)
    if flags & SINGLE:
        body += u8(action_index)
        if flags & TIME_CHANGED:
            body += s32(times[0])
    elif flags & TIME_CHANGED:
        body += collection(times, s32)
    if flags & SPEED_UP:
        body += f32(speed)
    if flags & CHANGE_CD:
        body += vs32(cd)
    if flags & TARGET:
        body += u32(target)
    if flags & SPELL_POS:
        body += f32(pos[0]) + f32(pos[1])
    return frame(0x810B, object_id, body)


# ---- UnitHitEvent (0x810F), UnitDamageEvent (0x8119) ----

HIT_DEAD, HIT_CRITICAL, HIT_EFFECT, HIT_SOURCE_ATTACK = 1, 4, 8, 64


def hit(object_id, sender, hp, state, flags, effect_sn=0, attack_sn=0):
    body = vu32(sender) + vs64(hp) + u8(state) + u8(flags)
    if flags & HIT_EFFECT:
        body += vu32(effect_sn)
    if flags & HIT_SOURCE_ATTACK:
        body += vu32(attack_sn)
    return frame(0x810F, object_id, body)


DMG_TIME, DMG_FLY, DMG_ZLIMIT, DMG_KNOCK_DOWN, DMG_ZGRAVITY, DMG_MOVE_TIME = 1, 2, 4, 8, 16, 32


def damage(object_id, flags, source_sn, damage_ms=0, move_ms=0, zspeed=0.0, zlimit=0.0, zgravity=0.0):
    # The times before the heights, the move time before the fly speed.
    body = u8(flags) + vu32(source_sn)
    if flags & DMG_TIME:
        body += vs32(damage_ms)
    if flags & DMG_MOVE_TIME:
        body += vs32(move_ms)
    if flags & DMG_FLY:
        body += f32(zspeed)
    if flags & DMG_ZLIMIT:
        body += f32(zlimit)
    if flags & DMG_ZGRAVITY:
        body += f32(zgravity)
    return frame(0x8119, object_id, body)


# ---- UnitLaunchBuffEvent (0x8112) ----

BUFF_EQUIP, BUFF_OVERLAY_LEVEL = 1, 2


def launch_buff(object_id, flags, buff_id, sender, time_ms=0, level=0):
    body = u8(flags) + s32(buff_id) + vu32(sender)
    if not flags & BUFF_EQUIP:
        body += vs32(time_ms)
    if flags & BUFF_OVERLAY_LEVEL:
        body += u8(level)
    return frame(0x8112, object_id, body)


def cases():
    c = {}
    # Field changes.
    c["field_changed_hp_sp"] = field_changed(7, 0x0021)
    c["field_changed_sp_speed"] = field_changed(7, 0x0030)
    c["field_changed_all"] = field_changed(300, 0xFFFF)
    c["field_changed_high_bit"] = field_changed(7, 0x10001)
    # Skills: 2001 has three actions of 300, 400 and 500 ms and a cool-down
    # of 1000; 2002 is single-action with actions of 200 and 350 ms and a
    # cool-down of 800.
    c["chant_skill"] = frame(0x810A, 12, s32(2001) + vs32(750))
    c["launch_skill_plain"] = launch_skill(12, 2001, AUTO_FOCUS)
    c["launch_skill_times_changed"] = launch_skill(12, 2001, AUTO_FOCUS | TIME_CHANGED, times=[300, 450, 500])
    c["launch_skill_single"] = launch_skill(
        12, 2002, SINGLE | SPEED_UP | TIME_CHANGED | SPELL_POS | TARGET | CHANGE_CD, action_index=1,
        times=[360], speed=1.5, cd=-20, target=0x01020304, pos=(3.5, -2.25))
    c["launch_skill_single_template_time"] = launch_skill(12, 2002, SINGLE, action_index=1)
    # Effects and actions.
    c["effect"] = frame(0x810D, 5, vu32(700101) + vu32(9))
    c["do_action"] = frame(0x810E, 5, utf("施法"))
    c["do_action_none"] = frame(0x810E, 5, utf(None))
    # Hits, deaths, damage.
    c["hit_plain"] = hit(20, 44, 1500, 2, HIT_CRITICAL)
    c["hit_full"] = hit(20, 44, -250, 7, HIT_DEAD | HIT_EFFECT | HIT_SOURCE_ATTACK, 700102, 700103)
    c["dead"] = frame(0x8111, 20, b(True) + vu32(88) + vs32(5000))
    c["rebirth"] = frame(0x8117, 20)
    c["damage_knock_down"] = damage(20, DMG_KNOCK_DOWN, 700104)
    c["damage_full"] = damage(20, DMG_TIME | DMG_FLY | DMG_ZLIMIT | DMG_ZGRAVITY | DMG_MOVE_TIME, 700104,
                              damage_ms=400, move_ms=250, zspeed=6.0, zlimit=2.5, zgravity=20.0)
    c["damage_no_source"] = damage(20, DMG_TIME, 0, damage_ms=100)
    c["skill_action_change"] = frame(0x811A, 20, u8(2))
    # Built with speed 8, gravity 30, limit 4; the wire has speed, limit,
    # gravity.
    c["jump"] = frame(0x811E, 20, f32(8.0) + f32(4.0) + f32(30.0))
    # Buffs.
    c["launch_buff_equip"] = launch_buff(31, BUFF_EQUIP, 4001, 500)
    c["launch_buff_timed_level3"] = launch_buff(31, BUFF_OVERLAY_LEVEL, 4001, 500, time_ms=3000, level=3)
    c["launch_buff_timed"] = launch_buff(31, 0, 4002, 0, time_ms=150)
    c["stop_buff"] = frame(0x8113, 31, s32(4001) + vu32(500))
    c["buff_add_life_time"] = frame(0x8131, 31, s32(4001) + s32(1500))
    c["buff_reset_life_time"] = frame(0x8132, 31, s32(4001))
    # Items and picking.
    c["sync_inventory_item"] = frame(0x8114, 31, s32(5001) + vs32(3) + vs32(12))
    c["use_item"] = frame(0x8115, 31, s32(5001))
    c["sync_time_lines"] = frame(0x8116, 31, collection([True, False, True], b))
    c["sync_time_lines_none"] = frame(0x8116, 31, collection(None, b))
    c["start_pick"] = frame(0x811B, 31, vs32(1200) + vu32(77) + utf("采集中"))
    c["stop_pick"] = frame(0x811C, 31, utf("interrupted"))
    c["got_instance_item"] = frame(0x811D, 31, u32(0x00ABCDEF))
    # Positions and spells.
    c["unit_force_sync_pos"] = frame(0x811F, 31, f32(10.5) + f32(-3.25) + f32(1.5) + u8(3) + u8(1))
    c["object_force_sync_pos"] = frame(0x8120, 902, f32(-1.0) + f32(64.0) + f32(3.0))
    # The position of the lock stays in the process.
    c["spell_lock_target"] = frame(0x8130, 901, vu32(17))
    c["spell_pause"] = frame(0x8133, 900, b(True))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "unit.hex"), "zone_messages_unit.py", cases())


if __name__ == "__main__":
    main()
