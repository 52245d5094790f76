// The map module: its load chain, the loaded-successfully hook whichever of
// config and stage map comes last, the foreground record through enters,
// shows, hides and visited homes, the atlas queue and the load progress.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/main_panel_port.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "platform/engine/engine_log.h"

namespace {

using MapFrameTesting::Journal;
using MapFrameTesting::MapFrameWorld;

// The main panel's Show calls, into the world's journal.
class ModuleTestPanel final : public IMainPanelPort {
 public:
  // Keeps a reference to the journal, so the panel has to be uninstalled before the world that
  // owns the journal goes away.
  explicit ModuleTestPanel(Journal& journal) : mJournal(journal) {}
  void Show(bool skipBattle, const std::string& uiName, std::function<void()> done) override {
    // Only notes that a callback was given; it is not run, so a test that passes one must not wait
    // for it.
    mJournal.push_back(std::string("panel.Show ") + (skipBattle ? "true" : "false") + " '" +
                       uiName + "'" + (done ? " callback" : ""));
  }

 private:
  Journal& mJournal;
};

class GameModuleMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainPanelPort::Install(std::make_shared<ModuleTestPanel>(world.journal));
  }
  // Runs before the fixture's members are destroyed, so the installed panel is dropped while its
  // journal still exists.
  void TearDown() override { MainPanelPort::Reset(); }

  GameModuleMap& Loaded() {
    GameModuleMap& module = world.CreateModule();
    // Drops the entries of the load chain, so a test that starts here compares only what its own
    // calls wrote.
    world.journal.clear();
    return module;
  }

  MapFrameWorld world;
};

TEST_F(GameModuleMapTest, TheLoadChainMakesTheFrameThenLoadsTheMapsInTurn) {
  // Both hooks are set before CreateModule because the load chain calls them while the module is
  // being created.
  GameModuleMgr::Instance()->ModuleMapInitlizedHandler = [this] {
    world.journal.push_back("ModuleMapInitlized");
  };
  GameModuleMap::HandlerStartLoad = [this] {
    // Records whether the controller already exists when the hook runs: a script hooked in here
    // may use MapCtrl::Instance().
    world.journal.push_back(std::string("HandlerStartLoad ctrl=") +
                            (MapCtrl::Instance() != nullptr ? "yes" : "no"));
  };
  GameModuleMap& module = world.CreateModule();
  EXPECT_EQ(world.journal,
            (Journal{"ModuleMapInitlized", "HandlerStartLoad ctrl=yes", "factory.LoadSceneHomeMap",
                     "factory.LoadSceneOtherHomeMap", "factory.LoadSceneStageMap"}));
  EXPECT_TRUE(module.MapLoadSuccess());
  EXPECT_EQ(module.HomeMap(), world.maps->home);
  EXPECT_EQ(module.StageMap(), world.maps->stage);
  EXPECT_EQ(module.OtherHomeMap(), world.maps->other);
  // The controller and MapMain each point back at the module, and both links must be in place once
  // loading is over.
  EXPECT_EQ(MapCtrl::Instance()->ModuleMap, &module);
  EXPECT_EQ(MapMain::MapModule, &module);
  EXPECT_EQ(module.HomeMapLoadProgress(), 5);  // 100 / 20 + 0 / 20
  EXPECT_EQ(module.StageMapLoadProgress(), 5);
  EXPECT_EQ(module.ModuleType(), GameModuleTypeEnum::Map);
}

TEST(GameModuleMapTableTest, LoadedSuccessedFiresOnceWhicheverComesLast) {
  for (const bool configFirst : {true, false}) {
    SCOPED_TRACE(configFirst ? "config before the stage map" : "config after the stage map");
    MapFrameWorld world;
    int32_t fired = 0;
    GameModuleMap::LoadedSuccessedHandler = [&fired] { ++fired; };
    // Holds the stage map's load open, so that the config can arrive on either side of it.
    world.maps->holdStageLoad = true;
    GameModuleMap& module = world.CreateModule();
    if (configFirst) module.ConfigLoadSuccess();
    EXPECT_EQ(fired, 0);
    world.maps->FinishStageLoad();
    // With the config first, the end of the stage load completes the pair and fires the hook. With
    // the config last, the map alone must leave the count at 0, and the ConfigLoadSuccess below
    // raises it to 1.
    EXPECT_EQ(fired, configFirst ? 1 : 0);
    if (!configFirst) module.ConfigLoadSuccess();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(module.ConfigLoaded());
  }
}

TEST_F(GameModuleMapTest, ConfigReachesTheFrameAndBothMaps) {
  GameModuleMap& module = Loaded();
  module.ConfigLoadSuccess();
  // The stage map hears of the config before the home map.
  EXPECT_EQ(world.journal, (Journal{"stage.ConfigLoadSuccess", "home.ConfigLoadSuccess"}));
  EXPECT_EQ(MapMain::ViewSize[3], 128);
}

TEST(GameModuleMapTableTest, ForegroundSwitching) {
  // The cases are built before any world exists, so the shared finish callback goes through this
  // pointer, which the loop aims at the current world.
  Journal* journal = nullptr;  // the running case's
  using Steps = std::function<void(GameModuleMap&)>;
  // Captures the pointer by reference; a copy taken here would stay null.
  const auto done = [&journal] { journal->push_back("finish"); };
  struct Case {
    const char* name;
    Steps steps;
    Journal journal;
    // The foreground record expected after the steps. It may differ from the last map touched,
    // since a map entered to the background does not claim it.
    MapTypeEnum record;
  };
  const MapTypeEnum home = MapTypeEnum::PlayerHome;
  const MapTypeEnum stage = MapTypeEnum::PlayerStage;
  // In the enter cases the map object hears of the success first, then the map moves to the front
  // or back, and the caller's callback runs after that. A server enter of the stage map adds
  // ServerEnterFinished after the callback.
  const Case cases[] = {
      {"enter home to the front",
       [&](GameModuleMap& m) { m.StartEnterHomeMap(done, true); },
       {"home.StartEnterServerMap", "home.object.EnterMapSuccess true", "home.ToForeGround",
        "finish"},
       home},
      {"enter home in front, then show home and stage",
       [&](GameModuleMap& m) {
         m.StartEnterHomeMap(nullptr, true);
         // Home is already in front, so this call leaves no entry; the ShowStageMap after it sends
         // home back before bringing the stage map forward.
         m.ShowHomeMap();
         m.ShowStageMap();
       },
       {"home.StartEnterServerMap", "home.object.EnterMapSuccess true", "home.ToForeGround",
        "home.ToBackGround", "stage.ToForeGround"},
       stage},
      {"enter the stage map to the background",
       [&](GameModuleMap& m) { m.StartEnterStageMap(done, false); },
       {"stage.StartEnterServerMap", "stage.object.EnterMapSuccess false", "stage.ToBackGround",
        "finish", "stage.ServerEnterFinished"},
       MapTypeEnum::None},
      {"local enters",
       [&](GameModuleMap& m) {
         m.StartEnterLocalStageMap(nullptr, true);
         // Entered to the background, so the record stays with the stage map.
         m.StartEnterLocalHomeMap(nullptr, false);
       },
       {"stage.StartEnterLocalMap", "stage.object.EnterLocalMapSuccess true", "stage.ToForeGround",
        "home.StartEnterLocalMap", "home.object.EnterLocalMapSuccess false", "home.ToBackGround"},
       stage},
      {"the stage map shown twice comes to the front twice",
       [](GameModuleMap& m) {
         m.ShowStageMap();
         // Showing the stage map again is not skipped, in contrast to showing a home map that is
         // already in front.
         m.ShowStageMap();
       },
       {"stage.ToForeGround", "stage.ToForeGround"},
       stage},
      {"show home over the stage map, then hide everything",
       [](GameModuleMap& m) {
         m.ShowStageMap();
         m.ShowHomeMap();
         // Both maps are sent back, home first, even though the stage map already went back when
         // home was shown; hence its second ToBackGround. The record is then cleared.
         m.HideAllMap();
       },
       {"stage.ToForeGround", "stage.ToBackGround", "home.ToForeGround", "home.ToBackGround",
        "stage.ToBackGround"},
       MapTypeEnum::None},
      {"a visited home over the stage map",
       [](GameModuleMap& m) {
         m.ShowStageMap();
         m.ShowOtherHomeMap(nullptr);
         // Closing consults the record, which still names the stage map, and brings that map
         // forward before the panel is shown and the visited home is left.
         m.CloseOtherHomeMap();
       },
       {"stage.ToForeGround", "other.SetHomeInfo none", "stage.ToBackGround", "stage.ToForeGround",
        "panel.Show false ''", "other.OuterMap"},
       stage},
      {"a visited home over the home map: leaving does not bring it back",
       [](GameModuleMap& m) {
         m.ShowHomeMap();
         m.ShowOtherHomeMap(nullptr);
         // The record still reads home afterwards, although the journal has no second
         // home.ToForeGround.
         m.CloseOtherHomeMap();
       },
       {"home.ToForeGround", "other.SetHomeInfo none", "home.ToBackGround", "panel.Show false ''",
        "other.OuterMap"},
       home},
      {"a visited home left through its routine",
       [](GameModuleMap& m) {
         m.ShowStageMap();
         m.ShowOtherHomeMap(nullptr);
         // This way out also restores the stage map, but runs the visited map's own leaving
         // routine in place of the panel call and OuterMap.
         m.OurerOtherHomeMap();
       },
       {"stage.ToForeGround", "other.SetHomeInfo none", "stage.ToBackGround", "stage.ToForeGround",
        "other.StartOuterOtherHomeMap none"},
       stage},
      {"back to the login leaves the visited home",
       [](GameModuleMap& m) { m.OnStartOuterGame(true); },
       {"panel.Show false ''", "other.OuterMap"},
       MapTypeEnum::None},
      {"leaving keeps the record",
       [&](GameModuleMap& m) {
         m.ShowHomeMap();
         // Leaving runs the callback but moves no map to the back, so the record goes on naming
         // home.
         m.StartOuterHomeMap(done);
         m.StartOuterStageMap(done);
       },
       {"home.ToForeGround", "home.StartOuterHomeMap", "finish", "stage.StartOuterStageMap",
        "finish"},
       home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFrameWorld world;
    // Must be set before the steps run, or finish would write through the previous case's pointer.
    journal = &world.journal;
    // Needed by the cases that leave a visited home or go back to the login, which show the main
    // panel.
    MainPanelPort::Install(std::make_shared<ModuleTestPanel>(world.journal));
    GameModuleMap& module = world.CreateModule();
    world.journal.clear();
    c.steps(module);
    EXPECT_EQ(world.journal, c.journal);
    EXPECT_EQ(module.ForeGroundMapType(), c.record);
    EXPECT_EQ(module.ForeGroundMapIsHomeMap(), c.record == home);
    EXPECT_EQ(module.ForeGroundMapIsStageMap(), c.record == stage);
    // Has to come before the end of the loop body, where the journal the panel refers to is
    // destroyed.
    MainPanelPort::Reset();
  }
}

TEST_F(GameModuleMapTest, AnEnterTheMapHoldsFinishesOnlyWhenTheMapSaysSo) {
  GameModuleMap& module = Loaded();
  // Makes the stage map keep its enter step pending until FinishPending, so the state in between
  // can be checked.
  world.maps->stage->holdSteps = true;
  bool finished = false;
  module.StartEnterStageMap([&finished] { finished = true; }, true);
  EXPECT_FALSE(finished);
  // The record follows the map's completion, not the request: it stays at None while the step is
  // held.
  EXPECT_EQ(module.ForeGroundMapType(), MapTypeEnum::None);
  world.maps->stage->FinishPending();
  EXPECT_TRUE(finished);
  EXPECT_EQ(module.ForeGroundMapType(), MapTypeEnum::PlayerStage);
  EXPECT_EQ(module.EnterStageMapProgress(), 100);
}

TEST_F(GameModuleMapTest, EnteringAMapThatIsNotLoadedIsAnError) {
  // With the stage load held, the module has no stage map to enter.
  world.maps->holdStageLoad = true;
  GameModuleMap& module = world.CreateModule();
  // An enter cannot be skipped quietly, because its caller waits for completion; the show calls
  // below treat the same gap as nothing to do.
  EXPECT_THROW(module.StartEnterStageMap(nullptr, true), CommonLang::NullReferenceException);
  module.ShowStageMap();  // the show operations skip it
  EXPECT_EQ(module.ForeGroundMapType(), MapTypeEnum::None);
}

TEST_F(GameModuleMapTest, TheAtlasRoutineLoadsOneAtlasAFrameThenStopsItsKey) {
  world.maps->home->viewData->atlasList = {"HomeGround_Atlas", "HomeBuild_Atlas"};
  world.maps->stage->viewData->atlasList = {"StageGround_Atlas"};
  GameModuleMap& module = world.CreateModule();
  MapResource& resources = MapResource::Instance();
  // Reads 3 although the first atlas has already been taken, so it is the full count and not what
  // is left.
  EXPECT_EQ(module.TotalCount(), 3);
  EXPECT_EQ(resources.AtlasRefCount("HomeGround_Atlas"), 1);  // the first step runs at once
  EXPECT_EQ(resources.AtlasRefCount("HomeBuild_Atlas"), 0);
  EXPECT_TRUE(world.Routines().HasKey(GameModuleMap::kAtlasRoutineKey));
  world.Step();
  EXPECT_EQ(resources.AtlasRefCount("HomeBuild_Atlas"), 1);
  world.Step();
  EXPECT_EQ(resources.AtlasRefCount("StageGround_Atlas"), 1);
  EXPECT_TRUE(module.AllLoadMapAtlas().empty());
  // The queue was empty after the second step; the routine gets one more before its key is
  // expected to be gone.
  world.Step();
  EXPECT_FALSE(world.Routines().HasKey(GameModuleMap::kAtlasRoutineKey));
}

TEST_F(GameModuleMapTest, OnDemandAtlasStepsEndWithTheSharedAtlases) {
  world.maps->home->viewData->atlasList = {"HomeGround_Atlas", "HomeBuild_Atlas",
                                           "StageGround_Atlas"};
  // No Step() follows in this test, so the routine takes nothing more and the remaining two
  // atlases are left to the direct calls.
  GameModuleMap& module = world.CreateModule();  // the routine takes the first at once
  MapResource& resources = MapResource::Instance();
  EXPECT_FALSE(module.LoadMapAtlasList());
  EXPECT_EQ(resources.AtlasRefCount("HomeBuild_Atlas"), 1);
  // Takes the last queued atlas yet still returns false: true comes from the call that finds the
  // queue empty.
  EXPECT_FALSE(module.LoadMapAtlasList());
  EXPECT_EQ(module.LoadMapAtlasProgress(), 2);
  for (const char* shared : GameModuleMap::kSharedAtlases)
    EXPECT_EQ(resources.AtlasRefCount(shared), 0) << shared;
  EXPECT_TRUE(module.LoadMapAtlasList());  // the queue is empty: the shared atlases
  for (const char* shared : GameModuleMap::kSharedAtlases)
    EXPECT_EQ(resources.AtlasRefCount(shared), 1) << shared;
  // Loading the shared atlases does not count as progress, so the value stays at 2.
  EXPECT_EQ(module.LoadMapAtlasProgress(), 2);
}

TEST_F(GameModuleMapTest, AThrowingHookIsLoggedAndTheChainGoesOn) {
  GameModuleMap::HandlerStartLoad = [] { throw std::runtime_error("script broke"); };
  // Set up before CreateModule, since the hook throws inside it.
  Platform::Engine::LogCapture log;
  GameModuleMap& module = world.CreateModule();
  EXPECT_TRUE(module.MapLoadSuccess());
  bool logged = false;
  // The text must name the hook as well as the exception, so a script error can be traced to where
  // it was called.
  for (const auto& entry : log.Entries())
    logged = logged || (entry.type == Platform::Engine::LogType::Error &&
                        entry.text.find("HandlerStartLoad: script broke") != std::string::npos);
  EXPECT_TRUE(logged);
}

TEST_F(GameModuleMapTest, EnteringTheGameReachesTheStageMapObject) {
  int32_t dropModules = 0;
  // A slot called once by the module when the game is entered, alongside the call to the stage
  // map's object.
  MapMainSlots::DropItemLoadModule = [&dropModules] { ++dropModules; };
  GameModuleMap& module = Loaded();
  module.OnEnterGameSuccess();
  EXPECT_EQ(dropModules, 1);
  EXPECT_EQ(world.journal, (Journal{"stage.object.EnterGameSuccess"}));
  // With no map object the call must be skipped without an error, so the journal keeps its single
  // entry.
  world.maps->stage->hasObject = false;
  module.OnStageMapEnterGameSuccess();
  EXPECT_EQ(world.journal.size(), 1u);
}

}  // namespace
