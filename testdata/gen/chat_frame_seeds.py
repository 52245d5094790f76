#!/usr/bin/env python3
"""Writes the seeds of the standalone chat frame fuzz target into
testdata/fuzz/chat_frame/, built from the frame rules alone: one leading
byte that picks the reader's read size, then frames as a chat peer sends
them (u32 LE body length, u32 LE id with bit 31 marking a gzip body,
Protocol Buffers body of the "impb" set).

    python3 testdata/gen/chat_frame_seeds.py          # rewrite the seeds
    python3 testdata/gen/chat_frame_seeds.py --check  # exit 1 if one differs
"""

import os
import struct
import sys
import zlib

from wire import put_seed_files, vu32

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "chat_frame")
COMPRESSED = 0x80000000
RECEIVE_MESSAGE = 430003  # IMReceiveMessageS2C
LOGIN_REP = 400001        # IMLoginRep
GET_USER_REP = 400003     # IMGetUserRep
JUNK = b"\x1f\x8b\x08\x00garbage"


def varint(value):
    return vu32(value % (1 << 64))


def field_varint(number, value):
    return varint(number << 3) + varint(value)


def field_bytes(number, data):
    return varint(number << 3 | 2) + varint(len(data)) + data


def chat_message(message_id, channel, content, sender):
    return (field_bytes(1, message_id.encode()) + field_varint(2, 1798000000000) +
            field_varint(3, sender) + field_bytes(4, channel.encode()) +
            field_bytes(5, content.encode()) + field_varint(7, 900000002))


def gzip_member(payload):
    """One RFC 1952 member with mtime 0, so the bytes never change."""
    deflate = zlib.compressobj(6, zlib.DEFLATED, -15)
    body = deflate.compress(payload) + deflate.flush()
    return (b"\x1f\x8b\x08\x00" + struct.pack("<I", 0) + b"\x00\xff" + body +
            struct.pack("<II", zlib.crc32(payload), len(payload)))


def frame(message_id, body, gzip=False):
    if gzip:
        body = gzip_member(body)
        message_id |= COMPRESSED
    return struct.pack("<II", len(body), message_id) + body


def seeds():
    push = (field_bytes(1, chat_message("m-1", "country_1", '{"content":"hello"}', 900000001)) +
            field_bytes(1, chat_message("m-2", "country_1", '{"content":"again"}', 900000003)))
    login = field_varint(2, 77)
    users = field_bytes(2, field_varint(1, 900000001) + field_bytes(3, b'{"nickName":"A"}'))
    return {
        "push.bin": b"\x3f" + frame(RECEIVE_MESSAGE, push),
        "push_gzip.bin": b"\x07" + frame(RECEIVE_MESSAGE, push, gzip=True),
        "empty_body.bin": b"\x00" + frame(RECEIVE_MESSAGE, b""),
        "replies.bin": b"\x10" + frame(LOGIN_REP, login) + frame(GET_USER_REP, users) + frame(LOGIN_REP, b""),
        "unknown_id.bin": b"\x01" + frame(12345, b"\x08\x01") + frame(RECEIVE_MESSAGE, push),
        "bad_body.bin": b"\x02" + frame(LOGIN_REP, b"\x10"),
        "bad_gzip.bin": b"\x03" + struct.pack("<II", len(JUNK), RECEIVE_MESSAGE | COMPRESSED) + JUNK,
        "past_the_cap.bin": b"\x3f" + struct.pack("<II", (16 << 20) + 1, RECEIVE_MESSAGE),
        "truncated.bin": b"\x05" + frame(RECEIVE_MESSAGE, push)[:-7],
    }


if __name__ == "__main__":
    sys.exit(put_seed_files(OUT, seeds(), sys.argv[1:]))
