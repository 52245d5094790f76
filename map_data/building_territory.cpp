/*
 * Decodes building territories into a table keyed by id and tests cells against one by a linear
 * search of its grids.
 */
#include "map_data/building_territory.h"

#include <algorithm>

#include "map_data/map_record_decode.h"

void BuildingTerritory::Decode(MapByteReader& reader) {
  id = reader.ReadI32();
  centerPos = reader.ReadI32();
  grids = reader.ReadI32List();
  // An outline cell takes six bytes: an i32 and two flag bytes.
  const int32_t m = reader.ReadCount(6);
  outsideGrids.clear();
  outsideGrids.reserve(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    Outside outside(reader.ReadI32());
    outside.side = reader.ReadU8();  // the side byte comes first
    outside.points = reader.ReadU8();
    outsideGrids.push_back(outside);
  }
}

void BuildingTerritory::DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, BuildingTerritory>& territories) {
  // The 16 bytes are id, centre and the counts of two empty lists.
  MapDecodeKeyedRecords(reader, 16, territories, "territory", [](const BuildingTerritory& t) { return t.id; });
}

bool BuildingTerritory::IsInArea(int32_t gridIndex) const {
  return std::find(grids.begin(), grids.end(), gridIndex) != grids.end();
}
