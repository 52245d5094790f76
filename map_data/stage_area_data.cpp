#include "map_data/stage_area_data.h"

#include "map_data/map_record_decode.h"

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
  MapDecodeKeyedRecords(reader, 20, allBuildings, "stage building",
                        [](const StageBuildingPos& building) { return building.ConfigId; });
  allSubAreaRanges.Clear();
  MapDecodeKeyedRecords(reader, 32, allSubAreaRanges, "stage sub-range",
                        [](const StageAreaSubRange& range) { return range.index; });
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
