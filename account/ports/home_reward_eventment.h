#pragma once

// HomeRewardEventment: the home map's record of a reward event. The
// account layer builds it from the server's home events
// (HomeEventHelper::ToHomeRewardEventment); the home map, built above
// this layer, takes it over and fills the worker and completion members.
//
// Threading: main thread, as the home map.

#include <cstdint>
#include <functional>
#include <string>

struct HomeRewardEventment {
  int64_t eventmentId = 0;  // also the id of the worker sent to it
  int32_t eventmentConfigId = 0;
  int32_t heroConfigId = 0;
  int64_t startMS = 0;
  int64_t stopMS = 0;
  // -1 until a worker is sent.
  int64_t workerUnitId = -1;
  std::string iconPath;
  bool isCompleted = false;
  // Told the event's id when it is completed.
  std::function<void(int64_t)> OnCompleteEvent;

  bool HasDispatchUnit() const noexcept { return workerUnitId >= 0; }
  void DispatchWorkerUnit(int64_t unitId) noexcept { workerUnitId = unitId; }
  bool HasCompleted() const noexcept { return isCompleted; }
  // Marks the event done before telling the hook, so the hook sees it done.
  void CompleteEventment() {
    isCompleted = true;
    if (OnCompleteEvent) OnCompleteEvent(eventmentId);
  }
};
