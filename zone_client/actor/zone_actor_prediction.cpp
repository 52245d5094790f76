// The actor's client-side prediction: the client mode's frame step, the
// movement primitives on the local position, and the target pick for a
// launch.

#include <cmath>
#include <limits>

#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/space/move_helper.h"
#include "zone_client/actor/zone_actor.h"
#include "zone_client/actor/zone_actor_skill_actions.h"

namespace CommonAIClient {

using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::Helper::MoveHelper;
using CommonLang::CMath;
using CommonLang::MathVector;
using CommonLang::New;
using CommonLang::Ref;

namespace {

// Half width of the second arc in the target pick: direction ± 90 degrees, the half circle in
// front of the actor.
constexpr float kHalfPi = 1.5707964f;

bool IsWalking(UnitActionStatus s) { return s == UnitActionStatus::Move || s == UnitActionStatus::Idle; }

}  // namespace

// ---- the client step ----

void ZoneActor::UpdateClient(int32_t intervalMS) {
  // One client frame. Input comes first, then the skill move, then the client skill, and the
  // position report last, so that the report carries the result of all of them. A null axis and a
  // zero axis both count as standing still.
  const bool moving = mSendAxis != nullptr && !mSendAxis->IsZero();
  Ref<PreSkillByClient> client = std::dynamic_pointer_cast<PreSkillByClient>(mActorSkillAction);
  if (!moving) {
    if (client != nullptr) {
      client->setMoveTo(nullptr);
    } else if (mSendPos != nullptr) {
      // A position from an agent.
      if (IsCanControlFaceTo()) {
        // Both directions are set together; mDirectionChange is the aimed one and mDirection the
        // shown one, and a difference between them means a turn still under way.
        mDirection = mSendPos->d;
        mDirectionChange = mSendPos->d;
      }
      if (IsCanControlMove()) {
        SetCurrentState(static_cast<UnitActionStatus>(mSendPos->st));
        PreSetPos(mSendPos->x, mSendPos->y);
      }
    } else if (CurrentState() == UnitActionStatus::Move) {
      SetCurrentState(UnitActionStatus::Idle);
    }
    if (mSendFaceTo.has_value()) {
      const CommonLang::TVector2 point = *mSendFaceTo;
      if (client != nullptr) {
        if (client->IsDone())
          PreFaceTo(point.x, point.y);
        else
          client->setFaceTo(point);
      } else if (IsWalking(CurrentState())) {
        PreFaceTo(point.x, point.y);
      }
    }
  } else if (client != nullptr) {
    if (client->IsDone()) {
      // The finished skill gives way to walking: the shown direction snaps to the aimed one and
      // the action is stopped before the axis is sent and the state becomes Move.
      mDirection = mDirectionChange;
      if (mActorSkillAction == client) StopSkillAction();
      client = nullptr;
      SendAction(mSendAxis);
      SetCurrentState(UnitActionStatus::Move);
    } else {
      client->setMoveTo(mSendAxis.get());
      // The action was cancelable by move.
      if (client->IsDone()) SendAction(mSendAxis);
    }
  } else {
    const float step = MoveHelper::GetDistance(intervalMS, mMoveSpeedSEC);
    const float a = CommonLang::MathAtan2F(mSendAxis->dy, mSendAxis->dx);
    float sx = step * CommonLang::MathCosF(a);
    float sy = step * CommonLang::MathSinF(a);
    if (IsCanControlMove()) {
      // PreBlockMove edits sx and sy in place, so it must run before PreMove, which adds them
      // without a test. With only x blocked, sx becomes 0 and the actor slides along y.
      PreBlockMove(sx, sy);
      PreMove(sx, sy);
      // While a PreSkillByServer plays, the actor may still shift, but its state stays as the
      // skill left it.
      if (dynamic_cast<PreSkillByServer*>(mActorSkillAction.get()) == nullptr) SetCurrentState(UnitActionStatus::Move);
    }
    if (IsCanControlFaceTo()) {
      // The aim takes the axis angle at once; with smooth turning the shown direction only
      // approaches it, limited by mTurnSpeedSEC.
      mDirectionChange = a;
      if (mSendAxisSmoothTurn)
        mDirection = MoveHelper::DirectionChange(a, mDirection, mTurnSpeedSEC, intervalMS);
      else
        mDirection = a;
    }
  }

  if (IsWalking(CurrentState()) || mActorSkillAction != nullptr) {
    // This runs before the client skill's onUpdate below, so a move started there by a key frame
    // makes its first step in the next frame.
    if (mSkillMove != nullptr && mSkillMove->Update(intervalMS)) mSkillMove = nullptr;
  } else {
    // Damage, death, stun, pick and the rest: the zone moves the actor.
    FixPos(intervalMS, mLocalPos, mPos);
    DropSkillMove();
  }

  // Read again, because the input part above may have stopped the action held in the first copy.
  client = std::dynamic_pointer_cast<PreSkillByClient>(mActorSkillAction);
  if (client != nullptr) {
    client->onUpdate(intervalMS);
    if (client->IsDone() && mActorSkillAction == client) StopSkillAction();
  }

  auto report = New<CommonAI::Zone::UnitUpdatePosAction>(ObjectID(), Parent().IsHalfSync(), X(), Y(), mDirection,
                                                         static_cast<uint8_t>(CurrentState()));
  if (!report->DataEquals(mLastSendPos.get())) SendAction(report);
  mLastSendPos = report;
}

// ---- movement primitives ----

bool ZoneActor::IsBlocked(float x, float y) const { return Parent().TryTouchMap(*this, x, y); }

// Returns true when the actor could not advance and false otherwise, also when it is already near
// enough to the point. Near means closer than one step on both axes: with a step of 0.2, a point
// 0.1 away on each axis causes no move.
bool ZoneActor::PreMoveTo(float x, float y, float speedSEC, int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  // The absolute value lets a negative speed move the actor backwards instead of counting as too
  // small a step.
  if (std::abs(step) < MoveHelper::GetDistance(intervalMS, mMinStepSEC)) return true;
  if (std::abs(x - X()) < step && std::abs(y - Y()) < step) return false;  // stops short of the point
  return PreMoveToInner(CommonLang::MathAtan2F(y - Y(), x - X()), step);
}

bool ZoneActor::PreMoveTo(float angle, float speedSEC, int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  if (std::abs(step) < MoveHelper::GetDistance(intervalMS, mMinStepSEC)) return true;
  return PreMoveToInner(angle, step);
}

// Moves x first and then y, undoing each blocked axis alone, so the actor slides along walls. For
// distance 1 at 45 degrees with x blocked, x is restored, y still gains about 0.71 and the result
// is false. True means both axes were blocked or a unit was touched.
bool ZoneActor::PreMoveToInner(float angle, float distance) {
  const float x0 = mLocalPos.x;
  const float y0 = mLocalPos.y;
  const bool map = TouchMap();
  mLocalPos.x += CommonLang::MathCosF(angle) * distance;
  if (map) {
    bool blockedX = false;
    if (IsBlocked(mLocalPos.x, mLocalPos.y)) {
      mLocalPos.x = x0;
      blockedX = true;
    }
    mLocalPos.y += CommonLang::MathSinF(angle) * distance;
    if (IsBlocked(mLocalPos.x, mLocalPos.y)) {
      mLocalPos.y = y0;
      if (blockedX) return true;
    }
  } else {
    mLocalPos.y += CommonLang::MathSinF(angle) * distance;
  }
  const ZoneLayer& layer = Parent();
  ZoneUnit* touched = nullptr;
  // With this setting on, units never stop the actor here; only buildings do, and only if it
  // touches the map.
  if (layer.Templates().CFG()->OBJECT_NONE_TOUCH)
    touched = map ? layer.TouchBuilding(*this) : nullptr;
  else if (TouchObj())
    touched = layer.TouchUnit(*this);
  else if (map)
    touched = layer.TouchBuilding(*this);
  if (touched == nullptr) return false;
  // Touching a unit undoes the whole step, not one axis. The test that follows therefore sees the
  // old position, and pushes the actor out only if it overlapped the unit before moving.
  mLocalPos.x = x0;
  mLocalPos.y = y0;
  if (layer.TouchObject2(*this, *touched)) PreElasticOtherObject(*touched);
  return true;
}

// Movement for flights and none-touch moves: units are passed through, while map and buildings
// still block. An actor that does not touch the map skips those tests too.
void ZoneActor::PreJumpTo(float direction, float speedSEC, int32_t intervalMS) {
  const float d = MoveHelper::GetDistance(intervalMS, speedSEC);
  const float x0 = mLocalPos.x;
  const float y0 = mLocalPos.y;
  mLocalPos.x += CommonLang::MathCosF(direction) * d;
  if (!TouchMap()) {
    mLocalPos.y += CommonLang::MathSinF(direction) * d;
    return;
  }
  if (IsBlocked(mLocalPos.x, mLocalPos.y)) mLocalPos.x = x0;
  mLocalPos.y += CommonLang::MathSinF(direction) * d;
  if (IsBlocked(mLocalPos.x, mLocalPos.y)) mLocalPos.y = y0;
  if (Parent().TouchBuilding(*this) != nullptr) {
    mLocalPos.x = x0;
    mLocalPos.y = y0;
  }
}

// Corrects a planned step without moving the actor. False means no unit or building was met,
// though one axis may have been zeroed by the map; true means the step was replaced or cancelled.
bool ZoneActor::PreBlockMove(float& dx, float& dy) {
  const ZoneLayer& layer = Parent();
  const bool map = TouchMap();
  if (map) {
    if (IsBlocked(X() + dx, Y())) dx = 0.0f;
    if (IsBlocked(X(), Y() + dy)) dy = 0.0f;
    if (dx == 0.0f && dy == 0.0f) return true;
  }
  const float nx = X() + dx;
  const float ny = Y() + dy;
  ZoneUnit* u = nullptr;
  if (TouchObj())
    u = layer.TryTouchUnit(*this, nx, ny);
  else if (map)
    u = layer.TryTouchBuilding(*this, nx, ny);
  if (u == nullptr) return false;
  dx = 0.0f;
  dy = 0.0f;
  if (layer.TouchObject2(*this, *u)) {
    // Already inside: step out to the far side of the unit.
    const float a = CommonLang::MathAtan2F(u->Y() - Y(), u->X() - X());
    // With the actor at x = 0, the unit at x = 1 and both body sizes 1, reach is 2 and dx is 1 + 2
    // - 0 = 3, which leaves the centres 2 apart.
    const float reach = BodySize() + u->BodySize();
    dx = u->X() + reach * CommonLang::MathCosF(a) - X();
    dy = u->Y() + reach * CommonLang::MathSinF(a) - Y();
  }
  return true;
}

// Pushes the actor straight away from u by the overlap; u stays put. Body sizes of 0.5 each with
// centres 0.8 apart give a push of 0.2. Callers test for contact first, since a negative overlap
// would pull the actor towards u.
void ZoneActor::PreElasticOtherObject(const ZoneUnit& u) {
  const float overlap = BodySize() + u.BodySize() - MathVector::getDistance(X(), Y(), u.X(), u.Y());
  const float a = CommonLang::MathAtan2F(u.Y() - Y(), u.X() - X());
  const bool map = TouchMap();
  const float x0 = mLocalPos.x;
  mLocalPos.x += -overlap * CommonLang::MathCosF(a);
  if (map && IsBlocked(mLocalPos.x, mLocalPos.y)) mLocalPos.x = x0;
  const float y0 = mLocalPos.y;
  mLocalPos.y += -overlap * CommonLang::MathSinF(a);
  if (map && IsBlocked(mLocalPos.x, mLocalPos.y)) mLocalPos.y = y0;
}

bool ZoneActor::PreElasticOtherObjects() {
  if (!TouchObj()) return false;
  bool any = false;
  const ZoneLayer& layer = Parent();
  // The search is centred on the starting position, but each push moves the actor before the next
  // unit is tested, so the order of the units can change the outcome.
  layer.ForEachNearObjects<ZoneUnit>(X(), Y(), [this, &any, &layer](ZoneUnit& u, bool&) {
    if (&u == this || !u.TouchObj() || !layer.TouchObject2(*this, u)) return;
    PreElasticOtherObject(u);
    any = true;
  });
  return any;
}

void ZoneActor::PreFaceTo(float x, float y) {
  // A point equal to the actor's position gives no angle, so the direction is kept.
  if (x == X() && y == Y()) return;
  mDirection = CommonLang::MathAtan2F(y - Y(), x - X());
  mDirectionChange = mDirection;
}

// Adds to the shown direction, in radians, and drops any smooth turn still under way by aligning
// the aim with it.
void ZoneActor::PreTurnTo(float add) {
  mDirection += add;
  mDirectionChange = mDirection;
}

// Places the actor with no map or unit test.
void ZoneActor::PreSetPos(float x, float y) {
  mLocalPos.x = x;
  mLocalPos.y = y;
}

void ZoneActor::PreMove(float dx, float dy) {
  mLocalPos.x += dx;
  mLocalPos.y += dy;
}

ZoneActor::PreSkillStartMove* ZoneActor::PreSkillMove(float direction, float rotateSpeedSEC, int32_t keepTimeMS,
                                                      float speedSEC, float speedAdd, float speedAcc, float zspeedSEC,
                                                      float gravity, float zlimit, bool isNoneTouch) {
  // Only one skill move exists at a time, so a new one replaces the old. The returned pointer is
  // owned by mSkillMove; a caller that needs it longer must take its own reference.
  DropSkillMove();
  mSkillMove = New<PreSkillStartMove>(*this, direction, rotateSpeedSEC, keepTimeMS, speedSEC, speedAdd, speedAcc,
                                      zspeedSEC, gravity, zlimit, isNoneTouch);
  return mSkillMove.get();
}

// ---- target pick ----

ZoneUnit* ZoneActor::PreGetSkillAttackableFirstTarget(const SkillTemplate& skill, bool& turnNeeded) {
  // Picks in three passes: the first candidate within the skill's arc, then the first within the
  // front half circle, then the nearest one. turnNeeded is false only for the first pass, and is
  // left untouched when there are no candidates.
  mPickCandidates.clear();
  Parent().GetSkillAttackableUnits(*this, skill, mPickCandidates);
  if (mPickCandidates.empty()) return nullptr;
  const float r = GetSkillAttackRange(skill);
  // The arc is centred on the direction, so an AttackAngle of 1.0 covers direction - 0.5 to
  // direction + 0.5.
  const float h = skill.AttackAngle / 2.0f;
  const float dir = Direction();
  auto inArc = [this, r, dir](const ZoneUnit& u, float half) {
    return CMath::intersectFanRound(X(), Y(), r, u.X(), u.Y(), u.BodyHitSize(), dir - half, dir + half);
  };
  ZoneUnit* found = nullptr;
  for (ZoneUnit* u : mPickCandidates)
    if (inArc(*u, h)) {
      found = u;
      turnNeeded = false;
      break;
    }
  if (found == nullptr) {
    turnNeeded = true;
    for (ZoneUnit* u : mPickCandidates)
      if (inArc(*u, kHalfPi)) {
        found = u;
        break;
      }
  }
  // This last pass ignores both range and angle. Squared distances are enough to compare, and the
  // strict test keeps the earlier of two equally near units.
  if (found == nullptr) {
    float best = std::numeric_limits<float>::max();
    for (ZoneUnit* u : mPickCandidates) {
      const float d = MathVector::getDistanceSquare(X(), Y(), u->X(), u->Y());
      if (d < best) {
        best = d;
        found = u;
      }
    }
  }
  // The list is a reused member; emptying it keeps no unit pointers beyond this call.
  mPickCandidates.clear();
  return found;
}

}  // namespace CommonAIClient
