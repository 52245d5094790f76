// What scripts reach of the scene helpers: extension members as methods of
// transforms, scene objects and vectors, the same members through the
// class, and the plain helpers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_utils/scene_helpers_lua_types.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Runs short Lua chunks against a real engine and script state and compares the text of what they
// return. The world registers the engine types and the scene helper types in one registry, then
// installs them in the state; the test puts two object handles into the globals and feeds chunks
// through Eval. The chunks share one scene, so each sees the changes of those before it. Engine
// and registry are declared ahead of the state and so outlive it when the world is destroyed.
struct SceneHelperLuaWorld {
  SceneHelperLuaWorld() {
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterSceneHelperLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  std::string Eval(const std::string& chunk) {
    // Takes the first result, so a chunk has to return something; the SetLayer case ends in a
    // plain return 1 for that.
    return state.ToText(state.DoString(chunk, "scene").at(0));
  }

  Platform::Engine::Runtime engine;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST(SceneHelperLuaTypesTest, ExtensionMembersAreMethodsAndStatics) {
  SceneHelperLuaWorld w;
  auto root = w.engine.CreateObject("Root");
  auto item = w.engine.CreateObject("Item");
  const auto globals = w.state.Globals();
  w.state.SetField(globals, "root", [&](lua_State* L) {
    Platform::Lua::Marshal<Platform::Engine::Handle<Platform::Engine::SceneObject>>::Push(L, root);
  });
  w.state.SetField(globals, "item", [&](lua_State* L) {
    Platform::Lua::Marshal<Platform::Engine::Handle<Platform::Engine::SceneObject>>::Push(L, item);
  });
  // Order matters: AddChild brings root to three children, and HideChild and SetLayer then work on
  // those. A z of 30 counts as inside 380 to 400, as 30 + 360 = 390 does. GetRectTransPosRx gives
  // 0.5 * 100 + 10 = 60.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"root.transform:SetPosition(1, 2, 3); return TransformHelper.SameTransformPosition(root.transform, 1, 2)",
       "true"},
      {"TransformHelper.SetLocalPosition(root.transform, 4, 5, 6); return root.transform.localPosition.z", "6.0"},
      {"return #root.transform:AddChild(item.transform, 3)", "3"},
      {"root.transform:HideChild(1); return root.transform.childCount", "3"},
      {"return root.transform:RecursiveFindChild('Missing') == nil", "true"},
      {"return item.transform:ToFileName()", "Item"},
      {"root.transform:SetLayer(7); return 1", "1"},
      {"return Vector3.New(0, 0, 30):IsZInRange(380, 400)", "true"},
      {"return TransformHelper.IsZInRange(Vector3.New(0, 0, 30), 0, 10)", "false"},
      {"return Vector3.New(3, 4, 5):ToXY() ~= nil", "true"},
      {"return TransformHelper.GetRectTransPosRx(0.5, 100, 10)", "60.0"},
      {"return VectorTools.Distance(0, 0, 3, 4)", "5.0"},
      {"return TransformHelper.TransformIsAlive(root.transform)", "true"},
  };
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
  // Child indices start at 0, so HideChild(1) hid the second child; the layer set on root also
  // reached its child at index 2.
  EXPECT_TRUE(root->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(root->GetTransform().GetChild(1)->GetSceneObject().ActiveSelf());
  EXPECT_EQ(root->GetTransform().GetChild(2)->GetSceneObject().GetLayer(), 7);
}

}  // namespace
