#!/usr/bin/env python3
"""Writes testdata/res_files/, the expected bytes of the version, bundle-list
and asset-map files and the expected path hashes, from the layouts alone:

- integers little-endian (i16, i32, u64), a flag one byte (0 or 1);
- a text: its UTF-8 byte count as unsigned LEB128 (7 bits a byte, lowest
  group first, top bit on all but the last byte), then the bytes;
- "Version.dat", "ABVersion.dat", "ABMap.dat": i32 N, then an N-byte
  payload; "CDNABVersion.dat": u8 BV, u8 MV, i16 SV, no length;
- "Version.dat" payload: device, version;
- "ABVersion.dat" payload: device, version, strVersion, mapFileVersion,
  i32 mapFileSize, i32 count, count x (fileName, md5, i32 size, flag
  perload);
- "ABMap.dat" payload: i32 count, count x record; record: AssetPath, u64
  pathHash, shortPath (AssetPath before its last "."), BundleName, i32
  dependency count, that many nested records;
- path hash: FNV-1 64 (multiply by 0x100000001b3, then XOR) from
  0xcbf29ce484222325 over the path's UTF-16 units, each unit lower-cased by
  its simple mapping and "\\" taken as "/".

golden.txt lines are "<name> <hex>"; path_hashes.txt lines are
"p<index>_<hash as 16 hex digits> <path as UTF-8 hex>".
seeds/<decoder>/ hold the fuzzers' seed files.

    python3 testdata/gen/res_files.py           # rewrite
    python3 testdata/gen/res_files.py --check   # exit 1 if anything differs
"""
import os
import struct
import sys

from wire import put_file, put_seed_files, vu32

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res_files")


def text(s):
    data = s.encode("utf-8")
    return vu32(len(data)) + data


def i32(v):
    return struct.pack("<i", v)


def wrap(payload):
    return i32(len(payload)) + payload


def lower_unit(u):
    if u == 0x5C:
        return 0x2F
    if 0xD800 <= u <= 0xDFFF:
        return u
    if u == 0x130:  # its simple mapping; the full one has two characters
        return 0x69
    lo = chr(u).lower()
    if len(lo) == 1 and ord(lo) < 0x10000:
        return ord(lo)
    return u


def path_hash(path):
    units = path.encode("utf-16-le")
    h = 0xCBF29CE484222325
    for i in range(0, len(units), 2):
        u = units[i] | (units[i + 1] << 8)
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
        h ^= lower_unit(u)
    return h


def version_payload(device, version):
    return text(device) + text(version)


def file_info(name, md5, size, perload):
    return text(name) + text(md5) + i32(size) + bytes([1 if perload else 0])


def ab_version_payload(device, version, str_version, map_version, map_size, infos):
    out = text(device) + text(version) + text(str_version) + text(map_version) + i32(map_size) + i32(len(infos))
    for info in infos:
        out += file_info(*info)
    return out


def ab_map_record(asset_path, bundle, deps):
    short = asset_path[: asset_path.rfind(".")] if "." in asset_path else asset_path
    out = text(asset_path) + struct.pack("<Q", path_hash(asset_path)) + text(short) + text(bundle) + i32(len(deps))
    for dep in deps:
        out += ab_map_record(*dep)
    return out


def ab_map_payload(records):
    out = i32(len(records))
    for record in records:
        out += ab_map_record(*record)
    return out


NESTED = [
    ("Assets/ABResource/Prefabs/Map/GameMap.prefab", "map.ab", [
        ("Assets/ABResource/Textures/Ground.png", "tex.ab", [
            ("Assets/ABResource/Shaders/Ground.shader", "shader.ab", []),
        ]),
        ("Assets/ABResource/Materials/Map/MapUnitDayNightMat.mat", "mat.ab", []),
    ]),
    ("Assets/ABResource/UI/Icon.png", "", []),
]

TWO_ENTRIES = ab_version_payload("android", "v7", "1.2.3", "m3", 1024, [
    ("ui.ab", "0cc175b9c0f1b6a831c399e269772661", 2048, True),
    ("sub/map.ab", "92eb5ffee6ae2fec3ad71c777531578f", 300, False),
])

GOLDEN = {
    # The empty bundle set with device "d": 13 payload bytes.
    "ab_version_empty": wrap(ab_version_payload("d", "", "", "", 0, [])),
    "ab_version_two": wrap(TWO_ENTRIES),
    "text_200": text("x" * 200),
    "version_file": wrap(version_payload("android", "1.2.3")),
    "version_two_numbers": wrap(version_payload("android", "1.2")),
    "version_padded": wrap(version_payload("pc", "1.10.0") + b"\xee\xee") + b"\xff\xff",
    "ab_map_nested": wrap(ab_map_payload(NESTED)),
    "cdn_version": bytes([1, 2]) + struct.pack("<h", 4),
}

HASH_PATHS = [
    "abc", "ABC", "aBc", "", "a\\b", "a/b",
    "Assets/ABResource/UI/Icon.png", "assets\\abresource\\ui\\icon.png",
    "\u00c9T\u00c9", "\u0130stanbul", "\u0391\u03a3\u03a9", "\u4f60\u597d/\U0001F600",
]


def deep_map(depth):
    record = b""
    for level in range(depth):
        inner = record
        asset = "a%d.x" % level
        record = text(asset) + struct.pack("<Q", path_hash(asset)) + text("a%d" % level) + text("b") + \
            i32(1 if inner else 0) + inner
    return wrap(i32(1) + record)


SEEDS = {
    "version": {
        "good.bin": GOLDEN["version_file"],
        "two_numbers.bin": GOLDEN["version_two_numbers"],
        "short.bin": i32(40) + version_payload("a", "1.2.3"),
    },
    "ab_version": {
        "empty.bin": GOLDEN["ab_version_empty"],
        "two.bin": GOLDEN["ab_version_two"],
        "huge_count.bin": wrap(text("d") + text("") * 3 + i32(0) + i32(0x7FFFFFFF)),
        "dot_dot.bin": wrap(ab_version_payload("d", "", "", "", 0, [("../x.ab", "m", 1, False)])),
    },
    "ab_map": {
        "nested.bin": GOLDEN["ab_map_nested"],
        "deep.bin": deep_map(70),
        "huge_text.bin": wrap(i32(1) + b"\xff\xff\xff\xff\x0f"),
    },
}


def main(argv):
    status = 0
    golden = "".join("%s %s\n" % (name, data.hex()) for name, data in sorted(GOLDEN.items()))
    hashes = "".join("p%02d_%016x %s\n" % (i, path_hash(p), p.encode("utf-8").hex())
                     for i, p in enumerate(HASH_PATHS))
    os.makedirs(OUT, exist_ok=True)
    for name, content in (("golden.txt", golden), ("path_hashes.txt", hashes)):
        path = os.path.join(OUT, name)
        if put_file(path, content.encode("utf-8"), "--check" in argv):
            print("differs:", path)
            status = 1
    for folder, seeds in sorted(SEEDS.items()):
        status |= put_seed_files(os.path.join(OUT, "seeds", folder), seeds, argv)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
