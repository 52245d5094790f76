/*
 * Tests whether a formation skill reaches its target, setting the scaled attack range against the
 * distance between owner and target.
 */
#include "battle_rules/scenes/normal_battle_skill.h"

#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

bool NormalBattleSkill::IsInRange() {
  if (targetSelectProp != nullptr && targetSelectProp->IsUnitMoveType()) return true;
  HalvoUnit* target = TakeRangeTarget();
  if (target == nullptr) return false;
  // AttackRange() copes without an owner by using the default scale, but the distance needs the
  // owner's position.
  if (state == nullptr || state->Owner == nullptr) return false;
  const float d = CommonLang::CMath::getDistance(state->Owner->X(), state->Owner->Y(), target->X(), target->Y());
  return ToTenThousandths(d) <= ToTenThousandths(AttackRange());
}

}  // namespace HalvoCommon
