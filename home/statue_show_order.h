#pragma once

// StatueShowOrder: a hero standing at a statue alternates an attack
// animation and a rest, both looping through one do-action status: the
// attack lasts HomeStatueShowActionSpeed per cent of the hero's attack
// time (rounded half to even), the rest HomeStatueShowInterval ms.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "home/base_worker_order.h"

class HomeBuildingDE;

class StatueShowOrder : public BaseWorkerOrder {
 public:
  explicit StatueShowOrder(PlayerHome* playerHome) noexcept : BaseWorkerOrder(playerHome) {
    type = WorkerOrderType::StatueShowOrder;
  }

  // The statue building, looked up again when the cached one is gone or
  // no longer the bound id; null when the home has none.
  std::shared_ptr<HomeBuildingDE> BindBuildingDE();
  int32_t ShowIndex() const noexcept { return showIndex; }
  int64_t HeroUid() const noexcept { return heroUid; }
  int32_t HeroCid() const noexcept { return heroCid; }
  int32_t CurrentStatus() const noexcept { return currentStatus; }

  void BindBuilding(int64_t buildingUid, int64_t heroUid, int32_t heroCid, int32_t showIndex);
  // UnitStatus_Idle rests, UnitStatus_Work shows; the entry runs again for
  // the status it already has.
  void ChangeStatus(int32_t step) override;
  // The wait's end rests.
  void OnEndWait() override;
  // Stands on the statue's work position and attacks.
  void ToWorking();
  // Plays "Attack" or "Idle" (looping); nothing without the building.
  void PlayWorkAct(const std::string& playActName);
  // The looping animation came round: attack after the rest, rest after
  // the attack; any other animation keeps playing.
  void OnDoActionOver(int64_t currentTime);
  // The resident table's "Idle" animation (or "Idle"), standing idle.
  void PlayIdleAct();
  // Re-places the hero without touching the animation.
  void BuildingDrag();
  void OnCancelWaitBuildingDrag(int64_t buildingId) override;

  // percent / 100 x timeMS, halves to even.
  static int32_t AttackActionMS(int32_t percent, int32_t timeMS) noexcept;

 private:
  void PlaceOnShowPosition(const HomeBuildingDE& building);

  std::weak_ptr<HomeBuildingDE> tempBuildingDE;
  int32_t showIndex = 0;
  int64_t heroUid = 0;
  int32_t heroCid = 0;
  int32_t currentStatus = 0;
  bool inTrigger = false;
};
