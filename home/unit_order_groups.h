#pragma once

// UnitOrderGroups: one worker's queue of orders, run one after the other.
// The first queued order is the running one; when it finishes the next
// starts within that call, and when the last finishes (or CloseOrder runs)
// the group leaves the home's order-group register and the worker leaves
// the home. Groups never loop.
//
// Ownership: the group owns its orders and holds its worker weakly (the
// home's worker register owns workers); it remembers the worker's uid and
// home, so it can still unfile itself once the worker is gone. Make groups
// with std::make_shared: a group keeps itself alive while it closes.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseWorkerOrder;
class HomeWorkerUnit;
class PlayerHome;

class UnitOrderGroups : public std::enable_shared_from_this<UnitOrderGroups> {
 public:
  using WorkerRef = std::shared_ptr<HomeWorkerUnit>;
  using OrderRef = std::shared_ptr<BaseWorkerOrder>;
  using OrderList = std::vector<OrderRef>;
  using WorkerList = std::vector<WorkerRef>;

  explicit UnitOrderGroups(const WorkerRef& workerUnit);
  ~UnitOrderGroups();
  UnitOrderGroups(const UnitOrderGroups&) = delete;
  UnitOrderGroups& operator=(const UnitOrderGroups&) = delete;

  // Null once the worker is gone.
  WorkerRef WorkerUnit() const noexcept { return workerUnit.lock(); }
  int64_t WorkerUnitId() const noexcept { return workerUnitId; }
  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  // Removed with the worker when the group closes; null (nothing fills it).
  const std::shared_ptr<WorkerList>& FollowUnits() const noexcept { return followUnits; }
  // Null until the first AppendOrder and after CloseOrder.
  const std::shared_ptr<OrderList>& Orders() const noexcept { return orderList; }

  // Queues the order (behind the running one when the group runs).
  void AppendOrder(const OrderRef& order);
  // Starts the first queued order with the group's worker and makes it the
  // worker's current order; nothing with an empty queue.
  void Start();
  // Drops `order` from the queue, then starts the new first order or,
  // with the queue empty, closes the group. Nothing when the queue is
  // already empty.
  void FinishedOrder(const BaseWorkerOrder* order);
  // Unfiles the group, removes the worker (and its followers) from the
  // home and forgets the queue.
  void CloseOrder();
  // " OrderGroups : 0.Name , 1.Name" (for logs).
  std::string ToString() const;

 private:
  // Gives the first queued order the worker, starts it and makes it the
  // worker's current order.
  void StartFirst();

  std::weak_ptr<HomeWorkerUnit> workerUnit;
  int64_t workerUnitId = 0;
  PlayerHome* playerHome = nullptr;
  std::shared_ptr<WorkerList> followUnits;
  std::shared_ptr<OrderList> orderList;
};
