/*
 * Supplies the sets of choices in which buff, skill and targeting records are expressed. The
 * records carry the bare number, so a member's value is part of the data format: new members go at
 * the end and existing ones keep their numbers. Zero is a member of each set, either None or,
 * where there is no None, a real choice such as Self or Center. Code that switches over a value
 * read from data also needs a path for numbers outside the list.
 */
#pragma once

// The enumerations of the game's extension records and battle events. Each
// travels as one byte except LaunchPosEnum, which is 32 bits wide in memory
// and one byte on the wire. A byte read that names no member is kept as
// read, so none of these is validated.

#include <cstdint>

#include "base/binding/type_builder.h"

namespace HalvoCommon {

enum class HalvoAttackType : uint8_t {
  None = 0,
  Cure = 1,  // always hits
  Physical = 2,
  Magic = 3,
};
CL_ENUM_DECLARE(HalvoAttackType);

// Zero is a real kind here, so a field left at zero cannot be told from PassiveSkill.
enum class HalvoSkillType : uint8_t {
  PassiveSkill = 0,
  NormalSkill = 1,
  SmallSkill = 2,
  BigSkill = 3,  // needs full rage
  ExpandSkill = 4,
};
CL_ENUM_DECLARE(HalvoSkillType);

// Members must stay within one byte although the type is wider, because a value above 255 would
// not fit the wire form.
enum class LaunchPosEnum : int32_t {
  Body = 0,
  Front = 1,
  Behind = 2,
  Round = 3,
};
CL_ENUM_DECLARE(LaunchPosEnum);

// Independent of BuffConType: HalvoBuffProp keeps the two in separate fields, so a Normal buff can
// also be a Link buff.
enum class BuffType : uint8_t {
  Normal = 0,
  LaunchCount = 1,
  Statistics = 2,
  SceneEvent = 3,
};
CL_ENUM_DECLARE(BuffType);

enum class BuffDamType : uint8_t {
  None = 0,
  PhyDamage = 1,
  MagDamage = 2,
  FinDamage = 3,
  Cure = 4,
  MPChange = 5,
  ShiftDamage = 6,
};
CL_ENUM_DECLARE(BuffDamType);

enum class BuffPropType : uint8_t {
  None = 0,
  MaxHP = 1,
  Hp_Per = 2,
  Atk = 3,
  Atk_Per = 4,
  Def = 5,
  Def_Per = 6,
  Cri = 7,
  ResCri = 8,
  CriMult = 9,
  CriMultRed = 10,
  HitRate = 11,
  DodgeChance = 12,
  HPRec = 13,
  APDamRed = 14,
  ADDamRed = 15,
  APDamUp = 16,
  ADDamUp = 17,
  SuckBlood = 18,
  Insight = 19,
  Tenacity = 20,
  CureUp = 21,
  BeCureUp = 22,
  AttackSpeed = 23,
  MoveRate = 24,
  ActSpace = 25,
  SPRec = 26,
  SPRecPro = 27,
  HpUpCriUp = 28,
  MpUpDamageUp = 29,
  FromFrontDamRed = 30,
  DamUpFromSomeone = 31,
  HpLoseDamUp = 32,
  DamUpBySignet = 33,
  Shield = 34,
  RedDamRate = 35,
  HpPerDamUpRate = 36,
  MpPerDamUpRate = 37,
  IgnoreTargetDefRate = 38,
  RapidlyRate = 39,
  SlowDownRate = 40,
  AllDamUp = 41,
  AllDamRed = 42,
  ReduceSpeedRate = 43,
  BackDamRate = 44,
};
CL_ENUM_DECLARE(BuffPropType);

// HalvoBuffProp::IsConBuff holds for every value but None, so a member added here counts as a
// control buff at once.
enum class BuffConType : uint8_t {
  None = 0,
  Invincible = 1,
  ImmCon = 2,
  PhyImm = 3,
  PhyShield = 4,
  MagImm = 5,
  MagShield = 6,
  AllImm = 7,
  AllShield = 8,
  Stun = 9,
  Frozen = 10,
  Seal = 11,
  Sleep = 12,
  Liberate = 13,
  Silent = 14,
  Charm = 15,
  Scoff = 16,
  LockHP = 17,
  Fear = 18,
  Stop = 19,
  Stoic = 20,
  Hide = 21,
  Exile = 22,
  Mark = 23,
  UnMiss = 24,
  IgnoraDef = 25,
  // The one value for which HalvoBuffProp::IsLinkType holds.
  Link = 26,
  ShareLife = 27,
  Hypnosis = 28,
  UnCure = 29,
  UnRecMp = 30,
};
CL_ENUM_DECLARE(BuffConType);

// The floating word a buff or a hit shows.
enum class FlyWordType : uint8_t {
  // The numbers do not follow BuffConType: Stun is 2 here but 9 there, and a plain cast of that 9
  // would give LockHP.
  None = 0,
  Miss = 1,
  Stun = 2,
  Seal = 3,
  Silent = 4,
  Invincible = 5,
  AllShield = 6,
  AllImm = 7,
  Immunity = 8,
  LockHP = 9,
  Crit = 10,
  Kill = 11,
  Disarm = 12,
  AttackSpeed = 13,
  Attack = 14,
  Def = 15,
  CritRate = 16,
  CritDefRate = 17,
  CritEff = 18,
  CritEffDef = 19,
  HitRate = 20,
  DodgeRate = 21,
  Charm = 22,
  APDamUp = 23,
  ADDamUp = 24,
  UnMiss = 25,
  ADDamRed = 26,
  APDamRed = 27,
  AllDamRad = 28,
  RedDamRate = 29,
  UnDef = 30,
  Ghost = 31,
  Exile = 32,
  Scoff = 33,
  MoveSpeed = 34,
  CureUp = 35,
  BCureUp = 36,
  Blood = 37,
  AllDamUp = 38,
  AllDamRed = 39,
};
CL_ENUM_DECLARE(FlyWordType);

enum class SceneEventType : uint8_t {
  None = 0,
  UnitDead = 1,
  OurUnitDead = 2,
  EnemyUnitDead = 3,
};
CL_ENUM_DECLARE(SceneEventType);

enum class StatisticsType : uint8_t {
  None = 0,
  AllUnitsBuff = 1,
  OurUnitsBuff = 2,
  EnemyUnitsBuff = 3,
};
CL_ENUM_DECLARE(StatisticsType);

// Zero is Self, so this set has no value that means no target.
enum class TargetType : uint8_t {
  Self = 0,
  Random = 1,
  Nearest = 2,
  Farest = 3,
  MaxMP = 4,
  MaxHP = 5,
  MinHP = 6,
  MaxHPPer = 7,
  MinHPPer = 8,
  MaxAtt = 9,
  MinAtt = 10,
  MaxDef = 11,
  MinDef = 12,
  ScenePos = 13,
  FormationIndexFirst = 14,
  FormationIndexLast = 15,
  FormationIndexFromIndex = 16,
  FormationIndexAsc = 17,
  FormationIndexDes = 18,
  FormationIndexRandom = 19,
  BindUnit = 20,
  CheckBuff = 21,
  RandomScenePos = 22,
  RandomBorderSide = 23,
};
CL_ENUM_DECLARE(TargetType);

enum class ScenePosType : uint8_t {
  Center = 0,
  OurFormateCenter = 1,
  OurFormateIndex = 2,
  EnemyFormateCenter = 3,
  EnemyFormateIndex = 4,
};
CL_ENUM_DECLARE(ScenePosType);

}  // namespace HalvoCommon
