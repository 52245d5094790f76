#pragma once

// MapCountDownComp: the logic component that runs the scene map's timed
// count-downs. The scene map starts, changes and stops them with M2B
// events; every step sends one notice listing the count-downs that
// started, those still running (progress and time left) and those that
// finished, and nothing on a step without entries. A count-down ends with
// exactly one final entry; one stopped by request goes at the next step
// without one. Count-downs are walked in the order they were stored.
//
// The notice is one object reused every step: its receiver reads it
// during delivery, keeps no reference and returns it to no pool.
//
// Threading: main thread only (the pools it draws on are shared).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "map/a_map_base_logic.h"
#include "map/logic_fifo.h"
#include "map/logic_ordered_map.h"
#include "map/map_logic_events.h"

class MapCountDownComp;

class CountDownData final : public LogicPooled<CountDownData> {
 public:
  // finalMS = startMS + cdMS, nothing passed yet.
  void Set(int32_t key, int32_t type, int64_t targetId, int64_t startMS, int32_t cdMS) noexcept;
  // Moves the end: cdMS becomes finalMS - startMS.
  void ChangeCD(int64_t finalMS) noexcept;
  void StopCD() noexcept { Running = false; }
  // Adds the start entry to the owner's notice and starts counting.
  void Start(int64_t time);
  // Counts up to `time`; no longer running once past the end.
  void Run(int64_t time) noexcept;
  // Clears the owner, both flags, the times and ids.
  void Reset() noexcept;

  MapCountDownComp* CountDownComp = nullptr;
  int32_t key = 0;
  int64_t startMS = 0;
  int32_t cdMS = 0;
  int64_t targetId = -1;
  int32_t type = 0;
  int64_t finalMS = 0;
  int32_t passMS = 0;
  int32_t remainMS = 0;
  float progress = 0;
  bool Running = false;
  bool IsStart = false;
};

class MapCountDownComp final : public ABaseLogicComponent {
 public:
  explicit MapCountDownComp(AMapBaseLogic& logic);
  ~MapCountDownComp() override;

  // Starts a count-down at the next step unless one is stored under the
  // key. The event goes back to its pool either way.
  void OnRecvSetCountDownEvent(std::shared_ptr<M2BSetCountDownEvent> evt);
  // Moves the end of the stored count-down. The event goes back to its pool.
  void OnRecvChangeCountDownEvent(std::shared_ptr<M2BChangeCountDownEvent> evt);
  // Stops the stored count-down, removed at the next step. The event goes
  // back to its pool.
  void OnRecvStopCountDownEvent(std::shared_ptr<M2BStopCountDownEvent> evt);
  // Passes a set, change or stop event to its handler; false for other kinds.
  bool TakeEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent);
  void AppendStart(int32_t key, float progress, int32_t remainMS);
  void Update(int64_t time) override;
  // Forgets every count-down, stored or waiting, and the removals asked for.
  void Reset() override;

  size_t Count() const noexcept { return allCountDownData.size(); }
  CountDownData* Find(int64_t key);
  const B2MCoundDownNotifyEvent& Notice() const noexcept { return *notifyEvent; }

 private:
  void RemoveQueued();

  LogicOrderedMap<int64_t, std::shared_ptr<CountDownData>> allCountDownData;
  LogicFifo<std::shared_ptr<CountDownData>> appends;
  LogicFifo<int64_t> removes;
  std::shared_ptr<B2MCoundDownNotifyEvent> notifyEvent;
};
