// Scripts place and light a tutorial bonfire and read a fishing spot.

#include <optional>
#include <string>

#include "home/tests/prp_fixture.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_props_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace PrpTesting {
namespace {

using PrpLuaTest = PrpTest;

// Binds an engine-made bonfire and fishing spot into a Lua state, lets a script change and light
// the one and read both, and checks the effect on the C++ side through the host.
TEST_F(PrpLuaTest, ScriptsLightABonfireAndReadASpot) {
  HomeBonfireObject* bonfire = HomeBonfireObject::CreateObject(&host, host.sortingNode);
  ASSERT_NE(bonfire, nullptr);
  bonfire->SetBonfireData(7, Cell(2, 2), 1.5f);
  HomeFishingSpotObj& spot = MakeView<HomeFishingSpotObj>("spot");
  spot.OnInitParam(&host, Cell(5, 1), 3);

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterHomePropsLuaTypes(registry);
  // The callback finds nothing for any name, so the script has to make do with the registered
  // types and the two globals set below.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  // Puts the collected types into the state; this comes before the objects are pushed, as they
  // rely on those types.
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "bonfire",
               [&](lua_State* L) { Platform::Lua::Marshal<HomeBonfireObject*>::Push(L, bonfire); });
  lua.SetField(lua.Globals(), "spot", [&](lua_State* L) { Platform::Lua::Marshal<HomeFishingSpotObj*>::Push(L, &spot); });
  // The lamp kind is assigned before lighting so that the fire and the light both use it, and the
  // empty table stands for no rewards. With 8 columns the joined text is "7 1.5 13 3", since
  // Cell(5, 1) is 5 + 8.
  const auto results = lua.DoString(R"(
    bonfire.LampType = 4
    bonfire:AlightBonfire(false, {})
    return bonfire.ChoiceMapItemId .. " " .. bonfire.Radio .. " " .. spot.MapLocation .. " " .. spot.Quality
  )",
                                    "prp lua test");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(lua.ToText(results[0]), "7 1.5 " + std::to_string(Cell(5, 1)) + " 3");
  ASSERT_EQ(host.lights.count(7), 1u);
  // The 4 written by the script has to reach the registered light as well as the effect's name.
  EXPECT_EQ(host.lights[7].type, 4);
  ASSERT_NE(bonfire->LightEffectComp(), nullptr);
  EXPECT_EQ(bonfire->LightEffectComp()->GetSceneObject().GetName(), "lit4");
}

}  // namespace
}  // namespace PrpTesting
