// Steps a frame of the stepping routine runs, over frame-rate target and
// time scale.

#include "battle_flow/battle_step_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct StepRow {
  int32_t target;
  float timeScale;
  std::vector<int32_t> firstFrames;  // steps of the first frames
  int32_t stepsIn100;               // steps run in 100 frames
};

TEST(BattleStepClockTest, StepsFollowTargetAndTimeScale) {
  const StepRow rows[] = {
      {30, 1.0f, {0, 1, 1, 1}, 99},
      {60, 1.0f, {1, 2, 2, 2}, 198},
      {30, 2.0f, {1, 2, 2, 2}, 198},
      {30, 0.5f, {0, 0, 1, 0, 1}, 49},
      {30, 2.2f, {2, 2, 2, 2, 2, 3}, 217},
      {0, 1.0f, {0, 0, 0}, 0},
      {-1, 1.0f, {0, 0, 0}, 0},
  };
  for (const auto& row : rows) {
    BattleStepClock clock;
    std::vector<int32_t> first;
    int32_t total = 0;
    for (int32_t frame = 0; frame < 100; ++frame) {
      const int32_t steps = clock.Advance(row.timeScale, row.target);
      const int32_t run = steps > 0 ? steps : 0;
      if (first.size() < row.firstFrames.size()) first.push_back(run);
      total += run;
    }
    EXPECT_EQ(first, row.firstFrames) << "target " << row.target << " scale " << row.timeScale;
    EXPECT_EQ(total, row.stepsIn100) << "target " << row.target << " scale " << row.timeScale;
  }
}

// The count follows the accumulator in every frame: steps a frame did not
// run are not made up by the frames after it.
TEST(BattleStepClockTest, SkippedFramesAreNotMadeUp) {
  BattleStepClock clock;
  for (int32_t frame = 0; frame < 10; ++frame) clock.Advance(1.0f, 60);  // steps dropped
  EXPECT_EQ(clock.Advance(1.0f, 60), 2);
}

}  // namespace
