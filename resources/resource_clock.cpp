#include "resources/resource_clock.h"

#include <chrono>
#include <utility>

namespace {

class ResourceClockSteady final : public ResourceClock::Source {
 public:
  int64_t Ticks() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  int64_t Frequency() const override { return 1'000'000'000; }
};

std::shared_ptr<ResourceClock::Source>& ResourceClockCurrent() {
  static std::shared_ptr<ResourceClock::Source> source = std::make_shared<ResourceClockSteady>();
  return source;
}

}  // namespace

int64_t ResourceClock::Now() { return ResourceClockCurrent()->Ticks(); }

int64_t ResourceClock::Frequency() { return ResourceClockCurrent()->Frequency(); }

int64_t ResourceClock::TicksToMilliseconds(int64_t from, int64_t to) {
  // Ticks of a steady clock stay far below the range where × 1000 wraps
  // (about 106 days at 1 GHz); the product is taken in 128 bits anyway.
  const __int128 product = static_cast<__int128>(to - from) * 1000;
  return static_cast<int64_t>(product / Frequency());
}

void ResourceClock::Install(std::shared_ptr<Source> source) {
  ResourceClockCurrent() = source ? std::move(source) : std::make_shared<ResourceClockSteady>();
}

ScopedResourceManualClock::ScopedResourceManualClock() : mClock(std::make_shared<ResourceManualClock>()) {
  ResourceClock::Install(mClock);
}

ScopedResourceManualClock::~ScopedResourceManualClock() { ResourceClock::Install(nullptr); }
