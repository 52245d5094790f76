// The UI side of the buttons: a release clears the form manager's opening
// flag, the style tables and the gray toggling of the common button, a
// scaling button that leaves its background to the style, click sounds
// played once per click, toggle change and focus, and the script calls.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/lang_text.h"
#include "frame/frame_lua_types.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/game_utils_lua_types.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/scale_button_port.h"
#include "game_utils/scale_button.h"
#include "platform/assets/asset.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/audio_comp.h"
#include "ui/widgets/button_sound.h"
#include "ui/widgets/button_style_helper.h"
#include "ui/widgets/buttons2_registration.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;

// A power of two, so the frame length is exact in binary and adding up frames brings no rounding
// drift. Two frames are 0.03125 s.
constexpr float kStyleFrame = 1.0f / 64;

// Hands out sprites named after the last part of their path, as an atlas
// names them, and counts the loads.
class StyleTestLoader final : public UIAssetLoaderPort {
 public:
  // The list is borrowed and must outlive the loader. Every loader of a test writes to the same
  // list, so loads are counted across all of them.
  explicit StyleTestLoader(std::vector<std::string>* loads) : mLoads(loads) {}
  GameObject LoadGameObjectSync(std::string_view) override { return {}; }
  GameObject LoadGameObjectSync(std::string_view, const Parent&) override { return {}; }
  // The asynchronous loads drop their callback without calling it, so code that waits for one gets
  // no answer from this loader.
  void LoadGameObjectASync(std::string_view, GameObjectCallback) override {}
  void LoadGameObjectASync(std::string_view, const Parent&, GameObjectCallback) override {}
  void DestroyGameObject(const GameObject&, GameUtils::DespawnType) override {}
  // The full path is recorded on every call, repeats included. "UIAtlas/CommonUI/Common_Btn_Grey"
  // gives a sprite named "Common_Btn_Grey". Without a slash, rfind returns npos, adding 1 wraps to
  // 0, and the whole path becomes the name.
  SpritePtr LoadSpritSync(std::string_view path) override {
    mLoads->emplace_back(path);
    const std::string name(path.substr(path.rfind('/') + 1));
    return std::make_shared<Platform::Assets::Sprite>(name, std::make_shared<Platform::Assets::Texture>("t", 1, 1));
  }
  void LoadSpriteAsync(std::string_view, SpriteCallback) override {}
  SpritePtr LoadSpriteLocalPath(std::string_view) override { return nullptr; }
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view) override { return std::nullopt; }
  void Destroy() override {}
  std::string GetSpritePath(const std::string& key) override { return key; }
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return nullptr; }

 private:
  std::vector<std::string>* mLoads;
};

class ScaleButtonUiTest : public ::testing::Test {
 protected:
  // The component types are registered before a test adds any of them. The factory captures the
  // fixture and makes a new loader on each call, so it must not stay set once the fixture is gone.
  ScaleButtonUiTest() {
    auto& registry = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    LangText::RegisterType(registry);
    RegisterLuaScriptComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiButtons2Components(registry);
    UIAssetLoaderPort::SetFactory([this] { return std::make_unique<StyleTestLoader>(&loads); });
  }
  // These are static and would carry over into the next test. The body runs before the members are
  // destroyed, so the runtime still exists while they are cleared.
  ~ScaleButtonUiTest() override {
    ScaleButtonPort::Install(nullptr);
    UIAssetLoaderPort::SetFactory(nullptr);
    UIManager::OnOpening = false;
    AudioManager::SetSoundResHandler = nullptr;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.Step(kStyleFrame);
  }
  Handle<SceneObject> Child(const Handle<SceneObject>& parent, const char* name) {
    return runtime.CreateUIObject(name, &parent->GetTransform());
  }
  // A common button: its image, the light and line images, the label and
  // the two consume labels.
  Handle<SceneObject> MakeStyledButton() {
    // The style helper finds its images and labels among these children, as no test assigns them,
    // so the names and the nesting matter. The blue sprite is the starting state that the gray
    // tests compare with.
    Handle<SceneObject> btn = runtime.CreateUIObject("Btn");
    btn->AddComponent<Image>()->SetSprite("Common_Btn_Blue");
    const auto container = Child(btn, "Container");
    Child(container, "LineImg")->AddComponent<Image>();
    Child(container, "LightImg")->AddComponent<Image>();
    Child(container, "Text")->AddComponent<LangText>();
    Child(Child(btn, "VerticalConsume"), "Text")->AddComponent<LangText>();
    Child(Child(btn, "HorizontalConsume"), "Text")->AddComponent<LangText>();
    return btn;
  }

  Platform::Engine::Runtime runtime;
  std::vector<std::string> loads;
};

TEST_F(ScaleButtonUiTest, ReleaseClearsTheOpeningFlagUnlessTwoTouches) {
  Handle<SceneObject> btn = runtime.CreateUIObject("Btn");
  btn->AddComponent<ScaleButton>();
  // Two frames are about 0.03 s, well inside the refused time.
  Frames(2);  // a press within the first 0.2 s is refused: the release still counts
  using Platform::Engine::PointerEvent;
  using Platform::Engine::PointerEventKind;
  UIManager::OnOpening = true;
  Platform::Engine::SendPointerEvent(*btn, PointerEvent{PointerEventKind::Down, {0, 0}, 0});
  // Confirms that the press was refused, so the flag cleared below is due to the release alone.
  EXPECT_FALSE(btn->GetComponent<ScaleButton>()->clickEnabled);
  Platform::Engine::SendPointerEvent(*btn, PointerEvent{PointerEventKind::Up, {0, 0}, 0});
  EXPECT_FALSE(UIManager::OnOpening);
}

TEST_F(ScaleButtonUiTest, StyleTablesPerClass) {
  struct Case {
    int32_t scaleType;
    int32_t colorType;
    Platform::Engine::Vector2 size;
    float zoomIn;
    int32_t fontSize;
    const char* text;
    const char* light;
  };
  // In these rows zoomIn equals (width - 12) / 80, for example (380 - 12) / 80 = 4.6 and (210 -
  // 12) / 80 = 2.475. The last two classes share a font size of 34.
  const Case cases[] = {
      {0, 0, {380, 140}, 4.6f, 54, "#7F4328", "#F3DD7D"},
      {1, 1, {320, 120}, 3.85f, 44, "#30406D", "#73B2E3"},
      {2, 2, {260, 100}, 3.1f, 34, "#6D3030", "#E37373"},
      {3, 3, {210, 90}, 2.475f, 34, "#4E4E4E", "#AAAAAA"},
  };
  for (const Case& c : cases) {
    const Handle<SceneObject> btn = MakeStyledButton();
    const auto style = btn->AddComponent<ButtonStyleHelper>();
    // The scale type is a plain field write, and the property call after it applies the size, the
    // font and the colours together. Swapped, the call would still see the previous scale type.
    style->scaleType = c.scaleType;
    style->SetColorTypeProperty(c.colorType);
    const auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&btn->GetTransform());
    EXPECT_EQ(rect->GetSizeDelta(), c.size) << c.scaleType;
    EXPECT_FLOAT_EQ(style->zoomIn, c.zoomIn);
    // The line image is stretched by the same zoomIn, on its y axis.
    EXPECT_FLOAT_EQ(style->_lineImg->GetTransform().GetLocalScale().y, c.zoomIn);
    EXPECT_EQ(style->_btnText->GetFontSize(), c.fontSize);
    EXPECT_EQ(style->_btnText->GetColor(), Fun::GetColor(c.text));
    EXPECT_EQ(style->_lightImg->GetColor(), Fun::GetColor(c.light));
    // The list holds the two consume labels. The size check is fatal because the next line reads
    // index 1.
    ASSERT_EQ(style->textList.size(), 2u);
    EXPECT_TRUE(style->textList[1]);
  }
}

TEST_F(ScaleButtonUiTest, ColorTypeRecoloursEveryLabel) {
  const Handle<SceneObject> btn = MakeStyledButton();
  const auto style = btn->AddComponent<ButtonStyleHelper>();
  // Called directly and not through the property, this must still reach the line colours and each
  // label in the list.
  style->SetColorType(2, nullptr);
  EXPECT_EQ(style->currentBtnBgPath, "Common_Btn_Red");
  for (const auto& label : style->textList) EXPECT_EQ(label->GetColor(), Fun::GetColor("#6D3030"));
  EXPECT_EQ(style->_lightImg->GetColor(), Fun::GetColor("#E37373"));
  // No resource loader is connected: the image is left without a sprite.
  EXPECT_EQ(style->_bgImg->GetSprite(), "");
}

TEST_F(ScaleButtonUiTest, GrayTogglingLoadsOnceAndRestoresTheFormerSprite) {
  const Handle<SceneObject> btn = MakeStyledButton();
  const auto style = btn->AddComponent<ButtonStyleHelper>();
  // Written as a field, not through the property, so no sprite is loaded before the first gray
  // call and the list of loads starts empty.
  style->colorType = 1;
  Image* image = btn->GetComponent<Image>().Get();
  // Each state is set twice. The second call must do nothing, or the list at the end would hold
  // four paths and not two.
  style->SetButtonImageGray(true, image);
  style->SetButtonImageGray(true, image);
  EXPECT_EQ(image->GetSprite(), "Common_Btn_Grey");
  EXPECT_EQ(style->_lightImg->GetColor(), Fun::GetColor("#AAAAAA"));
  style->SetButtonImageGray(false, image);
  style->SetButtonImageGray(false, image);
  EXPECT_EQ(image->GetSprite(), "Common_Btn_Blue");
  // The light returns to the colour of type 1, the same value as in the style table, so leaving
  // gray follows colorType.
  EXPECT_EQ(style->_lightImg->GetColor(), Fun::GetColor("#73B2E3"));
  // The loads carry the atlas folder while the image shows just the last part as its sprite name.
  // The order also shows that the gray sprite was loaded first.
  EXPECT_EQ(loads, (std::vector<std::string>{"UIAtlas/CommonUI/Common_Btn_Grey", "UIAtlas/CommonUI/Common_Btn_Blue"}));
}

TEST_F(ScaleButtonUiTest, ScaleButtonLeavesItsBackgroundToTheStyle) {
  for (const bool styled : {false, true}) {
    const Handle<SceneObject> btn = MakeStyledButton();
    // The style helper goes on before the scaling button, so it is already there when the button
    // is added.
    if (styled) btn->AddComponent<ButtonStyleHelper>();
    const auto button = btn->AddComponent<ScaleButton>();
    button->SetButtonGray(true);
    Image* image = btn->GetComponent<Image>().Get();
    // Without a style the sprite stays and the image gets its own material for the gray look. With
    // one, the sprite is swapped and no own material is made, so the background is not grayed
    // twice. The labels turn gray in both cases.
    EXPECT_EQ(image->GetSprite(), styled ? "Common_Btn_Grey" : "Common_Btn_Blue") << styled;
    EXPECT_EQ(image->HasOwnMaterial(), !styled) << styled;
    for (const auto& text : btn->GetComponentsInChildren<LangText>()) EXPECT_TRUE(text->IsGray()) << styled;
    EXPECT_EQ(static_cast<bool>(button->buttonStyleHelper), styled);
  }
}

TEST_F(ScaleButtonUiTest, ClickSoundOncePerClickToggleAndFocus) {
  const Handle<SceneObject> host = runtime.CreateObject("AudioManager");
  host->AddComponent<AudioManager>();
  std::vector<std::string> asked;
  // Unknown names are asked again on every play.
  AudioManager::SetSoundResHandler = [&asked](std::string name) -> std::shared_ptr<AudioManager::AudioInfo> {
    asked.push_back(name);
    return nullptr;
  };
  const Handle<SceneObject> btn = runtime.CreateUIObject("Btn");
  const auto button = btn->AddComponent<Platform::Engine::Button>();
  const auto toggle = btn->AddComponent<Platform::Engine::Toggle>();
  const auto input = btn->AddComponent<Platform::Engine::InputField>();
  const auto audio = btn->AddComponent<AudioComp>();
  // The name is set before the first frame, so it is in place before any click, toggle or focus
  // below.
  audio->AudioName = "Sfx_Click";
  const auto silent = btn->AddComponent<ButtonSound>();
  Frames(1);
  button->Press();
  button->Press();
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  input->ActivateInputField();
  input->ActivateInputField();  // already focused
  // Five plays are two presses, two toggle changes and one focus, since the second activation of a
  // focused field is not a new one.
  EXPECT_EQ(asked, std::vector<std::string>(5, "Sfx_Click"));
  // The second sound component keeps its own sound name, yet that name is missing from the list:
  // with both on one object, the common click is not played on top.
  EXPECT_EQ(silent->SoundID, "Sfx_Btn_Click_Common");
  // There are two listeners on the click and two on the focus, so the single sound per event does
  // not come from a missing subscription.
  EXPECT_EQ(button->OnClick().ListenerCount(), 2);
  EXPECT_EQ(input->OnSelect().ListenerCount(), 2);
}

TEST_F(ScaleButtonUiTest, ScriptsStyleAndResetButtons) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterGameUtilsLuaTypes(registry);
  RegisterFunUiLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  RegisterUiButtons2LuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  const Handle<SceneObject> btn = MakeStyledButton();
  ButtonStyleHelper* style = btn->AddComponent<ButtonStyleHelper>().Get();
  ScaleButton* button = btn->AddComponent<ScaleButton>().Get();
  // The raw pointers stay valid because the runtime owns the components and outlives the Lua
  // state, which is local to this test.
  lua.SetField(lua.Globals(), "style", [style](lua_State* L) { Platform::Lua::Marshal<ButtonStyleHelper*>::Push(L, style); });
  lua.SetField(lua.Globals(), "btn", [button](lua_State* L) { Platform::Lua::Marshal<ScaleButton*>::Push(L, button); });
  // scaleType comes first because assigning ColorType runs the setter that applies both.
  // SetBaseScale stores the scale that ResetButton then returns to.
  lua.DoString(R"(
    style.scaleType = 2
    style.ColorType = 1
    btn:SetButtonScale(0.9)
    btn:SetClickWait(false)
    btn:SetBaseScale(2)
    btn:ResetButton()
  )", "buttons2 test");
  EXPECT_EQ(style->GetColorType(), 1);
  // 34 is the font size of scale type 2, so the script's field write reached the style before the
  // colour call.
  EXPECT_EQ(style->currentBtnTextFontSize, 34);
  // SetButtonScale ends up in zoomIn and not in the transform, whose scale of 2 comes from the
  // base scale.
  EXPECT_FLOAT_EQ(button->zoomIn, 0.9f);
  EXPECT_FALSE(button->isWait);
  EXPECT_EQ(btn->GetTransform().GetLocalScale().x, 2.0f);
  // The image argument is nil here, and the stored colour type stays 1: going gray changes the
  // look without overwriting the type to return to.
  const auto gray = lua.DoString("style:SetButtonImageGray(true, nil) return style.ColorType", "buttons2 test");
  EXPECT_EQ(lua.ToText(gray.at(0)), "1");
}

}  // namespace
