/*
 * Moves a unit view over the map cell by cell, each walked step taking the same configured time.
 * AppendMovePoint queues cells and starts the first; UpdateMovePos then advances the step on each
 * frame, and ReachPoint either completes the move at the stop cell or takes the next queued one.
 * Long intervals and the first cell after a pause skip the walk and place the view directly.
 * SetUnitObj has to come first, since cell positions are read through the view's map object.
 */
#include "map_view/unit_obj_pos_comp.h"

#include <cmath>
#include <limits>

#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "map/base_map_unit.h"
#include "map/move_ctrl.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_move.h"
#include "map_data/map_basic_data.h"
#include "map_view/base_unit_obj.h"
#include "map_view/map_object.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

using CommonLang::CMath;

namespace {

float UnitPosFrameDelta() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

}  // namespace

// Codes 2 and 3 need an exact vertical; everything else falls to the right (0) or left (1) half.
// An angle of -0.3 wraps to about 5.98, above 3 * pi / 2, and gives 0.
int32_t UnitObjPosComp::GetForce(float direction) noexcept {
  const float angle = CMath::OpitimizeRadians(direction);
  if (angle == CMath::kHalfPi) return 2;
  if (angle == CMath::kThreeHalfPi) return 3;
  if (angle < CMath::kHalfPi || angle > CMath::kThreeHalfPi) return 0;
  return 1;
}

BaseUnitObj* UnitObjPosComp::UnitObj() const { return unitObj.Get(); }

MapBasicData* UnitObjPosComp::BasicData() const {
  BaseUnitObj* view = UnitObj();
  MapObject* owner = view != nullptr ? view->MapObject() : nullptr;
  return owner != nullptr ? owner->MapBasicData() : nullptr;
}

bool UnitObjPosComp::CanFollowerPlayRun() {
  BaseUnitObj* view = UnitObj();
  return view != nullptr && view->CanPlayRunAct();
}

void UnitObjPosComp::SetUnitObj(BaseUnitObj* view) {
  mTransform = Platform::Engine::HandleOf(&GetTransform());
  unitObj = Platform::Engine::HandleOf(view);
  // The handle must be set before this call, because PointToPos finds the map data through it. A
  // null view leaves cell and position as they were.
  if (view != nullptr) SetCurPoint(view->MapLocation());
}

void UnitObjPosComp::PointToPos(int32_t point, Vector3& pos) const {
  const MapBasicData* basic = BasicData();
  if (basic == nullptr) {
    pos = {};
    return;
  }
  pos = {basic->PosX(point), basic->PosY(point), basic->PosZ1_1(point)};
}

void UnitObjPosComp::NotifyPosition(const Vector3& pos) {
  if (BaseUnitObj* view = UnitObj()) view->OnSetPosition(pos.x, pos.y, pos.z);
}

void UnitObjPosComp::FollowHook(bool isJump) {
  if (syncFollowHandler) syncFollowHandler(curPos, face, isJump);
}

void UnitObjPosComp::SetCurPoint(int32_t point) {
  curPoint = point;
  PointToPos(point, curPos);
  GetTransform().SetPosition(curPos);
  NotifyPosition(curPos);
}

void UnitObjPosComp::AppendMovePoint(int32_t point, int32_t intervalLength) {
  if (point == curPoint) return;
  // A longer interval makes the queued cells pointless, so they are dropped before the view is
  // set.
  if (intervalLength > 2) {
    route.clear();
    OnSetTo(point);
    return;
  }
  route.push_back(point);
  // A step under way takes the queue itself on arrival; starting here would cut it short.
  if (isMove && moveSpeed != 0) return;
  const int32_t next = route.front();
  route.pop_front();
  if (next == curPoint) return;
  if (lastMove) {
    lastMove = false;
    OnJumpTo(next);
  } else {
    OnMoveTo(next);
  }
}

// The target is set before SyncForce, which takes the direction from the current position to it.
void UnitObjPosComp::OnMoveTo(int32_t point) {
  PointToPos(point, moveToPos);
  moveToPoint = point;
  SyncForce();
  const float dx = moveToPos.x - curPos.x;
  const float dy = moveToPos.y - curPos.y;
  distance = static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy));
  // A distance of 1 in 0.5 s gives speed 2. With no time configured the speed is infinite, so the
  // next update with a positive delta arrives; the height is then copied on arrival and needs no
  // speed.
  moveSpeed = cfgUseTime > 0 ? distance / cfgUseTime : std::numeric_limits<float>::infinity();
  zSpeed = cfgUseTime > 0 ? (moveToPos.z - curPos.z) / cfgUseTime : 0;
  isMove = true;
  if (BaseUnitObj* view = UnitObj()) view->OnPlayMoveAct();
  if (startMoveHandler) startMoveHandler();
}

void UnitObjPosComp::AimWithoutStep(int32_t point) {
  isMove = false;
  moveSpeed = 0;
  PointToPos(point, moveToPos);
  moveToPoint = point;
  SyncForce();
}

// Arrives through ReachPoint, so a jump onto the stop cell completes the move, which OnSetTo does
// not check.
void UnitObjPosComp::OnJumpTo(int32_t point) {
  AimWithoutStep(point);
  ReachPoint();
  NotifyPosition(curPos);
  FollowHook(true);
}

void UnitObjPosComp::OnSetTo(int32_t point) {
  AimWithoutStep(point);
  curPos = moveToPos;
  curPoint = point;
  NotifyPosition(curPos);
  GetTransform().SetPosition(curPos);
  FollowHook(true);
}

// The direction is kept for UpdateMovePos, which splits each step into x and y with it.
void UnitObjPosComp::SyncForce() {
  direction = CommonLang::MathAtan2F(moveToPos.y - curPos.y, moveToPos.x - curPos.x);
  OnSyncForce(GetForce(direction));
  BaseUnitObj* view = UnitObj();
  if (syncChangeForceHandler) syncChangeForceHandler(view != nullptr ? view->MapUnitID() : 0, face);
  if (view != nullptr) view->OnSyncForce();
}

// Only the sign of the x scale changes: -1.5 with face 1 becomes 1.5, so the view's size survives
// any number of turns.
void UnitObjPosComp::OnSyncForce(int32_t force) {
  face = force == 0 || force == 2 ? 1 : -1;
  Platform::Engine::Transform& trans = GetTransform();
  Vector3 localScale = trans.GetLocalScale();
  localScale.x = std::fabs(localScale.x) * static_cast<float>(face);
  trans.SetLocalScale(localScale);
}

void UnitObjPosComp::UpdateMovePos(float deltaTime) {
  if (!isMove) return;
  const float step = moveSpeed * deltaTime;
  // Arrival means both axes are closer than one step. On a slanted step of length 1 in 0.5 s,
  // updates of 0.125 s cover 0.25 each; after three, less than 0.25 is left on either axis and the
  // fourth arrives.
  if (std::fabs(moveToPos.x - curPos.x) < step && std::fabs(moveToPos.y - curPos.y) < step) {
    Platform::Engine::Transform& trans = GetTransform();
    trans.SetPosition(Platform::Engine::SmoothDamp(trans.GetPosition(), moveToPos, velocity, kSmoothTime,
                                                   std::numeric_limits<float>::infinity(), UnitPosFrameDelta()));
    // Comes before ReachPoint, which may start the next step and overwrite moveToPos.
    NotifyPosition(moveToPos);
    ReachPoint();
    return;
  }
  curPos.x += step * CommonLang::MathCosF(direction);
  curPos.y += step * CommonLang::MathSinF(direction);
  curPos.z += zSpeed * deltaTime;
  SyncUnitPosition();
}

void UnitObjPosComp::SyncUnitPosition() {
  if (BaseUnitObj* view = UnitObj()) view->SetPosition(curPos);
  Platform::Engine::Transform& trans = GetTransform();
  trans.SetPosition(Platform::Engine::SmoothDamp(trans.GetPosition(), curPos, velocity, kSmoothTime,
                                                 std::numeric_limits<float>::infinity(), UnitPosFrameDelta()));
  NotifyPosition(curPos);
  FollowHook(false);
}

void UnitObjPosComp::ReachPoint() {
  // Copying the target stops rounding errors of the added steps from carrying into the next one.
  curPos = moveToPos;
  curPoint = moveToPoint;
  if (curPoint == stopPoint) {
    OnMoveComplete();
  } else {
    MoveToNextPoint();
  }
}

void UnitObjPosComp::MoveToNextPoint() {
  // With none queued the step stays on: the next frame's step finds the
  // cell reached again and takes a cell queued meanwhile.
  if (route.empty()) return;
  const int32_t next = route.front();
  route.pop_front();
  if (next != curPoint) OnMoveTo(next);
}

void UnitObjPosComp::OnMoveComplete() {
  if (BaseUnitObj* view = UnitObj()) view->OnMoveComplete();
  if (onCompleteCallback) {
    // Moved out before the call, so it runs once. It runs before the resets below because it is
    // handed stopPoint, and cells it queues are cleared with the route.
    CompleteCallback callback = std::move(onCompleteCallback);
    onCompleteCallback = nullptr;
    callback(stopPoint);
  }
  isMove = false;
  stopPoint = -1;
  moveToPoint = -1;
  route.clear();
  if (syncStopHandler) syncStopHandler();
}

void UnitObjPosComp::SetCompletePoint(int32_t point) {
  stopPoint = point;
  if (curPoint == point) OnMoveComplete();
}

// A unit in its move status gets a new final cell and the callback waits for completion. If only
// the view is still walking, the callback waits too, unless the requested cell is the current one.
// A standing view answers at once.
void UnitObjPosComp::RequestStopMove(int32_t logicPoint, int32_t /*willToIndex*/, CompleteCallback finishAction) {
  BaseUnitObj* view = UnitObj();
  BaseMapUnit* unit = view != nullptr ? view->BaseMapUnit() : nullptr;
  auto* move = unit != nullptr && unit->Status() != nullptr
                   ? dynamic_cast<UnitStatusMove*>(unit->Status()->GetUnitStatus())
                   : nullptr;
  if (move != nullptr) {
    onCompleteCallback = std::move(finishAction);
    move->GetMoveCtrl().ChangeFinalPoint(logicPoint);
  } else if (isMove) {
    onCompleteCallback = std::move(finishAction);
    if (logicPoint == curPoint) OnMoveComplete();
  } else if (finishAction) {
    finishAction(curPoint);
  }
}

void UnitObjPosComp::Pause() {
  route.clear();
  // Read before isMove is cleared; it makes the next appended cell a jump.
  lastMove = isMove;
  isMove = false;
  moveSpeed = 0;
}

// Ends the view's move when its logic unit is no longer in one.
void UnitObjPosComp::CheckUnitLogicStatus() {
  BaseUnitObj* view = UnitObj();
  BaseMapUnit* unit = view != nullptr ? view->BaseMapUnit() : nullptr;
  if (unit != nullptr && unit->Status() != nullptr && !unit->Status()->IsMove()) OnMoveComplete();
}
