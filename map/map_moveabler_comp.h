#pragma once

// MapMoveablerComp: the logic component that walks units along paths of
// cells by time. The scene map asks for a walk with a set-path event and
// ends it with a stop event; each step registers the units asked for,
// removes the stopped ones and advances every walking unit to the cell
// its elapsed time allows, in registration order. A unit that reached its
// last cell stays registered (Idle) until a stop removes it; set-path
// requests for a registered unit are ignored, so a stop and a new path
// sent before the same step leave the unit without the new path.
//
// Threading: main thread only (the pools it draws on are shared).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "map/a_map_base_logic.h"
#include "map/logic_fifo.h"
#include "map/logic_ordered_map.h"
#include "map/map_moveable_unit.h"
#include "platform/engine/routine.h"

class M2BSetUnitMovePathEvent;
class M2BSetUnitStopEvent;

class MapMoveablerComp final : public ABaseLogicComponent {
 public:
  // Registered units passed between two frames of UpdateAsync.
  static constexpr int32_t kUnitsPerFrame = 7;

  explicit MapMoveablerComp(AMapBaseLogic& logic);
  ~MapMoveablerComp() override;

  // Prepares a walk for an unregistered unit, registered at the next step.
  // The event goes back to its pool either way.
  void OnRecvSetUnitMovePathEvent(std::shared_ptr<M2BSetUnitMovePathEvent> evt);
  // Stops a registered unit, removed at the next step. The event goes
  // back to its pool either way.
  void OnRecvSetUnitStopEvent(std::shared_ptr<M2BSetUnitStopEvent> evt);
  // Passes a set-path or stop event to its handler; false for other kinds.
  bool TakeEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent);
  void Update(int64_t time) override;
  // The step spread over frames: one frame's wait after every
  // kUnitsPerFrame registered units passed.
  // REQUIRES: the component outlives the routine.
  Platform::Engine::Routine UpdateAsync(int64_t time);
  // Returns every unit, registered or waiting, to the record pool and
  // forgets the removals asked for; nothing before the first request.
  void OuterMap();

  size_t UnitCount() const noexcept { return allMoveableUnits.size(); }
  size_t WaitingCount() const noexcept { return appendUnits.Count(); }
  MapMoveableUnit* FindUnit(int64_t unitId);

 private:
  void RegisterWaiting(int64_t time);
  void RemoveStopped();

  LogicOrderedMap<int64_t, std::shared_ptr<MapMoveableUnit>> allMoveableUnits;
  LogicFifo<std::shared_ptr<MapMoveableUnit>> appendUnits;
  LogicFifo<int64_t> removeUnits;
  bool clean = true;
};
