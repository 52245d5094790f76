#pragma once

// FishermanOrder: a fisherman at his fishing spot plays an endless cycle:
// "Fishing_1" 867 ms, "Fishing_2" looping for a random 1600 to 15999 ms,
// "Fishing_3" 3000 ms, "Fishing_4" 800 ms, then "Fishing_1" again. Steps 1
// and 2 start the cycle at "Fishing_1"; other steps are only stored.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "home/base_worker_order.h"

class FishermanOrder : public BaseWorkerOrder {
 public:
  static constexpr int32_t kFishing1MS = 867;
  static constexpr int32_t kFishing2MinMS = 1600;
  static constexpr int32_t kFishing2EndMS = 16000;  // exclusive
  static constexpr int32_t kFishing3MS = 3000;
  static constexpr int32_t kFishing4MS = 800;

  explicit FishermanOrder(PlayerHome* playerHome) noexcept : BaseWorkerOrder(playerHome) {
    type = WorkerOrderType::FishermanOrder;
  }

  int32_t CurrentStep() const noexcept { return currentStep; }

  // Base start, then the fisherman stands idle.
  void StartOrder(const GroupRef& groups) override;
  void ChangeStatus(int32_t step) override;

 private:
  void PlayStep(const std::string& animation, bool keepTrigger);
  // The step's animation ended (the do-action status's trigger).
  void OnStepEnd();

  int32_t currentStep = 0;
};
