// The stage map's and its view's hook types under the names the scripts
// know them by: each turns a script function into the native callback of
// the member it is for, arguments and answer passed through.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "map_data/stage_route_results.h"
#include "map_data/view_area.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/scene_stage_map.h"
#include "stage/scene_stage_map_lua_types.h"
#include "stage/stage_map_object.h"

namespace {

using Platform::Lua::AppLuaState;
using Platform::Lua::LuaTypeRegistry;

// Makes native callbacks from one Lua function by hook type name and calls them. Record notes how
// many arguments each call brought, and Heard() returns those counts as one line, so a single
// comparison covers all the calls of a test.
class StageHookTypesTest : public ::testing::Test {
 protected:
  // No script files are offered; the only script code is the text given to DoString.
  StageHookTypesTest() : state([](const std::string&) { return std::optional<std::string>(); }) {
    RegisterSceneStageMapLuaTypes(registry);
    registry.RegisterAll(state.State());
    // select('#', ...) counts nil arguments too, which the length of a table would not do
    // reliably. Record returns true, so the hook types with an answer can be checked for passing
    // it back.
    state.DoString("Heard = {} function Record(...) Heard[#Heard + 1] = select('#', ...) return true end", "hooks");
  }
  template <class F>
  F Make(const std::string& name) {
    return registry.MakeHook<F>(name, state.DoString("return Record", "hooks").at(0));
  }
  // How many arguments each call brought, in call order.
  std::string Heard() { return state.ToText(state.DoString("return table.concat(Heard, ' ')", "hooks").at(0)); }

  // Declared before registry and so destroyed after it: the Lua state outlives the registry that
  // was registered on it.
  AppLuaState state;
  LuaTypeRegistry registry;
};

// The order of the calls matters, since the counts are compared as one sequence; a hook type added
// here needs its count at the same place in the expected line.
TEST_F(StageHookTypesTest, TheMapsHookTypesCallTheScriptWithTheirArguments) {
  using S = SceneStageMap;
  const std::string map = "Game.GameMap.SceneStageMap::";
  for (const char* name : {"HandlerLoadMap", "HandlerEnterLocalMap", "HandlerOuterMap", "HandlerStageMapToForeGround",
                           "HandlerStageMapToBackGround", "HandlerConfigLoadedSuccess"})
    Make<S::Action>(map + name)();
  Make<std::function<void(const std::shared_ptr<gamepb::VentureUser>&)>>(map + "HandlerEnterServerMap")(
      std::make_shared<gamepb::VentureUser>());
  EXPECT_TRUE(Make<std::function<bool()>>(map + "HandlerEnterServerMapStep")()) << "the script's answer";
  EXPECT_TRUE(Make<std::function<bool(int32_t)>>(map + "HandlerChapterAreaIsOpened")(3));
  Make<std::function<void(const std::vector<int32_t>&)>>(map + "HandlerExplorePointsByList")({1, 2});
  Make<std::function<void(const std::vector<int32_t>&)>>(map + "HandlerExplorePointsByArray")({3});
  Make<std::function<void(const std::unordered_set<int32_t>&)>>(map + "HandlerExplorePointsByHashSet")({4});
  Make<S::HandlerFindRouteCallback>(map + "HandlerFindRouteCallback")(7, std::make_shared<StageMapFindRouteResult>());
  Make<S::HandlerFindRouteResult>(map + "HandlerFindRouteResult")(8, std::make_shared<StageFindRouteResult>());
  // Six plain actions bring 0 arguments each, the venture user 1, the step question 0 and the area
  // question 1. Each of the three point containers arrives as one argument, not one for each cell,
  // and the two route callbacks bring a number and a result.
  EXPECT_EQ(Heard(), "0 0 0 0 0 0 1 0 1 1 1 1 2 2");
}

// The same check for the view's hooks. The bool, integer, float and view area arguments each have
// to reach the script as one value.
TEST_F(StageHookTypesTest, TheViewsHookTypesCallTheScriptWithTheirArguments) {
  using V = StageMapObject;
  const std::string view = "Game.GameMap.StageMapObject::";
  for (const char* name : {"LoadMapSuccessHandler", "OuterMapHandler", "EnterGameSuccessHandler",
                           "ToBackGroundHandler", "ToForeGroundHandler", "TouchUIHandler", "UpdateSyncViewAreaHandler",
                           "StageMapPerUpdateFrameHandler", "StageMapLateUpdateFrameHandler"})
    Make<V::Action>(view + name)();
  for (const char* name : {"EnterLocalMapSuccessHandler", "EnterMapSuccessHandler", "CameraEnableChangedHandler"})
    Make<V::BoolAction>(view + name)(true);
  Make<std::function<void(const ViewArea&, int32_t)>>(view + "SyncViewAreaHandler")(ViewArea{}, 2);
  Make<std::function<void(int32_t, float, float)>>(view + "ClickMapHandler")(5, 1.5f, 2.5f);
  Make<std::function<void(int64_t)>>(view + "StageMapUpdateFrameHandler")(40);
  Make<std::function<void(float)>>(view + "StageMapUpdateAwaysHandler")(0.03f);
  // Nine plain actions with 0, three bool actions with 1, then the area sync with 2, the click
  // with 3, and the two update hooks with 1 each.
  EXPECT_EQ(Heard(), "0 0 0 0 0 0 0 0 0 1 1 1 2 3 1 1");
}

}  // namespace
