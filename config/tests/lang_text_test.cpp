// The text label: language ids by range, the gray tag, what the child
// label gets by style, gradients from colour texts, sprite digits from the
// shared picture font, the life cycle, and the script class.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_lua_types.h"
#include "config/lang_text.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/assets/asset.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::VertexGradient;
using Style = LangText::TextStyle;

const Color kWhite{1, 1, 1, 1};
const Color kClear{0, 0, 0, 0};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Default-constructed, it stands for the gradient of a label that nothing has recoloured.
const VertexGradient kWhiteGradient;

// Both registrations have to precede the first AddComponent<LangText> on the runtime, so the
// fixtures call this before making labels.
void RegisterLangTextComponents(Platform::Engine::Runtime& runtime) {
  GameUtils::RegisterGameUtilsComponents(runtime.Registry());
  LangText::RegisterType(runtime.Registry());
}

// Answers "L<id>" for every id and records the ids asked.
struct LangTextHook {
  LangTextHook() {
    ConfigToolsHooks::GetLanguageValue = [this](int32_t id) {
      asked.push_back(id);
      return CommonLang::Str("L" + std::to_string(id));
    };
  }
  // The hook is one global slot and its lambda captures this object, so it must be emptied before
  // asked goes away.
  ~LangTextHook() { ConfigToolsHooks::GetLanguageValue = nullptr; }
  std::vector<int32_t> asked;
};

// Gives every test its own runtime with the label types registered, so no scene objects carry over
// from one test to the next.
class LangTextTest : public ::testing::Test {
 protected:
  LangTextTest() { RegisterLangTextComponents(engine); }

  Handle<LangText> MakeLabel(Style style = Style::Medium,
                             Platform::Engine::Transform* parent = nullptr) {
    const Handle<LangText> label = engine.CreateUIObject("Label", parent)->AddComponent<LangText>();
    label->SetTextStyle(style);
    return label;
  }
  // A label with its child label "ChildText".
  std::pair<Handle<LangText>, Handle<LangText>> MakePair(Style style) {
    // The label comes first because the child is created under its transform. The child is tied to
    // it by parent and object name alone, and keeps its own default style.
    const Handle<LangText> label = MakeLabel(style);
    auto child = engine.CreateUIObject("ChildText", &label->GetTransform());
    return {label, child->AddComponent<LangText>()};
  }

  Platform::Engine::Runtime engine;
};

TEST_F(LangTextTest, LanguageIdsOutsideTheirRangesShowNoText) {
  struct Row {
    int32_t id;
    std::string shown;
    bool asked;
  };
  // Ids of five, seven and nine digits are valid, and the rows sit on both edges of those ranges.
  // Six and eight digits, ten digits, short ids and negative ones show "N/A". Id 0 is a case of
  // its own: it leaves the text as it was.
  const std::vector<Row> rows = {
      {0, "old", false},
      {9999, "N/A", false},
      {100000, "N/A", false},
      {99999999, "N/A", false},
      {1000000000, "N/A", false},
      {-10000, "N/A", false},
      {10000, "L10000", true},
      {99999, "L99999", true},
      {1000000, "L1000000", true},
      {9999999, "L9999999", true},
      {100000000, "L100000000", true},
      {999999999, "L999999999", true},
  };
  LangTextHook hook;
  const auto [label, child] = MakePair(Style::Medium);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // Puts label and child back to a known text, so that the row for id 0 can show that nothing
    // changed.
    label->SetText("old");
    hook.asked.clear();
    label->SetLang(row.id);
    // The id is stored even when it is out of range; just the shown text turns into "N/A".
    EXPECT_EQ(label->GetLang(), row.id);
    EXPECT_EQ(label->GetText(), row.shown);
    EXPECT_EQ(child->GetText(), row.shown);  // a text always reaches the child
    // An id out of range must not reach the hook at all, so the list of asked ids stays empty for
    // it.
    EXPECT_EQ(hook.asked, row.asked ? std::vector<int32_t>{row.id} : std::vector<int32_t>{});
  }
}

TEST_F(LangTextTest, AValidIdWithoutTheHookKeepsTheText) {
  const Handle<LangText> label = MakeLabel();
  label->SetText("kept");
  // 10000 is in range but nobody can answer it, so the old text stays instead of turning into
  // "N/A".
  label->SetLang(10000);
  EXPECT_EQ(label->GetText(), "kept");
  label->SetLang(5);  // an invalid one needs no hook
  EXPECT_EQ(label->GetText(), "N/A");
}

TEST_F(LangTextTest, ACopyShowsItsLanguageIdAgainWhenMade) {
  LangTextHook hook;
  const Handle<LangText> model = MakeLabel(Style::BoldShadow);
  model->SetLang(10001);
  // The edit comes after SetLang, so the model shows "edited" while still holding id 10001. The
  // copy looks its id up again and shows "L10001", which is why the hook has to be alive when
  // Instantiate runs.
  model->SetText("edited");
  model->ChangeFourColor("FF0000", "00FF00", "0000FF", "");
  const auto font =
      std::make_shared<Platform::Engine::FontAsset>(Platform::Engine::FontAsset{"Title SDF"});
  model->SetFontAsset(font);
  const auto copy = engine.Instantiate(model->GetSceneObject())->GetComponent<LangText>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetText(), "L10001");
  EXPECT_EQ(copy->GetTextStyle(), Style::BoldShadow);
  // Style and gradient are carried over with the copy; the empty fourth colour text became a
  // transparent corner. The font asset is shared, not duplicated.
  EXPECT_EQ(copy->GetColorGradient(), (VertexGradient{kRed, kGreen, kBlue, kClear}));
  EXPECT_EQ(copy->GetFontAsset(), font);
}

TEST_F(LangTextTest, GrayTagGoesOnOnceAndEveryOneComesOff) {
  const std::string tag(LangText::kGrayTag);
  const auto [label, child] = MakePair(Style::MediumOutLine);
  label->SetText("Buy");
  label->SetGray();
  // The second call finds the tag already in front and adds nothing, so the text carries one tag.
  label->SetGray();
  EXPECT_EQ(label->GetText(), tag + "Buy");
  EXPECT_EQ(child->GetText(), tag + "Buy");
  // One tag stands in front and one in the middle. CancelGray removes both, not just the leading
  // one, and the child gets the same stripped text.
  label->SetText(tag + "a" + tag + "b");
  label->CancelGray();
  EXPECT_EQ(label->GetText(), "ab");
  EXPECT_EQ(child->GetText(), "ab");
  label->SetGrayText("Sold");
  EXPECT_EQ(label->GetText(), tag + "Sold");
  EXPECT_EQ(child->GetText(), tag + "Sold");
}

TEST_F(LangTextTest, TheChildGetsTextsAndColoursByStyle) {
  struct Row {
    Style style;
    bool text;    // texts of numbers and gray
    bool colour;  // SetDexColor, ChangeVerticalColorByColor
  };
  // Corners are listed as the upper pair, then the lower pair, so a vertical gradient repeats each
  // colour twice.
  const VertexGradient blueToGreen{kBlue, kBlue, kGreen, kGreen};
  const VertexGradient redToBlue{kRed, kRed, kBlue, kBlue};
  for (const Row& row : {Row{Style::Bold, false, true}, Row{Style::BlackOutLine, true, true},
                         Row{Style::BoldShadow, true, false}}) {
    SCOPED_TRACE(static_cast<int32_t>(row.style));
    // A fresh pair for each style, so an empty text or a white colour on the child means that
    // nothing reached it.
    const auto [label, child] = MakePair(row.style);
    label->SetNum(12345);
    // The expected text comes from the same formatter the label should use, so this checks the
    // routing and not the number format.
    EXPECT_EQ(label->GetText(), FormatTools::formatNumValue(12345, true));
    EXPECT_EQ(child->GetText(), row.text ? label->GetText() : "");
    label->SetCurrencyNum(123456);
    EXPECT_EQ(label->GetText(), FormatTools::formatCurrencyNumValue(123456));
    EXPECT_EQ(child->GetText(), row.text ? label->GetText() : "");

    label->SetDexColor("#FF0000");
    EXPECT_EQ(label->GetColor(), kRed);
    EXPECT_EQ(child->GetColor(), row.colour ? kRed : kWhite);
    // Two RGBA groups: the first, red, colours the upper corners and the second, blue, the lower
    // ones.
    label->ChangeVerticalColorByColor(1, 0, 0, 1, 0, 0, 1, 1);
    EXPECT_EQ(label->GetColorGradient(), redToBlue);
    EXPECT_EQ(child->GetColorGradient(), row.colour ? redToBlue : kWhiteGradient);
    // Every style hands its gradient on.
    label->ChangeVerticalColor("0000FF", "#00FF00");
    EXPECT_EQ(label->GetColorGradient(), blueToGreen);
    EXPECT_EQ(child->GetColorGradient(), blueToGreen);
    EXPECT_FALSE(label->GetEnableVertexGradient());  // the label's own setting
  }
}

TEST_F(LangTextTest, EmptyOrAbsentColourTextsAreTransparent) {
  const Handle<LangText> label = MakeLabel();
  // Empty and null both mean alpha 0, not white and not "leave this corner alone".
  label->ChangeVerticalColor("", nullptr);
  EXPECT_EQ(label->GetColorGradient(), (VertexGradient{kClear, kClear, kClear, kClear}));
  // The four texts map to the corners in argument order, and an absent one in the middle does not
  // shift the others.
  label->ChangeFourColor("FF0000", nullptr, "00FF00", "");
  EXPECT_EQ(label->GetColorGradient(), (VertexGradient{kRed, kClear, kGreen, kClear}));
}

TEST_F(LangTextTest, TheChildIsFoundByNameOnceItIsThere) {
  const Handle<LangText> label = MakeLabel(Style::BoldOutLine);
  EXPECT_FALSE(label->CheckChildTxt());
  // Without a child these calls must return quietly. The failed search is not remembered either,
  // since the child is found once it has been created.
  label->ChangeChildText("nobody");  // nothing to do
  label->ChangeChildColor(0, 0, 1, 1);
  // Has a LangText but the wrong name, so it is not taken for the child.
  auto other = engine.CreateUIObject("Other", &label->GetTransform());
  other->AddComponent<LangText>();
  EXPECT_FALSE(label->CheckChildTxt());

  auto childObject = engine.CreateUIObject("ChildText", &label->GetTransform());
  // Already true although the object has no LangText yet: the check goes by the name of the child
  // object.
  EXPECT_TRUE(label->CheckChildTxt());
  const Handle<LangText> child = childObject->AddComponent<LangText>();
  label->ChangeChildText("Hi");
  label->ChangeChildColor(0, 0, 1, 1);
  label->ChangeChildVerticalColor({kRed, kGreen, kBlue, kClear});
  EXPECT_EQ(child->GetText(), "Hi");
  EXPECT_EQ(child->GetColor(), kBlue);
  EXPECT_EQ(child->GetColorGradient(), (VertexGradient{kRed, kGreen, kBlue, kClear}));
  // The child operations leave the label's own text alone.
  EXPECT_EQ(label->GetText(), "");
}

TEST_F(LangTextTest, StartNamesTheDefaultFontInTheErrorLog) {
  Platform::Engine::LogCapture log;
  const Handle<LangText> plain = MakeLabel();
  const Handle<LangText> styled = MakeLabel();
  // The font has to be set before the step, because the check happens when the component starts
  // and not when it is added.
  styled->SetFontAsset(
      std::make_shared<Platform::Engine::FontAsset>(Platform::Engine::FontAsset{"Title SDF"}));
  engine.Step(1.0f / 32);
  std::vector<std::string> errors;
  // Other kinds of log entries may appear during the step, so just the errors are counted.
  for (const Platform::Engine::LogEntry& entry : log.Entries())
    if (entry.type == Platform::Engine::LogType::Error) errors.push_back(entry.text);
  ASSERT_EQ(errors.size(), 1u);  // the label with the default font only
  EXPECT_TRUE(errors[0].starts_with(LangText::kDefaultFontError)) << errors[0];
  plain->SetText("still works");
  EXPECT_EQ(plain->GetText(), "still works");
}

TEST_F(LangTextTest, PreferredSizesMeasureTheGivenTextWithMargins) {
  const Handle<LangText> label = MakeLabel();
  label->ChangeFontSize(20);
  // The order is left, top, right, bottom, so widths grow by 1 + 3 = 4 and heights by 2 + 4 = 6.
  label->SetMargin(1, 2, 3, 4);
  label->SetText("ignored");
  // ASCII is half the font size wide; tags take no room.
  EXPECT_FLOAT_EQ(label->GetPreferredTextWidth("<b>abcd</b>"), 44);
  // Two lines of 20 plus 6 of margin make 46. In the width above, four letters of 10 plus 4 make
  // 44.
  EXPECT_FLOAT_EQ(label->GetPreferredTextHeight("ab\ncd"), 46);
  // A character outside ASCII takes the full font size: 20 + 4 wide and 20 + 6 high.
  EXPECT_EQ(label->GetPreferredTextSize("\u4E07"), (Platform::Engine::Vector2{24, 26}));
}

// The picture font "PicFont/Num_Mul" of the shared usage component, key A:
// glyph i is the i-th name below.
class LangTextFontTest : public ResourceStackTest::Fixture {
 protected:
  // Order matters here: the base creates the runtime, the types are registered, and the bundle and
  // asset are added and installed before LoadNumSpriteAsset can find the picture font.
  void SetUp() override {
    Fixture::SetUp();
    GameUsedResComp::ResetForTests();
    GameUsedResComp::RegisterType(mRuntime->Registry());
    RegisterLangTextComponents(*mRuntime);
    Platform::Assets::BundleBuilder builder;
    // The position in this list is the number in the sprite tag, so inserting a name shifts every
    // expectation below: "A_0" is 2, "A_1" is 3, "A_3" is 4 and "A_5" is 5.
    builder.AddSpriteFont(ResourceStackTest::AssetPathOf("PicFont/Num_Mul", "asset"), "NumTex",
                          {"A_+", "A_-", "A_0", "A_1", "A_3", "A_5", "A_D", "A_W", "A_.", "A_L",
                           "A_Y", "A_I", "A_Z", "A_U"});
    AddBundle("fonts.ab", builder);
    fontHash = AddAsset(ResourceStackTest::AssetPathOf("PicFont/Num_Mul", "asset"), "fonts.ab");
    Install();
    fonts = mRuntime->CreateObject("ResMain")->AddComponent<GameUsedResComp>().Get();
    fonts->LoadNumSpriteAsset();
    label = mRuntime->CreateUIObject("Label")->AddComponent<LangText>();
  }
  // GameUsedResComp keeps state outside the runtime, so it is reset after the base teardown as
  // well as in SetUp.
  void TearDown() override {
    Fixture::TearDown();
    GameUsedResComp::ResetForTests();
  }

  uint64_t fontHash = 0;
  GameUsedResComp* fonts = nullptr;
  Handle<LangText> label;
};

TEST_F(LangTextFontTest, SpriteDigitsMapEachCharacterForTheFont) {
  // 1 . 5 万 are looked up as 1, D, 5, W.
  EXPECT_EQ(label->GetPicText_Symbo("1.5\u4E07", "A"), "<sprite=3><sprite=6><sprite=5><sprite=7>");
  // A slash is looked up as the dot glyph and a colon as L, since the dot itself went to D above.
  // The four large-number characters become Y, I, Z and U, glyphs 10 to 13.
  EXPECT_EQ(label->GetPicText_Symbo("/:\u4EBF\u5104\u5146\u842C", "A"),
            "<sprite=8><sprite=9><sprite=10><sprite=11><sprite=12><sprite=13>");
  // An unknown character is not skipped but falls back to index 0, which in this font is also the
  // plus glyph.
  EXPECT_EQ(label->GetPicText_Symbo("9", "A"), "<sprite=0>");  // not in the font
  EXPECT_EQ(label->GetPicText_Symbo("15", "B"), "");           // no such key
  label->ShowPicText_Symbo("5", "A", false);
  EXPECT_EQ(label->GetText(), "<sprite=5>");
}

TEST_F(LangTextFontTest, PicTextSignsOnlyAPositiveNumberAndNeedsAKey) {
  struct Row {
    int32_t v;
    bool useSymbol;
    std::string shown;
  };
  // For 5 with the symbol on, the plus glyph 0 comes before glyph 5. Zero gets no sign. The minus
  // of -3 belongs to the number itself and is drawn as glyph 1.
  for (const Row& row : {Row{5, true, "<sprite=0><sprite=5>"}, Row{5, false, "<sprite=5>"},
                         Row{0, true, "<sprite=2>"}, Row{-3, true, "<sprite=1><sprite=4>"}}) {
    SCOPED_TRACE(row.v);
    label->SetPicText(row.v, "A", row.useSymbol);
    EXPECT_EQ(label->GetText(), row.shown);
  }
  label->SetText("kept");
  // An empty or null key returns before the text is touched, so it does not blank the label.
  label->SetPicText(5, "", true);
  label->SetPicText(5, nullptr, true);
  EXPECT_EQ(label->GetText(), "kept");
}

TEST_F(LangTextFontTest, WithoutTheUsageComponentEveryCharacterIsDropped) {
  // Destroys the object that owns the picture fonts, and fonts dangles from here on. With no
  // component to ask, the result is empty, not the index 0 used for an unknown character.
  mRuntime->DestroyImmediate(&fonts->GetSceneObject());
  EXPECT_EQ(label->GetPicText_Symbo("15", "A"), "");
}

TEST_F(LangTextFontTest, DestructionGivesBackWhatTheLabelsLoaderHolds) {
  // The shared component may already hold the font, so the test compares with this starting count
  // instead of with zero.
  const int64_t before = AssetRefs(fontHash);
  ASSERT_NE(label->GetAssetLoader().LoadSync<Platform::Assets::SpriteFont>("PicFont/Num_Mul"),
            nullptr);
  EXPECT_EQ(AssetRefs(fontHash), before + 1);
  // The label owns its loader, so destroying the label's object must return the one reference
  // taken above.
  mRuntime->DestroyImmediate(&label->GetSceneObject());
  EXPECT_EQ(AssetRefs(fontHash), before);
}

TEST(LangTextScriptTest, ScriptsReachTheLabelsOperations) {
  Platform::Engine::Runtime engine;
  RegisterLangTextComponents(engine);
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  Platform::Lua::RegisterEngineRenderLuaTypes(registry);
  Platform::Lua::RegisterEngineCameraLuaTypes(registry);
  RegisterGameUtilsLuaTypes(registry);
  RegisterFunUiLuaTypes(registry);
  RegisterConfigLuaTypes(registry);
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // Runs after all the Register calls, since it is what installs the collected types in the state.
  registry.RegisterAll(state.State());
  LangTextHook hook;

  auto object = engine.CreateUIObject("Label");
  const Handle<LangText> label = object->AddComponent<LangText>();
  auto child =
      engine.CreateUIObject("ChildText", &object->GetTransform())->AddComponent<LangText>();
  state.SetField(state.Globals(), "label", [&](lua_State* L) {
    Platform::Lua::Marshal<Handle<SceneObject>>::Push(L, object);
  });
  // Every chunk begins by fetching the component again into t, so the scripts share no locals and
  // later results rest on the label's state alone. A chunk must return a value for at(0).
  const auto eval = [&](const std::string& chunk) {
    return state.ToText(
        state.DoString("local t = label:GetComponent('LangText')\n" + chunk, "lang_text").at(0));
  };
  EXPECT_EQ(eval("t.textStyle = LangText.TextStyle.BoldShadow; t.Lang = 10002; return t.text"),
            "L10002");
  EXPECT_EQ(label->GetTextStyle(), Style::BoldShadow);
  // The extra table argument leaves the text at plain 'a'; the gray tag then goes in front, on the
  // child too.
  EXPECT_EQ(eval("t:SetText('a', {7}); t:SetGray(); return t:IsGray()"), "true");
  EXPECT_EQ(child->GetText(),
            std::string(LangText::kGrayTag) + "a");  // inherited, yet the label's own
  // A Lua nil arrives as an absent colour text, so the upper corners become transparent and the
  // lower ones red.
  EXPECT_EQ(eval("t:ChangeVerticalColor(nil, 'FF0000'); return t:CheckChildTxt()"), "true");
  EXPECT_EQ(label->GetColorGradient(), (VertexGradient{kClear, kClear, kRed, kRed}));
  // Two letters measure 14, which is 7 each, half of a default font size of 14. The ".0" shows
  // that the script receives a float.
  EXPECT_EQ(
      eval("t:ChangeChildVerticalColor(VertexGradient.New(Color.New(0, 0, 1), Color.New(0, 0, 1), "
           "Color.New(0, 1, 0), Color.New(0, 1, 0))); return t:GetPreferredTextSize('ab').x"),
      "14.0");
  EXPECT_EQ(child->GetColorGradient(), (VertexGradient{kBlue, kBlue, kGreen, kGreen}));
  // The same 14 plus 1 of margin on the left and 1 on the right gives 16; bold does not widen the
  // measured text.
  EXPECT_EQ(eval("t:SetMargin(1, 0, 1, 0); t:SetBold(); return t:GetPreferredTextWidth('ab')"),
            "16.0");
}

}  // namespace
