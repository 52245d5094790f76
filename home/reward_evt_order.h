#pragma once

// RewardEvtOrder: the figure of a home reward event. It waits near a
// random land building until the event is completed (by the player, or by
// its stop time passing), then strolls from door to door, pausing 1 to 10
// seconds after each walk, until its show time is over; then the order
// finishes and the event is removed.
//
// The life count-downs run on the figure's count-down component under the
// key uid + kLifeCDKey.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "home/base_worker_order.h"

class BaseMapUnit;
struct HomeRewardEventment;

class RewardEvtOrder : public BaseWorkerOrder {
 public:
  // Offsets a figure's uid into the count-down key of its life; the same
  // value the production order uses.
  static constexpr int64_t kLifeCDKey = 10000000000;

  // Use Create: the event's completion hook holds the order weakly.
  RewardEvtOrder(PlayerHome* playerHome, const std::shared_ptr<HomeRewardEventment>& eventment);
  // Makes the order and installs its OnComplementEventment as the event's
  // completion hook.
  static std::shared_ptr<RewardEvtOrder> Create(
      PlayerHome* playerHome, const std::shared_ptr<HomeRewardEventment>& eventment);

  const std::shared_ptr<HomeRewardEventment>& Eventment() const noexcept { return eventment; }
  // -1 without an event.
  int64_t EventmentUid() const noexcept;
  bool IsEventCompleted() const noexcept { return toPatrol; }

  // Base start, idle, a free cell near a random land building, then the
  // count-down to the event's stop time.
  void StartOrder(const GroupRef& groups) override;
  // isStart: the count-down ends at the stop time (expiry). Otherwise the
  // show time the scripts give the event's config (-1: none) from now,
  // then OnLifeFinished.
  void SetUnitLife(bool isStart);
  // For its own event: strolls from one second on.
  void OnComplementEventment(int64_t eventId);
  // The same without the second's wait.
  void ToPatrolStep();
  void OnEndWait() override;
  // A free cell near a random door of a random land building, walked to;
  // none: another try in a second.
  void MoveToNextPoint();
  void OnMoveFinished(int64_t unitId) override;
  void OnMoveNotBlockFinished(int64_t unitId) override;
  void OnCancelWaitBuildingDrag(int64_t buildingId) override;
  void OnLifeFinished(BaseMapUnit& mapUnit);

 private:
  // The stop time passed: the home's completion handler hears of the
  // order, then the figure strolls.
  void OnExpired(BaseMapUnit& mapUnit);
  bool IsOwnRunningWorker(const BaseMapUnit& mapUnit) const;
  void PauseAfterWalk();

  std::shared_ptr<HomeRewardEventment> eventment;
  bool toPatrol = false;
};
