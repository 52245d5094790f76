// The menu item show and hide animation on a stepped clock: when each
// item and the menu finish, where the items stand and how they fade, the
// reset, a missing offset entry, and the finish callback's keeping.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/animation/animation_components_lua_types.h"
#include "ui/animation/menus_animation_tools.h"
#include "ui/animation/ui_animation_components.h"
#include "ui/tests/support/ui_script_state.h"

namespace {

using Platform::Engine::CanvasGroup;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Small binary steps: each chained phase may end up to one step late.
constexpr float kMenusStep = 1.0f / 1024;

// Shared setup for the menu tests. SetUp builds a panel and three children from a JSON template,
// the tests hand the children to mTools, and the end callbacks write into mEnded so that order and
// timing can be checked together. Nothing moves until RunFor steps the runtime.
class MenusAnimWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = mRuntime.Registry();
    // The component types are registered before the template is built, because the template names
    // them by string.
    GameUtils::RegisterGameUtilsComponents(registry);
    RegisterLuaScriptComponents(registry);
    RegisterUiAnimationComponents(registry);
    mMenu = Platform::Engine::BuildObject(mRuntime, Platform::Engine::ParseObjectTemplate(R"({
        "name": "Menu", "ui": true,
        "components": [{"type": "CanvasGroup"}, {"type": "MenusAnimationTools", "params": {
          "menus": [{"InitY": -50, "DownY": 10}, {"InitY": -50, "DownY": 10}, {"InitY": -50, "DownY": 10}]}}],
        "children": [{"name": "Item0", "ui": true}, {"name": "Item1", "ui": true}, {"name": "Item2", "ui": true}]})"));
    mTools = mMenu->GetComponent<MenusAnimationTools>().Get();
  }

  Transform& Item(int32_t i) { return *mMenu->GetTransform().GetChild(i); }
  // The template gives the items no CanvasGroup of their own, so this may be called only once one
  // has been added. The tests call it after the items are appended and a show or hide has begun.
  float AlphaOf(int32_t i) { return Item(i).GetSceneObject().GetComponent<CanvasGroup>()->GetAlpha(); }
  float PanelAlpha() { return mMenu->GetComponent<CanvasGroup>()->GetAlpha(); }

  // Appends the first `count` items at rest heights 100, 200, 300, each
  // recording when it ends.
  void AppendItems(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = "item" + std::to_string(i);
      // The name is captured by value because it dies with the loop pass, while the callback runs
      // many steps later. The time is read when the callback runs, not here.
      mTools->AppendMenusItem(&Item(i), 5, 100.0f * static_cast<float>(i + 1), nullptr,
                              [this, name] { mEnded.emplace_back(name, mRuntime.Time()); });
    }
  }
  MenusAnimationTools::Action MenuFinish() {
    return [this] { mEnded.emplace_back("menu", mRuntime.Time()); };
  }
  void RunFor(float seconds) {
    // The step is a power of two, so the summed time stays exact. A length that is no multiple of
    // it is rounded up: 0.1 s is 102.4 steps and runs 103, while 0.5 s runs exactly 512.
    for (float t = 0; t < seconds; t += kMenusStep) mRuntime.Step(kMenusStep);
  }
  // Each name with the time it ended, in order.
  void ExpectEnded(const std::vector<std::pair<std::string, float>>& expected) {
    // The size check guards the indexing below. A failure leaves this helper only, not the test
    // that called it.
    ASSERT_EQ(mEnded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(mEnded[i].first, expected[i].first) << i;
      EXPECT_GE(mEnded[i].second, expected[i].second - 1e-4f) << mEnded[i].first;
      // An item passes through three chained phases (delay, dip, return), hence three steps of
      // slack. An end expected at 0.3 s is accepted from 0.2999 to about 0.3030 s.
      EXPECT_LE(mEnded[i].second, expected[i].second + 3 * kMenusStep + 1e-4f) << mEnded[i].first;
    }
  }

  // Declared first, so it is destroyed after the members that refer to objects in it.
  Platform::Engine::Runtime mRuntime;
  Handle<SceneObject> mMenu;
  MenusAnimationTools* mTools = nullptr;
  std::vector<std::pair<std::string, float>> mEnded;
};

TEST_F(MenusAnimWorld, AShowStaggersTheItemsAndFinishesWithTheLast) {
  mTools->AppendMenusPanel(mMenu->GetComponent<CanvasGroup>().Get());
  AppendItems(3);
  // Appending alone already puts the item at its given x and rest height, before any show.
  EXPECT_EQ(Item(2).GetLocalPosition(), (Platform::Engine::Vector3{5, 300, 0}));
  mTools->PlayShow(MenuFinish());
  // No step has run yet: PlayShow itself makes the items and the panel transparent.
  EXPECT_EQ(AlphaOf(0), 0.0f);
  EXPECT_EQ(PanelAlpha(), 0.0f);
  // The panel's fade lasts as long as the whole staggered show: 0.2 s of delay for the last item
  // plus two moves of 0.1 s make 0.4 s.
  EXPECT_FLOAT_EQ(mTools->fadeTime, 0.4f);
  EXPECT_FLOAT_EQ(mTools->playTime_1, 0.2f);  // the delay of the last item started

  RunFor(0.1f);  // item 2 is still on its way down to its start offset
  // The offset InitY is -50, so item 2 heads for 300 - 50 = 250. Halfway through its 0.2 s delay
  // it must lie strictly between the two heights, still invisible.
  EXPECT_LT(Item(2).GetLocalPosition().y, 300.0f);
  EXPECT_GT(Item(2).GetLocalPosition().y, 250.0f);
  EXPECT_EQ(AlphaOf(2), 0.0f);

  RunFor(0.4f);
  // Delays 0.1, 0.15 and 0.2 s, then 0.1 s to the dip and 0.1 s back.
  ExpectEnded({{"item0", 0.3f}, {"item1", 0.35f}, {"item2", 0.4f}, {"menu", 0.4f}});
  // The tolerance is far below one step, so the last item and the menu must finish in the same
  // step.
  EXPECT_NEAR(mEnded[3].second, mEnded[2].second, 1e-6f);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i).GetLocalPosition().y, 100.0f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(AlphaOf(i), 1.0f) << i;
  }
  EXPECT_EQ(PanelAlpha(), 1.0f);
}

TEST_F(MenusAnimWorld, AHideFinishesWhenItsLastItemHasEnded) {
  mTools->AppendMenusPanel(mMenu->GetComponent<CanvasGroup>().Get());
  AppendItems(3);
  // PlayHide takes no callback and reports through the one stored here, so it has to be set first.
  mTools->SetPlayFinishCallback(MenuFinish());
  mTools->PlayHide();
  // A hide starts from full opacity, where a show starts from zero.
  EXPECT_EQ(AlphaOf(1), 1.0f);
  EXPECT_EQ(PanelAlpha(), 1.0f);

  RunFor(0.5f);
  // The last item leaves first; the menu is done once the first has left.
  ExpectEnded({{"item2", 0.3f}, {"item1", 0.35f}, {"item0", 0.4f}, {"menu", 0.4f}});
  for (int32_t i = 0; i < 3; ++i) {
    // Hidden items stay at their InitY offset instead of returning to rest: 100, 200 and 300
    // become 50, 150 and 250.
    EXPECT_EQ(Item(i).GetLocalPosition().y, 100.0f * static_cast<float>(i + 1) - 50) << i;
    EXPECT_EQ(AlphaOf(i), 0.0f) << i;
  }
  EXPECT_EQ(PanelAlpha(), 0.0f);
}

TEST_F(MenusAnimWorld, OneItemWithTheDefaultsTakesPointThreeSeconds) {
  mTools->AppendMenusPanel(mMenu->GetComponent<CanvasGroup>().Get());
  AppendItems(1);
  mTools->PlayShow(MenuFinish());
  // With a single item there is no stagger: 0.1 s of delay and two moves of 0.1 s.
  EXPECT_FLOAT_EQ(mTools->fadeTime, 0.3f);
  RunFor(0.5f);
  ExpectEnded({{"item0", 0.3f}, {"menu", 0.3f}});
}

TEST_F(MenusAnimWorld, WithoutItemsAShowKeepsNoCallbackAndAHideUsesTheSetOne) {
  int32_t set = 0;
  int32_t given = 0;
  mTools->SetPlayFinishCallback([&] { ++set; });
  mTools->PlayShow([&] { ++given; });
  mTools->PlayHide();
  RunFor(0.5f);
  EXPECT_EQ(set + given, 0);

  AppendItems(1);
  // This hide tells which callback was kept. Had the empty show stored its own, `given` would rise
  // here instead of `set`.
  mTools->PlayHide();
  RunFor(0.5f);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(given, 0);
}

TEST_F(MenusAnimWorld, UpdateCallbacksFollowEveryStepOfTheirItemOnly) {
  std::map<int32_t, int32_t> steps;
  for (int32_t i = 0; i < 3; ++i) {
    MenusAnimationTools::Action update;
    // Item 1 gets an empty function, which the animation must pass over. The index is captured by
    // value since the loop variable is gone when the steps run.
    if (i != 1) update = [&steps, i] { ++steps[i]; };
    mTools->AppendMenusItem(&Item(i), 0, 0, update, nullptr);
  }
  mTools->PlayShow(nullptr);
  RunFor(0.5f);
  // One call per step of three moves: at least 0.3 s of steps for item 0.
  EXPECT_GE(steps[0], static_cast<int32_t>(0.3f / kMenusStep));
  EXPECT_GT(steps[2], steps[0]);
  // count() is used because steps[1] would itself insert an entry.
  EXPECT_EQ(steps.count(1), 0u);
}

TEST_F(MenusAnimWorld, ResetStopsTheHeldTweensAndForgetsTheItems) {
  mTools->AppendMenusPanel(mMenu->GetComponent<CanvasGroup>().Get());
  AppendItems(3);
  mTools->PlayShow(MenuFinish());
  // At 0.12 s item 0 has just left its delay and no item has ended, since the first end is due at
  // 0.3 s. Anything in mEnded later would come from after the reset.
  RunFor(0.12f);
  mTools->ResetMenus();
  EXPECT_TRUE(mTools->targets.empty());
  EXPECT_TRUE(mTools->targetPos.empty());
  EXPECT_TRUE(mTools->updateCallbacks.empty());
  EXPECT_TRUE(mTools->finishCallbacks.empty());
  // The reset drops what was appended per item but keeps the offsets, the panel and the finish
  // callback, so a menu can be filled again without setting those up.
  EXPECT_EQ(mTools->menus.size(), 3u);
  EXPECT_TRUE(mTools->menusCanvasGroup);
  EXPECT_TRUE(mTools->playFinishCallback);
  EXPECT_FALSE(mTools->tweener_Fade->IsActive());
  EXPECT_FALSE(mTools->tweener_1->IsActive());

  // Items still moving end without their callbacks (the lists are empty),
  // and the cut pass never reports a finish.
  RunFor(0.5f);
  EXPECT_TRUE(mEnded.empty());
  // The fade was cut partway and nothing completes it afterwards.
  EXPECT_LT(PanelAlpha(), 1.0f);
}

TEST_F(MenusAnimWorld, AnItemWithoutOffsetsMovesAtItsRestHeightWithALog) {
  // Two offset entries for three items leave index 2 without one.
  mTools->menus.resize(2);
  Platform::Engine::LogCapture log;
  AppendItems(3);
  mTools->PlayHide();
  RunFor(0.5f);
  // Item 2 keeps its 300, while item 1 still moves by its own entry: 200 - 50 = 150.
  EXPECT_EQ(Item(2).GetLocalPosition().y, 300.0f);
  EXPECT_EQ(Item(1).GetLocalPosition().y, 150.0f);
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no menus entry for item 2") != std::string::npos; }),
            1);
}

TEST_F(MenusAnimWorld, AScriptFillsShowsAndHidesAMenu) {
  UiTestSupport::UiScriptState script;
  auto& state = script.state;
  state.SetField(state.Globals(), "menu",
                 [&](lua_State* L) { Platform::Lua::Marshal<Handle<SceneObject>>::Push(L, mMenu); });
  // Only the first value a chunk returns is read, so chunks run for their effect end with an empty
  // return.
  const auto eval = [&](const std::string& chunk) { return state.ToText(state.DoString(chunk, "menus").at(0)); };

  // Menu and Ends are Lua globals so that the later chunks can read them. The loop variable is new
  // in each pass, so each closure appends its own index.
  eval("Menu = menu:GetComponent('MenusAnimationTools')\n"
       "Ends = ''\n"
       "Menu:ResetMenus()\n"
       "for i = 0, 2 do\n"
       "  Menu:AppendMenusItem(menu.transform:GetChild(i), 0, i * 100, nil, function() Ends = Ends .. i end)\n"
       "end\n"
       "Menu:AppendMenusPanel(menu:GetComponent('CanvasGroup'))\n"
       "Menu:PlayShow(function() Ends = Ends .. ' shown' end)\n"
       "return ''");
  RunFor(0.5f);
  EXPECT_EQ(eval("return Ends"), "012 shown");
  EXPECT_EQ(PanelAlpha(), 1.0f);
  eval("Ends = ''; Menu:SetPlayFinishCallback(function() Ends = Ends .. ' hidden' end); Menu:PlayHide(); return ''");
  RunFor(0.5f);
  // The hide runs the items in reverse, and the newly set callback replaces the one given to
  // PlayShow.
  EXPECT_EQ(eval("return Ends"), "210 hidden");
  EXPECT_EQ(PanelAlpha(), 0.0f);
}

}  // namespace
