/*
 * Walks a unit along a list of cells by elapsed time and reports its progress as pooled events.
 * The calls come in order: SetMovePath copies the path and takes a walk, Start sends the start
 * event, and Update lets the walk report the cells reached. The walk calls back into its record,
 * which sends through the logic. Both share one path list, and the walk holds a plain pointer to
 * the record, so the record must outlive it.
 */
#include "map/map_moveable_unit.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "map/a_map_base_logic.h"

namespace {

// The cell at `index`; -1 off the route.
int32_t UnitMoveCell(std::span<const int32_t> cells, int32_t index) noexcept {
  return index >= 0 && static_cast<size_t>(index) < cells.size() ? cells[static_cast<size_t>(index)]
                                                                 : -1;
}

}  // namespace

bool UnitMove::Set(MapMoveableUnit& unit, ListInt route, int32_t startPoint, int32_t speedMS,
                   bool sameLength) {
  moveUnit = &unit;
  if (route == nullptr || !route->Contains(startPoint)) {
    unit.OnStopMove(startPoint);
    return false;
  }
  this->route = std::move(route);
  this->startPoint = startPoint;
  this->speedMS = speedMS;
  this->sameLength = sameLength;
  return true;
}

void UnitMove::Start(int64_t startMS) {
  if (moveUnit == nullptr) return;
  const int32_t index = route != nullptr ? route->IndexOf(startPoint) : -1;
  if (index < 0) {  // no cells, or a start off the route: over at once
    moveUnit->OnStopMove(startPoint);
    return;
  }
  this->startMS = startMS;
  routeLength = route->Count();
  startIndex = currentIndex = moveIndex = index;
  finalIndex = routeLength - 1;
  finalPoint = CellAt(finalIndex);
  // Clamped for a start on the last cell, where the start event carries that cell as both current
  // and next. Otherwise, on cells 5, 6, 7 from 5, the next index is 1.
  nextIndex = std::min(currentIndex + 1, finalIndex);
  runPoint = CellAt(currentIndex);
  moveForce = Facing(runPoint, CellAt(nextIndex));
  moveUnit->OnStartMove(runPoint, CellAt(nextIndex), moveForce);
  running = true;
}

void UnitMove::Run(int64_t time) {
  // Reaching the end does not clear running. The Idle status set by OnStopMove is what keeps
  // Update from calling again; another call would repeat the final event.
  if (!running || time < startMS || moveUnit == nullptr || route == nullptr) return;
  const std::span<const int32_t> cells = route->Span();
  // One division from the start, so a late step catches up on every cell
  // passed. A speed of 0 (or less) reaches the end at once.
  const int64_t target =
      speedMS > 0 ? startIndex + (time - startMS) / speedMS : std::numeric_limits<int32_t>::max();
  // Clamped in 64 bits before narrowing, so a long delay cannot overflow. With start index 1, 200
  // ms per cell and 450 ms elapsed, the target is 1 + 2 = 3.
  const auto end = static_cast<int32_t>(std::min<int64_t>(finalIndex, target));
  if (end > startIndex) {
    // Resumes after the last cell reported, so no cell is sent twice: from index 2 to an end of 4,
    // it reports 3 and 4.
    for (int32_t a = currentIndex + 1; a <= end; ++a) {
      currentIndex = a;
      nextIndex = std::min(finalIndex, a + 1);
      // The last index was fixed in Start, while the list is shared with the record. Should the
      // list have become shorter, the walk ends at the last cell reported.
      if (static_cast<size_t>(a) >= cells.size()) {
        moveUnit->OnStopMove(runPoint);
        return;
      }
      runPoint = cells[static_cast<size_t>(a)];
      const int32_t next = UnitMoveCell(cells, nextIndex);
      moveForce = Facing(runPoint, next);
      moveUnit->OnMoveTo(runPoint, next, moveForce);
    }
    if (end == finalIndex) moveUnit->OnStopMove(UnitMoveCell(cells, currentIndex));
  } else if (target >= finalIndex) {
    // Reached when the walk began on the last cell: there is no cell to move to, but the final
    // event is still due.
    moveUnit->OnStopMove(UnitMoveCell(cells, currentIndex));
  }
}

void UnitMove::Reset() noexcept {
  moveUnit = nullptr;
  startPoint = finalPoint = -1;
  routeLength = 0;
  startIndex = finalIndex = currentIndex = nextIndex = moveIndex = -1;
  runPoint = -1;
  speedMS = 0;
  startMS = 0;
  route = nullptr;
  running = false;
  moveForce = ForceEnum::ForceNone;
  sameLength = false;
  moveDis = totalDis = 0;
}

int32_t UnitMove::CellAt(int32_t index) const {
  return route != nullptr ? UnitMoveCell(route->Span(), index) : -1;
}

UnitMove::ForceEnum UnitMove::Facing(int32_t fromCell, int32_t toCell) const {
  const AMapBaseLogic* logic = moveUnit != nullptr ? moveUnit->GetBaseLogic() : nullptr;
  if (logic == nullptr || logic->GetBasicData() == nullptr || fromCell < 0 || toCell < 0)
    return ForceEnum::ForceNone;
  return logic->GetBasicData()->GetForce(fromCell, toCell);
}

bool MapMoveableUnit::SetMovePath(AMapBaseLogic& logic, int64_t unitId, const ListInt& path,
                                  int32_t startPoint, int32_t speedMS, bool sameLength) {
  // The logic and unit id must be set before the walk is, because a refused path sends its final
  // event from inside UnitMove::Set.
  BaseLogic = &logic;
  this->unitId = unitId;
  this->sameLength = sameLength;
  // Copying lets the caller give its own list back afterwards. The path must not be this record's
  // own list, which is cleared before the copy.
  if (movePath == nullptr) movePath = ListIntPool::Instance().Get();
  movePath->Clear();
  if (path != nullptr) movePath->AddRange(*path);
  UnitStatus = MapUnitStatusEnum::None;
  // Reset leaves the walk in place, so a record from the pool may still hold an old one.
  if (unitMove != nullptr) {
    unitMove->Stop();
    UnitMove::Put(std::move(unitMove));
  }
  unitMove = UnitMove::Get();
  if (!unitMove->Set(*this, movePath, startPoint, speedMS, sameLength)) return false;
  UnitStatus = MapUnitStatusEnum::Move;
  return true;
}

void MapMoveableUnit::RecvStopMove() {
  UnitStatus = MapUnitStatusEnum::Idle;
  if (unitMove == nullptr) return;
  unitMove->Stop();
  UnitMove::Put(std::move(unitMove));
  unitMove = nullptr;
}

void MapMoveableUnit::Start(int64_t time) {
  if (unitMove != nullptr) unitMove->Start(time);
}

bool MapMoveableUnit::Update(int64_t time) {
  if (unitId != -1 && UnitStatus == MapUnitStatusEnum::Move && unitMove != nullptr)
    unitMove->Run(time);
  return false;
}

void MapMoveableUnit::OnStartMove(int32_t current, int32_t next, ForceEnum facing) {
  if (unitId == -1) return;
  std::shared_ptr<B2MUnitStartMoveEvent> event = B2MUnitStartMoveEvent::Get();
  event->Set(unitId, current, next, facing);
  Send(std::move(event));
}

void MapMoveableUnit::OnMoveTo(int32_t current, int32_t next, ForceEnum facing) {
  std::shared_ptr<B2MUnitMoveToEvent> event = B2MUnitMoveToEvent::Get();
  event->Set(unitId, current, next, facing);
  Send(std::move(event));
}

void MapMoveableUnit::OnStopMove(int32_t finalPoint) {
  UnitStatus = MapUnitStatusEnum::Idle;
  std::shared_ptr<B2MUnitMoveToFinalEvent> event = B2MUnitMoveToFinalEvent::Get();
  event->Set(unitId, finalPoint);
  Send(std::move(event));
}

void MapMoveableUnit::Reset() {
  unitId = -1;
  UnitStatus = MapUnitStatusEnum::None;
  if (movePath != nullptr) ListIntPool::Instance().Put(std::move(movePath));
  movePath = nullptr;
  // A spare in the shared pool keeps no pointer to a logic that may go.
  BaseLogic = nullptr;
}

void MapMoveableUnit::Send(std::shared_ptr<MapB2MBaseEvent> event) {
  if (BaseLogic != nullptr) BaseLogic->SendMapEvent(std::move(event));
}
