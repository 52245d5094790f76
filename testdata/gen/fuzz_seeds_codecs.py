#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets whose formats have no binary
fixture folder, into testdata/fuzz/<target>/:

- gzip: members of several shapes (stored, repeated text, empty, two in a
  row, a header with every optional field);
- net_package: each frame body of the zone message fixtures
  (testdata/zone/messages/*.hex) as its own file;
- editor_message: one byte picking the form (0: the XML of a message, 1:
  its Base64 text) and the message.

    python3 testdata/gen/fuzz_seeds_codecs.py          # rewrite the seeds
    python3 testdata/gen/fuzz_seeds_codecs.py --check  # exit 1 if a file differs
"""

import base64
import os
import re
import struct
import sys
import zlib

from wire import put_file

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "fuzz")


def gzip_member(payload, level=6, header=None):
    """One RFC 1952 member; mtime 0, so the bytes never change."""
    if header is None:
        header = b"\x1f\x8b\x08\x00" + struct.pack("<I", 0) + b"\x00\xff"
    deflate = zlib.compressobj(level, zlib.DEFLATED, -15)
    body = deflate.compress(payload) + deflate.flush()
    return header + body + struct.pack("<II", zlib.crc32(payload), len(payload) & 0xFFFFFFFF)


def full_header():
    # FHCRC | FEXTRA | FNAME | FCOMMENT
    head = b"\x1f\x8b\x08\x1e" + struct.pack("<I", 0) + b"\x00\x03"
    head += struct.pack("<H", 6) + b"ab\x02\x00xy"
    head += b"name.txt\x00" + b"a comment\x00"
    return head + struct.pack("<H", zlib.crc32(head) & 0xFFFF)


def gzip_seeds():
    return {
        "stored.gz": gzip_member(b"stored block\n", level=0),
        "repeats.gz": gzip_member(b"ab" * 2000 + b"tail"),
        "empty.gz": gzip_member(b""),
        "two_members.gz": gzip_member(b"first\n") + gzip_member(b"second\n"),
        "full_header.gz": gzip_member(b"hello, header\n", header=full_header()),
    }


def net_package_seeds():
    out = {}
    folder = os.path.join(ROOT, "zone", "messages")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".hex"):
            continue
        stem = name[: -len(".hex")]
        with open(os.path.join(folder, name)) as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                case, hexbytes = line.split()
                out["%s_%s.bin" % (stem, case)] = bytes.fromhex(hexbytes)
    return out


def element_body(path):
    """The children of a fixture's root element, as text."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"<(\w+) type=\"[^\"]*\">(.*)</\1>\s*$", text, re.S)
    return m.group(2)


def message(cls, body):
    return '<%s type="CommonAI.Zone.ZoneEditor.%s">%s</%s>' % (cls, cls, body, cls)


def editor_message_seeds():
    unit = element_body(os.path.join(ROOT, "zone", "editor_min", "units", "1001.xml"))
    xml = {
        "brush": message("MsgSetTerrainBrush", "<ARGB>2130771712</ARGB><Brush>Rectangle</Brush><Size>3</Size>"),
        "select": message("MsgSelectObject", "<IsLocateCamera>True</IsLocateCamera><Name>gate</Name>"),
        "camera": message("RspCameraChanged", "<H>9.50</H><W>16.00</W><X>1.25</X><Y>-3.00</Y>"),
        "flags": message(
            "RspZoneFlagBathChanged",
            '<Flags element_type="CommonAI.Zone.ZoneEditor.RspZoneFlagChanged">'
            '<element type="CommonAI.Zone.ZoneEditor.RspZoneFlagChanged">'
            "<Flag>2</Flag><SceneX>4</SceneX><SceneY>5</SceneY></element>"
            "<element /></Flags>",
        ),
        "scene": message(
            "MsgSetScene",
            '<Data type="CommonAI.Zone.ZoneInfo"><ID>1</ID><mGridCellH>16</mGridCellH>'
            "<mGridCellW>16</mGridCellW>"
            '<mTerrainMatrix type="int32[,]" element_type="int32" rank="2" ranges="2,2">'
            "<element>0</element><element>1</element><element>1</element><element>0</element>"
            "</mTerrainMatrix><mXCount>2</mXCount><mYCount>2</mYCount></Data>"
            "<FileName>1.xml</FileName><ProjectName>demo</ProjectName>",
        ),
        "put_unit": message(
            "MsgPutUnit",
            '<Data type="CommonAI.Zone.ZoneEditor.UnitData"><Force>1</Force><UnitLevel>2</UnitLevel>'
            "<UnitTemplateID>1001</UnitTemplateID></Data>"
            '<UnitData type="CommonAI.Zone.UnitInfo">%s</UnitData>' % unit,
        ),
    }
    out = {}
    for name, text in xml.items():
        out[name + ".xml.seed"] = b"\x00" + text.encode("utf-8")
    brush = base64.b64encode(xml["brush"].encode("utf-8"))
    out["brush_lines.b64.seed"] = b"\x01" + b"\r\n".join(brush[i : i + 16] for i in range(0, len(brush), 16))
    out["select.b64.seed"] = b"\x01" + base64.b64encode(xml["select"].encode("utf-8"))
    return out


def main():
    check = "--check" in sys.argv[1:]
    targets = {
        "gzip": gzip_seeds(),
        "net_package": net_package_seeds(),
        "editor_message": editor_message_seeds(),
    }
    differ = []
    for target, files in sorted(targets.items()):
        folder = os.path.join(OUT, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in sorted(files.items()):
            path = os.path.join(folder, name)
            if put_file(path, data, check):
                differ.append(path)
    if differ:
        print("differs: " + ", ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
