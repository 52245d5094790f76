#pragma once

// InBuildingOrder: the order of a building figure (a staff member): it
// stands on a configured spot of its building, shows the leisure marker
// while the building is idle, and steps its action set, when it has one,
// on every logic tick. A drag of its building that ends puts it back on its
// spot and cuts the routine's pass short.
//
// The spot is either a staff position (an area cell of the building, a
// logic cell inside it, a view offset and a facing) or a door of the
// building; a missing building, location or door leaves the figure where
// it is.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "home/base_worker_order.h"
#include "home/home_building_comps.h"

class DoorPos;
class HomeBuildingDE;
class WorkerActionSet;
struct RelatedPositionStruct;

enum class ViewOrderUnitState : int32_t { Idle = 0, Working = 1 };

// A staff spot inside a building.
struct InBuildingPos {
  int32_t number = 0;
  int32_t areaMapPadding = 0;    // cell of the building's area
  int32_t gridLogicPadding = 0;  // logic cell inside that cell, row by row
  float paddingX = 0.0f;         // view offset
  float paddingY = 0.0f;
  int32_t force = 0;  // 1 faces right, anything else left
};

class InBuildingOrder : public BaseWorkerOrder {
 public:
  explicit InBuildingOrder(PlayerHome* playerHome) noexcept;
  ~InBuildingOrder() override;

  // The unit's current order when it is an in-building one; else null.
  static std::shared_ptr<InBuildingOrder> Of(const HomeWorkerUnit& unit);

  ViewOrderUnitState OrderUnitState() const noexcept { return unitState; }
  const std::shared_ptr<InBuildingPos>& PosInfo() const noexcept { return posInfo; }
  const std::shared_ptr<DoorPos>& Door() const noexcept { return door; }
  int32_t WorkerNumber() const noexcept { return workerNumber; }
  const std::shared_ptr<WorkerActionSet>& ActionSet() const noexcept { return actionSet; }
  void SetWorkerActionSet(std::shared_ptr<WorkerActionSet> set) { actionSet = std::move(set); }

  // A staff spot: offsets are in ten-thousandths of a view unit.
  void BindBuilding(int64_t buildingId, int32_t numberIndex,
                    const CommonLang::Ref<RelatedPositionStruct>& relatedPosition, int32_t force);
  void BindBuilding(int64_t buildingId, const std::shared_ptr<DoorPos>& doorPos);

  // Idle shows the leisure marker, Working hides it.
  void SetIdleState();
  void SetWorkingState();
  // The state that matches a building status.
  void ApplyBuildingStatus(BuildingStatusComp::StatusEnum status);
  // The state of the building's status; nothing without a status component.
  void ApplyBuildingStatus(const HomeBuildingDE& building);

  // Base start, then the figure goes to its spot and takes the building's
  // state.
  void StartOrder(const GroupRef& orderGroups) override;
  void SetToWorkPos(const HomeBuildingDE& building);
  // The wait check, then the action set's step.
  void UpdateOrder(int64_t currentMS) override;
  // Own building only: stops a walk, ends the routine's pass, back to the
  // spot.
  void OnCancelWaitBuildingDrag(int64_t buildingId) override;

 private:
  std::shared_ptr<HomeBuildingDE> TargetBuilding() const;

  ViewOrderUnitState unitState = ViewOrderUnitState::Idle;
  std::shared_ptr<InBuildingPos> posInfo;
  std::shared_ptr<DoorPos> door;
  int32_t workerNumber = 0;
  std::shared_ptr<WorkerActionSet> actionSet;
};
