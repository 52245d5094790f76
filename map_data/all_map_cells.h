#pragma once

// AllMapCells: the named layers of a map and its packed cell words, one
// 32-bit word per cell (index = col + row x width), with the block bit
// array the home and stage loaders take from "BlockLayer".
//
// Threading: words change only on the main thread; route workers read.
// ParallelForeach runs its action on several threads at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/long_bit_array.h"
#include "map_data/map_ordered_map.h"
#include "map_data/tiled_map_layer_data.h"
#include "platform/engine/routine.h"

class MapBasicData;

class AllMapCells {
 public:
  using CellAction = std::function<void(int32_t word, int32_t index)>;
  using CellCondition = std::function<bool(int32_t word, int32_t index)>;
  using IndexListCallback = std::function<void(std::shared_ptr<std::vector<int32_t>> list)>;

  MapOrderedMap<std::string, TiledMapLayerData> allLayers;
  std::vector<int32_t> allValues;
  std::unique_ptr<LongBitArray> blockArray;

  // Layer count and records, then cell count and words. Throws
  // MapDataError on a truncated block or a repeated layer name.
  void Decode(MapByteReader& reader);
  void Encode(MapByteWriter& writer) const;

  int32_t Count() const noexcept { return static_cast<int32_t>(allValues.size()); }
  const TiledMapLayerData* GetLayer(std::string_view layerName) const;
  // 0 for an undeclared layer or an index outside the cells.
  int32_t GetLayerValue(std::string_view layer, int32_t index) const;
  bool EqualsLayerValue(std::string_view layer, int32_t index, int32_t value) const {
    return value == GetLayerValue(layer, index);
  }
  // Value 0 clears the field; an undeclared layer or an index outside the
  // cells changes nothing.
  void SetLayerValue(std::string_view layer, int32_t index, int32_t value);
  void ClearLayerValue(std::string_view layer, int32_t index);

  // Bit i set when the "BlockLayer" value of word i is 1; nothing without
  // that layer.
  void SetBlockArray(const MapBasicData& basicData);

  void Foreach(const CellAction& action) const;
  // Frame-stepped: a pause after every 5000 cells.
  Platform::Engine::Routine ForEach(CellAction action) const;
  // Frame-stepped: collects the matching indexes, a pause after every 1000
  // cells, then callback(list).
  Platform::Engine::Routine ForEach(CellCondition conditionFunc, IndexListCallback callback) const;
  // As ForEach with a condition on one layer's value; an undeclared layer
  // gives callback(null) at once.
  Platform::Engine::Routine GetLayerValueIndexList(std::string layer, int32_t value, IndexListCallback callback) const;
  // action(word, index) for every cell, spread over worker threads.
  void ParallelForeach(const CellAction& action) const;

 private:
  TiledMapLayerData* FindLayer(std::string_view layerName);
};
