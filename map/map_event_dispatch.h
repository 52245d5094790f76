#pragma once

// MapEventDispatch: a map's queue of events towards its view. An untimed
// event (time 0) goes to the delivery callback at once; timed ones wait,
// ordered by time (equal times in sending order), until DispatchEvents
// reaches their time. While paused, sends are dropped; waiting events are
// still delivered when due.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map/base_map_event.h"

class MapEventDispatch {
 public:
  using Callback = std::function<void(const std::shared_ptr<BaseMapEvent>&)>;

  explicit MapEventDispatch(Callback dispatch) : dispatchEvent(std::move(dispatch)) {}
  MapEventDispatch(const MapEventDispatch&) = delete;
  MapEventDispatch& operator=(const MapEventDispatch&) = delete;

  // Delivers an untimed event now (the callback must be set), queues a
  // timed one; ignored while paused.
  void SendMapEvent(std::shared_ptr<BaseMapEvent> event);
  // Delivers, in order, every waiting event due at `currentTime`. Events
  // the callback sends meanwhile with a due time wait for the next call.
  void DispatchEvents(int64_t currentTime);
  void LateUpdate(int64_t currentTime) { DispatchEvents(currentTime); }
  // Pauses and drops every waiting event.
  void Reset();
  void ReStart() noexcept { pause = false; }

  int32_t TotalCount() const noexcept { return totalCount; }
  bool IsPause() const noexcept { return pause; }
  const std::vector<std::shared_ptr<BaseMapEvent>>& AllMapEvents() const noexcept { return allMapEvents; }

 private:
  std::vector<std::shared_ptr<BaseMapEvent>> allMapEvents;
  Callback dispatchEvent;
  int32_t totalCount = 0;
  int32_t lastIndex = 0;
  bool pause = false;
};
