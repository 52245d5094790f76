#include "map_data/zone_connect.h"

#include <algorithm>

#include "map_data/map_byte_reader.h"

void ZoneConnect::Decode(MapByteReader& reader) {
  zoneId = reader.ReadI32();
  ToAreaList = reader.ReadI32List();
  allSearchBlocks = reader.ReadI32List();
  allDoors = reader.ReadI32List();
}

void ZoneConnect::DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, ZoneConnect>& zones) {
  const int32_t count = reader.ReadCount(16);
  for (int32_t i = 0; i < count; ++i) {
    ZoneConnect zone;
    zone.Decode(reader);
    const int32_t id = zone.zoneId;
    zones.AddUnique(id, std::move(zone), "zone");
  }
}

int32_t ZoneConnect::DoorTowards(int32_t otherZoneId) const {
  const auto it = std::find(ToAreaList.begin(), ToAreaList.end(), otherZoneId);
  if (it == ToAreaList.end()) return -1;
  const auto k = static_cast<size_t>(it - ToAreaList.begin());
  return k < allDoors.size() ? allDoors[k] : -1;
}

bool ZoneConnect::IsNeighbour(int32_t otherZoneId) const {
  return std::find(ToAreaList.begin(), ToAreaList.end(), otherZoneId) != ToAreaList.end();
}
