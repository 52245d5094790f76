#pragma once

// Sets the web request's process-wide time-out scale for one scope and
// puts the previous one back, so a test can reach a time-out in a fraction
// of its real length.

#include "platform/web/web_request.h"

namespace ResTesting {

class ScopedTimeoutScale {
 public:
  explicit ScopedTimeoutScale(float scale) : mOld(Platform::Web::WebRequest::TimeoutScale()) {
    Platform::Web::WebRequest::SetTimeoutScale(scale);
  }
  ~ScopedTimeoutScale() { Platform::Web::WebRequest::SetTimeoutScale(mOld); }
  ScopedTimeoutScale(const ScopedTimeoutScale&) = delete;
  ScopedTimeoutScale& operator=(const ScopedTimeoutScale&) = delete;

 private:
  float mOld;
};

}  // namespace ResTesting
