#pragma once

// ZoneConnect: one zone of a map cut into zones: its neighbouring zones,
// the search blocks that belong to it, and its door cells, door k leading
// to neighbour k.

#include <cstdint>
#include <vector>

#include "map_data/map_ordered_map.h"

class MapByteReader;

class ZoneConnect {
 public:
  int32_t zoneId = 0;
  std::vector<int32_t> ToAreaList;
  std::vector<int32_t> allSearchBlocks;
  std::vector<int32_t> allDoors;

  // zoneId, then the neighbour, search-block and door lists.
  void Decode(MapByteReader& reader);
  // A count and that many records, keyed by zone id; a repeated zone is
  // a MapDataError.
  static void DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, ZoneConnect>& zones);

  // The door towards `otherZoneId`; -1 when it is no neighbour.
  int32_t DoorTowards(int32_t otherZoneId) const;
  bool IsNeighbour(int32_t otherZoneId) const;
};
