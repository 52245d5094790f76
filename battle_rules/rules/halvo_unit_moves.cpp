// The game unit's own moves: facing the front, the push of impact moves,
// the next-stage line, unsticking and the fear walk.

#include <cmath>

#include "base/lang/list.h"
#include "base/math/c_math.h"
#include "base/math/random.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/scene_border.h"
#include "zone/data/config.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit_damage_states.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceZoneObject;
using CommonAI::Zone::Instance::MoveImpactResult;

void HalvoUnit::Wait() {
  faceTo(Front);
  startIdle();
}

void HalvoUnit::BattleStart() {
  if (IsStart) return;
  faceTo(Front);
  IsStart = true;
}

// The unit steps first and then deals with whatever it touches at the new place. Each movable
// neighbour is pushed by the same method, which may push its own neighbours in turn.
MoveImpactResult HalvoUnit::moveImpactInner(float angle, float distance, uint32_t depth) {
  const float oldX = X();
  const float oldY = Y();
  setPos(oldX + std::cos(angle) * distance, oldY + std::sin(angle) * distance);
  if (Parent().CFG().OBJECT_NONE_TOUCH || !IntersectObj()) return MoveImpactResult::RESULTS_CAN_NOT_MOVE;
  CommonLang::Ref<CommonLang::List<InstanceZoneObject*>> near = Parent().getNearObjects(X(), Y());
  for (int32_t i = 0; near != nullptr && i < near->Count(); ++i) {
    InstanceZoneObject* o = (*near)[i];
    if (o == nullptr || o == this || !o->IntersectObj()) continue;
    if (Parent().intersectNearUnit(*o) == nullptr) continue;
    if (!o->Moveable()) {
      // An immovable neighbour takes back this unit's whole step, but neighbours pushed earlier in
      // the loop stay where they went.
      setPos(oldX, oldY);
      return MoveImpactResult::MOVE_SMOOTH;
    }
    // Bounds the recursion: a unit at depth 9 still pushes, while the one it pushes, at depth 10,
    // moves but pushes nobody further.
    if (depth > 9) return MoveImpactResult::MOVE_SMOOTH;
    // Straight along the y axis, away from this unit.
    const float pushAngle = std::atan2(o->Y() - Y(), 0.0f);
    // The push is the overlap of the two bodies: block sizes 0.5 and 0.5 at a distance of 0.7 give
    // 0.3.
    const float pushDistance = BodyBlockSize() + o->BodyBlockSize() -
                               CommonLang::CMath::getDistance(X(), Y(), o->X(), o->Y());
    o->moveImpactInner(pushAngle, pushDistance, depth + 1);
  }
  return MoveImpactResult::RESULTS_CAN_NOT_MOVE;
}

bool HalvoUnit::DetectIntoNext() {
  // Once the line is crossed, the walk is not asked for again and the buffs are no longer cleared.
  if (IsIntoNext) return true;
  ChangeToGotoNext();
  IsIntoNext = X() >= 0.75f;
  return IsIntoNext;
}

bool HalvoUnit::needFixPos() {
  CommonLang::Ref<CommonLang::List<InstanceZoneObject*>> near = Parent().getNearObjects(X(), Y());
  for (int32_t i = 0; near != nullptr && i < near->Count(); ++i) {
    auto* other = dynamic_cast<HalvoUnit*>((*near)[i]);
    if (other == nullptr || other == this || !Parent().TouchObject2(*this, *other)) continue;
    // One step per call, then true: a unit that still touches another needs further calls.
    setPos(X(), Y() - 0.1f);
    return true;
  }
  return false;
}

bool HalvoUnit::CanFearMove() const {
  if (const HalvoUnitVirtual* v = UnitVirtual()) {
    if (v->IsStun || v->IsFrozen || v->IsSeal || v->IsSleep || v->IsExicle) return false;
  }
  if (IsStun()) return false;
  const State* state = CurrentState();
  // A unit without a state may move; a damage state stops it only while the hit itself is moving
  // it.
  if (state == nullptr) return true;
  if (dynamic_cast<const StateDead*>(state) != nullptr || IsInStateGameOver() || IsInStateGotoNext()) {
    return false;
  }
  const auto* damage = dynamic_cast<const StateDamage*>(state);
  return damage == nullptr || !damage->IsHitMove();
}

void HalvoUnit::FreshFear() {
  if (!CanFearMove()) return;
  const CommonLang::Ref<HalvoConfigProp>& config = GameFormula::Config();
  const float minDis = config != nullptr ? config->MinDis : 0.0f;
  // A new destination is drawn when there is none or the unit is nearer than MinDis. Without a
  // config MinDis is 0, so only a blocked step replaces an existing destination.
  if (!targetPos.has_value() ||
      CommonLang::CMath::getDistance(X(), Y(), targetPos->x, targetPos->y) < minDis) {
    RandomTarget();
  }
  faceTo(std::atan2(targetPos->y - Y(), targetPos->x - X()));
  const CommonAI::Zone::Instance::MoveBlockResult result =
      moveBlockTo(targetPos->x, targetPos->y, MoveSpeedSEC(), Parent().UpdateIntervalMS());
  // Something stood in the way, so the next tick heads for another point.
  if (result.obj != nullptr) RandomTarget();
}

void HalvoUnit::RandomTarget() {
  if (!targetPos.has_value()) targetPos.emplace();
  const CommonLang::Ref<HalvoConfigProp>& config = GameFormula::Config();
  const float offsetX = config != nullptr ? config->MaxOffsetX : 0.0f;
  const float offsetY = config != nullptr ? config->MaxOffsetY : 0.0f;
  CommonLang::Random& random = *Parent().RandomN();
  // All three numbers are drawn on every call and in this order; the source is seeded, so another
  // count or order would shift every later draw in the zone.
  const double d1 = random.NextDouble();
  const double d2 = random.NextDouble();
  const double d3 = random.NextDouble();
  // Force 0 flees toward smaller x, the others toward larger. With force 0, X 5, MaxOffsetX 2 and
  // d1 0.5, x is 4.
  float x = static_cast<float>(X() + (Force() != 0 ? offsetX : -offsetX) * d1);
  // d2 picks the side and d3 the distance: Y 3, MaxOffsetY 1, d2 0.7 and d3 0.4 give 3.4.
  float y = static_cast<float>(Y() + (d2 < 0.5 ? -offsetY : offsetY) * d3);
  if (const SceneBorder* border = BattleBorder()) {
    // Only the border the unit flees toward is tested along x, and the point is set 0.01 inside
    // it. Without a battle border the point stays as drawn.
    if (Force() != 0) {
      if (border->CheckRight(x)) x = border->x_rt - 0.01f;
    } else if (border->CheckLeft(x)) {
      x = border->x_lt + 0.01f;
    }
    if (border->CheckTop(y)) {
      y = border->y_lt + 0.01f;
    } else if (border->CheckBottom(y)) {
      y = border->y_rb - 0.01f;
    }
  }
  targetPos->x = x;
  targetPos->y = y;
}

}  // namespace HalvoCommon
