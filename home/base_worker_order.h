#pragma once

// BaseWorkerOrder: the base of every worker order. An order runs inside
// its worker's order group (UnitOrderGroups): the group starts it, the
// order finishes itself (and so starts the next one) or closes the whole
// group. While it runs the worker's order component steps it with the
// home's logic time; the base step ends the wait timer (finalWaitMS) at
// the first tick at or after it.
//
// Routes: UnitMoveTo / UnitMoveToNotBlock ask the home's logic grid for a
// route and walk the worker along it when the answer comes back on the
// main thread; a missing route is logged and reported to FindRouteFailed.
// An answer that finds the order not running (not started yet, finished,
// closed, its group gone) or its worker no longer listed in the home does
// nothing.
//
// Ownership: the group owns its orders; an order holds its group and its
// worker weakly, so neither a dropped group nor a removed worker is kept
// alive by an order. Orders are made with std::make_shared (they hand
// themselves to hooks and route callbacks).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "home/i_worker_order.h"
#include "home/worker_order_const.h"

class HomeWorkerUnit;
class PlayerHome;
class UnitOrderGroups;

class BaseWorkerOrder : public IWorkerOrder, public std::enable_shared_from_this<BaseWorkerOrder> {
 public:
  using WorkerRef = std::shared_ptr<HomeWorkerUnit>;
  using GroupRef = std::shared_ptr<UnitOrderGroups>;

  explicit BaseWorkerOrder(PlayerHome* playerHome) noexcept : playerHome(playerHome) {}
  ~BaseWorkerOrder() override;
  BaseWorkerOrder(const BaseWorkerOrder&) = delete;
  BaseWorkerOrder& operator=(const BaseWorkerOrder&) = delete;

  // ---- properties ----
  // The kind tag; None for kinds that set none.
  WorkerOrderType Type() const noexcept { return type; }
  // The class name ToString of a group shows: the tag's name, or
  // "BaseWorkerOrder" for an untagged kind that does not name itself.
  virtual std::string_view OrderTypeName() const;
  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  // Null until the group starts the order, or once the worker is gone.
  WorkerRef WorkerUnit() const noexcept { return workerUnit.lock(); }
  void SetWorkerUnit(const WorkerRef& unit) noexcept { workerUnit = unit; }
  // The running group; null before StartOrder, after CloseOrder or once
  // the group is gone.
  GroupRef OrderGroups() const noexcept { return orderGroups.lock(); }
  int64_t FinalWaitMS() const noexcept { return finalWaitMS; }
  bool IsWait() const noexcept { return finalWaitMS > 0; }
  int64_t TargetBuildingID() const noexcept { return targetBuildingId; }
  bool IsStart() const noexcept { return isStart; }

  // ---- lifecycle (virtual, in this order) ----
  // Remembers the group, tells the worker's order-start hook, marks the
  // order started.
  virtual void StartOrder(const GroupRef& orderGroups);
  // Tells the worker's order-finished hook, then lets the group go on
  // (UnitOrderGroups::FinishedOrder).
  virtual void FinishOrder();
  // Tells the worker's order-close hook, closes the group and forgets it.
  virtual void CloseOrder();
  // A route search found no way; the base does nothing.
  virtual void FindRouteFailed(const WorkerRef& workerUnit, int32_t finalLogicGrid, int32_t moveSpeed);
  // Walks `workerUnit` to logic cell `finalLogicGrid` around blocked cells
  // (through them for the NotBlock form), `moveSpeed` ms a cell. Cell 0
  // stands for no target: logged, no search.
  virtual void UnitMoveTo(const WorkerRef& workerUnit, int32_t finalLogicGrid, int32_t moveSpeed);
  virtual void UnitMoveToNotBlock(const WorkerRef& workerUnit, int32_t finalLogicGrid, int32_t moveSpeed);
  // Clears the wait timer; kinds take their next step here.
  virtual void OnEndWait();
  // Ends the wait once `currentMS` reaches finalWaitMS.
  void UpdateOrder(int64_t currentMS) override;
  virtual void OnWaitBuildingDrag() {}
  virtual void OnCancelWaitBuildingDrag(int64_t /*buildingId*/) {}
  virtual void OnMoveStart(int64_t /*unitId*/) {}
  // The worker goes idle when `unitId` is its uid.
  virtual void OnMoveFinished(int64_t unitId) { IdleIfWorker(unitId); }
  virtual void OnMoveNotBlockStart(int64_t /*unitId*/) {}
  // The base OnMoveFinished step (not a kind's override of it).
  virtual void OnMoveNotBlockFinished(int64_t unitId) { IdleIfWorker(unitId); }

  // The base UpdateOrder step, by name.
  void CheckWait(int64_t currentMS);

 protected:
  // True while this order is the running order of a live group and its
  // worker is still listed in the home.
  bool IsRunningFor(const HomeWorkerUnit& worker) const;

  WorkerOrderType type = WorkerOrderType::None;
  PlayerHome* playerHome;
  std::weak_ptr<HomeWorkerUnit> workerUnit;
  std::weak_ptr<UnitOrderGroups> orderGroups;
  int64_t finalWaitMS = 0;
  int64_t targetBuildingId = 0;
  bool isStart = false;

 private:
  void IdleIfWorker(int64_t unitId);
  void RequestRoute(const WorkerRef& workerUnit, int32_t finalLogicGrid, int32_t moveSpeed, bool notBlock);
};
