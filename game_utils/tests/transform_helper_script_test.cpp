// What scripts reach of the render, layout, tween and ground helpers:
// statics of TransformHelper and Externs, and the extension members as
// methods of transforms, graphics, selectables, vectors and objects.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_utils/externs_lua_types.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/scene_helpers_lua_types.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/physics.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// A power of two, so the frames add up exactly: eight of them make the 0.25 seconds of the last
// tweens.
constexpr float kHelperScriptFrame = 1.0f / 32;

struct HelperScriptWorld {
  HelperScriptWorld() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    Platform::Lua::RegisterEngineLuaTypes(registry);
    Platform::Lua::RegisterEngineRenderLuaTypes(registry);
    Platform::Lua::RegisterEngineCameraLuaTypes(registry);
    Platform::Lua::RegisterEngineTweenLuaTypes(registry);
    RegisterSceneHelperLuaTypes(registry);
    RegisterExternsLuaTypes(registry);
    RegisterFunUiLuaTypes(registry);
    // Has to come last: it hands the types collected above to the Lua state.
    registry.RegisterAll(state.State());
  }
  // Takes the first return value, so a chunk has to return something. Chunks run for their effect
  // alone end in return 1 for that reason.
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "helpers").at(0));
  }
  template <class T>
  void Global(const char* name, const Handle<T>& value) {
    // Pushes by the handle's static type, so root, button, image and label arrive in Lua as
    // different types with their own methods.
    state.SetField(state.Globals(), name,
                   [&](lua_State* L) { Platform::Lua::Marshal<Handle<T>>::Push(L, value); });
  }

  // Declared first and so destroyed last: the Lua state goes before the engine whose objects its
  // globals refer to.
  Platform::Engine::Runtime engine;
  Platform::Lua::LuaTypeRegistry registry;
  // The loader finds no script by any name, so chunks have to stand on their own.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST(TransformHelperScriptTest, ScriptsReachTheHelpers) {
  HelperScriptWorld w;
  const Handle<SceneObject> root = w.engine.CreateUIObject("Root");
  const Handle<SceneObject> hidden = w.engine.CreateUIObject("Hidden", &root->GetTransform());
  hidden->SetActive(false);
  const auto renderer = hidden->AddComponent<Platform::Engine::MeshRenderer>();
  auto shared = std::make_shared<Platform::Engine::Material>(nullptr, "Fx");
  shared->SetRenderQueue(2450);
  renderer->SetSharedMaterial(shared);
  const auto button = root->AddComponent<Platform::Engine::Button>();
  // The one graphic placed under Root, on an inactive object: that is why SetMaterial(nil) returns
  // a list of 1.
  const auto image = hidden->AddComponent<Platform::Engine::Image>();
  const Handle<SceneObject> ground = w.engine.CreateObject("Ground");
  ground->SetLayer(9);
  // Height 2 is what TerrainPosByLua has to return as y for a point 5 above the origin.
  ground->GetTransform().SetPosition({0, 2, 0});
  ground->AddComponent<Platform::Engine::PlaneCollider>();
  w.Global("root", root);
  w.Global("button", button);
  w.Global("image", image);
  const auto label = w.engine.CreateUIObject("Label")->AddComponent<LangTextBase>();
  w.Global("label", label);

  // The rows share one Lua state and one scene, and their order matters: the yoyo tween is killed
  // before a frame runs, with the scale still 1.0, and the last row starts the tweens that the
  // frames below complete. In the conversions, 1.2345 gives 1234 and -0.0025 gives -2, thousandths
  // with the half dropped, while ToSmallBlock takes -0.5 down to -1. A number printed with .0 is a
  // Lua float, one without it an integer.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"root.transform:SetRenderQueue(10); return 1", "1"},
      {"TransformHelper.SetSortingOrder(root.transform, 5); return 1", "1"},
      {"return #root.transform:SetMaterial(nil)", "1"},
      {"root.transform:ReSetMaterial(nil); return 1", "1"},
      {"root.transform:ResetLayout(); return 1", "1"},
      {"button:SetDisable(true, 0.5); image:SetDisable(true); image:ShowOutline(true); "
       "return button.interactable",
       "true"},
      {"return TransformHelper.AddCanvasToGameObject(root, true).overrideSorting", "true"},
      {"return TransformHelper.CanvasIsAlive(TransformHelper.AddCanvasToGameObject(root, false))",
       "true"},
      {"return TransformHelper.GetTransformCamera(root.transform) == nil", "true"},
      {"return TransformHelper.AddParticelsOrderSetToGameObject(root) ~= nil", "true"},
      {"label:SetDisable(true); label:ShowOutline(false); "
       "TransformHelper.SetLangTextMargin(label, 1, 2, 3, 4); "
       "TransformHelper.SetLangTextMargin(nil, 1, 2, 3, 4); return 1",
       "1"},
      {"local t = TransformHelper.TransformDoYoyoScale(root.transform, 2, 2, 2, 0.25, 3) "
       "local playing = TransformHelper.TweenerIsPlaying(t) "
       "TransformHelper.KillTweener(t) "
       "return tostring(playing) .. ' ' .. tostring(t:IsActive()) .. ' ' .. "
       "root.transform.localScale.x",
       "true false 1.0"},
      {"return TransformHelper.TransformDoYoyoMove(nil, 1, 1, 1, 1) == nil", "true"},
      {"return Externs.DOAnchorPos_M(TransformHelper.RectTransform(root), 5, 9, 1, false, nil) == "
       "nil",
       "true"},
      {"return Vector3.New(1.2345, 0, 2):ToInt2().x", "1234"},
      {"return Vector3.New(1.2345, 0, -0.0025):ToVector2i().y", "-2"},
      {"return Vector3.New(-0.5, 0, 7):ToSmallBlock().x", "-1"},
      {"return Vector3.New(1, 2, 3):XZ().y", "3.0"},
      {"return Vector3.New(0, 5, 0):TerrainPosByLua().y", "2.0"},
      {"return Vector2.New(1, 2):X0Y().z", "2.0"},
      {"return root:Copy().name", "Root"},
      {"root.transform:Sort(); return 1", "1"},
      {"done = 0; Externs.DOScale(root.transform, 3, 3, 3, 0.25, function() done = done + 1 end) "
       "return Externs.DOFade(TransformHelper.AddCanvasGroupToGameObject(root), 0, 0.25, nil) ~= "
       "nil",
       "true"},
  };
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
  // From the first row: 3000 + 10 + 50, the last two digits of 2450.
  EXPECT_EQ(renderer->GetMaterials()[0]->GetRenderQueue(), 3060);
  EXPECT_EQ(renderer->GetSortingOrder(), 5);
  EXPECT_FALSE(image->HasOwnMaterial());
  EXPECT_EQ(label->GetMargin(), (Platform::Engine::Vector4{1, 2, 3, 4}));
  for (int i = 0; i < 8; ++i) w.engine.Step(kHelperScriptFrame);
  // The callback has run exactly once and the scale stands at its target of 3, both reached within
  // the frames above.
  EXPECT_EQ(w.Eval("return done .. ' ' .. root.transform.localScale.y"), "1 3.0");
}

}  // namespace
