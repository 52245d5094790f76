#pragma once

// The events between a logic map and its scene map. B2M events go from
// the logic to the scene map and carry their kind in `Key`; M2B events go
// the other way and are told apart by class.
//
// Every kind but the count-down notice is pooled: Get lends a spare (or a
// new one), Put clears it and keeps it. The logic returns the M2B events
// it has handled; the scene map's receiver returns the B2M events once
// done with them. The one count-down notice belongs to its component and
// goes back to no pool.
//
// Threading: the pools may be used from any thread; an event itself
// belongs to one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "game_utils/list_int_pool.h"
#include "map/logic_pool.h"
#include "map_data/map_basic_data.h"

class MapB2MBaseEvent {
 public:
  virtual ~MapB2MBaseEvent() = default;
  MapB2MBaseEvent(const MapB2MBaseEvent&) = delete;
  MapB2MBaseEvent& operator=(const MapB2MBaseEvent&) = delete;

  int32_t Key;

 protected:
  explicit MapB2MBaseEvent(int32_t key) noexcept : Key(key) {}
};

class MapM2BBaseEvent {
 public:
  virtual ~MapM2BBaseEvent() = default;
  MapM2BBaseEvent(const MapM2BBaseEvent&) = delete;
  MapM2BBaseEvent& operator=(const MapM2BBaseEvent&) = delete;

 protected:
  MapM2BBaseEvent() = default;
};

// Calls `handle` with `recvEvent` as an E when it is one (or derived);
// false when it is not.
template <class E, class H>
bool TakeM2BEventAs(const std::shared_ptr<MapM2BBaseEvent>& recvEvent, H&& handle) {
  if (dynamic_cast<E*>(recvEvent.get()) == nullptr) return false;
  handle(std::static_pointer_cast<E>(recvEvent));
  return true;
}

// ---- moving units ----

// The shape of the start and move-to events: a unit leaving one cell for
// the next.
class MapB2MUnitStepEvent : public MapB2MBaseEvent {
 public:
  using ForceEnum = MapBasicData::ForceEnum;

  void Set(int64_t unitId, int32_t currentPoint, int32_t nextPoint, ForceEnum moveForce) noexcept;
  void Reset() noexcept;

  int64_t unitId = -1;
  int32_t currentPoint = -1;
  int32_t nextPoint = -1;
  ForceEnum moveForce = ForceEnum::ForceNone;

 protected:
  using MapB2MBaseEvent::MapB2MBaseEvent;
};

class B2MUnitStartMoveEvent final : public MapB2MUnitStepEvent,
                                    public LogicPooled<B2MUnitStartMoveEvent> {
 public:
  static constexpr int32_t kKey = 10001;
  B2MUnitStartMoveEvent() noexcept : MapB2MUnitStepEvent(kKey) {}
};

class B2MUnitMoveToEvent final : public MapB2MUnitStepEvent,
                                 public LogicPooled<B2MUnitMoveToEvent> {
 public:
  static constexpr int32_t kKey = 10002;
  B2MUnitMoveToEvent() noexcept : MapB2MUnitStepEvent(kKey) {}
};

class B2MUnitMoveToFinalEvent final : public MapB2MBaseEvent,
                                      public LogicPooled<B2MUnitMoveToFinalEvent> {
 public:
  static constexpr int32_t kKey = 10003;
  B2MUnitMoveToFinalEvent() noexcept : MapB2MBaseEvent(kKey) {}

  void Set(int64_t unitId, int32_t finalPoint) noexcept;
  void Reset() noexcept;

  int64_t unitId = -1;
  int32_t finalPoint = -1;
};

class M2BSetUnitMovePathEvent final : public MapM2BBaseEvent,
                                      public LogicPooled<M2BSetUnitMovePathEvent> {
 public:
  // Takes `movePath` (a list of the shared list pool) as the event's own.
  void Set(int64_t unitId, ListInt movePath, int32_t startPoint, int32_t speedMS, bool sameLength);
  // Gives the path back to the list pool.
  void Reset();

  int64_t unitId = -1;
  ListInt movePath;
  int32_t startPoint = -1;
  int32_t speedMS = 0;  // milliseconds per cell
  bool sameLength = false;
};

class M2BSetUnitStopEvent final : public MapM2BBaseEvent, public LogicPooled<M2BSetUnitStopEvent> {
 public:
  void Set(int64_t unitId) noexcept { this->unitId = unitId; }
  void Reset() noexcept { unitId = -1; }

  int64_t unitId = -1;
};

// ---- count-downs ----

// One entry of the count-down notice.
class NotifyCD final : public LogicPooled<NotifyCD> {
 public:
  // Puts every entry of `entries` back at once and empties the list.
  static void ReturnAll(std::vector<std::shared_ptr<NotifyCD>>& entries) { Pool().PutAll(entries); }
  void Reset() noexcept;

  int32_t key = 0;
  float progress = 0;
  int32_t ramainMS = 0;
};

// The count-downs that started, those still running and those that
// finished, as of one step of the count-down component.
class B2MCoundDownNotifyEvent final : public MapB2MBaseEvent {
 public:
  static constexpr int32_t kKey = 10104;
  B2MCoundDownNotifyEvent() noexcept : MapB2MBaseEvent(kKey) {}

  void AppendStartCD(int32_t key, float progress, int32_t remainMS);
  void AppendRunningCD(int32_t key, float progress, int32_t remainMS);
  void AppendFinalCD(int32_t key);
  // Returns the entries to their pool and empties the lists.
  void Reset();
  bool IsEmpty() const noexcept { return empty; }

  std::vector<std::shared_ptr<NotifyCD>> Starts;
  std::vector<std::shared_ptr<NotifyCD>> Runnings;
  std::vector<int32_t> Finals;

 private:
  bool empty = true;
};

class M2BSetCountDownEvent final : public MapM2BBaseEvent,
                                   public LogicPooled<M2BSetCountDownEvent> {
 public:
  void Set(int64_t key, int32_t type, int64_t targetId, int64_t startMS, int32_t cdMS) noexcept;
  void Reset() noexcept;

  int64_t key = 0;
  int32_t type = 0;
  int64_t targetId = -1;
  int64_t startMS = 0;
  int32_t cdMS = 0;
};

class M2BChangeCountDownEvent final : public MapM2BBaseEvent,
                                      public LogicPooled<M2BChangeCountDownEvent> {
 public:
  void Set(int64_t key, int32_t type, int64_t targetId, int64_t finalMS) noexcept;
  void Reset() noexcept;

  int64_t key = 0;
  int32_t type = 0;
  int64_t targetId = -1;
  int64_t finalMS = 0;
};

class M2BStopCountDownEvent final : public MapM2BBaseEvent,
                                    public LogicPooled<M2BStopCountDownEvent> {
 public:
  void Set(int64_t key, int32_t type, int64_t targetId) noexcept;
  void Reset() noexcept;

  int64_t key = 0;
  int32_t type = 0;
  int64_t targetId = -1;
};

// Gives a B2M event back to the pool of its kind, as its receiver does once
// done with it; the count-down notice and unknown kinds are left alone.
void PutB2MEvent(const std::shared_ptr<MapB2MBaseEvent>& event);

// ---- the scene map's own ----

// A scene map's event for the stage logic's custom hook; later kinds
// derive from it.
class M2BCustomEvent : public MapM2BBaseEvent {
 public:
  M2BCustomEvent() = default;
};
