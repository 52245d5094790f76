#!/usr/bin/env python3
"""Writes the expected bytes of the binary record format, the byte-order
codecs, the VLQ writer and the text record form, from the format's own
description, into testdata/base/streams/.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/record_streams.py

record_streams.hex holds one case per line, "name hex-bytes"; cases too
large for a line get their own .bin file.
"""

import math
import os
import struct

from wire import blob, f32, f64, s8, s16, s32, s64, u8, u16, u32, u64, utf, text_utf, utf16_length, utf16_unit, vs32, vs64, vu32, write_hex

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "base", "streams")

# ---- Binary record form: little-endian, two's complement ----


# The var-ints are the shared encoders.
vu = vu32


SAMPLE_ID = 0x1234


def sample(id_, name, scale, delta, child):
    """The test record: s32 ID, UTF Name, f32 Scale, signed var-int Delta,
    then its Child as a record with its type id."""
    body = s32(id_) + utf(name) + f32(scale) + vs32(delta)
    body += ext(child)
    return body


def ext(record):
    if record is None:
        return s32(0)
    return s32(SAMPLE_ID) + sample(*record)


# ---- Fixed byte-order codecs ----


def order_int(fmt, value, big):
    return struct.pack((">" if big else "<") + fmt, value)


def codec_utf(text, big):
    if not text:
        return order_int("H", 0, big)
    data = text.encode("utf-8")
    return order_int("H", len(data), big) + data


def codec_bytes(data, big):
    return order_int("i", len(data), big) + bytes(data)


def vlq(value):
    """Thresholds one below the powers of two; values <= 126 take one byte
    holding their low 8 bits."""
    if value <= 126:
        return bytes([value & 0xFF])
    if value <= 0x3FFE:
        count = 2
    elif value <= 0x1FFFFE:
        count = 3
    else:
        count = 4
    out = bytearray()
    for i in range(count):
        group = (value >> (7 * i)) & 0x7F
        out.append(group | 0x80 if i + 1 < count else group)
    return bytes(out)


def cases():
    c = {}
    c["bool_true"] = u8(1)
    c["bool_false"] = u8(0)
    c["u8_255"] = u8(255)
    c["s8_min"] = s8(-128)
    c["u16_max"] = u16(0xFFFF)
    c["u16_1234"] = u16(0x1234)
    c["s16_min"] = s16(-32768)
    c["s16_minus2"] = s16(-2)
    c["u32_deadbeef"] = u32(0xDEADBEEF)
    c["s32_min"] = s32(-(1 << 31))
    c["s32_258"] = s32(258)
    c["s32_minus1"] = s32(-1)
    c["u64_0102030405060708"] = u64(0x0102030405060708)
    c["s64_min"] = s64(-(1 << 63))
    c["s64_minus2"] = s64(-2)
    c["f32_one"] = f32(1.0)
    c["f32_minus_half"] = f32(-0.5)
    c["f32_inf"] = f32(math.inf)
    c["f64_pi"] = f64(math.pi)
    c["f64_minus_1e300"] = f64(-1e300)
    c["unicode_A"] = u16(0x41)
    c["unicode_euro"] = u16(0x20AC)
    c["unicode_lone_surrogate"] = u16(0xD800)

    c["utf_null"] = utf(None)
    c["utf_empty"] = utf("")
    c["utf_hello"] = utf("hello")
    c["utf_multibyte"] = utf("\u00e9\u20ac\U0001F600")
    c["utf_replacement"] = utf("a\ufffdb")

    c["bytes_null"] = blob(None)
    c["bytes_empty"] = blob(b"")
    c["bytes_three"] = blob([1, 2, 255])

    for v in (0, 1, 127, 128, 300, 0xFFFFFFFF):
        c[f"vu32_{v}"] = vu(v)
    c["vu64_max"] = vu((1 << 64) - 1)
    for name, v in (("0", 0), ("1", 1), ("minus1", -1), ("minus64", -64),
                    ("min", -(1 << 31)), ("max", (1 << 31) - 1)):
        c[f"vs32_{name}"] = vs32(v)
    c["vs64_max"] = vs64((1 << 63) - 1)
    c["vs64_min"] = vs64(-(1 << 63))
    c["vs64_minus_max"] = vs64(-((1 << 63) - 1))

    c["enum8_big"] = u8(200)
    c["enum32_minus"] = s32(-1)
    c["enum32_blue"] = s32(4)

    c["ext_null"] = ext(None)
    c["ext_sample"] = ext((7, "unit", 1.5, -3, (8, None, 0.0, 0, None)))

    c["bitset8_bit7"] = u8(0x80)
    c["bitset16_bit15"] = s16(-32768)
    c["bitset32_bit31"] = s32(-(1 << 31))
    c["bitset32_bits0_5"] = s32(0x21)
    c["bitset64_bit63"] = s64(-(1 << 63))

    for big, prefix in ((False, "le"), (True, "be")):
        c[f"{prefix}_s32_258"] = order_int("i", 258, big)
        c[f"{prefix}_u16_1234"] = order_int("H", 0x1234, big)
        c[f"{prefix}_s64_0102030405060708"] = order_int("q", 0x0102030405060708, big)
        c[f"{prefix}_f32_one"] = struct.pack("<f", 1.0)  # floats: low byte first
        c[f"{prefix}_utf_hi"] = codec_utf("hi", big)
        c[f"{prefix}_utf_null"] = codec_utf(None, big)
        c[f"{prefix}_bytes_123"] = codec_bytes([1, 2, 3], big)

    for v in (0, 126, 127, 16382, 16383, 2097150, 2097151, (1 << 28) - 1, -1, -128):
        c[f"vlq_{v}".replace("-", "minus")] = vlq(v)

    c["text_sample"] = ("-5," + text_utf("a,b") + "True,").encode("utf-8")
    c["text_bytes_1_2_255"] = ("3," + text_utf("1,2,255")).encode("utf-8")
    c["text_utf_null"] = text_utf(None).encode("utf-8")
    c["text_utf_astral"] = text_utf("\u00e9\U0001F600").encode("utf-8")
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "record_streams.hex"), "record_streams.py", cases())
    # 65534 UTF-8 bytes: the longest text the record form takes.
    text = "ab" + "\u20ac" * 21844
    with open(os.path.join(OUT, "utf_65534.bin"), "wb") as f:
        f.write(utf(text))


if __name__ == "__main__":
    main()
