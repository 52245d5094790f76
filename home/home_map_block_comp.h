#pragma once

// HomeMapBlockComp: the home's logic grid. Every map cell holds LogicSize x
// LogicSize logic cells (3 x 3 on the player home); the component keeps one
// blocking bit per map cell and one per logic cell, converts between map
// cells, logic cells and view positions, searches free cells around a cell
// and takes route requests (handed on to HomeMapFindRouteComp).
//
// Logic index = logicCol + logicRow x LogicMaxCol, with logicCol = col x
// size + c and logicRow = row x size + r; the middle logic cell sits on its
// map cell's view position.
//
// No step of a search leaves the grid or crosses a row end: a neighbour
// counts only when its column moved by the offset's own column step.
//
// The statics are shared by every home and set by SetLogicSize, once per
// map width; ResetStaticsForTests puts the defaults back.
//
// Threading: main thread, except that route searches read the logic bits,
// LogicMaxCol and the neighbour tables from the route thread. Bits are
// atomic words (HomeLogicBits); the statics do not change while searches run.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "home/home_logic_bits.h"
#include "map/map_component.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/placement.h"

class CVector3;
class PlayerHome;

class HomeMapBlockComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeMapBlockComp";
  using ForceEnum = MapBasicData::ForceEnum;
  using RouteCallback = std::function<void(CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t moveSpeed)>;
  using Offset = std::pair<int32_t, int32_t>;  // (column step, row step)

  // ---- statics (SetLogicSize) ----
  static inline float SingleLogicGridDis = 0;
  static inline int32_t LogicSize = 5;
  static inline int32_t AroundLogicGridSize = 18;
  static inline int32_t AroundMapGridSize = 3;
  static inline int32_t AroundBuildingMapGridPadding = 2;
  static inline int32_t NearLogicGridSize = 3;
  static inline std::vector<int32_t> LogicGridModel;
  static inline int32_t LogicMaxCol = 0;
  static inline int32_t LogicMaxRow = 0;
  static constexpr std::array<Offset, 8> OutSideGrids_8{
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  static inline std::array<int32_t, 8> OutSideLogicGrids_8{};
  static inline std::array<int32_t, 8> MapGridOutside_8{};
  static inline float LogicGridH = 0, LogicGridW = 0, LogicGridHH = 0, LogicGridHW = 0;
  static inline std::vector<std::pair<float, float>> LogicGridPosModel;

  // Fills every static for `basicData` and logs "SingleLogicGridDis = ".
  static void SetLogicSize(int32_t size, const MapBasicData& basicData);
  // Puts every static back to its start value and empties the ring caches.
  static void ResetStaticsForTests();

  explicit HomeMapBlockComp(BaseMap& map);

  MapCompType GetMapCompType() const override { return MapCompType::BlockingComp; }
  // Sizes both bit arrays and loads the map bits from "BlockLayer" == 1.
  // REQUIRES: SetLogicSize ran for this map.
  void Init() override;
  void Reset() override {}

  PlayerHome* GetPlayerHome() const noexcept { return playerHome; }
  const HomeLogicBits& LogicBlockingArray() const noexcept { return *logicBlockingArray; }
  // Shared with running searches, so a search outlives a home torn down under it.
  const std::shared_ptr<const HomeLogicBits>& SharedLogicBits() const noexcept { return mSharedLogicBits; }
  const HomeLogicBits& MapBlockingArray() const noexcept { return mapBlockingArray; }

  // ---- conversions ----
  // Both 0 before any grid is sized.
  static int32_t LogicCol(int32_t logicIndex) noexcept { return LogicMaxCol != 0 ? logicIndex % LogicMaxCol : 0; }
  static int32_t LogicRow(int32_t logicIndex) noexcept { return LogicMaxCol != 0 ? logicIndex / LogicMaxCol : 0; }
  static int32_t LogicIndex(int32_t logicCol, int32_t logicRow) noexcept { return logicCol + logicRow * LogicMaxCol; }
  // True iff (logicCol, logicRow) lies on the grid.
  static bool IsInLogicGrid(int32_t logicCol, int32_t logicRow) noexcept {
    return logicCol >= 0 && logicCol < LogicMaxCol && logicRow >= 0 && logicRow < LogicMaxRow;
  }
  int32_t LogicToMap(int32_t logicIndex) const;
  int32_t MapToLTLogic(int32_t mapIndex) const;
  int32_t MapToMiddleLogic(int32_t mapIndex) const;
  int32_t MapToLogic(int32_t mapGrid, int32_t insideIndex) const;
  int32_t IndexOfInMapGrid(int32_t logicIndex) const;
  int32_t IndexOfInMapGrid(int32_t mapIndex, int32_t logicIndex) const;

  // ---- positions (view units) ----
  // Leaves `pos` unchanged when the cell's inside index is -1.
  void LogicPosition(int32_t logicIndex, Platform::Engine::Vector3& pos) const;
  // As LogicPosition plus z = (-ZV1_1(cell) - inside index) / 100000; all
  // three -999 for an inside index of -1. A null vector gets a new one.
  CommonLang::Ref<CVector3> LogicPos(int32_t logicPoint, CommonLang::Ref<CVector3> vector3 = nullptr) const;
  Platform::Engine::Vector3 LogicPos3(int32_t logicPoint) const;
  float LogicPosX(int32_t logicPoint) const { return LogicPos3(logicPoint).x; }
  float LogicPosY(int32_t logicPoint) const { return LogicPos3(logicPoint).y; }
  float LogicPosZ(int32_t logicPoint) const { return LogicPos3(logicPoint).z; }
  // Planar distances; the float maximum for an inside index of -1.
  float Distance(const Platform::Engine::Vector3& pos, int32_t logicPoint) const;
  float Distance(const CVector3& pos, int32_t logicPoint) const;
  float Distance(int32_t logicPoint1, int32_t logicPoint2) const;
  // The logic cell whose diamond holds the view position: the inverse of
  // LogicPos on every cell (floor, with the half-cell offset undone).
  int32_t PositionToLogic(float posX, float posY) const;
  int32_t PositionToLogic(const Platform::Engine::Vector3& pos) const { return PositionToLogic(pos.x, pos.y); }

  // ---- directions ----
  static ForceEnum GetForce(int32_t paddingLogicIndex) noexcept;
  static ForceEnum GetForce8(int32_t paddingCol, int32_t paddingRow) noexcept;
  static ForceEnum LogicGridGetForce(int32_t sourceLogicGrid, int32_t targetLogicGrid) noexcept;
  static int32_t GetOutsideH(int32_t index) noexcept { return (index >= 0 && index < 7 && index % 2 == 0) ? 10 : 14; }

  // ---- blocking ----
  void SetMapBlock(int32_t mapGridIndex, bool block);
  void OnlySetMapBlock(int32_t mapGridIndex, bool block) { mapBlockingArray.SetItem(mapGridIndex, block); }
  void SetLogicBlock(int32_t logicGridIndex, bool block) { logicBlockingArray->SetItem(logicGridIndex, block); }
  // Map bits of the area, then its logic bits minus the last passLogicCol
  // columns and passLogicRow rows, which stay as they were.
  void SetBuildingBlock(int32_t ltMapGrid, int32_t mapAreaCol, int32_t mapAreaRow, int32_t passLogicCol,
                        int32_t passLogicRow, bool block);
  bool IsMapBlockByMapGrid(int32_t mapGridIndex) const { return mapBlockingArray.Item(mapGridIndex); }
  bool IsMapBlockByMapGrid(int32_t mapGridCol, int32_t mapGridRow) const;
  bool IsMapBlockByLogicGrid(int32_t logicGridIndex) const;
  bool IsLogicBlockByLogicGrid(int32_t logicGridIndex) const { return logicBlockingArray->Item(logicGridIndex); }
  bool IsLogicBlockByMapGrid(int32_t mapGridIndex) const;
  // The first unblocked logic cell of the map cell, row by row, or -1.
  int32_t FindMapGridNotLogicBlockPoint(int32_t mapGrid) const;

  // ---- rings (cached by size and shared; callers must not change them) ----
  static const std::vector<int32_t>& GetOutsideLogicGrids(int32_t size);
  static void GetOutsideLogicGrids(int32_t size, std::vector<int32_t>& logicGrids);
  static const std::vector<int32_t>& GetOutsideMapGrids_8(int32_t size, const MapBasicData& basicData);
  static std::vector<int32_t>& GetAllOutsideMapGrids_8(std::vector<int32_t>& list, int32_t size,
                                                       const MapBasicData& basicData);
  // The ring at distance `size` as (column, row) steps, in the order of the
  // index offsets above.
  static const std::vector<Offset>& GetOutsideRing(int32_t size);

  // ---- searches (draws: the home's RandomRange over 0 .. count - 1) ----
  static int32_t GetDistance(int32_t logicIndex1, int32_t logicIndex2) noexcept;
  int32_t FindAroundMapGridCanMoveAndNoUserMapGrid(int32_t mapGrid, int32_t aroundSize);
  int32_t FindAroundMapGridCanMoveNotUserLogicGrid(int32_t mapGrid, int32_t aroundSize);
  int32_t FindCanMoveNotUserLogicGridByUnitForce(int32_t logicGrid, ForceEnum forceEnum, int32_t minSize,
                                                 int32_t maxSize);
  // Cells of the ring whose logic bit is set; with `isInBuilding` those whose
  // map cell it accepts are preferred.
  int32_t FindAroundLogicGridCanMoveLogicGrid(int32_t logicGrid, int32_t aroundSize,
                                              const std::function<bool(int32_t mapGrid)>& isInBuilding = {});
  int32_t GetNearstReachableLogicPoint(int32_t startLogicPoint, int32_t finalLogicPoint) const;

  // ---- routes ----
  // A free final cell is replaced by the nearest reachable one (-1: the
  // callback hears null at once); then the request goes to the home's route
  // component, whose answer comes later on the main thread.
  void FindMoveRoute(int32_t startLogicIndex, int32_t finalLogicIndex, RouteCallback callback, int32_t moveSpeed,
                     bool ignoralBlock);

 private:
  // The map cell (col, row) + step, or -1 off the map.
  int32_t MapStep(int32_t mapGrid, const Offset& step) const;
  // The logic cell + step, or -1 off the grid.
  static int32_t LogicStep(int32_t logicGrid, const Offset& step) noexcept;
  bool HasWorkerOnMapGrid(int32_t mapGrid) const;
  bool HasWorkerOnLogicGrid(int32_t logicGrid) const;
  int32_t Draw(int32_t count);

  PlayerHome* playerHome = nullptr;
  HomeLogicBits mapBlockingArray;
  std::shared_ptr<HomeLogicBits> logicBlockingArray = std::make_shared<HomeLogicBits>();
  std::shared_ptr<const HomeLogicBits> mSharedLogicBits = logicBlockingArray;
};
