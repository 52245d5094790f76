// The timed widgets on a stepped clock: progress fills, the roulette's
// hops over locked slots, the marquee's pass and end wait.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/object.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/widgets/equip_enchantment_ani_helper.h"
#include "ui/widgets/play_effect_by_step_helper.h"
#include "ui/widgets/progress_tools.h"
#include "ui/widgets/timed_widgets.h"

namespace {

using Platform::Engine::Image;

class TimedWidgetsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    RegisterUiTimedWidgetsComponents(mRuntime.Registry());
  }
  Platform::Engine::Runtime mRuntime;
};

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
  const Case cases[] = {
      {10, 10, 5, 0.5f, 0, 0},     {10, 10, 50, 1, 0.5f, 0},  {10, 10, 95, 1, 1, 0.5f},
      {0, 0, 0, 1, 0, 0},          {0, 0, 100, 1, 1, 0},      {10, 0, 101, 1, 1, 1},
  };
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
  for (int i = 0; i < 8; ++i) mRuntime.Step(0.0625f);
  EXPECT_EQ(tools->progressValue, 50);
}

class RouletteWorld : public TimedWidgetsWorld {
 protected:
  void SetUp() override {
    TimedWidgetsWorld::SetUp();
    wheel = mRuntime.CreateUIObject("Wheel");
    helper = wheel->AddComponent<Equip_EnchantmentAniHelper>();
    for (int i = 1; i <= 5; ++i)
      helper->itemList.push_back(HandleOf(&mRuntime.CreateUIObject(std::to_string(i), &wheel->GetTransform())->GetTransform()));
    helper->selectTrans = HandleOf(&mRuntime.CreateUIObject("Select", &wheel->GetTransform())->GetTransform());
    helper->InitItems();
    helper->SetShowMax(5, false);
  }
  std::string SlotOfHighlight() const { return helper->selectTrans->GetParent()->GetName(); }

  Platform::Engine::Handle<Platform::Engine::SceneObject> wheel;
  Platform::Engine::Handle<Equip_EnchantmentAniHelper> helper;
};

TEST_F(RouletteWorld, HopsSkipALockedSlotAndStopOnTheSelectedOneAfterTheTotalTime) {
  std::vector<std::string> rests;
  std::vector<int32_t> steps;
  int finished = 0;
  helper->StartAni({3}, 5, [&] { ++finished; }, [&](int32_t n) { steps.push_back(n); });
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
  helper->StartAni({1, 2, 3, 4, 5}, 4, [&] { ++finished; }, nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(SlotOfHighlight(), "4");
  EXPECT_FALSE(log.Lines().empty());
}

TEST_F(RouletteWorld, ASingleSlotEndsOnTheFirstHopWithoutAStep) {
  helper->SetShowMax(1, false);
  int finished = 0, steps = 0;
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
  auto bad = std::make_shared<PlayEffectByStepInfo>(*good);
  bad->parentTrans = {};
  auto third = std::make_shared<PlayEffectByStepInfo>(*good);
  helper->playSteps = {good, bad, third};
  helper->finishTime = 0.5f;
  int finished = 0;
  helper->PlayEffect([&] { ++finished; });
  EXPECT_EQ(helper->curStep, 1);
  for (int i = 0; i < 9; ++i) mRuntime.Step(0.0625f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(helper->curStep, 1);
}

}  // namespace
