#pragma once

// UnitObjPosComp: the position component of a unit view (BaseUnitObj). It
// keeps the view's cell and logical position and walks it in straight
// steps from cell centre to cell centre, each step taking the configured
// time whatever its length; the drawn position follows the logical one
// through critically damped smoothing (0.1 s). It turns the sprite to the
// direction of travel and reports starts, facing changes, positions and
// completions to the hooks the script layer installs.
//
// Direction codes of a step: 0 right, 1 left, 2 straight up, 3 straight
// down; the sprite is mirrored (face -1) for 1 and 3.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class BaseUnitObj;
class MapBasicData;

class UnitObjPosComp : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using SyncUnitChangeForceHandler = std::function<void(int64_t unitId, int32_t force)>;
  using SyncFollowUnitPosHandler = std::function<void(Vector3 pos, int32_t face, bool isJump)>;
  using StartMoveHandler = std::function<void()>;
  using StopMoveHandler = std::function<void()>;
  using CompleteCallback = std::function<void(int32_t point)>;

  static constexpr float kSmoothTime = 0.1f;

  // Direction code of a step at `direction` radians.
  static int32_t GetForce(float direction) noexcept;

  // Places the view on its MapLocation.
  void SetUnitObj(BaseUnitObj* unitObj);
  void SetCurPoint(int32_t point);
  // x and y of the cell's view position (staggered shift included), z its
  // single-cell depth.
  void PointToPos(int32_t point, Vector3& pos) const;
  // Milliseconds per step.
  void SetSpeedTime(float cfgTime) noexcept { cfgUseTime = cfgTime / 1000; }
  // Queues `point`; an `intervalLength` above 2 empties the queue and sets
  // the view on the point at once.
  void AppendMovePoint(int32_t point, int32_t intervalLength);
  // One step of the walk; nothing unless a step is in progress.
  void UpdateMovePos(float deltaTime);
  // The move completes on `point` (at once when the view stands on it).
  void SetCompletePoint(int32_t point);
  // `finishAction` gets the cell the move completes on; `willToIndex` is
  // not used.
  void RequestStopMove(int32_t logicPoint, int32_t willToIndex, CompleteCallback finishAction);
  // Ends a step without completing it; the next queued cell is jumped to.
  void Pause();
  // Completes the move once the logic unit no longer moves.
  void CheckUnitLogicStatus();

  void RegistSyncFollowHandler(SyncFollowUnitPosHandler handler) { syncFollowHandler = std::move(handler); }
  void RegistSyncChangeUnitForceHandler(SyncUnitChangeForceHandler handler) {
    syncChangeForceHandler = std::move(handler);
  }
  void RegistSyncStartMoveHandler(StartMoveHandler handler) { startMoveHandler = std::move(handler); }
  void RegistSyncStopMoveHandler(StopMoveHandler handler) { syncStopHandler = std::move(handler); }

  bool CanFollowerPlayRun();
  MapBasicData* BasicData() const;
  const Vector3& CurPos() const noexcept { return curPos; }
  int32_t CurPoint() const noexcept { return curPoint; }
  int32_t MoveToPoint() const noexcept { return moveToPoint; }
  int32_t StopPoint() const noexcept { return stopPoint; }
  int32_t Face() const noexcept { return face; }
  BaseUnitObj* UnitObj() const;
  bool IsMove() const noexcept { return isMove; }
  size_t QueuedCount() const noexcept { return route.size(); }
  float Range = 0;
  bool IsDestroy = false;

 protected:
  void OnDestroy() override { IsDestroy = true; }

 private:
  void OnMoveTo(int32_t point);
  // Ends any step and faces `point`, the new target.
  void AimWithoutStep(int32_t point);
  void OnJumpTo(int32_t point);
  void OnSetTo(int32_t point);
  void SyncForce();
  void OnSyncForce(int32_t force);
  void SyncUnitPosition();
  void ReachPoint();
  void MoveToNextPoint();
  void OnMoveComplete();
  void NotifyPosition(const Vector3& pos);
  void FollowHook(bool isJump);

  Vector3 velocity{};
  std::deque<int32_t> route;
  Platform::Engine::Handle<BaseUnitObj> unitObj;
  Vector3 curPos{};
  int32_t curPoint = 0;
  int32_t moveToPoint = 0;
  Vector3 moveToPos{};
  float cfgUseTime = 0;
  int32_t stopPoint = -1;
  bool isMove = false;
  float moveSpeed = 0;
  float direction = 0;
  float distance = 0;
  float zSpeed = 0;
  int32_t face = 1;
  CompleteCallback onCompleteCallback;
  SyncUnitChangeForceHandler syncChangeForceHandler;
  SyncFollowUnitPosHandler syncFollowHandler;
  StartMoveHandler startMoveHandler;
  StopMoveHandler syncStopHandler;
  [[maybe_unused]] bool pause = false;  // kept for the scripts; no use here
  bool lastMove = false;
  Platform::Engine::Handle<Platform::Engine::Transform> mTransform;
};
