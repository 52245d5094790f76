#!/usr/bin/env python3
"""Writes testdata/netlib_read_stream/, the seeds of the read stream fuzzer.

A seed is: one byte N, then N op bytes, then the stream's data. An op's low
four bits pick the read (0 int, 1 long, 2 varint32, 3 bytes, 4 sub-stream,
5 mark, 6 back to the mark, 7 skip, 8 rewind, 9 try-rewind, 10 mark check,
other: varint32) and its high four bits are its argument (the length of a
byte run or sub-stream; a skip moves by the argument minus 4).

Data forms: int = 4 bytes little-endian, long = 8 bytes little-endian,
varint32 = base-128 groups, lowest first, high bit on every byte but the
last.

    python3 testdata/gen/netlib_read_stream_seeds.py           # rewrite
    python3 testdata/gen/netlib_read_stream_seeds.py --check   # exit 1 if it differs
"""
import os
import struct
import sys

from wire import put_seed_files

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "netlib_read_stream")


def varint(v):
    out = bytearray()
    while True:
        if v < 0x80:
            out.append(v)
            return bytes(out)
        out.append((v & 0x7F) | 0x80)
        v >>= 7


def op(kind, arg=0):
    return (arg << 4) | kind


def seed(ops, data):
    return bytes([len(ops)]) + bytes(ops) + data


SEEDS = {
    "ints_and_longs.bin": seed([op(0), op(1), op(0), op(0)],
                               struct.pack("<i", 0x04030201) + struct.pack("<q", -2) + struct.pack("<i", -1) + b"\x01\x02"),
    "varints.bin": seed([op(2)] * 6, varint(0) + varint(300) + varint(0x7FFFFFFF) + b"\xFF\xFF\xFF\xFF\x0F" + b"\xAC"),
    "corrupt_varint.bin": seed([op(2), op(2)], varint(5) + b"\x80\x80\x80\x80\x80\x01"),
    "sub_stream.bin": seed([op(5), op(4, 6), op(6), op(3, 3), op(10), op(4, 15)],
                           varint(300) + struct.pack("<i", 7) + b"abcdefgh"),
    "skip_and_rewind.bin": seed([op(7, 9), op(8), op(2), op(7, 0), op(9), op(3, 2), op(8)],
                                b"0123456789" + varint(128)),
}



if __name__ == "__main__":
    sys.exit(put_seed_files(OUT, SEEDS, sys.argv))
