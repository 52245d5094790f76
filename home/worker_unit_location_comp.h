#pragma once

// WorkerUnitLocationComp: where a home worker stands on the 3 x 3 logic
// grid (logic cell, map cell, view position, depth, facing) and the five
// view hooks told of every change. Hooks are slots by handler type, as on
// the other worker components (worker_unit_comps.h).
//
// Threading: main thread only.

#include <cstdint>

#include "home/worker_unit_comps.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/placement.h"

class HomeMapBlockComp;
class HomeWorkerUnit;

struct SetLogicLocationTag;
struct MoveToLogicLocationTag;
struct ChangeForceTag;
struct MoveFinishedTag;
struct StopMoveTag;
// (locationPos, zOrder)
using SetLogicLocationHandler = WorkerHook<SetLogicLocationTag, const Platform::Engine::Vector3&, int32_t>;
// (locationPos, moveToPos, moveMS, force, zOrder)
using MoveToLogicLocationHandler =
    WorkerHook<MoveToLogicLocationTag, const Platform::Engine::Vector3&, const Platform::Engine::Vector3&, int32_t,
               MapBasicData::ForceEnum, int32_t>;
using ChangeForceHandler = WorkerHook<ChangeForceTag, MapBasicData::ForceEnum>;
using MoveFinishedHandler = WorkerHook<MoveFinishedTag>;
using StopMoveHandler = WorkerHook<StopMoveTag>;

class WorkerUnitLocationComp : public WorkerUnitCompBase,
                               public WorkerHookHolder<SetLogicLocationHandler, MoveToLogicLocationHandler,
                                                       ChangeForceHandler, MoveFinishedHandler, StopMoveHandler> {
 public:
  using ForceEnum = MapBasicData::ForceEnum;
  using Vector3 = Platform::Engine::Vector3;
  // The fixed duration MoveToPosition reports.
  static constexpr int32_t kMoveToPositionMS = 200;

  // Takes the home's logic grid.
  explicit WorkerUnitLocationComp(BaseMapUnit& mapUnit);
  void Init() override {}
  // Drops the placement and walk hooks only.
  void Reset() override;

  HomeWorkerUnit* GetHomeWorkerUnit() const noexcept { return workerUnit; }
  int32_t LogicLocation() const noexcept { return logicLocation; }
  int32_t MapLocation() const noexcept { return mapLocation; }
  int32_t MoveNextLocation() const noexcept { return moveNextLocation; }
  // 0 while no walk is under way.
  int32_t MoveLastLocation() const noexcept { return moveLastLocation; }
  int32_t LastZOrder() const noexcept { return lastZOrder; }
  const Vector3& LocationPos() const noexcept { return locationPos; }
  const Vector3& MoveToLocationPos() const noexcept { return moveToLocationPos; }
  int32_t Zorder() const noexcept { return zOrder; }
  ForceEnum Force() const noexcept { return force; }
  ForceEnum LastForce() const noexcept { return lastForce; }
  int32_t MapCol() const;
  int32_t MapRow() const;

  // ---- placement ----
  void SetLocation(int32_t logicGridIndex);
  // On the map cell's middle logic cell, at the map cell's view position (z kept).
  void SetMapLocation(int32_t mapGridIndex);
  // SetLocation, then shifts the view position by offset x and y and the
  // depth by offset z cut toward zero.
  void SetLogicGridIndexByOffset(int32_t logicGridIndex, const Vector3& offsetPos);
  void SetMapLocationByOffset(int32_t mapGridIndex, float offPosX, float offPosY, float offPosZ);
  // One walking step from logicGridIndex to moveToLogicIndex; takes the
  // facing silently (no facing hook). `z` is unused.
  void MoveToLocation(int32_t logicGridIndex, int32_t moveToLogicIndex, int32_t moveMS, ForceEnum newForce, int32_t z);
  // A walk to a free view position; the logic cell stays.
  void MoveToPosition(const Vector3& position);
  // Fires the facing hook only on a change.
  void SetForce(ForceEnum newForce);
  // Depth of the map cell holding the logic cell plus the cell's place in it.
  void SetZ(int32_t logicIndex);
  void OnDrag(int32_t mapCol, int32_t mapRow);
  void CallMoveFinished();
  // Ends a running move status, then tells the view.
  void CallStopMove();
  int32_t PositionToZ(float posX, float posY) const;
  int32_t PositionToLogicIndex(float posX, float posY) const;
  // The standing building's depth (farmland excepted), else the map's base
  // order of the worker's cell.
  int32_t GetBaseSortingOrder() const;
  int32_t GetSortingOrderByBuildingLogicIndex(int32_t logicGridIndex) const;

  // ---- hooks (AddListener, RemoveListener: WorkerHookHolder) ----
  void ClearAllListener() { hooks.Clear(); }

 private:
  int32_t DepthOf(int32_t logicIndex) const;
  void SyncLogicLocation() const { hooks.Fire<SetLogicLocationHandler>(locationPos, zOrder); }

  int32_t logicLocation = 0;
  int32_t mapLocation = 0;
  int32_t moveNextLocation = 0;
  int32_t moveLastLocation = 0;
  int32_t zOrder = 0;
  int32_t lastZOrder = 0;
  ForceEnum force = ForceEnum::ForceRight;
  ForceEnum lastForce = ForceEnum::ForceNone;
  Vector3 locationPos{};
  Vector3 moveToLocationPos{};
  HomeMapBlockComp* homeBlockComp = nullptr;
};
