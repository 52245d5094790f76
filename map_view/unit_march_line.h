#pragma once

// UnitMarchLine: the route a unit view still has to march, kept from the
// unit's current cell on. Nothing draws it yet.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

class MapObject;

// What a march line reads of its unit view.
class IMarchLineUnit {
 public:
  virtual ~IMarchLineUnit() = default;
  virtual int64_t MapUnitID() const = 0;
  // The cell the unit view stands on.
  virtual int32_t GridIndex() const = 0;
};

class UnitMarchLine {
 public:
  // REQUIRES: `unitObj` outlives the line.
  explicit UnitMarchLine(IMarchLineUnit& unitObj) : unitObj(&unitObj) {}

  int64_t MapUnitID() const { return unitObj->MapUnitID(); }
  // Keeps `route` from the unit's cell on; nothing is kept (index -1)
  // when the unit is not on it or stands on its last cell.
  void SetRoute(const std::vector<int32_t>& route);
  void SyncViewArea() {}

  const std::vector<int32_t>& CurrentLines() const noexcept { return currentLines; }
  int32_t CurrentIndex() const noexcept { return currentIndex; }

  MapObject* mapObject = nullptr;

 private:
  std::vector<int32_t> currentLines;
  IMarchLineUnit* unitObj;
  int32_t currentIndex = -1;
};
