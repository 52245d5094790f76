#pragma once

// BaseMapEvent: something a logic map tells its view, due at `timeMS`
// (the map's current-time scale, milliseconds); 0 means at once. The
// home model derives its building, worker and area events from it.
// Events are plain objects shared between their sender and the queue
// that holds them until delivery.

#include <cstdint>

class BaseMapEvent {
 public:
  class SyncFrameEvent;

  explicit BaseMapEvent(int64_t time = 0) noexcept : timeMS(time) {}
  virtual ~BaseMapEvent() = default;

  // Returns the due time.
  int64_t Frame() const noexcept { return timeMS; }
  int64_t TimeMS() const noexcept { return timeMS; }
  // Sets the due time, for reuse of an event object.
  void Reset(int64_t time) noexcept { timeMS = time; }
  void SetTimeMS(int64_t time) noexcept { timeMS = time; }

 protected:
  int64_t timeMS;
};

class BaseMapEvent::SyncFrameEvent : public BaseMapEvent {
 public:
  using BaseMapEvent::BaseMapEvent;
};
