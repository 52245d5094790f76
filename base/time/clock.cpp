/*
 * Adds the steady time elapsed since construction to one local date-time reading: a start of 1000
 * with 250.9 ms elapsed reads 1250. Later changes of the device clock do not reach it.
 */
#include "base/time/clock.h"

#include <chrono>

#include "base/time/current_time.h"

namespace CommonLang {
namespace {

class SystemClock final : public Clock {
 public:
  SystemClock() : mStart(std::chrono::steady_clock::now()), mStartMS(CurrentTimeMS()) {}

  int64_t NowMS() const override {
    const auto elapsed = std::chrono::steady_clock::now() - mStart;
    return mStartMS + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  }

 private:
  const std::chrono::steady_clock::time_point mStart;
  const int64_t mStartMS;
};

}  // namespace

const Clock& Clock::System() {
  // Built on the first call; the language makes this initialization thread-safe.
  static const SystemClock clock;
  return clock;
}

std::unique_ptr<Clock> NewSystemClock() {
  return std::make_unique<SystemClock>();
}

}  // namespace CommonLang
