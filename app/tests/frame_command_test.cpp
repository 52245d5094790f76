#include "app/cli/frame_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/support/lines.h"

namespace tolvane {
namespace {

FrameCommandOptions FrameOptions(int32_t frames) {
  FrameCommandOptions o;
  o.frames = frames;
  return o;
}

TEST(FrameCommandTest, EveryRunGivesTheSameTrace) {
  const FrameRunResult first = RunFrames(FrameOptions(40));
  const FrameRunResult second = RunFrames(FrameOptions(40));
  EXPECT_EQ(second.trace, first.trace);
  EXPECT_EQ(second.digest, first.digest);
  EXPECT_EQ(first.errors, 0);
  EXPECT_EQ(first.workerResults, 4);
  EXPECT_EQ(first.taskRuns, 6);
  // Each run of the task and the workers' results reach the probe once.
  EXPECT_EQ(first.eventsHeard, 7);
  EXPECT_NE(RunFrames(FrameOptions(41)).digest, first.digest);
}

TEST(FrameCommandTest, FrameCountOutsideTheRangeIsRefused) {
  EXPECT_THROW(RunFrames(FrameOptions(0)), std::invalid_argument);
  EXPECT_THROW(RunFrames(FrameOptions(kMaxFrameRunFrames + 1)), std::invalid_argument);
}

}  // namespace
}  // namespace tolvane
