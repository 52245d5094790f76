#pragma once

// HalvoTargetSelectProp: how a skill, a link buff or the engine picks its
// targets: a camp, a way of picking and the scene position, formation slot
// or buff that some ways need. Nested in skill and buff records, where it
// travels inline (its own fields, no type id).

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_enums.h"
#include "zone/data/properties.h"
#include "zone/data/skill_template.h"

namespace HalvoCommon {

class HalvoTargetSelectProp : public CommonLang::Object,
                              public CommonAI::Zone::ITargetProperties {
  CL_REFLECT(HalvoTargetSelectProp)
  HalvoTargetSelectProp() = default;

  CommonAI::Zone::SkillTemplate::CastTarget TarCamp =
      CommonAI::Zone::SkillTemplate::CastTarget::Enemy;
  TargetType TarType = TargetType::Nearest;
  // One unit may be picked more than once in a multi-target pick.
  bool CanRepeated = false;
  float ScenePosX = 0;
  float ScenePosY = 0;
  float Radio = 0;  // radius around the scene position
  int32_t fromFormateIndex = 0;
  uint32_t BindUnitId = 0;
  // A formation-slot pick must return a unit.
  bool AbsolutelyFormateUnit = false;
  bool OnlyHeroFormateOrder = true;
  HalvoCommon::ScenePosType ScenePosType = HalvoCommon::ScenePosType::Center;
  int32_t ScenePosSelectFormateIndex = 0;
  // CheckBuff picks units that have (true) or lack (false) the buff.
  bool CheckBuffUnitHas = true;
  int32_t CheckBuffTemplateId = 0;

  bool IsBindUnit() const noexcept { return TarType == TargetType::BindUnit; }
  bool IsCheckBuff() const noexcept { return TarType == TargetType::CheckBuff; }
  bool IsFromFormateIndex() const noexcept {
    return TarType == TargetType::FormationIndexFromIndex;
  }
  bool IsFromFormateOrder() const noexcept;
  bool IsScenePos() const noexcept;
  bool IsTypeScenePos() const noexcept;
  bool IsUnitMoveType() const noexcept;
  bool IsTypeScenePosFormateIndex() const noexcept;

  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoTargetSelectProp> CloneHalvoTargetSelectProp() const;
  CommonLang::Str ToString() const override;

  // CheckBuffTemplateId travels before CheckBuffUnitHas, unlike its
  // declared place.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;

  // A new selection for a record that nests one: the installed factory's
  // when it is the game's, else a plain new record.
  static CommonLang::Ref<HalvoTargetSelectProp> CreateNested();
};

}  // namespace HalvoCommon
