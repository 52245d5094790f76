#!/usr/bin/env python3
"""Writes the expected binary forms of the engine constants' records, the
team formation and the scene data records, from the records' own field
orders, into testdata/zone/scene/records.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_scene.py

One case per line, "name hex-bytes". A record written with its type id
("Ext") is an s32 id, 0 for none, then its fields.
"""

import os

from wire import blob, f32, s32, u8, utf, write_hex
from wire import boolean as b
from zone_wire import collection, effect

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "scene")

COLOR_GREEN = 0xFF00FF00
COLOR_DARK_GRAY = 0xFF404040


def argb(v):
    """An ARGB colour held in an s32 field."""
    return s32(v - (1 << 32) if v >= 1 << 31 else v)


# ---- Engine constants and zone info ----


def brush(value, is_block, name, desc="", tag=""):
    return argb(value) + b(is_block) + utf(name) + utf(desc) + utf(tag)


def terrain_definition(brushes):
    """s32 brush count, then each brush: s32 Value, bool IsBlock, UTF Name,
    UTF Desc, UTF Tag."""
    return s32(len(brushes)) + b"".join(brushes)


def zone_info(zone_id, xcount, ycount, cell_w, cell_h, cells):
    """Five s32 (ID, XCount, YCount, GridCellW, GridCellH), then the cells
    x-major: cells[x][y] for x, then y."""
    out = s32(zone_id) + s32(xcount) + s32(ycount) + s32(cell_w) + s32(cell_h)
    for x in range(xcount):
        for y in range(ycount):
            out += s32(cells[x][y])
    return out


def zone_var(sync, key, value_xml):
    """bool SyncToClient, UTF Key, the value as an XML block (-1: none)."""
    return b(sync) + utf(key) + blob(value_xml)


def team_formation(formation, spacing, each_row):
    """The formation as one byte, f32 SpacingSize, s32 SquareEachRowCount."""
    return u8(formation) + f32(spacing) + s32(each_row)


RANDOM, SQUARE, ROUND, CYCLE, BEEHIVE = range(5)

# ---- Scene data records ----

ZONE_INFO_ID = 0x4001
LAUNCH_EFFECT_ID = 0x4009
TEAM_FORMATION_ID = 0x410a
PLAYER_START_ID = 0x4401
SPAWN_UNIT_ABILITY_ID = 0x4402
SPAWN_UNIT_ID = 0x4403
UNIT_TRANSPORT_ID = 0x4404
SCENE_TRANSPORT_ID = 0x4405
SPAWN_ITEM_ABILITY_ID = 0x4406
SPAWN_ITEM_ID = 0x4407


def ext(type_id, body):
    """A tagged record: s32 type id, then the fields; None for none."""
    if body is None:
        return s32(0)
    return s32(type_id) + body


def launch_effect(sn, name):
    """The body of a LaunchEffect with every field at its default but the
    serial number and the name."""
    return effect({"SN": sn, "Name": name})[1]


def ability(name):
    """Every ability starts with UTF Name."""
    return utf(name)


def player_start(name, force, actor, level):
    return ability(name) + s32(force) + s32(actor) + s32(level)


def spawn_unit(template, level, percent):
    return s32(template) + s32(level) + f32(percent)


def spawn_unit_ability(a):
    """After Name: candidates as a record list, ids as an s32 list, UnitLevel,
    StartTimeDelayMS, IntervalMS, OnceCount, TotalLimit, AliveLimit (s32),
    WithoutAlive, u8 Force, UTF UnitName, UTF UnitTag, UTF StartPointName,
    s32 StartPathHoldMinTimeMS, StartPathHoldMaxTimeMS, f32 StartDirection,
    record SpawnEffect, record TFormation, bool ResetOnWithoutAlive."""
    return (ability(a["Name"])
            + collection(a["UnitTemplates"], lambda u: ext(SPAWN_UNIT_ID, u))
            + collection(a["UnitTemplatesID"], s32)
            + s32(a["UnitLevel"]) + s32(a["StartTimeDelayMS"]) + s32(a["IntervalMS"]) + s32(a["OnceCount"])
            + s32(a["TotalLimit"]) + s32(a["AliveLimit"]) + b(a["WithoutAlive"]) + u8(a["Force"])
            + utf(a["UnitName"]) + utf(a["UnitTag"]) + utf(a["StartPointName"])
            + s32(a["StartPathHoldMinTimeMS"]) + s32(a["StartPathHoldMaxTimeMS"]) + f32(a["StartDirection"])
            + ext(LAUNCH_EFFECT_ID, a["SpawnEffect"]) + ext(TEAM_FORMATION_ID, a["TFormation"])
            + b(a["ResetOnWithoutAlive"]))


def unit_transport(name, next_position, unit_type, any_type, force, any_force, effect):
    return (ability(name) + utf(next_position) + u8(unit_type) + b(any_type) + u8(force) + b(any_force)
            + ext(LAUNCH_EFFECT_ID, effect))


def scene_transport(name, scene_id, position, effect):
    return ability(name) + s32(scene_id) + utf(position) + ext(LAUNCH_EFFECT_ID, effect)


def spawn_item(template, percent):
    return s32(template) + f32(percent)


def spawn_item_ability(a):
    """After Name: candidates as a record list, StartTimeDelayMS, IntervalMS,
    OnceCount, TotalLimit, AliveLimit (s32), WithoutAlive, u8 Force, UTF
    UnitName, UTF UnitTag, record SpawnEffect, f32 StartDirection."""
    return (ability(a["Name"])
            + collection(a["ItemTemplates"], lambda i: ext(SPAWN_ITEM_ID, i))
            + s32(a["StartTimeDelayMS"]) + s32(a["IntervalMS"]) + s32(a["OnceCount"]) + s32(a["TotalLimit"])
            + s32(a["AliveLimit"]) + b(a["WithoutAlive"]) + u8(a["Force"]) + utf(a["UnitName"])
            + utf(a["UnitTag"]) + ext(LAUNCH_EFFECT_ID, a["SpawnEffect"]) + f32(a["StartDirection"]))


OBJECT_DEFAULTS = {"Name": None, "Alias": None, "X": 0.0, "Y": 0.0, "SavePath": None, "Color": COLOR_GREEN,
                   "Attributes": None, "Enable": True, "Script": None, "Tag": None}


def scene_object(o):
    """UTF Name, UTF Alias, f32 X, f32 Y, UTF SavePath, s32 Color, UTF array
    Attributes, bool Enable, UTF Script, UTF Tag."""
    o = {**OBJECT_DEFAULTS, **o}
    return (utf(o["Name"]) + utf(o["Alias"]) + f32(o["X"]) + f32(o["Y"]) + utf(o["SavePath"])
            + argb(o["Color"]) + collection(o["Attributes"], utf) + b(o["Enable"]) + utf(o["Script"])
            + utf(o["Tag"]))


def abilities(tagged):
    """The abilities of a placed object: a count and tagged records."""
    return collection(tagged, lambda t: t)


def region(o, shape, w, h, tagged):
    return scene_object(o) + s32(shape) + f32(w) + f32(h) + abilities(tagged)


def point(o, next_names, tagged):
    return scene_object(o) + collection(next_names, utf) + abilities(tagged)


def decoration(o, d, tagged):
    """After the object: s32 RegionType, f32 W, H, Height, StripDirection,
    bool Blockable, s32 BlockValue, f32 GridSizeW, GridSizeH, UTF
    ResourceID, ResourceID_Enabled, ResourceID_Disabled, AnimName, f32
    Direction, Scale, UTF SoundAmbient, the abilities."""
    return (scene_object(o) + s32(d["RegionType"]) + f32(d["W"]) + f32(d["H"]) + f32(d["Height"])
            + f32(d["StripDirection"]) + b(d["Blockable"]) + argb(d["BlockValue"]) + f32(d["GridSizeW"])
            + f32(d["GridSizeH"]) + utf(d["ResourceID"]) + utf(d["ResourceID_Enabled"])
            + utf(d["ResourceID_Disabled"]) + utf(d["AnimName"]) + f32(d["Direction"]) + f32(d["Scale"])
            + utf(d["SoundAmbient"]) + abilities(tagged))


def unit(o, template, level, force, direction, scale, tag, start, tagged):
    return (scene_object(o) + s32(template) + s32(level) + u8(force) + f32(direction) + f32(scale) + utf(tag)
            + utf(start) + abilities(tagged))


def item(o, template, force, direction, tagged):
    return scene_object(o) + s32(template) + u8(force) + f32(direction) + abilities(tagged)


def area(o, force, display_name, w, h, tagged):
    return scene_object(o) + u8(force) + utf(display_name) + f32(w) + f32(h) + abilities(tagged)


SIMPLE_SCENE_PROPERTIES_ID = 0x4606  # the default factory's block: no fields


def scene_header(h):
    """The scene's binary form is its header only: s32 ID, UTF BGM, s32
    TotalTimeLimitSEC, UTF Name, s32 MaxPlayer, s32 MaxUnit, f32
    LogicCoordinateDimensionSize, f32 ViewCoordinateDimensionSize, f32
    ClientSyncRange, then Properties as a tagged record."""
    return (s32(h["ID"]) + utf(h["BGM"]) + s32(h["TotalTimeLimitSEC"]) + utf(h["Name"]) + s32(h["MaxPlayer"])
            + s32(h["MaxUnit"]) + f32(h["LogicCoordinateDimensionSize"]) + f32(h["ViewCoordinateDimensionSize"])
            + f32(h["ClientSyncRange"]) + h["Properties"])


def terrain(xcount, ycount, cell_w, cell_h, info):
    """Four s32 (XCount, YCount, GridCellW, GridCellH), then the zone info
    as a tagged record."""
    return s32(xcount) + s32(ycount) + s32(cell_w) + s32(cell_h) + ext(ZONE_INFO_ID, info)


def cases():
    c = {}
    c["terrain_definition_default"] = terrain_definition([
        brush(0, False, "NULL"),
        brush(COLOR_GREEN, True, "Block"),
        brush(COLOR_DARK_GRAY, False, "Safe"),
    ])
    c["terrain_definition_empty"] = terrain_definition([])
    c["terrain_definition_duplicates"] = terrain_definition([
        brush(0xFF123456, True, "first", "d1", None),
        brush(0xFF123456, False, "second", None, "t2"),
    ])
    c["zone_info_2x3"] = zone_info(7, 2, 3, 32, 16, [[0, 1, -1], [255, COLOR_GREEN - (1 << 32), 2]])
    c["zone_info_0x5"] = zone_info(9, 0, 5, 8, 8, [])
    c["zone_var_no_value"] = zone_var(True, "hp", None)
    c["zone_var_empty_block"] = zone_var(False, "", b"")
    c["team_formation_default"] = team_formation(RANDOM, 5.0, 0)
    c["team_formation_beehive"] = team_formation(BEEHIVE, 2.5, 3)
    scene_cases(c)
    return c


def scene_cases(c):
    c["region_default"] = region({}, 1, 10.0, 10.0, [])
    c["region_rect"] = region(
        {"Name": "r1", "Alias": "入口", "X": 1.5, "Y": -2.0, "SavePath": "a/b", "Color": 0xFF112233,
         "Attributes": ["k=v", ""], "Enable": False, "Script": "s", "Tag": "t"},
        0, 4.0, 6.0,
        [ext(PLAYER_START_ID, player_start("p", 2, 7, 3)),
         ext(SCENE_TRANSPORT_ID, scene_transport(None, 12, "gate", None))])
    # A none entry of an ability list is left out on reading.
    c["region_none_ability"] = region({"Name": "r2"}, 1, 10.0, 10.0,
                                      [s32(0), ext(PLAYER_START_ID, player_start("q", 1, 1, 0))])
    c["point"] = point({"Name": "p1", "X": 3.0, "Y": 4.0}, ["p2", "p3"], [])
    c["decoration"] = decoration(
        {"Name": "wall"},
        {"RegionType": 2, "W": 8.0, "H": 1.0, "Height": 3.0, "StripDirection": 0.5, "Blockable": True,
         "BlockValue": 0xFF404040, "GridSizeW": 2.0, "GridSizeH": 1.0, "ResourceID": "m/wall",
         "ResourceID_Enabled": "fx/on", "ResourceID_Disabled": "fx/off", "AnimName": "idle",
         "Direction": 1.25, "Scale": 2.0, "SoundAmbient": "snd/wind"},
        [])
    c["unit"] = unit({"Name": "boss", "Tag": "b"}, 1001, 5, 2, 3.0, 1.5, "elite", "p1", [])
    c["item"] = item({"Name": "chest"}, 2001, 1, -1.0, [])
    c["area"] = area({"Name": "zone"}, 3, "安全区", 20.0, 5.0, [])
    c["player_start"] = player_start("start", 2, 7, 3)
    c["spawn_unit_ability"] = spawn_unit_ability({
        "Name": "wave", "UnitTemplates": [spawn_unit(1001, 2, 50.0), None], "UnitTemplatesID": [5, 6],
        "UnitLevel": 4, "StartTimeDelayMS": 100, "IntervalMS": 2000, "OnceCount": 3, "TotalLimit": 9,
        "AliveLimit": 6, "WithoutAlive": True, "Force": 2, "UnitName": "gob", "UnitTag": "mob",
        "StartPointName": "p1", "StartPathHoldMinTimeMS": 10, "StartPathHoldMaxTimeMS": 20,
        "StartDirection": 1.5, "SpawnEffect": launch_effect(0x1234, "fx/spawn"),
        "TFormation": team_formation(SQUARE, 3.0, 4), "ResetOnWithoutAlive": True})
    c["spawn_unit_ability_default"] = spawn_unit_ability({
        "Name": None, "UnitTemplates": [], "UnitTemplatesID": [], "UnitLevel": 0, "StartTimeDelayMS": 0,
        "IntervalMS": 5000, "OnceCount": 5, "TotalLimit": 0, "AliveLimit": 0, "WithoutAlive": False,
        "Force": 0, "UnitName": None, "UnitTag": None, "StartPointName": None, "StartPathHoldMinTimeMS": 0,
        "StartPathHoldMaxTimeMS": 0, "StartDirection": -1.0, "SpawnEffect": None, "TFormation": None,
        "ResetOnWithoutAlive": False})
    c["unit_transport"] = unit_transport("tp", "p9", 3, True, 2, False, None)
    c["unit_transport_default"] = unit_transport(None, None, 1, False, 0, False, None)
    c["scene_transport"] = scene_transport("door", 12, "gate", launch_effect(0x1235, "fx/door"))
    c["spawn_item_ability"] = spawn_item_ability({
        "Name": "loot", "ItemTemplates": [spawn_item(2001, 25.0), spawn_item(2002, 100.0)],
        "StartTimeDelayMS": 1, "IntervalMS": 2, "OnceCount": 3, "TotalLimit": 4, "AliveLimit": 5,
        "WithoutAlive": True, "Force": 6, "UnitName": "box", "UnitTag": "tag", "SpawnEffect": None,
        "StartDirection": 0.25})
    c["terrain_2x2"] = terrain(2, 2, 16, 16, zone_info(0, 2, 2, 16, 16, [[0, 255], [1, -1]]))
    # The counts before the zone info do not count when reading.
    c["terrain_counts_differ"] = terrain(9, 9, 1, 1, zone_info(0, 3, 1, 8, 4, [[1], [2], [3]]))
    c["terrain_no_info"] = terrain(4, 3, 16, 8, None)
    c["scene_header"] = scene_header({
        "ID": 7, "BGM": "bgm/battle", "TotalTimeLimitSEC": 300, "Name": "山谷", "MaxPlayer": 4, "MaxUnit": 40,
        "LogicCoordinateDimensionSize": 2.0, "ViewCoordinateDimensionSize": 0.5, "ClientSyncRange": 30.0,
        "Properties": ext(SIMPLE_SCENE_PROPERTIES_ID, b"")})
    c["scene_header_default"] = scene_header({
        "ID": 0, "BGM": None, "TotalTimeLimitSEC": 0, "Name": None, "MaxPlayer": 10, "MaxUnit": 10000,
        "LogicCoordinateDimensionSize": 1.0, "ViewCoordinateDimensionSize": 1.0, "ClientSyncRange": 20.0,
        "Properties": s32(0)})


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "records.hex"), "zone_scene.py", cases())


if __name__ == "__main__":
    main()
