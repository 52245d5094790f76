/*
 * Gives a formation unit its own walking, blinking and hate bookkeeping on top of the shared
 * scaled unit. View events feed the hate system: a NormalBattleUnit that enters is added and one
 * that leaves is removed. Walking follows an angle and, once the unit has started, asks the scene
 * about the border first. A blink either runs straight through moveLinear or places the unit
 * beside its target at the target's y, and answers false when a target it needs is missing or out
 * of range.
 */
#include "battle_rules/scenes/normal_battle_unit.h"

#include <algorithm>
#include <cmath>

#include "base/math/c_math.h"
#include "zone/units/instance_unit_skills.h"

#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/scenes/battle_unit_hate_system.h"
#include "battle_rules/scenes/battle_unit_move_ai.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"
#include "battle_rules/scenes/normal_battle_skill.h"
#include "battle_rules/scenes/normal_battle_view_triggers.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_rules/scenes/scene_border.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/space/move_helper.h"

namespace HalvoCommon {

using CommonAI::Zone::BlinkMove;
using CommonAI::Zone::Instance::InstanceZoneObject;
using CommonAI::Zone::Instance::MoveBlockResult;
using CommonAI::Zone::Instance::MoveResult;
using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(NormalBattleUnit, "HalvoCommon.NormalBattleUnit", HalvoUnit) {}

namespace {

double D(float v) { return static_cast<double>(v); }

}  // namespace

NormalBattleUnit::NormalBattleUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                                   const Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
                                   uint8_t force, int32_t level)
    : ScaledBattleUnit(key, zone, info, name, force, level) {}

NormalBattleUnit::~NormalBattleUnit() = default;

std::shared_ptr<IUnitMoveAI> NormalBattleUnit::CreateUnitMoveAI() {
  return std::make_shared<BattleUnitMoveAI>(*this);
}

void NormalBattleUnit::onObjectEnterView(CommonAI::Zone::Instance::ViewTrigger&, InstanceZoneObject& obj) {
  // Made for whatever enters, a unit of the kind or not (the map kind
  // asks first).
  CreateHateSystem();
  auto* other = dynamic_cast<NormalBattleUnit*>(&obj);
  // HateSystem can still be null after CreateHateSystem(), when the factory's hate system is not
  // of this unit's kind.
  if (other != nullptr && HateSystem != nullptr) HateSystem->AddUnit(*other);
}

void NormalBattleUnit::onObjectLeaveView(CommonAI::Zone::Instance::ViewTrigger&, InstanceZoneObject& obj) {
  auto* other = dynamic_cast<NormalBattleUnit*>(&obj);
  // Nothing is created on leaving: without a hate system there is no entry to remove.
  if (other != nullptr && HateSystem != nullptr) HateSystem->RemoveUnit(*other);
}

// ---- Moves ----

MoveBlockResult NormalBattleUnit::moveBlockTo(float angle, float speedSEC, int32_t intervalMS) {
  const float step = CommonAI::Zone::Helper::MoveHelper::GetDistance(intervalMS, speedSEC);
  float dx = static_cast<float>(std::cos(D(angle)) * D(step));
  float dy = static_cast<float>(std::sin(D(angle)) * D(step));
  // Before the unit has started, steps ignore the border and report Default, so it can be walked
  // into place freely.
  if (!IsStart) {
    setPos(X() + dx, Y() + dy);
    return MoveBlockResult::Default;
  }
  // The comparison is exact: the step is made here only when the scene hands back the very angle
  // it was given.
  const float direction = Parent().CollidesSceneBorder(mPos, step, angle, dx, dy);
  if (direction == angle) setPos(X() + dx, Y() + dy);
  // Reported blocked even after a free step; kept for result parity.
  return MoveBlockResult(MoveResult::MOVE_RESULT_BLOCK_MAP);
}

bool NormalBattleUnit::moveBlink(const BlinkMove& blink, const CommonLang::Vector::Vector2* targetPos,
                                 InstanceZoneObject* targetUnit) {
  const float d = blink.Distance * Scale();
  // IntersectMap() is false in this class, so ignoreMap comes out true whatever the blink asks,
  // unless a subclass overrides it.
  const bool ignoreMap = blink.NoneTouchMap || !IntersectMap();
  const bool ignoreObj = blink.NoneTouchObj || !IntersectObj();
  const auto straight = [&](float length, float direction) {
    moveLinear(length, direction, ignoreMap, ignoreObj);
  };
  const SceneBorder* border = HalvoScene != nullptr ? HalvoScene->GetSceneBorder() : nullptr;
  const NormalBattleScene* scene = BattleScene();
  // Without a scene or its base info the width is 0, and a blink corrected at the border then
  // lands on the border itself.
  const float gridW =
      scene != nullptr && scene->BaseInfo() != nullptr ? scene->BaseInfo()->SceneData()->GridW : 0.0f;
  // The horizontal gap to the target, at least this unit's body when the
  // two bodies overlap.
  const auto gapTo = [&](const InstanceZoneObject& t) {
    // With hit sizes 0.5 and 0.5, centres 1.2 apart give 1.2, while centres 0.3 apart give 0.5.
    float gap = std::fabs(t.X() - X());
    if (gap < BodyHitSize() + t.BodyHitSize()) gap = BodyHitSize();
    return gap;
  };
  const auto placeFacing = [&](float newX, const InstanceZoneObject& t) {
    setPos(newX, t.Y());
    // The unit now shares the target's y, so the angle is 0 or pi: it looks straight right or
    // straight left.
    faceTo(std::atan2(0.0f, t.X() - newX));
  };
  using Type = BlinkMove::BlinkMoveType;
  switch (blink.MType) {
    case Type::MoveToForward:
      straight(d, Direction() + blink.DirectionOffset);
      return true;
    case Type::MoveToBackward:
      // The negative length moves against the given direction, so DirectionOffset turns the path
      // just as in the forward case.
      straight(-d, Direction() + blink.DirectionOffset);
      return true;
    case Type::MoveToTargetPos: {
      if (targetPos == nullptr || targetUnit == nullptr) return false;
      if (!RangeSensing().IncludeRange(X(), Y(), d, targetUnit->X(), targetUnit->Y())) return false;
      const float dist = CommonLang::CMath::getDistance(X(), Y(), targetPos->x, targetPos->y);
      const float dir = std::atan2(targetPos->y - Y(), targetPos->x - X());
      straight(std::max(dist, d), dir + blink.DirectionOffset);
      return true;
    }
    case Type::MoveToTargetUnitFace:
    case Type::MoveToTargetUnitBack: {
      auto* target = dynamic_cast<HalvoUnit*>(targetUnit);
      if (target == nullptr) return false;
      const float b = std::min(d, gapTo(*target));
      const bool right = target->IsFaceToRight();
      // "Face" is the side the target looks toward. For a target at x 5 looking right and b 1,
      // Face gives 6 and Back gives 4; looking left swaps them.
      const bool plus = blink.MType == Type::MoveToTargetUnitFace ? right : !right;
      float newX = plus ? target->X() + b : target->X() - b;
      // A place on or beyond a border is pulled one grid column inside: with x_rt at 3 and gridW
      // 0.1, any newX from 3 up becomes 2.9.
      if (border != nullptr) {
        if (newX >= border->x_rt)
          newX = border->x_rt - gridW;
        else if (newX <= border->x_lt)
          newX = border->x_lt + gridW;
      }
      placeFacing(newX, *target);
      return true;
    }
    case Type::MoveToTargetUnitHorizon: {
      if (targetUnit == nullptr) return false;
      float off = X() - targetUnit->X();
      const float sum = BodyBlockSize() + targetUnit->BodyBlockSize();
      // The unit keeps its side and offset unless the bodies would touch. Then the force picks the
      // side: with block sizes 0.5 and 0.5, force 0 goes 1 to the left of the target and any other
      // force 1 to the right.
      if (std::fabs(off) <= sum) off = Force() != 0 ? sum : -sum;
      const float px = targetUnit->X() + off;
      const float py = targetUnit->Y();
      straight(CommonLang::CMath::getDistance(X(), Y(), px, py), std::atan2(py - Y(), px - X()));
      // Facing comes after the move, since the angle to the target depends on where the unit ended
      // up.
      faceTo(targetUnit->X(), targetUnit->Y());
      return true;
    }
    case Type::MoveToUnitFace: {
      if (targetUnit == nullptr) return false;
      const float m = std::min(d, gapTo(*targetUnit));
      const float left = targetUnit->X() - m;
      const float right = targetUnit->X() + m;
      // Infinite limits stand in for a missing border, so neither comparison below can be true for
      // a finite position.
      const float xlt = border != nullptr ? border->x_lt : -INFINITY;
      const float xrt = border != nullptr ? border->x_rt : INFINITY;
      float newX;
      // This unit's own facing picks the side, not the target's. Looking right it lands left of
      // the target, unless that place is on or past the border. With the target at 2, m 1.5 and
      // x_lt 1, left is 0.5, so it takes 3.5 on the other side.
      if (IsFaceToRight())
        newX = left <= xlt ? right : left;
      else
        newX = right >= xrt ? left : right;
      placeFacing(newX, *targetUnit);
      return true;
    }
    default:
      return false;
  }
}

// ---- Skills ----

Ref<HalvoSkill> NormalBattleUnit::NewSkill() const { return New<NormalBattleSkill>(); }

}  // namespace HalvoCommon
