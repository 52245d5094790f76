/*
 * Keeps a process-wide wall clock that can be pinned or shifted, and applies POSIX time zone rules
 * through the C library. The clock lives in two atomics, a fixed value and an offset, and needs no
 * lock. The zone lives in the process environment, so setting, resetting and converting share one
 * mutex. A rule is checked by a small parser before it reaches the environment, and local readings
 * are turned into instants by trying the offsets on either side.
 */
#include "platform/engine/wall_clock.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "platform/engine/text_cursor.h"

namespace Platform::Engine {

namespace {

// Marks a running clock, so this one value can never be a pinned instant; SetFixed and Advance
// step past it.
constexpr int64_t kWallClockNotFixed = std::numeric_limits<int64_t>::min();
constexpr size_t kMaxZoneRuleLength = 128;

// A running clock reads real + offset; a fixed one reads the fixed value.
// Changes store the offset before they clear the fixed mark, so a reader
// that finds no mark also finds the offset that goes with it.
std::atomic<int64_t> gWallClockFixed{kWallClockNotFixed};
std::atomic<int64_t> gWallClockOffset{0};

// The lock guards the TZ variable and the C library's zone data as well as the strings here.
struct WallClockZoneState {
  std::mutex lock;
  std::optional<std::string> processZone;  // TZ at first use; none when unset
  std::string current;
};

WallClockZoneState& TheWallClockZoneState() {
  // Runs once, on first use. Set and Reset come through here before they touch TZ, so the value
  // saved is the one from before their changes.
  static WallClockZoneState* state = [] {
    auto* s = new WallClockZoneState();  // never freed: conversions may run during exit
    if (const char* tz = std::getenv("TZ")) s->processZone = tz;
    return s;
  }();
  return *state;
}

// REQUIRES: the zone lock is held.
ZoneOffset ZoneOffsetAtLocked(int64_t unixSeconds) {
  // Checked before the cast, which could otherwise change the value where time_t is narrower than
  // 64 bits.
  if (unixSeconds < std::numeric_limits<std::time_t>::min() ||
      unixSeconds > std::numeric_limits<std::time_t>::max())
    throw CommonLang::ArgumentOutOfRangeException("unixSeconds");
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm fields{};
  if (localtime_r(&t, &fields) == nullptr) throw CommonLang::ArgumentOutOfRangeException("unixSeconds");
  // A negative tm_isdst means unknown and is reported as no daylight saving.
  return ZoneOffset{static_cast<int32_t>(fields.tm_gmtoff), fields.tm_isdst > 0};
}

// --- POSIX rule syntax ---

class ZoneRuleReader {
 public:
  explicit ZoneRuleReader(std::string_view text) : mIn(text) {}

  // Reads left to right and must use up the whole text. "CST-8" ends after the first offset;
  // "EST5EDT,M3.2.0,M11.1.0" reads EST, 5 and EDT, then a comma, so no second offset, and then
  // both dates.
  bool Rule() {
    if (!Name() || !Offset(24)) return false;
    if (mIn.AtEnd()) return true;
    if (!Name()) return false;
    if (mIn.AtEnd()) return true;
    if (mIn.Peek() != ',' && !Offset(24)) return false;
    if (mIn.AtEnd()) return true;
    return mIn.Eat(',') && Date() && mIn.Eat(',') && Date() && mIn.AtEnd();
  }

 private:
  // Counts the characters stepped over while `accept` holds.
  template <class Accept>
  size_t Run(Accept accept) {
    size_t count = 0;
    while (accept(static_cast<unsigned char>(mIn.Peek())) && mIn.Eat(mIn.Peek())) ++count;
    return count;
  }

  bool Name() {
    if (mIn.Eat('<')) {
      const size_t count = Run([](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-'; });
      return count >= 3 && mIn.Eat('>');
    }
    return Run([](unsigned char c) { return std::isalpha(c) != 0; }) >= 3;
  }

  // 1 to `maxDigits` digits, at most `max`; `min` at least.
  bool Number(int maxDigits, int64_t min, int64_t max) {
    int64_t value = 0;
    return mIn.Digits(value, 1, maxDigits) > 0 && value >= min && value <= max;
  }

  // [+-]hh[:mm[:ss]] with hh up to `maxHours`.
  bool Offset(int64_t maxHours) {
    if (!mIn.Eat('+')) mIn.Eat('-');
    if (!Number(3, 0, maxHours)) return false;
    if (mIn.Eat(':')) {
      if (!Number(2, 0, 59)) return false;
      if (mIn.Eat(':') && !Number(2, 0, 59)) return false;
    }
    return true;
  }

  bool Date() {
    if (mIn.Eat('J')) {
      if (!Number(3, 1, 365)) return false;
    } else if (mIn.Eat('M')) {
      if (!Number(2, 1, 12) || !mIn.Eat('.') || !Number(1, 1, 5) || !mIn.Eat('.') || !Number(1, 0, 6))
        return false;
    } else if (!Number(3, 0, 365)) {
      return false;
    }
    // The time after the slash is optional, may carry a sign and may reach 167 hours, so a change
    // can fall days away from its date.
    return !mIn.Eat('/') || Offset(167);
  }

  TextCursor mIn;
};

}  // namespace

// --- WallClock ---

int64_t WallClock::RealUtcNowMs() noexcept {
  using namespace std::chrono;
  // Floor rounds towards the past before 1970 too, where a plain cast would round towards zero.
  return floor<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::UtcNowMs() noexcept {
  // Loaded once, so the value tested is the value returned even if another thread changes the
  // setting.
  const int64_t fixed = gWallClockFixed.load();
  if (fixed != kWallClockNotFixed) return fixed;
  return CommonLang::WrapAdd(RealUtcNowMs(), gWallClockOffset.load());
}

void WallClock::SetFixed(int64_t unixMs) noexcept {
  gWallClockFixed.store(unixMs == kWallClockNotFixed ? unixMs + 1 : unixMs);
}

void WallClock::SetOffset(int64_t offsetMs) noexcept {
  gWallClockOffset.store(offsetMs);
  gWallClockFixed.store(kWallClockNotFixed);
}

void WallClock::Advance(int64_t ms) noexcept {
  // A failed exchange reloads `fixed`, so the step applies to the newest instant: pinned at 1000,
  // Advance(500) gives 1500. If another thread has set the clock running meanwhile, the loop ends
  // and the offset is moved instead.
  int64_t fixed = gWallClockFixed.load();
  while (fixed != kWallClockNotFixed) {
    int64_t next = CommonLang::WrapAdd(fixed, ms);
    if (next == kWallClockNotFixed) ++next;
    if (gWallClockFixed.compare_exchange_weak(fixed, next)) return;
  }
  int64_t offset = gWallClockOffset.load();
  while (!gWallClockOffset.compare_exchange_weak(offset, CommonLang::WrapAdd(offset, ms))) {
  }
}

void WallClock::UseReal() noexcept { SetOffset(0); }

bool WallClock::IsFixed() noexcept { return gWallClockFixed.load() != kWallClockNotFixed; }

int64_t WallClock::OffsetMs() noexcept { return IsFixed() ? 0 : gWallClockOffset.load(); }

// --- TimeZone ---

bool TimeZone::IsValidRule(std::string_view posixTz) noexcept {
  if (posixTz.empty() || posixTz.size() > kMaxZoneRuleLength) return false;
  return ZoneRuleReader(posixTz).Rule();
}

void TimeZone::Set(std::string_view posixTz) {
  // Checked before anything changes, so a rejected rule leaves the zone and the stored rule alone.
  if (!IsValidRule(posixTz))
    throw CommonLang::ArgumentException("Not a POSIX time zone rule: \"" + std::string(posixTz) + "\"",
                                        "posixTz");
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
  // The copy also supplies the terminating null that setenv needs and a string_view may lack.
  state.current.assign(posixTz);
  ::setenv("TZ", state.current.c_str(), 1);
  ::tzset();
}

void TimeZone::Reset() {
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
  // An unset TZ is kept apart from an empty one, so Reset removes the variable only if it was
  // absent at first use.
  if (state.processZone)
    ::setenv("TZ", state.processZone->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
  state.current.clear();
}

std::string TimeZone::Current() {
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.current;
}

ZoneOffset TimeZone::OffsetAt(int64_t unixSeconds) {
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
  return ZoneOffsetAtLocked(unixSeconds);
}

ZoneOffset TimeZone::OffsetOfLocal(int64_t localSeconds) {
  constexpr int64_t kDay = 86400;
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
  // A zone changes its offset at most once within two days, so the offsets
  // a day either side are the only candidates.
  const ZoneOffset before = ZoneOffsetAtLocked(localSeconds - kDay);
  const ZoneOffset after = ZoneOffsetAtLocked(localSeconds + kDay);
  // Tries a candidate: the instant it implies must itself have that offset. Under the EST5EDT rule
  // above, 01:30 on the November change day fits both -14400 (05:30 UTC) and -18000 (06:30 UTC).
  const ZoneOffset atBefore = ZoneOffsetAtLocked(localSeconds - before.utcOffsetSeconds);
  if (before.utcOffsetSeconds == after.utcOffsetSeconds) return atBefore;
  const ZoneOffset atAfter = ZoneOffsetAtLocked(localSeconds - after.utcOffsetSeconds);
  const bool fitsBefore = atBefore.utcOffsetSeconds == before.utcOffsetSeconds;
  const bool fitsAfter = atAfter.utcOffsetSeconds == after.utcOffsetSeconds;
  if (fitsBefore && fitsAfter) {  // repeated hour
    if (atBefore.isDaylightSaving != atAfter.isDaylightSaving)
      return atBefore.isDaylightSaving ? atAfter : atBefore;
    // The instant is the local reading minus the offset, so the smaller offset gives the later
    // instant.
    return atBefore.utcOffsetSeconds < atAfter.utcOffsetSeconds ? atBefore : atAfter;
  }
  if (fitsBefore) return atBefore;
  if (fitsAfter) return atAfter;
  // With the same rule, 02:30 on the March change day fits neither: -18000 leads to 07:30 UTC,
  // already at -14400, and -14400 leads to 06:30 UTC, still at -18000.
  return before;  // skipped hour
}

}  // namespace Platform::Engine
