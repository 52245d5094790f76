#pragma once

// SceneStageMap: the model of the personal stage map ("GameMap/PlayerStage").
// It holds the map's static data (shared with the map loader's cache), a
// StageBaseLogic, one explore bit per cell, two route-search queues and
// its view (StageMapObject). The stage's game rules live in the script
// layer: the model loads, enters and leaves the map in routines run on the
// map driver (MapCtrl), runs the logic tick, answers cell queries and
// calls the script layer's hooks at fixed moments.
//
// Entries check their required hooks before they start (a missing one is
// logged and the entry refused), and a server entry whose venture reply
// never comes ends after EnterVentureTimeOutSeconds with a logged error:
// otherwise one missing hook or one lost reply would leave the map
// unenterable until restart.
//
// Threading: main thread only, except that ClientFindRoute's zone search
// reads the model on a pool worker while the main thread waits for it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "map/ports/i_stage_scene_map.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/stage_find_route_task.h"
#include "map_data/stage_find_route_task_12.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class LongBitArray;
class MapB2MBaseEvent;
class MapBasicData;
class MapM2BBaseEvent;
class MapValueRes;
class PlayerPersonalStageData;
class StageBaseLogic;
class StageMapObject;
namespace gamepb {
class VentureUser;
}

// Scratch record of the nearest-point queries.
struct ParamNearestPoint {
  int32_t pCol = 0, pRow = 0;
  int32_t tempCol = 0, tempRow = 0, tempL = 0;
  int32_t minpoint = -1;
  int32_t minL = 2147483647;
  bool valid = false;
  void Reset() noexcept { *this = ParamNearestPoint{}; }
};

class SceneStageMap final : public IStageSceneMap,
                            public IStageRouteHost,
                            public std::enable_shared_from_this<SceneStageMap> {
 public:
  using FinishAction = std::function<void(std::shared_ptr<SceneStageMap>)>;
  using HandlerFindRouteCallback = StageFindRouteTask::HandlerFindRouteCallback;
  using HandlerFindRouteResult = StageFindRouteTask_12::HandlerFindRouteResult_12;
  using SeedSource = std::function<int32_t()>;
  // Asks the stage data for the venture info; `received` runs once it is in.
  using VentureInfoRequest = std::function<void(PlayerPersonalStageData& data, Action received)>;

  static constexpr int32_t ViewBlockSize = 5;
  static constexpr std::string_view PrefabPath = "Prefabs/Map/PlayerStageMap";
  static constexpr std::string_view kLoadObjectRoutine = "LoadStageMapObject";
  static constexpr float kEnterVentureTimeOutSeconds = 30;
  static constexpr int32_t kLoadObjectWaitMaxFrames = 900;

  // How long a server entry waits for the venture info (unscaled seconds).
  static inline float EnterVentureTimeOutSeconds = kEnterVentureTimeOutSeconds;
  // How many frames the view load waits for its object.
  static inline int32_t LoadObjectWaitMaxFrames = kLoadObjectWaitMaxFrames;
  // The server entry's venture request; empty means the stage data's
  // RequestVentureInfo.
  static inline VentureInfoRequest RequestVentureInfo;
  static void ResetForTests();

  // The model over a loaded map; the logic starts outside the map.
  explicit SceneStageMap(const std::shared_ptr<MapValueRes>& valueRes, SeedSource seed = {});
  ~SceneStageMap() override;
  SceneStageMap(const SceneStageMap&) = delete;
  SceneStageMap& operator=(const SceneStageMap&) = delete;

  // ---- loading ----
  // Reads "PlayerStage" through the map loader, cuts the view blocks and,
  // on the main thread, CreateSceneStageMap. A failed read is logged and
  // never calls `finishAction`.
  static void LoadSceneStageMap(Progress progressAction, FinishAction finishAction);
  // The model over `valueRes` with its explore array, then its view.
  static void CreateSceneStageMap(const std::shared_ptr<MapValueRes>& valueRes,
                                  FinishAction finishAction);
  // Starts the keyed routine "LoadStageMapObject": the view's template
  // through the map frame's asset loader under MapMain::CacheRoot, its
  // set-up, then finishAction(stageMap). Without a cache root or a routine
  // host the model goes without a view (logged).
  static void CreateStageMapObject(const std::shared_ptr<SceneStageMap>& stageMap,
                                   FinishAction finishAction);
  static void LoadExpandData(std::vector<uint8_t> expandBytes,
                             std::function<void(std::shared_ptr<StageExpandData>)> callback);

  // ---- IStageSceneMap ----
  void StartEnterServerMap(Action finishAction, Progress prgsAction) override;
  void StartEnterLocalMap(Action finishAction, Progress prgsAction) override;
  void StartOuterStageMap(Action callback) override;
  void ToForeGround() override;
  void ToBackGround() override;
  void ConfigLoadSuccess() override;
  AMapBaseLogic* Logic() override;
  void PerUpdateLogic(int64_t currentTime) override;
  void UpdateLogic(int64_t currentTime) override;
  void LateUpdateLogic(int64_t currentTime) override;
  IStageSceneMapObject* MapObject() override;
  // The stage data hands on the pushes it held while the entry loaded
  // (its TodoCacheS2C, run on the map driver).
  void ServerEnterFinished() override;
  const MapViewData* ViewData() const override { return mViewData.get(); }

  // ---- entry and leave ----
  // The leave steps as a routine (also to run nested in another one).
  Platform::Engine::Routine OuterMap(Action finishCallback);
  // The immediate part of leaving.
  void OuterMapLogic();

  // ---- logic ----
  void SendM2BEvent(std::shared_ptr<MapM2BBaseEvent> evt);
  void RecvB2MEvent(const std::shared_ptr<MapB2MBaseEvent>& evt);
  int32_t RandomRange(int32_t min, int32_t max);
  bool RandomPercent(int32_t value) const;

  // ---- cell queries ----
  bool IsExplore(int32_t point) const;
  bool IsExplore(int32_t col, int32_t row) const;
  // True when any cell of the list is explored.
  bool IsExplore(const std::vector<int32_t>& points) const;
  bool IsLock(int32_t point) const override { return !IsExplore(point); }
  bool IsLock(int32_t col, int32_t row) const { return !IsExplore(col, row); }
  bool IsOccupied(int32_t index) const override;
  bool IsOccupied(int32_t col, int32_t row) const;
  bool IsNotBlockAndExploreMapPoint(int32_t point) const {
    return !IsOccupied(point) && IsExplore(point);
  }
  const LongBitArray* ExploreArray() const noexcept { return exploreArray.get(); }
  // The map data's block bits (set: not enterable); null without a block layer.
  const LongBitArray* BlockArray() const noexcept;

  // Explore updates: a null list or array, or an empty set, changes nothing.
  void ViewSetExploreGrids(const std::vector<int32_t>* list);
  void ViewSetExploreGridsByArray(const std::vector<int32_t>* array);
  void ViewSetExploreGridsByHashSet(const std::unordered_set<int32_t>* set);
  void ResetMap();
  void ResetAllExplore();

  // ---- route searches ----
  // Zone search on a pool worker while the caller waits; `handlerCallback`
  // (required) gets the result.
  void ClientFindRoute(int64_t teamUnitId, int32_t startPoint, int32_t finalPoint,
                       bool ignoralInExplore, const HandlerFindRouteCallback& handlerCallback);
  // Queued searches; one of each kind starts per logic tick (LateUpdateLogic).
  void ClientFindRouteAsync(int64_t teamUnitId, int32_t startPoint, int32_t finalPoint,
                            bool ignoralInExplore, HandlerFindRouteCallback handlerCallback);
  // The result goes back to its pool after `callback`: copy what you keep.
  void ClientFindRoute_12Async(int64_t unitId, int32_t startPoint, int32_t finalPoint,
                               HandlerFindRouteResult callback);
  void LogicStartFindRoute();
  // Forgets the running searches (they still answer), drops the queued
  // ones (they never answer).
  void OuterMapClearFindRouteTasks();
  int32_t QueuedFindRouteCount() const noexcept { return static_cast<int32_t>(allFindTask.size()); }
  int32_t QueuedFindRoute12Count() const noexcept {
    return static_cast<int32_t>(allFindTask_12.size());
  }
  const std::shared_ptr<StageFindRouteTask>& RunningFindRoute() const noexcept { return task; }
  const std::shared_ptr<StageFindRouteTask_12>& RunningFindRoute12() const noexcept {
    return task12;
  }

  // ---- point queries ----
  // `finalIndex` when free, else the nearest free cell within 5 rings
  // (Manhattan distance, first of a tie), else -1. `startIndex` is unused.
  int32_t GetNearestReachableIndex(int32_t startIndex, int32_t finalIndex) const;
  int32_t GetFinalPoint(int32_t startPoint, int32_t finalPoint) const {
    return GetNearestReachableIndex(startPoint, finalPoint);
  }
  // The area cell nearest `point` that is free and explored; -1 for none.
  int32_t GetNearestPointInListArea(int32_t point, const std::vector<int32_t>& areaPoint);
  int32_t GetNearestPointInHashArea(int32_t point, const std::unordered_set<int32_t>& areaPoint);

  // ---- IStageRouteHost ----
  const MapBasicData* BasicData() const override { return mBasicData.get(); }
  const StageExpandData* ExpandData() const override;
  bool IsValidMapPoint(int32_t point, bool ignoralInExplore) const override;
  // ChapterAreaIsOpendHandler's answer.
  bool IsOpenedStageArea(int32_t areaId) const override;

  // ---- fields ----
  const std::shared_ptr<MapBasicData>& SharedBasicData() const noexcept { return mBasicData; }
  const std::shared_ptr<MapViewData>& SharedViewData() const noexcept { return mViewData; }
  StageBaseLogic& BaseLogic() const noexcept { return *baseLogic; }
  StageMapObject* StageObject() const noexcept;
  void SetStageObject(StageMapObject* view);
  int32_t EnterProgress() const noexcept { return enterProgress; }
  // The number of the latest server entry.
  int32_t ServerEntryId() const noexcept { return serverEntryId; }
  ParamNearestPoint NearestPointParam;

  int64_t CurrentMS = 0;
  bool IsLocal = false;
  bool EnterSuccess = false;
  bool IsEnterServerMap = false;

  // The script layer's hooks. Required: EnterServerMapStepHandler and
  // EnterLocalMapHandler (checked before an entry starts), the
  // foreground, background and config hooks (an unset one throws to the
  // caller) and ChapterAreaIsOpendHandler.
  std::function<void(const std::shared_ptr<gamepb::VentureUser>&)> EnterServerMapHandler;
  std::function<bool()> EnterServerMapStepHandler;
  Action EnterLocalMapHandler;
  Action OuterMapHandler;
  Action StageMapToForeGroundHandler;
  Action StageMapToBackGroundHandler;
  Action ConfigLoadedSuccessHandler;
  std::function<void(const std::shared_ptr<MapB2MBaseEvent>&)> RecvB2MEventHandler;
  std::function<bool(int32_t areaId)> ChapterAreaIsOpendHandler;
  // Held for the script layer; the model never calls them.
  Action LoadMapHandler;
  std::function<void(const std::vector<int32_t>&)> ExplorePointsByListHandler;
  std::function<void(const std::vector<int32_t>&)> ExplorePointsByArrayHandler;
  std::function<void(const std::unordered_set<int32_t>&)> ExplorePointsByHashSetHandler;

 private:
  friend class SceneStageMapSteps;

  // Runs `routine` on the map driver; logged and dropped (false) without
  // one.
  static bool StartOnDriver(Platform::Engine::Routine routine, const char* name);
  // `run`, with `held` kept alive until it ends.
  template <class Held>
  static Platform::Engine::Routine KeepAlive([[maybe_unused]] std::shared_ptr<Held> held,
                                             Platform::Engine::Routine run) {
    co_await std::move(run);
  }
  template <class Cells>
  void SetExploreCells(const Cells& cells);
  template <class Cells>
  int32_t NearestOpenCell(int32_t point, const Cells& cells);

  std::unique_ptr<StageBaseLogic> baseLogic;
  std::shared_ptr<MapBasicData> mBasicData;
  std::shared_ptr<MapViewData> mViewData;
  std::unique_ptr<LongBitArray> exploreArray;
  Platform::Engine::Handle<StageMapObject> mMapObject;
  int32_t enterProgress = 0;
  // Each server entry's number, so a finished older one leaves a newer
  // one's flag alone.
  int32_t serverEntryId = 0;
  std::deque<std::shared_ptr<StageFindRouteTask_12>> allFindTask_12;
  std::deque<std::shared_ptr<StageFindRouteTask>> allFindTask;
  std::shared_ptr<StageFindRouteTask> task;
  std::shared_ptr<StageFindRouteTask_12> task12;
};
