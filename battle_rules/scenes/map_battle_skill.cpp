#include "battle_rules/scenes/map_battle_skill.h"

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "zone/data/skill_template.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

namespace {

int32_t Fixed(float v) { return CommonLang::TruncToS32(static_cast<double>(v * 10000.0f + 0.5f)); }

float ScaleOf(const HalvoSkill& skill) {
  const auto& state = skill.state;
  return state != nullptr && state->Owner != nullptr ? MapBattleScene::ScaleOf(state->Owner->Parent())
                                                     : MapBattleScene::DefaultScaleConfig;
}

}  // namespace

float MapBattleSkill::AttackRange() const { return HalvoSkill::AttackRange() * ScaleOf(*this); }

bool MapBattleSkill::IsInRange() {
  if (targetSelectProp != nullptr && targetSelectProp->IsUnitMoveType()) return true;
  HalvoUnit* target = SkillTarget();
  if (target == nullptr) {
    target = HalvoSkill::Target();
    if (target == nullptr) return false;
    HalvoSkill::Target(target);
  }
  if (state == nullptr || state->Owner == nullptr || Template == nullptr) return false;
  // The template's own range, not AttackRange; kept for result parity.
  const float range = Template->AttackRange * ScaleOf(*this);
  const float d = CommonLang::CMath::getDistance(state->Owner->X(), state->Owner->Y(), target->X(), target->Y());
  return Fixed(range) >= Fixed(d);
}

}  // namespace HalvoCommon
