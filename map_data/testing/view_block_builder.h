#pragma once

// View blocks made in code: header, the eight cell maps in disk order,
// the area effects and the atlas table, encoded straight from the format
// (not through the decoder's types' own code). Cells, areas and entries
// are written as given, repeats included, so tests can build malformed
// blocks too.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "map_data/atlas_value.h"

class MapByteWriter;

namespace MapTesting {

// An atlas entry without effect or footprint.
AtlasValue MakeAtlasValue(std::string name, std::string atlasName, int32_t firstID,
                          int32_t tiledCount);
// The same entry with a footprint (the mirrored one equal to it unless
// given).
AtlasValue WithFootprint(AtlasValue entry, OccupyArea occupy);
AtlasValue WithFootprint(AtlasValue entry, OccupyArea occupy, OccupyArea turnOccupy);
OccupyArea MakeOccupyArea(int32_t anchorCol, int32_t anchorRow, int32_t minOccupyCol,
                          int32_t minOccupyRow, int32_t minViewCol = 0, int32_t minViewRow = 0);

// Encodes one entry, or an i32 count and the entries.
void WriteAtlasValue(MapByteWriter& writer, const AtlasValue& entry);
std::vector<uint8_t> AtlasTableBytes(std::span<const AtlasValue> entries);

class ViewBlockBuilder {
 public:
  ViewBlockBuilder(int32_t maxCol, int32_t maxRow, int32_t tiledW = 1000, int32_t tiledH = 500);

  // A cell of view layer `layer` (the layer numbers of MapViewData: 0 to 6
  // and 8).
  ViewBlockBuilder& Cell(int32_t layer, int32_t index, uint32_t value);
  // One more area record with its (cell, effect value) pairs.
  ViewBlockBuilder& EffectArea(uint8_t areaId, std::vector<std::pair<int32_t, uint8_t>> cells);
  ViewBlockBuilder& Entry(AtlasValue entry);

  std::vector<uint8_t> Build() const;

 private:
  int32_t mMaxCol, mMaxRow, mTiledW, mTiledH;
  std::vector<std::vector<std::pair<int32_t, uint32_t>>> mLayers;  // by layer number
  std::vector<std::pair<uint8_t, std::vector<std::pair<int32_t, uint8_t>>>> mAreas;
  std::vector<AtlasValue> mEntries;
};

}  // namespace MapTesting
