/*
 * Walks a unit towards a point or an object, one step per Update call. FindPath stores the target
 * and asks the zone for a chain of way points; Update follows the chain and goes straight at the
 * target once it is used up or dropped. When a step hits something, one of two helpers takes over
 * the following ticks: one steps around an object, the other along a wall. A shared hold timer
 * makes the unit wait between attempts, and the IsNoWay flag marks that no path was found.
 * Update's early returns set the priority: pause, no way, hold, wall, object, path, straight walk.
 */
#include "zone/units/move_ai.h"

#include <algorithm>
#include <cmath>

#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "base/time/time_pools.h"
#include "zone/data/config.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

namespace {

constexpr float kHalfPi = 1.5707964f;
// π/4 in f32, as the random bypass spreads its turn.
constexpr double kQuarterPi = 0.7853981852531433;

using CommonLang::MathAtan2F;
using CommonLang::MathVector;
using CommonLang::MathCosF;
using CommonLang::MathSinF;

CommonLang::WeakRef<InstanceZoneObject> WeakOf(InstanceZoneObject* obj) {
  if (obj == nullptr) return {};
  // An object that no shared pointer owns has nothing to lock, so it gives an empty reference,
  // just like null.
  return std::static_pointer_cast<InstanceZoneObject>(obj->weak_from_this().lock());
}

}  // namespace

// ---- Side-step around an object ----

InstanceZoneObject* MoveAI::MoveTurnPosObject::Touched() const {
  // The lock ends with this call, so the pointer is good only while something else owns the
  // object. It is null once the object is gone, and the two bypass methods then keep the old side
  // point.
  return mTouched.lock().get();
}

void MoveAI::MoveTurnPosObject::setTouched(InstanceZoneObject* obj) {
  mTouched = WeakOf(obj);
}

void MoveAI::MoveTurnPosObject::Start(float targetX, float targetY, InstanceZoneObject* touched) {
  // Without an object there is nothing to step around.
  if (touched == nullptr) return;
  setTouched(touched);
  mIsEnd = false;
  mTargetPos = {targetX, targetY};
  // The object passed in is not put on the list, so move answers the next contact with it by
  // another near bypass and turns to random ones from the contact after that.
  touched_list.Clear();
  TurnNearBypass();
}

// Picks the point to the left or right of the line to the object that lies nearer the target.
// Owner (0,0), object (1,0), larger body size 0.5 and draw 0.5 give d = 0.75 and the points
// (0,-0.75) and (0,0.75); for target (5,2) the squared distances are about 32.6 and 26.6, so the
// second wins.
void MoveAI::MoveTurnPosObject::TurnNearBypass() {
  const InstanceZoneObject* touched = Touched();
  if (touched == nullptr) return;
  InstanceUnit& owner = *mOwner;
  const float s = std::max(touched->BodyBlockSize(), owner.BodyBlockSize());
  const float r = static_cast<float>(owner.RandomN()->NextDouble());
  const float a = MathAtan2F(owner.Y() - touched->Y(), owner.X() - touched->X());
  const float d = s + r * s;
  const float p1x = owner.X() + MathCosF(a + kHalfPi) * d;
  const float p1y = owner.Y() + MathSinF(a + kHalfPi) * d;
  const float p2x = owner.X() + MathCosF(a - kHalfPi) * d;
  const float p2y = owner.Y() + MathSinF(a - kHalfPi) * d;
  if (MathVector::getDistanceSquare(p1x, p1y, mTargetPos.x, mTargetPos.y) <
      MathVector::getDistanceSquare(p2x, p2y, mTargetPos.x, mTargetPos.y)) {
    TargetX = p1x;
    TargetY = p1y;
  } else {  // a tie takes p2
    TargetX = p2x;
    TargetY = p2y;
  }
}

void MoveAI::MoveTurnPosObject::TurnRandomBypass() {
  const InstanceZoneObject* touched = Touched();
  if (touched == nullptr) return;
  InstanceUnit& owner = *mOwner;
  CommonLang::Random& random = *owner.RandomN();
  const float s = touched->BodyBlockSize() + owner.BodyBlockSize();
  // The draws sit in separate statements because C++ leaves the order of calls within one
  // expression open, and a changed order would give other moves from the same random sequence.
  const float r1 = static_cast<float>(random.NextDouble());
  const double r2 = random.NextDouble();
  const int32_t k = random.Next(0, 10);
  const float a = MathAtan2F(owner.Y() - touched->Y(), owner.X() - touched->X());
  const float off = static_cast<float>(r2 * kQuarterPi);
  // The angle a points away from the object, so an even k turns 45 to 90 degrees to one side and
  // keeps clear of it, while an odd k turns 90 to 135 degrees to the other side and leans past it.
  // With r2 = 0.5 the turns are 67.5 and -112.5 degrees.
  const float turn = k % 2 == 0 ? kHalfPi - off : -(kHalfPi + off);
  const float d = s + r1 * s;
  TargetX = owner.X() + MathCosF(a + turn) * d;
  TargetY = owner.Y() + MathSinF(a + turn) * d;
}

// Returns true on the tick that ends the side-step, either at the map or on the side point;
// otherwise the step goes on next tick, perhaps to a new side point.
bool MoveAI::MoveTurnPosObject::move(float speedSEC, int32_t intervalMS, MoveBlockResult& result) {
  InstanceUnit& owner = *mOwner;
  owner.faceTo(TargetX, TargetY);
  result = owner.moveBlockTo(TargetX, TargetY, speedSEC, intervalMS);
  // The latest object touched becomes the one the next bypass is measured from.
  if (result.obj != nullptr) setTouched(result.obj);
  if (result.HasFlag(MoveResult::MOVE_RESULT_BLOCK_MAP)) {
    mIsEnd = true;
    return true;
  }
  // The flag alone is not enough; the owner must stand exactly on the side point.
  if (result.HasFlag(MoveResult::MOVE_RESULT_ARRIVED) && owner.X() == TargetX &&
      owner.Y() == TargetY) {
    TargetX = mTargetPos.x;
    TargetY = mTargetPos.y;
    mIsEnd = true;
    return true;
  }
  if (result.obj == nullptr) return false;
  const uint32_t id = result.obj->ID();
  // A second contact with the same object means the near side did not get past it, so chance picks
  // the way and breaks the repetition.
  if (touched_list.ContainsKey(id)) {
    TurnRandomBypass();
  } else {
    TurnNearBypass();
    touched_list.Put(id, result.obj);
  }
  return false;
}

CommonLang::TVector2 MoveAI::MoveTurnPosObject::GetNearTurnPos(
    const InstanceZoneObject& obj) const {
  const InstanceUnit& owner = *mOwner;
  const float s = std::max(obj.BodyBlockSize(), owner.BodyBlockSize());
  // The angle runs from owner to object, opposite to TurnNearBypass, so p1 and p2 swap sides and a
  // tie goes to the other side. Nothing is drawn or stored here, and the target is the one from
  // the last Start.
  const float a = MathAtan2F(obj.Y() - owner.Y(), obj.X() - owner.X());
  const float p1x = owner.X() + MathCosF(a + kHalfPi) * s;
  const float p1y = owner.Y() + MathSinF(a + kHalfPi) * s;
  const float p2x = owner.X() + MathCosF(a - kHalfPi) * s;
  const float p2y = owner.Y() + MathSinF(a - kHalfPi) * s;
  if (MathVector::getDistanceSquare(p1x, p1y, mTargetPos.x, mTargetPos.y) <
      MathVector::getDistanceSquare(p2x, p2y, mTargetPos.x, mTargetPos.y)) {
    return {p1x, p1y};
  }
  return {p2x, p2y};
}

// ---- Side-step along a wall ----

void MoveAI::MoveTurnPosMapBlock::Start(float target_x, float target_y) {
  InstanceUnit& owner = *mOwner;
  InstanceZone& zone = owner.Parent();
  const float dx = target_x - owner.X();
  const float dy = target_y - owner.Y();
  const float r = static_cast<float>(owner.RandomN()->NextDouble());
  // Steps along the axis with the shorter way to go, since the longer one is taken as blocked.
  // With dx = 2, dy = 10, cell width 1 and draw 0.5, the unit shifts 1.25 in x and keeps its y;
  // the shift is 1 to 1.5 cells.
  if (std::fabs(dx) < std::fabs(dy)) {
    const float w = static_cast<float>(zone.GridCellW());
    tx = owner.X() + CommonLang::CMath::getDirect(dx) * (w + r * w * 0.5f);
    ty = owner.Y();
  } else {
    const float h = static_cast<float>(zone.GridCellH());
    tx = owner.X();
    ty = owner.Y() + CommonLang::CMath::getDirect(dy) * (h + r * h * 0.5f);
  }
  mIsEnd = false;
}

bool MoveAI::MoveTurnPosMapBlock::move(float speedSEC, int32_t intervalMS,
                                       MoveBlockResult& result) {
  InstanceUnit& owner = *mOwner;
  owner.faceTo(tx, ty);
  const MoveImpactResult r = owner.moveImpactTo(tx, ty, speedSEC, intervalMS);
  // The impact flags share the move flags' bits.
  result = MoveBlockResult(static_cast<MoveResult>(static_cast<uint8_t>(r)));
  if (HasAny(r, MoveImpactResult::RESULTS_CAN_NOT_MOVE)) {
    mIsEnd = true;
    return true;
  }
  return false;
}

// ---- MoveAI ----

MoveAI::MoveAI(InstanceUnit& owner, bool overrideActionStatus, int32_t holdTimeMS)
    : unit(&owner), zone(&owner.Parent()), mOverrideActionStatus(overrideActionStatus) {
  // A negative time asks for the configured default; 0 is kept as given.
  hold_time = holdTimeMS < 0 ? zone->CFG().AI_MOVE_AI_HOLD_TIME_MS : holdTimeMS;
  // Borrowed from a shared pool; the destructor gives it back.
  holdTime = CommonLang::IntTimeExpirePool::TimePool.Get(hold_time);
  holdTime->End();  // the first Update does not hold
  turnLR = std::make_unique<MoveTurnPosObject>(owner);
  turnMap = std::make_unique<MoveTurnPosMapBlock>(owner);
  hold_max_time = hold_time;
  // With a hold time of 500, Hold(0) draws between 250 and 500.
  hold_min_time = hold_time / 2;
}

MoveAI::~MoveAI() {
  CommonLang::IntTimeExpirePool::TimePool.Put(holdTime);
}

float MoveAI::TargetX() const {
  const CommonLang::IPositionObject* target = Target();
  return target != nullptr ? target->X() : 0.0f;
}

float MoveAI::TargetY() const {
  const CommonLang::IPositionObject* target = Target();
  return target != nullptr ? target->Y() : 0.0f;
}

const CommonLang::IPositionObject* MoveAI::Target() const {
  if (!mHasTarget) return nullptr;
  if (!mTargetIsObject) return &mTargetPoint;
  // An object target is held weakly, so it turns null when the object goes, although mHasTarget
  // stays true. Update then reports a hold, and TargetX and TargetY read 0.
  return mTargetObject.lock().get();
}

void MoveAI::FindPath(float x, float y) {
  FindPath(TMoveTarget(x, y));
}

void MoveAI::FindPath(const TMoveTarget& target) {
  mHasTarget = true;
  mTargetIsObject = false;
  mTargetObject.reset();
  mTargetPoint = target;
  planPath();
}

void MoveAI::FindPath(const CommonLang::Ref<InstanceZoneObject>& target) {
  // A null object leaves the current target and path untouched.
  if (target == nullptr) return;
  mHasTarget = true;
  mTargetIsObject = true;
  mTargetObject = target;
  planPath();
}

void MoveAI::planPath() {
  // The path leads to where the target stands now. Way points do not follow a moving object; the
  // straight walk in Update reads its position afresh each tick.
  next_path = zone->findPath(unit->X(), unit->Y(), TargetX(), TargetY());
  if (next_path == nullptr) {
    holdTime->Reset(hold_time);
    IsNoWay = true;
  }
  // Both FindPath forms end here, which is how a paused walk resumes.
  mPause = false;
}

void MoveAI::Pause() {
  // The target itself is kept, but Update stays on hold until a new FindPath.
  next_path = nullptr;
  turnLR->Stop();
  turnMap->Stop();
  holdTime->End();
  mPause = true;
}

void MoveAI::Hold(int32_t timeMS) {
  if (timeMS < 1) timeMS = unit->RandomN()->Next(hold_min_time, hold_max_time);
  holdTime->Reset(timeMS);
}

bool MoveAI::IsDirectLookTarget() {
  const CommonLang::IPositionObject* target = Target();
  if (target == nullptr || !mTargetIsObject ||
      dynamic_cast<const InstanceUnit*>(target) == nullptr) {
    return false;
  }
  const float tx = target->X();
  const float ty = target->Y();
  // Requires the unit target to be within guard range and the map ray to it to report no hit.
  return CommonLang::CMath::includeRoundPoint(unit->X(), unit->Y(), unit->GuardRange(), tx, ty) &&
         !zone->RaycastMap(unit, unit->X(), unit->Y(), tx, ty);
}

bool MoveAI::randomHold() {
  // The draw happens only after a touch has been counted. True tells the caller that a hold has
  // begun and no side-step should start.
  if (turnLR->TouchCount() >= 1 && unit->RandomN()->Next() % 2 == 0) {
    Hold(0);
    return true;
  }
  return false;
}

MoveBlockResult MoveAI::Update() {
  MoveBlockResult result;
  if (Target() == nullptr || mPause) return MoveBlockResult(MoveResult::MOVE_RESULT_HOLD);

  if (IsNoWay) {
    if (IsNoWayAutoFindNear && holdTime->Update(zone->UpdateIntervalMS())) {
      CommonLang::Random& random = *zone->RandomN();
      const float r1 = static_cast<float>(random.NextDouble());
      const float r2 = static_cast<float>(random.NextDouble());
      const float r3 = static_cast<float>(random.NextDouble());
      const float r4 = static_cast<float>(random.NextDouble());
      const float w = static_cast<float>(zone->GridCellW());
      const float h = static_cast<float>(zone->GridCellH());
      // Both ends are shifted by up to one cell, because a path may exist from a neighbouring spot
      // where the exact one has none.
      next_path = zone->findPath(unit->X() + r1 * w, unit->Y() + r2 * h, TargetX() + r3 * w,
                                 TargetY() + r4 * h);
      IsNoWay = next_path == nullptr;
    } else {
      unit->faceTo(TargetX(), TargetY());
      result =
          unit->moveBlockTo(TargetX(), TargetY(), unit->MoveSpeedSEC(), zone->UpdateIntervalMS());
      // While no path is known the unit still pushes straight ahead, and this flag tells the
      // caller so.
      result.result |= MoveResult::MOVE_RESULT_NO_WAY;
      return result;
    }
  }

  if (!holdTime->Update(zone->UpdateIntervalMS())) {
    if (mOverrideActionStatus) unit->SetActionStatus(UnitActionStatus::Idle);
    return MoveBlockResult(MoveResult::MOVE_RESULT_HOLD);
  }
  if (mOverrideActionStatus) unit->SetActionStatus(UnitActionStatus::Move);

  if (!turnMap->IsEnd()) {
    // The return value is not needed: the helper's own end flag decides the next tick.
    turnMap->move(unit->MoveSpeedSEC(), zone->UpdateIntervalMS(), result);
    return result;
  }

  if (!turnLR->IsEnd()) {
    if (turnLR->move(unit->MoveSpeedSEC(), zone->UpdateIntervalMS(), result)) {
      // Reaching the side point is not reaching the target, so the caller must not see it as an
      // arrival.
      result.result &= ~MoveResult::MOVE_RESULT_ARRIVED;
      if (result.HasFlag(MoveResult::MOVE_RESULT_TOUCH_OBJ_GETAWAY) ||
          result.HasFlag(MoveResult::MOVE_RESULT_BLOCK_MAP)) {
        Hold(0);
      }
    }
    return result;
  }

  if (next_path != nullptr) {
    if (IsDirectLookTarget()) {
      next_path = nullptr;
      return result;  // the next tick walks straight
    }
    // The way point stays alive while this step may replace next_path.
    const CommonLang::Ref<Helper::AstarManhattan::MWayPoint> point = next_path;
    const float wx = point->PosX();
    const float wy = point->PosY();
    result = unit->moveBlockTo(wx, wy, unit->MoveSpeedSEC(), zone->UpdateIntervalMS());
    if (!result.HasFlag(MoveResult::MOVE_RESULT_ARRIVED) &&
        !result.HasFlag(MoveResult::MOVE_RESULT_MIN_STEP)) {
      unit->faceTo(wx, wy);
    }
    // A result can carry several flags, so the order of these branches decides which one is
    // answered.
    if (result.HasFlag(MoveResult::MOVE_RESULT_TOUCH_OBJ_GETAWAY)) {
      if (randomHold()) return result;
      turnLR->Start(TargetX(), TargetY(), result.obj);
    } else if (result.HasFlag(MoveResult::MOVE_RESULT_BLOCK_MAP)) {
      Hold(0);
      // After the hold the unit walks straight, and if the map blocks it again, that branch asks
      // for a new path from where it stands.
      next_path = nullptr;
    } else if (result.HasFlag(MoveResult::MOVE_RESULT_BLOCK_OBJ)) {
      if (randomHold()) return result;
      // Aims the side-step at the way point, to rejoin the path, whereas the branch for
      // TOUCH_OBJ_GETAWAY aims at the final target.
      turnLR->Start(wx, wy, result.obj);
    } else if (result.HasFlag(MoveResult::MOVE_RESULT_ARRIVED)) {
      Helper::AstarManhattan::MWayPoint* next = point->Next();
      // After the last way point this is null and ARRIVED stays set, so the caller sees the end of
      // the path.
      next_path = next != nullptr ? CommonLang::RefOf(next) : nullptr;
      if (next_path != nullptr)
        result.result &= ~MoveResult::MOVE_RESULT_ARRIVED;  // the walk goes on
    } else if (result.HasFlag(MoveResult::MOVE_RESULT_TOUCH_MAP_ALL) &&
               result.HasFlag(MoveResult::MOVE_RESULT_MIN_STEP)) {
      turnMap->Start(wx, wy);
    } else if (result.HasFlag(MoveResult::MOVE_RESULT_NO_WAY)) {
      next_path = nullptr;
    }
    return result;
  }

  unit->faceTo(TargetX(), TargetY());
  result = unit->moveBlockTo(TargetX(), TargetY(), unit->MoveSpeedSEC(), zone->UpdateIntervalMS());
  if (result.HasFlag(MoveResult::MOVE_RESULT_TOUCH_OBJ_GETAWAY)) {
    if (randomHold()) return result;
    turnLR->Start(TargetX(), TargetY(), result.obj);
  } else if (result.HasFlag(MoveResult::MOVE_RESULT_BLOCK_MAP)) {
    // A path found here is first followed on the next tick; this tick still reports the block.
    next_path = zone->findPath(unit->X(), unit->Y(), TargetX(), TargetY());
    if (next_path == nullptr) {
      Hold(0);
      IsNoWay = true;
    }
  } else if (result.HasFlag(MoveResult::MOVE_RESULT_BLOCK_OBJ)) {
    turnLR->Start(TargetX(), TargetY(), result.obj);
  }
  return result;
}

}  // namespace CommonAI::Zone::Instance
