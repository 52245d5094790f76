#pragma once

// MapViewData: the view block of a map. Per cell and view layer a packed
// sprite value (surface, three up layers, sort sprites, top, beach, hole
// surface), the effect cells of each map area, the atlas table the sprite
// values point into, the view grid's geometry, and two block partitions
// that let view code find a screen region's cells without a scan:
// ViewBlockData blocks of a caller-chosen size (CreateAllBlocks) and the
// fixed 25 x 25 partition MapViewBlock2525 (BuildViewBlock2525).
//
// Packed value (u32): 0 is no sprite; below 65536 the sprite id itself;
// otherwise id = value & MASK_SPRITE and the turn (mirror kind) is 1 when
// bit 31 is set, else 2 when bit 30 is set, else 0.
//
// View cells are col + row x MaxCol. The view geometry is TiledW / 1000
// per tile, without the basic grid's 3.5 factor or zoom.
//
// Threading: decoded on a worker, finished by the loader (staggered flag,
// basic size, atlas list, 25 x 25 partition) and then read without locks
// by the main thread, workers and the render thread; nothing may change it
// after the hand-over. BlockRanges takes its set from a thread-safe pool.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game_utils/hash_set_int_pool.h"
#include "map_data/atlas_value.h"
#include "map_data/map_block_logic.h"
#include "map_data/map_ordered_map.h"
#include "platform/engine/placement.h"

class MapBasicData;
class MapByteReader;
class MapViewData;

// Cell index -> packed value, in file order.
using MapViewCells = MapOrderedMap<int32_t, uint32_t>;

// One block of the caller-sized partition: per view layer, the cells of
// that layer inside the block.
class ViewBlockData {
 public:
  int32_t BlockIndex = 0;

  explicit ViewBlockData(int32_t blockIndex) : BlockIndex(blockIndex) {}
  void AppendView(int32_t layer, int32_t index) { mLayers[layer].insert(index); }
  // The layer's cells, or null when the block has none of that layer.
  const std::set<int32_t>* GetLayerViewPoints(int32_t layer) const { return mLayers.Find(layer); }

 private:
  MapOrderedMap<int32_t, std::set<int32_t>> mLayers;
};

// The cells of one 25 x 25 block, per partitioned layer; a cell can be
// filed in several blocks. Each map is made on its first insert.
class BlockView {
 public:
  int32_t BlockIndex = 0;
  std::unique_ptr<MapViewCells> SufaceCells;
  std::unique_ptr<MapViewCells> Up1Cells;
  std::unique_ptr<MapViewCells> Up2Cells;
  std::unique_ptr<MapViewCells> Up3Cells;
  std::unique_ptr<MapViewCells> SortCells;

  explicit BlockView(int32_t blockIndex) : BlockIndex(blockIndex) {}
  // Insert or overwrite.
  void SetSufaceCell(int32_t index, uint32_t value) { Put(SufaceCells, index, value); }
  void SetUp1Cell(int32_t index, uint32_t value) { Put(Up1Cells, index, value); }
  void SetUp2Cell(int32_t index, uint32_t value) { Put(Up2Cells, index, value); }
  void SetUp3Cell(int32_t index, uint32_t value) { Put(Up3Cells, index, value); }
  void SetSortCell(int32_t index, uint32_t value) { Put(SortCells, index, value); }

 private:
  static void Put(std::unique_ptr<MapViewCells>& cells, int32_t index, uint32_t value) {
    if (cells == nullptr) cells = std::make_unique<MapViewCells>();
    (*cells)[index] = value;
  }
};

// The 25 x 25-cell partition of a view grid. A surface tile is filed in
// the blocks of its four diagonal neighbours (the corners of the 3 x 3
// cells it covers); an up-layer or sort object in the blocks of the four
// corners of its footprint. Building stops at the first value it cannot
// place (no atlas entry, no footprint, or turn 2), with an error log line;
// what was filed before stays.
class MapViewBlock2525 {
 public:
  using BlockSetter = void (BlockView::*)(int32_t index, uint32_t value);

  MapBlockLogic MapBlock2525;
  const MapViewData* ViewData = nullptr;  // the owner; outlives this
  MapOrderedMap<int32_t, std::shared_ptr<BlockView>> AllBlockViews;

  // Builds the whole partition of `viewData`.
  explicit MapViewBlock2525(const MapViewData& viewData);

  // The block's view, made and registered empty on first use.
  BlockView& GetBlockView(int32_t blockIndex);
  // The registered view, or null.
  const BlockView* FindBlockView(int32_t blockIndex) const;

  // File one layer; throw MapDataError at a value they cannot place.
  void SetSuface(const MapViewCells& cells);
  void SetUp1(const MapViewCells& cells) { SetViewBlocks(cells, &BlockView::SetUp1Cell); }
  void SetUp2(const MapViewCells& cells) { SetViewBlocks(cells, &BlockView::SetUp2Cell); }
  void SetUp3(const MapViewCells& cells) { SetViewBlocks(cells, &BlockView::SetUp3Cell); }
  void SetSort(const MapViewCells& cells) { SetViewBlocks(cells, &BlockView::SetSortCell); }
  void SetViewBlocks(const MapViewCells& cells, BlockSetter SetBlock);

 private:
  // The block of cell index col + row x MaxCol.
  int32_t CellBlock(int64_t col, int64_t row) const;
};

class MapViewData {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using LoadCallback = std::function<void(std::shared_ptr<MapViewData> data)>;

  static constexpr uint32_t MASK_SPRITE = 0xFFFF;
  static constexpr uint32_t MASK_HORIZONTAL = 0x80000000u;
  static constexpr uint32_t MASK_VERTIAL = 0x40000000u;
  static constexpr int32_t ViewLayer_Suface = 0;
  static constexpr int32_t ViewLayer_Up_1 = 1;
  static constexpr int32_t ViewLayer_Up_2 = 2;
  static constexpr int32_t ViewLayer_Up_3 = 3;
  static constexpr int32_t ViewLayer_Sorting = 4;
  static constexpr int32_t ViewLayer_Top = 5;
  static constexpr int32_t ViewLayer_Beach = 6;
  static constexpr int32_t ViewLayer_HoleSuface = 8;

  int32_t MaxCol = 0, MaxRow = 0;
  int32_t TiledW = 0, TiledH = 0;
  AllAtlasValue allAtlasValue;
  MapViewCells AllSufaceCells, AllBeachCells, AllUp_1Cells, AllUp_2Cells, AllUp_3Cells, AllTopCells,
      AllSortSprites, AllHoleSufaceCells;
  // Area id -> (cell index -> effect value), in file order.
  MapOrderedMap<uint8_t, MapOrderedMap<int32_t, uint8_t>> AllAreaEffectCells;
  std::vector<std::string> atlasList;
  // True until the loader copies the basic map's flag (after InitView).
  bool UseStaggered = true;
  int32_t sizeBasicCol = 0, sizeBasicRow = 0;
  float viewTiledW = 0, viewTiledH = 0;
  float viewTiledHW = 0, viewTiledHH = 0;
  float viewMapW = 0, viewMapH = 0;
  float viewRateWH = 0;
  std::array<Vector2, 4> mapVexPoints{};
  float mapDiagonal = 0;
  int32_t maxCameraMoveTime = 0;
  // Null until BuildViewBlock2525.
  std::shared_ptr<::MapViewBlock2525> MapViewBlock2525;
  MapOrderedMap<int32_t, std::shared_ptr<ViewBlockData>> allBlocks;
  std::shared_ptr<const MapBasicData> BasicData;
  int32_t BlockSize = 0;
  int32_t BlockMaxCols = 0;

  // Decodes a view block on the calling thread and finishes it (atlas
  // list, geometry); throws MapDataError on malformed bytes.
  static std::shared_ptr<MapViewData> LoadSync(std::span<const uint8_t> bytes);
  // Decodes on a worker (the calling thread when no slot is free) with the
  // geometry but no atlas list, and calls back there once: with the data,
  // or with null after logging the failure.
  static void Load(std::vector<uint8_t> bytes, LoadCallback callback);

  void SetAllAtlas();
  void SetToBasicSize(int32_t basicMaxCol, int32_t basicMaxRow);
  void InitView();
  // Makes and attaches the 25 x 25 partition.
  void BuildViewBlock2525();

  int32_t TotalCells() const noexcept { return MaxCol * MaxRow; }
  int32_t ToIndex(int32_t col, int32_t row) const noexcept { return col + row * MaxCol; }
  int32_t ToGridIndex(int32_t col, int32_t row) const noexcept { return col + row * MaxCol; }
  int32_t Col(int32_t point) const noexcept { return MaxCol != 0 ? point % MaxCol : 0; }
  int32_t Row(int32_t point) const noexcept { return MaxCol != 0 ? point / MaxCol : 0; }
  float PosX(int32_t col, int32_t row) const noexcept;
  float PosY(int32_t col, int32_t row) const noexcept;
  float PosX(int32_t index) const noexcept { return PosX(Col(index), Row(index)); }
  float PosY(int32_t index) const noexcept { return PosY(Col(index), Row(index)); }

  // The sprite id of a packed value; `turn` gets its mirror kind.
  static uint32_t IsOverTurn(uint32_t spriteIndex, int32_t& turn) noexcept;
  // The packed value of a cell in a view layer; 0 when absent or for a
  // layer number that is not a view layer.
  uint32_t GetTiledValue(int32_t layer, int32_t index) const;
  // The cells of a view layer; null for a layer number that is not one.
  const MapViewCells* LayerCells(int32_t layer) const noexcept;
  const MapOrderedMap<int32_t, uint8_t>* GetAreaAllEffectCells(uint8_t areaId) const {
    return AllAreaEffectCells.Find(areaId);
  }

  // Files the up and sort layers' cells into blocks of `blockSize` cells
  // over the basic grid; block columns round up, so a partial last block
  // column has indexes of its own. A second call adds to the partition.
  void CreateAllBlocks(std::shared_ptr<const MapBasicData> basicData, int32_t blockSize);
  int32_t BlockIndex(int32_t mapPoint) const;
  int32_t BlockIndex(int32_t mapCol, int32_t mapRow) const;
  int32_t BlockCol(int32_t mapCol) const noexcept { return BlockSize > 0 ? mapCol / BlockSize : 0; }
  int32_t BlockRow(int32_t mapRow) const noexcept { return BlockSize > 0 ? mapRow / BlockSize : 0; }
  std::shared_ptr<ViewBlockData> GetViewBlockDataByBlockIndex(int32_t blockIndex) const;
  std::shared_ptr<ViewBlockData> GetViewBlockDataByMapPoint(int32_t mapPoint) const {
    return GetViewBlockDataByBlockIndex(BlockIndex(mapPoint));
  }
  // The pooled set of block indexes covering the cell rectangle (clamped
  // to the basic grid), or null when a corner is -1 or there is no
  // partition. The caller puts the set back into HashSetIntPool.
  HashSetInt BlockRanges(int32_t ltCol, int32_t ltRow, int32_t rbCol, int32_t rbRow) const;

 private:
  void Decode(MapByteReader& reader);
};
