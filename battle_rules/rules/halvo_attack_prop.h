#pragma once

// HalvoAttackProp: the game's extension block of one attack: the skill it
// comes from, the Lua function that computes it, and what kind of hit it
// is.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_enums.h"
#include "zone/data/properties.h"

namespace CommonAI::Zone {
class TemplateManager;
namespace Formula {
class AttackSource;
}
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoAttackProp : public CommonLang::Object, public CommonAI::Zone::IAttackProperties {
  CL_REFLECT(HalvoAttackProp)
  HalvoAttackProp() = default;

  int32_t FromSkill = 0;  // the attacking skill's template id
  // Base name of the Lua function; see RealFunName.
  CommonLang::Str FuncName = "";
  bool IsDamage = true;
  // Cure attacks always hit; the others test the hit rate.
  HalvoAttackType AttackType = HalvoAttackType::None;
  bool IsDotDam = false;  // damage over time

  // No script computes the attack.
  bool IsNoLua() const noexcept { return FromSkill < 1 || FuncName.IsNullOrEmpty(); }

  // The game's record of a hit's attack; null without a source, an attack
  // or a record of this kind.
  static const HalvoAttackProp* Of(const CommonAI::Zone::Formula::AttackSource* source);
  // FuncName + "_" + FromSkill.
  CommonLang::Str RealFunName() const;

  // A pooled attack source for a copy of skill `skillId` and a new attack
  // of value `attackMark` carrying a damage-over-time block of this kind;
  // null when no skill has that id. For the script layer.
  static CommonLang::Ref<CommonAI::Zone::Formula::AttackSource> CreateAttackSource(
      CommonAI::Zone::TemplateManager& templates, int32_t skillId, bool isDamage,
      HalvoAttackType attackType, int32_t attackMark);

  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoAttackProp> CloneHalvoAttackProp() const;
  CommonLang::Str ToString() const override;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
