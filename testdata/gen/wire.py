"""The binary record form's primitives, written from the format's
description: little-endian, two's complement, IEEE-754 bit patterns;
strings as a u16 byte count and UTF-8 (FF FF null, 00 00 empty); byte
blocks as an s32 count (-1 null). Shared by the golden-byte generators."""

import struct


def u8(v):
    return struct.pack("<B", v)


def s8(v):
    return struct.pack("<b", v)


def u16(v):
    return struct.pack("<H", v)


def s16(v):
    return struct.pack("<h", v)


def u32(v):
    return struct.pack("<I", v)


def s32(v):
    return struct.pack("<i", v)


def u64(v):
    return struct.pack("<Q", v)


def s64(v):
    return struct.pack("<q", v)


def f32(v):
    return struct.pack("<f", v)


def f64(v):
    return struct.pack("<d", v)


def utf16_unit(v):
    return struct.pack("<H", v)


def utf(text):
    """u16 byte count, then UTF-8; FF FF for null, 00 00 for empty."""
    if text is None:
        return u16(0xFFFF)
    data = text.encode("utf-8")
    assert len(data) < 0xFFFF
    return u16(len(data)) + data


def blob(data):
    """s32 count, then the bytes; -1 for null."""
    if data is None:
        return s32(-1)
    return s32(len(data)) + bytes(data)


def utf16_length(text):
    """The text's length in UTF-16 units."""
    return len(text.encode("utf-16-le")) // 2
