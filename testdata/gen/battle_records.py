#!/usr/bin/env python3
"""Writes the expected bytes of the battle layer's unit reports, statistics,
battle-log records and battle messages from their format description into
testdata/battle/records.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/battle_records.py          # rewrite the file
    python3 testdata/gen/battle_records.py --check  # exit 1 if it differs

Records and messages are framed alike: the s32 type id, then the fields.
A nested record ("ext") is its s32 type id (0 for none) and its fields; a
list of records of one known type is an s32 count (-1 for none) and each
element's fields without an id. Object events start with the object id as
VU32. The C++ tests build the same values field by field.
"""

import os
import sys

from wire import boolean as b
from wire import f32, s32, s64, u8, u32, vu32

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "battle", "records.hex")

# ---- Type ids ----
UNIT_REPORT = 0xB0320
MP_RECOVER = 0xB0321
CURE = 0xB0322
DAMAGE = 0xB0324
WORD_REPORT, LAUNCH_SKILL_WR, BLOCKED_SKILL_WR, ADD_BUFF_WR, KILL_WR, KILLED_WR = range(0xB0306, 0xB030C)
STAGE_EVENT, BATTLE_OVER_EVENT = 0xB0101, 0xB0102
ADD_MP_ACTION, LAUNCH_CON_SKILL_ACTION, AUTO_ACTION = 0xB0200, 0xB0201, 0xB0202
MODIFY_HP, MODIFY_MP, FLY_WORD, CON_SKILL, FEATURE, WORD_REPORT_EVENT = range(0xB0300, 0xB0306)
SHIELD = 0xB030C


def ext(type_id, body):
    return s32(type_id) + body


def record_list(items):
    """s32 count (-1 for none), then each element's fields."""
    if items is None:
        return s32(-1)
    return s32(len(items)) + b"".join(items)


# ---- Statistics ----

def stat_unit(index, data, template_id, is_enemy):
    return s32(index) + s64(data) + s32(template_id) + b(is_enemy)


def stat_unit_damage(index, data, template_id, is_enemy, crit_count, crit_damage, block_count):
    return stat_unit(index, data, template_id, is_enemy) + s32(crit_count) + s64(crit_damage) + s32(block_count)


def cure(total, units):
    return s64(total) + record_list(units)


def damage(total, kill_count, units):
    return s64(total) + s32(kill_count) + record_list(units)


def mp_recover(total, launch_skill, hitted, skill_effect, kill_reward, stage):
    return s32(total) + s32(launch_skill) + s32(hitted) + s32(skill_effect) + s32(kill_reward) + s32(stage)


# ---- Battle-log records (each with its id: they travel as ext) ----

def launch_skill_wr(time_ms, skill_id):
    return ext(LAUNCH_SKILL_WR, s64(time_ms) + s32(skill_id))


def blocked_skill_wr(time_ms, blocked, sender, from_skill, is_enemy):
    return ext(BLOCKED_SKILL_WR, s64(time_ms) + s32(blocked) + s32(sender) + s32(from_skill) + b(is_enemy))


def add_buff_wr(time_ms, sender, from_skill, buff, is_enemy, value):
    return ext(ADD_BUFF_WR, s64(time_ms) + s32(sender) + s32(from_skill) + s32(buff) + b(is_enemy) + s32(value))


def kill_wr(time_ms, killed, kill_mp, is_enemy):
    return ext(KILL_WR, s64(time_ms) + s32(killed) + s32(kill_mp) + b(is_enemy))


def killed_wr(time_ms, killer, is_enemy):
    return ext(KILLED_WR, s64(time_ms) + s32(killer) + b(is_enemy))


def word_report(time_ms):
    return ext(WORD_REPORT, s64(time_ms))


# ---- Unit report ----

def unit_report(index, template_id, init_hp, max_hp, remain_hp, cure_body, attack_body, hitted_body, mp_body,
                word_reports):
    return (s32(index) + s32(template_id) + s64(init_hp) + s64(max_hp) + s64(remain_hp)
            + ext(CURE, cure_body) + ext(DAMAGE, attack_body) + ext(DAMAGE, hitted_body)
            + ext(MP_RECOVER, mp_body) + record_list(word_reports))


def empty_report(index, template_id, init_hp, max_hp, remain_hp):
    return unit_report(index, template_id, init_hp, max_hp, remain_hp, cure(0, []), damage(0, 0, []),
                       damage(0, 0, []), mp_recover(0, 0, 0, 0, 0, 0), [])


def full_report():
    return unit_report(
        2, 1001, 5000, 6000, 4200,
        cure(300, [stat_unit(2, 300, 1001, False)]),
        damage(1500, 1, [stat_unit_damage(4, 1500, 2001, True, 1, 900, 2)]),
        damage(800, 0, [stat_unit_damage(1, 500, 2002, True, 0, 0, 0),
                        stat_unit_damage(3, 300, 2003, True, 1, 300, 1)]),
        mp_recover(1230, 100, 200, 300, 400, 30),
        [word_report(10), launch_skill_wr(33, 7001), blocked_skill_wr(66, 7002, 12, 7003, True),
         add_buff_wr(99, 13, 7004, 8001, False, -25), kill_wr(132, 14, 200, True), killed_wr(165, 15, True)])


def object_event(type_id, object_id, body=b""):
    return s32(type_id) + vu32(object_id) + body


def cases():
    c = {}
    # The digest unit: index, template id, remaining HP, damage dealt,
    # damage taken, cure.
    c["simple_output"] = s32(2) + s32(1001) + s64(4200) + s64(1500) + s64(800) + s64(300)
    c["simple_output_empty"] = s32(5) + s32(1002) + s64(777) + s64(0) + s64(0) + s64(0)
    c["report_empty"] = ext(UNIT_REPORT, empty_report(5, 1002, 1000, 1200, 777))
    c["report_full"] = ext(UNIT_REPORT, full_report())
    # Zone events.
    c["stage_guard"] = s32(STAGE_EVENT) + u8(4)
    c["battle_over"] = (s32(BATTLE_OVER_EVENT) + b(True) + s32(3) + u8(1)
                        + record_list([full_report(), empty_report(5, 1002, 1000, 1200, 777)])
                        + record_list([]))
    c["battle_over_no_lists"] = s32(BATTLE_OVER_EVENT) + b(False) + s32(0) + u8(2) + record_list(None) \
        + record_list(None)
    # Actions (no object id).
    c["add_mp"] = s32(ADD_MP_ACTION) + b(True)
    c["launch_con_skill"] = s32(LAUNCH_CON_SKILL_ACTION) + u32(0x01020304)
    c["auto"] = s32(AUTO_ACTION) + b(False) + u8(1)
    # Object events.
    c["modify_hp"] = object_event(MODIFY_HP, 300, s64(-123456789012))
    c["modify_mp"] = object_event(MODIFY_MP, 5, s32(200) + b(True))
    c["fly_word"] = object_event(FLY_WORD, 5, u8(10) + s32(-15))
    c["con_skill"] = object_event(CON_SKILL, 5, b(True))
    c["feature"] = object_event(FEATURE, 5, b(True) + s32(7005))
    c["word_report_kill"] = object_event(WORD_REPORT_EVENT, 5, kill_wr(132, 14, 200, True))
    c["word_report_none"] = object_event(WORD_REPORT_EVENT, 5, s32(0))
    # A unit report where a battle-log record belongs: read, then dropped.
    c["word_report_holding_report"] = object_event(
        WORD_REPORT_EVENT, 5, ext(UNIT_REPORT, empty_report(5, 1002, 1000, 1200, 777)))
    c["shield"] = object_event(SHIELD, 129, s32(450))
    return c


def render():
    lines = ["# Generated by testdata/gen/battle_records.py; do not edit.\n"]
    for name, data in cases().items():
        lines.append(f"{name} {data.hex().upper()}\n")
    return "".join(lines).encode("ascii")


def main(argv):
    data = render()
    if "--check" in argv[1:]:
        try:
            with open(OUT, "rb") as f:
                same = f.read() == data
        except FileNotFoundError:
            print("missing: battle/records.hex", file=sys.stderr)
            return 1
        if not same:
            print("differs: battle/records.hex", file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
