#include "map_data/building_territory.h"

#include <algorithm>

#include "map_data/map_byte_reader.h"

void BuildingTerritory::Decode(MapByteReader& reader) {
  id = reader.ReadI32();
  centerPos = reader.ReadI32();
  grids = reader.ReadI32List();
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
  const int32_t count = reader.ReadCount(16);
  for (int32_t i = 0; i < count; ++i) {
    BuildingTerritory territory;
    territory.Decode(reader);
    const int32_t key = territory.id;
    territories.AddUnique(key, std::move(territory), "territory");
  }
}

bool BuildingTerritory::IsInArea(int32_t gridIndex) const {
  return std::find(grids.begin(), grids.end(), gridIndex) != grids.end();
}
