#!/usr/bin/env python3
"""Writes testdata/battle/verify/expected/win_request.hex: the bytes of the
CliBattleSimulateReq that answers verify/win.json, encoded here from the
message's field numbers and wire types, not by the client's protobuf code.

The values are the outcome the client prints for that task
(expected/win.txt): armyId 5, verifyUid 7, the result record with id -2,
ResultType_Win (2), the digest, five home and five away unit records in
remaining-HP order, battleDuration 1000, and the counters.

    python3 testdata/gen/battle_verify_request.py          # rewrite
    python3 testdata/gen/battle_verify_request.py --check  # exit 1 if the file or
                                                           # win.txt's request differs
"""
import os
import sys

from wire import vu32

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "..", "battle", "verify", "expected")

DIGEST = "7c562166d5f00694ad7e1208c58881b3"
# (index, hp, damage, damaged, cure)
HOME = [(0, 0, 1520, 2390, 0), (1, 0, 1460, 1905, 0), (2, 0, 1000, 1985, 0), (3, 765, 2240, 435, 0),
        (4, 550, 2340, 650, 0)]
AWAY = [(0, 0, 1400, 1880, 0), (1, 0, 810, 2220, 0), (2, 0, 2565, 1220, 0), (3, 0, 480, 1810, 0),
        (4, 0, 2110, 1430, 0)]
HOME_KILLS, AWAY_KILLS, PASSED_INDEX = 5, 3, -1


def varint(v):
    # negative int32/int64 travel as ten bytes, as their 64-bit two's complement
    return vu32(v % (1 << 64))


def field_varint(number, value):
    # proto3: a zero scalar is not written
    return b"" if value == 0 else varint(number << 3) + varint(value)


def field_bytes(number, payload):
    return varint(number << 3 | 2) + varint(len(payload)) + payload


def unit(index, hp, damage, damaged, cure):
    return (field_varint(1, index) + field_varint(2, hp) + field_varint(3, damage) + field_varint(4, damaged) +
            field_varint(5, cure))


def side(units):
    return b"".join(field_bytes(1, unit(*u)) for u in units)


def request():
    data = field_bytes(1, side(HOME)) + field_bytes(2, side(AWAY)) + field_varint(3, 1000)
    stats = field_varint(1, HOME_KILLS) + field_varint(2, AWAY_KILLS) + field_varint(3, PASSED_INDEX)
    result = (field_varint(1, -2) + field_varint(2, 2) + field_bytes(3, DIGEST.encode()) + field_bytes(4, data) +
              field_bytes(5, stats))
    return field_varint(1, 5) + field_varint(2, 7) + field_bytes(3, result)


def main(argv):
    text = request().hex().upper() + "\n"
    path = os.path.join(EXPECTED, "win_request.hex")
    if "--check" in argv:
        with open(path, encoding="ascii") as f:
            ok = f.read() == text
        with open(os.path.join(EXPECTED, "win.txt"), encoding="utf-8") as f:
            ok = ok and ("request " + text) in f.read()
        print("win_request.hex " + ("matches" if ok else "differs"))
        return 0 if ok else 1
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
