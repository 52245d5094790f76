#pragma once

// StageAreaData: one area of the personal stage map: its altar and
// boss-lock cells, its building positions and its sub-ranges, and the boss
// cell found after loading. StageBuildingPos: where one building of the
// area stands, where its monster waits, and the cells it locks.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "map_data/map_ordered_map.h"
#include "map_data/stage_area_sub_range.h"

class MapByteReader;

class StageBuildingPos {
 public:
  int32_t ConfigId = 0;
  int32_t areaId = 0;
  int32_t Location = 0;
  int32_t MonsterLocation = 0;
  std::vector<int32_t> LockArea;

  void Decode(MapByteReader& reader);
  void LockAreaToList(std::vector<int32_t>& list) const;
  void LockAreaToHashSet(std::unordered_set<int32_t>& set) const;
};

class StageAreaData {
 public:
  int32_t areaId = 0;
  std::vector<int32_t> AltarArea;
  std::vector<int32_t> BossLockArea;
  // Config id -> building position, in file order.
  MapOrderedMap<int32_t, StageBuildingPos> allBuildings;
  // Sub-range index -> sub-range, in file order.
  MapOrderedMap<int32_t, StageAreaSubRange> allSubAreaRanges;
  // Not in the block: set once both models exist (0 until then).
  int32_t bossLocation = 0;

  // Throws MapDataError on a truncated record or a repeated building or
  // sub-range.
  void Decode(MapByteReader& reader);

  // Null when absent.
  const StageBuildingPos* GetBuildingPos(int32_t configId) const { return allBuildings.Find(configId); }
  const StageAreaSubRange* GetStageAreaSubRange(int32_t rangeId) const { return allSubAreaRanges.Find(rangeId); }
  // The first sub-range index, in file order, holding the cell; -1 for
  // none.
  int32_t GetSubAreaRangeIdByPoint(int32_t point) const;
  int32_t GetAllSubAreaRangeCount() const { return static_cast<int32_t>(allSubAreaRanges.size()); }
  // Clears the set, then adds the altar cells.
  void SetAltarArea(std::unordered_set<int32_t>& set) const;
  // Clears the set, then adds every building's lock cells.
  void SetAllBuildingLockArea(std::unordered_set<int32_t>& set) const;
  // Appends the boss-lock cells, then every building's lock cells.
  void SetAllLockAreaToList(std::vector<int32_t>& list) const;
};
