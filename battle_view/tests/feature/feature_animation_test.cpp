// The feature darkening: darken, hold and clear over battle steps, a new
// feature during the show, effects off, and the end of the show.

#include <gtest/gtest.h>

#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_view/feature_animation.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Step = FeatureAnimation::AnimationStep;

// Drives the darkening on a plain sprite renderer, one UpdateAnimation call per battle step of 33
// ms. StartFeature sets how long the show lasts, and each update returns the time reached, or -1
// when nothing runs. The phases go from None through Step_1 (darken), Step_2 (hold) and Step_3
// (clear) back to None. The tests read the phase and times from the object's fields and the mask
// from the renderer's colour.
class FeatureAnimationTest : public ::testing::Test {
 protected:
  FeatureAnimationTest() {
    mark = runtime.CreateObject("Mark");
    // A child object, there to show that SetLayer reaches below the mark.
    runtime.CreateObject("Edge", &mark->GetTransform());
    renderer = mark->AddComponent<Platform::Engine::SpriteRenderer>().Get();
    feature = FeatureAnimation(Platform::Engine::HandleOf(renderer));
  }
  // The switch is static, so a test that turns it off would otherwise affect the tests after it.
  ~FeatureAnimationTest() override { BattleMain::SwitchEffectOpen = true; }

  // Steps until the step is `until` (at most `limit` steps); the last
  // returned time.
  int32_t StepUntil(Step until, int limit = 100) {
    int32_t ms = 0;
    // The limit ends the loop if the phase is never reached. If it is already reached, no update
    // runs and 0 is returned.
    for (int i = 0; i < limit && feature.step != until; ++i) ms = feature.UpdateAnimation();
    return ms;
  }
  float MaskAlpha() const { return renderer->GetColor().a * 255; }

  // Declared first so that it is destroyed last, after the handles to its objects.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mark;
  Platform::Engine::SpriteRenderer* renderer = nullptr;
  // Starts with an empty handle, because the renderer exists only once the constructor body has
  // made it.
  FeatureAnimation feature{{}};
};

TEST_F(FeatureAnimationTest, DarkensInFiveStepsHoldsForTheTimeAndClearsInOne) {
  EXPECT_EQ(feature.UpdateAnimation(), -1);
  EXPECT_EQ(feature.StartFeature(1000), 1000);

  struct Row {
    int32_t ms;
    float alpha;
    Step step;
  };
  // Each step adds 32 to the alpha until it reaches 160, so the fifth step, at 165 ms, already
  // switches to the hold.
  const std::vector<Row> expected = {
      {33, 32, Step::Step_1},   {66, 64, Step::Step_1},   {99, 96, Step::Step_1},
      {132, 128, Step::Step_1}, {165, 160, Step::Step_2}, {198, 160, Step::Step_2},
  };
  for (const Row& row : expected) {
    SCOPED_TRACE(row.ms);
    EXPECT_EQ(feature.UpdateAnimation(), row.ms);
    EXPECT_FLOAT_EQ(MaskAlpha(), row.alpha);
    EXPECT_EQ(feature.step, row.step);
  }
  EXPECT_EQ(renderer->GetColor().r, 0);

  // The hold ends at the first step at or past 1000 − 5 ms.
  EXPECT_EQ(StepUntil(Step::Step_3), 1023);
  EXPECT_FLOAT_EQ(MaskAlpha(), 160);
  EXPECT_EQ(feature.UpdateAnimation(), 0);  // cleared: the times are reset
  EXPECT_EQ(feature.step, Step::None);
  EXPECT_FLOAT_EQ(MaskAlpha(), 0);
  EXPECT_EQ(feature.UpdateAnimation(), -1);
}

TEST_F(FeatureAnimationTest, ANewFeatureRestartsTheHoldAndZeroChangesNothing) {
  feature.StartFeature(1000);
  for (int i = 0; i < 10; ++i) feature.UpdateAnimation();
  ASSERT_EQ(feature.step, Step::Step_2);

  // With 0 the running show goes on: the total stays 1000 and the time stays at 10 × 33 = 330.
  EXPECT_EQ(feature.StartFeature(0), 1000);
  EXPECT_EQ(feature.currentMS, 330);

  EXPECT_EQ(feature.StartFeature(600), 600);
  // A restart during the hold begins at 5 ms, not 0. After 17 steps the time is 5 + 561 = 566,
  // below 600 − 5; the 18th gives 599 and ends the hold.
  EXPECT_EQ(feature.currentMS, 5);
  for (int i = 0; i < 17; ++i) feature.UpdateAnimation();
  EXPECT_EQ(feature.step, Step::Step_2);
  EXPECT_EQ(feature.UpdateAnimation(), 599);
  EXPECT_EQ(feature.step, Step::Step_3);

  // Clearing: darken again from where it is, for the new time.
  EXPECT_EQ(feature.StartFeature(400), 400);
  EXPECT_EQ(feature.step, Step::Step_1);
  // The clearing step had not run yet, so the mask is still at 160 and one update (5 + 33 = 38 ms)
  // is enough to return to the hold.
  EXPECT_EQ(feature.UpdateAnimation(), 38);
  EXPECT_EQ(feature.step, Step::Step_2);
  EXPECT_FLOAT_EQ(MaskAlpha(), 160);
}

TEST_F(FeatureAnimationTest, WithEffectsOffTheTimeComesBackAndTheMaskStays) {
  BattleMain::SwitchEffectOpen = false;
  EXPECT_EQ(feature.StartFeature(700), 700);
  EXPECT_EQ(feature.step, Step::None);
  EXPECT_EQ(feature.UpdateAnimation(), -1);
  // 1 is the alpha the renderer started with, so the mask was not touched.
  EXPECT_FLOAT_EQ(renderer->GetColor().a, 1);
}

TEST_F(FeatureAnimationTest, LeavingTheMapEndsTheShowWithAClearMask) {
  feature.StartFeature(1000);
  for (int i = 0; i < 7; ++i) feature.UpdateAnimation();
  // Seven steps put the show in the hold with a dark mask; leaving clears everything at once,
  // without a further update.
  feature.OuterMap();
  EXPECT_EQ(feature.step, Step::None);
  EXPECT_EQ(feature.totalWaitMS, 0);
  EXPECT_EQ(feature.currentMS, 0);
  EXPECT_EQ(feature.currentAlpha, 0);
  EXPECT_EQ(renderer->GetColor(), (Platform::Engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(feature.UpdateAnimation(), -1);

  feature.SetLayer(5);
  EXPECT_EQ(mark->GetLayer(), 5);
  EXPECT_EQ(mark->GetTransform().GetChild(0)->GetSceneObject().GetLayer(), 5);
}

}  // namespace
