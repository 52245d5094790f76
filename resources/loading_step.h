#pragma once

// LoadingStep and the task interface of the loading queue (LoadingManager,
// loading_manager.h). The queue calls a task's load once per pass until
// the step it returns is finished.
//
// The interface lives in LegacyLoading because the frame's loading
// component has a task interface of the same name (frame/loading_task.h),
// stepped differently; the two never meet.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/str.h"

struct LoadingStep {
  bool isFinished = false;
  int32_t progress = 0;  // per cent
  CommonLang::Str desc;
};

namespace LegacyLoading {

class ILoadingTask {
 public:
  virtual ~ILoadingTask() = default;
  // Does a slice of the work; returns the task's step as it now stands.
  virtual LoadingStep load() = 0;
};

}  // namespace LegacyLoading
