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

namespace Platform::Engine {

namespace {

constexpr int64_t kWallClockNotFixed = std::numeric_limits<int64_t>::min();
constexpr size_t kMaxZoneRuleLength = 128;

// A running clock reads real + offset; a fixed one reads the fixed value.
// Changes store the offset before they clear the fixed mark, so a reader
// that finds no mark also finds the offset that goes with it.
std::atomic<int64_t> gWallClockFixed{kWallClockNotFixed};
std::atomic<int64_t> gWallClockOffset{0};

struct WallClockZoneState {
  std::mutex lock;
  std::optional<std::string> processZone;  // TZ at first use; none when unset
  std::string current;
};

WallClockZoneState& TheWallClockZoneState() {
  static WallClockZoneState* state = [] {
    auto* s = new WallClockZoneState();  // never freed: conversions may run during exit
    if (const char* tz = std::getenv("TZ")) s->processZone = tz;
    return s;
  }();
  return *state;
}

// REQUIRES: the zone lock is held.
ZoneOffset ZoneOffsetAtLocked(int64_t unixSeconds) {
  if (unixSeconds < std::numeric_limits<std::time_t>::min() ||
      unixSeconds > std::numeric_limits<std::time_t>::max())
    throw CommonLang::ArgumentOutOfRangeException("unixSeconds");
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm fields{};
  if (localtime_r(&t, &fields) == nullptr) throw CommonLang::ArgumentOutOfRangeException("unixSeconds");
  return ZoneOffset{static_cast<int32_t>(fields.tm_gmtoff), fields.tm_isdst > 0};
}

// --- POSIX rule syntax ---

class ZoneRuleReader {
 public:
  explicit ZoneRuleReader(std::string_view text) : mText(text) {}

  bool Rule() {
    if (!Name() || !Offset(24)) return false;
    if (AtEnd()) return true;
    if (!Name()) return false;
    if (AtEnd()) return true;
    if (Peek() != ',' && !Offset(24)) return false;
    if (AtEnd()) return true;
    return Eat(',') && Date() && Eat(',') && Date() && AtEnd();
  }

 private:
  bool AtEnd() const { return mPos == mText.size(); }
  char Peek() const { return AtEnd() ? '\0' : mText[mPos]; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++mPos;
    return true;
  }

  bool Name() {
    size_t count = 0;
    if (Eat('<')) {
      while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '+' ||
                          Peek() == '-')) {
        ++mPos;
        ++count;
      }
      return count >= 3 && Eat('>');
    }
    while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek()))) {
      ++mPos;
      ++count;
    }
    return count >= 3;
  }

  // Reads 1 to `maxDigits` digits into `value`.
  bool Number(int32_t& value, int maxDigits) {
    int digits = 0;
    value = 0;
    while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (mText[mPos++] - '0');
      ++digits;
    }
    return digits > 0;
  }

  // [+-]hh[:mm[:ss]] with hh up to `maxHours`.
  bool Offset(int32_t maxHours) {
    if (!Eat('+')) Eat('-');
    int32_t h = 0, m = 0, s = 0;
    if (!Number(h, 3) || h > maxHours) return false;
    if (Eat(':')) {
      if (!Number(m, 2) || m > 59) return false;
      if (Eat(':') && (!Number(s, 2) || s > 59)) return false;
    }
    return true;
  }

  bool Date() {
    int32_t a = 0, b = 0, c = 0;
    if (Eat('J')) {
      if (!Number(a, 3) || a < 1 || a > 365) return false;
    } else if (Eat('M')) {
      if (!Number(a, 2) || a < 1 || a > 12 || !Eat('.')) return false;
      if (!Number(b, 1) || b < 1 || b > 5 || !Eat('.')) return false;
      if (!Number(c, 1) || c > 6) return false;
    } else if (!Number(a, 3) || a > 365) {
      return false;
    }
    return !Eat('/') || Offset(167);
  }

  std::string_view mText;
  size_t mPos = 0;
};

}  // namespace

// --- WallClock ---

int64_t WallClock::RealUtcNowMs() noexcept {
  using namespace std::chrono;
  return floor<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::UtcNowMs() noexcept {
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
  if (!IsValidRule(posixTz))
    throw CommonLang::ArgumentException("Not a POSIX time zone rule: \"" + std::string(posixTz) + "\"",
                                        "posixTz");
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.current.assign(posixTz);
  ::setenv("TZ", state.current.c_str(), 1);
  ::tzset();
}

void TimeZone::Reset() {
  WallClockZoneState& state = TheWallClockZoneState();
  std::lock_guard<std::mutex> guard(state.lock);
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
  const ZoneOffset atBefore = ZoneOffsetAtLocked(localSeconds - before.utcOffsetSeconds);
  if (before.utcOffsetSeconds == after.utcOffsetSeconds) return atBefore;
  const ZoneOffset atAfter = ZoneOffsetAtLocked(localSeconds - after.utcOffsetSeconds);
  const bool fitsBefore = atBefore.utcOffsetSeconds == before.utcOffsetSeconds;
  const bool fitsAfter = atAfter.utcOffsetSeconds == after.utcOffsetSeconds;
  if (fitsBefore && fitsAfter) {  // repeated hour
    if (atBefore.isDaylightSaving != atAfter.isDaylightSaving)
      return atBefore.isDaylightSaving ? atAfter : atBefore;
    return atBefore.utcOffsetSeconds < atAfter.utcOffsetSeconds ? atBefore : atAfter;
  }
  if (fitsBefore) return atBefore;
  if (fitsAfter) return atAfter;
  return before;  // skipped hour
}

}  // namespace Platform::Engine
