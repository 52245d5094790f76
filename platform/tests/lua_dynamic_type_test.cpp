// Engine objects reach scripts as their own bound type, whatever type the
// native side hands them out as: a component fetched by name shows its own
// members, a UI object's transform is its rectangle; a type not bound in
// the state falls back to the type it was handed out as.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {
namespace {

// An image subclass no binder knows.
class DynamicTypeImage : public Engine::Image {};

TEST(LuaDynamicTypeTest, EngineObjectsShowTheirOwnBoundType) {
  Engine::Runtime runtime;
  runtime.Registry().Register<DynamicTypeImage, Engine::Image>("DynamicTypeImage", "Test.DynamicTypeImage");
  LuaTypeRegistry registry;
  RegisterEngineLuaTypes(registry);
  RegisterEngineCameraLuaTypes(registry);
  RegisterEngineRenderLuaTypes(registry);
  AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());

  auto panel = runtime.CreateUIObject("Panel");
  panel->AddComponent<Engine::Image>()->SetRaycastTarget(false);
  auto plain = runtime.CreateObject("Plain");
  plain->AddComponent<DynamicTypeImage>();
  const auto globals = state.Globals();
  state.SetField(globals, "panel", [&](lua_State* L) { Marshal<Engine::Handle<Engine::SceneObject>>::Push(L, panel); });
  state.SetField(globals, "plain", [&](lua_State* L) { Marshal<Engine::Handle<Engine::SceneObject>>::Push(L, plain); });
  const auto eval = [&](const std::string& chunk) { return state.ToText(state.DoString(chunk, "dyn").at(0)); };

  EXPECT_EQ(eval("return panel:GetComponent('Image').raycastTarget"), "false");
  EXPECT_EQ(eval("return panel:GetComponent('Image').gameObject.name"), "Panel");
  EXPECT_EQ(eval("panel.transform.sizeDelta = Vector2.New(30, 40); return panel.transform.sizeDelta.y"), "40.0");
  EXPECT_EQ(eval("return panel.transform.childCount"), "0");
  // Not bound: shown as the type it was fetched as.
  EXPECT_EQ(eval("return plain:GetComponent('DynamicTypeImage').name"), "Plain");
  EXPECT_EQ(eval("return pcall(function() return plain:GetComponent('DynamicTypeImage').raycastTarget end)"),
            "false");
  EXPECT_EQ(eval("return pcall(function() return plain.transform.sizeDelta end)"), "false");
}

}  // namespace
}  // namespace Platform::Lua
