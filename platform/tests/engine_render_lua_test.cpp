// The render and UI types as scripts reach them: material properties,
// renderer sorting and materials, graphics, canvases, canvas groups,
// animator, selectable and button, render textures and the clipboard.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/clipboard.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {
namespace {

using Engine::Animator;
using Engine::Button;
using Engine::Canvas;
using Engine::CanvasGroup;
using Engine::Clipboard;
using Engine::Component;
using Engine::Handle;
using Engine::HandleOf;
using Engine::Image;
using Engine::Material;
using Engine::Runtime;
using Engine::SceneObject;
using Engine::Shader;
using Engine::SpriteRenderer;
using Engine::Text;
using Engine::TextAnchor;

// One scene shared by the native checks and the scripts, which see the same components as globals.
// Members are destroyed in reverse order, so the Lua state goes before the registry and the
// runtime that its values refer to.
struct RenderLuaWorld {
  RenderLuaWorld() {
    // Both groups of types are in the registry before RegisterAll applies it to the state, and the
    // globals are pushed only after that.
    RegisterEngineLuaTypes(registry);
    RegisterEngineRenderLuaTypes(registry);
    registry.RegisterAll(state.State());
    Handle<SceneObject> ui = runtime.CreateUIObject("Panel");
    canvas = ui->AddComponent<Canvas>();
    group = ui->AddComponent<CanvasGroup>();
    // The item lies under the panel, so its graphics find their canvas on a parent. Image, Text,
    // Button and Animator share this one object, and destroying it takes them all.
    Handle<SceneObject> item = runtime.CreateUIObject("Item", &ui->GetTransform());
    image = item->AddComponent<Image>();
    text = item->AddComponent<Text>();
    button = item->AddComponent<Button>();
    animator = item->AddComponent<Animator>();
    sprite = runtime.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    asset = std::make_shared<Material>(Shader::Find("Sprites/Default"), "Asset");
    // The same material is reachable as a global and through the renderer, which lets a script
    // compare the two for identity.
    sprite->SetSharedMaterial(asset);
    Set("canvas", canvas);
    Set("group", group);
    Set("image", image);
    Set("label", text);
    Set("button", button);
    Set("animator", animator);
    Set("sprite", sprite);
    Set("asset", asset);
  }
  // The lambda holds the value by reference, so it may only run while SetField is still on the
  // stack.
  template <class T>
  void Set(const char* name, const T& value) {
    state.SetField(state.Globals(), name, [&value](lua_State* L) { Push(L, value); });
  }
  // Only the first result is turned into text. A chunk that returns nothing makes at(0) throw
  // std::out_of_range, so chunks passed here end in a return.
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "render").at(0));
  }

  Runtime runtime;
  LuaTypeRegistry registry;
  AppLuaState state{[](const std::string&) { return std::nullopt; }};
  Handle<Canvas> canvas;
  Handle<CanvasGroup> group;
  Handle<Image> image;
  Handle<Text> text;
  Handle<Button> button;
  Handle<Animator> animator;
  Handle<SpriteRenderer> sprite;
  std::shared_ptr<Material> asset;
};

// The cases run in order on one world and later ones build on earlier ones. Comparing
// sharedMaterial with the asset has to come before the read of sprite.materials, which replaces
// the slot with a copy. The native checks after the loop see the values left by the whole
// sequence.
TEST(EngineRenderLuaTest, ScriptsReadAndSetTheListedValues) {
  RenderLuaWorld w;
  // Integers print bare and floats with a fraction, so 12 and 2.0 also tell the number kinds
  // apart. Lists count from 1 in Lua, enum values read back as numbers, and a fill amount of 3 is
  // held at 1.0. Two lines at font size 10 measure 20.0.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"local m = Material.New(Shader.Find('UI/Gray')); m:SetInt('_UseGray', 1);"
       " return tostring(m:HasProperty('_UseGray')) .. m:GetInt('_UseGray') .. "
       "tostring(m:HasProperty('_X'))",
       "true1false"},
      {"local m = Material.New(Shader.Find('UI/Gray'), 'Gray'); m.renderQueue = 2450;"
       " local c = Material.New(m); c.renderQueue = 3060; return m.name .. c.name .. m.renderQueue",
       "GrayGray2450"},
      {"asset:SetVector('_Offset', Vector4.New(1, 2, 0, 0)); return asset:GetVector('_Offset').y",
       "2.0"},
      {"asset:SetColor('_Color', Color.New(1, 0.5, 0, 0.25)); return asset:GetColor('_Color').a",
       "0.25"},
      {"sprite.sortingOrder = 12; return sprite.sortingOrder", "12"},
      {"return sprite.sharedMaterial == asset", "true"},
      {"local m = sprite.materials[1]; m.renderQueue = 3010;"
       " return tostring(m == asset) .. sprite.material.renderQueue .. asset.renderQueue",
       "false30102000"},
      {"sprite.color = Color.New(0, 1, 0); return sprite.color.a", "1.0"},
      {"image.color = Color.New(1, 0, 0, 0.5); return image.color.a", "0.5"},
      {"return image.material.name", "Default UI Material"},
      {"image.material = asset; image:SetMaterialDirty(); return image.material.name", "Asset"},
      {"image.material = nil; return image.material == image.defaultMaterial", "true"},
      {"image.raycastTarget = false; return image.raycastTarget", "false"},
      {"image.sprite = 'icon'; image.fillAmount = 3; return image.sprite .. image.fillAmount",
       "icon1.0"},
      {"label.text = 'ab\\ncd'; label.fontSize = 10; return label.preferredHeight", "20.0"},
      {"label.alignment = TextAnchor.MiddleCenter; return label.alignment", "4"},
      {"canvas.overrideSorting = true; canvas.sortingOrder = 40; return canvas.sortingOrder", "40"},
      {"return image.canvas == canvas and canvas.rootCanvas == canvas and canvas.isRootCanvas",
       "true"},
      {"canvas.renderMode = RenderMode.WorldSpace; return canvas.renderMode", "2"},
      {"canvas.worldCamera = image; return canvas.worldCamera.name", "Item"},
      {"group.alpha = 0.5; group.interactable = false; return tostring(group.alpha) .. "
       "tostring(group.interactable)",
       "0.5false"},
      {"animator:Play('Attack'); animator:Play('Idle', 0, 0); animator.speed = 2; return "
       "animator.speed",
       "2.0"},
      {"button.interactable = false; return tostring(button.interactable) .. "
       "tostring(button:IsInteractable())",
       "falsefalse"},
      {"local t = RenderTexture.New(256, 128, 16); return t.width .. 'x' .. t.height .. '@' .. "
       "t.depth",
       "256x128@16"},
      {"Clipboard.text = 'from script'; return Clipboard.text", "from script"},
      {"return image.gameObject.name .. image.transform.childCount .. tostring(image.enabled)",
       "Item0true"},
  };
  // The clipboard outlives the world and one case overwrites it, so the earlier text is saved here
  // and put back after the loop.
  const std::string clipboard = Clipboard::GetText();
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
  Clipboard::SetText(clipboard);

  EXPECT_EQ(w.sprite->GetSortingOrder(), 12);
  // The script's queue of 3010 went to the renderer's own copy. The asset still reads 2000, while
  // the renderer's shared slot now holds that copy.
  EXPECT_EQ(w.asset->GetRenderQueue(), 2000);
  EXPECT_EQ(w.sprite->GetSharedMaterial()->GetRenderQueue(), 3010);
  EXPECT_FALSE(w.image->HasOwnMaterial());
  EXPECT_EQ(w.image->MaterialDirtyCount(), 3);  // two sets and one explicit ask
  EXPECT_EQ(w.text->GetAlignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(w.canvas->GetRenderMode(), Canvas::RenderMode::WorldSpace);
  // The script assigned an image as the camera; the handle is converted to the Component base so
  // that both sides have one type.
  EXPECT_EQ(w.canvas->GetWorldCamera(), HandleOf<Component>(w.image.Get()));
  EXPECT_EQ(w.group->GetAlpha(), 0.5f);
  EXPECT_EQ(w.animator->GetLastPlayedState(), "Idle");
  EXPECT_EQ(w.animator->PlayCount(), 2);
  EXPECT_FALSE(w.button->GetInteractable());
}

TEST(EngineRenderLuaTest, ButtonClicksCallScriptListeners) {
  RenderLuaWorld w;
  // The counter is a Lua global because a local would end with this chunk, and the later chunks
  // could not read it.
  w.Eval(
      "clicks = 0; button.onClick:AddListener(function() clicks = clicks + 1 end); return clicks");
  EXPECT_TRUE(w.button->Press());
  // Press has already called the listener once; invoking the event directly brings the count to 2.
  // Removing the listeners from the script then leaves the next Invoke without effect.
  w.button->OnClick().Invoke();
  EXPECT_EQ(w.Eval("return clicks"), "2");
  EXPECT_EQ(w.Eval("button.onClick:RemoveAllListeners(); button.onClick:Invoke(); return clicks"),
            "2");
  EXPECT_EQ(w.button->OnClick().ListenerCount(), 0);
}

TEST(EngineRenderLuaTest, BadValuesBecomeScriptErrors) {
  RenderLuaWorld w;
  // Just outside what is accepted: alignments end at 8 and render modes at 2, a texture needs a
  // positive width, and SetInt refuses a number with a fraction.
  const char* const chunks[] = {
      "label.alignment = 9",          "canvas.renderMode = 3",   "image.type = -1",
      "RenderTexture.New(0, 10, 24)", "asset:SetInt('_A', 1.5)",
  };
  // Calls DoString directly, because these chunks return nothing and Eval would ask for a first
  // result.
  for (const char* chunk : chunks)
    EXPECT_THROW(w.state.DoString(chunk, "render"), LuaError) << chunk;
  // The refused alignment changed nothing. This has to be read before the next line destroys the
  // object, since the label sits on the same one as the image.
  EXPECT_EQ(w.text->GetAlignment(), TextAnchor::UpperLeft);
  w.runtime.DestroyImmediate(&w.image->GetSceneObject());
  // The script's global still exists after the component is destroyed; using it raises a script
  // error.
  EXPECT_THROW(w.state.DoString("image.color = Color.New()", "render"), LuaError);
}

}  // namespace
}  // namespace Platform::Lua
