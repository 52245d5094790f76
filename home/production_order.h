#pragma once

// ProductionOrder: the order of a worker dispatched to a production
// building. It keeps the worker at its slot (a console key of the
// building's BuildingConsoleComp), loops the resident's working animations
// and lets the worker sleep, go hungry or stroll from door to door as its
// status (a PlayerHomeType unit-status flag) changes. The worker component
// sets the status from the worker record and the worker's mood.
//
// A valid order belongs to a worker the player dispatched: its console
// index is a slot key the console maps to a work position. An invalid one
// belongs to a placeholder figure: its console index is the work-position
// index itself.
//
// Steps that miss the resident row, the building, a slot, a work position
// or an animation entry do nothing. Every draw is the home's RandomRange.
// A late route answer or animation trigger for an order that no longer
// runs, or a worker that left, does nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "home/base_worker_order.h"

class HomeBuildingDE;
class HomeWorkerUnit;
struct HomeResidentConfigParam;

class ProductionOrder : public BaseWorkerOrder {
 public:
  // Added to a worker uid to key the worker's life count-down.
  static constexpr int64_t LifeCDKey = 10000000000;

  explicit ProductionOrder(PlayerHome* playerHome);

  // ---- properties ----
  int32_t ConsoleIndex() const noexcept { return consoleIndex; }
  // The bound building, found again by targetBuildingId when the kept one
  // is gone or another.
  std::shared_ptr<HomeBuildingDE> BindBuildingDE();
  bool IsValid() const noexcept { return isValid; }
  void SetIsValid(bool value) noexcept { isValid = value; }
  void SetFinishGotoCattery(bool /*value*/) noexcept {}
  int32_t CurrentStatus() const noexcept { return currentStatus; }
  // The work-position index of the worker's slot; -1 without a building.
  int32_t WorkingPosShowIndex();
  // Set for the worker waiting at a farmland; the views read it.
  bool IsFarmlandWait = false;

  // Binds the building and slot, then places the worker on its work
  // position. REQUIRES: the worker is set.
  void BindBuilding(int64_t buildingUid, int32_t consoleIndex, bool finishGotoCattery);
  // Nothing for the current status; else stores it, silences a running
  // working animation and enters the new status.
  void ChangeStatus(int32_t step) override;
  // Puts the worker back on its work position while its building is dragged.
  void BuildingDrag() { ToWorkingPos(); }
  void ToStroll() { MoveToNextPoint(); }
  // The working animation ran out: the next one of the cycle plays.
  void OnDoActionOver(int64_t currentTime);

  // ---- order steps ----
  void OnEndWait() override;
  // A building drag ended: a worker on its way (UnitStatus_Move) to this
  // order's building walks back to its work position.
  void OnCancelWaitBuildingDrag(int64_t buildingId) override;
  // End of a stroll walk: a strolling worker pauses a second, then walks on.
  void OnMoveFinished(int64_t unitId) override;
  void OnMoveNotBlockFinished(int64_t unitId) override;
  // A walk at the stroll speed that ends in OnUnitMoveFinished; nothing
  // without a route.
  void MoveToLogicGridIndex(int32_t startPoint, int32_t finalPoint, bool ignoralBlock);
  void OnUnitMoveFinished(int64_t unitId);

 private:
  std::shared_ptr<HomeResidentConfigParam> ResidentConfig() const;
  void ToWorkingPos();
  void ToIdle();
  void ToWorking();
  void ToSleep();
  void ToHunger();
  void MoveToWorkingPoint();
  void MoveToNextPoint();
  // A worker never placed stands by a random land building, if one has room.
  void PlaceNearRandomLandBuilding(HomeWorkerUnit& worker);
  void PlayWorkAct();
  // One animation of `kind`; `setIdle` also makes the unit stand.
  void PlaySingleAct(const char* kind, bool setIdle, bool moving);
  void PlayIdleAct() { PlaySingleAct("Idle", true, false); }
  void PlaySleepAct() { PlaySingleAct("Sleep", true, false); }
  void PlayHungerAct() { PlaySingleAct("Hunger", true, false); }
  void PlayMoveAct() { PlaySingleAct("Move", false, true); }
  void WaitFor(int64_t untilMS) noexcept { finalWaitMS = untilMS; }
  // True when `unitId` is this order's live worker.
  bool IsOwnWorker(int64_t unitId) const;

  int32_t consoleIndex = -1;
  // Weak: a removed building must not live on in its workers' orders.
  std::weak_ptr<HomeBuildingDE> tempBuildingDE;
  bool finishGotoCattery = false;
  bool isValid = false;
  int32_t currentStatus = -1;
};
