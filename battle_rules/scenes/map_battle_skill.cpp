/*
 * Tells whether a skill reaches its target by comparing the scaled template range with the
 * owner-to-target distance; a missing target, state, owner or template counts as out of reach.
 */
#include "battle_rules/scenes/map_battle_skill.h"

#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "zone/data/skill_template.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

bool MapBattleSkill::IsInRange() {
  if (targetSelectProp != nullptr && targetSelectProp->IsUnitMoveType()) return true;
  HalvoUnit* target = TakeRangeTarget();
  if (target == nullptr) return false;
  if (state == nullptr || state->Owner == nullptr || Template == nullptr) return false;
  // The template's own range, not AttackRange; kept for result parity.
  const float range = Template->AttackRange * SceneScale();
  const float d = CommonLang::CMath::getDistance(state->Owner->X(), state->Owner->Y(), target->X(), target->Y());
  // Equality counts as in range: range 3 at scale 0.5 reaches a target exactly 1.5 away.
  return ToTenThousandths(range) >= ToTenThousandths(d);
}

}  // namespace HalvoCommon
