#pragma once

// StageAreaSubRange: one sub-range of a stage area: its cells, the brush
// cells by brush type, the sub-ranges it connects to, and its born, route,
// notice and pass-role cells. StageBrushPoints: the cells of one brush
// type.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "map_data/map_cell_set.h"
#include "map_data/map_ordered_map.h"

class MapByteReader;
class MapByteWriter;

class StageBrushPoints {
 public:
  int32_t brushType = 0;
  std::vector<int32_t> points;

  void Decode(MapByteReader& reader);
  // Writes the layout Decode reads.
  void Encode(MapByteWriter& writer) const;
};

class StageAreaSubRange {
 public:
  int32_t index = 0;
  MapCellSet points;
  // Brush type -> cells, in file order.
  MapOrderedMap<int32_t, StageBrushPoints> brushPoints;
  std::vector<int32_t> connectivity;
  int32_t bornPoint = 0;
  std::vector<int32_t> routePoints;
  int32_t noticePoint = 0;
  std::vector<int32_t> passRolePoint;

  // Throws MapDataError on a truncated record or a repeated brush type.
  void Decode(MapByteReader& reader);
  // Writes the layout Decode reads.
  void Encode(MapByteWriter& writer) const;

  bool ContainsPoint(int32_t point) const { return points.Contains(point); }
  void AppendPointToHashSet(std::unordered_set<int32_t>& set) const;
  void AppendPointToList(std::vector<int32_t>& list) const;
};
