/*
 * Holds a unit's cell apart from its view position, so that a walk can glide the view while the
 * cell stays put. SetLocation and SetLocationPos set both, SetLocationGrid just the cell and
 * MoveToPosition just the view; SetLocationGrid alone leaves the drawing order as it was. Without
 * a map grid, cell changes are dropped. Init reads the map's components once, so an exploration
 * component added later goes unnoticed.
 */
#include "map/unit_location_comp.h"

#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map_data/map_basic_data.h"

void UnitLocationComp::Init() {
  BaseMap& map = mapUnit->GetBaseMap();
  mapHasExploreComp = map.HasComponent(MapCompType::ExploreComp);
  mapExoloreComp = mapHasExploreComp ? map.GetExploreComp() : nullptr;
}

// Cell, position and drawing order survive a reset.
void UnitLocationComp::Reset() {
  onMoveFinished = nullptr;
  onSyncLocation = nullptr;
  onSyncForce = nullptr;
}

int32_t UnitLocationComp::GridIndex() const noexcept {
  const MapBasicData* data = GetMapBasicData();
  return data != nullptr ? data->ToIndex(gridCol, gridRow) : gridCol;
}

bool UnitLocationComp::IsInFog() const {
  if (!mapHasExploreComp) return false;
  return mapUnit->GetBaseMap().IsLock(GridIndex());
}

void UnitLocationComp::PlaceOnCell(int32_t index, int32_t tZOrder) {
  const MapBasicData* data = GetMapBasicData();
  if (data == nullptr) return;
  gridCol = data->Col(index);
  gridRow = data->Row(index);
  // For example, 3000 gives 3000 + 1100 = 4100, and 3012 gives 3012 + 12 x 100 = 4212.
  if (tZOrder < 1)
    zOrder = MapBasicData::GetBaseSortingOrder(gridCol, gridRow) + kDefaultOrderOffset;
  else if (tZOrder % 1000 == 0)
    zOrder = tZOrder + kDefaultOrderOffset;
  else
    zOrder = tZOrder + (tZOrder % 100) * 100;
  position.x = data->PosX(gridCol, gridRow);
  position.y = data->PosY(gridCol, gridRow);
}

void UnitLocationComp::SetLocation(int32_t index, int32_t tZOrder) {
  // Read before PlaceOnCell overwrites the cell, or the comparison below would miss the change.
  const int32_t before = GridIndex();
  PlaceOnCell(index, tZOrder);
  SyncLocation(index != before);
}

void UnitLocationComp::SetLocationPos(int32_t index) {
  PlaceOnCell(index, 0);
  SyncLocation(false);
}

void UnitLocationComp::SetLocationGrid(int32_t index) {
  const MapBasicData* data = GetMapBasicData();
  if (data == nullptr) return;
  gridCol = data->Col(index);
  gridRow = data->Row(index);
}

void UnitLocationComp::MoveToPosition(const Platform::Engine::Vector3& pos) {
  position.x = pos.x;
  position.y = pos.y;
  if (const MapBasicData* data = GetMapBasicData()) {
    // The order comes from the cell under the view, not from gridCol and gridRow, which a glide
    // leaves at the starting cell.
    const Platform::Engine::Vector2Int under = data->Grid(pos.x, pos.y);
    zOrder = MapBasicData::GetBaseSortingOrder(under.x, under.y) + kDefaultOrderOffset;
  }
  SyncLocation(true);
}

void UnitLocationComp::SyncLocation(bool isMove) {
  // Calling an empty std::function throws, so an unfilled slot is skipped.
  if (onSyncLocation) onSyncLocation(isMove);
}

void UnitLocationComp::CallMoveFinish() {
  if (onMoveFinished) onMoveFinished();
}

void UnitLocationComp::CallSyncForce() {
  if (onSyncForce) onSyncForce();
}

void UnitLocationComp::AddListener(ListenerKind kind, std::function<void()> listener) {
  if (kind == ListenerKind::MoveFinished) onMoveFinished = std::move(listener);
  if (kind == ListenerKind::SyncForce) onSyncForce = std::move(listener);
}

// The callable's parameters pick the overload; a bare nullptr fits both and does not compile, so
// RemoveListener serves for that.
void UnitLocationComp::AddListener(ListenerKind kind, std::function<void(bool isMove)> listener) {
  if (kind == ListenerKind::SyncLocation) onSyncLocation = std::move(listener);
}

void UnitLocationComp::RemoveListener(ListenerKind kind) {
  switch (kind) {
    case ListenerKind::MoveFinished:
      onMoveFinished = nullptr;
      break;
    case ListenerKind::SyncLocation:
      onSyncLocation = nullptr;
      break;
    case ListenerKind::SyncForce:
      onSyncForce = nullptr;
      break;
  }
}
