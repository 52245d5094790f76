#!/usr/bin/env python3
"""Writes the seed corpora of the record stream and battle message fuzzers
from the binary record fixtures: every case of the .hex fixtures as one
file, and the binary scene files as they are.

Run by hand after a fixture changes; the output is committed:
    python3 testdata/gen/record_fuzz_seeds.py

record_stream seeds are the bytes of a case alone (the fuzzer reads them as
tagged records, as typed values and as a record kind chosen by their first
two bytes). battle_message seeds are the framed messages only.
"""

import os
import shutil

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

RECORD_HEX = [
    "zone/records/records.hex",
    "zone/scene/records.hex",
    "zone/units/units.hex",
    "zone/messages/client.hex",
    "zone/messages/sync.hex",
    "zone/messages/unit.hex",
    "battle/props/props.hex",
    "battle/records.hex",
    "battle/formations/formations.hex",
    "base/streams/record_streams.hex",
    "base/streams/collections.hex",
]
RECORD_BIN = [
    "zone/editor_min_bin/scenes/1.xml.bin",
    "base/streams/line2_edge_bits.bin",
    "base/streams/vector2_1p5_minus2.bin",
]
MESSAGE_HEX = [
    "zone/messages/client.hex",
    "zone/messages/sync.hex",
    "zone/messages/unit.hex",
]


def cases(path):
    with open(os.path.join(ROOT, path)) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, hexbytes = line.partition(" ")
            yield name, bytes.fromhex(hexbytes.strip())


def fresh(folder):
    out = os.path.join(ROOT, "fuzz", folder)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    return out


def stem(path):
    parts = path.split("/")
    return parts[-2] + "_" + os.path.splitext(parts[-1])[0]


def write(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def main():
    out = fresh("record_stream")
    for path in RECORD_HEX:
        for name, data in cases(path):
            write(out, stem(path) + "_" + name + ".bin", data)
    for path in RECORD_BIN:
        with open(os.path.join(ROOT, path), "rb") as f:
            write(out, stem(path) + ".bin", f.read())
    out = fresh("battle_message")
    for path in MESSAGE_HEX:
        for name, data in cases(path):
            write(out, stem(path) + "_" + name + ".bin", data)


if __name__ == "__main__":
    main()
