/*
 * Carries the map module from start-up to play: OnInit has the map frame made, OnFrameCreated then
 * chains the three map loads, and the last of them starts the atlas routine. Entering a map is
 * split in two, StartEnter asking the map to enter and FinishEnter running when it reports back.
 * The load and enter callbacks hold a copy of mAlive and test it before touching the module,
 * because they may arrive after it is destroyed. The show, hide and enter operations share one
 * foreground record, which RestoreForeGround reads when a visit to another home ends.
 */
#include "map/frame/game_module_map.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/main_panel_port.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_frame_guard_internal.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_other_home_scene_map.h"
#include "map/ports/i_scene_map_factory.h"
#include "map/ports/i_scene_map_object.h"
#include "map/ports/i_stage_scene_map.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "ui/manager/ui_manager.h"
#include "ui/rewards/ui_reward_item_fly_effect_comp.h"

using Platform::Engine::Routine;

// The atlas routine's step reads the module's queue; the module outlives
// the routine (it stops the key when the queue runs dry).
class GameModuleMapAtlasSteps {
 public:
  static Routine LoadAll(GameModuleMap& module, std::shared_ptr<bool> alive);
};

// `alive` is taken by value so that the coroutine keeps its own share of the flag; the module is
// only referred to and may be used only after the flag has been tested.
Routine GameModuleMapAtlasSteps::LoadAll(GameModuleMap& module, std::shared_ptr<bool> alive) {
  const Platform::Engine::NextFrame nextFrame;
  for (;;) {
    if (!*alive) co_return;
    // The queue is read afresh on each pass, so names added while the routine waits are loaded
    // too. With two names queued, two passes load one each and the third ends the routine.
    if (module.allLoadMapAtlas.empty()) {
      if (CoroutineMgr* mgr = CoroutineMgr::Instance())
        mgr->StopKeyCor(GameModuleMap::kAtlasRoutineKey);
      co_return;
    }
    // The name is moved out into a local because pop_front destroys the element it came from.
    const std::string name = std::move(module.allLoadMapAtlas.front());
    module.allLoadMapAtlas.pop_front();
    MapResource::Instance().LoadAtlas(name);
    co_await nextFrame;
  }
}

namespace {

// A hook that throws does not stop the caller: OnStageMapLoaded, for one, still goes on to queue
// the atlases.
template <class Slot, class... A>
void ModuleMapInvoke(const char* name, const Slot& slot, A&&... args) {
  if (!slot) return;
  MapFrameInternal::Guarded(name, [&] { slot(std::forward<A>(args)...); });
}

// Appends without looking for duplicates: a name listed by both maps is queued twice and counts
// twice in totalCount.
void ModuleMapQueueAtlases(std::deque<std::string>& queue, const MapViewData* viewData) {
  if (viewData == nullptr) return;
  for (const std::string& name : viewData->atlasList) queue.push_back(name);
}

[[noreturn]] void ModuleMapNotLoaded(const char* which) {
  throw CommonLang::NullReferenceException(std::string("GameModuleMap: the ") + which +
                                           " map is not loaded");
}

}  // namespace

GameModuleMap::GameModuleMap(std::shared_ptr<ISceneMapFactory> sceneMaps)
    : mSceneMaps(std::move(sceneMaps)) {
  // The member is tested, not the parameter, which the move above has already emptied.
  if (mSceneMaps == nullptr) throw CommonLang::ArgumentNullException("sceneMaps");
}

GameModuleMap::~GameModuleMap() {
  *mAlive = false;
}

// The hooks are static, so this clears them for every module at once; destroying a module leaves
// them set.
void GameModuleMap::ClearHooks() {
  HandlerStartLoad = nullptr;
  LoadedSuccessedHandler = nullptr;
  HomeMapObjectCreatedHandler = nullptr;
  StageMapObjectCreatedHandler = nullptr;
  OtherHomeMapObjectCreatedHandler = nullptr;
  MapMainUpdateHandler = nullptr;
  MapCameraEnabledHandler = nullptr;
}

bool GameModuleMap::ForeGroundMapIsHomeMap() const noexcept {
  return foreGroundMapType == IHomeSceneMap::MapType;
}

bool GameModuleMap::ForeGroundMapIsStageMap() const noexcept {
  return foreGroundMapType == IStageSceneMap::MapType;
}

int32_t GameModuleMap::HomeMapLoadProgress() const noexcept {
  // Each half is divided on its own and rounds down: a file progress of 50 gives 2, and halves of
  // 19 and 19 give 0, not 1.
  return loadHomeFileProgress.load() / 20 + loadHomeObjectProgress / 20;
}

int32_t GameModuleMap::StageMapLoadProgress() const noexcept {
  return loadStageFileProgress.load() / 20 + loadStageObjectProgress / 20;
}

// ---- the load chain ----

void GameModuleMap::OnInit() {
  if (GameModuleMgr* mgr = GameModuleMgr::Instance())
    if (mgr->ModuleMapInitlizedHandler)
      MapFrameInternal::Guarded("ModuleMapInitlizedHandler",
                                [mgr] { mgr->ModuleMapInitlizedHandler(); });
  if (UIManager* ui = UIManager::Instance())
    ui->ListenerHandlerCloseForm([this](const std::string& uiTag) { OnCloseForm(uiTag); });
  // The rest of the start-up waits for this callback because it needs MapMain's root and instance.
  MapMain::Initlized(this, [this, alive = mAlive] {
    if (*alive) OnFrameCreated();
  });
}

void GameModuleMap::OnFrameCreated() {
  // The driver learns its module before the frame is initialised and before a load begins.
  if (Platform::Engine::SceneObject* root = MapMain::Root.Get()) {
    if (MapCtrl* ctrl = root->AddComponent<MapCtrl>().Get()) ctrl->ModuleMap = this;
  }
  if (MapMain* frame = MapMain::Instance()) frame->OnMapMainInit();
  UIRewardItemFlyEffectComp::InitlizeEffectPath();
  ModuleMapInvoke("HandlerStartLoad", HandlerStartLoad);
  // Each load starts from the finish of the one before, so a load that does not finish holds up
  // those after it. The bare `this` captures rely on the Load methods, which test mAlive before
  // they call finishAction.
  LoadHomeMap([this] {
    homeLoadSuccess = true;
    LoadOtherHomeMap([this] { LoadStageMap([this] { OnStageMapLoaded(); }); });
  });
}

void GameModuleMap::OnStageMapLoaded() {
  // The flag is set before the other one is tested, here and in ConfigLoadSuccess, so whichever of
  // the two runs second finds both set and fires the hook.
  stageLoadSuccess = true;
  if (configLoadSuccess) ModuleMapInvoke("LoadedSuccessedHandler", LoadedSuccessedHandler);
  // The atlas names come from the view data of the home and stage maps, so they can be queued only
  // once both loads are through.
  LoadAllMapAtlasList();
}

void GameModuleMap::LoadHomeMap(Action finishAction) {
  mSceneMaps->LoadSceneHomeMap(
      [this, alive = mAlive](int32_t percent) {
        if (*alive) SyncSceneMapLoadProgress(percent);
      },
      [this, alive = mAlive,
       finishAction = std::move(finishAction)](std::shared_ptr<IHomeSceneMap> map) {
        if (!*alive) return;
        // The map is stored before finishAction runs, so the next step of the chain can already
        // use it.
        mHomeMap = std::move(map);
        if (finishAction) finishAction();
      });
}

void GameModuleMap::LoadStageMap(Action finishAction) {
  mSceneMaps->LoadSceneStageMap(
      [this, alive = mAlive](int32_t percent) {
        if (*alive) SyncStageMapLoadProgress(percent);
      },
      [this, alive = mAlive,
       finishAction = std::move(finishAction)](std::shared_ptr<IStageSceneMap> map) {
        if (!*alive) return;
        mStageMap = std::move(map);
        if (finishAction) finishAction();
      });
}

// Unlike the other two loads this one passes no progress callback, so the visited home does not
// show in the progress figures.
void GameModuleMap::LoadOtherHomeMap(Action finishAction) {
  mSceneMaps->LoadSceneOtherHomeMap([this, alive = mAlive, finishAction = std::move(finishAction)](
                                        std::shared_ptr<IOtherHomeSceneMap> map) {
    if (!*alive) return;
    mOtherHomeMap = std::move(map);
    if (finishAction) finishAction();
  });
}

// ---- life-cycle steps ----

void GameModuleMap::OnDestroy() {
  MapMain::Destroy();
}

void GameModuleMap::ConfigLoadSuccess() {
  MapMain::InitViewSize();
  // The maps take in the config before the hook below fires, so script code called from it finds
  // them already told.
  if (mStageMap != nullptr) mStageMap->ConfigLoadSuccess();
  if (mHomeMap != nullptr) mHomeMap->ConfigLoadSuccess();
  configLoadSuccess = true;
  if (stageLoadSuccess) ModuleMapInvoke("LoadedSuccessedHandler", LoadedSuccessedHandler);
}

void GameModuleMap::OnEnterGameSuccess() {
  if (MapMainSlots::DropItemLoadModule) MapMainSlots::DropItemLoadModule();
  if (MapMain* frame = MapMain::Instance()) frame->OnEnterGameSuccess();
  OnStageMapEnterGameSuccess();
}

// The visited home is closed whichever way the game is left; the flag makes no difference.
void GameModuleMap::OnStartOuterGame(bool /*toLogin*/) {
  CloseOtherHomeMap();
}

void GameModuleMap::OnStageMapEnterGameSuccess() {
  if (mStageMap == nullptr) return;
  if (IStageSceneMapObject* object = mStageMap->MapObject()) object->EnterGameSuccess();
}

void GameModuleMap::OnCloseForm(const std::string& /*uiTag*/) {}

// ---- entering and leaving ----

void GameModuleMap::FinishEnter(bool home, bool local, bool toForeGround,
                                const Action& finishAction) {
  // Reached only through StartEnter, which has already checked that the chosen map is loaded. The
  // map object may still be null and is then skipped.
  ISceneMapObject* object = home ? mHomeMap->MapObject() : mStageMap->MapObject();
  if (object != nullptr)
    local ? object->EnterLocalMapSuccess(toForeGround) : object->EnterMapSuccess(toForeGround);
  if (toForeGround) {
    // The record changes before ToForeGround, so code called from there already sees the new map
    // in front. Entering in the background leaves the record as it was.
    foreGroundMapType = home ? IHomeSceneMap::MapType : IStageSceneMap::MapType;
    home ? mHomeMap->ToForeGround() : mStageMap->ToForeGround();
  } else {
    home ? mHomeMap->ToBackGround() : mStageMap->ToBackGround();
  }
  if (finishAction) finishAction();
  // Only StartEnterStageMap passes both flags as false, so a local entry or a home entry does not
  // get here. Moving this above finishAction would hand on the held pushes before the caller has
  // finished its own step.
  if (!home && !local && mStageMap != nullptr) mStageMap->ServerEnterFinished();
}

void GameModuleMap::StartEnter(bool home, bool local, Action finishAction, bool toForeGround) {
  // Checked before a callback is built, so a missing map throws to the caller at once and
  // `finishAction` does not run.
  if (home ? mHomeMap == nullptr : mStageMap == nullptr)
    ModuleMapNotLoaded(home ? "home" : "stage");
  // The caller's action is wrapped rather than passed on, so that FinishEnter can settle the
  // foreground before running it.
  Action done = [this, alive = mAlive, home, local, finishAction = std::move(finishAction),
                 toForeGround] {
    if (*alive) FinishEnter(home, local, toForeGround, finishAction);
  };
  const std::function<void(int32_t)> progress = [this, alive = mAlive, home](int32_t value) {
    if (!*alive) return;
    home ? SyncEnterHomeMapProgress(value) : SyncEnterStageMapProgress(value);
  };
  if (home) {
    local ? mHomeMap->StartEnterLocalMap(std::move(done), progress)
          : mHomeMap->StartEnterServerMap(std::move(done), progress);
  } else {
    local ? mStageMap->StartEnterLocalMap(std::move(done), progress)
          : mStageMap->StartEnterServerMap(std::move(done), progress);
  }
}

// The first flag picks home over stage, the second local over server: true, false ends in the home
// map's StartEnterServerMap.
void GameModuleMap::StartEnterHomeMap(Action finishAction, bool ToForeGround) {
  StartEnter(true, false, std::move(finishAction), ToForeGround);
}

void GameModuleMap::StartEnterLocalHomeMap(Action finishAction, bool ToForeGround) {
  StartEnter(true, true, std::move(finishAction), ToForeGround);
}

void GameModuleMap::StartEnterStageMap(Action finishAction, bool ToForeGround) {
  StartEnter(false, false, std::move(finishAction), ToForeGround);
}

void GameModuleMap::StartEnterLocalStageMap(Action finishAction, bool ToForeGround) {
  StartEnter(false, true, std::move(finishAction), ToForeGround);
}

// Leaving does not touch the foreground record; a caller that wants the map out of front must hide
// it as well.
void GameModuleMap::StartOuterHomeMap(Action finishAction) {
  if (mHomeMap == nullptr) ModuleMapNotLoaded("home");
  mHomeMap->StartOuterHomeMap(std::move(finishAction));
}

void GameModuleMap::StartOuterStageMap(Action finishAction) {
  if (mStageMap == nullptr) ModuleMapNotLoaded("stage");
  mStageMap->StartOuterStageMap(std::move(finishAction));
}

// ---- foreground ----

void GameModuleMap::ShowHomeMap() {
  if (ForeGroundMapIsHomeMap() || mHomeMap == nullptr) return;
  // The stage must be hidden before the record is set, because HideStageMap resets the record to
  // None.
  if (ForeGroundMapIsStageMap()) HideStageMap();
  foreGroundMapType = IHomeSceneMap::MapType;
  mHomeMap->ToForeGround();
}

// There is no early return when the stage is already on record: RestoreForeGround relies on
// ToForeGround being called again after a visit sent the stage to the background.
void GameModuleMap::ShowStageMap() {
  if (mStageMap == nullptr) return;
  if (ForeGroundMapIsHomeMap()) HideHomeMap();
  foreGroundMapType = IStageSceneMap::MapType;
  mStageMap->ToForeGround();
}

void GameModuleMap::HideHomeMap() {
  if (mHomeMap != nullptr) mHomeMap->ToBackGround();
  foreGroundMapType = MapTypeEnum::None;
}

void GameModuleMap::HideStageMap() {
  if (mStageMap != nullptr) mStageMap->ToBackGround();
  foreGroundMapType = MapTypeEnum::None;
}

// Both maps are sent back whatever the record says, so a map that entered in the background is
// told again.
void GameModuleMap::HideAllMap() {
  if (mHomeMap != nullptr) mHomeMap->ToBackGround();
  if (mStageMap != nullptr) mStageMap->ToBackGround();
  foreGroundMapType = MapTypeEnum::None;
}

void GameModuleMap::ShowOtherHomeMap(
    std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) {
  if (mOtherHomeMap == nullptr) return;
  // The home's data is handed over before the player's own map goes to the background.
  mOtherHomeMap->SetHomeInfo(std::move(homeData));
  // The record stays: leaving the visited home brings this map back.
  if (ForeGroundMapIsStageMap() && mStageMap != nullptr) mStageMap->ToBackGround();
  if (ForeGroundMapIsHomeMap() && mHomeMap != nullptr) mHomeMap->ToBackGround();
}

void GameModuleMap::RestoreForeGround() {
  if (ForeGroundMapIsStageMap()) {
    ShowStageMap();
  } else if (ForeGroundMapIsHomeMap()) {
    ShowHomeMap();  // returns at once: the record still names the home map
  }
}

void GameModuleMap::CloseOtherHomeMap() {
  RestoreForeGround();
  MainPanelPort::Get()->Show(false, "", nullptr);
  if (mOtherHomeMap != nullptr) mOtherHomeMap->OuterMap();
}

// Differs from CloseOtherHomeMap in leaving the main panel alone and in going through
// StartOuterOtherHomeMap.
void GameModuleMap::OurerOtherHomeMap() {
  RestoreForeGround();
  if (mOtherHomeMap != nullptr) mOtherHomeMap->StartOuterOtherHomeMap(nullptr);
}

// ---- atlases ----

void GameModuleMap::LoadAllMapAtlasList() {
  ModuleMapQueueAtlases(allLoadMapAtlas, mHomeMap != nullptr ? mHomeMap->ViewData() : nullptr);
  ModuleMapQueueAtlases(allLoadMapAtlas, mStageMap != nullptr ? mStageMap->ViewData() : nullptr);
  // Counted after both maps have queued and before the routine starts, since the routine shortens
  // the queue: two home names and three stage names on an empty queue give 5.
  totalCount = static_cast<int32_t>(allLoadMapAtlas.size());
  CoroutineMgr::CheckedInstance().StarCor(kAtlasRoutineKey,
                                          GameModuleMapAtlasSteps::LoadAll(*this, mAlive), false);
}

// Draws on the same queue as the routine, so a name taken by one is not loaded by the other. With
// two names left, three calls return false, false and true. loadMapAtlasProgress counts only the
// names loaded here, not the routine's.
bool GameModuleMap::LoadMapAtlasList() {
  if (allLoadMapAtlas.empty()) {
    for (const char* shared : kSharedAtlases) MapResource::Instance().LoadAtlas(shared);
    return true;
  }
  const std::string name = std::move(allLoadMapAtlas.front());
  allLoadMapAtlas.pop_front();
  MapResource::Instance().LoadAtlas(name);
  loadMapAtlasProgress += 1;
  return false;
}
