#pragma once

// IHomeGrid: what ConfigTools' home helpers read of the player's home. The
// home model adapts its PlayerHome to it; the helpers fix only the order
// and number of draws on the home's random, which is part of the home's
// deterministic sequence.
//
// Threading: main thread, as the home model.

#include <cstdint>

#include "base/lang/object.h"

class HomeBuildingDE;
class DoorPos;
class FishingAroundPoint;

class IHomeGrid {
 public:
  virtual ~IHomeGrid() = default;

  // The home's deterministic random in [min, max); min >= max gives min
  // without drawing. Every other call changes the random's state.
  virtual int32_t RandomRange(int32_t min, int32_t max) = 0;
  // The map cell of (col, row) of the home map.
  virtual int32_t ToIndex(int32_t col, int32_t row) const = 0;

  // Logic cells per side of a map cell, and per row of the logic grid; read
  // at each call, since the home model may change them.
  virtual int32_t LogicSize() const = 0;
  virtual int32_t LogicMaxCol() const = 0;
  // The top-left and the middle logic cell of a map cell.
  virtual int32_t MapToLTLogic(int32_t mapGrid) const = 0;
  virtual int32_t MapToMiddleLogic(int32_t mapGrid) const = 0;
  // Whether the map cell's logic cells are blocked; its first unblocked
  // logic cell, or -1.
  virtual bool IsLogicBlockByMapGrid(int32_t mapGrid) const = 0;
  virtual int32_t FindMapGridNotLogicBlockPoint(int32_t mapGrid) const = 0;

  virtual bool IsExploredGrid(int32_t mapGrid) const = 0;
  // A random beach logic cell (draws on the home random), or -1.
  virtual int32_t GetRandomBeachLogicGrid() = 0;

  // The map cell of the n-th cell of the building's area.
  virtual int32_t GetMapGridByAreaIndex(const HomeBuildingDE& building, int32_t areaIndex) const = 0;
  // A random building of the kind (draws on the home random); null when the
  // home has none.
  virtual CommonLang::Ref<HomeBuildingDE> GetRandomBuildingBySubType(int32_t buildingSub) = 0;
  // One of the building's doors (draws on the home random).
  virtual CommonLang::Ref<DoorPos> GetRandomDoor(HomeBuildingDE& building) = 0;
  // A random fishing point with a free target cell around it.
  virtual CommonLang::Ref<FishingAroundPoint> GetRandomAroundFishingPoint() = 0;
};
