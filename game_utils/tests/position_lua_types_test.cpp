// What scripts reach of the position and touch helpers: the conversions,
// the touch checks as statics and as event-system methods, and the
// binding component's members.

#include "game_utils/position_lua_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_utils/binding_map_to_ui_comp.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/tests/position_test_world.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_ui_raycast_lua_types.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Camera;
using Platform::Engine::Transform;

// The chunk returns a function, so nothing in it runs until the test calls it with the tag, the
// house and the map camera. A broken assert raises a Lua error, and "ok" comes back only if the
// last line is reached. The numbers depend on the scene: the screen point (600, 300) less the
// layer at (500, 250) gives (100, 50). `kept` has no `local`, which makes it a global that a later
// chunk can read.
constexpr const char* kPositionLuaScript = R"(
return function(tag, house, mapCamera)
  do  -- conversions into the bottom layer
    local p = PositionTools.MapWorldPosToUILocalPos(1, 2, 0)
    assert(math.abs(p.x - 50) < 1e-3 and math.abs(p.y - 100) < 1e-3)
    local s = PositionTools.ScreenPosToUILocalPos(Vector3.New(600, 300, 0))
    assert(s.x == 100 and s.y == 50)
    assert(math.abs(PositionTools.MapTransformToUILocalPos(house, 1, 0, 0).x - 100) < 1e-3)
    assert(math.abs(PositionTools.MapUITransformToUILocalPos(house).x - 50) < 1e-3)
    assert(not pcall(PositionTools.BattleUITransformToUILocalPos, house))  -- no battle camera
  end
  do  -- touches, as statics and as methods of the event system
    local es = EventSystem.current
    assert(es:IsTouch(false) and not es:IsTouch(true))
    assert(TouchHelper.IsTouch(nil, false) and TouchHelper.IsTouch(es, false))
    assert(es:IsTouchOnUI(false) and not TouchHelper.IsTouchOnUI(nil, true))
    assert(TouchHelper.IsPointerOverUIObject(Vector2.New(300, 200)))
    assert(not TouchHelper.IsPointerOverUIObject(Vector2.New(700, 200)))
  end
  do  -- a tag kept over the house
    local comp = BindingMapToUIComp.AddBindingMapToUIComp(tag)
    assert(BindingMapToUIComp.AddBindingMapToUIComp(tag):GetInstanceID() == comp:GetInstanceID())
    comp:SetBaseCameraHeight(3, 10)
    comp:SetPaddingHeight(30)
    comp:BindingMapTrans(mapCamera, house, 2, 2, 2, true)
    comp:SetValid(true)
    assert(math.abs(tag.localPosition.y - 2) < 1e-3 and tag.localScale.x == 2)
    assert(comp.orthographicHeight == 20 and comp.isValid and comp.isEnable and comp.enabled)
    assert(comp._mapTrans.name == "House" and comp.baseScale.z == 2 and comp.paddingHeight == 30)
    comp.targetPadding:Set(0, 2, 0)
    comp:SetTargetPadding(0, comp.targetPadding.y + 1, 0)
    assert(comp.targetPadding.y == 3)
    comp:RenderEnabled(false)
    assert(tag.localScale.x == 0 and BindingMapToUIComp.IsAlive(comp))
    kept = comp
    comp:MyDestroy()
  end
  return "ok"
end
)";

// Sets up scene, input and Lua types in turn, then hands control to the script and afterwards
// checks what its last call, MyDestroy, left behind.
TEST(PositionLuaTypesTest, ScriptsReachTheHelpers) {
  PositionTesting::PositionTestWorld world;
  world.AddUiImage("Button", {300, 200});
  auto tag = world.engine.CreateUIObject("Tag", &world.layer->GetTransform());
  auto house = world.engine.CreateObject("House");
  // One world unit right of the map centre is 50 pixels, the x the script expects for the house;
  // with a padding of 1 it becomes 2 units, or 100.
  house->GetTransform().SetPosition({1, 0, 0});
  // The pointer sits in the middle of the 100-pixel image, which covers x 250 to 350, so the touch
  // counts as on the UI. The script's other point, x = 700, is outside it.
  Platform::Engine::Input::PressMouseButton(0);
  Platform::Engine::Input::SetMousePosition({300, 200, 0});

  // The calls below only fill the registry; RegisterAll then puts the types into the state, which
  // has to happen before the script's function looks up names such as PositionTools.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  Platform::Lua::RegisterEngineCameraLuaTypes(registry);
  Platform::Lua::RegisterEngineUiRaycastLuaTypes(registry);
  RegisterGameUtilsLuaTypes(registry);
  RegisterPositionLuaTypes(registry);
  // The callback answers nullopt for any string, so the script cannot rely on anything fetched
  // through it.
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());
  // The chunk's first result is the function itself, wrapped here as a typed C++ callable.
  const auto check = Platform::Lua::Delegate<std::string(Transform*, Transform*, Camera*)>::FromLua(
      state.DoString(kPositionLuaScript, "position").at(0));
  EXPECT_EQ(check(&tag->GetTransform(), &house->GetTransform(), world.mapCamera.Get()), "ok");
  // The step lets the destruction asked for by the script take effect, after which the tag's
  // handle tests false.
  world.engine.Step(1.0f / 32);
  EXPECT_FALSE(tag);
  // This second chunk shares the state, so it still finds the global `kept`. IsAlive was true for
  // it before MyDestroy and must now be false.
  EXPECT_EQ(
      state.ToText(state.DoString("return BindingMapToUIComp.IsAlive(kept)", "position").at(0)),
      "false");
}

}  // namespace
