/*
 * Keeps the moving units of a logic map and steps them. Requests do not change the map directly:
 * new records wait in appendUnits and stopped ids in removeUnits until an update takes both in,
 * then runs the registered units. Update does this in one go, UpdateAsync over several frames.
 */
#include "map/map_moveabler_comp.h"

#include <optional>
#include <utility>

#include "map/map_logic_events.h"

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

MapMoveablerComp::MapMoveablerComp(AMapBaseLogic& logic) : ABaseLogicComponent(logic) {
  useUpdate = true;
}

MapMoveablerComp::~MapMoveablerComp() = default;

void MapMoveablerComp::OnRecvSetUnitMovePathEvent(std::shared_ptr<M2BSetUnitMovePathEvent> evt) {
  if (evt == nullptr) return;
  // A unit that is still registered keeps its record, and the new path is ignored. Reaching the
  // end does not unregister a unit; a stop event does.
  if (!allMoveableUnits.Contains(evt->unitId) && mBaseLogic != nullptr) {
    std::shared_ptr<MapMoveableUnit> unit = MapMoveableUnit::Get();
    if (unit->SetMovePath(*mBaseLogic, evt->unitId, evt->movePath, evt->startPoint, evt->speedMS,
                          evt->sameLength))
      appendUnits.Enqueue(std::move(unit));
    else
      MapMoveableUnit::Put(std::move(unit));  // refused: it has sent its final event
    clean = false;
  }
  M2BSetUnitMovePathEvent::Put(std::move(evt));
}

void MapMoveablerComp::OnRecvSetUnitStopEvent(std::shared_ptr<M2BSetUnitStopEvent> evt) {
  if (evt == nullptr) return;
  if (std::shared_ptr<MapMoveableUnit>* unit = allMoveableUnits.Find(evt->unitId)) {
    (*unit)->RecvStopMove();
    removeUnits.Enqueue(evt->unitId);
  }
  M2BSetUnitStopEvent::Put(std::move(evt));
}

bool MapMoveablerComp::TakeEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) {
  return TakeM2BEventAs<M2BSetUnitMovePathEvent>(
             recvEvent, [this](auto evt) { OnRecvSetUnitMovePathEvent(std::move(evt)); }) ||
         TakeM2BEventAs<M2BSetUnitStopEvent>(
             recvEvent, [this](auto evt) { OnRecvSetUnitStopEvent(std::move(evt)); });
}

void MapMoveablerComp::RegisterWaiting(int64_t time) {
  while (std::optional<std::shared_ptr<MapMoveableUnit>> unit = appendUnits.TryDequeue()) {
    const int64_t unitId = (*unit)->GetUnitId();
    // Two paths for one unit may both be queued before an update, since neither is registered yet.
    // The first wins; the other goes back unstarted.
    if (allMoveableUnits.Contains(unitId)) {
      MapMoveableUnit::Put(std::move(*unit));
      continue;
    }
    (*unit)->Start(time);
    allMoveableUnits.TryAdd(unitId, std::move(*unit));
  }
}

void MapMoveablerComp::RemoveStopped() {
  while (std::optional<int64_t> unitId = removeUnits.TryDequeue())
    MapMoveableUnit::Put(allMoveableUnits.Erase(*unitId));
}

void MapMoveablerComp::Update(int64_t time) {
  // Units started here run in the same step with no time elapsed, so at a positive speed they
  // report no further cell yet.
  RegisterWaiting(time);
  RemoveStopped();
  allMoveableUnits.ForEach(
      [time](int64_t, const std::shared_ptr<MapMoveableUnit>& unit) { unit->Update(time); });
}

Routine MapMoveablerComp::UpdateAsync(int64_t time) {
  RegisterWaiting(time);
  RemoveStopped();
  int32_t passed = 0;
  // Slot by slot: requests and removals may come between two frames.
  for (size_t slot = 0; slot < allMoveableUnits.SlotCount(); ++slot) {
    // Looked up afresh per slot and not used after the wait below, since the map may change
    // between frames.
    std::shared_ptr<MapMoveableUnit>* unit = allMoveableUnits.ValueAt(slot);
    if (unit == nullptr) continue;
    (*unit)->Update(time);
    if (++passed % kUnitsPerFrame == 0) co_await NextFrame{};
  }
}

void MapMoveablerComp::OuterMap() {
  if (clean) return;
  allMoveableUnits.ForEach([](int64_t, std::shared_ptr<MapMoveableUnit>& unit) {
    MapMoveableUnit::Put(std::move(unit));
  });
  allMoveableUnits.Clear();
  while (std::optional<std::shared_ptr<MapMoveableUnit>> unit = appendUnits.TryDequeue())
    MapMoveableUnit::Put(std::move(*unit));
  removeUnits.Clear();
}

// Units still waiting in appendUnits are not found. The pointer is borrowed: the record returns to
// the pool once its unit is removed.
MapMoveableUnit* MapMoveablerComp::FindUnit(int64_t unitId) {
  std::shared_ptr<MapMoveableUnit>* unit = allMoveableUnits.Find(unitId);
  return unit != nullptr ? unit->get() : nullptr;
}
