/*
 * Drives a client through entering the player's home, using it and leaving it again. HeRunRoad
 * sets up the engine, config and script glue, logs in, and hands the entered game to HeRoad::Go,
 * which enters by server or local data, runs the caller's steps or the four actions, leaves and
 * tears down. Results gather in one HomeEntryRun that the map's event hooks and HeRoad both write
 * to. Waiting is done by stepping: the engine first, then the map's update passes, until a flag or
 * a frame bound. RunHomeEnterCommand turns the run into JSON, text and an exit code.
 */
#include "app/cli/home_enter_command.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "app/cli/home_demo.h"
#include "app/cli/map_command.h"
#include "app/start/login_road.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/time_helper.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_script_glue.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/opening_grid.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_data_fill.h"
#include "home/player_home_map.h"
#include "home/testing/home_loopback_script.h"
#include "home/testing/recording_home_view.h"
#include "map_data/map_basic_data.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/home_state.pb.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// 1/32 has an exact float value, so the step itself carries no rounding. The 2400 frame bound
// below comes to 75 s of engine time.
constexpr float kHeFrame = 1.0f / 32;
// Each wait of the road; the controller's own waits are shorter.
constexpr int64_t kHeMaxFrames = 2400;
// The building list reply comes after its pages, the worker list after
// both (its workers are bound through the pages).
constexpr NetTesting::LoopbackGameServer::Ms kHeListDelay{30};
constexpr NetTesting::LoopbackGameServer::Ms kHeWorkersDelay{60};
// ShowView starts the map file routine under this key and stops it by the same key.
constexpr const char* kHeMapFileKey = "TolvaneHomeMapFile";
// Real time slept after a step. A wait that uses up its 2400 frames therefore lasts at least 1.2 s
// on the clock, which gives the server's delayed replies (30 and 60 ms) time to arrive.
constexpr std::chrono::microseconds kHePause{500};
// The production round a collect starts.
constexpr int64_t kHeRoundMs = 3'600'000;
// The kitchen's collect answers with food, not a round.
constexpr int32_t kHeSubKitchen = 4;

// The home script glue (home/home_script_glue.h) closes the script data
// layer's links for the run.
class HeGlueScope {
 public:
  // Tying the two calls to a scope means the glue is also uninstalled when an exception unwinds
  // the run.
  HeGlueScope() { InstallHomeScriptGlue(); }
  ~HeGlueScope() { UninstallHomeScriptGlue(); }
  HeGlueScope(const HeGlueScope&) = delete;
  HeGlueScope& operator=(const HeGlueScope&) = delete;
};

using HeRun = HomeEntryRun;

// StepHomeEntryUntil within the road's bound; throws naming `what` past it.
void HeAwait(Engine::Runtime& runtime, PlayerHomeMap* map, const char* what, const std::function<bool()>& done,
             const std::function<void()>& perFrame = {}) {
  // Running out of frames is an exception and not a result, so code after a HeAwait can rely on
  // its condition. A typical text is "home entry: the leave did not come within 2400 frames".
  if (!StepHomeEntryUntil(runtime, map, done, kHeMaxFrames, perFrame))
    throw std::runtime_error(fmt::format("home entry: {} did not come within {} frames", what, kHeMaxFrames));
}

// Keeps two views of the same event: a count by kind and a log in order of arrival. Kind "append
// building" with text "7" raises that count by one and logs "append building 7"; an empty text
// logs the kind alone, with no trailing space.
void HeEvent(HeRun& run, const std::string& kind, const std::string& text) {
  ++run.events[kind];
  run.eventLog.push_back(text.empty() ? kind : kind + " " + text);
}

// The script layer's view hooks, here writing the event log.
void HeListen(PlayerHomeMap& map, HeRun& run) {
  // The hooks hold `run` by reference, so it must outlive the map; HeRunRoad owns it and Go resets
  // the map before returning. There is nothing to animate here, so `done` is called at once to let
  // the map carry on. A null building is logged as -1.
  map.OnAppendBuildingEvent = [&run](const std::shared_ptr<HomeBuildingDE>& b, const PlayerHomeMap::Action& done) {
    HeEvent(run, "append building", std::to_string(b != nullptr ? b->InstanceId() : -1));
    if (done) done();
  };
  map.OnRemoveBuildingEvent = [&run](int64_t id, bool) { HeEvent(run, "remove building", std::to_string(id)); };
  map.OnRemoveAllBuildingsEvent = [&run] { HeEvent(run, "remove all buildings", ""); };
  // The `valid` flag picks the kind, so real workers and placeholders are counted apart.
  map.OnWorkerUnitAppendEvent = [&run](HomeWorkerUnit* unit, bool valid) {
    HeEvent(run, valid ? "append worker" : "append worker placeholder",
            std::to_string(unit != nullptr ? unit->ID() : -1));
  };
  map.OnWorkerUnitRemoveEvent = [&run](int64_t id) { HeEvent(run, "remove worker", std::to_string(id)); };
  map.OnWorkerUnitRemoveAllEvent = [&run] { HeEvent(run, "remove all workers", ""); };
  map.OnAppendFishingSpotEvent = [&run](int32_t pos, int32_t quality) {
    HeEvent(run, "fishing spot", fmt::format("{} quality {}", pos, quality));
  };
  map.OnRemoveFishingSpotEvent = [&run](int32_t pos) { HeEvent(run, "fishing spot gone", std::to_string(pos)); };
  map.OnSelectBuildingEvent = [&run](const std::shared_ptr<HomeBuildingDE>& b, bool, const PlayerHomeMap::Action&) {
    HeEvent(run, "select building", std::to_string(b != nullptr ? b->InstanceId() : -1));
  };
  map.OnCancelSelectBuildingEvent = [&run](const std::shared_ptr<HomeBuildingDE>& b, bool, bool) {
    HeEvent(run, "cancel selection", std::to_string(b != nullptr ? b->InstanceId() : -1));
  };
  map.OnCreateBuildingRewardElementEvent = [&run](int64_t uid, int32_t type, int32_t item, int32_t num) {
    HeEvent(run, "reward element", fmt::format("building {} type {} item {} x{}", uid, type, item, num));
  };
  map.OnFocusGridEvent = [&run](int32_t col, int32_t row) { HeEvent(run, "focus", fmt::format("({}, {})", col, row)); };
}

// The home as entered.
nlohmann::json HeSummary(PlayerHomeMap& map) {
  // Reads the model (what was built) and the store (what the records said) separately, so a record
  // that led to no building shows up as a difference between the two counts. A missing model or
  // store counts as 0.
  nlohmann::json home = nlohmann::json::object();
  PlayerHome* model = map.GetPlayerHome();
  const auto& store = DataMain::playerHomeData;
  int32_t buildings = 0;
  if (model != nullptr && model->Constrcution() != nullptr) {
    // The building count adds up the list sizes of both dictionaries: areas with 3 and 2 buildings
    // and one decoration list of 1 give 6.
    for (const auto& [area, list] : model->Constrcution()->AreaBuildingDic()) buildings += static_cast<int32_t>(list.size());
    for (const auto& [area, list] : model->Constrcution()->DecorateBuildingDic())
      buildings += static_cast<int32_t>(list.size());
  }
  home["buildings"] = buildings;
  home["workers"] = model != nullptr ? model->Worker()->AllWorkers().size() : 0;
  home["building_records"] = store != nullptr ? store->AllBuildingDic().size() : 0;
  home["worker_records"] = store != nullptr ? store->AllWorkerDic().size() : 0;
  home["level"] = store != nullptr ? store->HomelandLevel() : 0;
  home["loaded"] = map.IsLoaded();
  return home;
}

// The entry, what the steps do with the entered home (for `home enter`
// the four actions) and the leave, on an entered game.
class HeRoad {
 public:
  // The runtime, records, steps and run are kept as references and must outlive the road;
  // HeRunRoad holds them for the whole login. The script, the map and the recycled building belong
  // to the road itself.
  HeRoad(Engine::Runtime& runtime, const DemoHomeRecords& records, const HomeEntrySteps& steps, bool act,
         HeRun& run)
      : mRuntime(runtime), mRecords(records), mSteps(steps), mLocal(steps.local), mAct(act), mRun(run) {}

  // `game` may be null on the local road, which does without the server. The server road needs it,
  // since ScriptServer dereferences it.
  void Go(NetTesting::LoopbackGameServer* game) {
    // Capturing starts ahead of the caller's `ready` step and is read at the very end, so lines
    // logged during entry, leave and disposal are all in the result.
    Engine::LogCapture logs;
    mGame = game;
    // The server has already received the login's frames. With 12 of them, the request list below
    // starts at index 12 and holds what came after.
    const size_t sentBefore = game != nullptr ? game->Received().size() : 0;
    // Whatever `ready` returns is kept alive without being looked at, and released after the map
    // is gone.
    std::shared_ptr<void> held = mSteps.ready ? mSteps.ready(mRuntime) : nullptr;
    if (mSteps.view) {
      // The loader is static, so it has to be in place before a map is created and shown, and is
      // cleared after the leave so that the captured view does not reach a later run.
      PlayerHomeMap::ObjectLoader = mSteps.view;
    } else {
      auto view = std::make_shared<HomeTesting::RecordingHomeView>();
      PlayerHomeMap::ObjectLoader = [view](PlayerHomeMap&) { return view; };
    }
    if (mLocal) {
      EnterLocal();
    } else {
      ScriptServer();
      EnterServer();
    }
    // An entry that failed skips the summary and the steps but still goes through Leave and the
    // teardown.
    if (mRun.entered) {
      mRun.home = HeSummary(*mMap);
      if (mSteps.entered) mSteps.entered(mRuntime, *mMap);
      if (mAct) Act();
    }
    Leave();
    PlayerHomeMap::ObjectLoader = nullptr;
    if (game != nullptr) {
      // rfind with position 0 is a starts-with test. "gamepb." is 7 characters long, so
      // "gamepb.HomeWorkerInfoReq" is recorded as "HomeWorkerInfoReq".
      const auto frames = game->Received();
      for (size_t i = sentBefore; i < frames.size(); ++i)
        if (frames[i].type.rfind("gamepb.Home", 0) == 0) mRun.requests.push_back(frames[i].type.substr(7));
    }
    // The map is disposed before the store is cleared and before `held` goes, so both are still
    // there for its cleanup.
    mMap->Dispose();
    mMap.reset();
    // Releasing the listeners makes a store again; it goes with the run.
    DataMain::playerHomeData = nullptr;
    held.reset();
    mRun.logs = logs.Lines();
  }

 private:
  // The demo home's replies; the building pages go out when the list is
  // asked for, ahead of its reply.
  void ScriptServer() {
    // Replies are scripted before the map asks for anything. The list reply carries just the
    // number of pages; the pages themselves are pushed by PushPagesOnRequest. The caller's `serve`
    // hook comes last and finds the demo's replies already in the script.
    mScript = std::make_unique<HomeTesting::HomeLoopbackScript>(*mGame);
    mScript->Basic(&mRecords.info);
    gamepb::HomeBuildingInfoRep list;
    list.set_totalpage(static_cast<int32_t>(mRecords.pages.size()));
    mScript->Reply(gamepb::HomeBuildingInfoReq(), list, kHeListDelay);
    mScript->Reply(gamepb::HomeWorkerInfoReq(), mRecords.workers, kHeWorkersDelay);
    if (mSteps.serve) mSteps.serve(*mScript);
  }

  // Runs before each step of the entry wait and looks through the received frames for the list
  // request. The flag makes the push happen once, however often the request is seen again. With
  // pauses of 0.5 ms between steps the pages normally get out well within the list reply's 30 ms
  // delay.
  void PushPagesOnRequest() {
    if (mPagesPushed || mGame == nullptr) return;
    for (const auto& frame : mGame->Received()) {
      if (frame.type != "gamepb.HomeBuildingInfoReq") continue;
      for (const auto& page : mRecords.pages) mGame->Push(page);
      mPagesPushed = true;
      return;
    }
  }

  // Hooks and fail handler are attached before the map is started, so early events are logged too.
  // The handler just sets a flag; the entry waits test it and stop early instead of running to
  // their frame limit.
  std::shared_ptr<PlayerHomeMap> MakeMap(bool local) {
    auto map = PlayerHomeMap::Create(local);
    HeListen(*map, mRun);
    map->EnterMapFailHandler = [this] { mRun.failed = true; };
    return map;
  }

  // Loads the map file first and shows the view second, each with its own wait. `loaded` is a
  // local that the routine refers to, so after a failure StopKeyCor ends a routine that may still
  // be pending before the local goes.
  void ShowView() {
    bool loaded = false;
    CoroutineMgr::CheckedInstance().StarCor(kHeMapFileKey, LoadMapFile(*mMap, loaded));
    HeAwait(mRuntime, mMap.get(), "the home map file", [&] { return loaded || mRun.failed; });
    CoroutineMgr::CheckedInstance().StopKeyCor(kHeMapFileKey);
    bool shown = false;
    mMap->Show([&shown] { shown = true; });
    HeAwait(mRuntime, mMap.get(), "the home view", [&] { return shown || mRun.failed; });
  }

  // A static coroutine with reference parameters: both referents must live until it finishes or is
  // stopped.
  static Engine::Routine LoadMapFile(PlayerHomeMap& map, bool& loaded) {
    co_await map.LoadPlayerHomeMapFile();
    loaded = true;
  }

  // Needs ScriptServer to have run. `entered` takes the value of `done`, so a failure reported by
  // the map gives false and no exception, while silence makes HeAwait throw.
  void EnterServer() {
    mMap = MakeMap(false);
    ShowView();
    bool done = false;
    mMap->StartEnterServerHomeMap([&done] { done = true; },
                                  [this](int32_t p) { mRun.progress.push_back(p); });
    HeAwait(mRuntime, mMap.get(), "the home entry", [&] { return done || mRun.failed; }, [this] { PushPagesOnRequest(); });
    mRun.entered = done;
  }

  // Fills a store straight from the records and makes it the process's home data before the map is
  // created, so the map finds it there from the start. No server script exists on this road, which
  // is why mScript is tested for null in the actions.
  void EnterLocal() {
    auto store = std::make_shared<PlayerHomeData>();
    FillPlayerHomeInfo(*store, mRecords.info);
    for (const auto& page : mRecords.pages) FillPlayerHomeBuildings(*store, page);
    FillPlayerHomeWorkers(*store, mRecords.workers, mRecords.pages, kHomeGlueWorkerUidBase);
    store->SetIsLocal(true);
    // The tutorial's answers for the actions below.
    store->OnLocalMoveBuilding = [](int64_t, int32_t) { return nullptr; };
    store->OnLocalDelectBuilding = [](int64_t) {};
    DataMain::playerHomeData = store;
    mMap = MakeMap(true);
    store->SetPlayerHomeMap(mMap.get());
    bool shown = false;
    mMap->LocalShow(0, [&shown] { shown = true; });
    HeAwait(mRuntime, mMap.get(), "the local home's view", [&] { return shown || mRun.failed; });
    bool done = false;
    mMap->StartEnterLocalHomeMap(0, [&done](GameBaseMap&) { done = true; },
                                 [this](int32_t p) { mRun.progress.push_back(p); }, 0);
    HeAwait(mRuntime, mMap.get(), "the local home entry", [&] { return done || mRun.failed; });
    // The routine's last frame: the camera and the view's entry step.
    StepHomeEntry(mRuntime, mMap.get());
    StepHomeEntry(mRuntime, mMap.get());
    mRun.entered = done;
  }

  // A building with the given sub kind, or any when none has it.
  std::shared_ptr<HomeBuildingDE> Pick(const std::function<bool(const HomeBuildingDE&)>& good) const {
    // Returns the first building that meets `good`, else the first one seen. With buildings 5, 8
    // and 9 where 8 alone meets it, the answer is 8; where none does, it is 5. Null entries are
    // passed over, and a home without buildings gives null, which makes the caller skip its
    // action.
    PlayerHome* model = mMap->GetPlayerHome();
    std::shared_ptr<HomeBuildingDE> any;
    if (model == nullptr || model->Constrcution() == nullptr) return any;
    for (const auto& [area, list] : model->Constrcution()->AreaBuildingDic())
      for (const auto& b : list) {
        if (b == nullptr || b == mRecycled) continue;
        if (good(*b)) return b;
        if (any == nullptr) any = b;
      }
    return any;
  }

  // False when the answer did not come within the controller's bound.
  bool Await(const std::shared_ptr<bool>& done) {
    // The returned bool is not needed, because the flag is read after the extra step. The flag is
    // shared and not a local reference, so an answer that comes after the bound still writes to
    // live memory.
    StepHomeEntryUntil(mRuntime, mMap.get(), [&done] { return *done; }, PlayerHomeMap::kEnterWaitMaxFrames);
    // The answer's map events go out at the next late step.
    StepHomeEntry(mRuntime, mMap.get());
    return *done;
  }

  // The collect's answer: the building's next production round.
  static gamepb::HomeBuildingOutputRewardRep CollectReply(int64_t buildingUid) {
    // The round starts at the present server time and ends 3,600,000 ms later, which the action
    // line reports as +3600 s.
    gamepb::HomeBuildingOutputRewardRep rep;
    gamepb::HomeBuildingRewardInfo* round = rep.add_buildproductlist();
    round->set_buildid(buildingUid);
    round->set_rewardtime(TimeHelper::ServerTime());
    round->set_finishtime(TimeHelper::ServerTime() + kHeRoundMs);
    return rep;
  }

  // The steps run in this order on one home, with recycling last because it takes a building away.
  // Replies are scripted before the matching request is sent. Each step adds a line to the
  // actions, or none when there is no building to pick.
  void Act() {
    // Level-up.
    if (auto b = Pick([](const HomeBuildingDE& b) { return DataMain::playerHomeData->CheckBuildingLvIsMax(b.InstanceId()); })) {
      // Read before the request, because the building's own cid is read again after the answer for
      // the "to" part. The scripted reply names the next id: from 1001 it answers 1002.
      const int32_t from = b->BuildingUpgradeCid();
      if (mScript != nullptr) {
        gamepb::HomeBuildingLevelUpRep rep;
        rep.set_buildcfgid(from + 1);
        mScript->Reply(gamepb::HomeBuildingLevelUpReq(), rep);
      }
      auto done = std::make_shared<bool>(false);
      mMap->RequestBuildingLevelUp(b, [done] { *done = true; });
      mRun.actions.push_back(Await(done) ? fmt::format("level-up: building {} from {} to {}", b->InstanceId(), from,
                                                       b->BuildingUpgradeCid())
                                         : fmt::format("level-up: building {}: no answer", b->InstanceId()));
    }
    // Move to a free cell of its area kind.
    if (auto b = Pick([](const HomeBuildingDE& b) { return b.Location() != nullptr; })) {
      BuildingLocationComp* location = b->Location();
      const auto grid =
          mMap->GetPlayerHome()->GetBuildingConstructionGrid(b->AreaType(), location->AreaCols(), location->AreaRows());
      // No free cell shows up either as a null grid or as a negative index; both end in the "no
      // free cell" line.
      if (grid != nullptr && grid->gridIndex >= 0) {
        const int32_t to = grid->gridIndex;
        auto done = std::make_shared<bool>(false);
        // The callback holds the building weakly, so a pending request does not keep it alive; if
        // it has gone, the relocation is skipped and the answer still counts.
        std::weak_ptr<HomeBuildingDE> weak = b;
        PlayerHome* model = mMap->GetPlayerHome();
        mMap->RequestBuildingMovePos(b, to, [done, weak, model, to](const std::shared_ptr<HomeBuildingInfo>&) {
          // The drag moved the building already when it asked.
          if (auto moved = weak.lock())
            if (BuildingLocationComp* at = moved->Location())
              at->SetLocation(model->GetMapBasicData()->Col(to), model->GetMapBasicData()->Row(to));
          *done = true;
        });
        // Without an answer the remaining actions are not tried.
        if (!Await(done)) {
          mRun.actions.push_back(fmt::format("move: building {}: no answer", b->InstanceId()));
          return;
        }
        // The cell is read back from the store's record and not from the building, so the line
        // shows whether the data followed the move; -1 means there is no record.
        const auto record = DataMain::playerHomeData->GetBuildingInfo(b->InstanceId());
        mRun.actions.push_back(fmt::format("move: building {} to cell {} (record at {})", b->InstanceId(), to,
                                           record != nullptr ? record->MapGridIndex : -1));
      } else {
        mRun.actions.push_back(fmt::format("move: no free cell for building {}", b->InstanceId()));
      }
    }
    // Collect from a producing building.
    if (auto b = Pick([](const HomeBuildingDE& b) {
          return b.CollectComp() != nullptr && b.BuildingSub() != kHeSubKitchen;
        })) {
      // One reply serves both roads: the server script sends it, or the local store's callback
      // returns it. The callback captures a copy and makes a new message per call, so it does not
      // depend on this block's locals.
      const gamepb::HomeBuildingOutputRewardRep reply = CollectReply(b->InstanceId());
      if (mScript != nullptr) mScript->Reply(gamepb::HomeBuildingOutputRewardReq(), reply);
      if (DataMain::playerHomeData->IsLocal())
        DataMain::playerHomeData->OnLocalCollectReward = [reply](int64_t) {
          return std::make_shared<gamepb::HomeBuildingOutputRewardRep>(reply);
        };
      auto done = std::make_shared<bool>(false);
      mMap->RequestBuildingCollect(b->InstanceId(), [done] { *done = true; });
      mRun.actions.push_back(Await(done) ? fmt::format("collect: building {}, next round ends at +{} s", b->InstanceId(),
                                                       kHeRoundMs / 1000)
                                         : fmt::format("collect: building {}: no answer", b->InstanceId()));
    }
    // Recycle a decoration, or the last building picked.
    if (auto b = Pick([](const HomeBuildingDE& b) { return b.CollectComp() == nullptr; })) {
      auto done = std::make_shared<bool>(false);
      // The id is taken before the request and used afterwards to look the building up in both
      // places.
      const int64_t id = b->InstanceId();
      mMap->RequestBuildingRecycle(b, [done] { *done = true; });
      if (!Await(done)) {
        mRun.actions.push_back(fmt::format("recycle: building {}: no answer", id));
        return;
      }
      // Keeps the building alive past its removal and makes Pick pass over it.
      mRecycled = b;
      // "gone" needs both the model's registry and the store to have dropped the id; one of them
      // still knowing it gives "still there".
      const bool gone = mMap->GetPlayerHome()->Constrcution()->Get(id) == nullptr &&
                        DataMain::playerHomeData->GetBuildingInfo(id) == nullptr;
      mRun.actions.push_back(fmt::format("recycle: building {} {}", id, gone ? "gone" : "still there"));
    }
  }

  // Unlike the entry waits this one does not stop on the fail flag, so a leave that does not come
  // back throws. `left` also requires that the map dropped the process's home data on its way out.
  void Leave() {
    bool left = false;
    mMap->StartOuterHomeMap([&left] { left = true; });
    HeAwait(mRuntime, mMap.get(), "the leave", [&] { return left; });
    mRun.left = left && DataMain::playerHomeData == nullptr;
  }

  Engine::Runtime& mRuntime;
  const DemoHomeRecords& mRecords;
  const HomeEntrySteps& mSteps;
  bool mLocal;
  bool mAct;
  HeRun& mRun;
  NetTesting::LoopbackGameServer* mGame = nullptr;
  std::unique_ptr<HomeTesting::HomeLoopbackScript> mScript;
  std::shared_ptr<PlayerHomeMap> mMap;
  std::shared_ptr<HomeBuildingDE> mRecycled;
  bool mPagesPushed = false;
};

// The records are read first, so a bad file throws before an engine exists. The locals are undone
// in reverse: glue, map resources and config go before the runtime, and the dispatcher scope goes
// last.
HeRun HeRunRoad(const HomeEntrySteps& steps, bool act) {
  const std::filesystem::path data = TOLVANE_TESTDATA;
  const DemoHomeRecords records = ReadDemoHomeRecords((data / "home" / "home_enter_records.json").string());
  DemoLoomScope loom;
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);

  DemoHomeConfig config;
  MapResourceScope scope(data / "home" / "res");
  HeGlueScope glue;
  HeRun run;
  LoginRoadOptions login;
  // Captures the locals by reference, which works because they are declared before RunLoginRoad is
  // called and outlive it. If the callback is not reached, `run` keeps its defaults.
  login.entered = [&](Engine::Runtime& rt, NetTesting::LoopbackGameServer* game) {
    HeRoad road(rt, records, steps, act, run);
    road.Go(game);
  };
  RunLoginRoad(runtime, login);
  return run;
}

}  // namespace

// The engine steps before the map, so routines resumed in this frame have done their part when the
// map updates. The time is read once and shared, so the three passes agree on it. A null map gets
// the engine step alone.
void StepHomeEntry(Engine::Runtime& runtime, PlayerHomeMap* map) {
  runtime.Step(kHeFrame);
  if (map == nullptr) return;
  const int64_t now = TimeHelper::ServerTime();
  map->PerUpdate(now);
  map->Update(now);
  map->LateUpdate(now);
}

bool StepRoadUntil(const std::function<void()>& step, const std::function<bool()>& done, int64_t maxFrames,
                   const std::function<void()>& perFrame) {
  // The condition is tested before the bound, so success on the last permitted step is still
  // success: with maxFrames 2 there are at most two steps and three tests. perFrame runs ahead of
  // its step, so what it sends can be handled in that same frame.
  for (int64_t frame = 0; !done(); ++frame) {
    if (frame == maxFrames) return false;
    if (perFrame) perFrame();
    step();
    // The server and the socket answer on their own threads, in real time.
    std::this_thread::sleep_for(kHePause);
  }
  return true;
}

bool StepHomeEntryUntil(Engine::Runtime& runtime, PlayerHomeMap* map, const std::function<bool()>& done,
                        int64_t maxFrames, const std::function<void()>& perFrame) {
  return StepRoadUntil([&runtime, map] { StepHomeEntry(runtime, map); }, done, maxFrames, perFrame);
}

std::string ProgressRunsText(const std::vector<int32_t>& progress) {
  std::string text;
  // Packs runs of equal neighbours: 0, 0, 0, 50, 100, 100 becomes "0x3 50 100x2". The inner count
  // starts at 1, so `i` moves on by at least one. Values that return later start a new run, and an
  // empty list gives an empty text.
  for (size_t i = 0; i < progress.size();) {
    size_t run = 1;
    while (i + run < progress.size() && progress[i + run] == progress[i]) ++run;
    text += fmt::format("{}{}{}", text.empty() ? "" : " ", progress[i], run > 1 ? fmt::format("x{}", run) : "");
    i += run;
  }
  return text;
}

std::vector<std::string> HomeEntryErrors(const std::vector<std::string>& logs) {
  std::vector<std::string> errors;
  // Tests the start of the line, so a line that mentions "Error" further in is not counted.
  for (const auto& line : logs)
    if (line.rfind("Error", 0) == 0) errors.push_back(line);
  return errors;
}

// Leaves out the four built-in actions; what happens in the home is up to the caller's `entered`
// step.
HomeEntryRun RunHomeEntry(const HomeEntrySteps& steps) { return HeRunRoad(steps, false); }

int32_t RunHomeEnterCommand(const HomeEnterOptions& options, CommandOutput& out) {
  HomeEntrySteps steps;
  steps.local = options.local;
  const HeRun run = HeRunRoad(steps, true);

  // The JSON is filled before the checks at the end, so a run that fails them still hands over
  // what it gathered.
  nlohmann::json& json = out.Json();
  json["local"] = options.local;
  json["progress"] = run.progress;
  json["entered"] = run.entered;
  json["home"] = run.home;
  json["events"] = run.events;
  json["event_log"] = run.eventLog;
  json["requests"] = run.requests;
  json["actions"] = run.actions;
  json["left"] = run.left;
  json["log"] = run.logs;

  out.Line(fmt::format("{} home entered: {}", options.local ? "local" : "server", run.entered ? "yes" : "no"));
  out.Line("progress: " + ProgressRunsText(run.progress));
  // `home` is filled after a successful entry, so its line is left out when there was none.
  if (!run.home.empty())
    out.Line(fmt::format("home: level {}, {} buildings ({} records), {} workers ({} records)", run.home["level"].get<int>(),
                         run.home["buildings"].get<int>(), run.home["building_records"].get<size_t>(),
                         run.home["workers"].get<size_t>(), run.home["worker_records"].get<size_t>()));
  out.Line(DemoHomeEventsLine(run.events));
  for (const auto& line : run.eventLog) out.Line("  " + line);
  out.Line(fmt::format("home requests on the wire: {}",
                       run.requests.empty() ? "none" : fmt::format("{}", fmt::join(run.requests, ", "))));
  for (const auto& line : run.actions) out.Line(line);
  out.Line(fmt::format("left the home: {}", run.left ? "yes (the home data dropped)" : "no"));
  const std::vector<std::string> errors = HomeEntryErrors(run.logs);
  out.Line(fmt::format("log: {} line(s), {} error(s)", run.logs.size(), errors.size()));
  for (const auto& line : errors) out.Line("  " + line);
  // Log errors are listed above but do not change the exit code, which rests on the entry, the
  // number of action lines and the leave.
  if (!run.entered) {
    out.Fail("the home was not entered");
    return 1;
  }
  // Each action adds at most one line, so four lines mean that each found its building. An
  // unanswered move stops Act with two lines at most and ends here.
  if (run.actions.size() < 4 || !run.left) {
    out.Fail("an action or the leave did not come back");
    return 1;
  }
  return 0;
}

}  // namespace tolvane
