// The timed widgets on a stepped clock: progress fills, the roulette's
// hops over locked slots, the marquee's pass and end wait.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/object.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/equip_enchantment_ani_helper.h"
#include "ui/widgets/item_horse_race_lamp.h"
#include "ui/widgets/play_effect_by_step_helper.h"
#include "ui/widgets/progress_tools.h"
#include "ui/widgets/timed_widgets.h"

namespace {

using Platform::Engine::Image;

class TimedWidgetsWorld : public ::testing::Test {
 protected:
  // The component types go into the runtime's registry before a test builds its objects, so that
  // AddComponent finds them registered. A derived fixture with its own SetUp has to call this one
  // first.
  void SetUp() override {
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    RegisterUiTimedWidgetsComponents(mRuntime.Registry());
  }
  Platform::Engine::Runtime mRuntime;
};

// The middle fill sits on the bar object itself, while the two caps are child objects with an
// image of their own. SetProgress gets false here, so the fills are read straight after the call
// with no clock step in between.
TEST_F(TimedWidgetsWorld, ProgressFillsBeginMiddleAndEndCaps) {
  const auto bar = mRuntime.CreateUIObject("Bar");
  auto tools = bar->AddComponent<ProgressTools>();
  auto total = bar->AddComponent<Image>();
  const auto beginObject = mRuntime.CreateUIObject("Begin", &bar->GetTransform());
  const auto endObject = mRuntime.CreateUIObject("End", &bar->GetTransform());
  tools->img_total = total;
  tools->img_begin = beginObject->AddComponent<Image>();
  tools->img_end = endObject->AddComponent<Image>();
  struct Case {
    float beginPct, endPct;
    int32_t progress;
    float begin, middle, end;
  };
  // With a total of 100 and caps of 10, the begin image covers 0 to 10, the middle 10 to 90 and
  // the end 90 to 100: progress 5 gives 5/10, 50 gives 40/80 and 95 gives 5/10. A begin cap of
  // zero length counts as full even at progress 0, whereas a zero-length end cap is still empty at
  // exactly 100. The last case runs past the total with 101, and the fills stop at 1.
  const Case cases[] = {
      {10, 10, 5, 0.5f, 0, 0},     {10, 10, 50, 1, 0.5f, 0},  {10, 10, 95, 1, 1, 0.5f},
      {0, 0, 0, 1, 0, 0},          {0, 0, 100, 1, 1, 0},      {10, 0, 101, 1, 1, 1},
  };
  // One widget serves all the cases, so each pass must also overwrite the fills left by the one
  // before: the end image has to fall from 0.5 back to 0 between the third and fourth case. The
  // caps are set before ResetTotal and SetProgress, which work from them.
  for (const Case& c : cases) {
    tools->progress_begin = c.beginPct;
    tools->progress_end = c.endPct;
    tools->ResetTotal(100);
    tools->SetProgress(c.progress, false);
    EXPECT_FLOAT_EQ(tools->img_begin->GetFillAmount(), c.begin) << c.progress;
    EXPECT_FLOAT_EQ(total->GetFillAmount(), c.middle) << c.progress;
    EXPECT_FLOAT_EQ(tools->img_end->GetFillAmount(), c.end) << c.progress;
  }
}

TEST_F(TimedWidgetsWorld, ATweenedProgressAdvancesAtItsSpeed) {
  const auto bar = mRuntime.CreateUIObject("Bar");
  auto tools = bar->AddComponent<ProgressTools>();
  tools->SetProgress(50, true);  // 0.5 s at 100 a second
  // Eight steps of 0.0625 add up to exactly 0.5 s, because the step is a power of two and the
  // float sum has no rounding error.
  for (int i = 0; i < 8; ++i) mRuntime.Step(0.0625f);
  EXPECT_EQ(tools->progressValue, 50);
}

// Each slot object is named after its number counted from 1, and a hop shows as a change of the
// highlight's parent. A test can therefore read the position as a slot name.
class RouletteWorld : public TimedWidgetsWorld {
 protected:
  void SetUp() override {
    TimedWidgetsWorld::SetUp();
    wheel = mRuntime.CreateUIObject("Wheel");
    helper = wheel->AddComponent<Equip_EnchantmentAniHelper>();
    for (int i = 1; i <= 5; ++i)
      helper->itemList.push_back(HandleOf(&mRuntime.CreateUIObject(std::to_string(i), &wheel->GetTransform())->GetTransform()));
    helper->selectTrans = HandleOf(&mRuntime.CreateUIObject("Select", &wheel->GetTransform())->GetTransform());
    // InitItems runs once itemList and selectTrans are filled, and SetShowMax after it, with the
    // five slots put in play. A test may narrow that number again before it calls StartAni.
    helper->InitItems();
    helper->SetShowMax(5, false);
  }
  // The highlight starts as a child of the wheel, so this returns "Wheel" until the first hop has
  // moved it under a slot.
  std::string SlotOfHighlight() const { return helper->selectTrans->GetParent()->GetName(); }

  Platform::Engine::Handle<Platform::Engine::SceneObject> wheel;
  Platform::Engine::Handle<Equip_EnchantmentAniHelper> helper;
};

TEST_F(RouletteWorld, HopsSkipALockedSlotAndStopOnTheSelectedOneAfterTheTotalTime) {
  std::vector<std::string> rests;
  std::vector<int32_t> steps;
  int finished = 0;
  helper->StartAni({3}, 5, [&] { ++finished; }, [&](int32_t n) { steps.push_back(n); });
  // The bound is 4 s of clock at 64 steps a second, so a roulette that fails to finish ends the
  // loop and fails the check below instead of hanging. The highlight is noted after each step,
  // which lets the later check cover the whole path and not just its end.
  for (int i = 0; i < 4 * 64 && finished == 0; ++i) {
    mRuntime.Step(1.0f / 64);
    rests.push_back(SlotOfHighlight());
  }
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(SlotOfHighlight(), "5");
  for (const std::string& r : rests) EXPECT_NE(r, "3");
  // The hop onto slot 2 reports the next slot's number, locked or not.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0], 2);
  EXPECT_EQ(steps[1], 3);
  EXPECT_GE(mRuntime.Time(), helper->totalTime);
}

TEST_F(RouletteWorld, AFullyLockedWheelEndsAtOnceOnTheSelectedSlot) {
  Platform::Engine::LogCapture log;
  int finished = 0;
  // No step is run before the checks, so the finish callback and the move to slot 4 must both
  // happen inside StartAni. With each slot locked there is nowhere to hop, and the empty step
  // callback must be tolerated. The log capture starts before the call to catch the line it
  // writes.
  helper->StartAni({1, 2, 3, 4, 5}, 4, [&] { ++finished; }, nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(SlotOfHighlight(), "4");
  EXPECT_FALSE(log.Lines().empty());
}

TEST_F(RouletteWorld, ASingleSlotEndsOnTheFirstHopWithoutAStep) {
  helper->SetShowMax(1, false);
  int finished = 0, steps = 0;
  // Slot 2 lies beyond the single slot in play, yet the highlight still goes there. Again nothing
  // is stepped, so the first hop belongs to StartAni itself and a one-slot wheel finishes within
  // it.
  helper->StartAni({}, 2, [&] { ++finished; }, [&](int32_t) { ++steps; });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(SlotOfHighlight(), "2");
}

TEST_F(TimedWidgetsWorld, AStepChainStopsAtABadStepWhileTheFinishStillComes) {
  const auto host = mRuntime.CreateUIObject("Steps");
  auto helper = host->AddComponent<PlayEffectByStepHelper>();
  auto good = std::make_shared<PlayEffectByStepInfo>();
  good->playStep = false;  // completes at once, no effect needed
  good->effectName = "Fx";
  good->effectPath = "Prefabs/Effect/Fx";
  good->parentTrans = HandleOf(&host->GetTransform());
  // The bad step is a copy of the good one, so emptying its parent handle leaves the original
  // intact. It sits in the middle of the list to show that the third step, though valid, is not
  // reached.
  auto bad = std::make_shared<PlayEffectByStepInfo>(*good);
  bad->parentTrans = {};
  auto third = std::make_shared<PlayEffectByStepInfo>(*good);
  helper->playSteps = {good, bad, third};
  helper->finishTime = 0.5f;
  int finished = 0;
  helper->PlayEffect([&] { ++finished; });
  EXPECT_EQ(helper->curStep, 1);
  // Nine steps make 0.5625 s, just past the finishTime of 0.5 s. The finish runs on its own clock
  // and does not wait for the chain, which is still at index 1.
  for (int i = 0; i < 9; ++i) mRuntime.Step(0.0625f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(helper->curStep, 1);
}

// The marquee item under a holder under a root, 600 wide, with a text of
// 30 ASCII glyphs at size 20 (300 wide) and BroadOffsetTime 10.
class MarqueeWorld : public TimedWidgetsWorld {
 protected:
  void SetUp() override {
    TimedWidgetsWorld::SetUp();
    LangText::RegisterType(mRuntime.Registry());
    // ConfigMain::constant is shared by the whole process, so the old pointer is kept here and put
    // back in TearDown. Otherwise later tests would see the BroadOffsetTime of 10.
    mSavedConstant = ConfigMain::constant;
    auto constant = std::make_shared<ConstantConfig>();
    constant->BroadOffsetTime = 10;
    ConfigMain::constant = constant;
    const auto root = mRuntime.CreateUIObject("Root");
    const auto holder = mRuntime.CreateUIObject("Holder", &root->GetTransform());
    lamp = mRuntime.CreateUIObject("Lamp", &holder->GetTransform());
    dynamic_cast<Platform::Engine::RectTransform&>(lamp->GetTransform()).SetSizeDelta({600, 58});
    const auto content = mRuntime.CreateUIObject("Content", &lamp->GetTransform());
    const auto textObject = mRuntime.CreateUIObject("Text", &content->GetTransform());
    auto label = textObject->AddComponent<LangText>();
    label->SetFontSize(20);
    label->SetWrapping(false);
    textRect = &dynamic_cast<Platform::Engine::RectTransform&>(textObject->GetTransform());
    textRect->SetAnchoredPosition({Item_HorseRaceLamp::kRestX, 0});  // as the template places it
    closeButton = mRuntime.CreateUIObject("CloseBtn", &lamp->GetTransform());
    closeButton->SetActive(false);
    // The widget is added last, when the content, text and close button are already in place under
    // the lamp for it to work with.
    item = lamp->AddComponent<Item_HorseRaceLamp>();
  }
  void TearDown() override { ConfigMain::constant = mSavedConstant; }
  // The time is rounded up to whole steps of 0.0625 s: 0.5 runs 8 steps, and a value such as 0.1
  // would run 2. Multiples of the step keep the timeline exact.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.0625f) mRuntime.Step(0.0625f);
  }

  Platform::Engine::Handle<Platform::Engine::SceneObject> lamp;
  Platform::Engine::Handle<Platform::Engine::SceneObject> closeButton;
  Platform::Engine::RectTransform* textRect = nullptr;
  Platform::Engine::Handle<Item_HorseRaceLamp> item;
  std::shared_ptr<ConstantConfig> mSavedConstant;
};

TEST_F(MarqueeWorld, APassScrollsToItsEndThenCallsBackAfterTheWait) {
  int called = 0;
  item->SetInfo(std::string(30, 'A'), 500, [&] { ++called; });
  EXPECT_FLOAT_EQ(textRect->GetRect().width, 300);
  item->Play();
  EXPECT_FLOAT_EQ(item->tempEndPosX, -192);  // 708 - 300 - 600
  // The pass covers 900 units, from 708 to -192, in 16.08 s. The runs below bracket that moment:
  // at 16 s the lamp is still shown, and at 16.125 s the pass is over.
  EXPECT_FLOAT_EQ(item->textMoveTime, 16.08f);
  EXPECT_FALSE(closeButton->ActiveSelf());
  Run(0.5f);
  EXPECT_TRUE(closeButton->ActiveSelf());
  // Linear from its rest at 708: halfway in time is halfway to -192.
  Run(7.5f);
  EXPECT_NEAR(textRect->GetAnchoredPosition().x, 708 - 900 * 8 / 16.08f, 0.01);
  Run(8);  // 16 s in: still scrolling
  EXPECT_TRUE(lamp->ActiveSelf());
  EXPECT_EQ(called, 0);
  // The end of the pass hides the lamp and its button and puts the text back at 708 at once, but
  // the callback still waits. The 500 given to SetInfo acts as milliseconds: at 16.5 s nothing has
  // been called yet, and by 16.75 s the wait is over.
  Run(0.125f);
  EXPECT_FALSE(lamp->ActiveSelf());
  EXPECT_FALSE(closeButton->ActiveSelf());
  EXPECT_FLOAT_EQ(textRect->GetAnchoredPosition().x, 708);
  Run(0.375f);
  EXPECT_EQ(called, 0);
  Run(0.25f);
  EXPECT_EQ(called, 1);
}

TEST_F(MarqueeWorld, ClearInfoDuringTheEndWaitDropsTheCallback) {
  int called = 0;
  item->SetInfo(std::string(30, 'A'), 1000, [&] { ++called; });
  item->Play();
  Run(16.25f);
  // This must hold for the test to mean anything: the lamp being hidden shows that the pass has
  // ended and the 1000 ms wait is under way. The 2 s run afterwards is long enough for a callback
  // that survived ClearInfo to show up.
  ASSERT_FALSE(lamp->ActiveSelf());
  item->ClearInfo();
  Run(2);
  EXPECT_EQ(called, 0);
}

// Scripts drive the bound widgets: the roulette with script callbacks over
// slots it reads through itemList, the progress bar, and a step list the
// script finds empty.
TEST_F(TimedWidgetsWorld, ScriptsDriveTheRouletteProgressAndSteps) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterUiTimedWidgetsLuaTypes(registry);
  // The module loader finds nothing, so the scripts here have only the registered types and the
  // globals set below. The types are registered before any widget pointer is pushed.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());

  const auto host = mRuntime.CreateUIObject("Host");
  auto wheel = host->AddComponent<Equip_EnchantmentAniHelper>();
  for (int i = 1; i <= 3; ++i)
    wheel->itemList.push_back(HandleOf(&mRuntime.CreateUIObject(std::to_string(i), &host->GetTransform())->GetTransform()));
  wheel->selectTrans = HandleOf(&mRuntime.CreateUIObject("Select", &host->GetTransform())->GetTransform());
  wheel->totalTime = 0.5f;
  auto bar = host->AddComponent<ProgressTools>();
  bar->img_total = host->AddComponent<Image>();
  auto steps = host->AddComponent<PlayEffectByStepHelper>();
  // Scripts get plain pointers to the widgets. The objects belong to the fixture's runtime, which
  // outlives the local Lua state, so the pointers stay valid while scripts can use them.
  Equip_EnchantmentAniHelper* rawWheel = wheel.Get();
  ProgressTools* rawBar = bar.Get();
  PlayEffectByStepHelper* rawSteps = steps.Get();
  lua.SetField(lua.Globals(), "wheel",
               [rawWheel](lua_State* L) { Platform::Lua::Marshal<Equip_EnchantmentAniHelper*>::Push(L, rawWheel); });
  lua.SetField(lua.Globals(), "bar", [rawBar](lua_State* L) { Platform::Lua::Marshal<ProgressTools*>::Push(L, rawBar); });
  lua.SetField(lua.Globals(), "steps",
               [rawSteps](lua_State* L) { Platform::Lua::Marshal<PlayEffectByStepHelper*>::Push(L, rawSteps); });
  lua.DoString(R"(
    log = {}
    slots = #wheel.itemList
    wheel.intervalTime = 0.125
    wheel:InitItems()
    wheel:SetShowMax(3, false)
    wheel:StartAni({2}, 3, function() log[#log + 1] = "done" end, function(n) log[#log + 1] = n end)
    bar.progress_begin = 0
    bar.progress_end = 0
    bar:ResetTotal(200)
    bar:SetProgress(50, false)
    stepCount = #steps.playSteps
    steps.finishTime = 0.25
    steps:PlayEffect(function() log[#log + 1] = "steps" end)
  )", "timed widgets test");
  // Sixteen steps give 1 s, enough for the 0.5 s spin with its closing hop and for the 0.25 s of
  // the step list. All callbacks append to one log, so their order is checked too.
  for (int i = 0; i < 16; ++i) mRuntime.Step(0.0625f);
  const auto result = lua.DoString("return slots, stepCount, table.concat(log, ',')", "timed widgets test");
  EXPECT_EQ(lua.ToText(result.at(0)), "3");
  EXPECT_EQ(lua.ToText(result.at(1)), "0");
  // Each hop reports the number after it, locked 2 included; the spin
  // rests on 1, 3, 1, 3, 1 and ends on 3 once 0.5 s are over; the empty
  // step list still calls back after its 0.25 s.
  EXPECT_EQ(lua.ToText(result.at(2)), "2,1,steps,2,1,2,done");
  EXPECT_EQ(wheel->selectTrans->GetParent()->GetName(), "3");
  // Both caps are zero, so the middle image carries the whole bar and 50 of 200 fills a quarter.
  EXPECT_FLOAT_EQ(bar->img_total->GetFillAmount(), 0.25f);
}

}  // namespace
