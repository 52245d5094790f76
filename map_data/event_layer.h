#pragma once

// EventLayer: the special cells of a map by event type, in file order
// (home: 1 fishing spots, 2 the cells around them; stage: 1 boss cells).

#include <cstdint>
#include <vector>

#include "map_data/map_ordered_map.h"

class EventLayer {
 public:
  MapOrderedMap<int32_t, std::vector<int32_t>> allEvents;

  // Throws MapDataError on a truncated block or a repeated type.
  void Decode(MapByteReader& reader);
  void Encode(MapByteWriter& writer) const;
  // The cells of a type, or null.
  const std::vector<int32_t>* GetEvents(int32_t type) const { return allEvents.Find(type); }
};
