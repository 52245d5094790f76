#!/usr/bin/env python3
"""Writes the bundle fixtures of the resource layer:

  testdata/res/bundles/       scrambled bundle files, as the bundle build
                              writes them
  testdata/res/bundle_seeds/  the same containers unscrambled, and a few
                              damaged ones (seeds of the container fuzzer)
  testdata/res/xor_cases.txt  golden cases of the scrambling pattern
  testdata/res/demo/          an installed persistent folder for the demo:
                              "Version.dat", "ABVersion.dat", "ABMap.dat"
                              and the scrambled bundles in "bundle", named
                              by full asset paths (an atlas, sprites on a
                              sheet, a text asset and an object template);
                              laid out as a package's asset folder too
  testdata/app/res/Image/     the start's loading background, unscrambled
  testdata/res/cdn/           the resource server's tree of a newer set for
                              clients of version 1.0.0:
                              1.0.0/android/version/Version.dat (1.0.1),
                              1.0.0/android/AB/ABVersion.dat, ABMap.dat and
                              bundle/*: the demo's bundles with "config"
                              changed and "effects" added

The container (little-endian; a text is a u16 byte count and UTF-8):
magic "TVAB", u32 entry count, then per entry its name (text), a u8 kind
tag, a u32 payload length and the payload. Payloads: Text 1 the bytes;
Texture 2 u32 width, u32 height, u32 count, sprite names; Sprite 3 the
texture name; Material 4 shader name, u32 count, (name, f32 value) pairs;
Timeline 5 u32 milliseconds; Template 6 a JSON object template; SpriteFont 7
texture name, u32 count, glyph sprite names.

The scrambling: with key length k and skip s, starting at p = 0 from the
first byte of the call, while p + k < count the k bytes at p are XORed with
the key in order, then p += k + s. Key and skip come from
resources/ab_stream_settings.h, shared with the client.

xor_cases.txt holds one case a line: name, offset, the array before the
call, the file's bytes and the array after reading the whole file into the
array at offset (hex, "-" for none).

    python3 testdata/gen/res_bundles.py           # rewrite
    python3 testdata/gen/res_bundles.py --check   # exit 1 if anything differs
"""
import os
import re
import struct
import sys

from res_files import ab_map_payload, ab_version_payload, version_payload, wrap
from wire import put_file, put_seed_files

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(HERE, "..", "res")
SETTINGS = os.path.join(ROOT, "resources", "ab_stream_settings.h")


def settings():
    with open(SETTINGS, encoding="utf-8") as f:
        text = f.read()
    key = re.search(r'kKeyText = "([^"]*)"', text).group(1).encode("utf-8")
    skip = int(re.search(r"kSkipLength = (\d+)", text).group(1))
    assert len(key) == 13
    return key, skip


KEY, SKIP = settings()


def scramble(data):
    out = bytearray(data)
    k = len(KEY)
    p = 0
    while p < len(out) and p + k < len(out):
        for i in range(k):
            out[p + i] ^= KEY[i]
        p += k + SKIP
    return bytes(out)


def text(s):
    data = s.encode("utf-8")
    return struct.pack("<H", len(data)) + data


def names(items):
    return struct.pack("<I", len(items)) + b"".join(text(n) for n in items)


def entry(name, tag, payload):
    return text(name) + struct.pack("<BI", tag, len(payload)) + payload


def container(entries):
    return b"TVAB" + struct.pack("<I", len(entries)) + b"".join(entries)


def text_asset(name, body):
    return entry(name, 1, body.encode("utf-8"))


def texture(name, width, height, sprites=()):
    return entry(name, 2, struct.pack("<II", width, height) + names(list(sprites)))


def sprite(name, texture_name):
    return entry(name, 3, text(texture_name))


def material(name, shader, props):
    body = text(shader) + struct.pack("<I", len(props))
    for prop, value in props:
        body += text(prop) + struct.pack("<f", value)
    return entry(name, 4, body)


def timeline(name, ms):
    return entry(name, 5, struct.pack("<I", ms))


def template(name, document):
    return entry(name, 6, document.encode("utf-8"))


def sprite_font(name, texture_name, glyphs):
    return entry(name, 7, text(texture_name) + names(glyphs))


BUNDLES = {
    "ui_sprites": container([
        texture("UI/Icons/Sheet", 64, 32),
        sprite("UI/Icons/Star", "UI/Icons/Sheet"),
        sprite("UI/Icons/Moon", "UI/Icons/Loose"),
    ]),
    "ui_atlas": container([
        texture("UIAtlas/CommonUI/CommonUI.png", 256, 128, ["btn_ok", "btn_cancel", "frame"]),
    ]),
    "config_text": container([
        text_asset("Config/Json/Constant", '[{"ID":1,"Value":"\u5f00\u59cb"}]'),
    ]),
    "prefabs": container([
        template("Prefabs/Demo/Box", '{"name":"Box","children":[{"name":"Lid"}]}'),
    ]),
    "fonts": container([
        texture("PicFont/Num_Mul_Tex", 128, 16),
        sprite_font("PicFont/Num_Mul", "PicFont/Num_Mul_Tex", ["A_5", "A_+", "A_-"]),
    ]),
    "effects": container([
        material("Materials/ColorGray", "UI/Gray", [("_Amount", 0.5)]),
        timeline("Timelines/Intro", 1500),
    ]),
}

DAMAGED = {
    "short_length.bin": b"TVAB" + struct.pack("<I", 1) + text("Config/A") + struct.pack("<BI", 1, 40) + b"cut",
    "huge_count.bin": b"TVAB" + struct.pack("<I", 0xFFFFFFFF) + text_asset("Config/A", "x"),
    "dotdot_name.bin": container([text_asset("../escape", "x")]),
}


DEMO_ROOT = "Assets/ABResource/"


def start_form(form):
    """The start's form template as testdata/app/res keeps it, compacted."""
    import json
    with open(os.path.join(HERE, "..", "app", "res", "Prefabs", "UI", form + ".json"), encoding="utf-8") as f:
        return json.dumps(json.load(f), ensure_ascii=False, separators=(",", ":"))

# bundle name -> [(asset path with extension, entry)], entries named by
# their asset paths as the bundle build names them.
DEMO_BUNDLES = {
    "uiatlas_commonui": [
        ("UIAtlas/CommonUI/CommonUI.png",
         lambda n: texture(n, 256, 128, ["btn_ok", "btn_cancel", "frame"])),
    ],
    "ui_icons": [
        ("UI/Icons/Sheet.png", lambda n: texture(n, 64, 32)),
        ("UI/Icons/Star.png", lambda n: sprite(n, DEMO_ROOT + "UI/Icons/Sheet.png")),
    ],
    "config": [
        ("Config/Json/Constant.json", lambda n: text_asset(n, '{"ID":1,"Value":"start"}')),
    ],
    "prefabs": [
        ("Prefabs/Demo/Box.prefab",
         lambda n: template(n, '{"name":"Box","children":[{"name":"Lid"}]}')),
    ] + [
        # The forms of the start, the same templates the editor folder holds.
        ("Prefabs/UI/%s.prefab" % form, lambda n, form=form: template(n, start_form(form)))
        for form in ("UI_LoginPanelNew", "UI_MainPanel", "Home/PrayerAltarRenderer", "Login/LoginRenderer")
    ] + [
        # The loading panels' background.
        ("Image/UIBg/Login_Bg_Tex.png", lambda n: texture(n, 1080, 1920)),
        ("Image/UIBg/Login_Bg.png", lambda n: sprite(n, DEMO_ROOT + "Image/UIBg/Login_Bg_Tex.png")),
    ],
}

# What the shared usage component warms once the login panel shows, in
# the bundle set as in the editor folder (LOCAL_SPRITES below): the other
# common atlases, the number and emoji sprite fonts and the map units'
# day-night material.
DEMO_COMMON_ATLASES = [
    "Common_Frame/Common_Frame", "Common_Progress/Common_Progress",
    "Common_Windows_Bg/Common_Windows_Bg", "ItemIconAtlas/ItemIconAtlas", "Icon_Function/Icon_Function",
    "Icon_Function_Main/Icon_Function_Main", "Icon_Function_Home/Icon_Function_Home", "ChatEmoji/ChatEmoji",
    "ActivityIcon/ActivityIcon", "PlayerHeadIcon/PlayerHeadIcon", "UIBattleResult/UIBattleResult",
    "Home/Cattery/Cattery", "PersonStageUI/PersonStageUI", "EquipSkillIcon_Atlas/EquipSkillIcon_Atlas",
    "VPUI/VPUI", "BoxIcon/BoxIcon", "HeroAtlas/HeroAtlas", "UnionIcon/UnionIcon", "BattleUI/BattleUI",
    "ArtifactSkill_Atlas/ArtifactSkill_Atlas", "GiftPackIcon/GiftPackIcon",
]
DEMO_BUNDLES["uiatlas_common"] = [
    ("UIAtlas/%s.png" % atlas,
     lambda n, name=atlas.rsplit("/", 1)[1]: texture(n, 64, 32, [name + "_0", name + "_1"]))
    for atlas in DEMO_COMMON_ATLASES
]
DEMO_BUNDLES["shared"] = [
    ("PicFont/Num_Mul_Tex.png", lambda n: texture(n, 208, 16)),
    ("PicFont/Num_Mul.asset",
     lambda n: sprite_font(n, DEMO_ROOT + "PicFont/Num_Mul_Tex.png", ["A_%s" % c for c in "0123456789+-D"])),
    ("PicFont/ChatEmoji_Font_Tex.png", lambda n: texture(n, 96, 32)),
    ("PicFont/ChatEmoji_Font.asset",
     lambda n: sprite_font(n, DEMO_ROOT + "PicFont/ChatEmoji_Font_Tex.png", ["emoji_0", "emoji_1", "emoji_2"])),
    ("Materials/Map/MapUnitDayNightMat.mat",
     lambda n: material(n, "Map/UnitDayNight", [("_DayNight", 1.0)])),
]

# The editor folder of the start (testdata/app/res) holds the same
# background as a container of its own.
LOCAL_SPRITES = {
    "Image/UIBg/Login_Bg.asset": container([
        texture("Login_Bg_Tex", 1080, 1920),
        sprite("Login_Bg", "Login_Bg_Tex"),
    ]),
    # What the shared usage component warms once the login panel shows:
    # the number and emoji sprite fonts and the map units' day-night
    # material; the common atlases follow below.
    "PicFont/Num_Mul.asset": container([
        texture("Num_Mul_Tex", 208, 16),
        sprite_font("Num_Mul", "Num_Mul_Tex", ["A_%s" % c for c in "0123456789+-D"]),
    ]),
    "PicFont/ChatEmoji_Font.asset": container([
        texture("ChatEmoji_Font_Tex", 96, 32),
        sprite_font("ChatEmoji_Font", "ChatEmoji_Font_Tex", ["emoji_0", "emoji_1", "emoji_2"]),
    ]),
    "Materials/Map/MapUnitDayNightMat.asset": container([
        material("MapUnitDayNightMat", "Map/UnitDayNight", [("_DayNight", 1.0)]),
    ]),
    # What the entered game's home map asks for: the clouds' and the
    # building sites' materials and the home's own atlas.
    "Materials/Cloud_Outside.asset": container([material("Cloud_Outside", "Map/Cloud", [("_Alpha", 1.0)])]),
    "Materials/Map/MapCloudRenderer.asset": container([
        material("MapCloudRenderer", "Map/Cloud", [("_Alpha", 1.0)]),
    ]),
    "Materials/Map/BuildingConstruction.asset": container([
        material("BuildingConstruction", "Map/Construction", [("_Progress", 0.0)]),
    ]),
    "UIAtlas/MapSpriteAtlas/HomeAtlas.asset": container([texture("HomeAtlas", 64, 32, ["HomeAtlas_0", "HomeAtlas_1"])]),
}

# The common atlases the shared usage component loads for the login panel
# (resources/game_used_res_comp.cpp), one small sheet each.
for _atlas in ["CommonUI/CommonUI"] + DEMO_COMMON_ATLASES:
    _name = _atlas.rsplit("/", 1)[1]
    LOCAL_SPRITES["UIAtlas/%s.asset" % _atlas] = container([texture(_name, 64, 32, [_name + "_0", _name + "_1"])])


# The newer set on the resource server: one bundle changed, one added.
CDN_BUNDLES = dict(DEMO_BUNDLES)
CDN_BUNDLES["config"] = [
    ("Config/Json/Constant.json", lambda n: text_asset(n, '{"ID":1,"Value":"start, updated"}')),
]
CDN_BUNDLES["effects"] = [
    ("Materials/ColorGray.mat", lambda n: material(n, "UI/Gray", [("_Amount", 0.5)])),
]


def set_files(bundles, app_version, set_version, str_version, map_version):
    """The files of one bundle set: "bundle/<name>", "ABMap.dat",
    "ABVersion.dat" and "Version.dat"."""
    import hashlib
    files = {}
    infos = []
    records = []
    for bundle, assets in bundles.items():
        data = scramble(container([make(DEMO_ROOT + path) for path, make in assets]))
        files["bundle/" + bundle] = data
        infos.append((bundle, hashlib.md5(data).hexdigest(), len(data), False))
        records += [(DEMO_ROOT + path, bundle, []) for path, _ in assets]
    ab_map = wrap(ab_map_payload(records))
    files["ABMap.dat"] = ab_map
    files["ABVersion.dat"] = wrap(ab_version_payload("android", set_version, str_version, map_version,
                                                     len(ab_map), infos))
    files["Version.dat"] = wrap(version_payload("android", app_version))
    return files


def demo_files():
    return set_files(DEMO_BUNDLES, "1.0.0", "1", "1.0.0", "1")


def cdn_files():
    """The server's tree for clients of version 1.0.0."""
    files = set_files(CDN_BUNDLES, "1.0.1", "2", "1.0.1", "2")
    out = {}
    for name, data in files.items():
        if name == "Version.dat":
            out["1.0.0/android/version/" + name] = data
        else:
            out["1.0.0/android/AB/" + name] = data
    return out


def xor_cases():
    k, period = len(KEY), len(KEY) + SKIP
    cases = []
    for n in [0, 1, k - 1, k, k + 1, 2 * k + SKIP - 1, 2 * k + SKIP, 2 * k + SKIP + 1, 3 * period + 5]:
        data = bytes((7 * i + 3) % 256 for i in range(n))
        cases.append((f"len{n}", 0, b"", data))
    data = bytes((11 * i + 1) % 256 for i in range(k + 4))
    cases.append(("offset5", 5, bytes([0xEE] * (5 + len(data) + 3)), data))
    data = bytes((5 * i) % 256 for i in range(period + k + 1))
    cases.append(("offset2_two_blocks", 2, bytes([0x11] * (2 + len(data))), data))
    # Runs of several 128-byte strides, where the reader XORs whole words:
    # one ending in a scrambled block, one whose last block ends exactly at
    # the end, and two starting off a word boundary.
    for n in [5 * 128 + 20, 4 * 128 + k]:
        cases.append((f"len{n}", 0, b"", bytes((13 * i + 7) % 256 for i in range(n))))
    for offset in [7, 21]:
        data = bytes((3 * i + offset) % 256 for i in range(3 * 128 + 45))
        cases.append((f"offset{offset}_strides", offset, bytes([0x5A] * (offset + len(data) + 4)), data))
    lines = ["# Generated by testdata/gen/res_bundles.py; do not edit.",
             f"# key length {k}, skip {SKIP}: name offset array file expected"]
    for name, offset, before, data in cases:
        array = bytearray(before if before else bytes(len(data)))
        array[offset:offset + len(data)] = scramble(data)
        hexed = [b.hex().upper() if b else "-" for b in (bytes(before) if before else b"", data, bytes(array))]
        lines.append(f"{name} {offset} {hexed[0]} {hexed[1]} {hexed[2]}")
    return ("\n".join(lines) + "\n").encode("ascii")


def main(argv):
    status = put_seed_files(os.path.join(OUT, "bundles"), {n: scramble(b) for n, b in BUNDLES.items()}, argv)
    seeds = {n + ".bin": b for n, b in BUNDLES.items()}
    seeds.update(DAMAGED)
    status |= put_seed_files(os.path.join(OUT, "bundle_seeds"), seeds, argv)
    demo = demo_files()
    status |= put_seed_files(os.path.join(OUT, "demo", "bundle"),
                             {n[len("bundle/"):]: b for n, b in demo.items() if n.startswith("bundle/")}, argv)
    status |= put_seed_files(os.path.join(OUT, "demo"),
                             {n: b for n, b in demo.items() if not n.startswith("bundle/")}, argv)
    folders = {}
    for name, data in cdn_files().items():
        folder, base = os.path.split(name)
        folders.setdefault(folder, {})[base] = data
    for folder, files in sorted(folders.items()):
        status |= put_seed_files(os.path.join(OUT, "cdn", folder), files, argv)
    for name, data in LOCAL_SPRITES.items():
        path = os.path.join(HERE, "..", "app", "res", name)
        if "--check" not in argv:
            os.makedirs(os.path.dirname(path), exist_ok=True)
        if put_file(path, data, "--check" in argv):
            print("differs:", path)
            status = 1
    path = os.path.join(OUT, "xor_cases.txt")
    if put_file(path, xor_cases(), "--check" in argv):
        print("differs:", path)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
