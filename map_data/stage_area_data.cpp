#include "map_data/stage_area_data.h"

#include "map_data/map_byte_reader.h"

void StageBuildingPos::Decode(MapByteReader& reader) {
  ConfigId = reader.ReadI32();
  areaId = reader.ReadI32();
  Location = reader.ReadI32();
  MonsterLocation = reader.ReadI32();
  LockArea = reader.ReadI32List();
}

void StageBuildingPos::LockAreaToList(std::vector<int32_t>& list) const {
  list.insert(list.end(), LockArea.begin(), LockArea.end());
}

void StageBuildingPos::LockAreaToHashSet(std::unordered_set<int32_t>& set) const {
  set.insert(LockArea.begin(), LockArea.end());
}

void StageAreaData::Decode(MapByteReader& reader) {
  areaId = reader.ReadI32();
  AltarArea = reader.ReadI32List();
  BossLockArea = reader.ReadI32List();
  allBuildings.Clear();
  const int32_t buildingCount = reader.ReadCount(20);
  for (int32_t i = 0; i < buildingCount; ++i) {
    StageBuildingPos building;
    building.Decode(reader);
    const int32_t key = building.ConfigId;
    allBuildings.AddUnique(key, std::move(building), "stage building");
  }
  allSubAreaRanges.Clear();
  const int32_t rangeCount = reader.ReadCount(32);
  for (int32_t i = 0; i < rangeCount; ++i) {
    StageAreaSubRange range;
    range.Decode(reader);
    const int32_t key = range.index;
    allSubAreaRanges.AddUnique(key, std::move(range), "stage sub-range");
  }
}

int32_t StageAreaData::GetSubAreaRangeIdByPoint(int32_t point) const {
  for (const auto& [index, range] : allSubAreaRanges) {
    if (range.ContainsPoint(point)) return index;
  }
  return -1;
}

void StageAreaData::SetAltarArea(std::unordered_set<int32_t>& set) const {
  set.clear();
  set.insert(AltarArea.begin(), AltarArea.end());
}

void StageAreaData::SetAllBuildingLockArea(std::unordered_set<int32_t>& set) const {
  set.clear();
  for (const auto& [id, building] : allBuildings) building.LockAreaToHashSet(set);
}

void StageAreaData::SetAllLockAreaToList(std::vector<int32_t>& list) const {
  list.insert(list.end(), BossLockArea.begin(), BossLockArea.end());
  for (const auto& [id, building] : allBuildings) building.LockAreaToList(list);
}
