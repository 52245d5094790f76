"""Golden bytes of the server protocols' messages, written from the wire
rules alone: a field is a tag (number << 3 | wire type) and its value;
integers, bools and enums are varints of their two's-complement 64-bit
pattern (a negative int32 takes ten bytes), texts and nested messages are
length-delimited, floats four little-endian bytes; a field at its default
is not written, a nested message is written once set (empty: zero bytes);
a list of messages or texts is one field per element, an array of integers
one length-delimited field holding all the varints.

Writes testdata/protocol/wire_goldens.txt: one case a line,
`kind|name|type|text|input hex|output hex`, where text is the message in
text form (field names), and
- encode: the message in `text` encodes as `output hex`;
- reparse: `input hex` parses as the known fields in `text`, the rest kept
  as fields the class does not know, and serializes again as `output hex`
  (known fields in number order, then the unknown ones as they came).

Also writes seeds of the registry's fuzz target into
testdata/protocol/fuzz_seeds/: a byte 0x80 | namespace index (gamepb 0,
impb 1, loginpb 2, dirpb 3, battlereportpb 4), the id as four
little-endian bytes, then the body of a case whose class has that id.

Run: python3 testdata/gen/protocol_wire.py
"""

import os
import struct

from wire import vu32

PROTOCOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "protocol")
OUT = os.path.join(PROTOCOL, "wire_goldens.txt")
SEEDS = os.path.join(PROTOCOL, "fuzz_seeds")
NAMESPACES = ["gamepb", "impb", "loginpb", "dirpb", "battlereportpb"]
# Wire ids of the cases' classes that can travel alone.
SEED_IDS = {
    "gamepb.NewGuideUpdateReq": 1420, "gamepb.UseItemRep": 807,
    "gamepb.UnionMessageBoardRep": 1242, "gamepb.FrameSyncDestroyReq": 13010,
    "gamepb.HomeCleanEventRevReq": 10478, "gamepb.SoldierTrainingNumUpS2C": 409,
    "gamepb.EnterQXGameReq": 1409, "gamepb.PingReq": 990000,
    "impb.IMAllChannelMessageListReq": 440028, "loginpb.EnterTokenQueueReq": 10,
    "dirpb.ServerListReq": 10,
}

VARINT, FIXED64, DELIMITED, FIXED32 = 0, 1, 2, 5
VARINT_KINDS = ("int32", "int64", "uint32", "uint64", "bool", "enum")


def varint(value):
    return vu32(value & ((1 << 64) - 1))  # two's complement, 64 bits


def tag(number, wire_type):
    return varint(number << 3 | wire_type)


def delimited(number, body):
    return tag(number, DELIMITED) + varint(len(body)) + body


class F:
    """A field: name, number, kind, value. Kinds: the varint kinds (an enum
    value is (member name, number)), "string", "float", "message" (value: a
    list of fields), "messages" (a list of such lists), "strings",
    "packed" (a list of integers)."""

    def __init__(self, name, number, kind, value):
        self.name, self.number, self.kind, self.value = name, number, kind, value

    def encode(self):
        k, v, n = self.kind, self.value, self.number
        if k in VARINT_KINDS:
            number = v[1] if k == "enum" else int(v)
            return tag(n, VARINT) + varint(number) if number != 0 else b""
        if k == "string":
            data = v.encode("utf-8")
            return delimited(n, data) if data else b""
        if k == "float":
            return tag(n, FIXED32) + struct.pack("<f", v) if v != 0 else b""
        if k == "message":
            return delimited(n, encode(v))
        if k == "messages":
            return b"".join(delimited(n, encode(element)) for element in v)
        if k == "strings":
            return b"".join(delimited(n, text.encode("utf-8")) for text in v)
        if k == "packed":
            return delimited(n, b"".join(varint(x) for x in v)) if v else b""
        raise ValueError(k)

    def text(self):
        k, v = self.kind, self.value
        if k == "enum":
            return f"{self.name}: {v[0]}"
        if k == "bool":
            return f"{self.name}: {'true' if v else 'false'}"
        if k in VARINT_KINDS or k == "float":
            return f"{self.name}: {v!r}"
        if k == "string":
            return f"{self.name}: {quote(v)}"
        if k == "message":
            return f"{self.name} {{ {text(v)} }}".replace("{  }", "{ }")
        if k == "messages":
            return " ".join(F(self.name, self.number, "message", e).text() for e in v)
        if k == "strings":
            return " ".join(f"{self.name}: {quote(t)}" for t in v)
        if k == "packed":
            return f"{self.name}: [{', '.join(str(x) for x in v)}]"
        raise ValueError(k)


class Unknown:
    """A field the receiving class does not define: number, raw bytes."""

    def __init__(self, number, wire):
        self.number, self.wire = number, wire

    def encode(self):
        return self.wire


def quote(text):
    out = '"'
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out += "\\" + ch
        elif 0x20 <= byte < 0x7F:
            out += ch
        else:
            out += f"\\{byte:03o}"
    return out + '"'


def encode(fields):
    return b"".join(f.encode() for f in fields)


def text(fields):
    return " ".join(f.text() for f in fields if not isinstance(f, Unknown))


def hexed(data):
    return " ".join(f"{b:02X}" for b in data)


def encode_case(name, type_name, fields):
    return ("encode", name, type_name, text(fields), "", hexed(encode(fields)))


def reparse_case(name, type_name, fields, known=None):
    """`fields` arrive in the order given; `known` (default: the fields
    that are not Unknown) is what the class keeps, in number order."""
    wire_in = encode(fields)
    kept = known if known is not None else [f for f in fields if not isinstance(f, Unknown)]
    kept = sorted(kept, key=lambda f: f.number)
    unknown = [f for f in fields if isinstance(f, Unknown)]
    wire_out = encode(kept) + b"".join(u.wire for u in unknown)
    return ("reparse", name, type_name, text(kept), hexed(wire_in), hexed(wire_out))


TOP = (1 << 63) | 5

CASES = [
    encode_case("every field at its default encodes as zero bytes", "gamepb.UserInfo",
                [F("nick", 1, "string", ""), F("level", 3, "int32", 0), F("initNick", 20, "bool", False),
                 F("playerID", 21, "int64", 0), F("guideId", 32, "packed", [])]),
    encode_case("a message without fields encodes as zero bytes", "gamepb.PingReq", []),
    encode_case("a directory request without fields", "dirpb.ServerListReq", []),
    encode_case("a negative int32 takes ten bytes", "gamepb.Int32Map",
                [F("key", 1, "int32", -5), F("value", 2, "int32", 7)]),
    encode_case("a negative int64 id takes ten bytes", "gamepb.CliBattleResult",
                [F("id", 1, "int64", -2), F("result", 2, "enum", ("ResultType_Win", 2))]),
    encode_case("a packed uint64 array with the top bit set", "gamepb.NewGuideUpdateReq",
                [F("guideId", 1, "packed", [1, TOP, (1 << 64) - 1])]),
    encode_case("a negative key of a signed-key pair", "gamepb.Uint64Map",
                [F("key", 1, "int64", -1), F("value", 2, "uint64", 1 << 63)]),
    encode_case("a (0, 0) list element is an empty length-delimited field", "gamepb.UseItemRep",
                [F("itemIDList", 1, "messages",
                   [[F("key", 1, "int32", 0), F("value", 2, "int32", 0)],
                    [F("key", 1, "int32", 4), F("value", 2, "int32", 300)]]),
                 F("err", 2, "enum", ("Verify_Token_Expired", 700101020))]),
    encode_case("a result code as the sixth field", "gamepb.UnionMessageBoardRep",
                [F("unionName", 2, "string", "Oak"), F("err", 6, "enum", ("Verify_Token_Expired", 700101020))]),
    encode_case("field numbers 2 to 4 left out", "gamepb.EquipGem",
                [F("cid", 1, "int32", 3), F("pos", 5, "int32", 4)]),
    encode_case("the only field numbered 2", "gamepb.FrameSyncDestroyReq", [F("armyId", 2, "int64", 9)]),
    encode_case("low 32 bits of a uid, signed", "gamepb.HomeCleanEventRevReq",
                [F("chestUid", 2, "int32", -2147483648)]),
    encode_case("an empty record set as field 13", "gamepb.SoldierTrainingNumUpS2C",
                [F("numUp", 13, "message", [])]),
    encode_case("the creation line-up type 0 is not written", "loginpb.EnterTokenQueueReq",
                [F("platformUid", 2, "string", "u1"), F("queueType", 3, "enum", ("QueueType_Create", 0))]),
    encode_case("platform type 3 and an empty address", "gamepb.EnterQXGameReq",
                [F("platformType", 1, "int32", 3), F("ipAddr", 5, "string", "")]),
    encode_case("a float is four fixed bytes", "gamepb.HomeBuildReward",
                [F("itemNum", 5, "int32", 2), F("addition", 6, "float", 1.5)]),
    encode_case("a list of texts is one field per text", "impb.IMAllChannelMessageListReq",
                [F("channelIdList", 1, "strings", ["w1", "", "u7"])]),
    encode_case("unsigned power above the signed range, UTF-8 text", "gamepb.UserMainInfo",
                [F("roleName", 4, "string", "Åsa"), F("power", 7, "uint64", (1 << 64) - 2),
                 F("honourList", 9, "packed", [0, -1])]),
    reparse_case("an unknown field 2 is written back byte for byte", "battlereportpb.BattlePlayerData",
                 [F("sketch", 1, "message", [F("id", 2, "int64", 5)]),
                  F("result", 5, "enum", ("ResultType_Win", 2)),
                  Unknown(2, tag(2, VARINT) + varint(7))]),
    reparse_case("an unknown text field 2 is written back byte for byte", "battlereportpb.ViceHomeBlock",
                 [F("blockId", 1, "int32", 12), F("result", 3, "enum", ("ResultType_Lose", 1)),
                  Unknown(2, delimited(2, b"old"))]),
    reparse_case("unknown fields of every wire type, after a field-number gap", "gamepb.UserInfo",
                 [F("nick", 1, "string", "An"), F("playerID", 21, "int64", 9),
                  Unknown(6, tag(6, VARINT) + varint(5)),
                  Unknown(40, delimited(40, b"hi")),
                  Unknown(41, tag(41, FIXED32) + b"\x01\x02\x03\x04"),
                  Unknown(42, tag(42, FIXED64) + bytes(range(8)))]),
    reparse_case("a record field sent twice merges into one", "gamepb.HelpArmyInfo",
                 [F("helpSoldierList", 1, "message", [F("soldierType", 1, "int32", 2)]),
                  F("armyNum", 5, "int32", 3),
                  F("helpSoldierList", 1, "message",
                    [F("soldierList", 2, "messages", [[F("key", 1, "int32", 1), F("value", 2, "int64", 50)]])])],
                 known=[F("helpSoldierList", 1, "message",
                          [F("soldierType", 1, "int32", 2),
                           F("soldierList", 2, "messages", [[F("key", 1, "int32", 1), F("value", 2, "int64", 50)]])]),
                        F("armyNum", 5, "int32", 3)]),
]


def union_info_as_home_union():
    # A union record read by the visit screen's smaller class: the six fields
    # it shares keep their numbers; the others stay unknown.
    fields = [F("unionId", 1, "int64", 7), F("unionName", 2, "string", "U"),
              Unknown(4, tag(4, VARINT) + varint(9)),
              F("unionIcon", 12, "string", "i"), F("colorId", 23, "int32", 3),
              F("unionFlagAdd", 28, "int32", 2),
              Unknown(30, tag(30, VARINT) + varint(5))]
    return reparse_case("a union record decodes as the visit's union data", "gamepb.HomeOtherUnionData", fields)


CASES.append(union_info_as_home_union())


def write_seeds():
    os.makedirs(SEEDS, exist_ok=True)
    for old in os.listdir(SEEDS):
        os.remove(os.path.join(SEEDS, old))
    for kind, name, type_name, _text, wire_in, wire_out in CASES:
        if type_name not in SEED_IDS:
            continue
        ns = NAMESPACES.index(type_name.split(".")[0])
        body = bytes.fromhex(wire_in if kind == "reparse" else wire_out)
        seed = bytes([0x80 | ns]) + struct.pack("<i", SEED_IDS[type_name]) + body
        with open(os.path.join(SEEDS, type_name.replace(".", "_") + ".bin"), "wb") as out:
            out.write(seed)


def main():
    write_seeds()
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as out:
        out.write("# Written by testdata/gen/protocol_wire.py; kind|name|type|text|input hex|output hex\n")
        for case in CASES:
            assert not any("|" in part for part in case), case
            out.write("|".join(case) + "\n")


if __name__ == "__main__":
    main()
