// The map's hooks installed from a real script state as scripts install
// them, then reached by the native paths that call them: the frame's
// per-frame and late hooks and its local-offset effect hook, the fog's
// three view listeners, a script's own event queues; and the fog's script
// listeners dropped when the script state is replaced.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "frame/game_app.h"
#include "frame/lua_env_manager.h"
#include "map/explore_comp.h"
#include "map/frame/map_frame_lua_types.h"
#include "map/frame/map_main.h"
#include "map/logic_event_dispatch.h"
#include "map/map_logic_events.h"
#include "map/map_logic_lua_types.h"
#include "map/testing/map_frame_world.h"
#include "map/tests/grid_test_map.h"
#include "platform/tests/support/lua_hear.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using MapFrameTesting::MapFrameWorld;

// Holds one script state with the type registry that feeds it. registry is declared before world,
// so it is destroyed after it and outlives the state it registered types into.
class MapLuaHooksTest : public ::testing::Test {
 protected:
  // The four Register calls only fill the registry; RegisterAll then writes what it holds into the
  // state, so a type added after that call would be unknown to the scripts below.
  void SetUp() override {
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapFrameLuaTypes(registry);
    RegisterMapLogicLuaTypes(registry);
    registry.RegisterAll(world.Lua().LuaEnv().State());
    world.CreateModule();
    fogMap = std::make_shared<MapGridTesting::GridMap>(MapGridTesting::MakeGrid({"....", "...."}), true,
                                                       MapTypeEnum::PlayerHome);
    // The pushed pointer shares ownership of fogMap but points at its ExploreComp, so a script
    // that holds fog keeps the whole map alive and not just the component.
    world.Lua().LuaEnv().SetField(world.Lua().LuaEnv().Globals(), "fog", [this](lua_State* L) {
      Platform::Lua::Push(L, std::shared_ptr<ExploreComp>(fogMap, fogMap->GetExploreComp()));
    });
    Run(Platform::Lua::Testing::kLuaHearScript);
    Run(R"(
      -- A native list proxy as text.
      function Cells(list)
        local out = {}
        for i = 1, #list do out[#out + 1] = list[i] end
        return table.concat(out, ",")
      end
    )");
  }
  void TearDown() override { GameApp::InGame = false; }

  std::vector<Platform::Lua::LuaRef> Run(const std::string& script) {
    return world.Lua().DoString(script);
  }
  std::string Heard() {
    // The chunk joins the heard entries before it empties the table, so each call returns just
    // what was heard since the last one, and an empty string when nothing was.
    return world.Lua().LuaEnv().ToText(Run("local all = table.concat(heard, ' | ') heard = {} return all").at(0));
  }
  template <class T>
  T Global(const std::string& name) {
    const Platform::Lua::LuaRef ref = world.Lua().LuaEnv().GetGlobal(name);
    lua_State* L = ref.Push();
    // The value is read while it is still on the stack and popped afterwards, which leaves the
    // stack at the height it had before the call.
    T value = Platform::Lua::MarshalOf<T>::Read(L, -1, {});
    lua_pop(L, 1);
    return value;
  }

  Platform::Lua::LuaTypeRegistry registry;
  MapFrameWorld world;
  std::shared_ptr<MapGridTesting::GridMap> fogMap;
};

TEST_F(MapLuaHooksTest, ScriptHooksAreCalledByTheirNativePaths) {
  // One hook per row: the script that installs it, the native call that should reach it and the
  // text it should leave. Rows run in order on the same state, so hooks from earlier rows stay
  // installed.
  struct Row {
    const char* owner;
    const char* install;
    std::function<void()> drive;
    const char* heard;
  };
  ExploreComp& fog = *fogMap->GetExploreComp();
  const Row rows[] = {
      {"MapMain: the frame and late hooks, each frame",
       R"(local frame = Game.GameMap.MapMain.Instance
          frame.LuaMapMainUpdate = function() Hear("update") end
          frame.LuaMapMainLateUpdate = function() Hear("late") end)",
       [this] {
         GameApp::InGame = true;
         // Two frames give two pairs, with update before late inside each frame.
         world.Step(2);
       },
       "update | late | update | late"},
      {"MapMain: the local-offset effect hook",
       R"(Game.GameMap.MapMain.Instance.LuaMapMainSetEffectCompLocalPositionOffset =
            function(id, comp) Hear("offset", id, comp) end)",
       [this] { world.Frame()->LuaMapMainSetEffectCompLocalPositionOffset("Fx_Glow", nullptr); },
       "offset Fx_Glow nil"},
      {"ExploreComp: the list listener, explored and hidden",
       R"(fog.exploreListHandler = function(kind, cells, state) Hear("list", kind, Cells(cells), state) end)",
       [&fog] {
         // Enums reach the script as numbers: "list 1 1,2 3" is kind 1, cells 1 and 2, state 3.
         // Hiding cell 2 reports state 2 through the same listener.
         fog.ViewSetExploreGrids({1, 2});
         fog.HideExploreGrids({2});
       },
       "list 1 1,2 3 | list 1 2 2"},
      {"ExploreComp: the set listener, its cells ascending",
       R"(fog.exploreHashSetHandler = function(kind, set, state)
            Hear("set", set.Count, Cells(set:ToList()), tostring(set:Contains(4)), state)
          end)",
       [&fog] { fog.ViewSetExloreGridsByHashSet({6, 4}); },
       "set 2 4,6 true 3"},
      {"ExploreComp: the array listener",
       R"(fog.exploreArrayHandler = function(kind, cells, state) Hear("array", Cells(cells), state) end)",
       [&fog] { fog.ViewSetExploreGridsByArray(std::vector<int32_t>{5, 7}); },
       "array 5,7 3"},
      {"EventDispatch: a script's queues deliver to its receivers",
       R"(queues = Game.GameMap.EventDispatch.New(
            function(e) Hear("b2m", e.Key) end,
            function(e) Hear("m2b", tostring(e ~= nil)) end)
          queues:Start())",
       [this] {
         const auto queues = Global<std::shared_ptr<EventDispatch>>("queues");
         // A failed ASSERT leaves just this lambda; the row's comparison below then fails as well.
         ASSERT_NE(queues, nullptr);
         // This event is queued first but heard second, so the order heard follows the update
         // calls and not the order of queuing.
         queues->SendMapEvent(std::make_shared<B2MCoundDownNotifyEvent>());
         queues->RecvMapEvent(std::make_shared<M2BCustomEvent>());
         queues->PerUpdate(100);
         queues->LateUpdate(100);
       },
       "m2b true | b2m 10104"},
  };
  // Heard empties the table after each row, so a listener that fired in the wrong row shows up
  // there as extra text.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    Run(row.install);
    row.drive();
    EXPECT_EQ(Heard(), row.heard);
  }
  // Cell 6 appears in the set row alone; the list and array rows use other cells.
  EXPECT_TRUE(fog.IsExplore(6)) << "the fog changed as well";

  // An event a script makes and queues reaches the receiver too.
  Run(R"(queues:RecvMapEvent(Game.GameMap.M2BCustomEvent.New()) queues:PerUpdate(200))");
  // PerUpdate without a LateUpdate is enough to deliver a received event.
  EXPECT_EQ(Heard(), "m2b true");
}

TEST_F(MapLuaHooksTest, AReplacedScriptStateTakesTheFogsScriptListenersAndLeavesNativeOnes) {
  ExploreComp& fog = *fogMap->GetExploreComp();
  // Listeners of both origins sit on the same component, one from a script and one native, so the
  // replacement has to tell them apart.
  Run(R"(fog.exploreListHandler = function() Hear("script") end)");
  int32_t native = 0;
  fog.exploreArrayHandler = [&native](MapTypeEnum, const std::vector<int32_t>&, ExploreStateEnum) { ++native; };
  // If the read marked the listener as the script's own, the replacement below would drop it and
  // the ASSERT would fail.
  Run(R"(local keep = fog.exploreArrayHandler)");  // reading touches nothing
  std::unique_ptr<LuaEnvManager> next;
  // The successor is an empty pointer, so from here on the test makes native calls alone.
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(fog.exploreListHandler);
  // An ASSERT, because the next native call goes through this listener.
  ASSERT_TRUE(fog.exploreArrayHandler);
  fog.ViewSetExploreGridsByArray(std::vector<int32_t>{1});
  EXPECT_EQ(native, 1);
}

}  // namespace
