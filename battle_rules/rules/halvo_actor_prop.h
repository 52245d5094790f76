#pragma once

// HalvoActorProp: the game's extension block of a unit template, a hero's
// or monster's battle attributes and skills; SkillLevel is one skill's
// level. Rates are parts per ten thousand. Player data and the battle flow
// build them; the battle scripts read and write their fields by name.

#include <cstdint>
#include <functional>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"

namespace CommonAI::Zone {
class LaunchEffect;
class TemplateManager;
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoUnitVirtual;

enum class RaceEnum : uint8_t {
  RaceWater = 0,
  RaceFire = 1,
  RaceWind = 2,
  RaceGround = 3,
  RaceLight = 4,
  RaceDark = 5,
};
CL_ENUM_DECLARE(RaceEnum);

enum class ProfEnum : uint8_t {
  ProfTank = 0,
  ProfSoldier = 1,
  ProfPastor = 2,
  ProfMage = 3,
  ProfRange = 4,
};
CL_ENUM_DECLARE(ProfEnum);

// Binary form: skillID s32, skillLv s32; it never travels as a typed record.
class SkillLevel : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(SkillLevel)
  SkillLevel() = default;
  SkillLevel(int32_t id, int32_t lv) : skillID(id), skillLv(lv) {}

  int32_t skillID = 0;
  int32_t skillLv = 0;

  // "ID:" + skillID + " Lv:" + skillLv.
  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

using IntList = CommonLang::List<int32_t>;
using SkillLevelList = CommonLang::List<CommonLang::Ref<SkillLevel>>;

// Inside the class the list field `SkillLevel` hides the record's name, so
// the record is named with its namespace there.
class HalvoActorProp : public CommonLang::Object, public CommonAI::Zone::IUnitProperties {
  CL_REFLECT(HalvoActorProp)

  HalvoActorProp();
  // Only CloneHalvoActorProp makes this key.
  class CloneKey {
    friend class HalvoActorProp;
    CloneKey() = default;
  };
  // The scalars of `source` (as CloneHalvoActorProp gives them), lists and
  // effect none: a clone never touches the counts of the references it
  // would replace, so clones of a shared template on several threads write
  // nothing of it but the counts of the level entries they share.
  HalvoActorProp(const HalvoActorProp& source, CloneKey);

  int32_t Lv = 0;
  int32_t Quality = 0;
  int32_t StarLv = 0;
  RaceEnum Race = RaceEnum::RaceWater;
  ProfEnum Prof = ProfEnum::ProfSoldier;
  int64_t InitHP = 1000;
  int64_t MaxHP = 0;  // a unit raises it to InitHP when smaller
  int32_t InitSP = 0;
  int32_t MaxSP = 1000;
  int32_t HPRec = 0;
  int32_t SPRec = 0;
  int32_t SPRecRate = 0;
  int32_t HpRate = 0;
  int32_t Atk = 100;
  int32_t AtkRate = 0;
  int32_t Def = 0;
  int32_t DefRate = 0;
  int32_t CriRate = 0;
  int32_t ResCriRate = 0;
  int32_t CriMultRate = 0;
  int32_t CriMultRedRate = 0;
  int32_t HitRate = 0;
  int32_t DodgeRate = 0;
  int32_t APDamRedRate = 0;
  int32_t ADDamRedRate = 0;
  int32_t APDamUpRate = 0;
  int32_t ADDamUpRate = 0;
  int32_t SuckBloodRate = 0;
  int32_t InsightRate = 0;
  int32_t TenacityRate = 0;
  int32_t CureUpRate = 0;
  int32_t BeCureUpRate = 0;
  int32_t SPGetRate = 0;
  int32_t BackDamRate = 0;
  int32_t RedDamRate = 0;
  int32_t FinalDamageRate = 0;  // the current launch only
  int32_t AttackSpeedRate = 10000;
  int32_t MoveRate = 10000;
  int32_t ActSpaceRate = 0;
  int32_t CDMS = 0;
  int32_t HpPerDamUpRate = 0;
  int32_t MpPerDamUpRate = 0;
  int32_t IgnoreTargetDefRate = 0;
  int32_t ReduceSpeedRate = 0;   // accumulated by buffs
  int32_t PromoteSpeedRate = 0;  // accumulated by buffs
  CommonLang::Ref<IntList> SkillList;
  CommonLang::Ref<SkillLevelList> SkillLevel;
  CommonLang::Ref<IntList> SkillQueue;
  CommonLang::Str DesNameWR = "";
  int32_t StageHP = 0;
  int32_t StageSP = 0;
  CommonLang::Ref<CommonAI::Zone::LaunchEffect> BindingEffect;
  int32_t StrongRate = 0;

  // Set by the script layer, called by the skills.
  using DelegateGetActorProp = std::function<CommonLang::Ref<HalvoActorProp>(
      int32_t templateID, int32_t quality, int32_t level, int32_t starLevel, int32_t strongRate)>;
  using DelegateGetSummonerSkillLv = std::function<CommonLang::Ref<SkillLevelList>(
      HalvoUnitVirtual* launcher, int32_t summonTemplateId, int32_t formSkillId,
      const CommonLang::Ref<SkillLevelList>& skillLvList)>;
  static DelegateGetActorProp GetActorProp;
  static DelegateGetSummonerSkillLv GetSummonerSkillLv;

  static CommonLang::Ref<HalvoCommon::SkillLevel> CreateSkillLevel();
  // Nothing when SkillList holds the id already; else appends it and its
  // level.
  void AddSkill(int32_t skillId, int32_t level);
  // Appends a level entry (no duplicate check).
  void AddSkillLevel(int32_t skillId, int32_t level);
  // -1 unless SkillList holds the id; else the first level entry's level,
  // or -1 when there is none.
  int32_t GetSkillLv(int32_t skillId) const;
  // The first skill of SkillList whose template is a normal skill; -1 when
  // none. Throws NullReferenceException for an id that names no skill.
  int32_t GetNormalSkill(CommonAI::Zone::TemplateManager& templates) const;
  // "id-lv" per level entry, joined by ",".
  CommonLang::Str ToPropString() const;
  // The fingerprint of the unit's slot content (lower-case hex MD5).
  CommonLang::Str ToMd5() const;

  // Scalars copied but FinalDamageRate, ReduceSpeedRate and
  // PromoteSpeedRate (0 in the copy); new lists of the same entries (level
  // entries shared); the binding effect cloned.
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoActorProp> CloneHalvoActorProp() const;
  CommonLang::Str ToString() const override;

  // InitSP, FinalDamageRate, the two speed rates, SkillList and StrongRate
  // do not travel; reading replaces SkillLevel and SkillQueue.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
