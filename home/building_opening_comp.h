#pragma once

// BuildingOpeningComp: which sides of a building touch free buildable
// ground, and where a new building of a given size could stand right next
// to it. `outSide` is only as fresh as the last CheckOutside.

#include <cstdint>

#include "home/home_building_comp.h"

class PlayerHome;

class BuildingOpeningComp final : public HomeBuildingComp {
 public:
  static constexpr int32_t SIDE_TOP = 1;
  static constexpr int32_t SIDE_RIGHT = 2;
  static constexpr int32_t SIDE_BOTTOM = 4;
  static constexpr int32_t SIDE_LEFT = 8;

  explicit BuildingOpeningComp(HomeBuildingDE& building);

  void Init() override {}
  void Disable() override {}

  int32_t OutSide() const noexcept { return outSide; }
  bool OutSideTop() const noexcept { return (outSide & SIDE_TOP) != 0; }
  bool OutSideRight() const noexcept { return (outSide & SIDE_RIGHT) != 0; }
  bool OutSideBottom() const noexcept { return (outSide & SIDE_BOTTOM) != 0; }
  bool OutSideLeft() const noexcept { return (outSide & SIDE_LEFT) != 0; }

  // On the map, buildable, not blocked and free of buildings.
  bool CheckOpening(int32_t col, int32_t row) const;
  void CheckOutside();
  // Whether a sizeCol x sizeRow block grown from (col, row) to the right
  // and down (LT), left and down (RT) or right and up (LB) is buildable
  // for this building's area type.
  bool CanConstrunction_LT(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) const;
  bool CanConstruction_RT(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) const;
  bool CanConstruction_LB(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) const;
  // The pivot cell of a new building by that side; -1 when none fits.
  int32_t CheckRightSide(int32_t sizeCol, int32_t sizeRow);
  int32_t CheckLeftSide(int32_t sizeCol, int32_t sizeRow);
  int32_t CheckBottomSide(int32_t sizeCol, int32_t sizeRow);
  int32_t CheckTopSide(int32_t sizeCol, int32_t sizeRow);
  // Bottom, left, top, right, each only when open.
  int32_t CheckCanConstrunction(int32_t sizeCol, int32_t sizeRow);

 private:
  bool Refused(int32_t col, int32_t row) const;

  int32_t outSide = 0;
  PlayerHome* playerHome;
  int32_t tempCol = 0;
  int32_t tempRow = 0;
  int32_t tempIndex = -1;
};
