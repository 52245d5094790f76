// The enumerations' descriptions and Fun's enumeration helpers.

#include "game_utils/fun_enums.h"

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "game_utils/fun.h"

// The quoted name is what FullName() reports and what scripts see in the Lua table. That table is
// built from this description and not from the enum itself, so a new member has to be added to
// this list as well as to the enum before scripts can find it.
CL_ENUM(UnitStatusEnum, "Game.GameMap.UnitStatusEnum", None, Idle, Move, Battle, DoSomething,
        DoAction, HangUp, Job, Follow, AutoExplore, BattleOver) {}
CL_ENUM(RankListEnum, "RankListEnum", RankUnionStreng, RankPersonalStreng, RankList_Stage, RankList_HomeLV,
        RankList_WeaponPower, RankList_Arena, RankList_PowerUpArena, RankList_StrongestConsul1,
        RankList_StrongestConsul2, RankList_StrongestConsul3, RankList_StrongestConsul4,
        RankList_StrongestConsul5, RankList_StrongestConsul6, RankList_StrongestConsulALL, RL_VPAlien,
        RL_VPTreasure, RL_VPGloryWay, RL_DD_Gold, RL_DD_HeroExp, RL_DD_Hero, RL_DD_Gem, RL_DD_PetExp,
        RL_ET_Normal, RL_ET_Water, RL_ET_Fire, RL_ET_Wind, RL_ET_Land, RL_ET_Light, RL_ET_Darkness,
        RL_PT_Boss1, RL_PT_Boss2, RL_PT_Boss3, RL_PT_Boss4, RL_PT_Boss5, RL_PT_SummonerBoss1,
        RL_PT_SummonerBoss2, RL_PT_SummonerBoss3, RL_UnionExpedition, RL_UnionBoss, RL_AdventBox, RL_PetPower,
        RL_ArtifactPower, RL_WeaponPower, RL_HelmetPower, RL_ClothesPower, RL_ShoesPower, RL_RingPower,
        RL_MedalPower, RL_WeaponPowerUp, RL_HelmetPowerUp, RL_ClothesPowerUp, RL_ShoesPowerUp, RL_RingPowerUp,
        RL_MedalPowerUp, RL_EquipPowerUp, RL_ChestCnt, RL_EquipGemPower, RL_FishpondPower, RL_EuipSmelting,
        RL_EuipRecast, RankList_HomeExpUP, RankList_ArtifactPowerUp, RankList_PetPowerUp,
        RankList_ApolloRankType_HeroStar, RankList_ApolloRankType_PetSkillCount,
        RankList_ApolloRankType_ArtifactSkillLevel) {}
CL_ENUM(HeroAttrEnum, "HeroAttrEnum", Power, Race, Lv, InitHp, HP, HPRate, MaxHp, InitAttack, Atk, AtkRate,
        InitDef, Def, DefRate, CriRate, ResCriRate, HitRate, DodgeRate, RapidlyRate, HPRec, APDamRedRate,
        APDamUpRate, ADDamRedRate, ADDamUpRate, SuckBloodRate, CriMultRate, CriMultRedRate, InsightRate,
        TenacityRate, CureUpRate, BeCureUpRate, AttackSpeedRate, MoveRate, ActSpaceRate, MaxSP, InitSp, SPRec,
        SPRecRate, AddHP, AddAD, AddDef, BackDamRate, RedDamRate, CDMS, HpPerDamUpRate, MpPerDamUpRate,
        IgnoreTargetDefRate, RacialResDamage) {}

// Looks through the described members in order and compares names exactly, case included. For
// UnitStatusEnum, "Move" gives 2, while "move" or the number text "2" matches no member and
// throws.
int64_t Fun::EnumValueByName(const CommonLang::TypeMeta& type, std::string_view text) {
  for (const CommonLang::EnumMember& member : type.EnumMembers()) {
    if (member.name == text) return member.value;
  }
  // The message carries both the text and the type's full name, since the caller may be looking up
  // names in several enumerations.
  throw CommonLang::ArgumentException(
      "Requested value '" + std::string(text) + "' was not found in " + type.FullName() + ".",
      "value");
}

// Adds to what the attribute already has: with 5 stored, an amount of 3 leaves 8 and an amount of
// -5 leaves 0. The entry stays in the dictionary even when its sum is 0.
void Fun::AddHeroAttrBuffDic(const CommonLang::Ref<HeroAttrBuffDic>& dic, HeroAttrEnum attr,
                             int32_t amount) {
  if (dic == nullptr) throw CommonLang::ArgumentNullException("dic");
  // Starts at the amount itself, which is the right sum when the attribute has no entry yet.
  int32_t sum = amount;
  // The addition is done unsigned because signed overflow is undefined in C++. Past the top it
  // wraps instead: 2147483647 plus 1 becomes -2147483648.
  if (int32_t had = 0; dic->TryGetValue(attr, had))
    sum = static_cast<int32_t>(static_cast<uint32_t>(had) + static_cast<uint32_t>(amount));
  dic->Put(attr, sum);
}
