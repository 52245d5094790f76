#pragma once

// IStageRouteHost: what the stage route searches read of the stage scene
// map. The scene map implements it; tests use fakes over ASCII grids.
//
// Threading: the zone search reads it from pool workers while its caller
// is blocked on the search; the predicates must not change meanwhile and
// must be safe to call from several threads at once.

#include <cstdint>

class MapBasicData;
class StageExpandData;

class IStageRouteHost {
 public:
  virtual ~IStageRouteHost() = default;

  // The stage map's grid model; null before it is loaded.
  virtual const MapBasicData* BasicData() const = 0;
  // The stage map's expand data; null when the map has none of that kind.
  virtual const StageExpandData* ExpandData() const = 0;
  // True iff `point` lies in the map, is not occupied and, unless
  // `ignoralInExplore`, is explored.
  virtual bool IsValidMapPoint(int32_t point, bool ignoralInExplore) const = 0;
  // True iff the stage area `areaId` is opened for the player.
  virtual bool IsOpenedStageArea(int32_t areaId) const = 0;
  // True iff `point` is not explored.
  virtual bool IsLock(int32_t point) const = 0;
  // The cell's occupancy; true outside the map.
  virtual bool IsOccupied(int32_t index) const = 0;
};
