#include "battle_rules/scenes/normal_battle_skill.h"

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "zone/units/instance_unit_skills.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/normal_battle_scene.h"

namespace HalvoCommon {

namespace {

int32_t Fixed(float v) { return CommonLang::TruncToS32(static_cast<double>(v * 10000.0f + 0.5f)); }

}  // namespace

float NormalBattleSkill::AttackRange() const {
  const float s = state != nullptr && state->Owner != nullptr ? NormalBattleScene::ScaleOf(state->Owner->Parent())
                                                              : NormalBattleScene::DefaultScaleConfig;
  return HalvoSkill::AttackRange() * s;
}

bool NormalBattleSkill::IsInRange() {
  if (targetSelectProp != nullptr && targetSelectProp->IsUnitMoveType()) return true;
  HalvoUnit* target = SkillTarget();
  if (target == nullptr) {
    target = HalvoSkill::Target();
    if (target == nullptr) return false;
    HalvoSkill::Target(target);
  }
  if (state == nullptr || state->Owner == nullptr) return false;
  const float d = CommonLang::CMath::getDistance(state->Owner->X(), state->Owner->Y(), target->X(), target->Y());
  return Fixed(d) <= Fixed(AttackRange());
}

}  // namespace HalvoCommon
