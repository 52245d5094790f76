/*
 * Decodes a length-prefixed binary map and converts between map cells, the 3 x 3 logic cells
 * inside each of them, and view positions on a diamond-shaped grid. Decoding runs from stream to
 * block to checked header to layers and cell values; Create turns a malformed map into null, while
 * Decode lets the exception out. InitView must follow decoding and precede position or logic-cell
 * calls, since it derives the tile sizes and logic row length they use. Index arithmetic goes
 * through wrapping helpers, and most conversions do no range check, so callers must pass indexes
 * that lie in the grid.
 */
#include "battle_rules/maps/battle_map_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/lang/utf.h"
#include "battle_rules/scenes/scene_tools.h"

namespace HalvoMapBattle {

using CommonLang::DivNoTrap;
using CommonLang::ModNoTrap;
using CommonLang::Ref;
using CommonLang::TVector2;
using CommonLang::Vector::Vector2;
using CommonLang::WrapAdd;
using CommonLang::WrapMul;
using CommonLang::WrapNeg;
using CommonLang::WrapSub;

namespace {

[[noreturn]] void Malformed(const std::string& cause) { throw MapDataException(cause); }

// Little-endian reads that never pass the end of the block. Every count is
// checked against the bytes left before anything is sized by it.
class BlockReader {
 public:
  explicit BlockReader(std::span<const uint8_t> data) : mData(data) {}

  size_t Left() const noexcept { return mData.size() - mPos; }

  // `what` names the field for the error when the block ends inside it.
  std::span<const uint8_t> Take(size_t n, std::string_view what) {
    // Compared with the bytes left rather than by adding n to mPos, a sum that could overflow for
    // a huge n.
    if (n > Left()) {
      Malformed("the block ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
                std::to_string(Left()) + " left)");
    }
    auto part = mData.subspan(mPos, n);
    mPos += n;
    return part;
  }
  uint8_t U8(std::string_view what) { return Take(1, what)[0]; }
  int16_t S16(std::string_view what) {
    auto b = Take(2, what);
    return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
  }
  int32_t S32(std::string_view what) {
    auto b = Take(4, what);
    // Each byte is widened to unsigned before its shift, so a high top byte does not shift into a
    // sign bit. Bytes 10 27 00 00 in hex give 10000.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  }

 private:
  // Not owned: the bytes must outlive the reader and the spans that Take returns.
  std::span<const uint8_t> mData;
  // Stays at or below mData.size() because Take checks before it advances; the unsigned
  // subtraction in Left depends on that.
  size_t mPos = 0;
};

// Smallest layer record: name length, no name, shift and mask.
constexpr size_t kMinLayerBytes = 2 + 4 + 4;
// The grid arithmetic stays inside s32: a column or row times 1000 (cell
// positions in thousandths) and the logic cells, 9 per map cell.
constexpr int64_t kMaxSide = INT32_MAX / 1000;
// With nine logic cells per map cell this allows 238609294 map cells.
constexpr int64_t kMaxMapCells = INT32_MAX / (BattleMapData::LogicSplitDeep * BattleMapData::LogicSplitDeep);

void CheckHeader(const MapValue& v) {
  const std::string size = std::to_string(v.width) + " x " + std::to_string(v.height);
  if (v.width <= 0 || v.height <= 0) Malformed(size + " cells: a map needs a column and a row");
  // Both limits are needed: 20000 x 20000 passes the side limit, but its 400 million cells exceed
  // the total. The product is taken in 64 bits so that it cannot overflow before the comparison.
  if (v.width > kMaxSide || v.height > kMaxSide ||
      static_cast<int64_t>(v.width) * v.height > kMaxMapCells) {
    Malformed(size + " cells are more than the grid arithmetic holds");
  }
  // Every position divides by the tile sizes.
  if (v.tiledWidth == 0 || v.tiledHeight == 0) {
    Malformed("zero tile size (" + std::to_string(v.tiledWidth) + " x " + std::to_string(v.tiledHeight) + ")");
  }
}

// Reads the layer records, then the cell values that all layers share; each layer later picks its
// own part out of a value by shift and mask. The header must already be checked, as its sides are
// multiplied here.
Ref<AllMapCells> DecodeCells(BlockReader& in, const MapValue& header) {
  auto cells = CommonLang::New<AllMapCells>();
  const int32_t layerCount = in.S32("the layer count");
  // Dividing the bytes left avoids an overflowing product. With 25 bytes left and at least 10 per
  // layer, a count of 3 is refused before the loop starts.
  if (layerCount < 0 || static_cast<size_t>(layerCount) > in.Left() / kMinLayerBytes) {
    Malformed("layer count " + std::to_string(layerCount) + " does not fit the " + std::to_string(in.Left()) +
              " bytes left");
  }
  for (int32_t i = 0; i < layerCount; ++i) {
    const std::string which = "layer " + std::to_string(i);
    auto layer = CommonLang::New<TiledMapLayerData>();
    const int16_t nameBytes = in.S16(which + "'s name length");
    if (nameBytes < 0) Malformed(which + " has a negative name length " + std::to_string(nameBytes));
    auto raw = in.Take(static_cast<size_t>(nameBytes), which + "'s name");
    // Cleaned before it serves as the key, so two raw names that become the same text count as a
    // repeat.
    std::string name = CommonLang::SanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    layer->name = CommonLang::Str(name);
    layer->offsetNum = in.S32(which + "'s shift");
    layer->referNum = in.S32(which + "'s mask");
    if (!cells->allLayers.TryAdd(name, layer)) Malformed(which + " repeats the layer name '" + name + "'");
  }
  const int32_t cellCount = in.S32("the cell count");
  if (cellCount < 0 || static_cast<size_t>(cellCount) > in.Left() / 4) {
    Malformed("cell count " + std::to_string(cellCount) + " does not fit the " + std::to_string(in.Left()) +
              " bytes left");
  }
  // Every map cell has its value; the grid is sized by the header.
  const int64_t mapCells = static_cast<int64_t>(header.width) * header.height;
  // Only too few values are an error. A 3 x 2 map with 8 values is accepted and keeps all 8.
  if (mapCells > cellCount) {
    Malformed(std::to_string(header.width) + " x " + std::to_string(header.height) + " cells but only " +
              std::to_string(cellCount) + " cell values");
  }
  cells->allValues.resize(static_cast<size_t>(cellCount));
  for (auto& v : cells->allValues) v = in.S32("the cell values");
  return cells;
}

// The reads follow the stored field order and cannot be swapped. The header takes 21 bytes: five
// 32-bit numbers, the first of them skipped, and one flag byte. Bytes after the cell values are
// not looked at.
Ref<BattleMapData> DecodeBlock(std::span<const uint8_t> block) {
  BlockReader in(block);
  auto map = CommonLang::New<BattleMapData>();
  (void)in.S32("the header");  // reserved
  map->mapValue.width = in.S32("the header");
  map->mapValue.height = in.S32("the header");
  map->mapValue.tiledWidth = in.S32("the header");
  map->mapValue.tiledHeight = in.S32("the header");
  map->mapValue.useStraggered = in.U8("the header") != 0;
  CheckHeader(map->mapValue);
  map->allMapCells = DecodeCells(in, map->mapValue);
  return map;
}

// Starts at the stream's current position and reads a 4-byte length, then that many bytes.
Ref<BattleMapData> DecodeStream(CommonLang::MemoryStream& stream) {
  uint8_t head[4];
  if (stream.Read(head) != 4) Malformed("no block length");
  const int32_t length = BlockReader(head).S32("the block length");
  const int64_t left = stream.Length() - stream.Position();
  // An empty block cannot hold the header.
  if (length <= 0) Malformed("block length " + std::to_string(length) + " is not positive");
  // Checked before the buffer is allocated, so a corrupt length cannot ask for more memory than
  // the stream has bytes.
  if (length > left) {
    Malformed("block length " + std::to_string(length) + " exceeds the " + std::to_string(left) + " bytes that follow");
  }
  std::vector<uint8_t> block(static_cast<size_t>(length));
  if (stream.Read(block) != length) Malformed("the file ends inside its block");
  return DecodeBlock(block);
}

}  // namespace

// Answers 0 for a negative or too large index and for an unknown or null layer, so a caller cannot
// tell these from a stored 0.
int32_t AllMapCells::GetLayerValue(std::string_view layer, int32_t index) const {
  if (index < 0) return 0;
  const auto* found = allLayers.Find(std::string(layer));
  if (found == nullptr || *found == nullptr) return 0;
  if (static_cast<size_t>(index) >= allValues.size()) return 0;
  return (*found)->GetValue(allValues[static_cast<size_t>(index)]);
}

// Closes the stream after success and after a decoding failure alike, so the caller cannot read on
// from it. Exceptions outside CommonLang::Exception, such as std::bad_alloc, pass through.
Ref<BattleMapData> BattleMapData::Create(CommonLang::MemoryStream& stream) {
  Ref<BattleMapData> map;
  try {
    map = DecodeStream(stream);
  } catch (const CommonLang::Exception&) {
    map = nullptr;  // MapDataException or a failing stream
  }
  stream.Close();
  return map;
}

Ref<BattleMapData> BattleMapData::Create(std::span<const uint8_t> bytes) {
  CommonLang::MemoryStream stream(bytes);
  return Create(stream);
}

// Unlike Create, lets the exception reach the caller, who thereby learns the cause.
Ref<BattleMapData> BattleMapData::Decode(std::span<const uint8_t> bytes) {
  CommonLang::MemoryStream stream(bytes);
  return DecodeStream(stream);
}

// Tile sizes are stored in thousandths and scaled by 3.5: a tiledWidth of 2000 gives a view width
// of 7 and a half width of 3.5. The sizes must be set before InitLogicData, which derives the
// logic cell sizes and the map centre from them.
void BattleMapData::InitView() {
  viewTiledW = static_cast<float>(mapValue.tiledWidth) / 1000.0f * 3.5f;
  viewTiledH = static_cast<float>(mapValue.tiledHeight) / 1000.0f * 3.5f;
  viewTiledHW = viewTiledW * 0.5f;
  viewTiledHH = viewTiledH * 0.5f;
  InitLogicData();
}

// Needs decoded cells. A map without the block layer throws before any logic field is changed.
void BattleMapData::InitLogicData() {
  const auto* block = allMapCells->allLayers.Find(std::string(BlockLayer));
  if (block == nullptr) {
    throw CommonLang::KeyNotFoundException("The given key 'BlockLayer' was not present in the dictionary.");
  }
  blockLayerData = *block;

  logicMaxCols = WrapMul(mapValue.width, LogicSplitDeep);
  logicMaxRows = WrapMul(mapValue.height, LogicSplitDeep);
  logicGridH = viewTiledH / 3.0f;
  logicGridW = viewTiledW / 3.0f;
  logicGridHH = logicGridH * 0.5f;
  logicGridHW = logicGridW * 0.5f;

  for (int32_t i = 0; i < 3; ++i) {
    // Offsets of the nine logic cells from the top-left one in their map cell, row by row. On a
    // map 4 cells wide, logicMaxCols is 12 and the offsets are 0, 1, 2, 12, 13, 14, 24, 25, 26.
    for (int32_t j = 0; j < 3; ++j) LogicGridModel[static_cast<size_t>(i * 3 + j)] = WrapAdd(j, WrapMul(i, logicMaxCols));
  }
  auto fill = [](std::array<int32_t, 8>& o, int32_t c) {
    // Index offsets of the eight neighbours, clockwise from the one a row above; for c = 12 they
    // are -12, -11, 1, 13, 12, 11, -1, -13. They know nothing of edges: adding 1 in the last
    // column lands in the next row.
    o = {WrapNeg(c), WrapSub(1, c), 1, WrapAdd(c, 1), c, WrapSub(c, 1), -1, WrapSub(WrapNeg(c), 1)};
  };
  fill(outsideLogic_8, logicMaxCols);
  fill(outsideMap_8, mapValue.width);

  const int32_t last = WrapSub(WrapMul(mapValue.width, mapValue.height), 1);
  // The midpoint between the first and last cells. On a 4 x 2 map the last cell is at column 3,
  // row 1, which puts the centre at (viewTiledHW, -2 * viewTiledHH).
  centerPos = CommonLang::New<Vector2>((MapPosX(0) + MapPosX(last)) * 0.5f, (MapPosY(last) + MapPosY(0)) * 0.5f);
}

// Zero marks the cache as empty, which works because a decoded map has at least one cell. Relaxed
// ordering is enough, since threads that race here compute the same number. A size changed after
// the first call is not noticed.
int32_t BattleMapData::TotalCells() const {
  int32_t cached = totalCells.load(std::memory_order_relaxed);
  if (cached == 0) {
    cached = TotalGrids();
    totalCells.store(cached, std::memory_order_relaxed);
  }
  return cached;
}

int32_t BattleMapData::TotalGrids() const { return WrapMul(mapValue.width, mapValue.height); }

// Row-major: on a map 4 wide, column 2 of row 1 is cell 6. A column of 4 is not refused but
// becomes the first cell of the next row.
int32_t BattleMapData::ToMapGridIndex(int32_t mapCol, int32_t mapRow) const {
  return WrapAdd(mapCol, WrapMul(mapRow, mapValue.width));
}
int32_t BattleMapData::MapCol(int32_t mapIndex) const { return ModNoTrap(mapIndex, mapValue.width, 0); }
int32_t BattleMapData::MapRow(int32_t mapIndex) const { return DivNoTrap(mapIndex, mapValue.width); }

int32_t BattleMapData::LogicCol(int32_t logicIndex) const { return ModNoTrap(logicIndex, logicMaxCols, 0); }
int32_t BattleMapData::LogicRow(int32_t logicIndex) const { return DivNoTrap(logicIndex, logicMaxCols); }
int32_t BattleMapData::LogicIndex(int32_t logicCol, int32_t logicRow) const {
  return WrapAdd(logicCol, WrapMul(logicRow, logicMaxCols));
}

// On a map 4 wide, logic cell 17 is logic column 5, row 1, and so belongs to map cell 1.
int32_t BattleMapData::LogicToMap(int32_t logicIndex) const {
  return ToMapGridIndex(LogicCol(logicIndex) / LogicSplitDeep, LogicRow(logicIndex) / LogicSplitDeep);
}

// The top-left logic cell: on a map 4 wide, cell 5 is column 1, row 1, giving 3 * (1 + 12 * 1) =
// 39.
int32_t BattleMapData::LTLogicInMapGrid(int32_t mapIndex) const {
  return WrapMul(LogicSplitDeep, WrapAdd(MapCol(mapIndex), WrapMul(logicMaxCols, MapRow(mapIndex))));
}

// One logic column and one logic row past the top-left cell: for map cell 5 on a map 4 wide that
// is 39 + 13 = 52.
int32_t BattleMapData::CenterLogicMapGrid(int32_t mapIndex) const {
  const int32_t col = MapCol(mapIndex);
  const int32_t row = MapRow(mapIndex);
  return WrapAdd(WrapAdd(1, WrapMul(3, col)), WrapMul(logicMaxCols, WrapAdd(1, WrapMul(3, row))));
}

// Finds the place, 0 to 8, by matching the distance from the top-left logic cell against
// LogicGridModel; 52 - 39 = 13 gives 4, the middle. The result is -1 when nothing matches, which
// the position methods test for.
int32_t BattleMapData::IndexOfInMapGrid(int32_t logicIndex) const {
  const int32_t d = WrapSub(logicIndex, LTLogicInMapGrid(LogicToMap(logicIndex)));
  for (size_t k = 0; k < LogicGridModel.size(); ++k) {
    if (LogicGridModel[k] == d) return static_cast<int32_t>(k);
  }
  return -1;
}

// Steps along columns plus steps along rows, with no diagonals: from 17 to 52, 12 to a row, it is
// 1 + 3 = 4. The differences are taken in 64 bits so that they cannot overflow.
int32_t BattleMapData::LogicDistance(int32_t start, int32_t final) const {
  const int64_t dc = static_cast<int64_t>(LogicCol(start)) - LogicCol(final);
  const int64_t dr = static_cast<int64_t>(LogicRow(start)) - LogicRow(final);
  return static_cast<int32_t>(static_cast<uint32_t>(std::llabs(dc) + std::llabs(dr)));
}

// A step in column moves half a tile right and a step in row half a tile left; both move half a
// tile down, which is negative y.
float BattleMapData::MapPosX(int32_t mapCol, int32_t mapRow) const {
  return viewTiledHW * static_cast<float>(mapCol) - viewTiledHW * static_cast<float>(mapRow);
}

float BattleMapData::MapPosY(int32_t mapCol, int32_t mapRow) const {
  return -(viewTiledHH * static_cast<float>(mapCol) + viewTiledHH * static_cast<float>(mapRow));
}

TVector2 BattleMapData::ToMapPosStruct(int32_t mapIndex) const {
  return TVector2(MapPosX(mapIndex), MapPosY(mapIndex));
}

namespace {
// t(size × cells×1000) ÷ 1000: the term cut to thousandths.
float Milli(float size, int32_t cells) {
  // The whole product is cut, not rounded: a size of 0.12345 and one cell give 123.45, then 123,
  // then 0.123. The side limit in CheckHeader keeps cells * 1000 within 32 bits for cells of the
  // grid.
  const float product = size * static_cast<float>(WrapMul(cells, 1000));
  return static_cast<float>(CommonLang::TruncToS32(product)) / 1000.0f;
}
}  // namespace

// Cuts each term to thousandths before combining them, so the result can differ slightly from
// ToMapPosStruct for the same cell.
Ref<Vector2> BattleMapData::ToMapPosition(int32_t mapIndex) const {
  const int32_t col = MapCol(mapIndex);
  const int32_t row = MapRow(mapIndex);
  const float x = Milli(viewTiledHW, col) - Milli(viewTiledHW, row);
  const float y = -(Milli(viewTiledHH, col) + Milli(viewTiledHH, row));
  return CommonLang::New<Vector2>(x, y);
}

TVector2 BattleMapData::ToLogicPosStruct(int32_t logicIndex) const {
  const int32_t k = IndexOfInMapGrid(logicIndex);
  // This fallback equals the position of map cell 0; ToLogicPosition returns null instead, which a
  // caller can tell apart.
  if (k < 0) return TVector2(0.0f, 0.0f);
  const int32_t m = LogicToMap(logicIndex);
  const int32_t mc = MapCol(m);
  const int32_t mr = MapRow(m);
  const int32_t ci = k % 3;
  const int32_t ri = k / 3;
  // Place 4 has ci = ri = 1, so both corrections vanish and the middle logic cell sits exactly on
  // its map cell's position.
  const float x = viewTiledHW * static_cast<float>(mc) - viewTiledHW * static_cast<float>(mr) +
                  logicGridHW * static_cast<float>(ci - ri);
  const float y = MapPosY(m) - logicGridHH * static_cast<float>(ci + ri - 2);
  return TVector2(x, y);
}

Ref<Vector2> BattleMapData::ToLogicPosition(int32_t logicIndex) const {
  const int32_t k = IndexOfInMapGrid(logicIndex);
  if (k < 0) return nullptr;
  const int32_t ci = k % 3;
  const int32_t ri = k / 3;
  auto pos = ToMapPosition(LogicToMap(logicIndex));
  pos->x = pos->x + logicGridHW * static_cast<float>(ci - ri);
  pos->y = pos->y - logicGridHH * static_cast<float>(ci + ri - 2);
  return pos;
}

// Undoes MapPosX and MapPosY. Column 3, row 1 lies at x = viewTiledW, y = -2 * viewTiledH, so a =
// -2.5 and b = 1; a - b = -3.5 is cut to -3 and negated to 3. Taking off half a tile height puts a
// cell's own position midway between two whole numbers, away from the cut.
int32_t BattleMapData::PosToMapCol(float posX, float posY) const {
  const float a = (posY - viewTiledHH) / viewTiledH;
  const float b = posX / viewTiledW;
  return WrapNeg(CommonLang::TruncToS32(a - b));
}

int32_t BattleMapData::PosToMapRow(float posX, float posY) const {
  const float a = (posY - viewTiledHH) / viewTiledH;
  const float b = posX / viewTiledW;
  return WrapNeg(CommonLang::TruncToS32(a + b));
}

// The column and row are not checked against the map, so a position outside it can give an index
// that belongs to another cell or to none.
int32_t BattleMapData::ToMapGridIndex(float posX, float posY) const {
  return WrapAdd(PosToMapCol(posX, posY), WrapMul(mapValue.width, PosToMapRow(posX, posY)));
}

int32_t BattleMapData::ToLogicGridIndex(float posX, float posY) const {
  // The map formula with logic sizes: it ignores the logic grid's offset,
  // so a logic cell's own position falls in the cell up and to its left.
  // Kept for result parity.
  const float a = (posY - logicGridHH) / logicGridH;
  const float b = posX / logicGridW;
  return WrapSub(WrapNeg(CommonLang::TruncToS32(a - b)), WrapMul(logicMaxCols, CommonLang::TruncToS32(a + b)));
}

int32_t BattleMapData::ToLogicGridIndex(const CommonLang::IVector2& pos) const {
  return ToLogicGridIndex(pos.X(), pos.Y());
}

// True for the four side neighbours and false for diagonals. It judges the offset alone, so it
// cannot see that a step of 1 crossed from one row into the next.
bool BattleMapData::IsCrossOutsideLogicGrid(int32_t offset) const noexcept {
  return offset == -1 || offset == 1 || offset == logicMaxCols || offset == WrapNeg(logicMaxCols);
}

bool BattleMapData::IsCrossOutsideMapGrid(int32_t offset) const noexcept {
  return offset == -1 || offset == 1 || offset == mapValue.width || offset == WrapNeg(mapValue.width);
}

// Tests the line against the four sides of the cell's diamond, whose corners lie half a tile from
// its position. The tests stop at the first hit, so ox and oy come from the first side in this
// order, not necessarily the one nearest to (ux, uy).
bool BattleMapData::LineMapGridIntersect(float ux, float uy, float tx, float ty, int32_t mapIndex, float& ox,
                                         float& oy) const {
  const TVector2 p = ToMapPosStruct(mapIndex);
  const float hw = viewTiledHW;
  const float hh = viewTiledHH;
  ox = 0.0f;
  oy = 0.0f;
  using HalvoCommon::SceneTools;
  return SceneTools::LineLineIntersect(ux, uy, tx, ty, p.x, p.y - hh, p.x - hw, p.y, ox, oy) ||
         SceneTools::LineLineIntersect(ux, uy, tx, ty, p.x, p.y - hh, p.x + hw, p.y, ox, oy) ||
         SceneTools::LineLineIntersect(ux, uy, tx, ty, p.x + hw, p.y, p.x, p.y + hh, ox, oy) ||
         SceneTools::LineLineIntersect(ux, uy, tx, ty, p.x - hw, p.y, p.x, p.y + hh, ox, oy);
}

}  // namespace HalvoMapBattle
