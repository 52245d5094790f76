// The stage map's share of the map hooks, installed from a real script
// state as scripts install them and reached by the native paths that call
// them: the map module's created hook when the stage view is bound to its
// model, a route search's result handler on the map's logic tick, and the
// assist record's class hook its maker calls.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "map/frame/game_module_map.h"
#include "map/frame/map_frame_lua_types.h"
#include "map/ports/i_scene_map_factory.h"
#include "platform/tests/support/lua_hear.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/scene_stage_map_lua_types.h"
#include "stage/stage_battle_effect.h"
#include "stage/stage_battle_effect_lua_types.h"
#include "stage/tests/stage_model_world.h"
#include "stage/tests/view/stage_view_world.h"

namespace {

using StageModelTesting::Cell;

// Installs hooks as Lua source in a real script state, runs the native code that calls them, and
// compares what the hooks reported with the expected text. Set-up creates the model first, fills
// the type registry, registers it in the script state, and then publishes the model as the global
// map. Each row of the main test installs one hook, drives its native path and reads the collected
// words back through Heard. A second test loads a stage through a map module and reads it from
// script. The tests share the hook statics of the native classes, so hooks must not stay behind.
class StageLuaHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map = world.MakeModel();
    // A fatal failure in SetUp keeps the test body from running, so the tests use map without
    // checking it again.
    ASSERT_NE(map, nullptr);
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapFrameLuaTypes(registry);
    RegisterSceneStageMapLuaTypes(registry);
    RegisterStageBattleEffectLuaTypes(registry);
    registry.RegisterAll(lua.State());
    // Script gets the same shared model that the fixture holds, which is what lets a hook compare
    // view.StageMap == map.
    lua.SetField(lua.Globals(), "map", [this](lua_State* L) { Platform::Lua::Push(L, map); });
    // Supplies Hear and the heard list that the rows and the two helpers below rely on, so it has
    // to run before the first install.
    lua.DoString(Platform::Lua::Testing::kLuaHearScript,
                 "stage hooks");
  }
  // The hook is static and would still hold a function of this test's script state afterwards.
  // TearDown runs before the members are destroyed, so the function is let go while its state
  // still exists.
  void TearDown() override { BattleRecoveryEffect::SetBattleRecoveryEffect = nullptr; }

  // Reads only the length and leaves the list as it is, so a drive can poll it between ticks.
  int64_t HeardCount() { return std::stoll(lua.ToText(lua.DoString("return #heard", "stage hooks").at(0))); }
  std::string Heard() {
    // Joins and empties the list in one chunk, so each row starts with nothing heard. A hook
    // called twice would give two entries parted by a bar and fail the comparison.
    return lua.ToText(lua.DoString("local all = table.concat(heard, ' | ') heard = {} return all", "stage hooks").at(0));
  }

  StageModelTesting::StageModelWorld world;
  std::shared_ptr<SceneStageMap> map;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(StageLuaHooksTest, ScriptHooksAreCalledByTheirNativePaths) {
  // The owner labels a failure, install is Lua source that runs before drive, and heard is the
  // exact text expected afterwards.
  struct Row {
    const char* owner;
    const char* install;
    std::function<void()> drive;
    const char* heard;
  };
  const StageViewTesting::ScopedStageConstant constant;  // the view's set-up reads the zoom layers
  // Start and Final are globals so that the hook can compare the result with them. They are 15 +
  // 12 * 40 = 495 and 24 + 12 * 40 = 504, on either side of the wall at column 19.
  lua.SetField(lua.Globals(), "Start", [](lua_State* L) { Platform::Lua::Push(L, Cell(15, 12)); });
  lua.SetField(lua.Globals(), "Final", [](lua_State* L) { Platform::Lua::Push(L, Cell(24, 12)); });
  const Row rows[] = {
      {"GameModuleMap: the stage view is bound to its model",
       R"(Game.GameMap.GameModuleMap.StageMapObjectCreatedHandler = function(view)
            Hear("created", tostring(view.StageMap == map), view.StageMap.enterProgress)
          end)",
       [this] {
         StageMapObject* view = world.AddView(*map);
         // No frame is stepped after this, so the hook must have been called by the time StarCor
         // returns.
         world.routines->StarCor("StageViewSetUp", view->SetSceneStageMap(map));
       },
       "created true 0"},
      {"StageFindRouteTask_12: a search's result, on the logic tick",
       R"(map.ChapterAreaIsOpendHandler = function() return true end
          local all = {}
          for cell = 0, 40 * 24 - 1 do all[#all + 1] = cell end
          map:ViewSetExploreGrids(all)
          map:ClientFindRoute_12Async(7, Start, Final, function(unit, result)
            Hear("route", unit, tostring(result.success), tostring(result.startMapPoint == Start),
                 tostring(result.finalMapPoint == Final), tostring(#result.Route > 1))
          end))",
       [this] {
         // The install script has opened the areas and explored all 960 cells, so only the search
         // itself takes time. The limit of 50 ticks turns a search that never answers into an
         // empty heard text and a failed row.
         for (int32_t tick = 0; tick < 50 && HeardCount() == 0; ++tick) world.Tick(*map);
       },
       "route 7 true true true true"},
      {"BattleRecoveryEffect: the maker fills its record through the script's hook",
       R"(Game.GameMap.BattleRecoveryEffect.SetBattleRecoveryEffect = function(effect, cfg)
            Hear("assist", effect.id, cfg)
            effect.assistCfgId, effect.assistHeroId, effect.LangHeroName = cfg, 1005, 77
          end)",
       [] {
         // The hook receives the record with id 42 and the configuration 3. It stores 3, 1005 and
         // 77 in the record, and the checks read them back through ConfigID, the hero number in
         // the icon path, and LangName.
         const auto assist = BattleRecoveryEffect::Create(42, 3, 6);
         EXPECT_EQ(assist->ConfigID(), 3);
         EXPECT_EQ(assist->formationIndex, 6);  // the maker's own, after the hook
         EXPECT_EQ(assist->LangName(), 77);
         EXPECT_EQ(assist->Icon().str(), "Image/HeroRelated/Hero_1005/Hero_Head_1005");
       },
       "assist 42 3"},
  };
  // The rows run in order on one model and one script state, so the view that the first row adds
  // is still bound in the later ones.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    lua.DoString(row.install, "stage hooks");
    row.drive();
    EXPECT_EQ(Heard(), row.heard);
  }
}

// The map module hands its stage to scripts as the stage scene: none
// before the stage has loaded, the module's own once it has.
class StageLuaHandingFactory final : public ISceneMapFactory {
 public:
  explicit StageLuaHandingFactory(std::shared_ptr<SceneStageMap> stage) : stage(std::move(stage)) {}
  // The home loads never call back; only the stage load is answered.
  void LoadSceneHomeMap(Progress, std::function<void(std::shared_ptr<IHomeSceneMap>)>) override {}
  // Calls done before it returns and ignores the progress argument, so the test can read the
  // module's stage right after LoadStageMap without stepping a frame.
  void LoadSceneStageMap(Progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) override {
    done(stage);
  }
  void LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)>) override {}
  std::shared_ptr<SceneStageMap> stage;
};

TEST_F(StageLuaHooksTest, TheMapModuleShowsScriptsItsStageScene) {
  // The factory already holds the stage, but the module has none until LoadStageMap asks for it,
  // which the nil check shows.
  const auto module = std::make_shared<GameModuleMap>(std::make_shared<StageLuaHandingFactory>(map));
  lua.SetField(lua.Globals(), "module", [module](lua_State* L) { Platform::Lua::Push(L, module); });
  EXPECT_EQ(lua.ToText(lua.DoString("return tostring(module.StageMap == nil)", "stage hooks").at(0)), "true");
  module->LoadStageMap(nullptr);
  // Set through the fixture's own pointer after the load and read through module.StageMap, so the
  // change is seen only if both are the same object.
  map->IsLocal = true;
  EXPECT_EQ(lua.ToText(lua.DoString("return tostring(module.StageMap.IsLocal) .. ' ' .. tostring(module.StageMap == map)",
                                    "stage hooks")
                           .at(0)),
            "true true");
}

}  // namespace
