#pragma once

// SceneHomeMap: the older home scene the map module loads at start, keeps
// as its home map and ticks through MapCtrl. It holds the "Homeland" map
// (shared with the newer home through the map loader's cache entry, never
// written), a HomeBaseLogic for its moving units, a logic grid of 3 x 3
// logic cells per map cell, a queue of unit route requests run one at a
// time, and its bound view behind IMapHomeObject.
//
// What happens at each step of entering, leaving and showing is decided by
// the hooks below, set from outside; an unset hook is skipped.
//
// Entering waits frame by frame for SetSuccess, but not for ever: after
// EnterWaitMaxFrames frames without it the routine logs, calls
// EnterMapFailHandler and ends without its finish action.
//
// Threading: main thread only, except that a route search reads the grid
// on a pool worker while the main thread waits for it. The grid keeps
// three locks: the blocking entries, the explore bits and the building
// occupation; no operation holds two at once.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game_utils/list_int_pool.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_scene_map_object.h"
#include "map_data/map_basic_data.h"
#include "map_data/ports/i_home_route_host.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

class HomeBaseLogic;
class HomeExpandData;
class LongBitArray;
class MapB2MBaseEvent;
class MapM2BBaseEvent;
class MapValueRes;
class UnitFindRouteTask;
namespace Platform::Lua {
class LuaTypeRegistry;
}

// The scene's bound view (MapHomeObject) as the scene reaches it.
class IMapHomeObject : public ISceneMapObject {
 public:
  using Color = Platform::Engine::Color;
  // HomeObjectFrameUpdateHandler(currentTime, intervalMS), when set.
  virtual void HomeObjectFrameUpdate(int64_t currentTime, int64_t intervalMS) = 0;
  // The view's leave handler HandlerOuterMap, when set.
  virtual void HandlerOuterMap() = 0;
  // Sets up the construction-range mesh's two colour masks into `expand`
  // and `self`.
  virtual void SetInitMapContructionAreaColors(std::vector<Color>& expand,
                                               std::vector<Color>& self) = 0;
};

class SceneHomeMap final : public IHomeSceneMap,
                           public IHomeRouteHost,
                           public std::enable_shared_from_this<SceneHomeMap> {
 public:
  using Color = Platform::Engine::Color;
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using ForceEnum = MapBasicData::ForceEnum;
  using SeedSource = std::function<int32_t()>;
  using FinishAction = std::function<void(std::shared_ptr<SceneHomeMap>)>;
  // Hands `scene` a view: calls `arrived` once the instance exists (on the
  // main thread, any later frame).
  using ViewLoader = std::function<void(
      SceneHomeMap& scene, std::function<void(std::shared_ptr<IMapHomeObject>)> arrived)>;

  static constexpr std::string_view TAG = "Homeland";
  static constexpr std::string_view PrefabPath = "Prefabs/Map/PlayerHomeMap";
  static constexpr int32_t LogicGridSize = 3;
  static constexpr std::string_view kLoadObjectRoutine = "LoadHomeMapObject";
  // The enter routines' bound: frames spent waiting for SetSuccess.
  static constexpr int32_t kEnterWaitMaxFrames = 900;
  // The view's mask constants.
  static constexpr int32_t CellToColorSize = 9;
  static constexpr Color InvalidColor{0, 0, 0, 0};
  static constexpr Color WhiteColor{1, 1, 1, 1};

  // Builds the scene over `valueRes` (its basic, expand and view data);
  // the logic outside the map. The grid is built by SetLogicSize.
  explicit SceneHomeMap(const std::shared_ptr<MapValueRes>& valueRes, SeedSource seed = {});
  ~SceneHomeMap() override;
  SceneHomeMap(const SceneHomeMap&) = delete;
  SceneHomeMap& operator=(const SceneHomeMap&) = delete;

  // ---- creation and loading ----
  // Loads the "Homeland" asset through the map loader (its cache first),
  // then on the main thread CreateSceneHomeMap. A failed load never calls
  // `finishAction`.
  static void LoadSceneHomeMap(std::function<void(int32_t)> progressAction,
                               FinishAction finishAction);
  // The scene over `valueRes` with its grid, then its view; then
  // finishAction(scene).
  static void CreateSceneHomeMap(const std::shared_ptr<MapValueRes>& valueRes,
                                 FinishAction finishAction);
  // Runs the view load as the keyed routine "LoadHomeMapObject". Without a
  // ViewLoader the scene goes without a view; a view that does not arrive
  // within kEnterWaitMaxFrames frames is given up (logged).
  static void CreateHomeMapObject(const std::shared_ptr<SceneHomeMap>& scene,
                                  FinishAction finishAction);
  // Decodes an expand block on a worker; `callback` runs on that worker.
  static void LoadExpandData(std::vector<uint8_t> expandBytes,
                             std::function<void(std::shared_ptr<HomeExpandData>)> callback);
  // The composition root's view maker (the view is a later layer).
  static inline ViewLoader MapObjectLoader;

  // ---- IHomeSceneMap ----
  void StartEnterServerMap(Action finishAction, Progress prgsAction) override;
  void StartEnterLocalMap(Action finishAction, Progress prgsAction) override;
  void StartOuterHomeMap(Action finishCallback) override;
  void ToForeGround() override;
  void ToBackGround() override;
  void ConfigLoadSuccess() override;
  AMapBaseLogic* Logic() override;
  void UpdateLogic(int64_t currentTime) override;
  void LateUpdateLogic(int64_t currentTime) override;
  ISceneMapObject* MapObject() override { return mMapObject.get(); }
  const MapViewData* ViewData() const override { return mViewData.get(); }

  void PerUpdateLogic(int64_t currentTime);
  int32_t RandomRange(int32_t min, int32_t max);
  void RecvB2MEvent(const std::shared_ptr<MapB2MBaseEvent>& evt);
  void SendM2BEvent(std::shared_ptr<MapM2BBaseEvent> evt);
  // Marks the enter complete; the enter routine then finishes.
  void SetSuccess() noexcept { EnterSuccess = true; }
  // The leave steps as a routine (also to run nested in another one).
  Platform::Engine::Routine OuterMap(Action finishCallback);
  // The logic leaves the map and the per-visit grid state is cleared.
  void OuterMapLogic();

  // ---- unit route requests ----
  using RouteCallback = std::function<void(bool found, ListInt route)>;
  void UnitFindRoute(int64_t unitId, int32_t startLogicPoint, int32_t finalLogicPoint,
                     RouteCallback resultCallback);
  // Gives the running request back to the pool, so the next can start.
  void FindRouteFinished();
  // Gives every queued request back without calling it.
  void OuterMapClearAllFindRouteTask();
  int32_t QueuedRouteCount() const noexcept {
    return static_cast<int32_t>(allFindRouteTask.size());
  }
  const std::shared_ptr<UnitFindRouteTask>& RunningTask() const noexcept { return runningTask; }

  // ---- fields and hooks ----
  HomeBaseLogic& BaseLogic() const noexcept { return *baseLogic; }
  const std::shared_ptr<MapBasicData>& BasicData() const noexcept { return mBasicData; }
  const std::shared_ptr<HomeExpandData>& ExpandData() const noexcept { return mExpandData; }
  IMapHomeObject* HomeObject() const noexcept { return mMapObject.get(); }
  void SetMapObject(std::shared_ptr<IMapHomeObject> view) { mMapObject = std::move(view); }
  int64_t LastUpdateTime() const noexcept { return lastUpdateTime; }
  int64_t IntervalTime() const noexcept { return intervalTime; }
  int32_t EnterProgress() const noexcept { return enterProgress; }

  bool IsLocal = false;
  bool EnterSuccess = false;
  int32_t EnterWaitMaxFrames = kEnterWaitMaxFrames;

  // The script layer's hooks; the scene calls them through copies, so one
  // may replace itself.
  using HandlerLoadMap = std::function<void()>;
  using HandlerEnterServerMap = std::function<void()>;
  using HandlerEnterLocalMap = std::function<void()>;
  using HandlerOuterMap = std::function<void()>;
  using HandlerEnterServerMapStep = std::function<bool()>;
  using HandlerHomeMapToForeGround = std::function<void()>;
  using HandlerHomeMapToBackGround = std::function<void()>;
  using HandlerConfigLoadedSuccess = std::function<void()>;
  using HandlerCanMoveablePoint = std::function<bool(int32_t logicPoint)>;

  std::function<void(const std::shared_ptr<MapB2MBaseEvent>&)> RecvB2MEventHandler;
  HandlerEnterServerMap EnterServerMapHandler;
  HandlerEnterLocalMap EnterLocalMapHandler;
  HandlerOuterMap OuterMapHandler;
  HandlerHomeMapToForeGround HomeMapToForeGroundHandler;
  HandlerHomeMapToBackGround HomeMapToBackGroundHandler;
  HandlerConfigLoadedSuccess ConfigLoadedSuccessHandler;
  // Held for the script layer; the scene never calls these three.
  HandlerCanMoveablePoint CanMoveablePointHandler;
  HandlerLoadMap LoadMapHandler;
  HandlerEnterServerMapStep EnterServerMapStepHandler;
  // Called when an enter routine gives up waiting for SetSuccess.
  std::function<void()> EnterMapFailHandler;

  // ---- the logic grid ----
  // Builds the grid from the map data (once per scene).
  void SetLogicSize();

  int32_t LogicMaxCol = 0, LogicMaxRow = 0;
  float LogicGridW = 0, LogicGridH = 0, LogicGridHW = 0, LogicGridHH = 0;
  std::array<int32_t, 9> logicGridModel{};
  std::array<int32_t, 8> OutsideLogicPoint_8_{};
  std::array<std::array<int32_t, 2>, 8> OutsideLogicColRow_8{};
  std::array<int32_t, 8> OutSideMapPoint_8{};
  std::array<std::array<int32_t, 2>, 8> OutSideMapColRow_8{};
  std::unordered_map<int32_t, std::vector<int32_t>> AllOutsideLogicPoints;
  // Mask width in pixels (the view's MapColorMaxCols).
  int32_t MapColorMaxCols = 0;
  std::vector<Color> MapConstructionAreaColors_expand;
  std::vector<Color> MapConstructionAreaColors_self;

  // Conversions.
  int32_t ToLogicIndex(int32_t col, int32_t row) const noexcept { return col + row * LogicMaxCol; }
  int32_t LogicGridToPoint(int32_t logicCol, int32_t logicRow) const noexcept {
    return ToLogicIndex(logicCol, logicRow);
  }
  int32_t LogicCol(int32_t p) const noexcept { return LogicMaxCol != 0 ? p % LogicMaxCol : 0; }
  int32_t LogicRow(int32_t p) const noexcept { return LogicMaxCol != 0 ? p / LogicMaxCol : 0; }
  int32_t MapToLTLogic(int32_t mapPoint) const noexcept;
  int32_t MapToMiddleLogic(int32_t mapPoint) const noexcept {
    return MapToLTLogic(mapPoint) + logicGridModel[4];
  }
  // -1 (logged) for `subGrid` outside 0..8.
  int32_t MapToLogic(int32_t mapPoint, int32_t subGrid) const;
  int32_t LogicToMap(int32_t p) const noexcept;
  int32_t IndexOfInMapPoint(int32_t p) const noexcept;
  int32_t ManhatonLengthLogicPoint(int32_t p1, int32_t p2) const noexcept;
  static int32_t ManhatonLengthLogicPoint(int32_t col1, int32_t row1, int32_t col2,
                                          int32_t row2) noexcept;
  bool IsAroundLogicPoint(int32_t p1, int32_t p2) const noexcept;
  ForceEnum GetForce(int32_t delta) const noexcept;

  // View positions.
  float LogicGridToPosX(int32_t col, int32_t row) const noexcept;
  float LogicGridToPosY(int32_t col, int32_t row) const noexcept;
  float LogicPointToPosX(int32_t p) const noexcept {
    return LogicGridToPosX(LogicCol(p), LogicRow(p));
  }
  float LogicPointToPosY(int32_t p) const noexcept {
    return LogicGridToPosY(LogicCol(p), LogicRow(p));
  }
  // -999 when the sub index of `p` cannot be found (index -1 looks it up).
  float LogicPosX(int32_t p, int32_t index = -1) const noexcept;
  float LogicPosY(int32_t p, int32_t index = -1) const noexcept;
  float LogicPosZ(int32_t p, int32_t index = -1) const noexcept;
  // Unchanged `v` when the sub index is not found.
  void LogicPos(int32_t p, Vector2& v) const noexcept;
  void LogicPos(int32_t p, Vector3& v) const noexcept;
  void LogicPos(int32_t col, int32_t row, Vector2& v) const noexcept {
    LogicPos(ToLogicIndex(col, row), v);
  }
  void LogicPos(int32_t col, int32_t row, Vector3& v) const noexcept {
    LogicPos(ToLogicIndex(col, row), v);
  }
  void LogicLocalPos(int32_t p, Vector2& v) const noexcept;
  int32_t PositionToLogicCol(float x, float y) const noexcept;
  int32_t PositionToLogicRow(float x, float y) const noexcept;
  int32_t PositionToLogic(float x, float y) const noexcept {
    return PositionToLogicCol(x, y) + LogicMaxCol * PositionToLogicRow(x, y);
  }

  // Blocking. The route host's reads answer false for a logic index
  // outside the grid.
  bool IsMapBlock(int32_t mapPoint) const noexcept;
  bool IsLogicPointBlocked(int32_t col, int32_t row) const noexcept;
  bool IsLogicBlock(int32_t p) const;
  void SetMapBlockToLogicBlock(int32_t mapPoint, bool block, int32_t passCols, int32_t passRows);
  void SetLTMapPointRangeToLogicBlock(int32_t mapPoint, int32_t cols, int32_t rows,
                                      int32_t passLogicCol, int32_t passLogicRow, bool block);
  void SetOccupation(int32_t ltMapPoint, int32_t cols, int32_t rows, int32_t passLogicCols,
                     int32_t passLogicRows, bool isBlock);
  bool IsOccupation(int32_t mapPoint) const;
  // Whether the map cell has a hole entry, and its value.
  bool HasHoleEntry(int32_t mapPoint, bool& holeBlock) const;

  // Exploration.
  bool IsMapPointExplore(int32_t mapPoint) const;
  void SetMapPointExplore(int32_t mapPoint);
  void SetExploreByBlockIndex(int32_t blockIndex);

  // Occupation sets.
  void AppendUnitOccupyPoint(int32_t p) { unitOccupyLogicPoints.insert(p); }
  void RemoveUnitOccupyPoint(int32_t p) { unitOccupyLogicPoints.erase(p); }
  bool IsUnitOccupy(int32_t p) const { return unitOccupyLogicPoints.count(p) != 0; }
  bool IsBuildingSelfOccupy(int32_t p) const { return LogicBuildingSelfOccupy.count(p) != 0; }
  bool IsOtherOccupy(int32_t p) const { return LogicOtherOccupy.count(p) != 0; }
  bool IsIgnoralBlock(int32_t p) const { return IgnoralBlockLogicPoint.count(p) != 0; }
  bool IsEmptyPoint(int32_t mapPoint) const { return EmptyPoints.count(mapPoint) != 0; }
  bool IsConfigBlock(int32_t p) const { return LogicConfigBlock.count(p) != 0; }
  void SetBuildingOccupyArea(int32_t ltLogicPoint, int32_t w, int32_t h, int32_t expandSize,
                             bool isOccupy);
  void SetOtherOccupyArea(int32_t ltLogicPoint, int32_t w, int32_t h, bool isOccupy);

  // Free random cells; lists come from and go back to ListIntPool.
  ListInt FindMoveableRandomLogicPointsInRangeByLogicPoint(int32_t p, int32_t rangeSize,
                                                           int32_t limitLength);
  int32_t FindMoveableRandomLogicPointInRangeByLogicPoint(int32_t p, int32_t rangeSize,
                                                          int32_t limitLength);
  ListInt FindMoveableRandomLogicPointsInRange(int32_t cMapPoint, int32_t rangeSize,
                                               int32_t limitLength);
  int32_t FindMoveableRandomLogicPointInRange(int32_t cMapPoint, int32_t rangeSize,
                                              int32_t limitLength);

  // Construction-area colour masks (pixel x + MapColorMaxCols * y; writes
  // outside a mask are dropped).
  void SetMapConstructionAreaColors(std::vector<Color> expandColors, std::vector<Color> selfColors);
  void SetMapConstructionAreaColorByLogicPoint(std::vector<Color>& colors, int32_t col, int32_t row,
                                               bool isOccupy) const;
  void SetMapConstructionAreaColorBottom(std::vector<Color>& colors, int32_t col,
                                         int32_t row) const;
  void SetMapConstructionAreaColorRight(std::vector<Color>& colors, int32_t col, int32_t row) const;
  void SetConstructionAreaToMapAreaColor(std::vector<Color>& colors, int32_t ltLogicPoint,
                                         int32_t w, int32_t h, bool isOccupy) const;

  // ---- IHomeRouteHost ----
  const std::array<int32_t, 8>& OutsideLogicPoint_8() const override {
    return OutsideLogicPoint_8_;
  }
  int32_t GetOutsideG(int32_t index) const override;
  bool IsLogicPointBlocked(int32_t p) const override;
  bool IsLogicPointExplore(int32_t p) const override;
  bool IsMoveablePoint(int32_t p) const override;

 private:
  friend class SceneHomeMapSteps;

  bool InLogicGrid(int32_t p) const noexcept { return p >= 0 && p < LogicMaxCol * LogicMaxRow; }
  // Not blocked, explored, not under a building, not reserved by a unit.
  bool IsFreeLogicCell(int32_t p) const;
  // The first enter step.
  void BeginEnter(bool local);
  void StepFindRoute();
  void PaintPixel(std::vector<Color>& colors, int32_t x, int32_t y, const Color& color) const;

  std::unique_ptr<HomeBaseLogic> baseLogic;
  std::shared_ptr<MapBasicData> mBasicData;
  std::shared_ptr<HomeExpandData> mExpandData;
  std::shared_ptr<MapViewData> mViewData;
  std::shared_ptr<IMapHomeObject> mMapObject;
  int64_t lastUpdateTime = 0;
  int64_t intervalTime = 0;
  int32_t enterProgress = 0;
  std::deque<std::shared_ptr<UnitFindRouteTask>> allFindRouteTask;
  std::shared_ptr<UnitFindRouteTask> runningTask;

  // Grid state; each lock guards the set named beside it.
  mutable std::mutex mBlockLock;  // blockLogicPoints, unblockMapPointIsHoleBlock
  std::unordered_map<int32_t, bool> blockLogicPoints;
  std::unordered_map<int32_t, bool> unblockMapPointIsHoleBlock;
  mutable std::mutex mExploreLock;  // ExploreArray
  std::unique_ptr<LongBitArray> ExploreArray;
  mutable std::mutex mOccupationLock;  // BuildingOccupation
  std::unordered_set<int32_t> BuildingOccupation;
  std::unordered_set<int32_t> EmptyPoints;
  std::unordered_set<int32_t> unitOccupyLogicPoints;
  std::unordered_set<int32_t> LogicBuildingSelfOccupy;
  std::unordered_set<int32_t> LogicOtherOccupy;
  std::unordered_set<int32_t> LogicConfigBlock;
  std::unordered_set<int32_t> IgnoralBlockLogicPoint;
};

// Scripts reach the scene as "Game.GameMap.SceneHomeMap" (also as
// GameModuleMap's HomeMap): its hooks (a function installs, nil
// uninstalls; hook types SceneHomeMap::HandlerLoadMap ...
// HandlerCanMoveablePoint), the enter flags and progress, SetSuccess, the
// enter, leave and show operations and the unit route requests. Script
// hooks are dropped when the script state is replaced.
void RegisterSceneHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
