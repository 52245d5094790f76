/*
 * Shifts the UTC time by the zone's offset at this very moment, daylight-saving time included.
 */
#include "base/time/current_time.h"

#include <chrono>
#include <ctime>

namespace CommonLang {

int64_t CurrentTimeMS() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const int64_t unixMS = floor<milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
  std::tm local{};
  // Without a zone the offset is taken as 0, which gives the UTC date-time.
  if (localtime_r(&seconds, &local) == nullptr) return LocalDateTimeMS(unixMS, 0);
  return LocalDateTimeMS(unixMS, local.tm_gmtoff);
}

}  // namespace CommonLang
