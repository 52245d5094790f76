#pragma once

// Clock: the time source that the wall-clock timers step from. Readings are
// milliseconds that never go backwards and do not jump with changes of the
// device clock or of daylight-saving time.
//
// Threading: every implementation here is safe from any thread.
// Ownership: timers keep a reference; the clock must outlive them.

#include <atomic>
#include <cstdint>
#include <memory>

namespace CommonLang {

class Clock {
 public:
  virtual ~Clock() = default;
  // Returns the current reading in milliseconds.
  virtual int64_t NowMS() const = 0;

  // Returns the process-wide system clock: a monotonic count that starts at
  // the local date-time milliseconds of its first use (see CurrentTimeMS).
  static const Clock& System();
};

// Returns a new system clock, anchored at the current local date-time.
std::unique_ptr<Clock> NewSystemClock();

// A clock that moves only when told to; tests step it by hand.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t startMS = 0) noexcept : mNowMS(startMS) {}

  int64_t NowMS() const override { return mNowMS.load(std::memory_order_acquire); }
  // Moves the reading on by `ms` (a negative `ms` moves it back, for tests
  // of the timers' arithmetic).
  void AdvanceMS(int64_t ms) noexcept { mNowMS.fetch_add(ms, std::memory_order_acq_rel); }
  void SetMS(int64_t ms) noexcept { mNowMS.store(ms, std::memory_order_release); }

 private:
  std::atomic<int64_t> mNowMS;
};

}  // namespace CommonLang
