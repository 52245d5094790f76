#!/usr/bin/env python3
"""Writes the expected frames of the zone's player, client, camera, chat and
system messages and of the client actions into
testdata/zone/messages/client.hex, from the body layouts of their format
description.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_messages_client.py

Every case is one frame: the s32 type id of the message's class, then its
body. Object ids and most counts and times are var-ints (VU32: seven bits a
byte, lowest group first; VS32/VS64: 2v for v >= 0, 1 - 2v below); enums
are one byte; positions are f32, or in the compact form u16 (x × 255) and
u8 directions; "record" is a tagged record (s32 0 for none, else the type id
and the fields); typed values are a tag byte and the value. The C++ test
builds the same values field by field.
"""

import math
import os
import struct

from record_streams import vs32, vs64, vu
from wire import boolean as b
from wire import f32, s8, s32, u8, u16, u32, utf, write_hex
from zone_records import skill_template
from zone_wire import record, record_list

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "messages")

# Typed-value tags.
TAG_S32 = 6
TAG_UTF = 11


def frame(type_id, body):
    return s32(type_id) + body


# ---- Player events: the object id first ----

PLAYER = 1201

SKILL_SLASH = {"ID": 701, "Name": "slash", "CoolDownMS": 1200}
SKILL_DASH = {"ID": 702, "Name": "dash", "AttackRange": 6.5}

CD_ALL, CD_TIME, CD_PCT, CD_CLEAR = 1, 2, 4, 8


def player_cd(mask, skill=0, pct=0.0, time_ms=0):
    body = vu(PLAYER) + u8(mask)
    if not mask & CD_ALL:
        body += s32(skill)
    if mask & CD_PCT:
        body += f32(pct)
    if mask & CD_TIME:
        body += vs32(time_ms)
    return frame(0x8400, body)


def skill_changed(rate, base, skills):
    return frame(0x8401, vu(PLAYER) + f32(rate) + record(skill_template, base) + record_list(skill_template, skills))


def skill_active(states):
    body = vu(PLAYER) + vs32(len(states))
    for skill_id, state in states:
        body += s32(skill_id) + u8(state)
    return frame(0x8407, body)


def player_cases():
    return {
        "player_cd_clear_all": player_cd(CD_CLEAR | CD_ALL),
        "player_cd_clear_one": player_cd(CD_CLEAR, skill=701),
        "player_cd_time_one": player_cd(CD_TIME, skill=702, time_ms=-1500),
        "player_cd_pct_all": player_cd(CD_PCT | CD_ALL, pct=12.5),
        "player_cd_pct_and_time": player_cd(CD_PCT | CD_TIME, skill=703, pct=50.0, time_ms=300),
        "player_skill_changed": skill_changed(0.25, SKILL_SLASH, [SKILL_DASH]),
        "player_skill_changed_no_base": skill_changed(0.0, None, None),
        "player_sync_var_s32": frame(0x8402, vu(PLAYER) + utf("gold") + u8(TAG_S32) + s32(-40)),
        "player_sync_var_utf": frame(0x8402, vu(PLAYER) + utf("title") + u8(TAG_UTF) + utf("Knight")),
        "player_skill_stop": frame(0x8403, vu(PLAYER) + s32(701)),
        "player_skill_added": frame(0x8404, vu(PLAYER) + record(skill_template, SKILL_DASH) + b(True)),
        "player_skill_removed": frame(0x8405, vu(PLAYER) + s32(702)),
        "player_script_command": frame(0x8406, vu(PLAYER) + utf("open_shop 3")),
        "player_skill_active": skill_active([(701, 0), (702, 2), (703, 4)]),
        "player_skill_time": frame(0x8408, vu(PLAYER) + s32(701) + vs32(400) + vs32(1200)),
        "player_focus_target": frame(0x8409, vu(PLAYER) + u32(0x9001) + u8(7)),
        "player_skill_block": frame(0x8410, vu(PLAYER) + s32(704)),
    }


# ---- Client and camera events: no object id ----

CAMERA_MOVE = (0x8304, f32(10.0) + f32(20.0) + f32(3.5) + s32(800))
GAME_PAUSE = (0x8302, f32(1.0))
CAMERA_RESET = (0x8308, b"")


def tagged(message):
    type_id, body = message
    return s32(type_id) + body


def client_cases():
    return {
        "look_at_target": frame(0x8300, utf("flag_gate") + f32(0.0) + f32(0.0)),
        "look_at_point": frame(0x8300, utf("") + f32(12.5) + f32(-3.25)),
        "change_time_scale": frame(0x8301, f32(50.0)),
        "game_pause": frame(0x8302, f32(2.5)),
        "game_resume": frame(0x8303, b""),
        "camera_move_to": frame(*CAMERA_MOVE),
        "camera_focus_unit": frame(0x8305, u32(0x0102)),
        "camera_zoom_to": frame(0x8306, f32(15.0) + f32(2.0)),
        "camera_rotate_to": frame(0x8307, f32(1.5) + f32(0.5)),
        "camera_reset": frame(*CAMERA_RESET),
        # The count is one byte.
        "client_event_queue": frame(0x8309, u8(3) + tagged(CAMERA_MOVE) + tagged(GAME_PAUSE) + tagged(CAMERA_RESET)),
        "client_event_queue_empty": frame(0x8309, u8(0)),
        "camera_hold": frame(0x830B, f32(4.0) + f32(5.0) + s32(600)),
    }


# ---- Chat and bubbles ----

FORCE = 3
FROM = "p-1"
TO = "p-2"


def chat_event(to):
    """After To and Message, only the fields the kind uses."""
    extra = {
        0: b"",
        1: u8(FORCE),
        2: utf(TO),
        3: utf(FROM),
        4: utf(FROM) + u8(FORCE),
        5: utf(FROM) + utf(TO),
    }.get(to, b"")
    return frame(0x8501, u8(to) + utf("hello") + extra)


def talk_info(unit, content, action, delay_ms, keep_ms):
    return vu(unit) + utf(content) + utf(action) + vs32(delay_ms) + vs32(keep_ms)


def chat_cases():
    out = {"chat_action": frame(0x8500, u8(5) + utf("hi") + utf(TO))}
    for to in (0, 1, 2, 3, 4, 5, 7):
        out[f"chat_event_{to}"] = chat_event(to)
    talks = [talk_info(1201, "Follow me", "talk", 0, 2000), talk_info(1300, "Run!", None, 500, 1500)]
    out["bubble_talk"] = frame(0x8502, b(True) + s32(len(talks)) + b"".join(talks))
    out["bubble_talk_none"] = frame(0x8502, b(False) + s32(-1))
    return out


# ---- System messages ----


def statistic(object_id, dead, kill_unit, kill_player, self_damage, total_damage, player_damage, total_healing,
              player_healing):
    """UnitStatisticData's fields; its type id is 0x820F."""
    body = vu(object_id) + vs32(dead) + vs32(kill_unit) + vs32(kill_player)
    body += vs64(self_damage) + vs64(total_damage) + vs64(player_damage) + vs64(total_healing) + vs64(player_healing)
    return body


def system_cases():
    return {
        "ping": frame(0x8600, u32(0x89ABCDEF)),
        "pong": frame(0x8601, u32(123456789)),
        "pack_event": frame(0x8602, vs32(42) + vs32(2) + tagged((0x8603, utf("a"))) + tagged((0x8601, u32(7)))),
        "pack_event_empty": frame(0x8602, vs32(43) + vs32(0)),
        "test_message_box": frame(0x8603, utf("Hello")),
        "server_status": frame(0x8604, vs32(4321) + vs64(3000000000) + vs32(250) + vs32(3)),
        "server_exception": frame(0x8605, utf("boom") + utf("at Zone.Update()")),
    }


# ---- Client actions: no object id ----


def single(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def axis(dx, dy):
    """The direction only: the angle rounded to f32, then cos and sin × 100,
    each cut toward zero; a zero axis as (0, 0)."""
    if dx == 0 and dy == 0:
        return (0, 0)
    angle = single(math.atan2(single(dy), single(dx)))
    return (math.trunc(math.cos(angle) * 100), math.trunc(math.sin(angle) * 100))


# The examples the format description gives.
AXES = {"axis_3_4": ((3, 4), (60, 79)), "axis_1_0": ((1, 0), (100, 0)), "axis_m1_0": ((-1, 0), (-99, 0)),
        "axis_0_1": ((0, 1), (0, 99)), "axis_zero": ((0, 0), (0, 0))}


def compact_pos(v):
    return u16(math.trunc(single(single(v) * 255.0)) & 0xFFFF)


def action_cases():
    out = {
        "unit_guard": frame(0x8200, b(True) + utf("player")),
        "unit_guard_no_reason": frame(0x8200, b(False) + utf(None)),
        "unit_move": frame(0x8201, f32(10.5) + f32(-2.25)),
        "unit_face_to": frame(0x8202, f32(1.25)),
        "unit_slip": frame(0x8203, f32(3.0) + f32(4.0)),
        "unit_focus_target": frame(0x8204, u32(0x01020304)),
        # mask: bit 0 auto focus, bit 1 target id, bit 2 point.
        "unit_launch_skill_bare": frame(0x8205, u8(0) + s32(801)),
        "unit_launch_skill_target": frame(0x8205, u8(0b011) + s32(802) + u32(5)),
        "unit_launch_skill_pos": frame(0x8205, u8(0b100) + s32(803) + f32(7.5) + f32(8.25)),
        "unit_attack_to": frame(0x8206, f32(6.0) + f32(7.0) + b(True)),
        "unit_stop_move": frame(0x8208, b""),
        "unit_use_item": frame(0x8209, vs32(3) + vs32(-1)),
        "unit_pick_object": frame(0x820A, vu(300)),
        # Compact: x, y as u16, the direction 0 as one byte.
        "unit_update_pos_half": frame(0x820B, b(True) + compact_pos(3.0) + compact_pos(10.0) + u8(0) + u8(4)),
        "unit_update_pos_full": frame(0x820B, b(False) + f32(10.5) + f32(3.25) + f32(-1.5707964) + u8(2)),
        "unit_set_sync_mode": frame(0x820C, u8(2)),
        "unit_cancel_buff": frame(0x820D, s32(505)),
        "unit_get_statistic_request": frame(0x8210, s32(17) + s32(3) + u32(1201) + u32(1300) + u32(77)),
        "unit_get_statistic_request_none": frame(0x8210, s32(18) + s32(-1)),
        "unit_get_statistic_response": frame(
            0x8211, vu(1201) + s32(17) + vs32(2)
            + u32(1201) + s32(0x820F) + statistic(1201, 1, 12, 2, 5000000000, 7000, 300, 450, -20)
            + u32(1300) + s32(0x820F) + statistic(1300, 0, 0, 0, 0, 0, 0, 0, 0)),
        "unit_get_statistic_response_empty": frame(0x8211, vu(1201) + s32(18) + vs32(0)),
        "unit_set_sub_state": frame(0x8212, u8(3)),
        "unit_read": frame(0x8213, b""),
    }
    for name, ((dx, dy), expected) in AXES.items():
        got = axis(dx, dy)
        assert got == expected, (name, got)
        out[name] = frame(0x8207, s8(got[0]) + s8(got[1]))
    return out


def cases():
    out = {}
    for group in (player_cases, client_cases, chat_cases, system_cases, action_cases):
        out.update(group())
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "client.hex"), "zone_messages_client.py", cases())


if __name__ == "__main__":
    main()
