/*
 * Registers a qualified type name and the member names of each enumeration with the binding layer.
 * Members are listed by name only and no numbers are repeated here, so a member added or renamed
 * in the header has to be changed in these lists as well. The empty braces add nothing further to
 * a registration.
 */
#include "battle_rules/rules/halvo_enums.h"

namespace HalvoCommon {

CL_ENUM(HalvoAttackType, "HalvoCommon.HalvoAttackType", None, Cure, Physical, Magic) {}
CL_ENUM(HalvoSkillType, "HalvoCommon.HalvoSkillType", PassiveSkill, NormalSkill, SmallSkill,
        BigSkill, ExpandSkill) {}
CL_ENUM(LaunchPosEnum, "HalvoCommon.LaunchPosEnum", Body, Front, Behind, Round) {}
CL_ENUM(BuffType, "HalvoCommon.BuffType", Normal, LaunchCount, Statistics, SceneEvent) {}
CL_ENUM(BuffDamType, "HalvoCommon.BuffDamType", None, PhyDamage, MagDamage, FinDamage, Cure,
        MPChange, ShiftDamage) {}
// Several of these names recur in FlyWordType with other numbers: AttackSpeed is 23 here and 13
// there, so translate by member and not by cast.
CL_ENUM(BuffPropType, "HalvoCommon.BuffPropType", None, MaxHP, Hp_Per, Atk, Atk_Per, Def, Def_Per,
        Cri, ResCri, CriMult, CriMultRed, HitRate, DodgeChance, HPRec, APDamRed, ADDamRed, APDamUp,
        ADDamUp, SuckBlood, Insight, Tenacity, CureUp, BeCureUp, AttackSpeed, MoveRate, ActSpace,
        SPRec, SPRecPro, HpUpCriUp, MpUpDamageUp, FromFrontDamRed, DamUpFromSomeone, HpLoseDamUp,
        DamUpBySignet, Shield, RedDamRate, HpPerDamUpRate, MpPerDamUpRate, IgnoreTargetDefRate,
        RapidlyRate, SlowDownRate, AllDamUp, AllDamRed, ReduceSpeedRate, BackDamRate) {}
CL_ENUM(BuffConType, "HalvoCommon.BuffConType", None, Invincible, ImmCon, PhyImm, PhyShield,
        MagImm, MagShield, AllImm, AllShield, Stun, Frozen, Seal, Sleep, Liberate, Silent, Charm,
        Scoff, LockHP, Fear, Stop, Stoic, Hide, Exile, Mark, UnMiss, IgnoraDef, Link, ShareLife,
        Hypnosis, UnCure, UnRecMp) {}
// The two damage reductions stand in the opposite order from BuffPropType: ADDamRed is 26 and
// APDamRed 27 here, against 15 and 14 there.
CL_ENUM(FlyWordType, "HalvoCommon.FlyWordType", None, Miss, Stun, Seal, Silent, Invincible,
        AllShield, AllImm, Immunity, LockHP, Crit, Kill, Disarm, AttackSpeed, Attack, Def, CritRate,
        CritDefRate, CritEff, CritEffDef, HitRate, DodgeRate, Charm, APDamUp, ADDamUp, UnMiss,
        ADDamRed, APDamRed, AllDamRad, RedDamRate, UnDef, Ghost, Exile, Scoff, MoveSpeed, CureUp,
        BCureUp, Blood, AllDamUp, AllDamRed) {}
CL_ENUM(SceneEventType, "HalvoCommon.SceneEventType", None, UnitDead, OurUnitDead,
        EnemyUnitDead) {}
CL_ENUM(StatisticsType, "HalvoCommon.StatisticsType", None, AllUnitsBuff, OurUnitsBuff,
        EnemyUnitsBuff) {}
// Unusual spellings such as Farest must match the enumerators letter for letter.
CL_ENUM(TargetType, "HalvoCommon.TargetType", Self, Random, Nearest, Farest, MaxMP, MaxHP, MinHP,
        MaxHPPer, MinHPPer, MaxAtt, MinAtt, MaxDef, MinDef, ScenePos, FormationIndexFirst,
        FormationIndexLast, FormationIndexFromIndex, FormationIndexAsc, FormationIndexDes,
        FormationIndexRandom, BindUnit, CheckBuff, RandomScenePos, RandomBorderSide) {}
CL_ENUM(ScenePosType, "HalvoCommon.ScenePosType", Center, OurFormateCenter, OurFormateIndex,
        EnemyFormateCenter, EnemyFormateIndex) {}

}  // namespace HalvoCommon
