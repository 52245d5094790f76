#pragma once

// ZoneManhattanMap: the zone's terrain as the path finder sees it: one
// ZoneInfo's matrix plus the brush table that says which values block.
// A cell value of 0 never blocks; a value without a brush always blocks;
// otherwise the brush's IsBlock decides (of brushes sharing a value, the
// last in the table's list).
//
// Writes go into the wrapped ZoneInfo's matrix, so whoever else holds that
// ZoneInfo sees them. Every cell operation checks its indexes and throws
// ArgumentOutOfRangeException outside the matrix, and
// InvalidOperationException once the map is disposed.
// Threading: none; the map belongs to the thread of its zone.

#include <cstdint>
#include <utility>

#include "base/containers/hash_map.h"
#include "zone/data/terrain_definition_map.h"
#include "zone/data/zone_info.h"
#include "zone/instance/disposable.h"
#include "zone/space/i_manhattan_map.h"
#include "zone/space/zone_map_node.h"

namespace CommonAI::Zone::Helper {

class ZoneManhattanMap : public Instance::Disposable, public IManhattanMap {
 public:
  using Matrix = ZoneInfo::Matrix;
  using MapBlockBrush = TerrainDefinitionMap::MapBlockBrush;
  using BrushMap = CommonLang::HashMap<int32_t, Ref<MapBlockBrush>>;

  // Wraps `info` (not copied) with the brushes of `define` (null: none).
  // Throws ArgumentNullException for a null `info`, and ArgumentException
  // when its matrix is missing or does not hold XCount × YCount cells.
  ZoneManhattanMap(Ref<ZoneInfo> info, const Ref<TerrainDefinitionMap>& define);

  const Ref<ZoneInfo>& Data() const { return mData; }
  void SetData(Ref<ZoneInfo> data) { mData = std::move(data); }
  const Ref<Matrix>& Terrain() const { return mTerrain; }
  void SetTerrain(Ref<Matrix> terrain) { mTerrain = std::move(terrain); }

  float TotalW;
  float TotalH;
  // Brushes keyed by their Value.
  Ref<BrushMap> Brushes;

  float TotalWidth() const override { return TotalW; }
  float TotalHeight() const override { return TotalH; }
  // Read from Data on every call; 0 once disposed.
  int32_t XCount() const override;
  int32_t YCount() const override;
  float CellW() const override;
  float CellH() const override;

  bool TestBlock(int32_t bx, int32_t by) const override;
  bool TestBlockValue(int32_t value) const override;
  int32_t GetValue(int32_t bx, int32_t by) const override;
  bool SetValue(int32_t bx, int32_t by, int32_t value) override;

  // Returns a new ZoneMapNode.
  Ref<AstarManhattanMMapNode> CreateMapNode() override;

  void Dispose() override { Instance::Disposable::Dispose(); }

 protected:
  // Clears Brushes and drops Data and Terrain.
  void Disposing() override;

 private:
  int32_t& Cell(int32_t bx, int32_t by) const;

  Ref<ZoneInfo> mData;
  Ref<Matrix> mTerrain;
};

}  // namespace CommonAI::Zone::Helper
