#!/usr/bin/env python3
"""Writes testdata/zone_client_proxy/, the seed streams of the proxy frame
fuzzer: what a proxy may send the network battle client, frame after frame.
A frame is a 3-byte little-endian body length (at most 0xFFFFFF), a type
byte (1 game server, 2 battle server, anything else unknown) and the body.
A battle-server body is a zone codec frame body: s32 type id, then the
message's fields (strings as u16 byte count and UTF-8, 0xFFFF for none;
records as s32 type id, 0 for none).

    python3 testdata/gen/zone_client_proxy_seeds.py           # rewrite
    python3 testdata/gen/zone_client_proxy_seeds.py --check   # exit 1 if it differs
"""
import os
import struct
import sys

from wire import put_seed_files, utf

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone_client_proxy")

TYPE_GS = 1
TYPE_BS = 2


def frame(kind, body):
    n = len(body)
    return bytes([n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, kind]) + body


LEAVE = struct.pack("<i", 0x20002)
KICK = struct.pack("<i", 0x20003) + utf("\u7ef4\u62a4")
ENTER = struct.pack("<ii", 0x20000, 3) + utf("p-7") + utf("tok") + utf("room-9") + struct.pack("<i", 0)
ENTER_OK = struct.pack("<iiB", 0x20001, 3, 1) + struct.pack("<ii", 0, 0)
PONG = struct.pack("<iI", 0x8601, 123456)
CONNECT = struct.pack("<i", 0x9003) + utf("127.0.0.1:9000")
DISCONNECT = struct.pack("<i", 0x9004)

SEEDS = {
    "leave.bin": frame(TYPE_BS, LEAVE),
    "room_traffic.bin": frame(TYPE_BS, CONNECT) + frame(TYPE_BS, ENTER) + frame(TYPE_BS, ENTER_OK)
    + frame(TYPE_BS, PONG) + frame(TYPE_BS, KICK) + frame(TYPE_BS, DISCONNECT),
    "unknown_type.bin": frame(7, b"\xaa\xbb\xcc") + frame(TYPE_BS, LEAVE),
    "gs_then_bs.bin": frame(TYPE_GS, b"game") + frame(TYPE_GS, b"") + frame(TYPE_BS, KICK),
    "unknown_id.bin": frame(TYPE_BS, struct.pack("<i", 0x7ABCDE) + b"rest") + frame(TYPE_BS, LEAVE),
    "text_past_body.bin": frame(TYPE_BS, struct.pack("<iH", 0x20003, 40) + b"short"),
    "cut_head.bin": b"\x05\x00",
    "cut_body.bin": b"\x20\x00\x00\x02" + ENTER[:9],
    "max_length.bin": b"\xff\xff\xff\x02" + LEAVE,
}



if __name__ == "__main__":
    sys.exit(put_seed_files(OUT, SEEDS, sys.argv))
