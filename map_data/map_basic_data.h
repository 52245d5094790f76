#pragma once

// MapBasicData: the static model of one tiled map, shared by every user of
// the map: the header, the packed cell layers, the event layer and area
// grids, the isometric view geometry (optionally staggered: odd columns
// shifted half a tile), the 3 x 3 and 25 x 25 block partitions, the current
// cell, and the neighbourhoods of both layouts.
//
// Cells are col + row x width. View x grows right, y grows up, so rows and
// columns run down the screen. Nothing but IsInMap and the layer reads
// range-checks a cell: out-of-map cells give positions outside the map.
//
// Threading: built on a decoding worker and handed over complete; reads
// afterwards have no side effects (route workers and the main thread read
// at once). The current cell and the cell words are written on the main
// thread only. The static neighbour caches are safe under concurrent
// first use.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "map_data/all_map_cells.h"
#include "map_data/event_layer.h"
#include "map_data/map_block_logic.h"
#include "map_data/map_ordered_map.h"
#include "platform/engine/placement.h"

class CVector2;
class CVector3;
class CVector4;
class MapBaseExpandData;

// The header of the basic block.
struct MapValue {
  int32_t width = 0;
  int32_t height = 0;
  int32_t tiledWidth = 0;
  int32_t tiledHeight = 0;
  bool useStraggered = false;
};

class MapBasicData {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using Vector2Int = Platform::Engine::Vector2Int;
  // (dCol, dRow) offsets, shared and never changed once published.
  using GridList = std::vector<Vector2Int>;
  using LoadCallback = std::function<void(std::shared_ptr<MapBasicData> data)>;

  enum class ForceEnum : int32_t {
    ForceNone = 0,
    ForceUp = 1,
    ForceDown = 2,
    ForceLeftUp = 3,
    ForceRightUp = 4,
    ForceRightDown = 5,
    ForceLeftDown = 6,
    ForceLeft = 7,
    ForceRight = 8,
  };

  static constexpr float Z_SIZE = 100000;
  static constexpr int32_t ORDER_STEP_1 = 10000;
  static constexpr int32_t ORDER_STEP_2 = 1000;
  static constexpr int32_t ORDER_STEP_3 = 100;
  static constexpr int32_t ORDER_STEP_4 = 10;
  static constexpr int32_t ORDER_STEP_5 = 1;

  // Area id -> cells of the area, in file order (stage map only).
  MapOrderedMap<int32_t, std::unordered_set<int32_t>> allAreaGrids;
  std::shared_ptr<MapBaseExpandData> ExpandData;
  MapValue mapValue;
  AllMapCells allMapCells;
  std::unique_ptr<EventLayer> eventLayer;

  // Neighbour offset tables (dCol, dRow), in facing order.
  static const std::array<Vector2Int, 6> OutSideGrids_6_Even;
  static const std::array<Vector2Int, 6> OutSideGrids_6_Odd;
  static const std::array<Vector2Int, 4> OutSideGrids_4;

  // Cell-index offset tables of this map, filled by InitOutside: a
  // staggered map fills the 6- and 12-entry ones, a plain map the 4-, 8-
  // and 16-entry ones; the others stay zero.
  std::array<int32_t, 6> OutsideGridIndex_6_Even{};
  std::array<int32_t, 6> OutsideGridIndex_6_Odd{};
  std::array<int32_t, 4> OutsideGridIndex_4{};
  std::array<int32_t, 8> OutsideGridIndex_8{};
  std::array<int32_t, 12> OutsideGridIndex_12_Even{};
  std::array<int32_t, 12> OutsideGridIndex_12_Odd{};
  std::array<int32_t, 16> OutsideGridIndex_16{};
  // Entry -> the pair of adjacent entries a far step crosses, and step costs.
  MapOrderedMap<int32_t, Vector2Int> Outside12_CheckPoint;
  MapOrderedMap<int32_t, int32_t> Outside12_G;
  MapOrderedMap<int32_t, Vector2Int> Outside16_CheckPoint;
  MapOrderedMap<int32_t, int32_t> Outside16_G;

  float zoomFactor = 1;
  float viewTiledW = 0, viewTiledH = 0;
  float viewTiledHW = 0, viewTiledHH = 0;
  float viewMapW = 0, viewMapH = 0;
  float viewRateWH = 0;
  // Never computed here; the view data has its own.
  float mapDiagonal = 0, maxCameraMoveTime = 0;
  Vector2 LTPos, RTPos, RBPos, LBPos, CenterPos;
  int32_t currentIndex = 0, currentCol = 0, currentRow = 0;
  MapBlockLogic MapBlock33;
  MapBlockLogic MapBlock2525;

  MapBasicData();

  // ---- decoding (the asset loaders) ----
  // Decodes a basic block on a worker (the loading thread when no worker
  // slot is free) and calls back there with the model, or with null after
  // logging the failure. Key "PlayerStage" reads the area grids and sets
  // zoomFactor 10; other keys leave both.
  static void Load(std::string key, std::vector<uint8_t> bytes, LoadCallback callback);
  // The same decode on the calling thread, with the key's rule; throws
  // MapDataError on malformed bytes.
  static std::shared_ptr<MapBasicData> LoadSync(std::span<const uint8_t> bytes, std::string_view key = {});
  // Header, layers and cells only, no geometry; null on malformed bytes.
  static std::shared_ptr<MapBasicData> Create(std::span<const uint8_t> bytes);
  // Header, layers and cells; throws MapDataError (also for a cell count
  // other than width x height).
  void Decode(MapByteReader& reader);
  void DecodeMapGrids(MapByteReader& reader);
  void CreateBlockLogic();
  void InitView();
  // Fills the static neighbour tables; safe to call more than once.
  static void InitRouteGrids();

  // ---- size and index ----
  int32_t MaxCols() const noexcept { return mapValue.width; }
  int32_t MaxRows() const noexcept { return mapValue.height; }
  int32_t TotalCells() const noexcept { return mapValue.width * mapValue.height; }
  bool UseStaggered() const noexcept { return mapValue.useStraggered; }
  int32_t ToIndex(int32_t col, int32_t row) const noexcept { return col + row * mapValue.width; }
  int32_t Col(int32_t index) const noexcept { return mapValue.width != 0 ? index % mapValue.width : 0; }
  int32_t Row(int32_t index) const noexcept { return mapValue.width != 0 ? index / mapValue.width : 0; }
  bool IsInMap(int32_t col, int32_t row) const noexcept {
    return col >= 0 && col < mapValue.width && row >= 0 && row < mapValue.height;
  }
  bool IsInMap(int32_t index) const noexcept { return index >= 0 && index < TotalCells(); }

  // ---- layers ----
  int32_t GetLayerValue(std::string_view layer, int32_t index) const { return allMapCells.GetLayerValue(layer, index); }
  int32_t GetLayerValue(std::string_view layer, int32_t col, int32_t row) const {
    return allMapCells.GetLayerValue(layer, ToIndex(col, row));
  }
  void ClearLayerValue(std::string_view layer, int32_t index) { allMapCells.ClearLayerValue(layer, index); }
  // True when value is -1, else value equals the layer value.
  bool EqualsLayerValue(std::string_view layer, int32_t index, int32_t value) const {
    return value == -1 || allMapCells.EqualsLayerValue(layer, index, value);
  }
  // The first area id, in file order, holding the cell; -1 for none.
  int32_t GetPointInArea(int32_t point) const;

  // ---- projection ----
  float PosX(int32_t col, int32_t row, bool ignoralUseStaggered = false) const noexcept;
  float PosX(int32_t index, bool ignoralUseStaggered = false) const noexcept {
    return PosX(Col(index), Row(index), ignoralUseStaggered);
  }
  float PosY(int32_t col, int32_t row, bool ignoralUseStaggered = false) const noexcept;
  float PosY(int32_t index, bool ignoralUseStaggered = false) const noexcept {
    return PosY(Col(index), Row(index), ignoralUseStaggered);
  }
  Vector2 Pos(int32_t col, int32_t row, bool ignoralUseStaggered = false) const noexcept {
    return {PosX(col, row, ignoralUseStaggered), PosY(col, row, ignoralUseStaggered)};
  }
  Vector2 Pos(int32_t index, bool ignoralUseStaggered = false) const noexcept {
    return Pos(Col(index), Row(index), ignoralUseStaggered);
  }
  void ToPos(int32_t index, Vector3& out, bool ignoralUseStaggered = false) const noexcept {
    ToPos(Col(index), Row(index), out, ignoralUseStaggered);
  }
  void ToPos(int32_t col, int32_t row, Vector3& out, bool ignoralUseStaggered = false) const noexcept {
    out = {PosX(col, row, ignoralUseStaggered), PosY(col, row, ignoralUseStaggered), 0};
  }
  Vector3 PosByVector3(int32_t index, bool ignoralUseStaggered = false) const noexcept {
    Vector3 v;
    ToPos(index, v, ignoralUseStaggered);
    return v;
  }
  void PosToCVector2(int32_t col, int32_t row, CVector2& v) const;
  void PosToCVector2(int32_t index, CVector2& v) const { PosToCVector2(Col(index), Row(index), v); }
  void PosToCVector3(int32_t col, int32_t row, CVector3& v) const;
  void PosToCVector3(int32_t index, CVector3& v) const { PosToCVector3(Col(index), Row(index), v); }
  void PosToCVector4(int32_t col, int32_t row, CVector4& v) const;
  // Also sets w = index.
  void PosToCVector4(int32_t index, CVector4& v) const;

  // ---- inverse projection ----
  int32_t PosToGridIndex(float posX, float posY) const noexcept;
  void PosToGrid(float mapPosX, float mapPosY, Vector2Int& out) const noexcept;
  Vector2Int Grid(float mapPosX, float mapPosY) const noexcept {
    Vector2Int v;
    PosToGrid(mapPosX, mapPosY, v);
    return v;
  }
  int32_t PosToMapCol(float x, float y) const noexcept;
  int32_t PosToMapRow(float x, float y) const noexcept;
  int32_t PosToMapPoint(float x, float y) const noexcept { return PosToMapCol(x, y) + PosToMapRow(x, y) * mapValue.width; }

  // ---- depth and sort values ----
  int32_t ZV(int32_t ltGrid, int32_t rbGrid) const noexcept { return ZV(Col(ltGrid), Row(ltGrid), Col(rbGrid), Row(rbGrid)); }
  static int32_t ZV(int32_t ltCol, int32_t ltRow, int32_t rbCol, int32_t rbRow) noexcept;
  int32_t ZV1_1(int32_t grid) const noexcept { return ZV(grid, grid); }
  float PosZ(int32_t ltGrid, int32_t rbGrid) const noexcept { return -static_cast<float>(ZV(ltGrid, rbGrid)) / Z_SIZE; }
  static float PosZ(int32_t ltCol, int32_t ltRow, int32_t rbCol, int32_t rbRow) noexcept {
    return -static_cast<float>(ZV(ltCol, ltRow, rbCol, rbRow)) / Z_SIZE;
  }
  float PosZ1_1(int32_t grid) const noexcept { return -static_cast<float>(ZV1_1(grid)) / Z_SIZE; }
  float GetPosZ(float posX, float posY) const noexcept { return PosZ1_1(PosToMapPoint(posX, posY)); }
  int32_t Z(int32_t ltIndex, int32_t rbIndex) const noexcept { return (Col(ltIndex) + Row(rbIndex)) * ORDER_STEP_1; }
  static int32_t GetBaseSortingOrder(int32_t minCol, int32_t maxRow) noexcept { return (minCol + maxRow) * ORDER_STEP_1; }
  int32_t GetBaseSortingOrder(int32_t point) const noexcept { return (Col(point) + Row(point)) * ORDER_STEP_1; }

  // ---- current cell ----
  bool SetCurrent(int32_t col, int32_t row) noexcept;
  void SetCurrent(int32_t index) noexcept;
  int32_t CurrentCol() const noexcept { return currentCol; }
  int32_t CurrentRow() const noexcept { return currentRow; }
  int32_t CurrentIndex() const noexcept { return currentIndex; }

  // ---- segments ----
  static bool LineLineIntersect(float line1X1, float line1Y1, float line1X2, float line1Y2, float line2X1,
                                float line2Y1, float line2X2, float line2Y2, float& ox, float& oy);
  bool LineMapSideIntersect(int32_t mapSide, float x, float y, float& ox, float& oy) const;

  // ---- neighbourhoods, facing and distances ----
  static ForceEnum GetForce(int32_t paddingCol, int32_t paddingRow, bool useStaggered, bool isEven);
  static ForceEnum GetUseStaggeredForce(int32_t paddingCol, int32_t paddingRow, bool isEven);
  static ForceEnum GetNotUseStaggeredForce(int32_t x, int32_t y);
  static ForceEnum GetBackForce(ForceEnum forceEnum, bool useStaggered);
  static Vector2Int GetForceGrid(int32_t col, int32_t row, ForceEnum force, bool useStaggered);
  // The disk of radius size around a centre, ring after ring; null below 1.
  static const GridList* GetGridsOutside(int32_t size, bool useStaggered, bool isEven);
  // The ring at distance `round`; null below 1.
  static const GridList* GetRoundGrids(int32_t round, bool useStaggered, bool isEven);
  static void RemoveIntArray(GridList& list, Vector2Int pair);
  static std::vector<int32_t> GetAllOutSideGrids(int32_t col, int32_t row, int32_t size, const MapBasicData& map);
  static void GetAllOutsideGrids(std::vector<int32_t>& list, int32_t col, int32_t row, int32_t size,
                                 const MapBasicData& map);
  static void SetAllOutsideGridsToHashSet(int32_t gridIndex, int32_t size, const MapBasicData& map,
                                          std::unordered_set<int32_t>& set);
  static void SetAllOutsideGridsToHashSet(int32_t col, int32_t row, int32_t size, const MapBasicData& map,
                                          std::unordered_set<int32_t>& set);
  static int32_t ManhatonLength(int32_t col1, int32_t row1, int32_t col2, int32_t row2) noexcept;

  ForceEnum GetForce(int32_t gridIndex1, int32_t gridIndex2) const;
  int32_t GetSameForcePoint(int32_t gridIndex, ForceEnum forceEnum) const;
  bool IsAdjacent(int32_t grid1, int32_t grid2) const;
  bool IsInAroundPoint(int32_t sourcePoint, int32_t otherPoint) const;
  bool IsInAroundPoint(int32_t sourcePoint, int32_t otherPoint, int32_t aroundDis) const;
  bool InPointArea(int32_t point, int32_t grid, int32_t size) const;
  bool IsWithinAroundGrids(int32_t mapGrid, int32_t checkGrid, int32_t aroundSize) const;
  void GetAllAroundGridsToHashSet(int32_t mapGrid, int32_t aroundSize, std::unordered_set<int32_t>& set) const;
  void GetAllAroundGrids(int32_t mapGrid, int32_t aroundSize, std::vector<int32_t>& list) const;
  void GetAllAroundGrids(int32_t mapCol, int32_t mapRow, int32_t aroundSize, std::vector<int32_t>& list) const;
  int32_t GetNearestAroundPoint(int32_t sourcePoint, int32_t otherPoint,
                                const std::function<bool(int32_t col, int32_t row)>& invalidHandler) const;
  int32_t GetManhatonLength(int32_t point1, int32_t point2) const noexcept;
  int32_t Distance(int32_t startPoint, int32_t finalPoint) const;
  int32_t GetDistance(int32_t start, int32_t final) const;
  void InitOutside();
  // Returns the cell one index-offset step from `point` (an entry of an
  // OutsideGridIndex_* table), or -1 when `point` or the result lies
  // outside the map or the column did not move by exactly `dCol` (the
  // entry's column step): an offset taken at the left or right edge would
  // otherwise land in the previous or next row. Every index-offset
  // neighbour step goes through here.
  int32_t OffsetStep(int32_t point, int32_t offset, int32_t dCol) const noexcept;
  // The column step of each entry of OutsideGridIndex_4, of the 12-entry
  // tables (the 6-entry tables are their first six) and of the 16-entry
  // table (the 8-entry table is its first eight).
  static const std::array<int32_t, 4>& OutsideGridCol_4() noexcept;
  static const std::array<int32_t, 12>& OutsideGridCol_12(bool isEven) noexcept;
  static const std::array<int32_t, 16>& OutsideGridCol_16() noexcept;

 private:
  static void DecodeBody(MapBasicData& data, MapByteReader& reader, std::string_view key);
};
