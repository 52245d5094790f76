#!/usr/bin/env python3
"""Writes the expected bytes of the record streams' collections, typed
values and XML-text blocks, from the format's own description, into
testdata/base/streams/collections.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/stream_collections.py

One case per line, "name hex-bytes". Cases named text_* hold the UTF-8
bytes of the text record form.

The records the cases use (the tests declare the same ones):
- Other: one s32 Value; the tests' factory gives it the type id 7.
- Cell: a value record written as s16 X, then u8 Flag.
"""

import os
import struct

from wire import blob, f32, f64, s8, s16, s32, s64, u8, u16, u32, u64, utf, text_field, text_utf, utf16_length, utf16_unit, write_hex

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "base", "streams")

OTHER_ID = 7

# ---- Binary record form: little-endian, two's complement ----


# ---- Collections: s32 count (-1 null), then the elements in order ----


def collection(elements, put):
    if elements is None:
        return s32(-1)
    return s32(len(elements)) + b"".join(put(e) for e in elements)


def mapping(entries, put_key, put_value):
    """`entries` in the map's iteration order; key then value per entry."""
    if entries is None:
        return s32(-1)
    return s32(len(entries)) + b"".join(put_key(k) + put_value(v) for k, v in entries)


def other_fields(value):
    return s32(value)


def ext(value):
    """A record with its type id, as PutExt: s32 id (0 for null), fields."""
    if value is None:
        return s32(0)
    return s32(OTHER_ID) + other_fields(value)


def cell(x, flag):
    return s16(x) + u8(flag)


# ---- Typed values: one DataType tag byte, then the value ----

NA, U8, S8, U16, S16, U32, S32, U64, S64, F32, F64, UTF, EXT, UC = range(14)


def tagged(tag, body=b""):
    return u8(tag) + body


def cases():
    c = {}
    # Counts: null, empty, and a negative count other than -1.
    c["coll_null"] = collection(None, s32)
    c["coll_empty"] = collection([], s32)
    c["coll_count_minus5"] = s32(-5)
    # 65535 is the largest count; 65536 is refused.
    c["coll_count_65535"] = s32(65535)
    c["coll_count_65536"] = s32(65536)

    c["array_s32_1_2_3"] = collection([1, 2, 3], s32)
    c["list_utf_a_null_empty"] = collection(["a", None, ""], utf)
    c["map_s32_utf_1a_2b"] = mapping([(1, "a"), (2, "b")], s32, utf)
    c["map_s32_utf_dup_1a_1b"] = mapping([(1, "a"), (1, "b")], s32, utf)

    # Records with their type ids; the second is null (id 0).
    c["list_ext_ids_7_0_7"] = collection([10, None, 11], ext)
    # Records of one known class, fields only.
    c["ext_array_10_11"] = collection([10, 11], other_fields)
    c["struct_array_cells"] = collection([(-2, 1), (300, 255)], lambda e: cell(*e))

    c["data_s32_5"] = tagged(S32, s32(5))
    c["data_utf_A"] = tagged(UTF, utf("A"))
    c["data_utf_null"] = tagged(UTF, utf(None))
    c["data_null"] = tagged(NA)
    c["data_u8_200"] = tagged(U8, u8(200))
    c["data_s8_minus2"] = tagged(S8, s8(-2))
    c["data_u16_1234"] = tagged(U16, u16(0x1234))
    c["data_s16_minus5"] = tagged(S16, s16(-5))
    c["data_u32_deadbeef"] = tagged(U32, u32(0xDEADBEEF))
    c["data_u64_max"] = tagged(U64, u64((1 << 64) - 1))
    c["data_s64_min"] = tagged(S64, s64(-(1 << 63)))
    c["data_f32_1_5"] = tagged(F32, f32(1.5))
    c["data_f64_minus_0_25"] = tagged(F64, f64(-0.25))
    c["data_uc_euro"] = tagged(UC, utf16_unit(0x20AC))
    c["data_ext_other_10"] = tagged(EXT, ext(10))
    # Tags no writer gives, each followed by a byte the reader must leave.
    c["data_tag_0E_then_2A"] = u8(0x0E) + u8(0x2A)
    c["data_tag_FF_then_2A"] = u8(0xFF) + u8(0x2A)

    c["obj2xml_null"] = blob(None)
    c["obj2xml_empty"] = blob(b"")

    # The same layouts in the text record form.
    c["text_coll_null"] = text_field("-1").encode("utf-8")
    c["text_list_s32_1_2_3"] = "".join(text_field(v) for v in ("3", "1", "2", "3")).encode("utf-8")
    c["text_map_s32_utf_1a"] = (text_field("1") + text_field("1") + text_utf("a")).encode("utf-8")
    c["text_data_s32_5"] = (text_field(str(S32)) + text_field("5")).encode("utf-8")
    c["text_data_utf_A"] = (text_field(str(UTF)) + text_utf("A")).encode("utf-8")
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "collections.hex"), "stream_collections.py", cases())


if __name__ == "__main__":
    main()
