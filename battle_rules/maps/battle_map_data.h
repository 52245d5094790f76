#pragma once

// BattleMapData: one decoded battle map file. A map battle is fought on an
// isometric diamond grid of map cells; every map cell is split into 3 x 3
// logic cells for finer placement. This class turns cells into zone
// positions and back and gives the layers of the packed cell values.
//
// Ownership and threading: a map is decoded once per file and then shared,
// read-only, by every battle on that map, on any thread. Only the lazily
// filled cell count changes after InitView, and it is atomic.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/t_vector2.h"
#include "base/math/vector2.h"

namespace CommonLang {
class MemoryStream;
}

namespace HalvoMapBattle {

// Bytes that are no battle map; the message gives the cause.
CL_DECLARE_EXCEPTION(MapDataException, CommonLang::IOException, "The battle map data is malformed.");

// The map header.
struct MapValue {
  int32_t width = 0;   // columns
  int32_t height = 0;  // rows
  int32_t tiledWidth = 0;   // thousandths of a view unit, before the view factor
  int32_t tiledHeight = 0;
  bool useStraggered = false;  // kept from the file; the diamond layout ignores it
};

// One named bit field of the packed cell value.
class TiledMapLayerData : public CommonLang::Object {
 public:
  CommonLang::Str name;
  int32_t offsetNum = 0;  // right-shift count
  int32_t referNum = 0;   // mask

  // The field's value in a packed cell value (arithmetic shift).
  int32_t GetValue(int32_t value) const noexcept { return (value >> (offsetNum & 31)) & referNum; }
};

// The layers and the packed value of every map cell.
class AllMapCells : public CommonLang::Object {
 public:
  CommonLang::HashMap<std::string, CommonLang::Ref<TiledMapLayerData>> allLayers;
  std::vector<int32_t> allValues;  // by map cell index

  // The value of `layer` at map cell `index`; 0 for an unknown layer or an
  // index outside the cells.
  int32_t GetLayerValue(std::string_view layer, int32_t index) const;
};

class BattleMapData : public CommonLang::Object {
 public:
  static constexpr int32_t LogicSplitDeep = 3;
  static constexpr int32_t HalfLogicSplitDeep = 1;
  static constexpr std::string_view BlockLayer = "BlockLayer";

  MapValue mapValue;
  CommonLang::Ref<AllMapCells> allMapCells;

  float viewTiledW = 0.0f;
  float viewTiledH = 0.0f;
  float viewTiledHW = 0.0f;
  float viewTiledHH = 0.0f;

  CommonLang::Ref<TiledMapLayerData> blockLayerData;
  std::array<int32_t, 9> LogicGridModel{};
  // Neighbour offsets in the order (0,-1) (+1,-1) (+1,0) (+1,+1) (0,+1)
  // (-1,+1) (-1,0) (-1,-1), as (column step, row step).
  std::array<int32_t, 8> outsideLogic_8{};
  std::array<int32_t, 8> outsideMap_8{};
  int32_t logicMaxCols = 0;
  int32_t logicMaxRows = 0;
  float logicGridH = 0.0f;
  float logicGridW = 0.0f;
  float logicGridHH = 0.0f;
  float logicGridHW = 0.0f;
  CommonLang::Ref<CommonLang::Vector::Vector2> centerPos = CommonLang::New<CommonLang::Vector::Vector2>();

  // Decodes a map from the stream's current position. The stream is closed
  // on every outcome; any malformed or truncated data gives null, as does
  // a map whose grid the cell values do not fill (width x height more than
  // the cell count), one without a column or a row, one too large for the
  // grid arithmetic (a side over 2147483 or over 238609294 cells) and one
  // with a zero tile size, on which every position would divide by zero.
  static CommonLang::Ref<BattleMapData> Create(CommonLang::MemoryStream& stream);
  // The same over bytes.
  static CommonLang::Ref<BattleMapData> Create(std::span<const uint8_t> bytes);
  // Decodes as Create does, but throws MapDataException naming the cause
  // instead of giving null.
  static CommonLang::Ref<BattleMapData> Decode(std::span<const uint8_t> bytes);

  // Sets the view sizes and the logic grid; call once after Create.
  // Throws KeyNotFoundException when the map has no "BlockLayer" layer.
  void InitView();

  int32_t GetLayerValue(std::string_view layer, int32_t index) const {
    return allMapCells->GetLayerValue(layer, index);
  }

  int32_t TotalCells() const;
  int32_t TotalGrids() const;
  int32_t MaxCols() const noexcept { return mapValue.width; }
  int32_t MaxRows() const noexcept { return mapValue.height; }
  const CommonLang::Ref<CommonLang::Vector::Vector2>& CenterPos() const noexcept { return centerPos; }

  bool InMap(int32_t mapIndex) const { return mapIndex >= 0 && mapIndex < TotalCells(); }
  int32_t ToMapGridIndex(int32_t mapCol, int32_t mapRow) const;
  int32_t MapCol(int32_t mapIndex) const;
  int32_t MapRow(int32_t mapIndex) const;

  int32_t LogicCol(int32_t logicIndex) const;
  int32_t LogicRow(int32_t logicIndex) const;
  int32_t LogicIndex(int32_t logicCol, int32_t logicRow) const;
  int32_t LogicToMap(int32_t logicIndex) const;
  int32_t LTLogicInMapGrid(int32_t mapIndex) const;
  int32_t CenterLogicMapGrid(int32_t mapIndex) const;
  // Position 0..8 of the logic cell inside its map cell, or -1.
  int32_t IndexOfInMapGrid(int32_t logicIndex) const;
  // Columns plus rows between two logic cells.
  int32_t LogicDistance(int32_t start, int32_t final) const;

  float MapPosX(int32_t mapIndex) const { return MapPosX(MapCol(mapIndex), MapRow(mapIndex)); }
  float MapPosY(int32_t mapIndex) const { return MapPosY(MapCol(mapIndex), MapRow(mapIndex)); }
  float MapPosX(int32_t mapCol, int32_t mapRow) const;
  float MapPosY(int32_t mapCol, int32_t mapRow) const;
  CommonLang::TVector2 ToMapPosStruct(int32_t mapIndex) const;
  // The map cell's position with each term cut to thousandths.
  CommonLang::Ref<CommonLang::Vector::Vector2> ToMapPosition(int32_t mapIndex) const;
  // (0, 0) when the logic cell is not found.
  CommonLang::TVector2 ToLogicPosStruct(int32_t logicIndex) const;
  // Built on ToMapPosition; null when the logic cell is not found.
  CommonLang::Ref<CommonLang::Vector::Vector2> ToLogicPosition(int32_t logicIndex) const;
  CommonLang::Ref<CommonLang::Vector::Vector2> ToLogicPosition(int32_t logicCol, int32_t logicRow) const {
    return ToLogicPosition(LogicIndex(logicCol, logicRow));
  }

  // The map cell under a position; not checked against the map.
  int32_t ToMapGridIndex(float posX, float posY) const;
  int32_t PosToMapCol(float posX, float posY) const;
  int32_t PosToMapRow(float posX, float posY) const;
  // The logic cell under a position; not checked against the map.
  int32_t ToLogicGridIndex(const CommonLang::IVector2& pos) const;
  int32_t ToLogicGridIndex(float posX, float posY) const;

  // Battle maps never block.
  bool IsMapBlock(int32_t) const noexcept { return false; }
  bool IsMapBlock(int32_t, int32_t) const noexcept { return false; }
  bool IsLogicBlock(int32_t) const noexcept { return false; }

  // Whether the offset is a straight step on the logic (map) grid.
  bool IsCrossOutsideLogicGrid(int32_t offset) const noexcept;
  bool IsCrossOutsideMapGrid(int32_t offset) const noexcept;

  // Whether the segment (ux, uy)-(tx, ty) crosses the outline of the map
  // cell's diamond; (ox, oy) receives the first crossing found.
  bool LineMapGridIntersect(float ux, float uy, float tx, float ty, int32_t mapIndex, float& ox,
                            float& oy) const;

 private:
  void InitLogicData();

  mutable std::atomic<int32_t> totalCells{0};
};

}  // namespace HalvoMapBattle
