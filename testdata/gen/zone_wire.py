"""Encoders shared by the zone's golden-byte generators, on top of wire.py:
tagged records and counted collections, the position forms of messages,
the nested records that many templates carry (LaunchEffect, LaunchSkill, LaunchBuff, LaunchSpell), each
from its field order in the format description, and the XML binding form's
element writer.

A "record" is tagged: s32 0 for none, else the s32 type id of its class and
its fields. A "collection" is an s32 count (-1 for none), then each entry.
An encoder takes a dict of field values and returns (type id, body);
with_defaults fills the fields a case leaves out.
"""

import math
import struct

from wire import boolean as b
from wire import f32, s32, u8, u16, u32, utf


def record(encode, value):
    """A tagged record: s32 0 for none, else its id and its fields."""
    if value is None:
        return s32(0)
    type_id, body = encode(value)
    return s32(type_id) + body


def collection(values, put):
    """s32 count (-1 for none), then put(value) for each value."""
    if values is None:
        return s32(-1)
    return s32(len(values)) + b"".join(put(v) for v in values)


def record_list(encode, values):
    return collection(values, lambda v: record(encode, v))


def s32_list(values):
    return collection(values, s32)


def utf_array(values):
    return collection(values, utf)


# ---- Positions and directions of messages ----


def single(v):
    """v rounded to the nearest float32."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


TWO_PI = single(6.2831855)


def pos(half, v):
    """A coordinate: the compact form is the integer part of v x 255 as
    u16 (wrapping), the full form f32."""
    if half:
        return u16(math.trunc(single(single(v) * 255.0)) & 0xFFFF)
    return f32(v)


def direction(half, d):
    """A direction: the compact form is the angle brought into 0..2pi,
    divided by 2pi and multiplied by 255, integer part, as u8; the full
    form f32 as it stands."""
    if not half:
        return f32(d)
    a = single(d)
    while a < 0:
        a = single(a + TWO_PI)
    while a >= TWO_PI:
        a = single(a - TWO_PI)
    return u8(math.trunc(single(single(a / TWO_PI) * 255.0)) & 0xFF)


def with_defaults(defaults, value):
    """The defaults with the case's values over them; a name the record does
    not have is an error."""
    merged = dict(defaults)
    for k in value:
        assert k in defaults, k
    merged.update(value)
    return merged


def properties(type_id):
    """A property block of the default factory, tagged: it has no fields, so
    its type id alone (0 for none)."""
    return s32(0) if type_id is None else s32(type_id)


# ---- LaunchEffect (0x4009) ----

EFFECT_DEFAULTS = {
    "SN": 0, "Name": None, "LaunchEffectTarget": 0, "LaunchEffectLayer": 0, "BindBody": False,
    "BindPartName": None, "IsBindTarget": True, "ScaleToBodySize": 0.0, "SoundName": None,
    "EarthQuakeMS": 0, "EarthQuakeXYZ": 0.0, "Tag": None, "CameraAnimation": None,
    "isSameUnitDirection": False, "isSameUnitTargetZ": False, "IsSameDirectionToPos": True,
    "BindScreen": False, "EffectTimeMS": 0, "IsLoop": False, "OffsetX": 0.0, "OffsetY": 0.0,
    "OffsetZ": 0.0, "isLinkEffect": False, "LinkEffectType": 0, "LineWidth": 0.5,
    "LinkFromUseFrameCount": 2, "TargetEffect": None, "LinkTargetEffect": None, "IsSceneCenter": False,
}


def effect(value):
    v = with_defaults(EFFECT_DEFAULTS, value)
    body = u32(v["SN"]) + utf(v["Name"]) + u8(v["LaunchEffectTarget"]) + u8(v["LaunchEffectLayer"])
    body += b(v["BindBody"]) + utf(v["BindPartName"]) + b(v["IsBindTarget"]) + f32(v["ScaleToBodySize"])
    body += utf(v["SoundName"]) + s32(v["EarthQuakeMS"]) + f32(v["EarthQuakeXYZ"]) + utf(v["Tag"])
    body += utf(v["CameraAnimation"]) + s32(v["EffectTimeMS"]) + b(v["IsLoop"])
    body += f32(v["OffsetX"]) + f32(v["OffsetY"]) + f32(v["OffsetZ"]) + b(v["isLinkEffect"])
    body += u8(v["LinkEffectType"]) + f32(v["LineWidth"]) + s32(v["LinkFromUseFrameCount"])
    body += record(effect, v["TargetEffect"]) + record(effect, v["LinkTargetEffect"])
    # The four late flags, in their own order.
    body += b(v["isSameUnitDirection"]) + b(v["IsSameDirectionToPos"]) + b(v["BindScreen"])
    body += b(v["isSameUnitTargetZ"]) + b(v["IsSceneCenter"])
    return 0x4009, body


# ---- LaunchSkill (0x400A), LaunchBuff (0x400C), LaunchSpell (0x400B) ----


def launch_skill(value):
    v = with_defaults({"SN": 0, "SkillID": 0, "Priority": 0, "AutoLaunch": True}, value)
    return 0x400A, u32(v["SN"]) + s32(v["SkillID"]) + s32(v["Priority"]) + b(v["AutoLaunch"])


def launch_buff(value):
    v = with_defaults({"SN": 0, "BuffID": 0, "LaunchPercent": 100.0}, value)
    return 0x400C, u32(v["SN"]) + s32(v["BuffID"]) + f32(v["LaunchPercent"])


LAUNCH_SPELL_DEFAULTS = {
    "SN": 0, "SpellID": 0, "FromSkillID": 0, "LaunchPercent": 100.0, "LaunchBySkillLv": False,
    "SpellLifeTimeMS": 0, "MaxAffectUnit": 0, "PType": 0, "Count": 1, "Angle": 0.0, "StartAngle": 0.0,
    "LauncherDirectionRangeMin": 0.0, "LauncherDirectionRangeMax": 0.0, "LauncherDirectionAngle": 0.0,
    "SenderUnit": 0, "FromUnitBody": True, "LaunchSpellHeight": 0.0, "LaunchSpellRadius": 0.0, "ChainLevel": 0,
    "IsAutoSeekingTarget": False, "SeekingTargetRange": 10.0, "SeekingTargetExpect": 0, "LifeBySender": False,
}


def launch_spell(value):
    v = with_defaults(LAUNCH_SPELL_DEFAULTS, value)
    body = u32(v["SN"]) + s32(v["SpellID"]) + s32(v["FromSkillID"]) + f32(v["LaunchPercent"])
    body += b(v["LaunchBySkillLv"]) + s32(v["SpellLifeTimeMS"]) + s32(v["MaxAffectUnit"]) + u8(v["PType"])
    body += s32(v["Count"]) + f32(v["Angle"]) + f32(v["StartAngle"]) + b(v["FromUnitBody"])
    body += f32(v["LaunchSpellHeight"]) + f32(v["LaunchSpellRadius"]) + s32(v["ChainLevel"])
    body += u8(v["SenderUnit"]) + f32(v["LauncherDirectionRangeMin"]) + f32(v["LauncherDirectionRangeMax"])
    body += f32(v["LauncherDirectionAngle"]) + b(v["IsAutoSeekingTarget"]) + f32(v["SeekingTargetRange"])
    body += u8(v["SeekingTargetExpect"])
    # TargetProperties in place: the default factory's block has no fields.
    body += b(v["LifeBySender"])
    return 0x400B, body


# ---- XML binding form ----


def escape(text, attribute=False):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    if attribute:
        text = text.replace('"', "&quot;")
    return text


class Element:
    """One element as the binding's writer gives it: two-space indentation,
    children on lines of their own, a text inline, "<name />" when empty."""

    def __init__(self, name, attrs=None, children=None, text=None):
        self.name = name
        self.attrs = attrs or []
        self.children = children or []
        self.text = text

    def render(self, depth, out):
        pad = "  " * depth
        attrs = "".join(f' {k}="{escape(v, True)}"' for k, v in self.attrs)
        if self.children:
            out.append(f"{pad}<{self.name}{attrs}>\n")
            for child in self.children:
                child.render(depth + 1, out)
            out.append(f"{pad}</{self.name}>\n")
        elif self.text:
            out.append(f"{pad}<{self.name}{attrs}>{escape(self.text)}</{self.name}>\n")
        else:
            out.append(f"{pad}<{self.name}{attrs} />\n")


def document(root):
    """The root element as a document: declaration, UTF-8, no byte-order mark."""
    out = ['<?xml version="1.0" encoding="utf-8"?>\n']
    root.render(0, out)
    return "".join(out).encode("utf-8")
