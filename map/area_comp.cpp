/*
 * Tracks the current area id together with a borrowed set of its cells. InitMapCurrentArea and
 * SetCurrentArea replace the two as a pair; IsSameArea and FindEventPoint read that set, while
 * IsUnlockArea and GetAreaId look the cell up through the map's grid model.
 */
#include "map/area_comp.h"

#include <algorithm>

#include "map/base_map.h"
#include "map_data/map_basic_data.h"

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// The layer description and CurrentAreaIsClear keep their values through a reset.
void AreaComp::Reset() {
  passAreas.clear();
  allAreaGrids = nullptr;
  currentAreaID = 0;
}

void AreaComp::AppendPassArea(int32_t areaId) {
  if (!IsPassArea(areaId)) passAreas.push_back(areaId);
}

bool AreaComp::IsPassArea(int32_t areaId) const noexcept {
  return std::find(passAreas.begin(), passAreas.end(), areaId) != passAreas.end();
}

Routine AreaComp::InitMapCurrentArea(int32_t areaID, const AreaGrids* grids) {
  currentAreaID = areaID;
  allAreaGrids = grids;
  co_await NextFrame{};
}

void AreaComp::SetCurrentArea(int32_t areaID, const std::function<void()>& callback) {
  if (areaID == currentAreaID) return;
  currentAreaID = areaID;
  const auto& basic = mBaseMap->GetMapBasicData();
  allAreaGrids = basic != nullptr ? basic->allAreaGrids.Find(areaID) : nullptr;
  // Runs last, so the callback already sees the new area and its cells.
  if (callback) callback();
}

bool AreaComp::IsSameArea(int32_t index, int32_t areaID) const {
  return areaID == currentAreaID && allAreaGrids != nullptr && allAreaGrids->contains(index);
}

bool AreaComp::IsUnlockArea(int32_t index) const {
  const int32_t area = mBaseMap->LayerValue("AreaLayer", index);
  return area == currentAreaID || IsPassArea(area);
}

int32_t AreaComp::GetAreaId(int32_t index) const {
  const auto& basic = mBaseMap->GetMapBasicData();
  if (basic == nullptr) return 0;
  const auto& words = basic->allMapCells.allValues;
  if (index < 0 || static_cast<size_t>(index) >= words.size()) return 0;
  return layerData.GetValue(words[static_cast<size_t>(index)]);
}

int32_t AreaComp::GetAreaId(int32_t col, int32_t row) const {
  const auto& basic = mBaseMap->GetMapBasicData();
  // Checked before the pair is folded into one index, which no longer shows whether the column and
  // row were each in range.
  if (basic == nullptr || !basic->IsInMap(col, row)) return 0;
  return GetAreaId(basic->ToIndex(col, row));
}

int32_t AreaComp::FindEventPoint(int32_t type, int32_t areaId) const {
  const auto& basic = mBaseMap->GetMapBasicData();
  if (basic == nullptr || basic->eventLayer == nullptr) return -1;
  const std::vector<int32_t>* points = basic->eventLayer->GetEvents(type);
  if (points == nullptr) return -1;
  // IsSameArea also demands that areaId is current, so asking for another area gives -1 even when
  // it holds such points.
  for (const int32_t point : *points)
    if (IsSameArea(point, areaId)) return point;
  return -1;
}
