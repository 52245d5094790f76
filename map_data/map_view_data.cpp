/*
 * Builds the view side of a map from its raw bytes, then answers cell, position and block queries
 * on it. Both load paths run Decode before InitView, because the geometry comes from the decoded
 * grid and tile sizes. The block partitions are separate later steps: each walks the decoded
 * layers, and the 25 x 25 one also needs the atlas table for footprints. Malformed grids and
 * unplaceable cells raise MapDataError, which the 25 x 25 build catches and logs.
 */
#include "map_data/map_view_data.h"

#include <algorithm>
#include <exception>

#include "game_utils/fun.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_decode_worker.h"

namespace {

void MapViewReadCells(MapByteReader& reader, MapViewCells& cells, int64_t gridCells, const char* what) {
  // An entry is 8 bytes: a 32-bit cell index, then a 32-bit packed value.
  const int32_t count = reader.ReadCount(8);
  // A layer covering a good part of the grid indexes its cells by slot:
  // at most 16 slots an entry, so the memory stays a small multiple of the
  // block's bytes.
  if (gridCells > 0 && gridCells <= static_cast<int64_t>(count) * 16) {
    // With a grid of 10000 cells, 625 entries are enough for this branch (625 x 16 = 10000), while
    // 624 reach only 9984 and take the sparse one.
    cells.ReserveDense(static_cast<size_t>(gridCells));
    cells.ReserveEntries(static_cast<size_t>(count));
  } else {
    cells.Reserve(static_cast<size_t>(count));
  }
  const uint8_t* p = reader.ReadBytes(static_cast<size_t>(count) * 8).data();
  for (int32_t i = 0; i < count; ++i, p += 8)
    cells.AddUnique(MapByteReader::ValueAt<int32_t>(p), MapByteReader::ValueAt<uint32_t>(p + 4), what);
}

}  // namespace

// ---- decoding ----

void MapViewData::Decode(MapByteReader& reader) {
  MaxCol = reader.ReadI32();
  MaxRow = reader.ReadI32();
  TiledW = reader.ReadI32();
  TiledH = reader.ReadI32();
  // The product is taken in 64 bits so the test itself cannot overflow. Once it passes, TotalCells
  // and the index of any cell inside the grid fit in int32_t: 46340 x 46340 is accepted, 65536 x
  // 32768 (2^31) is refused. A zero side is accepted, which is why later divisions by MaxCol test
  // for it.
  if (MaxCol < 0 || MaxRow < 0 || static_cast<int64_t>(MaxCol) * MaxRow > INT32_MAX)
    throw MapDataError("view grid " + std::to_string(MaxCol) + " x " + std::to_string(MaxRow) +
                       " out of range");
  const int64_t grid = static_cast<int64_t>(MaxCol) * MaxRow;
  // The disk order is not the layer numbering: top before sort sprites.
  MapViewReadCells(reader, AllSufaceCells, grid, "surface cell");
  MapViewReadCells(reader, AllUp_1Cells, grid, "up-1 cell");
  MapViewReadCells(reader, AllUp_2Cells, grid, "up-2 cell");
  MapViewReadCells(reader, AllUp_3Cells, grid, "up-3 cell");
  MapViewReadCells(reader, AllTopCells, grid, "top cell");
  MapViewReadCells(reader, AllSortSprites, grid, "sort sprite cell");
  MapViewReadCells(reader, AllBeachCells, grid, "beach cell");
  MapViewReadCells(reader, AllHoleSufaceCells, grid, "hole-surface cell");
  // An area takes at least 5 bytes, a one-byte id and a four-byte cell count; each effect cell
  // below is also 5, a four-byte index and a one-byte effect.
  const int32_t areaCount = reader.ReadCount(5);
  for (int32_t i = 0; i < areaCount; ++i) {
    const uint8_t areaId = reader.ReadU8();
    // The area goes in empty and its map is filled in place. The reference stays good because no
    // other area is added until the inner loop ends.
    AllAreaEffectCells.AddUnique(areaId, {}, "effect area");
    MapOrderedMap<int32_t, uint8_t>& cells = *AllAreaEffectCells.Find(areaId);
    const int32_t n = reader.ReadCount(5);
    cells.Reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      const int32_t index = reader.ReadI32();
      const uint8_t effect = reader.ReadU8();
      cells.AddUnique(index, effect, "effect cell");
    }
  }
  allAtlasValue = AllAtlasValue();
  allAtlasValue.Decode(reader);
}

std::shared_ptr<MapViewData> MapViewData::LoadSync(std::span<const uint8_t> bytes) {
  MapByteReader reader(bytes);
  auto data = std::make_shared<MapViewData>();
  data->Decode(reader);
  // Has to follow Decode, since it reads the atlas table that Decode fills.
  data->SetAllAtlas();
  data->InitView();
  return data;
}

// The job owns the bytes, because it can still be running after this call has returned. A caller
// that needs atlasList has to run SetAllAtlas on the result.
void MapViewData::Load(std::vector<uint8_t> bytes, LoadCallback callback) {
  MapRunDecodeJob<MapViewData>(
      "MapViewData::Load",
      [bytes = std::move(bytes)] {
        MapByteReader reader(bytes);
        auto data = std::make_shared<MapViewData>();
        data->Decode(reader);
        data->InitView();
        return data;
      },
      std::move(callback));
}

// ---- finishing ----

void MapViewData::SetAllAtlas() {
  // Cleared first, so a repeated call rebuilds the list instead of extending it.
  atlasList.clear();
  for (const std::shared_ptr<AtlasValue>& entry : allAtlasValue._list) {
    if (entry == nullptr) continue;
    const std::string* name = nullptr;
    // An explicit atlas name wins; otherwise the entry's own name counts if it contains "Atlas",
    // matched by case. Entries with neither add nothing.
    if (!entry->atlasName.empty())
      name = &entry->atlasName;
    else if (entry->name.find("Atlas") != std::string::npos)
      name = &entry->name;
    // Repeats are dropped and the order of first appearance is kept: names A, B, A give A, B.
    if (name != nullptr && std::find(atlasList.begin(), atlasList.end(), *name) == atlasList.end())
      atlasList.push_back(*name);
  }
}

void MapViewData::SetToBasicSize(int32_t basicMaxCol, int32_t basicMaxRow) {
  // Whole basic cells per view cell, rounded down: 100 basic columns over 50 view columns give 2,
  // 99 give 1. An empty view side gives 0 instead of dividing by zero.
  sizeBasicCol = MaxCol != 0 ? basicMaxCol / MaxCol : 0;
  sizeBasicRow = MaxRow != 0 ? basicMaxRow / MaxRow : 0;
}

void MapViewData::InitView() {
  // The tile sizes and their halves come first, because PosX and PosY read the halves when the
  // corners are computed below. A TiledW of 2000 gives a width of 2.0 and a half of 1.0.
  viewTiledW = static_cast<float>(TiledW) / 1000.0f;
  viewTiledH = static_cast<float>(TiledH) / 1000.0f;
  viewTiledHW = viewTiledW * 0.5f;
  viewTiledHH = viewTiledH * 0.5f;
  // A grid from the asset may be wide enough to overflow the product.
  maxCameraMoveTime = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(MaxCol) * 20, INT32_MAX));
  viewMapW = viewTiledW * static_cast<float>(MaxCol);
  viewMapH = viewTiledH * static_cast<float>(MaxRow);
  mapDiagonal = viewMapW;
  viewRateWH = viewTiledW / viewTiledH;
  // Kept as it stands: the corners take the staggered flag of this moment,
  // before the loader copies the basic map's.
  mapVexPoints = {Vector2{PosX(0, 0), PosY(0, 0)}, Vector2{PosX(MaxCol, 0), PosY(MaxCol, 0)},
                  Vector2{PosX(MaxCol, MaxRow), PosY(MaxCol, MaxRow)},
                  Vector2{PosX(0, MaxRow), PosY(0, MaxRow)}};
}

void MapViewData::BuildViewBlock2525() {
  // The partition keeps a pointer to this object and reads MaxCol, the layers and the atlas table
  // through it, so decoding must be complete before this call.
  MapViewBlock2525 = std::make_shared<::MapViewBlock2525>(*this);
}

// ---- cells ----

float MapViewData::PosX(int32_t col, int32_t row) const noexcept {
  // Columns run right and down, rows left and down. With half sizes 1.0 and 0.5, column 3 row 1
  // lies at x = 3 - 1 = 2 and y = -(1.5 + 0.5) = -2. When staggered, an odd column moves by
  // another half of each half size, here to 1.5 and -2.25.
  float x = viewTiledHW * static_cast<float>(col) - viewTiledHW * static_cast<float>(row);
  if (UseStaggered && col % 2 == 1) x += -0.5f * viewTiledHW;
  return x;
}

float MapViewData::PosY(int32_t col, int32_t row) const noexcept {
  float y = -(viewTiledHH * static_cast<float>(col) + viewTiledHH * static_cast<float>(row));
  if (UseStaggered && col % 2 == 1) y += -0.5f * viewTiledHH;
  return y;
}

uint32_t MapViewData::IsOverTurn(uint32_t spriteIndex, int32_t& turn) noexcept {
  turn = 0;
  if (spriteIndex < 65536) return spriteIndex;
  // Bit 31 is tested first, so it wins when both mirror bits are set: 0x80000005 gives id 5 turn
  // 1, 0x40000005 gives id 5 turn 2, and 0xC0000005 gives turn 1 again.
  if ((spriteIndex & MASK_HORIZONTAL) != 0)
    turn = 1;
  else if ((spriteIndex & MASK_VERTIAL) != 0)
    turn = 2;
  return spriteIndex & MASK_SPRITE;
}

const MapViewCells* MapViewData::LayerCells(int32_t layer) const noexcept {
  // The layer numbers have a gap at 7, which ends in the default case like any other unknown
  // number.
  switch (layer) {
    case ViewLayer_Suface:
      return &AllSufaceCells;
    case ViewLayer_Up_1:
      return &AllUp_1Cells;
    case ViewLayer_Up_2:
      return &AllUp_2Cells;
    case ViewLayer_Up_3:
      return &AllUp_3Cells;
    case ViewLayer_Sorting:
      return &AllSortSprites;
    case ViewLayer_Top:
      return &AllTopCells;
    case ViewLayer_Beach:
      return &AllBeachCells;
    case ViewLayer_HoleSuface:
      return &AllHoleSufaceCells;
    default:
      return nullptr;
  }
}

uint32_t MapViewData::GetTiledValue(int32_t layer, int32_t index) const {
  const MapViewCells* cells = LayerCells(layer);
  if (cells == nullptr) return 0;
  const uint32_t* value = cells->Find(index);
  // A stored 0 and an absent cell look the same to the caller, both meaning no sprite.
  return value != nullptr ? *value : 0;
}

// ---- the caller-sized partition ----

void MapViewData::CreateAllBlocks(std::shared_ptr<const MapBasicData> basicData,
                                  int32_t blockSize) {
  // A null grid leaves an existing partition as it was.
  if (basicData == nullptr) return;
  // The grid, block size and column count must all be set before the loop, since BlockIndex reads
  // them for each cell.
  BasicData = std::move(basicData);
  // At least 1, so the divisions below cannot hit zero.
  BlockSize = std::max(blockSize, 1);
  // Rounded up: rounding down would give a partial last block column the
  // indexes of the next block row's first column.
  const int32_t cols = BasicData->MaxCols();
  // 101 columns in blocks of 25 give 4 + 1 = 5 block columns. With 4, column 100 in block row 0
  // would get index 4, the same as the first block of row 1.
  BlockMaxCols = cols / BlockSize + (cols % BlockSize > 0 ? 1 : 0);
  for (const int32_t layer : {ViewLayer_Up_1, ViewLayer_Up_2, ViewLayer_Up_3, ViewLayer_Sorting}) {
    for (const auto& [cell, value] : *LayerCells(layer)) {
      const int32_t blockIndex = BlockIndex(cell);
      // Blocks are made on demand, so a block without cells has no entry and its lookup returns
      // null.
      std::shared_ptr<ViewBlockData>& block = allBlocks[blockIndex];
      if (block == nullptr) block = std::make_shared<ViewBlockData>(blockIndex);
      block->AppendView(layer, cell);
    }
  }
}

int32_t MapViewData::BlockIndex(int32_t mapPoint) const {
  if (BasicData == nullptr) return 0;
  return BlockIndex(BasicData->Col(mapPoint), BasicData->Row(mapPoint));
}

int32_t MapViewData::BlockIndex(int32_t mapCol, int32_t mapRow) const {
  // With 25-cell blocks and 5 block columns, cell column 100, row 30 falls in block 4 + 5 x 1 = 9.
  return BlockCol(mapCol) + BlockMaxCols * BlockRow(mapRow);
}

std::shared_ptr<ViewBlockData> MapViewData::GetViewBlockDataByBlockIndex(int32_t blockIndex) const {
  const std::shared_ptr<ViewBlockData>* block = allBlocks.Find(blockIndex);
  return block != nullptr ? *block : nullptr;
}

HashSetInt MapViewData::BlockRanges(int32_t ltCol, int32_t ltRow, int32_t rbCol,
                                    int32_t rbRow) const {
  // Tested before the clamping, which would turn a -1 corner into a valid 0.
  if (ltCol == -1 || ltRow == -1 || rbCol == -1 || rbRow == -1) return nullptr;
  if (BasicData == nullptr || BlockSize <= 0) return nullptr;
  ltCol = std::max(ltCol, 0);
  ltRow = std::max(ltRow, 0);
  rbCol = std::min(rbCol, BasicData->MaxCols() - 1);
  rbRow = std::min(rbRow, BasicData->MaxRows() - 1);
  // Taken only after the early returns, so a null result leaves nothing to give back. With 25-cell
  // blocks and 5 block columns, columns 20 to 60 and rows 0 to 30 yield blocks 0, 1, 2, 5, 6 and
  // 7.
  HashSetInt set = HashSetIntPool::Instance().Get();
  for (int32_t row = ltRow / BlockSize; row <= rbRow / BlockSize; ++row)
    for (int32_t col = ltCol / BlockSize; col <= rbCol / BlockSize; ++col)
      set->insert(col + row * BlockMaxCols);
  return set;
}

// ---- the 25 x 25 partition ----

MapViewBlock2525::MapViewBlock2525(const MapViewData& viewData)
    : MapBlock2525(25, 25, viewData.MaxCol, viewData.MaxRow), ViewData(&viewData) {
  // A throw ends the current layer and skips the later ones: a bad up-2 value leaves surface and
  // up-1 complete, up-2 partial, up-3 and sort empty. Catching it here lets the constructor finish
  // with what was filed.
  try {
    SetSuface(viewData.AllSufaceCells);
    SetUp1(viewData.AllUp_1Cells);
    SetUp2(viewData.AllUp_2Cells);
    SetUp3(viewData.AllUp_3Cells);
    SetSort(viewData.AllSortSprites);
  } catch (const std::exception& e) {
    Fun::LogErr("MapViewBlock2525 stopped: " + std::string(e.what()));
  }
}

BlockView& MapViewBlock2525::GetBlockView(int32_t blockIndex) {
  // The lookup inserts a null entry for a new index, which the next line fills. Since this changes
  // the map, readers of a finished partition use FindBlockView.
  std::shared_ptr<BlockView>& view = AllBlockViews[blockIndex];
  if (view == nullptr) view = std::make_shared<BlockView>(blockIndex);
  return *view;
}

const BlockView* MapViewBlock2525::FindBlockView(int32_t blockIndex) const {
  const std::shared_ptr<BlockView>* view = AllBlockViews.Find(blockIndex);
  return view != nullptr ? view->get() : nullptr;
}

int32_t MapViewBlock2525::CellBlock(int64_t col, int64_t row) const {
  // Cell indexes and footprints come from the asset: wide arithmetic, so
  // odd values file somewhere harmless instead of overflowing.
  const int64_t index = col + row * ViewData->MaxCol;
  return MapBlock2525.MapPointToBlock(
      static_cast<int32_t>(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX)));
}

// The whole cell index is passed as the column and only the row step as the row, which works
// because CellBlock adds them into one linear index. With 100 columns, cell 505 is filed through
// cells 404, 406, 604 and 606.
void MapViewBlock2525::SetSuface(const MapViewCells& cells) {
  for (const auto& [p, v] : cells) {
    // The corners of the 3 x 3 cells the tile covers; its own block gets
    // it through one of them.
    for (const int64_t rowStep : {-1, 1})
      for (const int64_t colStep : {-1, 1})
        GetBlockView(CellBlock(p + colStep, rowStep)).SetSufaceCell(p, v);
  }
}

void MapViewBlock2525::SetViewBlocks(const MapViewCells& cells, BlockSetter SetBlock) {
  const int32_t maxCol = ViewData->MaxCol;
  for (const auto& [p, v] : cells) {
    int32_t turn = 0;
    const uint32_t id = MapViewData::IsOverTurn(v, turn);
    const std::shared_ptr<AtlasValue> entry = ViewData->allAtlasValue.GetAtlasValue(id);
    // Called only on the throwing paths, so cells that can be placed build no text.
    const auto where = [p = p, v = v] {
      return "cell " + std::to_string(p) + " value " + std::to_string(v);
    };
    if (entry == nullptr)
      throw MapDataError(where() + ": sprite id " + std::to_string(id) + " has no atlas entry");
    // Turn 2 (mirrored top to bottom) has no footprint of its own.
    if (turn == 2) throw MapDataError(where() + ": turn 2 has no footprint");
    // The footprint must exist for the turn in use; having only the other one still stops the
    // build.
    const std::optional<OccupyArea>& area = turn == 1 ? entry->turnOccupyArea : entry->occupyArea;
    if (!area)
      throw MapDataError(where() + ": atlas entry \"" + entry->name + "\" has no footprint");
    const int64_t col = maxCol != 0 ? p % maxCol : 0;
    const int64_t row = maxCol != 0 ? p / maxCol : 0;
    // The anchor offset gives one corner and the minimum offset is then added to it. With 100
    // columns, cell 505 is column 5, row 5; an anchor of (1, 1) and a minimum of (-2, -2) span (4,
    // 4) to (6, 6). Corners that share a block simply overwrite the same entry.
    const int64_t maxC = col + area->anchorPoint.x;
    const int64_t maxR = row + area->anchorPoint.y;
    const int64_t minC = maxC + area->minOccupyPoint.x;
    const int64_t minR = maxR + area->minOccupyPoint.y;
    // Footprints of up to 26 cells a side touch at most two blocks each
    // way, so the four corners reach every block they touch.
    for (const int32_t block : {CellBlock(minC, minR), CellBlock(maxC, minR), CellBlock(minC, maxR),
                                CellBlock(maxC, maxR)})
      (GetBlockView(block).*SetBlock)(p, v);
  }
}
