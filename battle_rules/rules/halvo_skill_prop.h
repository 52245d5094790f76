#pragma once

// HalvoSkillProp: the game's extension block of a skill template: its Lua
// folder, its kind (passive, normal attack, small, big, expand), the
// big-skill close-up, how it picks its target and where it launches from.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "zone/data/properties.h"

namespace CommonAI::Zone {
class LaunchSkill;
}

namespace HalvoCommon {

using LaunchSkillList = CommonLang::List<CommonLang::Ref<CommonAI::Zone::LaunchSkill>>;

class HalvoSkillProp : public CommonLang::Object, public CommonAI::Zone::ISkillProperties {
  CL_REFLECT(HalvoSkillProp)
  // The target selection comes from the game's factory when it is
  // installed.
  HalvoSkillProp();
  // Only CloneHalvoSkillProp makes this key.
  class CloneKey {
    friend class HalvoSkillProp;
    CloneKey() = default;
  };
  // The scalars and texts of `source`, the expand list and the target
  // selection none: a clone never touches the counts of the references it
  // replaces, so clones of a shared template write nothing of it.
  HalvoSkillProp(const HalvoSkillProp& source, CloneKey);

  // The skill's Lua folder, usually the hero's id.
  CommonLang::Str LuaFileName = "";
  HalvoSkillType SkillType = HalvoSkillType::NormalSkill;
  // Skills that may be launched instead of this one.
  CommonLang::Ref<LaunchSkillList> ExpandSkillList;
  int32_t PreCD = 0;  // ms before the skill can take effect
  // Length of the big-skill close-up, ms; above 0 marks a close-up skill.
  int32_t FeatureTime = 0;
  int32_t DisplayerFeatureStartTime = 0;  // everyone's pause, ms
  int32_t FeatureTimeScale = 5000;  // speed x value / 10000 during the close-up
  CommonLang::Str FeatureCardEffectFileName = "";
  bool IsCostMP = true;  // the big skill consumes the rage
  CommonLang::Ref<HalvoTargetSelectProp> TargetProperties;
  LaunchPosEnum LaunchPosType = LaunchPosEnum::Body;
  float LaunchRange = 1.0f;  // radius for Round
  // Keep re-picking the target during the cool-down.
  bool TarCDFresh = false;
  int32_t GainMP = 80;  // rage gained by launching
  bool IgnoralKillReward = false;
  int32_t BearSkill = 0;  // controlled while transformed
  int32_t ReplaceSkill = 0;  // the skill this awakened one replaces
  bool IsKillerCancel = false;  // the target's death cancels the skill
  bool IsAlwaysActive = false;
  bool IsRecordWR = true;
  CommonLang::Str DesNameWR = "";
  bool ExpandSkillSameLv = true;  // expand skills take this skill's level

  bool IsPassiveSkill() const noexcept { return SkillType == HalvoSkillType::PassiveSkill; }
  bool IsNormalSkill() const noexcept { return SkillType == HalvoSkillType::NormalSkill; }
  bool IsUnitBaseSkill() const override { return IsNormalSkill(); }
  bool IsSmallSkill() const noexcept { return SkillType == HalvoSkillType::SmallSkill; }
  bool IsBigSkill() const noexcept { return SkillType == HalvoSkillType::BigSkill; }
  bool IsExpandSkill() const noexcept { return SkillType == HalvoSkillType::ExpandSkill; }
  bool IsFeature() const noexcept { return FeatureTime > 0; }

  // Every field; a new expand list of the same entries, the target
  // selection cloned.
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoSkillProp> CloneHalvoSkillProp() const;

  // The target selection travels inline, read into the record's own
  // selection; LaunchPosType travels as one byte.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
