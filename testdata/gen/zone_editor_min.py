#!/usr/bin/env python3
"""Writes the small zone editor data root twice, from one table of values:

    testdata/zone/editor_min/      the XML form (every file the loader reads)
    testdata/zone/editor_min_bin/  the binary twin (templates at name.xml.xml,
                                   terrain definitions at terrain_definition.xml,
                                   the scene header at scenes/1.xml.bin and
                                   scenes/1.xml.xml, text files as they are)

Both come from the records built in data() below. The XML files are the
object binding's form as its writer gives it: root element = the class's
short name with "type" = its full name, one child per non-null public
field in name order, then the "property." children; floats with two
decimals, booleans True/False, enums by member name. The binary files are
an s32 type id, then the record's fields in its binary order; fields that a
binary form leaves out are simply not written (testdata/zone/README.md
lists them).

Run by hand after a change of the data or of a format; the output is
committed:
    python3 testdata/gen/zone_editor_min.py          # rewrite both roots
    python3 testdata/gen/zone_editor_min.py --check  # fail if the files differ
"""

import functools
import math
import os
import struct
import sys
from decimal import ROUND_HALF_UP, Decimal

from wire import boolean, f32, s32, u8, u32, utf
from zone_wire import Element, collection, document, s32_list, utf_array

HERE = os.path.dirname(os.path.abspath(__file__))
ZONE_DIR = os.path.normpath(os.path.join(HERE, "..", "zone"))
XML_ROOT = "editor_min"
BIN_ROOT = "editor_min_bin"

ZONE = "CommonAI.Zone."
INST = "CommonAI.Zone.Instance."
EDIT = "CommonAI.Zone.ZoneEditor."

# ---- Member kinds ----

S32, U32, U8, F32, BOOL, STR, REC = "int32", "uint32", "uint8", "float32", "bool", "string", "rec"


def enum(name):
    return ("enum", name)


def list_of(element_full_name):
    return ("list", element_full_name)


STR_ARRAY = ("array", "string")
REQUIRED = object()  # a member every record of the table must set itself

ENUMS = {
    "UnitInfo+UnitType": {"TYPE_PLAYER": 1, "TYPE_NPC": 2, "TYPE_MONSTER": 3, "TYPE_PET": 4, "TYPE_SUMMON": 5,
                          "TYPE_BUILDING": 6, "TYPE_MANUAL": 7, "TYPE_TRIGGER": 8, "TYPE_NEUTRALITY": 9},
    "SkillTemplate+CastTarget": {"Enemy": 0, "Alias": 1, "Self": 2, "PetForMaster": 3, "EveryOne": 4, "NA": 5,
                                 "AlliesExcludeSelf": 6, "AlliesIncludeSelf": 7, "EveryOneExcludeSelf": 8,
                                 "SceneValidArea": 9},
    "SkillTemplate+SelectRange": {"NA": 0, "Round": 1, "Line": 2, "Rect": 3, "Fan": 4},
    "SpellTemplate+MotionType": {"Immovability": 1, "Straight": 2, "Missile": 3, "AOE": 4, "Binding": 6,
                                 "BindingTarget": 7, "Cannon": 8, "SelectTarget": 9, "SeekerMissile": 10,
                                 "AOE_Binding": 11, "AOE_BindingTarget": 12, "SeekerSelectTarget": 13, "Chain": 14,
                                 "SelectLauncher": 15, "Yoyo": 16, "MorePointLocus": 17,
                                 "ImmovabilityByStartPos": 18, "Rebound": 19},
    "SpellTemplate+Shape": {"Round": 0, "Fan": 1, "Strip": 2, "StripRay": 3, "StripRayTouchEnd": 4,
                            "LineToTarget": 5, "Circle": 6, "LineToStart": 7, "RectStrip": 12, "RectStripRay": 13,
                            "WideStrip": 14},
    "SpellTemplate+AoeMotionType": {"Linear": 0, "Sine": 1},
    "SpellTemplate+SeekingExpect": {"Random": 0, "Nearest": 1, "Farthest": 2, "RandomIgnoreInChain": 3,
                                    "NearestIgnoreInChain": 4, "FarthestIgnoreInChain": 5, "CustomTargetSelect": 6},
    "LaunchSpell+PosType": {"POS_TYPE_DEFAULT_SINGLE": 0, "POS_TYPE_RANDOM_FOR_SPELL": 1, "POS_TYPE_CYCLE": 2,
                            "POS_TYPE_FAN": 3, "POS_TYPE_RANDOM_DIRECTION": 4, "POS_TYPE_RANDOM_UNIT": 5,
                            "POS_TYPE_TARGET_SELECT": 6, "POS_TYPE_IMMOVABILITY": 7,
                            "POS_TYPE_LAUNCHER_DIRECTION": 8, "POS_TYPE_SCENE_POS": 9},
    "LaunchSpell+LaunchSpllSenderUnit": {"Sender": 0, "Launcher": 1, "DamagedUnit": 2},
    "AttackProp+HitMoveType": {"BySenderPosition": 0, "BySenderDirection": 1, "BySenderLeftRight": 2,
                               "ToSenderCenter": 3, "ToSenderBodySize": 4, "ToDamageSourceDirection": 5,
                               "ToLauncherBodySize": 6},
    "LaunchEffectTarget": {"Unit": 0, "Scene": 1},
    "LaunchEffectLayer": {"Layer_Ground": 0, "Layer_Body": 1, "Layer_Upper": 2, "Layer_Top": 3},
    "LinkEffectType": {"Straight": 0, "FromTo": 1},
    "RegionData+Shape": {"RECTANGLE": 0, "ROUND": 1},
}

COLOR_GREEN = -16711936  # 0xFF00FF00 as s32
COLOR_DARK_GRAY = -12566464  # 0xFF404040 as s32

# ---- Classes: full name, type id, public fields in declaration order ----


class Cls:
    def __init__(self, key, full, type_id, fields, serial=False, editor_path=False):
        self.key = key
        self.full = full
        self.short = full.rsplit(".", 1)[-1]
        self.type_id = type_id
        self.fields = fields  # [(name, kind, default)]
        self.serial = serial
        self.editor_path = editor_path

    def properties(self):
        names = []
        if self.editor_path:
            names.append("EditorPath")
        if self.serial:
            names.append("SerialNumber")
        return names


CLASSES = {}


def define(key, full, type_id, fields, **kw):
    CLASSES[key] = Cls(key, full, type_id, fields, **kw)


def block(kind):
    return lambda: R(kind)


# Property blocks of the default factory: no fields, zero bytes.
SIMPLE_BLOCK_IDS = {
    "SimpleUnitProperties": 0x4600,
    "SimpleSkillProperties": 0x4601,
    "SimpleSpellProperties": 0x4602,
    "SimpleBuffProperties": 0x4603,
    "SimpleItemProperties": 0x4604,
    "SimpleUnitTriggerProperties": 0x4605,
    "SimpleSceneProperties": 0x4606,
    "SimpleAttackProperties": 0x4607,
    "SimpleTargetProperties": 0x4608,
}
for _name, _id in SIMPLE_BLOCK_IDS.items():
    define(_name, INST + _name, _id, [])
define("SimpleCFG", INST + "SimpleCFG", None, [])

define("Config", ZONE + "Config", 0x4000, [
    ("SYSTEM_FPS", S32, 30),
    ("GLOBAL_GRAVITY", F32, 9.8),
    ("GLOBAL_MOVE_IMPACT_DEPTH", U32, 10),
    ("CLIENT_UNIT_MOVE_MODIFY_MAX_RANGE", F32, 20),
    ("OBJECT_MOVE_TO_MIN_STEP_SEC", F32, 0.3),
    ("UNIT_MOVE_TO_NORMAL_STEP_SEC", F32, 1),
    ("OBJECT_ATTACK_RANGE_INCLUDE_BODYSIZE", BOOL, False),
    ("OBJECT_NONE_TOUCH", BOOL, False),
    ("PLAYER_NONE_TOUCH", BOOL, True),
    ("OBJECT_CHECK_BLOCK_SIZE", F32, 0.5),
    ("PET_FOLLOW_DISTANCE_MIN", F32, 2),
    ("PET_FOLLOW_DISTANCE_MAX", F32, 5),
    ("PET_FOLLOW_DISTANCE_LIMIT", F32, 15),
    ("UNIT_TURN_SPEED_SEC", F32, 3.14),
    ("UNIT_CAN_WHIPLASH_BODY", BOOL, False),
    ("UNIT_SKILL_CDMS", S32, 2000),
    ("UNIT_ACTION_NORMAL_SPEED", F32, 1),
    ("OBJECT_DAMAGE_FLY_ZSPEED_SEC", F32, 10),
    ("OBJECT_DAMAGE_FLY_SPEED_SEC", F32, 10),
    ("OBJECT_DAMAGE_FLY_SPEED_ADD", F32, 0),
    ("OBJECT_DAMAGE_FLY_SPEED_ACC", F32, 0),
    ("OBJECT_DAMAGE_FLY_ARGS_FACTOR_PCT", F32, 0),
    ("OBJECT_DAMAGE_TIME_MS", S32, 1000),
    ("AI_FOLLOW_AND_ATTACK_HOLD_TIME_MS", S32, 1000),
    ("AI_FOLLOW_AND_ATTACK_ADJUST_ESCAPE_PCT", F32, 50),
    ("AI_VIEW_TRIGGER_CHECK_TIME_MS", S32, 1000),
    ("AI_MOVE_AI_HOLD_TIME_MS", S32, 1000),
    ("AI_NPC_CHECK_IN_GUARD_LIMIT_TIME_MS", S32, 500),
    ("AI_NPC_ATTACK_IDLE_SCATTER_PCT", F32, 25),
])

define("TerrainDefinitionMap+MapBlockBrush", ZONE + "TerrainDefinitionMap+MapBlockBrush", None, [
    ("Value", S32, COLOR_GREEN),
    ("IsBlock", BOOL, True),
    ("Name", STR, ""),
    ("Desc", STR, ""),
    ("Tag", STR, ""),
])
define("TerrainDefinitionMap", ZONE + "TerrainDefinitionMap", 0x410B, [
    ("Brushes", list_of(ZONE + "TerrainDefinitionMap+MapBlockBrush"), REQUIRED),
])

define("LaunchEffect", ZONE + "LaunchEffect", 0x4009, [
    ("Name", STR, None),
    ("LaunchEffectTarget", enum("LaunchEffectTarget"), "Unit"),
    ("LaunchEffectLayer", enum("LaunchEffectLayer"), "Layer_Ground"),
    ("BindBody", BOOL, False),
    ("BindPartName", STR, None),
    ("IsBindTarget", BOOL, True),
    ("ScaleToBodySize", F32, 0),
    ("SoundName", STR, None),
    ("EarthQuakeMS", S32, 0),
    ("EarthQuakeXYZ", F32, 0),
    ("Tag", STR, None),
    ("CameraAnimation", STR, None),
    ("isSameUnitDirection", BOOL, False),
    ("isSameUnitTargetZ", BOOL, False),
    ("IsSameDirectionToPos", BOOL, True),
    ("BindScreen", BOOL, False),
    ("EffectTimeMS", S32, 0),
    ("IsLoop", BOOL, False),
    ("OffsetX", F32, 0),
    ("OffsetY", F32, 0),
    ("OffsetZ", F32, 0),
    ("isLinkEffect", BOOL, False),
    ("LinkEffectType", enum("LinkEffectType"), "Straight"),
    ("LineWidth", F32, 0.5),
    ("LinkFromUseFrameCount", S32, 2),
    ("TargetEffect", REC, None),
    ("LinkTargetEffect", REC, None),
    ("IsSceneCenter", BOOL, False),
    ("RealyOffsetZ", F32, 0),
], serial=True)

define("LaunchSkill", ZONE + "LaunchSkill", 0x400A, [
    ("SkillID", S32, 0),
    ("Priority", S32, 0),
    ("AutoLaunch", BOOL, True),
], serial=True)

define("LaunchBuff", ZONE + "LaunchBuff", 0x400C, [
    ("BuffID", S32, 0),
    ("LaunchPercent", F32, 100),
], serial=True)

define("LaunchSpell", ZONE + "LaunchSpell", 0x400B, [
    ("SpellID", S32, 0),
    ("FromSkillID", S32, 0),
    ("LaunchPercent", F32, 100),
    ("LaunchBySkillLv", BOOL, False),
    ("SpellLifeTimeMS", S32, 0),
    ("MaxAffectUnit", S32, 0),
    ("PType", enum("LaunchSpell+PosType"), "POS_TYPE_DEFAULT_SINGLE"),
    ("Count", S32, 1),
    ("Angle", F32, 0),
    ("StartAngle", F32, 0),
    ("LauncherDirectionRangeMin", F32, 0),
    ("LauncherDirectionRangeMax", F32, 0),
    ("LauncherDirectionAngle", F32, 0),
    ("SenderUnit", enum("LaunchSpell+LaunchSpllSenderUnit"), "Sender"),
    ("FromUnitBody", BOOL, True),
    ("LaunchSpellHeight", F32, 0),
    ("LaunchSpellRadius", F32, 0),
    ("ChainLevel", S32, 0),
    ("IsAutoSeekingTarget", BOOL, False),
    ("SeekingTargetRange", F32, 10),
    ("SeekingTargetExpect", enum("SpellTemplate+SeekingExpect"), "Random"),
    ("TargetProperties", REC, block("SimpleTargetProperties")),
    ("LifeBySender", BOOL, False),
], serial=True)

define("AttackProp", ZONE + "AttackProp", 0x4008, [
    ("Attack", S32, 0),
    ("MaskDamage", BOOL, False),
    ("MaskHitFly", BOOL, False),
    ("MaskKnockDown", BOOL, False),
    ("MaskMustHit", BOOL, False),
    ("MaskMustCritical", BOOL, False),
    ("Weight", S32, 1),
    ("KnockOutTimeMS", S32, 0),
    ("DamageActionName", STR, None),
    ("IsDamageProtect", BOOL, False),
    ("HitMove", REC, None),
    ("HitMoveMType", enum("AttackProp+HitMoveType"), "BySenderPosition"),
    ("HitMoveBodyAttack", REC, None),
    ("HitMoveBodyAttackSize", F32, 1),
    ("FlyFallenDownAttack", REC, None),
    ("Effect", REC, None),
    ("TargetEffects", list_of(ZONE + "LaunchEffect"), list),
    ("Buff", REC, None),
    ("Spell", REC, None),
    ("CrushPercent", F32, 0),
    ("CrushEffect", REC, None),
    ("StopFrameMS", S32, 0),
    ("StopFrameAction", STR, None),
    ("Properties", REC, block("SimpleAttackProperties")),
], serial=True)

define("UnitActionData+KeyFrame", ZONE + "UnitActionData+KeyFrame", 0x4104, [
    ("FrameMS", S32, 0),
    ("Spell", REC, None),
    ("Effects", list_of(ZONE + "LaunchEffect"), list),
    ("Attack", REC, None),
    ("SelfBuff", REC, None),
    ("Move", REC, None),
    ("Blink", REC, None),
    ("ChangeStatus", REC, None),
])

define("UnitActionData", ZONE + "UnitActionData", 0x4004, [
    ("TotalTimeMS", S32, 0),
    ("ActionName", STR, None),
    ("ActionEffectFileName", STR, None),
    ("IsCycAction", BOOL, False),
    ("IsCancelable", BOOL, False),
    ("IsCancelableBySkill", BOOL, False),
    ("IsNoneBlock", BOOL, False),
    ("IsNoneTouch", BOOL, False),
    ("IsFaceToTarget", BOOL, False),
    ("IsInvisible", BOOL, False),
    ("IsControlMoveable", BOOL, False),
    ("IsControlFaceable", BOOL, False),
    ("OverrideAttackShape", REC, None),
    ("KeyFrames", list_of(ZONE + "UnitActionData+KeyFrame"), list),
    ("BodyHit", REC, None),
    ("BodyHitSize", F32, 0),
    ("BodyHitNextAction", BOOL, False),
    ("IsChargeByBodyHit", BOOL, False),
    ("ChargSpeedSEC", F32, 10),
    ("ChargTimeMS", S32, 33),
    ("IsMoveToTarget", BOOL, False),
    ("MoveToTargetSpeedSEC", F32, 10),
    ("MoveToTargetMinIntervalDistance", F32, 0),
    ("IsJumpToTarget", BOOL, False),
    ("JumpToTargetHeightZ", F32, 3),
    ("BodyBlockOnAttackRange", BOOL, False),
])

define("SkillTemplate", ZONE + "SkillTemplate", 0x4003, [
    ("ID", S32, 0),
    ("Name", STR, None),
    ("CoolDownMS", S32, 30),
    ("FirstCoolDown", BOOL, False),
    ("FirstCoolDownPercent", F32, 1),
    ("IconName", STR, None),
    ("ActionQueue", list_of(ZONE + "UnitActionData"), list),
    ("IsCoolDownWithAction", BOOL, False),
    ("IsCounter", BOOL, False),
    ("ActionPriority", S32, 0),
    ("ActionSpeedRate", F32, 1),
    ("BodyScale", F32, 1),
    ("IsManuallyCancelable", BOOL, False),
    ("IsSingleAction", BOOL, False),
    ("SingleActionCoolDownMS", S32, 500),
    ("AttackRange", F32, 3),
    ("AttackAngle", F32, 0),
    ("AttackMustBeInRange", BOOL, True),
    ("AttackKeepRange", F32, 0),
    ("IsDresserSkill", BOOL, True),
    ("IsLaunchBody", BOOL, True),
    ("ChantTimeMS", S32, 0),
    ("ExpectTarget", enum("SkillTemplate+CastTarget"), "Enemy"),
    ("IsSelectRange", BOOL, False),
    ("SelectRangeType", enum("SkillTemplate+SelectRange"), "NA"),
    ("SelectRangeSize", F32, 0),
    ("CostHP", S32, 0),
    ("CostMP", S32, 0),
    ("Properties", REC, block("SimpleSkillProperties")),
], editor_path=True)

define("SpellTemplate+KeyFrame", ZONE + "SpellTemplate+KeyFrame", 0x4105, [
    ("FrameMS", S32, 0),
    ("Effects", list_of(ZONE + "LaunchEffect"), list),
    ("Spell", REC, None),
    ("Attack", REC, None),
    ("Summon", REC, None),
])

define("SpellTemplate", ZONE + "SpellTemplate", 0x4005, [
    ("ID", S32, 0),
    ("Name", STR, None),
    ("LifeTimeMS", S32, 1000),
    ("ClientVisible", BOOL, True),
    ("BodyShape", enum("SpellTemplate+Shape"), "Round"),
    ("BodySize", F32, 1),
    ("FanAngle", F32, 0),
    ("RectWide", F32, 1),
    ("Distance", F32, 10),
    ("BodyHeight", F32, 0),
    ("MType", enum("SpellTemplate+MotionType"), "Straight"),
    ("StraightPenetrate", BOOL, False),
    ("MSpeedSEC", F32, 9),
    ("MSpeedAdd", F32, 0),
    ("MSpeedAcc", F32, 0),
    ("MSpeed_MAX", F32, 100),
    ("MSpeed_MIN", F32, -100),
    ("TimeMSYoyoForward", S32, 0),
    ("TimeMSYoyoWait", S32, 0),
    ("MorePointLocusTimeMS", S32, 0),
    ("MorePointLocusRadius", F32, 1),
    ("AOEMType", enum("SpellTemplate+AoeMotionType"), "Linear"),
    ("RotateSpeedSEC", F32, 0),
    ("ParabolaHeight", F32, 0),
    ("ParabolaMaxDistance", F32, 0),
    ("SeekingRange", F32, 10),
    ("SeekingCooldownMS", S32, 1000),
    ("SeekingTurningAngleSEC", F32, 3),
    ("SeekingExpectTarget", enum("SpellTemplate+SeekingExpect"), "Random"),
    ("IsBindingOrbit", BOOL, False),
    ("OrbitDistance", F32, 0),
    ("IsBindingDirection", BOOL, False),
    ("MaxAffectUnit", S32, 0),
    ("HitOnExplosion", BOOL, False),
    ("HitOnExplosionKeyFrame", REC, None),
    ("HitOnTargetExplosion", BOOL, False),
    ("HitIntervalMS", S32, 0),
    ("HitIntervalKeyFrame", REC, None),
    ("FirstHitEnabled", BOOL, True),
    ("KeyFrames", list_of(ZONE + "SpellTemplate+KeyFrame"), list),
    ("EndIntervalKeyFrame", REC, None),
    ("FileName", STR, None),
    ("FileNameSpawn", STR, None),
    ("FileNameDestory", STR, None),
    ("IsCycAnim", BOOL, True),
    ("EffectLayer", enum("LaunchEffectLayer"), "Layer_Ground"),
    ("OffsetZ", F32, 0),
    ("FileBodyScale", F32, 1),
    ("SameDirection", BOOL, True),
    ("UseLaunchOffset", BOOL, True),
    ("StartAngle", F32, 0),
    ("OffsettAngle", F32, 0),
    ("TargetEffects", list_of(ZONE + "LaunchEffect"), list),
    ("ExpectTarget", enum("SkillTemplate+CastTarget"), "Enemy"),
    ("RemoveOnBindingUncontrollable", BOOL, False),
    ("RemoveOnBindingSkillOver", BOOL, False),
    ("StopBindingSkillOnRemoved", BOOL, False),
    ("Properties", REC, block("SimpleSpellProperties")),
    ("TargetProperties", REC, block("SimpleTargetProperties")),
], editor_path=True)

define("BuffTemplate+KeyFrame", ZONE + "BuffTemplate+KeyFrame", 0x4106, [
    ("FrameMS", S32, 0),
    ("Effects", list_of(ZONE + "LaunchEffect"), list),
    ("Spell", REC, None),
    ("Attack", REC, None),
    ("Item", REC, None),
    ("Energy", REC, None),
])

define("BuffTemplate", ZONE + "BuffTemplate", 0x4006, [
    ("ID", S32, 0),
    ("Name", STR, None),
    ("IconName", STR, None),
    ("ClientVisible", BOOL, True),
    ("LifeTimeMS", S32, 0),
    ("HitIntervalMS", S32, 0),
    ("FirstTimeEnable", BOOL, True),
    ("HitKeyFrame", REC, None),
    ("KeyFrames", list_of(ZONE + "BuffTemplate+KeyFrame"), list),
    ("EndKeyFrame", REC, None),
    ("IsHarmful", BOOL, False),
    ("IsCancelBySelf", BOOL, False),
    ("IsDuplicating", BOOL, False),
    ("IsRemoveOnSenderRemoved", BOOL, False),
    ("LockStateAction", STR, None),
    ("IsNoneBlock", BOOL, False),
    ("IsInvisible", BOOL, False),
    ("IsInvincible", BOOL, False),
    ("IsSilent", BOOL, False),
    ("MakeStun", BOOL, False),
    ("IsLink", BOOL, False),
    ("UnitTrigger", REC, None),
    ("MakeAvatar", BOOL, False),
    ("UnitFileName", STR, None),
    ("UnitChangeSkills", BOOL, False),
    ("UnitBaseSkillID", REC, None),
    ("UnitSkills", list_of(ZONE + "LaunchSkill"), list),
    ("UnitKeepSkillsID", list_of(S32), list),
    ("IsOverlay", BOOL, False),
    ("MaxOverlay", U8, 1),
    ("IsPassive", BOOL, False),
    ("BindingEffectList", list_of(ZONE + "LaunchEffect"), list),
    ("OverlayBindingEffect", list_of(ZONE + "LaunchEffect"), list),
    ("ExclusiveCatgory", S32, 0),
    ("ExclusivePriority", S32, 0),
    ("Properties", REC, block("SimpleBuffProperties")),
    ("Attributes", STR_ARRAY, None),
], editor_path=True)

define("UnitInfo", ZONE + "UnitInfo", 0x4002, [
    ("UType", enum("UnitInfo+UnitType"), "TYPE_MONSTER"),
    ("IsKillByLauncherDead", BOOL, False),
    ("ID", S32, 0),
    ("Name", STR, None),
    ("IsElite", BOOL, False),
    ("SummonIsRealyUnit", BOOL, False),
    ("FileName", STR, None),
    ("BigSkillBg", STR, None),
    ("SpawnEffect", REC, None),
    ("DeadEffect", REC, None),
    ("RemovedEffect", REC, None),
    ("CrushEffect", REC, None),
    ("DamageEffect", REC, None),
    ("BodyScale", F32, 1),
    ("BodyHeight", F32, 0),
    ("BodySize", F32, 1),
    ("BodyHitSize", F32, 1),
    ("GuardRange", F32, 100),
    ("GuardRangeLimit", F32, 0),
    ("GuardRangeGroup", F32, 5),
    ("RecoveryIntervalMS", S32, 1000),
    ("HealthRecoveryPoint", S32, 0),
    ("ManaRecoveryPoint", S32, 0),
    ("Weight", S32, 1),
    ("IsMoveable", BOOL, True),
    ("IsTurnable", BOOL, True),
    ("IsCanBeTarget", BOOL, True),
    ("MoveSpeedSEC", F32, 6),
    ("TurnSpeedSEC", F32, math.nan),
    ("DamageTimeMS", S32, 10),
    ("BaseSkillID", REC, REQUIRED),  # a new LaunchSkill would draw a serial of its own
    ("Skills", list_of(ZONE + "LaunchSkill"), list),
    ("Triggers", list_of(ZONE + "LaunchTrigger"), list),
    ("LaunchSpellHeight", F32, 0),
    ("LaunchSpellRadius", F32, 0),
    ("DeadLaunchSpell", REC, None),
    ("HealthPoint", S32, 100),
    ("ManaPoint", S32, 100),
    ("StaminaPoint", S32, 100),
    ("GenExp", S32, 0),
    ("DropItemsSet", list_of(ZONE + "DropItemList"), list),
    ("DropMoney", S32, 0),
    ("InventorySize", S32, 1),
    ("InventoryList", list_of(ZONE + "InventoryItem"), list),
    ("LifeTimeMS", S32, 0),
    ("SpawnTimeMS", S32, 0),
    ("DeadTimeMS", S32, 0),
    ("RebirthTimeMS", S32, 0),
    ("UserTag", STR, None),
    ("IsDynamic", BOOL, False),
    ("Events", list_of(S32), list),
    ("Properties", REC, block("SimpleUnitProperties")),
    ("Attributes", STR_ARRAY, None),
], editor_path=True)

# Scene records. The placed objects share the fields of the scene object base.
SCENE_OBJECT_FIELDS = [
    ("Name", STR, None),
    ("Alias", STR, None),
    ("X", F32, 0),
    ("Y", F32, 0),
    ("SavePath", STR, None),
    ("Color", S32, COLOR_GREEN),
    ("Attributes", STR_ARRAY, None),
    ("Enable", BOOL, True),
    ("Script", STR, None),
    ("Tag", STR, None),
]

define("PlayerStartAbilityData", EDIT + "PlayerStartAbilityData", 0x4401, [
    ("Name", STR, None),
    ("START_Force", S32, 0),
    ("TestActorTemplateID", S32, 1),
    ("TestActorLevel", S32, 0),
])

define("RegionData", EDIT + "RegionData", 0x4301, SCENE_OBJECT_FIELDS + [
    ("RegionType", enum("RegionData+Shape"), "ROUND"),
    ("W", F32, 10),
    ("H", F32, 10),
    ("Abilities", list_of(EDIT + "RegionAbilityData"), list),
])

define("UnitData", EDIT + "UnitData", 0x4304, SCENE_OBJECT_FIELDS + [
    ("UnitTemplateID", S32, 0),
    ("UnitLevel", S32, 0),
    ("Force", U8, 0),
    ("Direction", F32, 0),
    ("Scale", F32, 1),
    ("UnitTag", STR, None),
    ("StartPointName", STR, None),
    ("Abilities", list_of(EDIT + "UnitAbilityData"), list),
])

define("TerrainData", EDIT + "TerrainData", 0x4310, [
    ("XCount", S32, 1),
    ("YCount", S32, 1),
    ("GridCellW", S32, 32),
    ("GridCellH", S32, 32),
    ("TerrainTextData", STR, None),
])

define("SceneData", EDIT + "SceneData", 0x4300, [
    ("ID", S32, 0),
    ("FileName", STR, None),
    ("BGM", STR, None),
    ("TotalTimeLimitSEC", S32, 0),
    ("ResourceProperty", STR, None),
    ("Name", STR, None),
    ("Desc", STR, None),
    ("Attributes", STR_ARRAY, None),
    ("Terrain", REC, block("TerrainData")),
    ("MaxPlayer", S32, 10),
    ("MaxUnit", S32, 10000),
    ("RemoveUnitOnDisconnect", BOOL, False),
    ("ClientSyncRange", F32, 20),
    ("LogicCoordinateDimensionSize", F32, 1),
    ("ViewCoordinateDimensionSize", F32, 1),
    ("DefaultUnitLevel", S32, 0),
    ("Points", list_of(EDIT + "PointData"), list),
    ("Regions", list_of(EDIT + "RegionData"), list),
    ("Decorations", list_of(EDIT + "DecorationData"), list),
    ("Units", list_of(EDIT + "UnitData"), list),
    ("Items", list_of(EDIT + "ItemData"), list),
    ("Areas", list_of(EDIT + "AreaData"), list),
    ("Abilities", list_of(EDIT + "SceneAbilityData"), list),
    ("Script", STR, None),
    ("Events", list_of(EDIT + "ZoneEvent"), list),
    ("EnvironmentVars", list_of(ZONE + "ZoneVar"), list),
    ("Properties", REC, block("SimpleSceneProperties")),
], editor_path=True)


class R:
    """One record of the table: every public member at its constructor
    default unless given. Serial-numbered records must name their serial,
    so that both forms carry the same one."""

    def __init__(self, key, **values):
        self.cls = CLASSES[key]
        self.values = {}
        for name, _kind, default in self.cls.fields:
            if name in values:
                self.values[name] = values.pop(name)
            elif default is REQUIRED:
                raise ValueError(f"{key}.{name} must be given")
            else:
                self.values[name] = default() if callable(default) else default
        self.props = {}
        for name in self.cls.properties():
            self.props[name] = values.pop(name, None)
        if self.cls.serial and self.props["SerialNumber"] is None:
            raise ValueError(f"{key} needs a SerialNumber")
        if values:
            raise ValueError(f"{key} has no members {sorted(values)}")

    def __getitem__(self, name):
        if name in self.values:
            return self.values[name]
        return self.props[name]


# ---- The table ----

SIZE = 16
WALL = (7, 8)  # columns of the wall
GAP = (3, 4)  # rows where the wall is open
SAFE = (range(1, 4), range(7, 10))  # a patch of the non-blocking "Safe" brush


def terrain_matrix():
    """cells[x][y]: the wall with its gap, and the safe patch round the start."""
    cells = [[0] * SIZE for _ in range(SIZE)]
    for x in WALL:
        for y in range(SIZE):
            if y not in GAP:
                cells[x][y] = COLOR_GREEN
    for x in SAFE[0]:
        for y in SAFE[1]:
            cells[x][y] = COLOR_DARK_GRAY
    return cells


def terrain_text(cells):
    """A leading line break, then per row "{" cells in upper-case hex "},"."""
    xcount, ycount = len(cells), len(cells[0])
    out = "\n"
    for y in range(ycount):
        out += "{" + ",".join(format(cells[x][y] & 0xFFFFFFFF, "X") for x in range(xcount)) + "},\n"
    return out


def data():
    config = R("Config", UNIT_SKILL_CDMS=1500, UNIT_TURN_SPEED_SEC=6.28)

    brushes = R("TerrainDefinitionMap", Brushes=[
        R("TerrainDefinitionMap+MapBlockBrush", Value=0, IsBlock=False, Name="NULL", Desc="open ground"),
        R("TerrainDefinitionMap+MapBlockBrush", Value=COLOR_GREEN, IsBlock=True, Name="Block", Desc="wall"),
        R("TerrainDefinitionMap+MapBlockBrush", Value=COLOR_DARK_GRAY, IsBlock=False, Name="Safe",
          Desc="safe ground"),
    ])

    knight = R("UnitInfo", UType="TYPE_PLAYER", ID=1001, Name="Knight", FileName="knight",
               BodySize=0.5, BodyHitSize=0.5, MoveSpeedSEC=3, HealthPoint=500,
               BaseSkillID=R("LaunchSkill", SkillID=2001, SerialNumber=105),
               EditorPath="units/1001")
    goblin = R("UnitInfo", UType="TYPE_MONSTER", ID=1002, Name="Goblin", FileName="goblin",
               GuardRange=4, HealthPoint=120, DeadTimeMS=1000, DropMoney=5,
               BaseSkillID=R("LaunchSkill", SkillID=2001, SerialNumber=106),
               EditorPath="units/1002")

    shoot = R("SkillTemplate", ID=2001, Name="Shoot", IconName="skill_shoot", CoolDownMS=1000, AttackRange=3,
              ExpectTarget="Enemy",
              ActionQueue=[R("UnitActionData", TotalTimeMS=600, ActionName="attack", KeyFrames=[
                  R("UnitActionData+KeyFrame", FrameMS=300,
                    Spell=R("LaunchSpell", SpellID=3001, FromSkillID=2001, SerialNumber=101)),
              ])],
              EditorPath="skills/2001")

    bolt = R("SpellTemplate", ID=3001, Name="Bolt", MType="Missile", BodyShape="Round", BodySize=0.3,
             MSpeedSEC=9, LifeTimeMS=2000, ExpectTarget="Enemy", FileName="spell_bolt",
             HitIntervalKeyFrame=R("SpellTemplate+KeyFrame", FrameMS=0,
                                   Attack=R("AttackProp", Attack=20, MaskDamage=True,
                                            Buff=R("LaunchBuff", BuffID=4001, LaunchPercent=100,
                                                   SerialNumber=107),
                                            SerialNumber=102),
                                   Effects=[R("LaunchEffect", Name="hit_fx", SerialNumber=103)]),
             EditorPath="spells/3001")

    burn = R("BuffTemplate", ID=4001, Name="Burn", LifeTimeMS=3000, HitIntervalMS=1000, FirstTimeEnable=True,
             IsHarmful=True,
             HitKeyFrame=R("BuffTemplate+KeyFrame", FrameMS=0,
                           Attack=R("AttackProp", Attack=5, SerialNumber=104)),
             EditorPath="buffs/4001")

    arena = R("SceneData", ID=1, Name="Arena", MaxUnit=40, BGM="bgm_arena",
              Terrain=R("TerrainData", XCount=SIZE, YCount=SIZE, GridCellW=1, GridCellH=1,
                        TerrainTextData=terrain_text(terrain_matrix())),
              Units=[
                  R("UnitData", Name="hero", UnitTemplateID=1001, Force=0, X=2.5, Y=8.5, Direction=0, Enable=True),
                  R("UnitData", Name="gob1", UnitTemplateID=1002, Force=1, X=13.5, Y=8.5, Direction=3.14,
                    Alias="Boss", Attributes=["hp = 10", "a=b=c"]),
              ],
              Regions=[
                  R("RegionData", Name="start", RegionType="ROUND", W=4, H=4, X=2.5, Y=8.5, Abilities=[
                      R("PlayerStartAbilityData", Name="p0", START_Force=0, TestActorTemplateID=1001),
                  ]),
              ],
              EditorPath="scenes/1")

    return {
        "config": config,
        "config_ext": R("SimpleCFG"),
        "terrain_definition": brushes,
        "units": [("Knight", knight), ("Goblin", goblin)],
        "skills": [("Shoot", shoot)],
        "spells": [("Bolt", bolt)],
        "buffs": [("Burn", burn)],
        "items": [],
        "scenes": [("Arena", arena)],
    }


VER_TEXT = "1.0.3\n2024-05-01\n"
LOC_CSV = '"CommonAI.Zone.UnitInfo",1001,"Name;",Chevalier\n'
KINDS = ("units", "skills", "spells", "buffs", "items", "scenes")

# ---- XML binding form ----


def name_weight(c):
    o = ord(c)
    if o < 0x80:
        if "A" <= c <= "Z":
            return (2, ord(c.lower()))
        if "a" <= c <= "z":
            return (2, o)
        if "0" <= c <= "9":
            return (1, o)
        return (0, o)  # punctuation, '_' and blanks first
    return (3, o)


def compare_names(a, b):
    """The system's name order: letters without regard to case, lower case
    first on a tie, a prefix before longer names, '_' before digits before
    letters."""
    case_order = 0
    for ca, cb in zip(a, b):
        wa, wb = name_weight(ca), name_weight(cb)
        if wa != wb:
            return -1 if wa < wb else 1
        if case_order == 0 and ca != cb:
            case_order = 1 if "A" <= ca <= "Z" else -1
    if len(a) != len(b):
        return -1 if len(a) < len(b) else 1
    return case_order


def sorted_names(names):
    return sorted(names, key=functools.cmp_to_key(compare_names))


def text_f32(v):
    """Two decimals of the single-precision value, halves away from zero."""
    if math.isnan(v):
        return "NaN"
    x = struct.unpack("<f", struct.pack("<f", v))[0]
    return str(Decimal(x).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))


def text_of(kind, value):
    if kind == BOOL:
        return "True" if value else "False"
    if kind == F32:
        return text_f32(value)
    if kind in (S32, U32, U8):
        return str(int(value))
    if kind == STR or (isinstance(kind, tuple) and kind[0] == "enum"):
        return value
    raise ValueError(kind)


def record_element(name, rec):
    e = Element(name, [("type", rec.cls.full)])
    kinds = {n: k for n, k, _ in rec.cls.fields}
    for field in sorted_names(kinds):
        value = rec.values[field]
        if value is not None:
            e.children.append(value_element(field, kinds[field], value))
    for prop in sorted_names(rec.cls.properties()):
        value = rec.props[prop]
        if value is not None:
            kind = U32 if prop == "SerialNumber" else STR
            e.children.append(value_element("property." + prop, kind, value))
    return e


def value_element(name, kind, value):
    if kind == REC:
        return record_element(name, value)
    if isinstance(kind, tuple) and kind[0] == "list":
        element_type = kind[1]
        e = Element(name, [("element_type", element_type)])
        for item in value:
            if isinstance(item, R):
                e.children.append(record_element("element", item))
            else:
                e.children.append(Element("element", text=text_of(element_type, item)))
        return e
    if kind == STR_ARRAY:
        attrs = [("type", "string[]"), ("element_type", "string"), ("rank", "1"), ("ranges", str(len(value)))]
        return Element(name, attrs, [Element("element", text=item) for item in value])
    return Element(name, text=text_of(kind, value))


def xml_document(rec):
    return document(record_element(rec.cls.short, rec))


# ---- Binary form ----


def ext(rec):
    """A record with its type id; 0 for none."""
    if rec is None:
        return s32(0)
    assert rec.cls.type_id, rec.cls.key
    return s32(rec.cls.type_id) + fields(rec)


def ext_list(items):
    """s32 count (-1 for none), then each entry as a record."""
    return collection(items, ext)


def enum8(rec, name):
    kind = dict((n, k) for n, k, _ in rec.cls.fields)[name]
    return u8(ENUMS[kind[1]][rec[name]])


def in_place(rec):
    """A property block written without its type id (the target blocks)."""
    return fields(rec)


def put(rec, layout):
    """Writes rec's members in the order of `layout`: (encoder, member name)."""
    return b"".join(enc(rec, name) for enc, name in layout)


# Member encoders, one letter each so the layouts read like the field lists:
# I s32, F f32, B bool, T UTF, E record with type id, L list of records,
# N one-byte enum, P block in place, SN serial number, EP editor path.
I = lambda r, n: s32(r[n])  # noqa: E731
F = lambda r, n: f32(r[n])  # noqa: E731
B = lambda r, n: boolean(r[n])  # noqa: E731
T = lambda r, n: utf(r[n])  # noqa: E731
E = lambda r, n: ext(r[n])  # noqa: E731
L = lambda r, n: ext_list(r[n])  # noqa: E731
N = enum8
P = lambda r, n: in_place(r[n])  # noqa: E731
SN = lambda r, n: u32(r.props["SerialNumber"])  # noqa: E731
EP = lambda r, n: utf(r.props["EditorPath"])  # noqa: E731


BINARY_LAYOUTS = {
    "TerrainDefinitionMap+MapBlockBrush": [(I, "Value"), (B, "IsBlock"), (T, "Name"), (T, "Desc"), (T, "Tag")],
    "LaunchEffect": [
        (SN, None), (T, "Name"), (N, "LaunchEffectTarget"), (N, "LaunchEffectLayer"), (B, "BindBody"),
        (T, "BindPartName"), (B, "IsBindTarget"), (F, "ScaleToBodySize"), (T, "SoundName"),
        (I, "EarthQuakeMS"), (F, "EarthQuakeXYZ"), (T, "Tag"), (T, "CameraAnimation"), (I, "EffectTimeMS"),
        (B, "IsLoop"), (F, "OffsetX"), (F, "OffsetY"), (F, "OffsetZ"), (B, "isLinkEffect"),
        (N, "LinkEffectType"), (F, "LineWidth"), (I, "LinkFromUseFrameCount"), (E, "TargetEffect"),
        (E, "LinkTargetEffect"), (B, "isSameUnitDirection"), (B, "IsSameDirectionToPos"), (B, "BindScreen"),
        (B, "isSameUnitTargetZ"), (B, "IsSceneCenter"),
    ],
    "LaunchSkill": [(SN, None), (I, "SkillID"), (I, "Priority"), (B, "AutoLaunch")],
    "LaunchBuff": [(SN, None), (I, "BuffID"), (F, "LaunchPercent")],
    "LaunchSpell": [
        (SN, None), (I, "SpellID"), (I, "FromSkillID"), (F, "LaunchPercent"), (B, "LaunchBySkillLv"),
        (I, "SpellLifeTimeMS"), (I, "MaxAffectUnit"), (N, "PType"), (I, "Count"), (F, "Angle"),
        (F, "StartAngle"), (B, "FromUnitBody"), (F, "LaunchSpellHeight"), (F, "LaunchSpellRadius"),
        (I, "ChainLevel"), (N, "SenderUnit"), (F, "LauncherDirectionRangeMin"),
        (F, "LauncherDirectionRangeMax"), (F, "LauncherDirectionAngle"), (B, "IsAutoSeekingTarget"),
        (F, "SeekingTargetRange"), (N, "SeekingTargetExpect"), (P, "TargetProperties"), (B, "LifeBySender"),
    ],
    "AttackProp": [
        (SN, None), (I, "Attack"), (B, "MaskDamage"), (B, "MaskHitFly"), (B, "MaskKnockDown"),
        (B, "MaskMustHit"), (B, "MaskMustCritical"), (I, "Weight"), (I, "KnockOutTimeMS"),
        (B, "IsDamageProtect"), (T, "DamageActionName"), (E, "Effect"), (L, "TargetEffects"), (E, "Buff"),
        (E, "Spell"), (E, "HitMove"), (N, "HitMoveMType"), (E, "HitMoveBodyAttack"),
        (F, "HitMoveBodyAttackSize"), (E, "FlyFallenDownAttack"), (I, "StopFrameMS"), (T, "StopFrameAction"),
        (F, "CrushPercent"), (E, "CrushEffect"), (E, "Properties"),
    ],
    "UnitActionData+KeyFrame": [
        (I, "FrameMS"), (E, "Spell"), (L, "Effects"), (E, "Attack"), (E, "SelfBuff"), (E, "Move"),
        (E, "Blink"), (E, "ChangeStatus"),
    ],
    "UnitActionData": [
        (I, "TotalTimeMS"), (T, "ActionName"), (T, "ActionEffectFileName"), (B, "IsCycAction"),
        (B, "IsCancelable"), (B, "IsCancelableBySkill"), (B, "IsNoneBlock"), (B, "IsNoneTouch"),
        (B, "IsFaceToTarget"), (B, "IsInvisible"), (B, "IsControlMoveable"), (B, "IsControlFaceable"),
        (E, "OverrideAttackShape"), (L, "KeyFrames"), (E, "BodyHit"), (F, "BodyHitSize"),
        (B, "BodyHitNextAction"), (B, "IsChargeByBodyHit"), (F, "ChargSpeedSEC"), (I, "ChargTimeMS"),
        (B, "IsMoveToTarget"), (F, "MoveToTargetSpeedSEC"), (F, "MoveToTargetMinIntervalDistance"),
        (B, "IsJumpToTarget"), (F, "JumpToTargetHeightZ"), (B, "BodyBlockOnAttackRange"),
    ],
    # IconName, CostHP and IsManuallyCancelable are not written.
    "SkillTemplate": [
        (I, "ID"), (T, "Name"), (L, "ActionQueue"), (B, "IsSingleAction"), (I, "SingleActionCoolDownMS"),
        (B, "IsCoolDownWithAction"), (B, "IsCounter"), (I, "ActionPriority"), (I, "CoolDownMS"),
        (B, "FirstCoolDown"), (F, "FirstCoolDownPercent"), (F, "ActionSpeedRate"), (F, "BodyScale"),
        (F, "AttackRange"), (F, "AttackAngle"), (B, "AttackMustBeInRange"), (F, "AttackKeepRange"),
        (B, "IsDresserSkill"), (B, "IsLaunchBody"), (I, "ChantTimeMS"), (B, "IsSelectRange"),
        (N, "SelectRangeType"), (F, "SelectRangeSize"), (I, "CostMP"), (N, "ExpectTarget"), (E, "Properties"),
    ],
    "SpellTemplate+KeyFrame": [(I, "FrameMS"), (E, "Spell"), (L, "Effects"), (E, "Attack"), (E, "Summon")],
    # ClientVisible, FileNameSpawn and FileNameDestory are not written.
    "SpellTemplate": [
        (I, "ID"), (T, "Name"), (I, "LifeTimeMS"), (N, "BodyShape"), (F, "BodySize"), (F, "FanAngle"),
        (F, "RectWide"), (F, "BodyHeight"), (F, "Distance"), (N, "MType"), (F, "MSpeedSEC"), (F, "MSpeedAdd"),
        (F, "MSpeedAcc"), (F, "MSpeed_MAX"), (F, "MSpeed_MIN"), (F, "RotateSpeedSEC"), (F, "ParabolaHeight"),
        (F, "ParabolaMaxDistance"), (N, "AOEMType"), (B, "StraightPenetrate"), (I, "TimeMSYoyoForward"),
        (I, "TimeMSYoyoWait"), (I, "MorePointLocusTimeMS"), (F, "MorePointLocusRadius"), (F, "SeekingRange"),
        (I, "SeekingCooldownMS"), (F, "SeekingTurningAngleSEC"), (N, "SeekingExpectTarget"),
        (P, "TargetProperties"), (I, "MaxAffectUnit"), (B, "IsBindingOrbit"), (F, "OrbitDistance"),
        (B, "IsBindingDirection"), (B, "HitOnExplosion"), (B, "HitOnTargetExplosion"),
        (E, "HitOnExplosionKeyFrame"), (B, "FirstHitEnabled"), (I, "HitIntervalMS"), (E, "HitIntervalKeyFrame"),
        (L, "KeyFrames"), (E, "EndIntervalKeyFrame"), (T, "FileName"), (B, "IsCycAnim"), (F, "FileBodyScale"),
        (B, "SameDirection"), (B, "UseLaunchOffset"), (N, "EffectLayer"), (F, "OffsetZ"), (L, "TargetEffects"),
        (N, "ExpectTarget"), (B, "RemoveOnBindingUncontrollable"), (B, "RemoveOnBindingSkillOver"),
        (B, "StopBindingSkillOnRemoved"), (E, "Properties"), (F, "StartAngle"), (F, "OffsettAngle"),
    ],
    # Energy is not written.
    "BuffTemplate+KeyFrame": [(I, "FrameMS"), (E, "Spell"), (L, "Effects"), (E, "Attack"), (E, "Item")],
    "BuffTemplate": [
        (EP, None), (I, "ID"), (T, "Name"), (T, "IconName"), (I, "LifeTimeMS"), (B, "ClientVisible"),
        (I, "HitIntervalMS"), (B, "FirstTimeEnable"), (E, "HitKeyFrame"), (L, "KeyFrames"), (E, "EndKeyFrame"),
        (B, "IsHarmful"), (B, "IsCancelBySelf"), (B, "IsDuplicating"), (T, "LockStateAction"),
        (B, "IsNoneBlock"), (B, "IsInvisible"), (B, "IsInvincible"), (B, "IsSilent"), (B, "MakeStun"),
        (B, "IsLink"), (B, "IsRemoveOnSenderRemoved"), (E, "UnitTrigger"), (B, "MakeAvatar"),
        (T, "UnitFileName"), (B, "UnitChangeSkills"), (E, "UnitBaseSkillID"), (L, "UnitSkills"),
        (lambda r, n: s32_list(r[n]), "UnitKeepSkillsID"), (B, "IsOverlay"),
        (lambda r, n: u8(r[n]), "MaxOverlay"), (B, "IsPassive"), (L, "BindingEffectList"),
        (L, "OverlayBindingEffect"), (I, "ExclusiveCatgory"), (I, "ExclusivePriority"), (E, "Properties"),
        (lambda r, n: utf_array(r[n]), "Attributes"),
    ],
    # Only the members marked as binary in the unit template's table.
    "UnitInfo": [
        (N, "UType"), (B, "IsKillByLauncherDead"), (I, "ID"), (T, "Name"), (B, "IsElite"),
        (B, "SummonIsRealyUnit"), (T, "FileName"), (T, "BigSkillBg"), (E, "SpawnEffect"), (E, "DeadEffect"),
        (E, "DamageEffect"), (F, "BodyScale"), (F, "BodyHeight"), (F, "BodySize"), (F, "BodyHitSize"),
        (F, "GuardRange"), (F, "MoveSpeedSEC"), (B, "IsMoveable"), (B, "IsCanBeTarget"), (E, "BaseSkillID"),
        (L, "Skills"), (F, "LaunchSpellHeight"), (F, "LaunchSpellRadius"), (E, "DeadLaunchSpell"),
        (I, "LifeTimeMS"), (E, "Properties"),
    ],
    "TerrainDefinitionMap": [
        (lambda r, n: s32(len(r[n])) + b"".join(fields(b) for b in r[n]), "Brushes"),
    ],
    # The scene's header only.
    "SceneData": [
        (I, "ID"), (T, "BGM"), (I, "TotalTimeLimitSEC"), (T, "Name"), (I, "MaxPlayer"), (I, "MaxUnit"),
        (F, "LogicCoordinateDimensionSize"), (F, "ViewCoordinateDimensionSize"), (F, "ClientSyncRange"),
        (E, "Properties"),
    ],
}
for _name in SIMPLE_BLOCK_IDS:
    BINARY_LAYOUTS[_name] = []


def fields(rec):
    return put(rec, BINARY_LAYOUTS[rec.cls.key])


def binary_file(rec):
    """s32 type id, then the fields."""
    return s32(rec.cls.type_id) + fields(rec)


# ---- What the binary route loses ----

# The members, by template file, that the binary forms leave out while the
# table gives them a value other than the constructor's; testdata/zone/README.md
# lists the same.
EXPECTED_LOSSES = {
    "units/1001": ["EditorPath", "HealthPoint"],
    "units/1002": ["DeadTimeMS", "DropMoney", "EditorPath", "HealthPoint"],
    "skills/2001": ["EditorPath", "IconName"],
    "spells/3001": ["EditorPath"],
    "buffs/4001": [],
    "scenes/1": ["EditorPath", "Regions", "Terrain", "Units"],
}


def canonical(kind, value):
    if value is None:
        return None
    if isinstance(value, R):
        return xml_document(value)
    if isinstance(value, list):
        return [canonical(None, v) if isinstance(v, R) else v for v in value]
    if kind == F32:
        return struct.pack("<f", value)  # NaN equals NaN here
    return value


def losses(rec, prefix=""):
    """Paths of the members the binary form drops although they differ from
    the defaults, nested records included."""
    layout = BINARY_LAYOUTS[rec.cls.key]
    carried = {name for _enc, name in layout}
    out = []
    if rec.cls.editor_path and EP not in [enc for enc, _ in layout] and rec.props["EditorPath"] is not None:
        out.append(prefix + "EditorPath")
    for name, kind, default in rec.cls.fields:
        value = rec.values[name]
        if name not in carried:
            fresh = default() if callable(default) else default
            if canonical(kind, value) != canonical(kind, fresh):
                out.append(prefix + name)
        elif isinstance(value, R):
            out += losses(value, f"{prefix}{name}.")
        elif isinstance(value, list):
            for i, item in enumerate(value):
                if isinstance(item, R):
                    out += losses(item, f"{prefix}{name}[{i}].")
    return sorted(out)


def check_losses(d):
    found = {}
    for kind in KINDS:
        for _name, rec in d[kind]:
            found[f"{kind}/{rec['ID']}"] = losses(rec)
    if found != EXPECTED_LOSSES:
        raise AssertionError(f"the binary route loses {found}, not {EXPECTED_LOSSES}")


# ---- The two roots ----


def list_file(entries):
    return "".join(f"{name};{rec['ID']}\n" for name, rec in entries).encode("utf-8")


def roots():
    """Every file of both roots: {relative path: bytes}."""
    d = data()
    check_losses(d)
    xml, binary = {}, {}
    for root in (xml, binary):
        root["config"] = xml_document(d["config"])
        root["config_ext"] = xml_document(d["config_ext"])
        root["ver"] = VER_TEXT.encode("utf-8")
        root["loc.csv"] = LOC_CSV.encode("utf-8")
    xml["terrain_definition"] = xml_document(d["terrain_definition"])
    binary["terrain_definition.xml"] = binary_file(d["terrain_definition"])
    for kind in KINDS:
        entries = d[kind]
        for root in (xml, binary):
            root[f"{kind}/.list"] = list_file(entries)
        for _name, rec in entries:
            path = f"{kind}/{rec['ID']}.xml"
            xml[path] = xml_document(rec)
            # Templates are looked for at path + ".xml"; a scene for play at
            # path + ".bin", with the XML form beside it as the fall-back.
            binary[path + ".xml"] = binary_file(rec)
            if kind == "scenes":
                binary[path + ".bin"] = binary_file(rec)
                binary[path] = xml[path]
    return {XML_ROOT: xml, BIN_ROOT: binary}


def on_disk(folder):
    found = set()
    for base, _dirs, files in os.walk(folder):
        for f in files:
            found.add(os.path.relpath(os.path.join(base, f), folder).replace(os.sep, "/"))
    return found


def write_roots(roots_files, check):
    """Writes each root's files (or, with check, compares them with what
    is on disk) and removes files a root no longer makes. Returns the
    problems found."""
    problems = []
    for root_name, files in roots_files.items():
        folder = os.path.join(ZONE_DIR, root_name)
        for rel, content in sorted(files.items()):
            path = os.path.join(folder, rel)
            if check:
                try:
                    with open(path, "rb") as f:
                        if f.read() != content:
                            problems.append(f"differs: {root_name}/{rel}")
                except FileNotFoundError:
                    problems.append(f"missing: {root_name}/{rel}")
            else:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(content)
        if os.path.isdir(folder):
            for rel in sorted(on_disk(folder) - set(files)):
                if check:
                    problems.append(f"not generated: {root_name}/{rel}")
                else:
                    os.remove(os.path.join(folder, rel))
    for p in problems:
        print(p, file=sys.stderr)
    return problems


def main(argv):
    return 1 if write_roots(roots(), "--check" in argv[1:]) else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv))
