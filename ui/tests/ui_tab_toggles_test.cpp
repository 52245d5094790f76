// The tab toggles on a stepped clock with a real effect pool: parent and
// child tab effects and colours, re-selection, listeners and gray, the
// tab's data, the expandable tab's effects, and the script calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/effects/anim_effect_components.h"
#include "anim/effects/client_effect_res_pool.h"
#include "base/tests/support/temp_dir.h"
#include "config/lang_text.h"
#include "frame/frame_lua_types.h"
#include "frame/lua_script.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "game_utils/fun.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/asset.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "game_utils/particels_order_set.h"
#include "ui/render/ui_render_order_components.h"
#include "ui/widgets/item_toggle.h"
#include "ui/widgets/item_widgets_registration.h"
#include "ui/testing/sprite_naming_loader.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;
using Platform::Engine::Toggle;
using Platform::Engine::Transform;

// 1/32 is exact in binary floating point, so adding up frames brings no rounding error into the
// step counts.
constexpr float kTabFrame = 1.0f / 32;

// A looping particle effect whose order component takes its renderer's
// order as the base.
std::string TabEffectTemplate(const std::string& name) {
  // The effect loops so that it does not end by itself during a test; what hides or destroys it is
  // then the tab or the pool. The renderer sits on the root object, where OrderOf looks for it.
  return R"({"name": ")" + name + R"(", "components": [
    {"type": "ParticleSystemRenderer"},
    {"type": "ParticleSystem", "params": {"duration": 1, "loop": true}},
    {"type": "ParticelsOrderSet", "params": {"BaseRendererOrder": 0}}]})";
}

// Builds real effect bundles in a temporary folder and a pool that loads them, so that a selected
// tab plays actual objects. Several of the services set up here are static, hence the resets both
// before and after each test.
class TabTogglesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A local path names the effect's folder, which holds the effect.
    for (const char* name : {"Sys_BtnSelect_Effect", "Icon_Effect", "DailyOffer"}) {
      // The name is used for the folder, the file and the template: "Icon_Effect" lands in
      // Prefabs/Effect/Icon_Effect/Icon_Effect.asset. The prefix matches the path given to the
      // pool below.
      const std::filesystem::path effects = folder.Path() / "Prefabs/Effect" / name;
      std::filesystem::create_directories(effects);
      const auto bytes = Platform::Assets::BundleBuilder().AddTemplate(name, TabEffectTemplate(name)).Build();
      // Binary mode keeps the bundle's bytes as built; text mode would rewrite line-feed bytes on
      // some platforms.
      std::ofstream out(effects / (std::string(name) + ".asset"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(folder.Path());
    GameUsedResComp::ResetForTests();
    ClientEffectResPool::ClearReadyPool();
    // Component types have to be known to the registry before objects that use them are made,
    // including those built from the effect templates.
    auto& registry = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    LangText::RegisterType(registry);
    RegisterLuaScriptComponents(registry);
    GameUsedResComp::RegisterType(registry);
    RegisterAnimEffectComponents(registry);
    RegisterUiRenderOrderComponents(registry);
    RegisterUiTabTogglesComponents(registry);
    // The loader puts its prefix before a bare sprite key, so "bg_key" becomes
    // "UIAtlas/Tabs/bg_key", while "UIAtlas/Mark" comes through unchanged. The SetData test relies
    // on both.
    UIAssetLoaderPort::SetFactory([] { return std::make_unique<UiTesting::SpriteNamingLoader>("UIAtlas/Tabs"); });
    runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    pool = ClientEffectResPool::CreateEffectResPool(*runtime.CreateObject("EffectPool")).Get();
    pool->SetResPath("Prefabs/Effect/");
    ClientEffectResPool::SetShared(pool);
    runtime.Step(kTabFrame);
  }
  // Runs before the members are destroyed, so the shared pool pointer is cleared while the runtime
  // that owns the pool still exists.
  void TearDown() override {
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    UIAssetLoaderPort::SetFactory(nullptr);
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

  void Run(float seconds) {
    // Steps whole frames and rounds up: Run(0.2f) takes 7 steps, since 6/32 = 0.1875 is still
    // below 0.2, and so covers 0.21875 seconds.
    for (float t = 0; t < seconds; t += kTabFrame) runtime.Step(kTabFrame);
  }

  // The children a tab finds, its toggle off.
  Handle<SceneObject> MakeTabTree(const std::string& top) {
    const auto root = runtime.CreateUIObject("Tab");
    const auto toggle = runtime.CreateUIObject(top, &root->GetTransform());
    // Set without notifying, so the tree starts deselected and no change event is raised.
    toggle->AddComponent<Toggle>()->SetIsOnWithoutNotify(false);
    const auto bg = runtime.CreateUIObject("Background", &toggle->GetTransform());
    bg->AddComponent<Image>();
    runtime.CreateUIObject("UnselectIcon", &bg->GetTransform())->AddComponent<Image>();
    runtime.CreateUIObject("Checkmark", &bg->GetTransform())->AddComponent<Image>();
    // The two tab kinds look for their label under different names: "normal" below "Toggle" for
    // Item_Toggle, "Text" below "Container" for ToggleExpandComp.
    runtime.CreateUIObject(top == "Toggle" ? "normal" : "Text", &toggle->GetTransform())->AddComponent<LangText>();
    runtime.CreateUIObject("SelectEffect", &toggle->GetTransform());
    return root;
  }

  // Type 0 makes a parent tab and type 1 a child tab; value is what InitSelect is compared with.
  // The component goes onto a finished tree because it finds its children by name.
  Handle<Item_Toggle> MakeTab(int32_t type, int32_t value) {
    Handle<Item_Toggle> tab = MakeTabTree("Toggle")->AddComponent<Item_Toggle>();
    tab->toggleType = type;
    // Distinct orders, so that a test can tell which effect took which field.
    tab->EffectOrder_1 = 30;
    tab->EffectOrder_2 = 31;
    // No sprites and no callback are given. The last three arguments are the start time, the end
    // time and whether the time is checked.
    tab->SetData(nullptr, nullptr, CommonLang::Str("Tab"), value, nullptr, 0, 1, 2, true);
    return tab;
  }

  // Hidden effects are scaled to 0 and stay alive, so the tests read visibility from the scale.
  static float ScaleOf(const EffectCompHandle& effect) { return effect->GetTransform().GetLocalScale().x; }
  static int32_t OrderOf(const EffectCompHandle& effect) {
    return effect->GetSceneObject().GetComponent<Platform::Engine::Renderer>()->GetSortingOrder();
  }

  CommonLang::testing::TempDir folder;
  Platform::Engine::Runtime runtime;
  ClientEffectResPool* pool = nullptr;
};

TEST_F(TabTogglesTest, AReselectedParentTabShowsBothEffectsAgain) {
  Handle<Item_Toggle> tab = MakeTab(0, 5);
  EXPECT_FALSE(tab->effectComp_1);
  tab->InitSelect(5);
  ASSERT_TRUE(tab->effectComp_1);
  ASSERT_TRUE(tab->effectComp_2);
  // Copies of the handles, kept to show later that the same objects came back.
  const EffectCompHandle first = tab->effectComp_1, second = tab->effectComp_2;
  EXPECT_EQ(first->GetTransform().GetParent()->GetName(), "SelectEffect");
  EXPECT_EQ(second->GetTransform().GetLocalPosition().y, -10);
  EXPECT_EQ(OrderOf(first), 30);
  EXPECT_EQ(OrderOf(second), 31);
  // Green tells the two colours apart: #FFB240 has 0xB2, about 0.7, where white has 1. Red is full
  // in both and would prove nothing.
  EXPECT_EQ(tab->_bgImg->GetColor().g, Fun::GetColor("#FFB240").g);

  // Any value other than the tab's own deselects it, which turns the toggle off, hides both
  // effects and brings the background back to white.
  tab->InitSelect(6);
  EXPECT_FALSE(tab->selfToggle->GetIsOn());
  EXPECT_EQ(ScaleOf(first), 0);
  EXPECT_EQ(ScaleOf(second), 0);
  EXPECT_EQ(tab->_bgImg->GetColor().g, 1);

  tab->InitSelect(5);
  EXPECT_EQ(tab->effectComp_1.Get(), first.Get());  // kept alive, not played again
  EXPECT_EQ(tab->effectComp_2.Get(), second.Get());
  EXPECT_EQ(ScaleOf(first), 1);
  EXPECT_EQ(ScaleOf(second), 1);

  tab->Dispose();
  EXPECT_EQ(ScaleOf(first), 0);
}

// A child tab uses effectComp_3 in place of the parent's first effect, at a scale of 1.92 instead
// of 1.
TEST_F(TabTogglesTest, AChildTabShowsItsLargeEffectAndKeepsItsBackgroundColour) {
  Handle<Item_Toggle> tab = MakeTab(1, 2);
  tab->InitSelect(2);
  ASSERT_TRUE(tab->effectComp_3);
  EXPECT_FALSE(tab->effectComp_1);
  EXPECT_FLOAT_EQ(ScaleOf(tab->effectComp_3), 1.92f);
  // The parent's selection colour has blue 0x40, about 0.25, so a blue of 1 shows that it was not
  // applied here.
  EXPECT_EQ(tab->_bgImg->GetColor().b, 1);
  tab->InitSelect(3);
  EXPECT_EQ(ScaleOf(tab->effectComp_3), 0);
  EXPECT_EQ(tab->_bgImg->GetColor().b, 1);
}

TEST_F(TabTogglesTest, OnlyAClickableTabGetsTheClickListenerAndItCallsBackOnSelection) {
  Handle<Item_Toggle> tab = MakeTab(0, 8);
  std::vector<int32_t> selected;
  tab->selectCallback = [&](int32_t v) { selected.push_back(v); };
  Toggle& toggle = *tab->selfToggle;
  // Creating the tab already leaves listeners on the toggle, so the counts below are taken
  // relative to this one.
  const int32_t base = toggle.OnValueChanged().ListenerCount();  // the creation step's

  tab->AddListener(false);
  EXPECT_FALSE(toggle.GetInteractable());
  EXPECT_EQ(toggle.OnValueChanged().ListenerCount(), base);
  // rfind with position 0 matches at the start alone, so this is a prefix test: the label is
  // wrapped in a gray tag when the tab is not clickable.
  EXPECT_EQ(tab->normalTxt->GetText().rfind("<color=#747474>", 0), 0u);

  tab->AddListener(true);
  // Repeated calls are not merged. Two calls add two listeners, so the one change below reaches
  // selectCallback twice and gives {8, 8}.
  tab->AddListener(true);
  EXPECT_TRUE(toggle.GetInteractable());
  EXPECT_EQ(toggle.OnValueChanged().ListenerCount(), base + 2);
  EXPECT_EQ(tab->normalTxt->GetText(), "Tab");

  // SetIsOn raises the change event, unlike SetIsOnWithoutNotify, and so goes through the
  // listeners.
  toggle.SetIsOn(true);
  EXPECT_EQ(selected, (std::vector<int32_t>{8, 8}));
  EXPECT_EQ(ScaleOf(tab->effectComp_1), 1);

  tab->RemoveListener();
  // The count falls to 0 and not to base: the listeners from the creation step go as well.
  EXPECT_EQ(toggle.OnValueChanged().ListenerCount(), 0);
  toggle.SetIsOn(false);
  EXPECT_EQ(ScaleOf(tab->effectComp_1), 1);  // nobody listens any more
}

TEST_F(TabTogglesTest, SetDataKeepsAnIconWhoseSpriteIsNotGiven) {
  Handle<Item_Toggle> tab = MakeTab(0, 1);
  tab->_unselectIconImg->SetSprite("old");
  tab->_selectIconImg->SetSprite("old mark");
  tab->SetData(CommonLang::Str("bg_key"), nullptr, CommonLang::Str("Shop"), 4, nullptr, 0, 10, 20, false);
  EXPECT_EQ(tab->_unselectIconImg->GetSprite(), "UIAtlas/Tabs/bg_key");
  // One native sizing for the one sprite given; the SetData call in MakeTab passed null and added
  // none.
  EXPECT_EQ(tab->_unselectIconImg->NativeSizeCount(), 1);
  EXPECT_EQ(tab->_selectIconImg->GetSprite(), "old mark");
  // The roles are swapped: null now stands for the background icon, which keeps the sprite of the
  // call before.
  tab->SetData(nullptr, CommonLang::Str("UIAtlas/Mark"), CommonLang::Str("Shop"), 4, nullptr, 0, 10, 20, false);
  EXPECT_EQ(tab->_unselectIconImg->GetSprite(), "UIAtlas/Tabs/bg_key");
  EXPECT_EQ(tab->_selectIconImg->GetSprite(), "UIAtlas/Mark");
  EXPECT_EQ(tab->dataVaue, 4);
  EXPECT_EQ(tab->startTime, 10);
  EXPECT_EQ(tab->endTime, 20);
  EXPECT_FALSE(tab->checkTime);
  EXPECT_EQ(tab->normalTxt->GetText(), "Shop");
}

TEST_F(TabTogglesTest, ADeselectedExpandTabLosesItsEffectsAndASelectionPlaysNewOnes) {
  const auto root = MakeTabTree("Container");
  // This toggle is on the root, beside the component, and is the one the test switches.
  // MakeTabTree puts another on "Container".
  Toggle& toggle = *root->AddComponent<Toggle>();
  toggle.SetIsOnWithoutNotify(false);
  Handle<ToggleExpandComp> tab = root->AddComponent<ToggleExpandComp>();
  // Size and scales are set as soon as the component is added, before any selection.
  EXPECT_EQ(tab->_bgImg->GetRectTransform()->GetSizeDelta().x, 121.8f);
  EXPECT_EQ(tab->_selectIconImg->GetTransform().GetLocalScale().x, 1.25f);
  EXPECT_FLOAT_EQ(tab->_unselectIconImg->GetTransform().GetLocalScale().x, 1.2f);

  toggle.SetIsOn(true);
  ASSERT_TRUE(tab->effectComp_1);
  ASSERT_TRUE(tab->effectComp_2);
  EXPECT_EQ(tab->_unselectIconImg->GetTransform().GetLocalScale().x, 0);
  const EffectCompHandle first = tab->effectComp_1;

  toggle.SetIsOn(false);
  EXPECT_FALSE(tab->effectComp_1);
  EXPECT_FALSE(tab->effectComp_2);
  // Deselecting empties the tab's handles at once, but the object itself is destroyed by the pool
  // some frames later. The copy in first turns empty only then.
  Run(0.2f);  // the pool's destroy queue
  EXPECT_FALSE(first);

  toggle.SetIsOn(true);
  ASSERT_TRUE(tab->effectComp_1);
  EXPECT_NE(tab->effectComp_1.Get(), first.Get());
}

TEST_F(TabTogglesTest, ScriptsFillAndSelectATab) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  RegisterUiTabTogglesLuaTypes(registry);
  // The types are collected in the registry first; this call puts them into the Lua state, so it
  // has to come before the script and before tab is pushed.
  registry.RegisterAll(state.State());
  Handle<Item_Toggle> tab = MakeTab(0, 0);
  state.SetField(state.Globals(), "tab", [&](lua_State* L) { Platform::Lua::Marshal<Handle<Item_Toggle>>::Push(L, tab); });
  // The listener is added before InitSelect, so turning the toggle on reaches the Lua callback
  // with the tab's value, 7. Without that call picked would stay at -1.
  EXPECT_EQ(state.ToText(state.DoString("picked = -1 "
                                        "tab:SetData(nil, nil, 'Hero', 7, function(v) picked = v end, 0, 1, 2, true) "
                                        "tab:AddListener(true) tab:InitSelect(7) return picked",
                                        "tabs")
                             .at(0)),
            "7");
  EXPECT_TRUE(tab->selfToggle->GetIsOn());
  EXPECT_EQ(tab->normalTxt->GetText(), "Hero");
}

}  // namespace
