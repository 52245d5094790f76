/*
 * Carries the stage map model from loading through entry and per-frame logic to leaving. Loading
 * prepares the map data, creates the model on the main thread, then lets a routine fetch the
 * prefab view; the model is handed over even if the view never comes. Entering and leaving are
 * coroutines on the map driver that lock the model again after each frame's wait. A server entry
 * is identified by a flag and a number, so leaving or a newer entry makes the old routine stop.
 * Cell queries combine the model's own explored bits with the map data's blocked bits.
 */
#include "stage/scene_stage_map.h"

#include <algorithm>
#include <string>
#include <utility>

#include "account/data_main.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/long_bit_array.h"
#include "game_utils/loom.h"
#include "game_utils/transform_helper.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map/stage_base_logic.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "map_view/basic_layer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/stage_map_object.h"

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// The model's frame-stepped routines. Each holds the model weakly and looks
// again after every frame, so a dropped model ends them.
class SceneStageMapSteps {
 public:
  static Routine EnterServer(std::weak_ptr<SceneStageMap> weak, int32_t entryId,
                             IStageSceneMap::Action finishAction,
                             IStageSceneMap::Progress prgsAction);
  static Routine EnterLocal(std::weak_ptr<SceneStageMap> weak, IStageSceneMap::Action finishAction,
                            IStageSceneMap::Progress prgsAction);
  static Routine Outer(std::weak_ptr<SceneStageMap> weak, IStageSceneMap::Action finishCallback);
  static Routine LoadObject(std::shared_ptr<SceneStageMap> stageMap,
                            SceneStageMap::FinishAction finishAction);
  static Routine ViewEnter(SceneStageMap& stageMap);
  // Progress is stored before it is reported, because the entry loops read it back to work out the
  // next value. An empty progress callback is allowed.
  static void Report(SceneStageMap& stageMap, const IStageSceneMap::Progress& prgsAction,
                     int32_t value) {
    stageMap.enterProgress = value;
    if (prgsAction) prgsAction(value);
  }
};

namespace {

// Unscaled, so the wait for the server is measured in real time even when game time is slowed or
// paused. Without a driver a frame counts as 0 s.
float StageMapFrameSeconds() {
  MapCtrl* ctrl = MapCtrl::Instance();
  return ctrl != nullptr ? ctrl->GetSceneObject().GetRuntime().UnscaledDeltaTime() : 0.0f;
}

// Clears the server-entry flag however the entry routine ends (finished,
// timed out, a hook that throws, the driver stopped), unless a newer entry
// has started meanwhile.
class StageServerEntryFlag {
 public:
  StageServerEntryFlag(std::weak_ptr<SceneStageMap> weak, int32_t entryId)
      : weak(std::move(weak)), entryId(entryId) {}
  // Not copyable: a copy's destructor would clear the flag while the entry is still running.
  StageServerEntryFlag(const StageServerEntryFlag&) = delete;
  StageServerEntryFlag& operator=(const StageServerEntryFlag&) = delete;
  ~StageServerEntryFlag();
  bool Current(const SceneStageMap& stageMap) const;

 private:
  std::weak_ptr<SceneStageMap> weak;
  int32_t entryId;
};

}  // namespace

// Takes a plain reference, so the caller must hold a shared pointer to the model for the whole
// co_await. With no view it ends at once and the entry goes on without one.
Routine SceneStageMapSteps::ViewEnter(SceneStageMap& stageMap) {
  StageMapObject* view = stageMap.StageObject();
  if (view == nullptr) co_return;
  // The engine frees a destroyed view at the end of its frame; keep it
  // while its routine runs.
  const std::shared_ptr<Platform::Engine::EngineObject> keep = view->shared_from_this();
  co_await view->EnterMapAsync();
}

// Runs in stages: ask for the venture info, wait for the reply, let the view enter, poll the step
// handler until it reports true, then call the finish action a frame later. Early exits do not
// call the finish action.
Routine SceneStageMapSteps::EnterServer(std::weak_ptr<SceneStageMap> weak, int32_t entryId,
                                        IStageSceneMap::Action finishAction,
                                        IStageSceneMap::Progress prgsAction) {
  StageServerEntryFlag flag(weak, entryId);
  auto received = std::make_shared<bool>(false);
  {
    // Locked inside a block so that the strong reference is gone before the wait; otherwise this
    // routine would keep a dropped model alive.
    const auto self = weak.lock();
    if (self == nullptr) co_return;
    self->baseLogic->EnterMap();
    self->enterProgress = 0;
    if (DataMain::PlayerPersonalStageData == nullptr)
      DataMain::PlayerPersonalStageData = std::make_shared<PlayerPersonalStageData>(self.get());
    // A reply after a time-out only sets the flag of a routine long gone.
    auto onReceived = [received] { *received = true; };
    // When set, the static hook takes the place of the real request. Whichever is used must call
    // the callback, or the wait below runs into its time-out.
    if (SceneStageMap::RequestVentureInfo)
      SceneStageMap::RequestVentureInfo(*DataMain::PlayerPersonalStageData, std::move(onReceived));
    else
      DataMain::PlayerPersonalStageData->RequestVentureInfo(std::move(onReceived));
  }
  float waited = 0;
  while (!*received) {
    {
      const auto self = weak.lock();
      if (self == nullptr || !flag.Current(*self)) co_return;
      // Climbs by 3 a frame and holds at 15 until the reply comes: 3, 6, 9, 12, 15, 15.
      Report(*self, prgsAction, std::min(self->enterProgress + 3, 15));
    }
    co_await NextFrame{};
    waited += StageMapFrameSeconds();
    // The reply is tested again after the frame, so one that arrives in the very frame the limit
    // is reached still counts.
    if (!*received && waited >= SceneStageMap::EnterVentureTimeOutSeconds) {
      // A lost reply must not hold the map for good.
      Fun::LogErr("SceneStageMap EnterServerMap: no venture info after " + std::to_string(waited) +
                  " s; the entry ends");
      // Ending here destroys the flag object, which clears IsEnterServerMap and lets a later entry
      // start.
      co_return;
    }
  }
  {
    const auto self = weak.lock();
    if (self == nullptr || !flag.Current(*self)) co_return;
    Report(*self, prgsAction, 15);
    // The lock is held across this wait, since ViewEnter works on a reference to the model.
    co_await ViewEnter(*self);
  }
  if (const auto self = weak.lock()) {
    if (self->EnterServerMapHandler) {
      // Read afresh, as the shared data may have been replaced or cleared while the view was
      // entering; the handler gets null when there is none.
      const auto& data = DataMain::PlayerPersonalStageData;
      self->EnterServerMapHandler(data != nullptr ? data->StageInfo() : nullptr);
    }
  } else {
    co_return;
  }
  while (true) {
    {
      const auto self = weak.lock();
      if (self == nullptr || !flag.Current(*self)) co_return;
      // Polled once a frame. Meanwhile progress climbs from 15 by 3 to 99, then stays at 100, so a
      // reported 100 does not mean the entry is done; EnterSuccess does.
      if (self->EnterServerMapStepHandler()) {
        self->EnterSuccess = true;
        Report(*self, prgsAction, 100);
        break;
      }
      Report(*self, prgsAction, std::min(self->enterProgress + 3, 100));
    }
    co_await NextFrame{};
  }
  co_await NextFrame{};
  // Checked once more after the extra frame, so a leave during that frame keeps the finish action
  // from running.
  const auto self = weak.lock();
  if (self == nullptr || !flag.Current(*self)) co_return;
  // Called without a test because StartEnterServerMap refuses an empty one. IsEnterServerMap is
  // still set here and clears when the routine ends, so another server entry started from inside
  // the finish action is ignored.
  finishAction();
}

// Unlike the server entry, the handler runs first and the view enters last. The routine waits
// until EnterSuccess is set from outside it, for instance by the handler.
Routine SceneStageMapSteps::EnterLocal(std::weak_ptr<SceneStageMap> weak,
                                       IStageSceneMap::Action finishAction,
                                       IStageSceneMap::Progress prgsAction) {
  {
    const auto self = weak.lock();
    if (self == nullptr) co_return;
    self->baseLogic->EnterMap();
    self->enterProgress = 0;
    self->EnterLocalMapHandler();
  }
  while (true) {
    {
      const auto self = weak.lock();
      if (self == nullptr) co_return;
      // Tested before the first wait, so a handler that succeeds at once costs no frame here.
      if (self->EnterSuccess) break;
      Report(*self, prgsAction, std::min(self->enterProgress + 1, 100));
    }
    co_await NextFrame{};
  }
  {
    const auto self = weak.lock();
    if (self == nullptr) co_return;
    co_await ViewEnter(*self);
    Report(*self, prgsAction, 100);
  }
  co_await NextFrame{};
  // Nothing of the model is used after this point, so knowing that it still exists is enough.
  if (weak.expired()) co_return;
  finishAction();
}

// Spreads the leave over three frames: first the model's own state, then the leave handler, then
// the view and the finish callback. If the model is dropped on the way, the rest is skipped, the
// callback included.
Routine SceneStageMapSteps::Outer(std::weak_ptr<SceneStageMap> weak,
                                  IStageSceneMap::Action finishCallback) {
  if (const auto self = weak.lock())
    self->OuterMapLogic();
  else
    co_return;
  co_await NextFrame{};
  if (const auto self = weak.lock()) {
    if (self->OuterMapHandler) self->OuterMapHandler();
  } else {
    co_return;
  }
  co_await NextFrame{};
  const auto self = weak.lock();
  if (self == nullptr) co_return;
  // Looked up only now, because the view may have gone during the two frames before. The callback
  // below runs with or without it.
  if (StageMapObject* view = self->StageObject()) {
    if (BasicLayer* layer = view->GetBasicLayer()) layer->ClearBind();
    if (view->HandlerOuterMap) view->HandlerOuterMap();
  }
  if (finishCallback) finishCallback();
}

// Holds the model strongly, so it lives at least until the finish action has received it.
Routine SceneStageMapSteps::LoadObject(std::shared_ptr<SceneStageMap> stageMap,
                                       SceneStageMap::FinishAction finishAction) {
  Platform::Engine::SceneObject* cache = MapMain::CacheRoot.Get();
  if (cache == nullptr) {
    Fun::LogErr("SceneStageMap: the map cache root is gone; the stage map goes without its view");
    finishAction(stageMap);
    if (CoroutineMgr* routines = CoroutineMgr::Instance())
      routines->StopKeyCor(SceneStageMap::kLoadObjectRoutine);
    co_return;
  }
  // The map frame's loader; a loader of this routine's own stands in while
  // no map frame exists (tools, tests).
  std::shared_ptr<AssetLoader> ownLoader;
  AssetLoader* loader =
      MapMain::Instance() != nullptr ? MapMain::Instance()->FrameAssetLoader() : nullptr;
  if (loader == nullptr) {
    ownLoader = std::make_shared<AssetLoader>();
    loader = ownLoader.get();
  }
  // Shared with the load callback, so an object that arrives after this routine has given up is
  // written to memory that still exists.
  auto made = std::make_shared<AssetLoader::GameObject>();
  loader->LoadGameObjectASync(
      SceneStageMap::PrefabPath, Platform::Engine::HandleOf(&cache->GetTransform()),
      [made](AssetLoader::GameObject object) { *made = std::move(object); });
  StageMapObject* view = nullptr;
  // Looks for the object before testing the limit, so an arrival on the last frame is accepted.
  // With a limit of 2 it looks three times and waits two frames.
  for (int32_t waited = 0; view == nullptr; ++waited) {
    if (Platform::Engine::SceneObject* object = made->Get()) {
      // The loaded object takes the cache root's layer.
      TransformHelper::SetLayer(object->GetTransform(), cache->GetLayer());
      view = object->GetComponent<StageMapObject>().Get();
      // A prefab that lacks the component gets one added.
      if (view == nullptr) view = object->AddComponent<StageMapObject>().Get();
      if (view != nullptr) break;
    }
    if (waited >= SceneStageMap::LoadObjectWaitMaxFrames) {
      Fun::LogErr("SceneStageMap view " + std::string(SceneStageMap::PrefabPath) +
                  " did not arrive");
      break;
    }
    co_await NextFrame{};
  }
  if (view != nullptr) {
    const std::shared_ptr<Platform::Engine::EngineObject> keep = view->shared_from_this();
    // Linked before the view's own setup is awaited, so code running during that setup can already
    // reach the view through the model.
    stageMap->SetStageObject(view);
    co_await view->SetSceneStageMap(stageMap);
  }
  // Reached with or without a view, so whoever receives the model must allow for a null
  // StageObject.
  finishAction(stageMap);
  // Stops this very routine by its key, so it must stay the last step, after the finish action.
  if (CoroutineMgr* routines = CoroutineMgr::Instance())
    routines->StopKeyCor(SceneStageMap::kLoadObjectRoutine);
}

namespace {

// Clears the flag only for its own entry. If entry 1 was ended by a leave and entry 2 has since
// begun, entry 1's destructor sees number 2 and leaves the flag set.
StageServerEntryFlag::~StageServerEntryFlag() {
  if (const auto self = weak.lock())
    if (Current(*self)) self->IsEnterServerMap = false;
}

// Leaving clears the flag and a new entry raises the number, so either one makes an older routine
// stop at its next check.
bool StageServerEntryFlag::Current(const SceneStageMap& stageMap) const {
  return stageMap.IsEnterServerMap && stageMap.ServerEntryId() == entryId;
}

}  // namespace

// ---- construction and loading ----

bool SceneStageMap::StartOnDriver(Routine routine, const char* name) {
  // Without a driver the routine is dropped unstarted and false is returned, so a caller that has
  // already set state must undo it.
  MapCtrl* ctrl = MapCtrl::Instance();
  if (ctrl == nullptr) {
    Fun::LogErr(std::string("SceneStageMap ") + name + ": no map driver");
    return false;
  }
  ctrl->StartRoutine(std::move(routine), name);
  return true;
}

// Restores the static settings, which are shared by all models and would otherwise carry over from
// one test to the next.
void SceneStageMap::ResetForTests() {
  EnterVentureTimeOutSeconds = kEnterVentureTimeOutSeconds;
  LoadObjectWaitMaxFrames = kLoadObjectWaitMaxFrames;
  RequestVentureInfo = nullptr;
}

// Expects both the basic and the view data to be present; LoadSceneStageMap checks this before it
// gets here. The explored bits are sized from the map's cell and column counts.
SceneStageMap::SceneStageMap(const std::shared_ptr<MapValueRes>& valueRes, SeedSource seed)
    : baseLogic(std::make_unique<StageBaseLogic>(std::move(seed))),
      mBasicData(valueRes->basicData),
      mViewData(valueRes->viewData),
      exploreArray(
          std::make_unique<LongBitArray>(mBasicData->TotalCells(), mBasicData->MaxCols())) {
  baseLogic->InitMap(mBasicData);
  // The logic lives and dies with the model.
  baseLogic->SetEventDispatch(
      [this](const std::shared_ptr<MapB2MBaseEvent>& evt) { RecvB2MEvent(evt); });
}

SceneStageMap::~SceneStageMap() = default;

void SceneStageMap::LoadSceneStageMap(Progress progressAction, FinishAction finishAction) {
  LoadMapFile::LoadPlayerStageMapByThread(
      [finishAction = std::move(finishAction)](const std::string&,
                                               std::shared_ptr<MapValueRes> valueRes) {
        // On a failed load only the log tells of it: the finish action is not called.
        if (valueRes == nullptr || valueRes->basicData == nullptr ||
            valueRes->viewData == nullptr) {
          Fun::LogErr("SceneStageMap: the map " + std::string(LoadMapFile::StageKey) +
                      " did not load");
          return;
        }
        // Blocks are built before the hand-over to the main thread, so the model is never created
        // from view data that lacks them.
        valueRes->viewData->CreateAllBlocks(valueRes->basicData, ViewBlockSize);
        Loom::RunOrQueueOnMainThread(
            [valueRes, finishAction] { CreateSceneStageMap(valueRes, finishAction); });
      },
      std::move(progressAction));
}

void SceneStageMap::CreateSceneStageMap(const std::shared_ptr<MapValueRes>& valueRes,
                                        FinishAction finishAction) {
  CreateStageMapObject(std::make_shared<SceneStageMap>(valueRes), std::move(finishAction));
}

// The view needs both a routine host and a cache root to hang under. If either is missing, the
// finish action runs at once, before this returns, instead of from the routine.
void SceneStageMap::CreateStageMapObject(const std::shared_ptr<SceneStageMap>& stageMap,
                                         FinishAction finishAction) {
  CoroutineMgr* routines = CoroutineMgr::Instance();
  if (routines == nullptr || MapMain::CacheRoot.Get() == nullptr) {
    Fun::LogErr(
        "SceneStageMap: no routine host or map cache root; the stage map goes without its view");
    finishAction(stageMap);
    return;
  }
  routines->StarCor(kLoadObjectRoutine,
                    SceneStageMapSteps::LoadObject(stageMap, std::move(finishAction)));
}

void SceneStageMap::LoadExpandData(std::vector<uint8_t> expandBytes,
                                   std::function<void(std::shared_ptr<StageExpandData>)> callback) {
  StageExpandData::Load(std::move(expandBytes), std::move(callback));
}

// Null until a view has been set, so callers test the result each time rather than keep the
// pointer.
StageMapObject* SceneStageMap::StageObject() const noexcept {
  return mMapObject.Get();
}

void SceneStageMap::SetStageObject(StageMapObject* view) {
  mMapObject = Platform::Engine::HandleOf(view);
}

IStageSceneMapObject* SceneStageMap::MapObject() {
  return StageObject();
}

void SceneStageMap::ServerEnterFinished() {
  // A local copy, so the same object is used throughout even if the global pointer changes, and it
  // is passed along with its routine.
  const std::shared_ptr<PlayerPersonalStageData> data = DataMain::PlayerPersonalStageData;
  if (data != nullptr) StartOnDriver(KeepAlive(data, data->TodoCacheS2C()), "TodoCacheS2C");
}

// Null when the map has no expand data or when the data is of another type.
const StageExpandData* SceneStageMap::ExpandData() const {
  return dynamic_cast<const StageExpandData*>(mBasicData->ExpandData.get());
}

// ---- entry and leave ----

void SceneStageMap::StartEnterServerMap(Action finishAction, Progress prgsAction) {
  // A second start during a running entry is dropped silently, and its finish action is not
  // called.
  if (IsEnterServerMap) return;
  // Refused up front: a missing hook found halfway would strand the entry.
  if (!EnterServerMapStepHandler || !finishAction) {
    Fun::LogErr(
        !finishAction
            ? "SceneStageMap StartEnterServerMap: no finish action; refused"
            : "SceneStageMap StartEnterServerMap: EnterServerMapStepHandler is not set; refused");
    return;
  }
  // All of this is set before the routine starts, because the routine compares the flag and the
  // number with its own to see whether it is still current.
  IsLocal = false;
  EnterSuccess = false;
  IsEnterServerMap = true;
  ++serverEntryId;
  // An entry that never starts must not keep later ones out.
  if (!StartOnDriver(SceneStageMapSteps::EnterServer(weak_from_this(), serverEntryId,
                                                     std::move(finishAction), std::move(prgsAction)),
                     "EnterServerMap"))
    IsEnterServerMap = false;
}

// Both callables are checked here because the routine calls them without a test. The progress
// callback may be empty.
void SceneStageMap::StartEnterLocalMap(Action finishAction, Progress prgsAction) {
  if (!EnterLocalMapHandler || !finishAction) {
    Fun::LogErr(!finishAction
                    ? "SceneStageMap StartEnterLocalMap: no finish action; refused"
                    : "SceneStageMap StartEnterLocalMap: EnterLocalMapHandler is not set; refused");
    return;
  }
  IsLocal = true;
  EnterSuccess = false;
  StartOnDriver(SceneStageMapSteps::EnterLocal(weak_from_this(), std::move(finishAction),
                                               std::move(prgsAction)),
                "EnterLocalMap");
}

// Without a driver only a log line results: the map is not left and the callback is not called.
void SceneStageMap::StartOuterStageMap(Action callback) {
  StartOnDriver(OuterMap(std::move(callback)), "OuterMap");
}

// Hands back the routine unstarted on the driver, for callers that run the leave inside a sequence
// of their own.
Routine SceneStageMap::OuterMap(Action finishCallback) {
  return SceneStageMapSteps::Outer(weak_from_this(), std::move(finishCallback));
}

void SceneStageMap::OuterMapLogic() {
  // A server entry still under way sees the cleared flag at its next check and ends without its
  // finish action.
  IsEnterServerMap = false;
  baseLogic->OuterMap();
  OuterMapClearFindRouteTasks();
  // Exploration does not carry over: the next entry starts with no cell explored.
  exploreArray->Clear();
}

// Needs its handler to be set beforehand, as do ToBackGround and ConfigLoadSuccess below.
void SceneStageMap::ToForeGround() {
  StageMapToForeGroundHandler();
}

void SceneStageMap::ToBackGround() {
  StageMapToBackGroundHandler();
}

void SceneStageMap::ConfigLoadSuccess() {
  ConfigLoadedSuccessHandler();
}

// ---- logic ----

AMapBaseLogic* SceneStageMap::Logic() {
  return baseLogic.get();
}

// The logic steps before the view, here and in the two updates below, so the view works from this
// frame's state. A model without a view still runs its logic.
void SceneStageMap::PerUpdateLogic(int64_t currentTime) {
  baseLogic->PerUpdate(currentTime);
  if (StageMapObject* view = StageObject()) view->PerUpdateLogic();
}

void SceneStageMap::UpdateLogic(int64_t currentTime) {
  baseLogic->Update(currentTime);
  if (StageMapObject* view = StageObject()) view->UpdateLogic(currentTime);
}

void SceneStageMap::LateUpdateLogic(int64_t currentTime) {
  baseLogic->LateUpdate(currentTime);
  // Route searches start after the logic's late update and before the view's.
  LogicStartFindRoute();
  if (StageMapObject* view = StageObject()) view->LateUpdateLogic();
}

void SceneStageMap::SendM2BEvent(std::shared_ptr<MapM2BBaseEvent> evt) {
  baseLogic->RecvMapEvent(std::move(evt));
}

// Events that come while no handler is set are dropped.
void SceneStageMap::RecvB2MEvent(const std::shared_ptr<MapB2MBaseEvent>& evt) {
  if (RecvB2MEventHandler) RecvB2MEventHandler(evt);
}

int32_t SceneStageMap::RandomRange(int32_t min, int32_t max) {
  return baseLogic->RandomRange(min, max);
}

bool SceneStageMap::RandomPercent(int32_t value) const {
  return baseLogic->RandomPercent(value);
}

// ---- cell queries ----

bool SceneStageMap::IsExplore(int32_t point) const {
  return exploreArray->Item(point);
}

bool SceneStageMap::IsExplore(int32_t col, int32_t row) const {
  return exploreArray->Item(col, row);
}

// True as soon as one of the cells is explored; an empty list gives false.
bool SceneStageMap::IsExplore(const std::vector<int32_t>& points) const {
  return std::any_of(points.begin(), points.end(), [this](int32_t p) { return IsExplore(p); });
}

const LongBitArray* SceneStageMap::BlockArray() const noexcept {
  return mBasicData->allMapCells.blockArray.get();
}

// With a block array, a set bit means occupied. Without one, every cell inside the map is free and
// only cells outside it count as occupied.
bool SceneStageMap::IsOccupied(int32_t index) const {
  const LongBitArray* block = BlockArray();
  return block != nullptr ? block->Item(index) : !mBasicData->IsInMap(index);
}

bool SceneStageMap::IsOccupied(int32_t col, int32_t row) const {
  const LongBitArray* block = BlockArray();
  return block != nullptr ? block->Item(col, row)
                          : !mBasicData->IsInMap(mBasicData->ToIndex(col, row));
}

// Only sets bits, so exploring the same cell twice is harmless; clearing is done for the whole map
// at once. The three public forms below ignore a null container.
template <class Cells>
void SceneStageMap::SetExploreCells(const Cells& cells) {
  for (const int32_t cell : cells) exploreArray->SetItem(cell, true);
}

void SceneStageMap::ViewSetExploreGrids(const std::vector<int32_t>* list) {
  if (list != nullptr) SetExploreCells(*list);
}

void SceneStageMap::ViewSetExploreGridsByArray(const std::vector<int32_t>* array) {
  if (array != nullptr) SetExploreCells(*array);
}

void SceneStageMap::ViewSetExploreGridsByHashSet(const std::unordered_set<int32_t>* set) {
  if (set != nullptr) SetExploreCells(*set);
}

void SceneStageMap::ResetMap() {
  exploreArray->Clear();
}

void SceneStageMap::ResetAllExplore() {
  exploreArray->Clear();
}

// The map test comes first, so the bit arrays are only asked about cells inside the map. A free
// but unexplored cell gives false, or true when ignoralInExplore is set.
bool SceneStageMap::IsValidMapPoint(int32_t point, bool ignoralInExplore) const {
  return mBasicData->IsInMap(point) && !IsOccupied(point) && (ignoralInExplore || IsExplore(point));
}

bool SceneStageMap::IsOpenedStageArea(int32_t areaId) const {
  if (!ChapterAreaIsOpendHandler) {
    // Asked from a route search, possibly on a worker: an exception there
    // would be lost, so a closed area is the answer.
    Fun::LogErr("SceneStageMap IsOpenedStageArea: ChapterAreaIsOpendHandler is not set");
    return false;
  }
  // Runs on the asking thread, so the handler must cope with being called from a route search's
  // worker.
  return ChapterAreaIsOpendHandler(areaId);
}
