#include "zone_client/record/record_date_time.h"

#include <chrono>

namespace CommonAIClient {

RecordDateTime RecordDateTime::Now() {
  // system_clock counts from 1970-01-01 UTC; the local kind stores UTC ticks.
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since);
  return {ticks.count() + kUnixEpochTicks, RecordDateTimeKind::Local};
}

}  // namespace CommonAIClient
