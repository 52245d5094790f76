#!/usr/bin/env python3
"""Writes the stream-text cases (typed values as the standard Base64 text of
the little-endian record stream) from the format's own description, into
testdata/app/stream_text/.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/stream_text.py          # write
    python3 testdata/gen/stream_text.py --check  # compare only

The layout, one value after another with no framing:
    U8    one byte
    S32   4 bytes, little-endian two's complement
    S64   8 bytes, little-endian two's complement
    Bool  one byte, 1 for true and 0 for false; any non-zero byte reads true
    UTF   u16 little-endian count of UTF-8 bytes, then the bytes; FF FF for
          an absent text, 00 00 for an empty one; 65535 bytes or more cannot
          be written
The text is RFC 4648 Base64 (standard alphabet, "=" padding, no line
breaks). Only the canonical text is read: whole groups of four, "=" only at
the end, zero bits under the padding.

cases.tsv, one case a line, tab-separated:
    name  text  values  expect
text   the Base64 text ("" for no bytes), or @<file> for one too long for a
       line (relative to the folder)
values space-separated U8:n S32:n S64:n Bool:0|1 UTF:<hex of the UTF-8>
       (UTF: alone is the empty text, UTF:~ the absent one, UTF:<hex>*<n>
       the bytes repeated n times); a value of ? is the read that fails
expect ok        the values write exactly this text and read back from it
       read      reading the values from the text works (bytes may be left,
                 or a byte reads as another value than the one it writes)
       eof       the reads work up to the one marked ?, which fails with
                 "EOF of stream"
       base64    the text is refused before anything is read
       overflow:<size>  writing the values fails with "PutUTF overflow : "
                 + text + "\\nSize=" + size
seeds/<name>.txt holds each readable text alone: the fuzzer's seeds.
"""

import base64
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "stream_text")
UTF_LIMIT = 0xFFFF


def put(kind, value):
    if kind == "U8":
        return struct.pack("<B", value)
    if kind == "S32":
        return struct.pack("<i", value)
    if kind == "S64":
        return struct.pack("<q", value)
    if kind == "Bool":
        return b"\x01" if value else b"\x00"
    if kind == "UTF":
        if value is None:
            return struct.pack("<H", 0xFFFF)
        data = value.encode("utf-8")
        if len(data) >= UTF_LIMIT:
            raise OverflowError(len(data))
        return struct.pack("<H", len(data)) + data
    raise ValueError(kind)


def token(kind, value):
    if value == "?":
        return f"{kind}:?"
    if kind == "Bool":
        return f"Bool:{1 if value else 0}"
    if kind == "UTF":
        if value is None:
            return "UTF:~"
        if isinstance(value, tuple):  # (text, count): the text repeated
            return f"UTF:{value[0].encode('utf-8').hex().upper()}*{value[1]}"
        return f"UTF:{value.encode('utf-8').hex().upper()}"
    return f"{kind}:{value}"


def b64(data):
    return base64.b64encode(data).decode("ascii")


def encode(values):
    out = b""
    for kind, value in values:
        if kind == "UTF" and isinstance(value, tuple):
            value = value[0] * value[1]
        out += put(kind, value)
    return out


ALL_KINDS = [
    ("U8", 0), ("U8", 255), ("S32", -1), ("S32", 2147483647), ("S32", -2147483648),
    ("S64", -1), ("S64", 9223372036854775807), ("S64", -9223372036854775808),
    ("S64", 0x0102030405060708), ("Bool", True), ("Bool", False),
    ("UTF", None), ("UTF", "h\u00e9llo"), ("UTF", ""),
]

# (name, values) that write and read back exactly.
ROUND_TRIPS = [
    ("s32_one_then_empty_utf", [("S32", 1), ("UTF", "")]),
    ("one_byte_two_pads", [("U8", 1)]),
    ("two_bytes_one_pad", [("U8", 1), ("U8", 2)]),
    ("three_bytes_no_pad", [("U8", 1), ("U8", 2), ("U8", 3)]),
    ("every_kind", ALL_KINDS),
    ("utf_absent", [("UTF", None)]),
    ("utf_multibyte", [("UTF", "\u65e5\u672c \U0001F600")]),
    ("utf_longest", [("UTF", ("a", UTF_LIMIT - 1))]),
    ("bool_pair", [("Bool", True), ("Bool", False)]),
    ("nothing_written", []),
]

# (name, bytes, values read) where the read works but the bytes are not
# what those values write.
READS = [
    ("bytes_left_unread", put("S32", 1) + put("UTF", ""), [("S32", 1)]),
    ("bool_nonzero_reads_true", bytes([2, 0xFF]), [("Bool", True), ("Bool", True)]),
    ("u8_reads_unsigned", bytes([0x80]), [("U8", 128)]),
]

# (name, bytes, values read before the failing read, kind of the failing read).
EOFS = [
    ("get_u8_after_the_end", put("S32", 1) + put("UTF", ""), [("S32", 1), ("UTF", "")], "U8"),
    ("s32_of_three_bytes", bytes([1, 2, 3]), [], "S32"),
    ("s64_of_seven_bytes", bytes(7), [], "S64"),
    ("s64_after_s32", put("S32", 7) + bytes(4), [("S32", 7)], "S64"),
    ("utf_count_of_one_byte", bytes([5]), [], "UTF"),
    ("utf_bytes_past_the_end", bytes([5, 0]) + b"ab", [], "UTF"),
    ("bool_of_nothing", put("U8", 9), [("U8", 9)], "Bool"),
]

# Texts refused as Base64.
NOT_BASE64 = [
    ("length_not_four", "AQAAAAA"),
    ("one_character", "A"),
    ("outside_alphabet", "AQ*A"),
    ("url_alphabet", "-_-_"),
    ("padding_inside", "AQ=A"),
    ("padding_then_more", "AQ==AQ=="),
    ("three_pads", "A==="),
    ("only_pads", "===="),
    ("stray_bits_two_pads", "AR=="),
    ("stray_bits_one_pad", "AQN="),
    ("line_break", "AQAA\nAAAA"),
    ("blank", "AQ== "),
    ("non_ascii", "AQ\u00e9="),
]

# (name, values) whose last text is too long to write.
OVERFLOWS = [
    ("utf_of_65535_bytes", [("S32", 1), ("UTF", ("a", UTF_LIMIT))], UTF_LIMIT),
    ("utf_of_65535_multibyte", [("UTF", ("\u65e5", UTF_LIMIT // 3))], UTF_LIMIT),
    ("utf_of_70000_bytes", [("UTF", ("ab", 35000))], 70000),
]


def rows():
    """Yields (name, text, values token text, expect, file text or None)."""
    for name, values in ROUND_TRIPS:
        yield name, b64(encode(values)), values, "ok"
    for name, data, values in READS:
        yield name, b64(data), values, "read"
    for name, data, values, failing in EOFS:
        yield name, b64(data), values + [(failing, "?")], "eof"
    for name, text in NOT_BASE64:
        yield name, text, [], "base64"
    for name, values, size in OVERFLOWS:
        try:
            encode(values)
        except OverflowError as e:
            assert e.args[0] == size, (name, e.args[0])
        else:
            raise AssertionError(name)
        yield name, "", values, f"overflow:{size}"


def escape(text):
    # The few refused texts with control characters are written escaped.
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def build():
    """Returns {relative path: bytes}."""
    files = {}
    lines = ["# Generated by testdata/gen/stream_text.py; do not edit.",
             "# name\ttext\tvalues\texpect"]
    for name, text, values, expect in rows():
        tokens = " ".join(token(k, v) for k, v in values)
        if len(text) > 200:
            rel = f"large/{name}.b64"
            files[rel] = text.encode("ascii")
            text_field = "@" + rel
        else:
            text_field = escape(text)
        lines.append(f"{name}\t{text_field}\t{tokens}\t{expect}")
        if expect in ("ok", "read", "eof") and text and len(text) <= 4096:
            files[f"seeds/{name}.txt"] = text.encode("ascii")
    files["cases.tsv"] = ("\n".join(lines) + "\n").encode("utf-8")
    # Checks of the description against Python's own Base64 reader.
    assert b64(put("S32", 1) + put("UTF", "")) == "AQAAAAAA"
    for _, text in NOT_BASE64:
        try:
            raw = base64.b64decode(text, validate=True)
            canonical = b64(raw) == text
        except Exception:
            canonical = False
        assert not canonical, text
    return files


def main():
    check = "--check" in sys.argv[1:]
    files = build()
    differs = []
    for rel, data in sorted(files.items()):
        path = os.path.join(OUT, rel)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        differs.append(rel)
            except FileNotFoundError:
                differs.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if differs:
        print("differ: " + ", ".join(differs))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
