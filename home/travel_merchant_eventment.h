#pragma once

// TravelMerchantEventment: one visit of the travelling merchant: the unit's
// look, when the visit ends, the encounter building it visits and the unit
// the worker component made for it.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class HomeBuildingDE;

class TravelMerchantEventment {
 public:
  int32_t AvatarCid() const noexcept { return avatarCid; }
  int64_t FinishTime() const noexcept { return finishTime; }
  int64_t WorkerUnitUid() const noexcept { return workerUnitUid; }
  const std::shared_ptr<HomeBuildingDE>& BindBuildingDE() const noexcept { return bindBuildingDE; }

  void SetAvatarCid(int32_t value) noexcept { avatarCid = value; }
  void SetFinishTime(int64_t value) noexcept { finishTime = value; }
  void SetWorkerUnitUid(int64_t value) noexcept { workerUnitUid = value; }
  void SetBindBuildingDE(std::shared_ptr<HomeBuildingDE> building) noexcept { bindBuildingDE = std::move(building); }
  void SetFinishCallback(std::function<void(int64_t)> callback) { finishCallback = std::move(callback); }

  void CompleteEventment() {
    if (finishCallback) finishCallback(workerUnitUid);
  }

 private:
  int32_t avatarCid = 0;
  int64_t finishTime = 0;  // server time
  int64_t workerUnitUid = 0;
  std::shared_ptr<HomeBuildingDE> bindBuildingDE;
  std::function<void(int64_t)> finishCallback;
};
