#!/usr/bin/env python3
"""Writes the expected frames of the zone's player events into
testdata/zone/messages/client.hex, from the body layouts of their format
description.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_messages_client.py

Every case is one frame: the s32 type id of the message's class, then its
body. Object ids and most counts and times are var-ints (VU32: seven bits a
byte, lowest group first; VS32/VS64: 2v for v >= 0, 1 - 2v below); enums
are one byte; "record" is a tagged record (s32 0 for none, else the type id
and the fields); typed values are a tag byte and the value. The C++ test
builds the same values field by field.
"""

import os

from record_streams import vs32, vu
from wire import boolean as b
from wire import f32, s32, u8, u32, utf, write_hex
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


def cases():
    out = {}
    out.update(player_cases())
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "client.hex"), "zone_messages_client.py", cases())


if __name__ == "__main__":
    main()
