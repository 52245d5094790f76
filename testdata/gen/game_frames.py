#!/usr/bin/env python3
"""Writes the frame goldens of the game connection, built from the frame
rules alone (u32 LE body length, u32 LE id with bit 31 marking a gzip body
on receive, Protocol Buffers body), into testdata/net/:

- game_frames.txt: one frame a line, tab-separated:
    direction  namespace  type  text-format message  frame hex
  "send" frames are what the client writes for the message (never
  compressed); "recv" frames are what a server may send, and the body the
  reader hands on must parse to the message;
- fuzz_seeds/*.bin: streams of received frames for the frame reader's
  fuzz target.

    python3 testdata/gen/game_frames.py          # rewrite the files
    python3 testdata/gen/game_frames.py --check  # exit 1 if a file differs
"""

import os
import struct
import sys
import zlib

from wire import put_file, vu32

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "net")
COMPRESSED = 0x80000000


def varint(value):
    """A Protocol Buffers varint; a negative int32 or int64 takes ten bytes."""
    return vu32(value % (1 << 64))


def field_varint(number, value):
    return varint(number << 3) + varint(value) if value else b""


def field_bytes(number, data):
    return varint(number << 3 | 2) + varint(len(data)) + data if data else b""


def gzip_member(payload):
    """One RFC 1952 member; mtime 0, so the bytes never change."""
    header = b"\x1f\x8b\x08\x00" + struct.pack("<I", 0) + b"\x00\xff"
    deflate = zlib.compressobj(6, zlib.DEFLATED, -15)
    body = deflate.compress(payload) + deflate.flush()
    return header + body + struct.pack("<II", zlib.crc32(payload), len(payload))


def frame(message_id, body):
    return struct.pack("<II", len(body), message_id) + body


ENTER_REQ = (field_varint(1, 2) + field_varint(2, 1001) + field_varint(3, 300000000000)
             + field_bytes(4, b"tok-golden") + field_bytes(5, b"127.0.0.1"))
ENTER_REP = field_varint(3, 1700000000000)
IM_USER = field_varint(1, 5) + field_varint(2, 6) + field_bytes(3, b"{}") + field_varint(4, 1)
FRIEND_LIST = field_bytes(2, IM_USER)

# (direction, namespace, type, text format, frame bytes)
ROWS = [
    ("send", "gamepb", "PingReq", "", frame(990000, b"")),
    ("send", "gamepb", "EnterQXGameReq",
     'platformType: 2 accountID: 1001 playerID: 300000000000 token: "tok-golden" ipAddr: "127.0.0.1"',
     frame(1409, ENTER_REQ)),
    ("send", "gamepb", "EnterQXGameReq", "platformType: -1", frame(1409, field_varint(1, -1))),
    ("send", "impb", "IMFriendListReq", "", frame(440001, b"")),
    ("recv", "gamepb", "EnterQXGameRep", "curTime: 1700000000000", frame(1410, ENTER_REP)),
    ("recv", "gamepb", "EnterQXGameRep", "curTime: 1700000000000",
     frame(1410 | COMPRESSED, gzip_member(ENTER_REP))),
    ("recv", "gamepb", "CreatePlayerRep", "", frame(1412 | COMPRESSED, gzip_member(b""))),
    ("recv", "gamepb", "CreatePlayerRep", "", frame(1412 | COMPRESSED, b"")),
    ("recv", "impb", "IMFriendListRep",
     'userList { imUserId: 5 userId: 6 expandUserInfo: "{}" friendState: true }',
     frame(440002, FRIEND_LIST)),
    ("recv", "impb", "IMFriendListRep",
     'userList { imUserId: 5 userId: 6 expandUserInfo: "{}" friendState: true }',
     frame(440002 | COMPRESSED, gzip_member(FRIEND_LIST))),
]


def goldens():
    lines = ["\t".join([d, ns, t, text, data.hex()]) for d, ns, t, text, data in ROWS]
    return ("\n".join(lines) + "\n").encode()


def seeds():
    recv = b"".join(data for d, _, _, _, data in ROWS if d == "recv")
    return {
        "burst.bin": recv,
        "pong_then_game.bin": frame(990001, b"xyz") + frame(1410, ENTER_REP),
        "classless_and_unknown.bin": frame(14009, b"\x08\x01") + frame(10227, b"") + frame(1410, b"\x12\x05ab"),
        "huge_length.bin": struct.pack("<II", 0xFFFFFFF0, 1410),
        "bomb.bin": frame(1410 | COMPRESSED, gzip_member(b"\x00" * 200000)),
    }


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(os.path.join(OUT, "fuzz_seeds"), exist_ok=True)
    differ = put_file(os.path.join(OUT, "game_frames.txt"), goldens(), check)
    for name, data in sorted(seeds().items()):
        differ |= put_file(os.path.join(OUT, "fuzz_seeds", name), data, check)
    if check and differ:
        print("game_frames: files differ; rerun without --check", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
