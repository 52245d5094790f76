/*
 * Delivers untimed events at once and keeps timed ones in a vector sorted by time, which
 * DispatchEvents reads from the front. Sending keeps the order, and delivery relies on it to stop
 * at the first event not yet due.
 */
#include "map/map_event_dispatch.h"

#include <algorithm>

#include "base/pools/list_object_pool.h"

void MapEventDispatch::SendMapEvent(std::shared_ptr<BaseMapEvent> event) {
  if (pause || event == nullptr) return;
  const int64_t time = event->TimeMS();
  if (time == 0) {
    dispatchEvent(event);
    return;
  }
  totalCount = static_cast<int32_t>(allMapEvents.size());
  if (allMapEvents.empty() || time >= allMapEvents.back()->TimeMS()) {
    allMapEvents.push_back(std::move(event));
  } else {
    // Senders mostly go in time order, so the search runs from the tail.
    lastIndex = totalCount - 1;
    while (lastIndex >= 0 && allMapEvents[static_cast<size_t>(lastIndex)]->TimeMS() > time) --lastIndex;
    // Goes after the last event that is not later: with 100, 200, 300 waiting, a new 200 stops the
    // search at index 1 and lands at index 2.
    allMapEvents.insert(allMapEvents.begin() + (lastIndex + 1), std::move(event));
  }
  totalCount += 1;
}

void MapEventDispatch::DispatchEvents(int64_t currentTime) {
  if (allMapEvents.empty()) return;
  // The callback may send while we deliver, so deliver from a copy.
  auto due = CommonLang::ListObjectPool<std::shared_ptr<BaseMapEvent>>::AllocAutoRelease();
  for (const auto& event : allMapEvents) {
    if (event->TimeMS() > currentTime) break;
    due->Add(event);
  }
  for (int32_t i = 0; i < due->Count(); ++i) {
    const std::shared_ptr<BaseMapEvent>& event = (*due)[i];
    if (dispatchEvent) dispatchEvent(event);
    // Looked up again each time, because the callback may have inserted events or emptied the
    // queue.
    auto at = std::find(allMapEvents.begin(), allMapEvents.end(), event);
    if (at != allMapEvents.end()) allMapEvents.erase(at);
  }
}

void MapEventDispatch::Reset() {
  pause = true;
  allMapEvents.clear();
}
