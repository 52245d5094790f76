// The flows that load the home map file, load or show the view, enter a
// server or the local home, reload after the data changed and leave.
// Every wait for the server or the view is bounded: a flow that gives up
// ends without its finish action (the fail hook has been told) and lets
// its key go, so it can be started again.
//
// A nested routine that takes arguments is made first and then awaited by
// name: GCC destroys the temporaries of an awaited full-expression twice
// when the routine is stopped while it waits.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/local_data_manager.h"
#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "home/home_owner_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "map/frame/i_map_basic_layer.h"
#include "map/frame/map_main.h"
#include "map/map_event_dispatch.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"

using Platform::Engine::NextFrame;

namespace {

constexpr int32_t kFlowsWaitProgressStep = 3;
// Reaching the cap takes ten frames: 3, 6, 9 and so on up to 30. It stays below 32, the first
// value EnterServerMap reports after the download, so the bar never steps back.
constexpr int32_t kFlowsWaitProgressMax = 30;
constexpr float kFlowsLocalCameraScale = 1.2f;

void FlowsResetFollow() {
  if (LocalDataManager::Instance != nullptr) LocalDataManager::Instance->ResetFollow();
}

void FlowsEnableMapCamera() {
  if (MapMain* root = MapMain::Instance()) root->MapCameraEnabled(true);
}

void FlowsScaleToNormal(IHomeMapView& view) {
  if (IMapBasicLayer* layer = view.BasicLayer()) layer->ScaleToNormal(false, 0);
}

// A model entered straight after its map file load has no components yet;
// without its grid no worker finds a work position, so the entry makes
// them as the data load does.
void FlowsReadyModel(PlayerHome& home) {
  // The block component marks a model that is already set up. SyncServerInfo and
  // LoadLocalFileAndShow set it up themselves, and the test keeps an entry after them from doing
  // it a second time.
  if (home.HomeBlockComp() != nullptr) return;
  home.InitMapComp();
  home.InitMap();
}

// The loader's view with its camera layer set up over the model; null
// (logged, the fail hook told) when there is none.
std::shared_ptr<IHomeMapView> FlowsMakeView(PlayerHomeMap& map) {
  PlayerHome* home = map.GetPlayerHome();
  // An unset loader, a missing model and a loader that returns null all end in the same logged
  // failure.
  std::shared_ptr<IHomeMapView> view =
      PlayerHomeMap::ObjectLoader && home != nullptr ? PlayerHomeMap::ObjectLoader(map) : nullptr;
  if (view == nullptr) {
    Fun::LogErr("PlayerHomeMap: the view " + std::string(PlayerHomeMap::PrefabPath) +
                " did not load");
    if (map.EnterMapFailHandler) map.EnterMapFailHandler();
    return nullptr;
  }
  // Only begins the camera layer; MakeReadyView waits until the view says it is ready. Callers
  // should not load or show the view before that.
  view->InitCameraLayer(*home, home->GetMapViewData().get());
  return view;
}

// Every building, worker, chest and fishing-spot view, in that order.
Platform::Engine::Routine FlowsCreateAllViews(PlayerHomeMap& map,
                                              std::shared_ptr<IHomeMapView> view) {
  // A fill that lacks its model part returns early without ending this chain, so the later ones
  // still run. The controller is held by reference only, so the caller has to keep it alive until
  // the last fill is done.
  Platform::Engine::Routine buildings = map.CreateAllBuildings(view);
  co_await std::move(buildings);
  Platform::Engine::Routine workers = map.CreateAllWorkers(view);
  co_await std::move(workers);
  Platform::Engine::Routine chests = map.CreateAllCleanChest(view);
  co_await std::move(chests);
  Platform::Engine::Routine spots = map.CreateAllFishingSpots(view);
  co_await std::move(spots);
}

// Marks the end of a keyed flow. A flow that ends within its start keeps
// its key held (the key takes the handle only after the first step), so
// its starter lets the key go.
bool FlowsHasMap(const PlayerHome* home) {
  // LoadPlayerHomeMapFile sets playerHome before its file has loaded and leaves it set on failure,
  // so the grid, not the model pointer, tells whether the load worked.
  return home != nullptr && home->GetMapBasicData() != nullptr;
}

}  // namespace

// ---- map file and server data ----

void PlayerHomeMap::StartLoadMapFile(Action loadOver) {
  // Ends an earlier load first; two running at once would each replace playerHome under the other.
  StopKeyed(kLoadMapFileKey);
  StartKeyedFlow(kLoadMapFileKey, LoadFile(std::move(loadOver)));
}

PlayerHomeMap::Routine PlayerHomeMap::LoadPlayerHomeMapFile() {
  // Withdraws the old model's queue before that model is replaced, so the route thread is not left
  // with the task of a home the controller has let go. The new queue is handed over at the end.
  HandRouteQueue(false);
  auto home = std::make_shared<PlayerHome>();
  home->isLocal = isLocal;
  playerHome = home;
  // The callback holds the model weakly, so a result that arrives after the model is gone is
  // ignored. A null result writes nothing, which leaves the grid null for the check below.
  std::weak_ptr<PlayerHome> weakHome = home;
  Routine mapLoad = LoadMapFile::LoadHomeMapByCoroutine(
      [weakHome](const std::string& /*key*/, std::shared_ptr<MapValueRes> result) {
        auto live = weakHome.lock();
        if (live == nullptr || result == nullptr) return;
        live->SetMapBasicData(result->basicData);
        live->SetMapViewData(result->viewData);
      });
  co_await std::move(mapLoad);
  if (home->GetMapBasicData() == nullptr) {
    // The callers see the missing map and end.
    Fun::LogErr("PlayerHomeMap: the map " + std::string(LoadMapFile::HomeKey) + " did not load");
    if (EnterMapFailHandler) EnterMapFailHandler();
    co_return;
  }
  // View data is optional: without it the atlases are skipped and the load goes on.
  if (const auto& viewData = home->GetMapViewData()) {
    Routine atlases = MapResource::Instance().LoadAtlasList(viewData->atlasList);
    co_await std::move(atlases);
  }
  co_await home->LoadHomeAllAreaGrids();
  OnInit();
  // Handed over only after the area grids are loaded and OnInit has run, so the route thread does
  // not get a half-built home.
  HandRouteQueue(true);
}

// The two list requests are sent only from the reply to the first request, and each sets its own
// flag: 0 for buildings, 1 for workers. The flags are shared with the callbacks, so a reply that
// comes after the waiting flow gave up still writes to live memory.
void PlayerHomeMap::StartDownload(const std::shared_ptr<std::array<bool, 2>>& received) {
  (*received)[0] = false;
  (*received)[1] = false;
  HomeData().RequestAllBuildingList([received] {
    // Fetched again rather than captured, since the store may have been dropped and remade before
    // the reply came.
    PlayerHomeData& store = HomeData();
    store.StartRequestBuildingList([received] { (*received)[0] = true; });
    store.StartRequestWorkerList([received] { (*received)[1] = true; });
  });
}

PlayerHomeMap::Routine PlayerHomeMap::LoadFile(Action loadOver) {
  // Keeps the controller alive while this routine waits; the nested routines use this and have no
  // hold of their own at this level.
  const auto keep = weak_from_this().lock();
  co_await LoadPlayerHomeMapFile();
  // The failure has already been logged and the hook told, so the flow only releases its key.
  // loadOver is not called.
  if (!FlowsHasMap(playerHome.get())) {
    StopKeyed(kLoadMapFileKey);
    co_return;
  }
  // Registered before the requests go out, so the listeners are in place when the server answers.
  RegistS2CListener();
  auto received = std::make_shared<std::array<bool, 2>>();
  StartDownload(received);
  bool ok = false;
  Routine download = WaitBounded([received] { return (*received)[0] && (*received)[1]; },
                                 "the home data download", ok);
  co_await std::move(download);
  if (!ok) {
    StopKeyed(kLoadMapFileKey);
    co_return;
  }
  // Runs only when both lists have arrived, because the fills inside read them from the store.
  co_await SyncServerInfo(GameAccount::PlayerID);
  if (loadOver) loadOver();
  StopKeyed(kLoadMapFileKey);
}

PlayerHomeMap::Routine PlayerHomeMap::SyncServerInfo(int64_t playerId) {
  if (playerHome == nullptr) co_return;
  const std::shared_ptr<PlayerHome> home = playerHome;
  home->SetActive(true);
  home->Owner()->Set(playerId);
  // Components and grid have to exist before the loads below, which file buildings, workers and
  // events into them.
  home->InitMapComp();
  home->InitMap();
  // Set before LoadBuildings, which compares finish times with this clock to choose between
  // Working and Idle.
  home->InitCurrentTimeMS(TimeHelper::ServerTime());
  HandRouteQueue(true);
  co_await LoadBuildings();
  co_await LoadWorkers();
  co_await LoadHomeEvents();
  co_await LoadFishingSpots();
  co_await LoadTravelMerchant();
  co_await HomeData().TodoCacheS2C();
  // Chests are loaded only once the store has been marked as having received them; otherwise this
  // step is left out and the load still completes.
  if (HomeData().receiveEventChestComplete) co_await LoadEventChests();
  // Set after the last fill, so a true value means the model is filled, not merely created.
  isLoaded = true;
  home->SetCurrent(centerPos);
}

// ---- views ----

void PlayerHomeMap::LocalShow(int32_t centerPos, Action loadOverAction) {
  // The parameter hides the field of the same name, hence the explicit this. The value is kept
  // because the show routines centre on it after their waits.
  this->centerPos = centerPos;
  // With no view yet, both the map file and the view are loaded; otherwise the existing view is
  // shown again at the new position.
  if (Object() == nullptr) {
    StopKeyed(kLoadLocalFileKey);
    StartKeyedFlow(kLoadLocalFileKey, LoadLocalFileAndShow(std::move(loadOverAction)));
    return;
  }
  if (playerHome != nullptr) playerHome->SetCurrent(centerPos);
  FlowsResetFollow();
  StopKeyed(kShowObjectKey);
  StartKeyed(kShowObjectKey, ShowPlayerHomeObject(homeMapObject, std::move(loadOverAction)));
}

PlayerHomeMap::Routine PlayerHomeMap::LoadLocalFileAndShow(Action loadOverAction) {
  const auto keep = weak_from_this().lock();
  co_await LoadPlayerHomeMapFile();
  if (!FlowsHasMap(playerHome.get())) {
    StopKeyed(kLoadLocalFileKey);
    co_return;
  }
  const std::shared_ptr<PlayerHome> home = playerHome;
  home->SetActive(true);
  home->Owner()->Set(0);
  home->SetCurrent(centerPos);
  home->InitMapComp();
  home->InitMap();
  home->InitCurrentTimeMS(TimeHelper::ServerTime());
  HandRouteQueue(true);
  // The nested routine releases kLoadObjectKey, not the key this flow runs under, and it returns
  // normally when the view fails. That is why this flow's own key is released after it in either
  // case.
  Routine show = LoadPlayerHomeObject(std::move(loadOverAction));
  co_await std::move(show);
  StopKeyed(kLoadLocalFileKey);
}

PlayerHomeMap::Routine PlayerHomeMap::MakeReadyView(ViewRef& ready) {
  // Cleared first, so that null after the await means failure on each path. The failure has been
  // reported by then, and callers need only stop.
  ready = nullptr;
  ViewRef view = FlowsMakeView(*this);
  if (view == nullptr) co_return;
  homeMapObject = view;
  bool ok = false;
  // The condition holds its own reference to the view, so the view stays alive through the wait
  // even if homeMapObject is changed meanwhile.
  Routine layer =
      WaitBounded([view] { return view->IsCameraLayerReady(); }, "the camera layer", ok);
  co_await std::move(layer);
  if (ok) ready = std::move(view);
}

PlayerHomeMap::Routine PlayerHomeMap::LoadPlayerHomeObject(Action loadOverAction) {
  const auto keep = weak_from_this().lock();
  ViewRef view;
  // MakeReadyView writes its result into the local view by reference, so it must be awaited to its
  // end before view is read.
  Routine ready = MakeReadyView(view);
  co_await std::move(ready);
  if (view == nullptr) {
    StopKeyed(kLoadObjectKey);
    co_return;
  }
  Routine show = ShowPlayerHomeObject(view, std::move(loadOverAction));
  co_await std::move(show);
  StopKeyed(kLoadObjectKey);
}

PlayerHomeMap::Routine PlayerHomeMap::ShowPlayerHomeObject(ViewRef view, Action loadOverAction) {
  const auto keep = weak_from_this().lock();
  if (view == nullptr) co_return;
  FlowsEnableMapCamera();
  FlowsResetFollow();
  // An empty view is loaded, bound and filled from the model. One that already has content only
  // gets its scale and layer reset, which avoids creating each building and worker view twice.
  if (view->IsEmpty()) {
    view->Dispose();
    co_await view->Load();
    // Bound before the fill, so the view knows its controller by the time the first building or
    // worker is appended.
    SetPlayerHomeObject(view);
    FlowsScaleToNormal(*view);
    CheckLayer(MapCameraSize());
    Routine fill = FlowsCreateAllViews(*this, view);
    co_await std::move(fill);
  } else {
    FlowsScaleToNormal(*view);
    CheckLayer(MapCameraSize());
  }
  // Done on each show, not just the first, so touch input works on the layer of the view being
  // shown. A missing root or touch core skips it.
  if (MapMain* root = MapMain::Instance())
    if (root->TouchFingerCore() != nullptr)
      root->TouchFingerCore()->SetMapBasicLayer(view->BasicLayer());
  // Centred after the fill, using the field rather than a parameter, so a position stored during
  // the waits is the one that counts.
  if (playerHome != nullptr) playerHome->SetCurrent(centerPos);
  Routine show = view->HomeObjShow(std::move(loadOverAction));
  co_await std::move(show);
}

void PlayerHomeMap::StartLoadObject(Action finishAction) {
  StartKeyedFlow(kLoadHomeMapObjectKey, LoadHomeObject(std::move(finishAction)));
}

PlayerHomeMap::Routine PlayerHomeMap::LoadHomeObject(Action finishAction) {
  const auto keep = weak_from_this().lock();
  // Stops before MakeReadyView would overwrite homeMapObject with a second view. This path ends
  // without waiting, which is the case StartKeyedFlow covers by releasing the key again.
  if (Object() != nullptr) {
    StopKeyed(kLoadHomeMapObjectKey);
    co_return;
  }
  ViewRef view;
  Routine ready = MakeReadyView(view);
  co_await std::move(ready);
  if (view == nullptr) {
    StopKeyed(kLoadHomeMapObjectKey);
    co_return;
  }
  co_await view->Load();
  if (playerHome != nullptr) co_await playerHome->LoadHomeAllAreaGrids();
  SetPlayerHomeObject(view);
  // Only the fishing spots are created here; this flow does not add buildings, workers or chests
  // to the view.
  Routine spots = CreateAllFishingSpots(view);
  co_await std::move(spots);
  if (finishAction) finishAction();
  StopKeyed(kLoadHomeMapObjectKey);
}

void PlayerHomeMap::SetPlayerHomeObject(ViewRef view) {
  homeMapObject = std::move(view);
  // The view gets a plain pointer to the controller, so it must not use it after the controller is
  // gone. Passing null just clears the held view.
  if (homeMapObject != nullptr) homeMapObject->SetPlayerHomeMap(this);
}

PlayerHomeMap::Routine PlayerHomeMap::SetPlayerHomeObject(ViewRef view, Action loadOverAction) {
  const auto keep = weak_from_this().lock();
  if (view == nullptr) co_return;
  // The rebuild starts by emptying the view, which may be the very one already held; without this
  // the fill would add its items on top of the old ones.
  view->Dispose();
  homeMapObject = view;
  FlowsScaleToNormal(*view);
  CheckLayer(MapCameraSize());
  co_await view->Load();
  // Bound after loading but before the fill, the same order ShowPlayerHomeObject keeps.
  view->SetPlayerHomeMap(this);
  Routine fill = FlowsCreateAllViews(*this, view);
  co_await std::move(fill);
  Routine show = view->HomeObjShow(std::move(loadOverAction));
  co_await std::move(show);
}

PlayerHomeMap::Routine PlayerHomeMap::ReloadHomeMapObject(Action loadOverAction) {
  // Passes a copy of the held reference, so the view outlives the rebuild even if the field
  // changes. With no view the rebuild ends at once and loadOverAction is not run.
  Routine rebuild = SetPlayerHomeObject(homeMapObject, std::move(loadOverAction));
  co_await std::move(rebuild);
}

// ---- entering ----

void PlayerHomeMap::ReportProgress(int32_t progress, const ProgressAction& action) {
  // The value is stored even without a callback, because the download wait works out its next step
  // from it.
  enterProgress = progress;
  if (action) action(progress);
}

void PlayerHomeMap::StartEnterServerHomeMap(Action finishAction,
                                            ProgressAction enterProgressAction) {
  // Set ahead of the flow because LoadPlayerHomeMapFile copies it into each model it makes.
  isLocal = false;
  if (auto hook = Delegate_OpenAtmosphere) hook();
  ConfigTools::SetHomelandHandlerPlayerHomeMap(weak_from_this().lock());
  StartKeyedFlow(kEnterServerKey,
                 EnterServerMap(std::move(finishAction), std::move(enterProgressAction)));
}

PlayerHomeMap::Routine PlayerHomeMap::EnterServerMap(Action finishAction,
                                                     ProgressAction enterProgressAction) {
  const auto keep = weak_from_this().lock();
  // Starts again from 0, so a second entry does not begin at the 100 left by the first.
  enterProgress = 0;
  RegistS2CListener();
  co_await NextFrame{};
  auto received = std::make_shared<std::array<bool, 2>>();
  StartDownload(received);
  bool ok = false;
  // The bar climbs while the data downloads, one step a frame.
  Routine download = WaitBounded(
      [this, received, &enterProgressAction] {
        if ((*received)[0] && (*received)[1]) return true;
        ReportProgress(std::min(enterProgress + kFlowsWaitProgressStep, kFlowsWaitProgressMax),
                       enterProgressAction);
        return false;
      },
      "the home data download", ok);
  co_await std::move(download);
  if (!ok) {
    StopKeyed(kEnterServerKey);
    co_return;
  }
  co_await HomeData().TodoCacheS2C();
  // Entering does not load a map; it needs the model an earlier file load left behind. The check
  // comes after the waits, during which the model could have been replaced or dropped.
  if (playerHome == nullptr) {
    Fun::LogErr("PlayerHomeMap: no home model to enter");
    if (EnterMapFailHandler) EnterMapFailHandler();
    StopKeyed(kEnterServerKey);
    co_return;
  }
  const std::shared_ptr<PlayerHome> home = playerHome;
  FlowsReadyModel(*home);
  home->SetActive(true);
  // Restarted before the fills, since LoadFishingSpots sends its spots as map events.
  if (MapEventDispatch* dispatch = home->GetMapEventDispatch()) dispatch->ReStart();
  home->SetCurrent(centerPos);
  home->Owner()->Set(GameAccount::PlayerID);
  home->InitCurrentTimeMS(TimeHelper::ServerTime());
  ReportProgress(32, enterProgressAction);
  ReportProgress(42, enterProgressAction);
  // From here each fill is followed by a fixed progress value. The values mark the steps finished,
  // not the time taken or the number of items.
  co_await LoadBuildings();
  ReportProgress(58, enterProgressAction);
  co_await LoadWorkers();
  ReportProgress(68, enterProgressAction);
  co_await LoadHomeEvents();
  ReportProgress(78, enterProgressAction);
  co_await LoadFishingSpots();
  ReportProgress(88, enterProgressAction);
  co_await LoadTravelMerchant();
  ReportProgress(98, enterProgressAction);
  if (HomeData().receiveEventChestComplete) co_await LoadEventChests();
  ReportProgress(100, enterProgressAction);
  isLoaded = true;
  // The view is told only after isLoaded is set, so code it calls sees a finished home. Object()
  // is asked for at this point because a view may have appeared or gone during the fills.
  if (IHomeMapView* view = Object()) view->OnEnterMapSuccess(false);
  if (finishAction) finishAction();
  StopKeyed(kEnterServerKey);
}

void PlayerHomeMap::StartEnterLocalHomeMap(int32_t cameraPos, MapAction action,
                                           ProgressAction enterProgressAction, float cameraScale) {
  isLocal = true;
  ConfigTools::SetHomelandHandlerPlayerHomeMap(weak_from_this().lock());
  HomeData().SetHomelandLv(1);
  // The routine holds the controller while it runs.
  Action finish = [this, action = std::move(action)] {
    if (action) action(*this);
  };
  StartKeyedFlow(kEnterLocalKey,
                 EnterLocalMap(cameraPos, std::move(enterProgressAction), cameraScale, std::move(finish)));
}

PlayerHomeMap::Routine PlayerHomeMap::EnterLocalMap(int32_t cameraPos,
                                                    ProgressAction enterProgressAction,
                                                    float cameraScale, Action finish) {
  const auto keep = weak_from_this().lock();
  centerPos = cameraPos;
  // Nothing has waited yet at this point, so a missing model ends the flow inside its start, and
  // StartKeyedFlow then lets the key go.
  if (playerHome == nullptr) {
    Fun::LogErr("PlayerHomeMap: no home model to enter");
    if (EnterMapFailHandler) EnterMapFailHandler();
    StopKeyed(kEnterLocalKey);
    co_return;
  }
  const std::shared_ptr<PlayerHome> home = playerHome;
  FlowsReadyModel(*home);
  home->SetActive(true);
  if (MapEventDispatch* dispatch = home->GetMapEventDispatch()) dispatch->ReStart();
  home->Owner()->Set(GameAccount::PlayerID);
  home->InitCurrentTimeMS(TimeHelper::ServerTime());
  ReportProgress(42, enterProgressAction);
  // No download comes first: the fills use whatever the store already holds. Fishing spots, the
  // travel merchant and event chests are not loaded on the local path.
  co_await LoadBuildings();
  ReportProgress(58, enterProgressAction);
  co_await LoadWorkers();
  ReportProgress(68, enterProgressAction);
  co_await LoadHomeEvents();
  isLoaded = true;
  home->SetCurrent(cameraPos);
  // Places the camera directly on the centre cell, at depth 0. Either a missing camera or missing
  // map data leaves it where it was.
  if (Platform::Engine::Camera* camera = MapMain::MapCamera.Get()) {
    if (const MapBasicData* basic = home->GetMapBasicData().get())
      camera->GetTransform().SetPosition({basic->PosX(centerPos), basic->PosY(centerPos), 0});
  }
  // The bar reaches its end; the value kept stays the last step's.
  if (enterProgressAction) enterProgressAction(100);
  if (IHomeMapView* view = Object()) {
    if (IMapBasicLayer* layer = view->BasicLayer()) layer->SetBindObject({});
    // A scale of 0 or less selects the default of 1.2; a positive one is used as given.
    view->SetCameraScale(cameraScale > 0 ? cameraScale : kFlowsLocalCameraScale);
  }
  // Set before finish runs, so the caller's action already sees the guide as started.
  if (MapMain* root = MapMain::Instance()) root->IsStartGuide = true;
  if (finish) finish();
  co_await NextFrame{};
  PlayBGM();
  FlowsEnableMapCamera();
  if (IHomeMapView* view = Object()) view->OnEnterMapSuccess(true);
  StopKeyed(kEnterLocalKey);
}

// ---- reloading ----

PlayerHomeMap::Routine PlayerHomeMap::ReloadHomeMapData(Action loadOverAction) {
  const auto keep = weak_from_this().lock();
  // Stays false until SyncServerInfo sets it again, and also when the download gives up.
  isLoaded = false;
  RegistS2CListener();
  co_await NextFrame{};
  auto received = std::make_shared<std::array<bool, 2>>();
  StartDownload(received);
  bool ok = false;
  Routine download = WaitBounded([received] { return (*received)[0] && (*received)[1]; },
                                 "the home data download", ok);
  co_await std::move(download);
  if (!ok) co_return;
  // The old content is cleared only after the new data has arrived, so a download that gives up
  // leaves the model as it was.
  Reset();
  if (playerHome != nullptr) playerHome->Resume();
  co_await SyncServerInfo(GameAccount::PlayerID);
  if (loadOverAction) loadOverAction();
}

PlayerHomeMap::Routine PlayerHomeMap::ResumeObjectView() {
  co_await NextFrame{};
}

// ---- leaving ----

void PlayerHomeMap::StartOuterHomeMap(Action finishCallback) {
  StartKeyedFlow(kOuterKey, OuterHomeMap(std::move(finishCallback)));
}

PlayerHomeMap::Routine PlayerHomeMap::OuterHomeMap(Action finishCallback) {
  const auto keep = weak_from_this().lock();
  co_await OuterMap();
  // Released before the callback, so the callback can start another leave under the same key.
  StopKeyed(kOuterKey);
  if (finishCallback) finishCallback();
}

PlayerHomeMap::Routine PlayerHomeMap::OuterMap() {
  const auto keep = weak_from_this().lock();
  isLoaded = false;
  if (playerHome != nullptr) {
    // Made inactive before it is reset, and both happen before the first wait, so later frames do
    // not run an active home that has been emptied.
    playerHome->SetActive(false);
    playerHome->Reset();
  }
  co_await NextFrame{};
  // Looked up after the wait, because the view may have changed during that frame.
  if (IHomeMapView* view = Object()) {
    view->ResetCurrentArea();
    co_await view->DisposeObj();
  }
  ResetGuideBlock();
  // Dropping the store releases its push handlers.
  DataMain::playerHomeData = nullptr;
  // The model is reset but kept, so the view is tied to it again and a later entry, which requires
  // a model, can reuse it. The view is looked up once more because DisposeObj may have waited.
  if (IHomeMapView* view = Object()) view->SetBaseMap(playerHome.get());
}
