#!/usr/bin/env python3
"""Writes the expected binary forms of the unit template, the unit trigger
and unit event templates, the unit trigger events and the unit event
scripts, from the field orders of their format description, into
testdata/zone/units/units.hex.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/zone_units.py

Every case is one tagged record: the s32 type id of its class, then its
fields. A "record" field is tagged the same way (s32 0 for none); a "list"
is an s32 count (-1 for none) and then each entry as a record. Serial-
numbered records start with their u32 serial number. The values of each
case are given by field name below; the C++ tests build the same values
field by field.

A unit event script writes its four parts as XML text blocks: the part's
object in the XML binding form (declaration, two-space indentation, one
child element per non-null public field in name order, lists with
"element_type" and one "element" per item), UTF-8 without a byte-order
mark, as an s32 byte count (-1 for none) and the bytes.
"""

import os

from wire import boolean as b
from wire import blob, f32, s32, u8, utf, write_hex
from zone_wire import (Element, document, effect, launch_buff, launch_skill, launch_spell, properties, record,
                       record_list, with_defaults)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone", "units")


# The default factory's block: a type id and no fields.
SIMPLE_UNIT_PROPERTIES = 0x4600


# ---- Unit trigger events ----

# NumericComparisonOP
EQUAL, NOT_EQUAL, LESS_THAN, LESS_THAN_OR_EQUAL, GREATER_THAN, GREATER_THAN_OR_EQUAL = range(6)
# AttackType
NORMAL_ATTACK, SPELL_ATTACK, SKILL_ATTACK, BUFF_ATTACK, ALL_ATTACK = range(5)


def trigger_event(value):
    """(class, {fields}) -> the class's id and its fields in wire order."""
    cls, v = value
    if cls == "OnDamageHpChanged":
        return 0x4201, s32(v["OP"]) + s32(v["ExpectHP"])
    if cls == "OnDamageHpPctChanged":
        return 0x4202, s32(v["OP"]) + f32(v["ExpectHP_Pct"])
    if cls == "OnDamageTrigger":
        return 0x4203, f32(v["Percent"])
    if cls == "OnAttackTrigger":
        # The type goes first although it is declared second.
        return 0x4204, s32(v["AType"]) + f32(v["Percent"])
    if cls == "OnMPChangedTrigger":
        return 0x4205, s32(v["OP"]) + s32(v["ExpectMP"])
    if cls == "OnUnitHasBuffTrigger":
        return 0x4206, s32(v["BuffTemplateID"])
    if cls == "OnUnitLaunchSkillTrigger":
        return 0x4207, s32(v["OP"]) + s32(v["SkillTemplateID"]) + s32(v["ExpectCount"])
    raise ValueError(cls)


HP_CHANGED = ("OnDamageHpChanged", {"OP": GREATER_THAN, "ExpectHP": 500})
HP_PCT_CHANGED = ("OnDamageHpPctChanged", {"OP": LESS_THAN_OR_EQUAL, "ExpectHP_Pct": 25.5})
DAMAGE = ("OnDamageTrigger", {"Percent": 30.5})
ATTACK = ("OnAttackTrigger", {"Percent": 30.0, "AType": SKILL_ATTACK})
MP_CHANGED = ("OnMPChangedTrigger", {"OP": EQUAL, "ExpectMP": 40})
HAS_BUFF = ("OnUnitHasBuffTrigger", {"BuffTemplateID": 4001})
LAUNCH_SKILL_COUNT = ("OnUnitLaunchSkillTrigger", {"OP": GREATER_THAN_OR_EQUAL, "SkillTemplateID": 2001,
                                                   "ExpectCount": 3})


# ---- UnitTriggerTemplate (0x4010) ----

UNIT_TRIGGER_DEFAULTS = {
    "EditorPath": None, "ID": 0, "Name": None, "CoolDownTimeMS": 10000, "Triggers": [],
    "DoSkill": None, "DoBuff": None, "DoSpell": None, "DoEffect": None,
}


def unit_trigger(value):
    """CanLanuchCount, TriggerCondition and Properties are not written."""
    v = with_defaults(UNIT_TRIGGER_DEFAULTS, value)
    body = utf(v["EditorPath"]) + s32(v["ID"]) + utf(v["Name"]) + s32(v["CoolDownTimeMS"])
    body += record_list(trigger_event, v["Triggers"])
    body += record(launch_skill, v["DoSkill"]) + record(launch_buff, v["DoBuff"])
    body += record(launch_spell, v["DoSpell"]) + record(effect, v["DoEffect"])
    return 0x4010, body


UNIT_TRIGGER = {
    "EditorPath": "triggers/901", "ID": 901, "Name": "狂怒", "CoolDownTimeMS": 2500,
    "Triggers": [HP_PCT_CHANGED, ATTACK],
    "DoSkill": {"SN": 2101, "SkillID": 2002, "Priority": 7, "AutoLaunch": False},
    "DoBuff": {"SN": 2102, "BuffID": 4002, "LaunchPercent": 50.0},
    "DoSpell": {"SN": 2103, "SpellID": 3002, "FromSkillID": 2002, "PType": 3, "Count": 3, "Angle": 1.5,
                "SenderUnit": 1, "SeekingTargetExpect": 4, "LifeBySender": True},
    "DoEffect": {"SN": 2104, "Name": "fx/rage"},
}

# A list whose second entry is none, and one without a list: read only.
UNIT_TRIGGER_NONE_ENTRY = {"ID": 902, "Triggers": [DAMAGE, None, HAS_BUFF]}
UNIT_TRIGGER_NO_LIST = {"ID": 903, "Triggers": None}


# ---- UnitEvent (0x4502) and UnitEventTemplate (0x4015) ----

EVENT_TRIGGER_NS = "CommonAI.Zone.ZoneEditor.EventTrigger."

# The four parts: class short name, element base class of their Datas list.
PARTS = [
    ("UnitLocalVars", "LocalVar"),
    ("UnitTriggers", "AbstractTrigger"),
    ("UnitConditions", "AbstractCondition"),
    ("UnitActions", "AbstractAction"),
]


def part_xml(short, element_base, elements):
    """One part as its XML text; elements: list of (class, fields) of
    event-trigger objects, fields as (name, text) in name order, or
    an Element for a field holding an expression."""
    items = [Element("element", [("type", EVENT_TRIGGER_NS + cls)],
                     [k if isinstance(k, Element) else Element(k[0], text=k[1]) for k in kids])
             for cls, kids in elements]
    datas = Element("Datas", [("element_type", EVENT_TRIGGER_NS + element_base)], items)
    return document(Element(short, [("type", "CommonAI.Zone.UnitEvent+" + short)], [datas]))


UNIT_EVENT_DEFAULTS = {
    "Name": "Unnamed", "Active": True, "Comment": "", "SavePath": None, "DelayTimeMS": 0,
    "LocalVars": [], "Triggers": [], "Conditions": [], "Actions": [],
}


def unit_event(value):
    v = with_defaults(UNIT_EVENT_DEFAULTS, value)
    body = utf(v["Name"]) + b(v["Active"]) + utf(v["Comment"]) + utf(v["SavePath"]) + s32(v["DelayTimeMS"])
    for (short, base), field in zip(PARTS, ("LocalVars", "Triggers", "Conditions", "Actions")):
        elements = v[field]
        body += blob(None if elements is None else part_xml(short, base, elements))
    return 0x4502, body


# The kinds a new script starts with; only the action has fields (the
# triggering unit, the buff template id 0).
STARTER_TRIGGER = ("BindingUnitDamaged", [])
STARTER_CONDITION = ("AlwaysTrue", [])
STARTER_ACTION = ("UnitAddBuffAction", [("BuffTemplateID", "0"),
                                        Element("Unit", [("type", EVENT_TRIGGER_NS + "UnitValue+Trigging")])])

UNIT_EVENT_NEW = {
    "Triggers": [STARTER_TRIGGER], "Conditions": [STARTER_CONDITION], "Actions": [STARTER_ACTION],
}

UNIT_EVENT_NONE_PARTS = {
    "Name": "开场", "Active": False, "Comment": "first <hit>", "SavePath": "boss/phase1", "DelayTimeMS": 1500,
    "LocalVars": None, "Triggers": None, "Conditions": None, "Actions": None,
}

UNIT_EVENT_EMPTY_PARTS = {"Name": "idle", "SavePath": ""}

UNIT_EVENT_TEMPLATE_DEFAULTS = {"EditorPath": None, "ID": 0, "Name": None, "Events": []}


def unit_event_template(value):
    v = with_defaults(UNIT_EVENT_TEMPLATE_DEFAULTS, value)
    body = utf(v["EditorPath"]) + s32(v["ID"]) + utf(v["Name"]) + record_list(unit_event, v["Events"])
    return 0x4015, body


UNIT_EVENT_TEMPLATE = {
    "EditorPath": "events/601", "ID": 601, "Name": "首领", "Events": [UNIT_EVENT_NONE_PARTS, UNIT_EVENT_EMPTY_PARTS],
}


# ---- UnitInfo (0x4002): the binary subset only ----

UNIT_INFO_DEFAULTS = {
    "UType": 3, "IsKillByLauncherDead": False, "ID": 0, "Name": None, "IsElite": False,
    "SummonIsRealyUnit": False, "FileName": None, "BigSkillBg": None,
    "SpawnEffect": None, "DeadEffect": None, "DamageEffect": None,
    "BodyScale": 1.0, "BodyHeight": 0.0, "BodySize": 1.0, "BodyHitSize": 1.0, "GuardRange": 100.0,
    "MoveSpeedSEC": 6.0, "IsMoveable": True, "IsCanBeTarget": True,
    "BaseSkillID": None, "Skills": [], "LaunchSpellHeight": 0.0, "LaunchSpellRadius": 0.0,
    "DeadLaunchSpell": None, "LifeTimeMS": 0, "Properties": None,
}


def unit_info(value):
    v = with_defaults(UNIT_INFO_DEFAULTS, value)
    body = u8(v["UType"]) + b(v["IsKillByLauncherDead"]) + s32(v["ID"]) + utf(v["Name"])
    body += b(v["IsElite"]) + b(v["SummonIsRealyUnit"]) + utf(v["FileName"]) + utf(v["BigSkillBg"])
    body += record(effect, v["SpawnEffect"]) + record(effect, v["DeadEffect"]) + record(effect, v["DamageEffect"])
    for name in ("BodyScale", "BodyHeight", "BodySize", "BodyHitSize", "GuardRange", "MoveSpeedSEC"):
        body += f32(v[name])
    body += b(v["IsMoveable"]) + b(v["IsCanBeTarget"])
    body += record(launch_skill, v["BaseSkillID"]) + record_list(launch_skill, v["Skills"])
    body += f32(v["LaunchSpellHeight"]) + f32(v["LaunchSpellRadius"])
    body += record(launch_spell, v["DeadLaunchSpell"]) + s32(v["LifeTimeMS"])
    body += properties(v["Properties"])
    return 0x4002, body


UNIT_INFO = {
    "UType": 5, "IsKillByLauncherDead": True, "ID": 1201, "Name": "火焰元素", "IsElite": True,
    "SummonIsRealyUnit": True, "FileName": "units/fire", "BigSkillBg": "bg/fire",
    "SpawnEffect": {"SN": 3101, "Name": "fx/spawn"},
    "DeadEffect": {"SN": 3102, "Name": "fx/dead", "LaunchEffectTarget": 1},
    "DamageEffect": {"SN": 3105, "Name": "fx/hurt", "EffectTimeMS": 300},
    "BodyScale": 1.25, "BodyHeight": 2.5, "BodySize": 0.75, "BodyHitSize": 0.5, "GuardRange": 8.0,
    "MoveSpeedSEC": 3.5, "IsMoveable": False, "IsCanBeTarget": False,
    "BaseSkillID": {"SN": 3106, "SkillID": 2001},
    "Skills": [{"SN": 3107, "SkillID": 2002, "Priority": 2}, {"SN": 3108, "SkillID": 2003, "AutoLaunch": False}],
    "LaunchSpellHeight": 1.5, "LaunchSpellRadius": 0.25,
    "DeadLaunchSpell": {"SN": 3109, "SpellID": 3003, "LaunchPercent": 75.0, "PType": 7},
    "LifeTimeMS": 20000, "Properties": SIMPLE_UNIT_PROPERTIES,
}

UNIT_INFO_BARE = {"ID": 1202, "BaseSkillID": None, "Skills": None, "Properties": None}


def cases():
    return {
        "on_damage_hp_changed": record(trigger_event, HP_CHANGED),
        "on_damage_hp_pct_changed": record(trigger_event, HP_PCT_CHANGED),
        "on_damage_trigger": record(trigger_event, DAMAGE),
        "on_attack_trigger": record(trigger_event, ATTACK),
        "on_mp_changed_trigger": record(trigger_event, MP_CHANGED),
        "on_unit_has_buff_trigger": record(trigger_event, HAS_BUFF),
        "on_unit_launch_skill_trigger": record(trigger_event, LAUNCH_SKILL_COUNT),
        "unit_trigger_template": record(unit_trigger, UNIT_TRIGGER),
        "unit_trigger_template_default": record(unit_trigger, {}),
        "unit_trigger_template_none_entry": record(unit_trigger, UNIT_TRIGGER_NONE_ENTRY),
        "unit_trigger_template_no_list": record(unit_trigger, UNIT_TRIGGER_NO_LIST),
        "unit_event_new": record(unit_event, UNIT_EVENT_NEW),
        "unit_event_none_parts": record(unit_event, UNIT_EVENT_NONE_PARTS),
        "unit_event_empty_parts": record(unit_event, UNIT_EVENT_EMPTY_PARTS),
        "unit_event_template": record(unit_event_template, UNIT_EVENT_TEMPLATE),
        "unit_info": record(unit_info, UNIT_INFO),
        "unit_info_bare": record(unit_info, UNIT_INFO_BARE),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_hex(os.path.join(OUT, "units.hex"), "zone_units.py", cases())


if __name__ == "__main__":
    main()
