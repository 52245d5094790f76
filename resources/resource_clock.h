#pragma once

// ResourceClock: the monotonic high-resolution tick clock of the resource
// layer. Record ages, request times and the per-frame loading budget all
// read it, so tests install a ResourceManualClock and step time by hand.
// The default source is std::chrono::steady_clock in nanoseconds.
//
// Threading: main thread only (the resource layer's thread); Install is
// meant for test set-up.

#include <cstdint>
#include <memory>

class ResourceClock {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    virtual int64_t Ticks() const = 0;
    // Ticks per second; above 0.
    virtual int64_t Frequency() const = 0;
  };

  ResourceClock() = delete;

  // The current tick of the installed source.
  static int64_t Now();
  // Ticks per second of the installed source.
  static int64_t Frequency();
  // Returns whole milliseconds from tick `from` to tick `to`
  // ((to - from) × 1000 ÷ frequency, integer division).
  static int64_t TicksToMilliseconds(int64_t from, int64_t to);

  // Installs `source`; null puts the steady clock back.
  static void Install(std::shared_ptr<Source> source);
};

// A clock that moves only when told, with a frequency that is not a
// multiple of 1000 so that rounding shows in tests.
class ResourceManualClock final : public ResourceClock::Source {
 public:
  static constexpr int64_t kFrequency = 10'000'007;

  int64_t Ticks() const override { return mTicks; }
  int64_t Frequency() const override { return kFrequency; }
  void AdvanceTicks(int64_t ticks) { mTicks += ticks; }
  // Moves on by `ms` milliseconds (rounded up to whole ticks).
  void AdvanceMilliseconds(int64_t ms) { mTicks += (ms * kFrequency + 999) / 1000; }

 private:
  int64_t mTicks = 1'000'000'000;
};

// Installs a fresh ResourceManualClock for its lifetime (tests).
class ScopedResourceManualClock {
 public:
  ScopedResourceManualClock();
  ~ScopedResourceManualClock();
  ScopedResourceManualClock(const ScopedResourceManualClock&) = delete;
  ScopedResourceManualClock& operator=(const ScopedResourceManualClock&) = delete;

  ResourceManualClock& operator*() const noexcept { return *mClock; }
  ResourceManualClock* operator->() const noexcept { return mClock.get(); }

 private:
  std::shared_ptr<ResourceManualClock> mClock;
};
