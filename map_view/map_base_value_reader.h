#pragma once

// MapBaseValueReader: what the scene map views read of the constant table
// to build their display parameters: the scales and camera heights of a
// map's base record (MapBaseDataStruct, all in ten-thousandths) and the
// camera zoom layers (InfiniteScaleLayer), each with the view size its
// layer shows.
//
// Threading: reads the loaded constant table; main thread.

#include <array>
#include <cstdint>
#include <vector>

struct ConstantConfig;
class MapObjectConfigParam;
struct MapBaseDataStruct;

class MapBaseValueReader {
 public:
  // View sizes (cells) of the first four zoom layers; further layers get 0.
  static constexpr std::array<int32_t, 4> kViewSizes{64, 96, 96, 128};

  // The surface, up-item, sorting-object, tree, base-unit and map-element
  // scales and the three camera scales of `base` into `param`; the line
  // and drag values are left to the caller. Nothing for null.
  static void ReadScales(const MapBaseDataStruct* base, MapObjectConfigParam& param);
  // One range {Minimum, Maximum} ÷ 10000 × `zoomFactor` per zoom layer of
  // the table, and its view size. Empty without a table or a list.
  static void ZoomLayers(const ConstantConfig* constant, float zoomFactor,
                         std::vector<std::array<float, 2>>& zoomRanges,
                         std::vector<int32_t>& viewSizes);
};
