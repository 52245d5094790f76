#!/usr/bin/env python3
"""Writes testdata/netlib_session/, the seed streams of the session frame
fuzzer: what a peer may send a message session, frame after frame. A frame
is an s32 little-endian body length N, then N body bytes; -1 carries no
message. Bodies follow the session tests' one-class codec: u8 kind; kind 1
is s32 message id, u16 byte count, UTF-8 text; kind 2 is the s32 id alone
(more bytes after it make a decode that stops short); other kinds are
unknown.

    python3 testdata/gen/netlib_session_seeds.py           # rewrite
    python3 testdata/gen/netlib_session_seeds.py --check   # exit 1 if it differs
"""
import os
import struct
import sys

from wire import put_seed_files

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "netlib_session")


def frame(body):
    return struct.pack("<i", len(body)) + body


def text_body(mid, text):
    data = text.encode("utf-8")
    return b"\x01" + struct.pack("<iH", mid, len(data)) + data


SEEDS = {
    "two_messages.bin": frame(text_body(1, "hello")) + frame(text_body(2, "\u4f60\u597d")),
    "no_message.bin": struct.pack("<i", -1) + frame(text_body(3, "after")),
    "zero_length.bin": struct.pack("<i", 0),
    "negative_length.bin": struct.pack("<i", -7),
    "short_decode.bin": frame(b"\x02" + struct.pack("<i", 4) + b"xyz"),
    "id_only.bin": frame(b"\x02" + struct.pack("<i", 5)),
    "unknown_kind.bin": frame(b"\x09\x01\x02\x03") + frame(text_body(6, "kept")),
    "over_cap.bin": struct.pack("<i", 16 * 1024 * 1024 + 1) + b"\x01",
    "cut_body.bin": struct.pack("<i", 40) + text_body(7, "cut")[:6],
    "cut_head.bin": b"\x05\x00",
    "text_past_body.bin": frame(b"\x01" + struct.pack("<iH", 8, 50) + b"short"),
    # The largest length allowed, and only a little of its body.
    "at_cap_trickle.bin": struct.pack("<i", 16 * 1024 * 1024) + b"\x01" + b"t" * 200,
}



if __name__ == "__main__":
    sys.exit(put_seed_files(OUT, SEEDS, sys.argv))
