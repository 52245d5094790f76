/*
 * Reads zone records from a byte stream and answers which zones adjoin a zone and through which
 * door cell, by linear scans of the neighbour list.
 */
#include "map_data/zone_connect.h"

#include <algorithm>

#include "map_data/map_record_decode.h"

void ZoneConnect::Decode(MapByteReader& reader) {
  // The reads must stay in the order of the stored fields.
  zoneId = reader.ReadI32();
  ToAreaList = reader.ReadI32List();
  allSearchBlocks = reader.ReadI32List();
  allDoors = reader.ReadI32List();
}

void ZoneConnect::DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, ZoneConnect>& zones) {
  MapDecodeKeyedRecords(reader, 16, zones, "zone", [](const ZoneConnect& zone) { return zone.zoneId; });
}

int32_t ZoneConnect::DoorTowards(int32_t otherZoneId) const {
  const auto it = std::find(ToAreaList.begin(), ToAreaList.end(), otherZoneId);
  if (it == ToAreaList.end()) return -1;
  const auto k = static_cast<size_t>(it - ToAreaList.begin());
  // The door list may be shorter than the neighbour list; a neighbour without an entry gives -1.
  return k < allDoors.size() ? allDoors[k] : -1;
}

bool ZoneConnect::IsNeighbour(int32_t otherZoneId) const {
  return std::find(ToAreaList.begin(), ToAreaList.end(), otherZoneId) != ToAreaList.end();
}
