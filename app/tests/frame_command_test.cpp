#include "app/cli/frame_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game_utils/loom.h"

namespace tolvane {
namespace {

FrameCommandOptions FrameOptions(int32_t frames) {
  FrameCommandOptions o;
  o.frames = frames;
  return o;
}

// Each run stands for a process of its own: its engine, its dispatcher.
FrameRunResult RunFramesAfresh(int32_t frames) {
  Loom::ResetForTests();
  return RunFrames(FrameOptions(frames));
}

// The bus passes at frames 0, 2, 4, ... (0.05 s apart, stepped by 1/32 s);
// the task runs every fourth frame from the probe's Start; the workers'
// results reach the frame after their start, as the host waits for them.
TEST(FrameCommandTest, TraceOfAShortRun) {
  const std::vector<std::string> expected = {
      "f000 load scene Launch",
      "f000 probe Awake",
      "f000 probe OnEnable",
      "f001 probe Start",
      "f001 4 workers started",
      "f001 task FrameTick run 0",
      "f002 event TaskTick [0]",
      "f002 workers handed their results: 333328349529360 2333318360333904 6333308372489872 12333298382493136",
      "f004 event WorkerResults [333328349529360 2333318360333904 6333308372489872 12333298382493136]",
      "f005 task FrameTick run 1",
      "f006 event TaskTick [1]",
      "f009 task FrameTick run 2",
      "f010 event TaskTick [2]",
      "f013 task FrameTick run 3",
      "f014 event TaskTick [3]",
      "f017 task FrameTick run 4",
      "f018 event TaskTick [4]",
      "f021 task FrameTick run 5",
      "f022 event TaskTick [5]",
      "f025 task FrameTick released its key",
      "f026 quit",
      "f027 probe OnApplicationQuit",
      "f027 probe OnDisable",
      "f027 probe OnDestroy",
  };
  const FrameRunResult r = RunFramesAfresh(26);
  EXPECT_EQ(r.trace, expected);
}

TEST(FrameCommandTest, EveryRunGivesTheSameTrace) {
  const FrameRunResult first = RunFramesAfresh(40);
  const FrameRunResult second = RunFramesAfresh(40);
  EXPECT_EQ(second.trace, first.trace);
  EXPECT_EQ(second.digest, first.digest);
  EXPECT_EQ(first.errors, 0);
  EXPECT_EQ(first.workerResults, 4);
  EXPECT_EQ(first.taskRuns, 6);
  // Each run of the task and the workers' results reach the probe once.
  EXPECT_EQ(first.eventsHeard, 7);
  EXPECT_NE(RunFramesAfresh(41).digest, first.digest);
}

TEST(FrameCommandTest, FrameCountOutsideTheRangeIsRefused) {
  EXPECT_THROW(RunFramesAfresh(0), std::invalid_argument);
  EXPECT_THROW(RunFramesAfresh(kMaxFrameRunFrames + 1), std::invalid_argument);
}

}  // namespace
}  // namespace tolvane
