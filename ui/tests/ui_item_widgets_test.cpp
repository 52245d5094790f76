// The item display widgets on a stepped clock: star tiers and pops, the
// red point badge, the union name, the title tint, the fly target's lift
// and fade, and the script calls that reach them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/frame_lua_types.h"
#include "frame/lua_script.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/sprite_path_port.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/layout.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/fly_target_layer_helper.h"
#include "ui/widgets/item_badges.h"
#include "ui/widgets/item_hero_star.h"
#include "ui/widgets/item_widgets_registration.h"
#include "ui/widgets/union_helpers.h"
#include "ui/testing/sprite_naming_loader.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// A power of two, so adding frames up gives exact sums and a run of 0.5 s is exactly 16 frames.
constexpr float kItemFrame = 1.0f / 32;

// Builds a config row with just the ID and the text set; the tests here use no other column.
CommonLang::Ref<IdNumStruct> ItemRow(int32_t id, const char* str) {
  auto row = CommonLang::New<IdNumStruct>();
  row->ID = id;
  row->Str = CommonLang::Str(str);
  return row;
}

class ItemWidgetsTest : public ::testing::Test {
 protected:
  // Component types are registered before any test adds one. The path handler puts "UIAtlas/Star/"
  // in front of the key, so a sprite path in a test shows which config row it came from.
  void SetUp() override {
    auto& registry = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    LangText::RegisterType(registry);
    RegisterLuaScriptComponents(registry);
    RegisterUiItemWidgetsComponents(registry);
    UIAssetLoaderPort::SetFactory([] { return std::make_unique<UiTesting::SpriteNamingLoader>("UIAtlas/Keys"); });
    SpritePathPort::SetHandlerGetSpritePath([](const std::string& key) { return "UIAtlas/Star/" + key; });
    // ConfigMain::constant is shared by the whole process, so the old value is kept here and put
    // back in TearDown.
    savedConstant = ConfigMain::constant;
    constant = CommonLang::New<ConstantConfig>();
    constant->HeroStarRes = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
    // The ID is the star count at which a tier begins: 1 to 5, 6 to 10, and 11 upwards. The rows
    // are in ascending order, which the search for the last row at or below a count relies on.
    constant->HeroStarRes->Add(ItemRow(1, "tier1"));
    constant->HeroStarRes->Add(ItemRow(6, "tier2"));
    constant->HeroStarRes->Add(ItemRow(11, "tier3"));
    constant->AtlasTitlleBgColor = CommonLang::New<CommonLang::List<CommonLang::Ref<IdNumStruct>>>();
    // ID 3 is listed twice with different colours so that a test can tell which row wins. One row
    // has a leading # and the others do not.
    constant->AtlasTitlleBgColor->Add(ItemRow(3, "#FF0000"));
    constant->AtlasTitlleBgColor->Add(ItemRow(4, "00FF00"));
    constant->AtlasTitlleBgColor->Add(ItemRow(3, "0000FF"));
    // In milliseconds: the fade test finds the fade running after 0.25 s and over after a little
    // more than 0.5 s.
    constant->DestinationFadeTime = 500;
    ConfigMain::constant = constant;
  }
  // Everything set here is global. The language hook is cleared too, although SetUp does not set
  // it, because one of the tests does.
  void TearDown() override {
    ConfigMain::constant = savedConstant;
    SpritePathPort::SetHandlerGetSpritePath(nullptr);
    UIAssetLoaderPort::SetFactory(nullptr);
    ConfigToolsHooks::GetLanguageValue = nullptr;
  }

  // Rounds up to whole frames: 0.2 s is 6.4 frames, so 7 are run, about 0.219 s. Keep that in mind
  // when a check sits close to the end of an animation.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kItemFrame) runtime.Step(kItemFrame);
  }

  // A star row with `count` stars, each with a child "EffectTrans", and
  // six backgrounds.
  Handle<Item_HeroStar> MakeStarRow(int32_t count) {
    // Each call builds a new row under its own root. The widget's fields are filled by hand, and a
    // star's place in the list is the index the pop tests expect.
    const auto row = runtime.CreateUIObject("Stars");
    Handle<Item_HeroStar> item = row->AddComponent<Item_HeroStar>();
    for (int32_t i = 0; i < count; ++i) {
      const auto star = runtime.CreateUIObject("Star" + std::to_string(i), &row->GetTransform());
      runtime.CreateUIObject("EffectTrans", &star->GetTransform());
      item->stars.push_back(star->AddComponent<Image>());
    }
    for (int32_t i = 0; i < 6; ++i)
      item->starBgs.push_back(runtime.CreateUIObject("Bg" + std::to_string(i), &row->GetTransform())->AddComponent<Image>());
    item->bgGrid = runtime.CreateUIObject("BgGrid", &row->GetTransform())->AddComponent<Platform::Engine::GridLayoutGroup>();
    return item;
  }

  Platform::Engine::Runtime runtime;
  CommonLang::Ref<ConstantConfig> savedConstant;
  CommonLang::Ref<ConstantConfig> constant;
};

TEST_F(ItemWidgetsTest, BeyondFiveStarsTheFirstStarsTakeTheNextTiersSprite) {
  struct Case {
    int32_t starNum;
    std::vector<std::string> sprites;  // of the five stars; "" for an inactive one
  };
  const std::string t1 = "UIAtlas/Star/tier1", t2 = "UIAtlas/Star/tier2", t3 = "UIAtlas/Star/tier3";
  // Past a full row the count wraps and the surplus repaints stars from the left. 7 is 5 + 2, so
  // two stars show tier 2 and three keep tier 1. 12 is 10 + 2, so two show tier 3 over tier 2. 10
  // fills the row exactly and shows no third tier.
  const Case cases[] = {
      {3, {t1, t1, t1, "", ""}},
      {5, {t1, t1, t1, t1, t1}},
      {7, {t2, t2, t1, t1, t1}},
      {10, {t2, t2, t2, t2, t2}},
      {12, {t3, t3, t2, t2, t2}},
  };
  for (const Case& c : cases) {
    // A new row for each case, so a sprite left by an earlier case can't satisfy a check.
    Handle<Item_HeroStar> item = MakeStarRow(5);
    item->ShowStar(c.starNum, 5);
    for (size_t i = 0; i < 5; ++i) {
      const Image& star = *item->stars[i];
      EXPECT_EQ(star.GetSceneObject().ActiveSelf(), !c.sprites[i].empty()) << c.starNum << " star " << i;
      if (!c.sprites[i].empty()) {
        EXPECT_EQ(star.GetSprite(), c.sprites[i]) << c.starNum << " star " << i;
      }
    }
    // Six backgrounds but a maximum of five: the sixth must be hidden, and the grid's column
    // constraint must match the maximum, not the number of objects.
    for (size_t k = 0; k < item->starBgs.size(); ++k)
      EXPECT_EQ(item->starBgs[k]->GetSceneObject().ActiveSelf(), k < 5) << k;
    EXPECT_EQ(item->bgGrid->GetConstraintCount(), 5);
  }
}

TEST_F(ItemWidgetsTest, AStarPathComesFromTheLastRowAtOrBelowTheCountElseTheYellowStar) {
  Handle<Item_HeroStar> item = MakeStarRow(1);
  // 6 equals the second row's ID, so that row already counts, while 11 is still above it.
  EXPECT_EQ(item->GetStarPath(6), "UIAtlas/Star/tier2");
  // 0 lies below the first row. The fallback path has no "UIAtlas/Star/" in it, so it does not
  // pass through the path handler.
  EXPECT_EQ(item->GetStarPath(0), "UIAtlas/CommonUI/Common_Img_YellowStar");
  // With no rows at all the same fallback applies, whatever the count.
  constant->HeroStarRes->Clear();
  EXPECT_EQ(item->GetStarPath(7), "UIAtlas/CommonUI/Common_Img_YellowStar");
}

TEST_F(ItemWidgetsTest, APopScalesItsStarInAndHandsOverItsEffectChildAtTheEnd) {
  // The index is zero-based and wraps every five stars, (n - 1) % 5: 6 gives 0, 10 gives 4 and 12
  // gives 1. It points at the star that the latest count changed.
  const std::pair<int32_t, int32_t> popIndex[] = {{1, 0}, {5, 4}, {6, 0}, {10, 4}, {12, 1}};
  for (const auto& [starNum, index] : popIndex) EXPECT_EQ(Item_HeroStar::PopIndexOf(starNum), index) << starNum;

  Handle<Item_HeroStar> item = MakeStarRow(5);
  std::vector<std::string> got;
  item->GetStarEffectParent(6, [&](Handle<Transform> effectTrans) {
    got.push_back(effectTrans ? effectTrans->GetParent()->GetName() : "none");
  });
  Transform& first = item->stars[0]->GetTransform();
  // The star is scaled to zero inside the call itself, before any frame runs, so it can't flash at
  // full size first.
  EXPECT_EQ(first.GetLocalScale().x, 0);
  Run(0.2f);
  EXPECT_TRUE(got.empty());  // 0.35 s of pop in all
  // 7 + 8 frames make about 0.47 s, past the end of the pop. The callback has run once, with the
  // effect child of the star at index 0.
  Run(0.25f);
  EXPECT_EQ(got, std::vector<std::string>{"Star0"});
  EXPECT_EQ(first.GetLocalScale().x, 1);
}

TEST_F(ItemWidgetsTest, APopWithoutItsStarOnlyLogs) {
  Handle<Item_HeroStar> item = MakeStarRow(3);
  Platform::Engine::LogCapture capture;
  int calls = 0;
  // 0 and -3 name no star, and 5 maps to index 4 in a row of three. Each logs one warning and
  // drops the callback, so a caller must not count on being called back.
  for (const int32_t starNum : {0, -3, 5}) item->GetStarEffectParent(starNum, [&](Handle<Transform>) { ++calls; });
  Run(0.5f);
  EXPECT_EQ(calls, 0);
  int warnings = 0;
  for (const auto& entry : capture.Entries()) warnings += entry.type == Platform::Engine::LogType::Warning;
  EXPECT_EQ(warnings, 3);
}

TEST_F(ItemWidgetsTest, TheRedPointShowsADotOrANumberBadgeWithAPlusFromAHundred) {
  const auto root = runtime.CreateUIObject("Red");
  Handle<Item_RedPoint> red = root->AddComponent<Item_RedPoint>();
  red->normalTrans = Platform::Engine::HandleOf(&runtime.CreateUIObject("Dot", &root->GetTransform())->GetTransform());
  // The badge object carries both the transform that is switched on and off and the text, so one
  // handle covers both checks.
  const auto badge = runtime.CreateUIObject("Num", &root->GetTransform());
  red->numTrans = Platform::Engine::HandleOf(&badge->GetTransform());
  red->numTxt = badge->AddComponent<LangText>();
  struct Case {
    bool isShow;
    int32_t type;
    int32_t num;
    bool dot;
    bool number;
    std::string text;
  };
  // The dot follows isShow; the number badge and its text follow type 2 on their own, which is why
  // the first row has no dot but still shows a badge with 5. 99 is printed as it is, and 120 gets
  // a plus but is not cut to 100. The rows share one widget, so the 99 in the last row is left
  // from the row before.
  const Case cases[] = {
      {false, 2, 5, false, true, "5"},
      {true, 2, 120, true, true, "120+"},
      {true, 2, 99, true, true, "99"},
      {true, 1, 7, true, false, "99"},  // a plain dot leaves the text alone
  };
  for (const Case& c : cases) {
    red->Show(c.isShow, c.type, c.num);
    EXPECT_EQ(red->normalTrans->GetSceneObject().ActiveSelf(), c.dot) << c.num;
    EXPECT_EQ(badge->ActiveSelf(), c.number) << c.num;
    EXPECT_EQ(red->numTxt->GetText(), c.text) << c.num;
    EXPECT_EQ(red->redIsShow, c.isShow);
    EXPECT_EQ(red->showRedType, c.type);
  }
}

TEST_F(ItemWidgetsTest, AUnionNameIsTheShortNameInBracketsAndWithoutAUnionTheLanguageText) {
  // Echoes the id it is asked for, so the expected text shows which language entry was looked up.
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return CommonLang::Str("lang " + std::to_string(id)); };
  const auto obj = runtime.CreateUIObject("Name");
  // The helper's _name is not set by the test: it has found this text, on its own object, by the
  // time ChangeName is called.
  obj->AddComponent<LangText>();
  Handle<UnionNameHelper> name = obj->AddComponent<UnionNameHelper>();
  name->ChangeName(true, "Ann", "ABC");
  EXPECT_EQ(name->_name->GetText(), "[ABC] Ann");
  // Without a union neither the player name nor the short name is used, though both are passed.
  name->ChangeName(false, "Ann", "ABC");
  EXPECT_EQ(name->_name->GetText(), "lang 910030291");
}

TEST_F(ItemWidgetsTest, TheTitleTintTakesTheLastMatchingRowAndNoRowLeavesTheColour) {
  const auto obj = runtime.CreateUIObject("Title");
  Handle<Item_CommonTitleBg> title = obj->AddComponent<Item_CommonTitleBg>();
  title->bg1 = runtime.CreateUIObject("Bg1", &obj->GetTransform())->AddComponent<Image>();
  title->bg2 = runtime.CreateUIObject("Bg2", &obj->GetTransform())->AddComponent<Image>();
  // Quality 3 has a red row and a later blue one; blue wins on both backgrounds. The check on r
  // tells blue from white as well as from the red row.
  title->ChangeColorByQuality(3);
  for (const auto& bg : {title->bg1, title->bg2}) {
    EXPECT_EQ(bg->GetColor().b, 1);
    EXPECT_EQ(bg->GetColor().r, 0);
  }
  // No row has ID 9, so the blue from the previous call stays.
  title->ChangeColorByQuality(9);
  EXPECT_EQ(title->bg1->GetColor().b, 1);
}

TEST_F(ItemWidgetsTest, ALiftDuringTheFadeKeepsTheSortingAndTheFadeEndsAtTheRestOrder) {
  const auto target = runtime.CreateUIObject("Target");
  Handle<FlyTargetLayerHelper> fly = target->AddComponent<FlyTargetLayerHelper>();
  fly->Hide();  // nothing lifted yet
  EXPECT_FALSE(target->GetComponent<Platform::Engine::Canvas>());

  // The lift adds a Canvas and a raycaster to the target, which had no Canvas until now, and lets
  // the Canvas override the sorting.
  fly->StarAni(1, true);
  Handle<Platform::Engine::Canvas> canvas = target->GetComponent<Platform::Engine::Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(target->GetComponent<Platform::Engine::GraphicRaycaster>());
  EXPECT_TRUE(canvas->GetOverrideSorting());
  EXPECT_EQ(canvas->GetSortingOrder(), FlyTargetLayerHelper::kLiftOrder);

  // Stands for a scale the animation left behind. StopAni must set it back to 1 at once and start
  // the fade.
  target->GetTransform().SetLocalScale({2, 2, 2});
  fly->StopAni();
  EXPECT_EQ(target->GetTransform().GetLocalScale().x, 1);
  Run(0.25f);
  canvas->SetSortingOrder(7);  // shows whether a lift touches the sorting
  fly->ChangeLayer();
  EXPECT_EQ(canvas->GetSortingOrder(), 7);
  EXPECT_TRUE(fly->IsFading());
  // 8 + 10 frames make about 0.56 s, past the 0.5 s fade. Its end gives up the sorting override
  // and leaves the target at the rest order with alpha 0.
  Run(0.3f);
  EXPECT_FALSE(fly->IsFading());
  EXPECT_FALSE(canvas->GetOverrideSorting());
  EXPECT_EQ(canvas->GetSortingOrder(), FlyTargetLayerHelper::kRestOrder);
  EXPECT_EQ(target->GetComponent<Platform::Engine::CanvasGroup>()->GetAlpha(), 0);

  fly->ChangeLayer();  // after the fade a lift works again
  EXPECT_EQ(canvas->GetSortingOrder(), FlyTargetLayerHelper::kLiftOrder);
  // With the flag off a lift leaves the sorting alone, so after the next fade the order stays at
  // the rest value and does not go back to the lift order.
  fly->CanSortLayer = false;
  fly->Hide();
  Run(0.6f);
  fly->ChangeLayer();
  EXPECT_EQ(canvas->GetSortingOrder(), FlyTargetLayerHelper::kRestOrder);
}

TEST_F(ItemWidgetsTest, TheAltarPulsesEndlesslyUntilDisposed) {
  Handle<Item_HomelandAltar> altar = runtime.CreateUIObject("Altar")->AddComponent<Item_HomelandAltar>();
  // An odd starting scale shows that the pulse begins by resetting it to 1. It then takes 0.5 s
  // down to 0.9 and 0.5 s back.
  altar->GetTransform().SetLocalScale({3, 3, 3});
  altar->PlayDOScaleLoops();
  EXPECT_EQ(altar->GetTransform().GetLocalScale().x, 1);
  Run(0.5f);
  EXPECT_NEAR(altar->GetTransform().GetLocalScale().x, 0.9f, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(altar->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
  altar->Dispose();
  // Either outcome passes: the tween handle is empty, or it is set but no longer active.
  EXPECT_FALSE(altar->_twScaleLoops && altar->_twScaleLoops->IsActive());
}

TEST_F(ItemWidgetsTest, ScriptsShowStarsAndNameUnions) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // The registry is filled by these four calls and then applied to the Lua state by RegisterAll,
  // all before a handle of one of the types is pushed.
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  RegisterUiItemWidgetsLuaTypes(registry);
  registry.RegisterAll(state.State());
  Handle<Item_HeroStar> item = MakeStarRow(5);
  const auto obj = runtime.CreateUIObject("Name");
  obj->AddComponent<LangText>();
  Handle<UnionNameHelper> name = obj->AddComponent<UnionNameHelper>();
  // The handles themselves are pushed, so the script works on the same components that are checked
  // from C++ afterwards.
  state.SetField(state.Globals(), "stars", [&](lua_State* L) { Platform::Lua::Marshal<Handle<Item_HeroStar>>::Push(L, item); });
  state.SetField(state.Globals(), "name", [&](lua_State* L) { Platform::Lua::Marshal<Handle<UnionNameHelper>>::Push(L, name); });
  // 7 falls between the rows 6 and 11, so the returned path is tier 2. The first star shows tier 2
  // as well, being one of the two beyond five. at(0) throws if the chunk returns nothing.
  EXPECT_EQ(state.ToText(state.DoString("stars:ShowStar(7, 5) name:ChangeName(true, 'Ann', 'ABC') "
                                        "return stars:GetStarPath(7)",
                                        "items")
                             .at(0)),
            "UIAtlas/Star/tier2");
  EXPECT_EQ(item->stars[0]->GetSprite(), "UIAtlas/Star/tier2");
  EXPECT_EQ(name->_name->GetText(), "[ABC] Ann");
}

}  // namespace
