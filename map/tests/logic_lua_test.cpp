// What scripts reach of the scene logic maps, on a real Lua state: the
// stage logic's custom hook set from a script, EnterMap and OuterMap, and
// the random draws.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "map/home_base_logic.h"
#include "map/map_logic_events.h"
#include "map/map_logic_lua_types.h"
#include "map/stage_base_logic.h"
#include "platform/engine/engine_log.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// The script and the test share one stage object and one home object, so a hook assigned in Lua is
// the one that RecvMapEvent and PerUpdate later run from C++. The order matters: the types go into
// the state before the objects are pushed, and the script sets its hook before any event is
// queued.
TEST(LogicLuaTest, ScriptsSetTheCustomHookAndEnterAndLeaveTheMaps) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterMapLogicLuaTypes(registry);
  EXPECT_TRUE(registry.HasHook("Game.GameMap.StageBaseLogic::HandlerInvokeRecvCustomEvent"));
  // The callback answers nullopt for every string, so no script text comes in through it; the
  // test's chunks enter through DoString.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());

  // The fixed seed source makes the script's first draw predictable: InitMap turns 12345 into the
  // seed 806674693.
  auto stage = std::make_shared<StageBaseLogic>([] { return 12345; });
  stage->InitMap(nullptr);
  stage->SetEventDispatch([](const std::shared_ptr<MapB2MBaseEvent>&) {});
  auto home = std::make_shared<HomeBaseLogic>();
  lua.SetField(lua.Globals(), "stage", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<StageBaseLogic>>::Push(L, stage);
  });
  lua.SetField(lua.Globals(), "home", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<HomeBaseLogic>>::Push(L, home);
  });

  // The hook counts before it raises, so the failing second event still adds to heard. Only home
  // is taken out again, which is why the two map checks below expect different answers.
  const auto drawn = lua.DoString(R"(
    heard = 0
    stage.InvokeRecvCustomEventHandler = function(event)
      heard = heard + 1
      if heard == 2 then error("script hook failed") end
    end
    stage:EnterMap()
    home:EnterMap()
    home:OuterMap()
    assert(Game.GameMap.StageBaseLogic ~= nil and Game.GameMap.M2BCustomEvent ~= nil)
    return stage:RandomRange(0, 10), stage:RandomPercent(99), stage:RandomRange(5, 5)
  )",
                                  "logic lua test");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(lua.ToText(drawn[0]), "3");  // 806,674,693 mod 10
  EXPECT_EQ(lua.ToText(drawn[1]), "true");
  // An empty range answers its lower bound, 5, without a draw.
  EXPECT_EQ(lua.ToText(drawn[2]), "5");
  EXPECT_FALSE(stage->IsOuter());
  EXPECT_TRUE(home->IsOuterMap());
  ASSERT_TRUE(static_cast<bool>(stage->InvokeRecvCustomEventHandler));

  const Platform::Engine::LogCapture log;
  stage->RecvMapEvent(std::make_shared<M2BCustomEvent>());
  stage->RecvMapEvent(std::make_shared<M2BCustomEvent>());  // the hook throws
  stage->RecvMapEvent(std::make_shared<M2BCustomEvent>());
  // The three events only wait in the queue until this call delivers them. The error raised for
  // the second must not keep the third from the hook, so heard ends at 3 with a single line
  // logged.
  stage->PerUpdate(1000);
  EXPECT_EQ(lua.ToText(lua.GetGlobal("heard")), "3");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("script hook failed"), std::string::npos) << log.Lines()[0];

  // Assigning nil has to leave an empty hook that tests false, not a callable wrapped around nil.
  lua.DoString("stage.InvokeRecvCustomEventHandler = nil", "logic lua test");
  EXPECT_FALSE(static_cast<bool>(stage->InvokeRecvCustomEventHandler));
}

}  // namespace
