// The visited home scene in the map module: it takes the one "Homeland"
// entry the own home was loaded into, spawns its view under the cache root,
// calls its hooks in the order the visit runs them, skips unset ones, and
// is left at the return to the login panel. The view is a recording stand-in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/main_panel_port.h"
#include "game_utils/loom.h"
#include "home/scene_other_home_map.h"
#include "home/scene_other_home_map_lua_types.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "map/testing/recording_scene_maps.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "net/net_lua_types.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/home_visit.pb.h"
#include "frame/lua_env_manager.h"
#include "resources/resource_manager.h"

namespace {

using MapFrameTesting::Journal;
using MapFrameTesting::MapFrameWorld;

// Records that the panel was asked to show and drops the rest. The callback is not run, so nothing
// that hangs on the panel being open happens in these tests.
class VisTestPanel final : public IMainPanelPort {
 public:
  explicit VisTestPanel(Journal& journal) : mJournal(journal) {}
  void Show(bool, const std::string&, std::function<void()>) override { mJournal.push_back("panel.Show"); }

 private:
  Journal& mJournal;
};

// A view that writes the calls it gets into the shared journal. Its binding takes a frame, so the
// order of journal lines shows whether the loader waited for it.
class VisTestView final : public IOtherHomeObject {
 public:
  explicit VisTestView(Journal& journal) : mJournal(journal) {}
  Platform::Engine::Routine SetOtherSceneHomeMap(std::shared_ptr<SceneOtherHomeMap> scene) override {
    // Bind is static and takes the scene by value: the coroutine keeps its own share of the scene
    // across the wait and does not depend on this view object.
    return Bind(mJournal, std::move(scene));
  }
  void HandlerOuterMap() override { mJournal.push_back("view.HandlerOuterMap"); }

 private:
  // Takes a frame, as a view binding does, so the load must wait for it.
  static Platform::Engine::Routine Bind(Journal& journal, std::shared_ptr<SceneOtherHomeMap> scene) {
    journal.push_back(std::string("view.bind start ") + (scene != nullptr ? "scene" : "none"));
    // Hands control back for a frame. A loader that did not wait would write its own line between
    // "start" and "end".
    co_await Platform::Engine::NextFrame{};
    journal.push_back("view.bind end");
  }
  Journal& mJournal;
};

// The recording home and stage maps, except that the own home's map value
// is loaded first through the map loader and the visited home is the real
// scene.
class VisTestFactory final : public ISceneMapFactory {
 public:
  explicit VisTestFactory(MapFrameWorld& world) : mWorld(world) {}

  // Loads the own home's map value and keeps it for comparison, then passes both callbacks to the
  // recording maps, which carry on the load as usual. Since this load comes before the visited
  // home's, the entry is there to be shared.
  void LoadSceneHomeMap(Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) override {
    LoadMapFile::LoadSceneHomeMapByThread(
        [this](const std::string&, std::shared_ptr<MapValueRes> res) { ownHome = std::move(res); });
    mWorld.maps->LoadSceneHomeMap(std::move(progress), std::move(done));
  }
  void LoadSceneStageMap(Progress progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) override {
    mWorld.maps->LoadSceneStageMap(std::move(progress), std::move(done));
  }
  void LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) override {
    // The journal line is written before done is called, so it stands ahead of whatever the module
    // does next. The scene is copied into other first, because the last step moves it away.
    SceneOtherHomeMap::LoadSceneOtherHomeMap(nullptr, [this, done = std::move(done)](auto scene) {
      mWorld.journal.push_back("other loaded");
      other = scene;
      // An empty std::function throws when it is called, hence the test.
      if (done) done(std::move(scene));
    });
  }

  std::shared_ptr<MapValueRes> ownHome;
  std::shared_ptr<SceneOtherHomeMap> other;

 private:
  MapFrameWorld& mWorld;
};

// The fixture wraps the map module in a world with a journal that panel, view, maps and hooks all
// write to. Loom, the map loader's cache, the view binder and the panel port are static, so they
// are cleared around each test to keep one from seeing another's state. A test usually calls
// WithViewPrefab, then LoadModule, and works on the scene the factory kept.
class VisSceneOtherHomeMapTest : public ::testing::Test {
 protected:
  VisSceneOtherHomeMapTest() {
    Loom::ResetForTests();
    LoadMapFile::ClearForTests();
    world = std::make_unique<MapFrameWorld>();
    Loom::Current();
    MainPanelPort::Install(std::make_shared<VisTestPanel>(world->journal));
  }
  ~VisSceneOtherHomeMapTest() override {
    // The binder may hold a reference to the world's journal, so it must go before the world does.
    SceneOtherHomeMap::OtherHomeObjectBinder = nullptr;
    MainPanelPort::Reset();
    // Lets go of the module while the world it was made in still exists.
    module = nullptr;
    world.reset();
    LoadMapFile::ClearForTests();
    Loom::ResetForTests();
  }

  // Registers the prefab the scene spawns its view from, and a binder that gives each spawned
  // object a recording view. Has to run before the load, which uses both.
  void WithViewPrefab() {
    Platform::Engine::ObjectDescription prefab;
    prefab.name = "PlayerHomeMap";
    ResourceManager::SetCodeTemplate(SceneOtherHomeMap::PrefabPath,
                                     std::make_shared<const Platform::Engine::ObjectDescription>(prefab));
    // The binder outlives this function, so it captures a reference to the journal itself and not
    // the fixture.
    Journal& journal = world->journal;
    SceneOtherHomeMap::OtherHomeObjectBinder = [&journal](const SceneOtherHomeMap::SceneObjectHandle& object) {
      // A null object is written as "nothing" and not dereferenced, so a failed spawn shows up as
      // a readable difference in the journal.
      journal.push_back("view.found on " + (object ? object->GetName() : std::string("nothing")));
      return std::make_shared<VisTestView>(journal);
    };
  }

  // Makes the map module over the test factory and steps until its load
  // chain is through (bounded).
  GameModuleMap& LoadModule() {
    factory = std::make_shared<VisTestFactory>(*world);
    GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, [this] {
      // Kept with its full type here, since the tests need GameModuleMap's own methods.
      module = std::make_shared<GameModuleMap>(factory);
      return module;
    });
    world->Modules().AddGameModule(GameModuleTypeEnum::Map);
    // Each frame lets the load chain go one step on. The bound of 20 frames turns a chain that
    // hangs into a failed check in the test, not an endless loop.
    for (int32_t frame = 0; frame < 20 && !module->MapLoadSuccess(); ++frame) world->Step();
    return *module;
  }

  std::unique_ptr<MapFrameWorld> world;
  std::shared_ptr<VisTestFactory> factory;
  std::shared_ptr<GameModuleMap> module;
};

TEST_F(VisSceneOtherHomeMapTest, TheVisitedHomeSharesTheOwnHomesCachedMapAndSpawnsItsViewUnderTheCacheRoot) {
  WithViewPrefab();
  GameModuleMap& map = LoadModule();
  ASSERT_TRUE(map.MapLoadSuccess());
  ASSERT_NE(factory->other, nullptr);
  ASSERT_NE(factory->ownHome, nullptr);
  EXPECT_EQ(map.OtherHomeMap(), factory->other);

  const SceneOtherHomeMap& scene = *factory->other;
  const auto cached = LoadMapFile::GetMapValueRes(SceneOtherHomeMap::TAG);
  ASSERT_NE(cached, nullptr);
  // Compares addresses, not contents: a second load of the same map would have equal data and
  // still fail here.
  EXPECT_EQ(scene.BasicData.get(), factory->ownHome->basicData.get());
  EXPECT_EQ(scene.BasicData, cached->basicData);
  EXPECT_EQ(scene.ViewData, cached->viewData);
  ASSERT_NE(scene.ExpandData, nullptr);
  EXPECT_EQ(static_cast<const void*>(scene.ExpandData.get()),
            static_cast<const void*>(scene.BasicData->ExpandData.get()));
  // Loading the scene is not yet a visit.
  EXPECT_FALSE(scene.EnterSuccess);

  ASSERT_TRUE(scene.ViewObject);
  EXPECT_EQ(scene.ViewObject->GetName(), "OtherHomeObject");
  // Under the cache root, and in its layer too, the view stays with the rest of the map objects.
  EXPECT_EQ(scene.ViewObject->GetTransform().GetParent().Get(), &MapMain::CacheRoot->GetTransform());
  EXPECT_EQ(scene.ViewObject->GetLayer(), MapMain::CacheRoot->GetLayer());
  EXPECT_NE(scene.MapObject, nullptr);
  // The key is gone, so the load routine has really ended and is not merely waiting.
  EXPECT_FALSE(world->Routines().HasKey(SceneOtherHomeMap::kLoadRoutineKey));

  // The view is found, bound to its end, and only then is the scene handed
  // over and the stage load follows.
  std::vector<std::string> lines;
  // The journal also holds the lines of the other maps. Only those that start with the view or
  // stage prefixes, or equal the factory's own line, matter for this order.
  for (const std::string& line : world->journal)
    if (line.rfind("view.", 0) == 0 || line == "other loaded" || line.rfind("factory.LoadSceneStage", 0) == 0)
      lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"view.found on OtherHomeObject", "view.bind start scene",
                                             "view.bind end", "other loaded", "factory.LoadSceneStageMap"}));
}

TEST_F(VisSceneOtherHomeMapTest, AVisitCallsTheHooksInItsOrderAndSkipsUnsetOnes) {
  // Bits, so a case can choose its hooks by adding them up: kAll is 1 + 2 + 4 + 8. The throwing
  // hook stays outside kAll because it takes the same slot as kOuter.
  enum Hook { kInfo = 1, kOuter = 2, kFore = 4, kBack = 8, kAll = 15, kThrowingOuter = 16 };
  struct Case {
    const char* name;
    int hooks;
    std::function<void(GameModuleMap&, SceneOtherHomeMap&, Journal&)> run;
    // Work done by a routine shows up only after frames have passed; 0 means that the journal must
    // be complete when run returns.
    int frames;  // stepped after run
    std::vector<std::string> journal;
  };
  auto data = std::make_shared<gamepb::HomeOtherPlayerHomeData>();
  data->mutable_player()->set_nickname("Ysolde");
  data->set_prosperitypoint(321);
  data->add_unlockblock(4);
  // Makes a completion callback that writes one line, so the journal shows when a leave is
  // through.
  const auto done = [](Journal& journal) { return [&journal] { journal.push_back("done"); }; };
  // The order of lines is the point of each case. In the first, the visited home gets its data
  // before the stage map goes to the background, and on closing the stage map returns before the
  // panel is shown and the leave hook runs. In the second, the entered flag is already down when
  // StartOuterOtherHomeMap returns, while the hook, the view's handler and the callback wait for
  // later frames.
  const std::vector<Case> cases = {
      {"shown over the stage map, closed at once", kAll,
       [&](GameModuleMap& m, SceneOtherHomeMap&, Journal&) {
         m.ShowStageMap();
         m.ShowOtherHomeMap(data);
         m.CloseOtherHomeMap();
       },
       0,
       {"stage.ToForeGround", "hook.SetHomeInfo Ysolde 321 [4]", "stage.ToBackGround", "stage.ToForeGround",
        "panel.Show", "hook.OuterMap"}},
      {"left through the routine: a frame between clearing, the hook and the view", kAll,
       [&](GameModuleMap& m, SceneOtherHomeMap& s, Journal& j) {
         m.ShowHomeMap();
         m.ShowOtherHomeMap(data);
         s.StartOuterOtherHomeMap(done(j));
         j.push_back(std::string("started, entered ") + (s.EnterSuccess ? "yes" : "no"));
       },
       2,
       {"home.ToForeGround", "hook.SetHomeInfo Ysolde 321 [4]", "home.ToBackGround", "started, entered no",
        "hook.OuterMap", "view.HandlerOuterMap", "done"}},
      {"the immediate leave runs no view handler", kAll,
       [&](GameModuleMap&, SceneOtherHomeMap& s, Journal&) { s.OuterMap(); }, 3, {"hook.OuterMap"}},
      {"foreground and background", kAll,
       [&](GameModuleMap&, SceneOtherHomeMap& s, Journal&) {
         s.ToForeGround();
         s.ToBackGround();
       },
       0,
       {"hook.ToForeGround", "hook.ToBackGround"}},
      {"unset hooks are skipped, the flow goes on", kInfo,
       [&](GameModuleMap& m, SceneOtherHomeMap& s, Journal& j) {
         m.ShowOtherHomeMap(data);
         s.ToForeGround();
         s.ToBackGround();
         s.OuterMap();
         s.StartOuterOtherHomeMap(done(j));
       },
       2,
       {"hook.SetHomeInfo Ysolde 321 [4]", "view.HandlerOuterMap", "done"}},
      {"a leave hook that throws is logged and the leave goes on", kThrowingOuter,
       [&](GameModuleMap&, SceneOtherHomeMap& s, Journal& j) { s.StartOuterOtherHomeMap(done(j)); },
       2,
       {"hook.OuterMap throws", "view.HandlerOuterMap", "done"}},
      {"no hook at all", 0,
       [&](GameModuleMap& m, SceneOtherHomeMap&, Journal&) {
         m.ShowOtherHomeMap(data);
         m.OurerOtherHomeMap();
       },
       2,
       {"view.HandlerOuterMap"}},
  };
  WithViewPrefab();
  // Loaded once for all cases, so each pass of the loop has to put the scene back into a known
  // state.
  GameModuleMap& map = LoadModule();
  ASSERT_NE(factory->other, nullptr);
  SceneOtherHomeMap& scene = *factory->other;
  Journal& journal = world->journal;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four hooks are emptied first; otherwise a hook of an earlier case would answer in one
    // that leaves it unset.
    scene.HomeMapSetHomeInfoHandler = nullptr;
    scene.OuterMapHandler = nullptr;
    scene.HomeMapToForeGroundHandler = nullptr;
    scene.HomeMapToBackGroundHandler = nullptr;
    if (c.hooks & kInfo) {
      scene.HomeMapSetHomeInfoHandler = [&journal, data](std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> d) {
        std::string blocks;
        for (const int32_t block : d->unlockblock()) blocks += (blocks.empty() ? "" : " ") + std::to_string(block);
        // The hook must get the very object that was passed in. A copy would add a suffix and fail
        // the comparison even with equal contents.
        journal.push_back("hook.SetHomeInfo " + d->player().nickname() + " " + std::to_string(d->prosperitypoint()) +
                          " [" + blocks + "]" + (d == data ? "" : " (a copy)"));
      };
    }
    if (c.hooks & kOuter) scene.OuterMapHandler = [&journal] { journal.push_back("hook.OuterMap"); };
    if (c.hooks & kThrowingOuter) {
      scene.OuterMapHandler = [&journal] {
        journal.push_back("hook.OuterMap throws");
        // Thrown after the line is written, so the journal proves that the hook ran and that the
        // lines after it came in spite of the exception.
        throw std::runtime_error("script error");
      };
    }
    if (c.hooks & kFore) scene.HomeMapToForeGroundHandler = [&journal] { journal.push_back("hook.ToForeGround"); };
    if (c.hooks & kBack) scene.HomeMapToBackGroundHandler = [&journal] { journal.push_back("hook.ToBackGround"); };
    // Puts the scene in the state of a visit under way, since several cases leave it without
    // entering first.
    scene.EnterSuccess = true;
    map.HideAllMap();
    // Cleared after HideAllMap, so the lines that hiding may write do not count for the case.
    journal.clear();
    c.run(map, scene, journal);
    world->Step(c.frames);
    EXPECT_EQ(journal, c.journal);
  }
}

TEST_F(VisSceneOtherHomeMapTest, TheReturnToLoginLeavesTheVisitedHome) {
  WithViewPrefab();
  LoadModule();
  ASSERT_NE(factory->other, nullptr);
  SceneOtherHomeMap& scene = *factory->other;
  // Counts instead of writing to the journal, which leaves the journal free for the check at the
  // end.
  int32_t left = 0;
  scene.OuterMapHandler = [&left] { ++left; };
  scene.EnterSuccess = true;
  world->journal.clear();
  world->Modules().OnStartOuterGame(true);
  // Checked before any frame is stepped: the leave takes effect within the call itself.
  EXPECT_FALSE(scene.EnterSuccess);
  EXPECT_EQ(left, 1);
  // Gives a leave routine time to run, so the missing view line below means that none was started.
  world->Step(3);
  EXPECT_EQ(world->journal, (Journal{"panel.Show"}));  // the view's leave handler is the routine's only
}

TEST_F(VisSceneOtherHomeMapTest, AViewThatNeverArrivesEndsTheLoadAfterItsBoundWithoutTheScene) {
  world->CreateModule();  // the frame and its cache root; no prefab for the view
  // The binder is set but never finds a view, so the load waits. With no binder at all it would go
  // on without one.
  SceneOtherHomeMap::OtherHomeObjectBinder = [](const SceneOtherHomeMap::SceneObjectHandle&) {
    return std::shared_ptr<IOtherHomeObject>();
  };
  bool finished = false;
  // Opened before the load starts, so that it catches the message written when the wait is given
  // up.
  Platform::Engine::LogCapture log;
  SceneOtherHomeMap::LoadSceneOtherHomeMap(nullptr, [&finished](auto) { finished = true; });
  // One frame short of the bound the routine must still be waiting; the few frames after it carry
  // it past the end.
  world->Step(SceneOtherHomeMap::kViewWaitFrames - 1);
  EXPECT_TRUE(world->Routines().HasKey(SceneOtherHomeMap::kLoadRoutineKey));
  world->Step(3);
  // The callback is not called at all, so whoever waits for the scene must not count on hearing of
  // the failure.
  EXPECT_FALSE(finished);
  EXPECT_FALSE(world->Routines().HasKey(SceneOtherHomeMap::kLoadRoutineKey));
  bool reported = false;
  // The expected text spells out the prefab path and the 600 frames, so a change to either has to
  // be made here as well.
  for (const std::string& line : log.Lines())
    reported = reported || line.find("SceneOtherHomeMap: the view Prefabs/Map/PlayerHomeMap did not arrive within "
                                     "600 frames") != std::string::npos;
  EXPECT_TRUE(reported) << testing::PrintToString(log.Lines());
}

TEST_F(VisSceneOtherHomeMapTest, WithoutAViewLayerTheSceneIsMadeAtOnceWithoutAView) {
  // No prefab and no binder are set up, and the teardown of any earlier test has emptied the
  // binder.
  world->CreateModule();
  std::shared_ptr<SceneOtherHomeMap> made;
  SceneOtherHomeMap::LoadSceneOtherHomeMap(nullptr, [&made](auto scene) { made = scene; });
  // Stops as soon as the scene arrives; the 60 frames are only an upper limit and lie far below
  // the wait for a view.
  for (int32_t frame = 0; made == nullptr && frame < 60; ++frame) world->Step(1);
  ASSERT_NE(made, nullptr);
  // The scene is complete except for the view, so its users have to allow for a null MapObject.
  EXPECT_EQ(made->MapObject, nullptr);
  EXPECT_FALSE(world->Routines().HasKey(SceneOtherHomeMap::kLoadRoutineKey));
}

TEST_F(VisSceneOtherHomeMapTest, ScriptsSetTheHooksAndReadTheVisitedHomeData) {
  // The types are first collected in the registry and reach the Lua state only with RegisterAll,
  // which therefore follows all the Register calls.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterNetLuaTypes(registry);
  RegisterSceneOtherHomeMapLuaTypes(registry);
  auto& env = world->Lua().LuaEnv();
  registry.RegisterAll(env.State());
  // An empty map value is enough, as the hooks and the entered flag do not need a map.
  auto scene = std::make_shared<SceneOtherHomeMap>(MapValueRes{});
  {
    // The raw Lua state is used directly here, so the lock is held; the block ends it before the
    // scripts run.
    auto lock = env.Lock();
    Platform::Lua::Marshal<std::shared_ptr<SceneOtherHomeMap>>::Push(env.State().Raw(), scene);
    // Takes the pushed scene off the Lua stack again and makes it the global that the scripts use.
    lua_setglobal(env.State().Raw(), "scene");
  }
  const auto eval = [&](const std::string& script) { return env.ToText(world->Lua().DoString(script).at(0)); };
  // The list is a global, because the hooks and the later script both need it. Assigning nil to
  // the foreground hook takes it away, so the second ToForeGround adds nothing, and OuterMap sets
  // the entered flag to false: "front,outer false".
  EXPECT_EQ(eval(R"(
    local S = Game.GameMap.SceneOtherHomeMap
    seen = {}
    scene.HomeMapSetHomeInfoHandler = function(d) seen[#seen + 1] = d.player.nickName .. ' ' .. d.prosperityPoint end
    scene.OuterMapHandler = function() seen[#seen + 1] = 'outer' end
    scene.HomeMapToForeGroundHandler = function() seen[#seen + 1] = 'front' end
    scene.EnterSuccess = true
    scene:ToForeGround()
    scene:OuterMap()
    scene.HomeMapToForeGroundHandler = nil
    scene:ToForeGround()
    return table.concat(seen, ',') .. ' ' .. tostring(scene.EnterSuccess) .. ' ' .. S.TAG .. ' ' .. S.PrefabPath
  )"),
            "front,outer false Homeland Prefabs/Map/PlayerHomeMap");
  // Setting nil in the script leaves an empty function on the C++ side, not one that calls nil.
  EXPECT_FALSE(scene->HomeMapToForeGroundHandler);
  auto data = std::make_shared<gamepb::HomeOtherPlayerHomeData>();
  data->mutable_player()->set_nickname("Ysolde");
  data->set_prosperitypoint(321);
  // Now C++ makes the call and the Lua function set earlier answers, reading the message through
  // its script field names, nickName and prosperityPoint.
  scene->SetHomeInfo(data);
  EXPECT_EQ(eval("return seen[#seen]"), "Ysolde 321");
  // Scripts can refer to the hooks by these names, so each has to be registered under exactly this
  // spelling.
  for (const char* hook : {"HandlerSetHomeInfo", "HandlerOuterMap", "HandlerHomeMapToForeGround",
                           "HandlerHomeMapToBackGround"})
    EXPECT_TRUE(registry.HasHook(std::string("Game.GameMap.SceneOtherHomeMap::") + hook)) << hook;
}

}  // namespace
