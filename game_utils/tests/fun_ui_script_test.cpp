// The UI helpers as scripts reach them: objects given as GameObject or
// Transform, labels and images found by name, and the label, button and
// animation classes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/scale_button.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/clipboard.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// Each test builds its own engine, type registry and Lua state, so globals and components do not
// leak from one test to the next, while the chunks inside one test share them. The four Register
// calls fill the registry before RegisterAll hands it to the Lua state. Tests publish native
// handles with Global, run chunks through Eval and compare the text of the result, then read the
// native components to confirm that the scripts changed the same objects.
struct FunUiScriptWorld {
  FunUiScriptWorld() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    Platform::Lua::RegisterEngineLuaTypes(registry);
    Platform::Lua::RegisterEngineRenderLuaTypes(registry);
    RegisterGameUtilsLuaTypes(registry);
    RegisterFunUiLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // T comes from the handle, and the value is pushed as a Handle of that type, so the script
  // receives an object or a component according to what the test passes in.
  template <class T>
  void Global(const char* name, const Handle<T>& value) {
    state.SetField(state.Globals(), name,
                   [&](lua_State* L) { Platform::Lua::Marshal<Handle<T>>::Push(L, value); });
  }
  // Only the first result is read, which is why a chunk run for its effect still ends in a return,
  // as the sorting layer case does with 1. Numbers arrive as Lua text: an integer reads "9", a
  // float "2.0".
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "fun_ui").at(0));
  }

  // Members are destroyed in reverse order, so the Lua state, with the handles it was given, goes
  // before the registry and the engine.
  Platform::Engine::Runtime engine;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// The chunks run in order on one panel and icon, and the checks after the loop read what they
// leave behind together. Reordering or adding a case can therefore change the final alignment,
// layer or play count.
TEST(FunUiScriptTest, HelpersTakeObjectsHoweverTheScriptHoldsThem) {
  FunUiScriptWorld w;
  auto panel = w.engine.CreateUIObject("Panel");
  // The icon is a child of the panel, so calls made on the panel and read back on the icon, such
  // as the gray material and the sorting layer, show that the helpers reach down the hierarchy.
  auto icon = w.engine.CreateUIObject("Icon", &panel->GetTransform());
  const auto image = icon->AddComponent<Platform::Engine::Image>();
  icon->AddComponent<LangTextBase>()->SetText("Go");
  panel->AddComponent<Platform::Engine::Animator>();
  w.Global("panel", panel);
  w.Global("icon", icon);
  w.Global("image", image);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Fun.SetTransformGray(panel, true, false, false, true); "
       "return image.material:GetInt('_UseGray')",
       "1"},
      {"local t = icon:GetComponent('LangTextBase'); Fun.SetLangTextGray(t, false); return t.name",
       "Icon"},
      {"local t = icon:GetComponent('LangTextBase'); Fun.SetTextAlignment(t, 5); return "
       "Fun.GetTxtHeight(t)",
       "14"},
      {"Fun.SetImageGray(icon:GetComponent('Image'), false, false, false); return "
       "image.material:GetInt('_Enable')",
       "0"},
      {"Fun.BindCanvas(panel.transform, false); return panel:GetComponent('Canvas') ~= nil",
       "true"},
      {"return Fun.BindUIAnimationCom(panel) == Fun.BindUIAnimationCom(panel.transform)", "true"},
      {"return Fun.BindUIAdaptScreenSafeArea(panel) ~= nil", "true"},
      {"Fun.SetSortingLayer(panel.transform, 9); return 1", "1"},
      {"Fun.PlayAni_Trans_Name(panel, 'Open'); Fun.StopAni_Trans_Name(panel.transform); "
       "local a = panel:GetComponent('Animator'); Fun.PlayAni_Name(a, 'Close'); "
       "Fun.PlayAni_Name(nil, 'x'); "
       "return a.name",
       "Panel"},
      {"local m = Material.New(Shader.Find('UI/Default')); Fun.SetMaterialVector(m, '_Dir', 1, 2); "
       "Fun.SetMaterialVector(nil, '_Dir', 1, 2); return m:GetVector('_Dir').y",
       "2.0"},
      {"local seen; Fun.CopyText('code', function() seen = Clipboard.text end); return seen",
       "code"},
      {"Fun.CopyText('again'); return Clipboard.text", "again"},
      {"return Fun.CreateRenderTexture(64, 32, 16).height", "32"},
      {"return Fun.GetMaterial('Materials/None') == nil", "true"},
      {"return select(2, pcall(Fun.SetTextAlignment, icon:GetComponent('LangTextBase'), "
       "12)):find('0 to 8') ~= nil",
       "true"},
  };
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
  const auto label = icon->GetComponent<LangTextBase>();
  // Exactly "Go" means that no gray tag is left in the text after the second case passed false.
  EXPECT_EQ(label->GetText(), "Go");
  // Alignment 5 set by the third case is MiddleRight. The last case asks for 12, outside 0 to 8,
  // and the refused call must leave 5 in place.
  EXPECT_EQ(label->GetAlignment(), Platform::Engine::TextAnchor::MiddleRight);
  EXPECT_EQ(icon->GetLayer(), 9);
  const auto animator = panel->GetComponent<Platform::Engine::Animator>();
  EXPECT_EQ(animator->GetLastPlayedState(), "Close");
  // "Open" and "Close" make two plays; the call with a nil animator adds none and raises no error.
  EXPECT_EQ(animator->PlayCount(), 2);
  // The animator ends disabled although "Close" was played after the stop.
  EXPECT_FALSE(animator->IsEnabled());
}

// State carries from case to case: "Buy" stays the text, so the preferred width is 3 * 7 + 1 + 3 =
// 25 and the height 14 + 2 + 4 = 20. Both are read before fontSize becomes 20, which would change
// them.
TEST(FunUiScriptTest, LabelAndButtonClassesShowTheirMembers) {
  FunUiScriptWorld w;
  auto button = w.engine.CreateUIObject("Button");
  // Button, image and label sit on one object, so a single SetButtonGray can be checked on both
  // the label and the image material.
  const auto scale = button->AddComponent<ScaleButton>();
  const auto image = button->AddComponent<Platform::Engine::Image>();
  const auto label = button->AddComponent<LangTextBase>();
  w.Global("button", scale);
  w.Global("label", label);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"label.text = 'Buy'; label:SetGray(); return label:IsGray()", "true"},
      {"label:CancelGray(); return label.text", "Buy"},
      {"label.margin = Vector4.New(1, 2, 3, 4); return label.preferredHeight", "20.0"},
      {"return label.preferredWidth", "25.0"},
      {"label.fontSize = 20; label.alignment = TextAnchor.LowerRight; return label.alignment", "8"},
      {"button:SetButtonGray(true); return label:IsGray()", "true"},
      {"button.interactable = false; return button.enabled and button.gameObject.name", "Button"},
  };
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
  EXPECT_EQ(image->GetMaterial()->GetInt("_UseGray"), 1);
  // The last chunk yields the object's name only if enabled is still true, so together with this
  // check it shows that interactable and enabled are separate switches.
  EXPECT_FALSE(scale->GetInteractable());
}

}  // namespace
