/*
 * Turns the bytes of a basic block into a map model and converts between cells and view positions.
 * DecodeBody fixes the order: header and cells, event layer, area grids, then block partitions and
 * view geometry, since the later steps use the size and zoom set earlier. LoadSync runs it on the
 * calling thread, Load wraps LoadSync in a decoder job, and Create stops after the header and
 * cells. The projections divide or multiply by the tile sizes from InitView, so it has to run
 * before them.
 */
#include "map_data/map_basic_data.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/lang/numeric.h"
#include "game_utils/c_vector.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_decode_worker.h"

namespace {

constexpr std::string_view kBasicStageKey = "PlayerStage";

// Truncates toward zero; positions far outside the map saturate, short of
// INT32_MIN so that the callers may negate the result.
int32_t BasicTruncate(float v) noexcept { return std::max(CommonLang::SaturateCast<int32_t>(v), -INT32_MAX); }

}  // namespace

MapBasicData::MapBasicData() = default;

void MapBasicData::Decode(MapByteReader& reader) {
  reader.ReadI32();  // unused header word
  mapValue.width = reader.ReadI32();
  mapValue.height = reader.ReadI32();
  mapValue.tiledWidth = reader.ReadI32();
  mapValue.tiledHeight = reader.ReadI32();
  mapValue.useStraggered = reader.ReadBool();
  // Cell indexes and the index-offset tables (up to two rows away) must
  // stay within 32 bits.
  if (mapValue.width < 0 || mapValue.height < 0 || mapValue.width > (INT32_MAX - 2) / 2 ||
      static_cast<int64_t>(mapValue.width) * mapValue.height > INT32_MAX)
    throw MapDataError("map size " + std::to_string(mapValue.width) + " x " + std::to_string(mapValue.height) +
                       " out of range");
  allMapCells.Decode(reader);
  // A zero width or height passes the range check and then needs an empty cell list. That check
  // also keeps the 32-bit product in TotalCells from overflowing.
  if (allMapCells.Count() != TotalCells())
    throw MapDataError("cell count " + std::to_string(allMapCells.Count()) + " is not width x height " +
                       std::to_string(TotalCells()));
}

void MapBasicData::DecodeMapGrids(MapByteReader& reader) {
  const int32_t count = reader.ReadCount(8);
  allAreaGrids.Reserve(static_cast<size_t>(count));
  std::vector<int32_t> cells;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t areaId = reader.ReadI32();
    cells.clear();
    reader.ReadI32List(cells);
    allAreaGrids.AddUnique(areaId, std::unordered_set<int32_t>(cells.begin(), cells.end()), "area id");
  }
}

void MapBasicData::DecodeBody(MapBasicData& data, MapByteReader& reader, std::string_view key) {
  data.Decode(reader);
  if (reader.ReadBool()) {
    data.eventLayer = std::make_unique<EventLayer>();
    data.eventLayer->Decode(reader);
  }
  // The flag is read for every key, but the area bytes behind it are decoded for the stage alone;
  // they can stay unread because nothing further is taken from the reader.
  const bool hasAreas = reader.ReadBool();
  // Only the stage map reads its area grids and draws at ten times the
  // tile size. The synchronous path keeps the same rule, so one map never
  // comes out at two sizes.
  if (key == kBasicStageKey) {
    if (hasAreas) data.DecodeMapGrids(reader);
    data.zoomFactor = 10;
  }
  // Both calls need the decoded size, and InitView multiplies by zoomFactor, so the zoom has to be
  // set by now.
  data.CreateBlockLogic();
  data.InitView();
}

std::shared_ptr<MapBasicData> MapBasicData::LoadSync(std::span<const uint8_t> bytes, std::string_view key) {
  MapByteReader reader(bytes);
  auto data = std::make_shared<MapBasicData>();
  DecodeBody(*data, reader, key);
  return data;
}

void MapBasicData::Load(std::string key, std::vector<uint8_t> bytes, LoadCallback callback) {
  std::string what = "MapBasicData::Load " + key;
  // The job owns the bytes, so the span LoadSync reads stays valid on a worker after this call
  // returns.
  MapRunDecodeJob<MapBasicData>(
      std::move(what), [key = std::move(key), bytes = std::move(bytes)] { return LoadSync(bytes, key); },
      std::move(callback));
}

// InitView is not run, so the tile view sizes stay 0 and the projections are of no use on this
// model.
std::shared_ptr<MapBasicData> MapBasicData::Create(std::span<const uint8_t> bytes) {
  try {
    MapByteReader reader(bytes);
    auto data = std::make_shared<MapBasicData>();
    data->Decode(reader);
    return data;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void MapBasicData::CreateBlockLogic() {
  MapBlock33 = MapBlockLogic(3, 3, mapValue.width, mapValue.height);
  MapBlock2525 = MapBlockLogic(25, 25, mapValue.width, mapValue.height);
}

void MapBasicData::InitView() {
  viewTiledW = static_cast<float>(mapValue.tiledWidth) / 1000.0f * 3.5f * zoomFactor;
  viewTiledH = static_cast<float>(mapValue.tiledHeight) / 1000.0f * 3.5f * zoomFactor;
  viewRateWH = viewTiledW / viewTiledH;
  viewTiledHW = viewTiledW * 0.5f;
  viewTiledHH = viewTiledH * 0.5f;
  viewMapW = viewTiledW * static_cast<float>(mapValue.width);
  viewMapH = viewTiledH * static_cast<float>(mapValue.height);
  LTPos = {0, 0};
  RTPos = Pos(mapValue.width - 1, 0);
  RBPos = Pos(mapValue.width - 1, mapValue.height - 1);
  const float lastRow = static_cast<float>(mapValue.height - 1);
  LBPos = {-viewTiledHW * lastRow, -viewTiledHH * lastRow};
  // LTPos is the origin. With half tiles of 1 x 1 and 3 x 3 cells, LBPos is (-2, -2), RTPos (2,
  // -2) and RBPos (0, -4), giving the centre (0, -2).
  CenterPos = {(LBPos.x + RTPos.x) * 0.5f, (RBPos.y - LTPos.y) * 0.5f};
  InitOutside();
}

int32_t MapBasicData::GetPointInArea(int32_t point) const {
  for (const auto& [areaId, cells] : allAreaGrids)
    if (cells.contains(point)) return areaId;
  return -1;
}

// With half tiles of 2 x 1, cell (3, 1) lies at x = 6 - 2 = 4 and y = -(3 + 1) = -4; in a
// staggered map the odd column moves it to (3, -4.5). A negative odd column has remainder -1 and
// is not shifted.
float MapBasicData::PosX(int32_t col, int32_t row, bool ignoralUseStaggered) const noexcept {
  float x = viewTiledHW * static_cast<float>(col) - viewTiledHW * static_cast<float>(row);
  if (mapValue.useStraggered && !ignoralUseStaggered && col % 2 == 1) x -= 0.5f * viewTiledHW;
  return x;
}

float MapBasicData::PosY(int32_t col, int32_t row, bool ignoralUseStaggered) const noexcept {
  float y = -(viewTiledHH * static_cast<float>(col) + viewTiledHH * static_cast<float>(row));
  if (mapValue.useStraggered && !ignoralUseStaggered && col % 2 == 1) y -= 0.5f * viewTiledHH;
  return y;
}

void MapBasicData::PosToCVector2(int32_t col, int32_t row, CVector2& v) const {
  v.x = PosX(col, row);
  v.y = PosY(col, row);
}

void MapBasicData::PosToCVector3(int32_t col, int32_t row, CVector3& v) const {
  v.x = PosX(col, row);
  v.y = PosY(col, row);
  // Depth falls by 0.1 per step of col + row: cell (3, 1) has sort value 40000 and z = -0.4.
  v.z = PosZ1_1(ToIndex(col, row));
}

void MapBasicData::PosToCVector4(int32_t col, int32_t row, CVector4& v) const {
  v.x = PosX(col, row);
  v.y = PosY(col, row);
  v.z = PosZ1_1(ToIndex(col, row));
}

void MapBasicData::PosToCVector4(int32_t index, CVector4& v) const {
  PosToCVector4(Col(index), Row(index), v);
  v.w = static_cast<float>(index);
}

void MapBasicData::PosToGrid(float mapPosX, float mapPosY, Vector2Int& out) const noexcept {
  const float y = mapPosY - viewTiledHH;
  // Lowering y by half a tile puts a cell's centre mid-interval, so truncation finds the cell:
  // with 4 x 2 tiles, (4, -4) gives -2.5 - 1 = -3.5, column 3, and -2.5 + 1 = -1.5, row 1. The
  // stagger shift lowers both quotients by a quarter, which cancels in this difference but adds up
  // to a half in the row sum, so the row alone needs correcting.
  const int32_t col = -BasicTruncate(y / viewTiledH - mapPosX / viewTiledW);
  int32_t b;
  if (mapValue.useStraggered && col % 2 == 1)
    b = BasicTruncate((y + viewTiledHH * 0.5f) / viewTiledH + (viewTiledHW * 0.5f + mapPosX) / viewTiledW);
  else
    b = BasicTruncate(y / viewTiledH + mapPosX / viewTiledW);
  out = {col, -b};
}

int32_t MapBasicData::PosToGridIndex(float posX, float posY) const noexcept {
  Vector2Int grid;
  PosToGrid(posX, posY, grid);
  // Not range-checked: at width 10, grid (-1, 2) becomes 19, the index of cell (9, 1).
  return grid.x + grid.y * mapValue.width;
}

int32_t MapBasicData::PosToMapCol(float x, float y) const noexcept {
  return -BasicTruncate((y - viewTiledHH) / viewTiledH - x / viewTiledW);
}

int32_t MapBasicData::PosToMapRow(float x, float y) const noexcept {
  return -BasicTruncate((y - viewTiledHH) / viewTiledH + x / viewTiledW);
}

int32_t MapBasicData::ZV(int32_t ltCol, int32_t ltRow, int32_t rbCol, int32_t rbRow) noexcept {
  // Summed in double so that large cells cannot overflow. Corners (3, 1) and (4, 2) give 10 x 0.5
  // x 10000 = 50000.
  const double sum = static_cast<double>(ltCol) + ltRow + rbCol + rbRow;
  return CommonLang::SaturateCast<int32_t>(sum * 0.5 * 10000);
}

bool MapBasicData::SetCurrent(int32_t col, int32_t row) noexcept {
  // The current cell starts as (0, 0), so a first call with that cell also reports no change.
  if (col == currentCol && row == currentRow) return false;
  currentCol = col;
  currentRow = row;
  currentIndex = col + row * mapValue.width;
  return true;
}

void MapBasicData::SetCurrent(int32_t index) noexcept {
  currentIndex = index;
  currentCol = Col(index);
  currentRow = Row(index);
}
