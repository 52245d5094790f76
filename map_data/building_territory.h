#pragma once

// BuildingTerritory: the cells a building claims on the world map, with
// the cells of its outline (Outside) and which of their edges and corners
// the outline runs along.

#include <cstdint>
#include <vector>

#include "map_data/map_ordered_map.h"

class MapByteReader;

class Outside {
 public:
  static constexpr uint8_t SIDE_TOP = 1;
  static constexpr uint8_t SIDE_RIGHT = 2;
  static constexpr uint8_t SIDE_BOTTOM = 4;
  static constexpr uint8_t SIDE_LEFT = 8;
  static constexpr uint8_t SIDE_RIGHT_TOP_HALF = 16;
  static constexpr uint8_t SIDE_RIGHT_HALF_BOTTOM = 32;
  static constexpr uint8_t SIDE_LEFT_HALF_TOP = 64;
  static constexpr uint8_t SIDE_LEFT_BOTTOM_HALF = 128;
  static constexpr uint8_t POINT_LEFT_TOP = 1;
  static constexpr uint8_t POINT_RIGHT_TOP = 2;
  static constexpr uint8_t POINT_RIGHT_BOTTOM = 4;
  static constexpr uint8_t POINT_LEFT_BOTTOM = 8;
  static constexpr uint8_t POINT_RIGHT_HALF = 16;
  static constexpr uint8_t POINT_LEFT_HALF = 32;

  int32_t gridIndex = 0;
  uint8_t points = 0;  // corner flags
  uint8_t side = 0;    // edge flags

  Outside() = default;
  explicit Outside(int32_t cell) : gridIndex(cell) {}

  Outside Clone() const { return *this; }
  // Each adds an edge flag and the flags of the edge's two corners.
  void AddTopSide() { Add(SIDE_TOP, POINT_LEFT_TOP, POINT_RIGHT_TOP); }
  void AddRightSideTopToBottom() { Add(SIDE_RIGHT, POINT_RIGHT_TOP, POINT_RIGHT_BOTTOM); }
  void AddRightSideTopToHalf() { Add(SIDE_RIGHT_TOP_HALF, POINT_RIGHT_TOP, POINT_RIGHT_HALF); }
  void AddRightSideHalfToBottom() { Add(SIDE_RIGHT_HALF_BOTTOM, POINT_RIGHT_HALF, POINT_RIGHT_BOTTOM); }
  void AddBottomSide() { Add(SIDE_BOTTOM, POINT_RIGHT_BOTTOM, POINT_LEFT_BOTTOM); }
  void AddLeftSide() { Add(SIDE_LEFT, POINT_LEFT_BOTTOM, POINT_LEFT_TOP); }
  void AddLeftSideBottomToHalf() { Add(SIDE_LEFT_BOTTOM_HALF, POINT_LEFT_BOTTOM, POINT_LEFT_HALF); }
  void AddLeftSideHalfToTop() { Add(SIDE_LEFT_HALF_TOP, POINT_LEFT_HALF, POINT_LEFT_TOP); }

 private:
  void Add(uint8_t sideFlag, uint8_t point1, uint8_t point2) {
    side = static_cast<uint8_t>(side | sideFlag);
    points = static_cast<uint8_t>(points | point1 | point2);
  }
};

class BuildingTerritory {
 public:
  int32_t id = 0;  // the building's config id
  int32_t centerPos = 0;
  std::vector<Outside> outsideGrids;
  std::vector<int32_t> grids;

  // id, centre, the cells, then the outline cells (cell, side byte,
  // points byte).
  void Decode(MapByteReader& reader);
  // A count and that many records, keyed by id; a repeated id is a
  // MapDataError.
  static void DecodeAll(MapByteReader& reader, MapOrderedMap<int32_t, BuildingTerritory>& territories);
  bool IsInArea(int32_t gridIndex) const;
};
