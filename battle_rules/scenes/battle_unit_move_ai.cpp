/*
 * Steps a unit by giving moveBlockTo a destination, the unit's speed and the zone's update
 * interval. The chase state lives on the unit: moveToPos is the chosen destination and
 * isSetMoveToPos says it is in force, so one call carries on what an earlier one picked.
 */
#include "battle_rules/scenes/battle_unit_move_ai.h"

#include <algorithm>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_unit.h"
#include "battle_rules/scenes/scaled_battle_kinds.h"
#include "zone/data/skill_template.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::MoveBlockResult;
using CommonAI::Zone::Instance::MoveResult;
using CommonLang::Vector::Vector2;

BattleUnitMoveAI::BattleUnitMoveAI(NormalBattleUnit& owner)
    : unit(&owner), battleScene(owner.BattleScene()) {}

MoveBlockResult BattleUnitMoveAI::MoveToTargetPoint(const Vector2& point) {
  return unit->moveBlockTo(point.x, point.y, unit->MoveSpeedSEC(), unit->Parent().UpdateIntervalMS());
}

MoveBlockResult BattleUnitMoveAI::MoveToTargetUnit(HalvoUnit& target, float) {
  HalvoSkill* skill = unit->curSkill.get();
  // Without a skill the range is 0, so range - h is negative for a target with a body size and the
  // reach test fails; the walk then ends when moveBlockTo reports arrival.
  const float range = skill != nullptr ? skill->AttackRange() : 0.0f;
  const float h = target.BodyHitSize();
  const auto reaches = [&](float fromX, float fromY, float r) {
    const float d = CommonLang::CMath::getDistance(fromX, fromY, target.X(), target.Y());
    // Both sides are compared as scaled integers, so differences below a ten-thousandth do not
    // decide arrival.
    return ToTenThousandths(r) >= ToTenThousandths(d);
  };
  const auto arrived = [&]() {
    unit->isSetMoveToPos = false;
    return MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
  };
  const bool dresser = skill != nullptr && skill->Template != nullptr && skill->Template->IsDresserSkill;
  Vector2 destination(target.X(), target.Y());
  if (!dresser) {
    if (reaches(unit->X(), unit->Y(), range - h)) return arrived();
    // A destination in force is kept even if the target has moved since; it is aimed anew once the
    // flag is cleared.
    if (unit->isSetMoveToPos) destination = Vector2(unit->moveToPos.x, unit->moveToPos.y);
  } else {
    bool keep = false;
    // Arrival is tested only with a spot in force, so the first call picks a spot even when
    // already in range.
    if (unit->isSetMoveToPos) {
      if (reaches(unit->X(), unit->Y(), range - h)) return arrived();
      // The spot is kept by the full range, while arrival needs range - h: with range 5 and h 0.5,
      // that is 5 against 4.5.
      keep = reaches(unit->moveToPos.x, unit->moveToPos.y, range);
    }
    if (keep) {
      destination = Vector2(unit->moveToPos.x, unit->moveToPos.y);
    } else {
      // The draw is made even where it cannot change the radius; kept for
      // result parity.
      const int32_t r = battleScene != nullptr ? battleScene->RandomNextInt(0, 3) : 0;
      // With range 5, h 0.5 and r 2 this is min(3.5, 3.95) = 3.5.
      const float aroundDis = std::min(range - 3.0f * h, range - static_cast<float>(r) * h - h / 10.0f);
      if (battleScene != nullptr && battleScene->BaseInfo() != nullptr)
        battleScene->BaseInfo()->GetTargetAroundPos(target, targetAroundPos, aroundDis);
      targetIndex = NearestAroundIndex(unit->X(), unit->Y(), targetAroundPos, minDis, disForPos);
      const Vector2& chosen = targetAroundPos[static_cast<size_t>(targetIndex)];
      // The circle's points are in ten-thousandths: 35000 becomes 3.5.
      destination = Vector2(chosen.x / 10000.0f, chosen.y / 10000.0f);
    }
  }
  moveToX = destination.x;
  moveToY = destination.y;
  unit->moveToPos = Vector2(destination.x, destination.y);
  unit->isSetMoveToPos = true;
  result = unit->moveBlockTo(destination.x, destination.y, unit->MoveSpeedSEC(), unit->Parent().UpdateIntervalMS());
  if (result.result == MoveResult::MOVE_RESULT_ARRIVED) unit->isSetMoveToPos = false;
  return result;
}

}  // namespace HalvoCommon
