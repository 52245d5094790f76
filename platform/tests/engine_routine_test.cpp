// Frame-stepped routines, one case a row: in which frame each step runs
// (frames of 1/32 s), and what ends a routine.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

// Component the routines run on. It collects marks in one ordered list, so a row can check both
// the frame of a step and its order against other steps in that frame.
class RoutineProbe : public Behaviour {
 public:
  // Notes "<frame>:<what>".
  void Mark(const std::string& what) {
    mMarks->push_back(std::to_string(Runtime::Current()->FrameCount()) + ":" + what);
  }

  // Points at a vector local to the test. It has to be set before the first Mark, which comes as
  // early as the start of a routine.
  std::vector<std::string>* mMarks = nullptr;
  RoutineHandle mHandle;  // set once the start has returned
};

// Marks "unwound" when the routine's frame goes away.
struct UnwindMark {
  // Used from the destructor, so the probe must outlive the routine's frame. The row that destroys
  // the behaviour expects "2:unwound", which holds only if the frame goes first.
  RoutineProbe& probe;
  ~UnwindMark() { probe.Mark("unwound"); }
};

Routine TwoStepChild(RoutineProbe& p) {
  p.Mark("c1");
  co_await NextFrame{};
  p.Mark("c2");
}

// Has no wait; the co_return alone makes it a coroutine.
Routine QuickChild(RoutineProbe& p) {
  p.Mark("quick");
  co_return;
}

Routine FailingChild(RoutineProbe& p) {
  p.Mark("c1");
  co_await NextFrame{};
  throw std::runtime_error("child failed");
}

// Waits before each mark but the first, so it ends in the same step as its last mark: b0, b1 and
// b2 fall in three successive frames with no wait left over.
Routine EchoThreeSteps(RoutineProbe& p) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) co_await NextFrame{};
    p.Mark("b" + std::to_string(i));
  }
}

// Waits after each mark, so started at frame 0 it ticks in frames 0 to 3 and ends in frame 4.
Routine TickFourTimes(RoutineProbe& p) {
  for (int i = 0; i < 4; ++i) {
    p.Mark("tick");
    co_await NextFrame{};
  }
}

// Has no end of its own: it goes on until stopped from outside, and the guard then shows when its
// frame was released.
Routine TickForever(RoutineProbe& p) {
  const UnwindMark unwind{p};
  for (;;) {
    p.Mark("tick");
    co_await NextFrame{};
  }
}

struct RoutineCase {
  const char* name;
  // A plain function pointer, so the lambdas can't capture. State reaches a routine through the
  // probe parameter, which stays valid after the lambda object is gone.
  Routine (*make)(RoutineProbe&);
  std::vector<std::string> marks;
  // Compared even when left empty, so a row without it also asserts that nothing was logged.
  std::vector<LogEntry> log = {};
  int afterFrame = 0;  // after this frame's Step, `after` runs
  void (*after)(RoutineProbe&) = nullptr;
  bool startInactive = false;
};

const std::vector<RoutineCase>& RoutineCases() {
  static const std::vector<RoutineCase> cases = {
      {.name = "FirstStepRunsInsideStart",
       .make = [](RoutineProbe& p) -> Routine {
         p.Mark("a");
         co_await NextFrame{};
         p.Mark("b");
       },
       .marks = {"0:a", "0:started", "1:b"}},
      {.name = "EndingInTheFirstStepGivesAnEmptyHandle",
       .make = [](RoutineProbe& p) -> Routine {
         p.Mark("a");
         co_return;
       },
       .marks = {"0:a", "0:started empty"}},
      {.name = "NextFrameEachStep",
       .make = [](RoutineProbe& p) -> Routine {
         for (int i = 0; i < 3; ++i) {
           p.Mark(std::to_string(i));
           co_await NextFrame{};
         }
         p.Mark("end");
       },
       .marks = {"0:0", "0:started", "1:1", "2:2", "3:end"}},
      {.name = "WaitSecondsOnTheScaledClock",
       .make = [](RoutineProbe& p) -> Routine {
         const WaitSeconds tenth(0.1f);  // one object, awaited twice
         const WaitSeconds exact(0.0625f);
         const WaitSeconds none(0);
         p.Mark("a");
         co_await tenth;  // due 0.1: 0.09375 at frame 3 is short
         p.Mark("b");
         // The wait counts from the time of this await, 0.125 at frame 4, not from the earlier due
         // time. Frame 7 is at 0.21875, still short, so it resumes at frame 8.
         co_await tenth;  // due 0.225
         p.Mark("c");
         // 0.25 + 0.0625 and the sums of 1/32 are exact in binary, so this row tells "reached"
         // from "passed": a strict comparison would resume at frame 11.
         co_await exact;  // due 0.3125, reached exactly at frame 10
         p.Mark("d");
         co_await none;  // still a frame
         p.Mark("e");
       },
       .marks = {"0:a", "0:started", "4:b", "8:c", "10:d", "11:e"}},
      {.name = "NestedRoutineRunsAtOnceAndTheParentGoesOnInTheSameStep",
       .make = [](RoutineProbe& p) -> Routine {
         p.Mark("p1");
         co_await TwoStepChild(p);
         p.Mark("p2");
         co_await NextFrame{};
         // The child ends without waiting, so awaiting it costs no frame: "quick" and "p3" both
         // fall in frame 2.
         co_await QuickChild(p);
         p.Mark("p3");
       },
       .marks = {"0:p1", "0:c1", "0:started", "1:c2", "1:p2", "2:quick", "2:p3"}},
      {.name = "RoutinesResumeInStartOrder",
       .make = [](RoutineProbe& p) -> Routine {
         for (int i = 0; i < 3; ++i) {
           if (i > 0) co_await NextFrame{};
           p.Mark("a" + std::to_string(i));
           // Runs inside the outer routine's first step, hence b0 before "started". The outer one
           // still counts as started first, so a1 precedes b1.
           if (i == 0) p.StartRoutine(EchoThreeSteps(p), "Echo");  // starts after this one
         }
       },
       .marks = {"0:a0", "0:b0", "0:started", "1:a1", "1:b1", "2:a2", "2:b2"}},
      {.name = "WaitUntilTestsAtTheAwaitThenEveryFrame",
       .make = [](RoutineProbe& p) -> Routine {
         // Already true, so no frame passes and "a" is marked at frame 0.
         co_await WaitUntil([] { return true; });
         p.Mark("a");
         co_await WaitUntil([] { return Runtime::Current()->FrameCount() >= 3; });
         p.Mark("b");
       },
       .marks = {"0:a", "0:started", "3:b"}},
      {.name = "StopFromInsideItsOwnStepEndsItAtTheNextWait",
       .make = [](RoutineProbe& p) -> Routine {
         const UnwindMark unwind{p};
         p.Mark("a");
         co_await NextFrame{};
         // The handle is empty during the first step, so the stop has to come after a wait. The
         // routine is executing here, so "b" is still marked and the frame unwinds at the next
         // await.
         p.StopRoutine(p.mHandle);
         p.Mark("b");
         co_await NextFrame{};
         p.Mark("never");
       },
       .marks = {"0:a", "0:started", "1:b", "1:unwound"}},
      {.name = "DestroyingTheBehaviourStopsIt",
       .make = TickForever,
       .marks = {"0:tick", "0:started", "1:tick", "2:tick", "2:unwound"},
       .afterFrame = 2,
       .after = [](RoutineProbe& p) { Runtime::Current()->DestroyImmediate(&p); }},
      {.name = "DeactivatingTheObjectStopsIt",
       .make = TickForever,
       .marks = {"0:tick", "0:started", "1:tick", "2:tick", "2:unwound"},
       .afterFrame = 2,
       .after = [](RoutineProbe& p) { p.GetSceneObject().SetActive(false); }},
      {.name = "DisablingTheBehaviourAloneDoesNotStopIt",
       .make = TickFourTimes,
       .marks = {"0:tick", "0:started", "1:tick", "2:tick", "3:tick"},
       .afterFrame = 1,
       .after = [](RoutineProbe& p) { p.SetEnabled(false); }},
      {.name = "AThrowingStepIsLoggedAndEndsTheRoutine",
       .make = [](RoutineProbe& p) -> Routine {
         const UnwindMark unwind{p};
         p.Mark("a");
         co_await NextFrame{};
         throw std::runtime_error("step failed");
       },
       .marks = {"0:a", "0:started", "1:unwound"},
       .log = {{LogType::Exception, "step failed", "routine \"Case\" on Probe \"probe\""}}},
      {.name = "AChildsFailureIsRaisedAtTheAwait",
       .make = [](RoutineProbe& p) -> Routine {
         try {
           // The child throws in frame 1, after a wait. As the parent catches it, the routine ends
           // normally and the expected log stays empty.
           co_await FailingChild(p);
         } catch (const std::exception& e) {
           p.Mark(std::string("caught ") + e.what());
         }
       },
       .marks = {"0:c1", "0:started", "1:caught child failed"}},
      {.name = "AFailingWaitConditionIsRaisedAtTheAwait",
       .make = [](RoutineProbe& p) -> Routine {
         p.Mark("a");
         co_await WaitUntil([]() -> bool {
           // False at frames 0 and 1, throws at frame 2. Nothing in the routine catches it, so it
           // is logged like a throw from the routine's own body.
           if (Runtime::Current()->FrameCount() >= 2) throw std::runtime_error("bad wait");
           return false;
         });
         p.Mark("never");
       },
       .marks = {"0:a", "0:started"},
       .log = {{LogType::Exception, "bad wait", "routine \"Case\" on Probe \"probe\""}}},
      {.name = "AStartOnAnInactiveObjectIsRefused",
       .make = [](RoutineProbe& p) -> Routine {
         // The routine object is made before the start is refused, so the absent mark also shows
         // that making one runs none of its body.
         p.Mark("never");
         co_return;
       },
       .marks = {"0:started empty"},
       .log = {{LogType::Error, "Routine \"Case\" was not started: \"probe\" is not active.", ""}},
       .startInactive = true},
  };
  return cases;
}

TEST(EngineRoutineTest, CasesStepFrameByFrame) {
  for (const RoutineCase& c : RoutineCases()) {
    SCOPED_TRACE(c.name);
    // Declared before the engine and so destroyed after it: a mark made during the engine's
    // teardown would still have a live vector.
    std::vector<std::string> marks;
    Runtime engine;
    engine.Registry().Register<RoutineProbe, Behaviour>("Probe", "Tests.Engine.Probe");
    const LogCapture log;
    const Handle<SceneObject> object = engine.CreateObject("probe");
    const Handle<RoutineProbe> probe = object->AddComponent<RoutineProbe>();
    probe->mMarks = &marks;
    if (c.startInactive) object->SetActive(false);
    // The first step runs within this call, so its marks come before "started".
    const RoutineHandle handle = probe->StartRoutine(c.make(*probe), "Case");
    probe->mHandle = handle;
    probe->Mark(handle ? "started" : "started empty");
    // The longest row ends at frame 11, so by frame 12 every routine should be over.
    for (int frame = 1; frame <= 12; ++frame) {
      engine.Step(1.0f / 32);
      // May destroy the probe, so nothing below touches it again; the last check asks only the
      // handle.
      if (c.after != nullptr && frame == c.afterFrame) c.after(*probe);
    }
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(log.Entries(), c.log);
    EXPECT_FALSE(handle.IsRunning());
  }
}

// Frames and run records are reused once freed: an old handle must keep
// telling its own routine's state, and a frame too big to keep still works.
Routine HoldBigFrame(RoutineProbe& p) {
  const UnwindMark unwind{p};
  // Used again after each resume, so it must live in the coroutine frame, which therefore exceeds
  // 8192 bytes. Volatile keeps the compiler from dropping it.
  volatile char big[8192] = {};
  for (;;) {
    big[0] = static_cast<char>(big[0] + 1);
    p.Mark("big");
    co_await NextFrame{};
  }
}

TEST(EngineRoutineTest, ReusedFramesKeepEachHandleItsOwn) {
  std::vector<std::string> marks;
  Runtime engine;
  engine.Registry().Register<RoutineProbe, Behaviour>("Probe", "Tests.Engine.Probe");
  const Handle<SceneObject> object = engine.CreateObject("probe");
  const Handle<RoutineProbe> probe = object->AddComponent<RoutineProbe>();
  probe->mMarks = &marks;
  std::vector<RoutineHandle> ended;
  for (int round = 0; round < 3; ++round) {
    const RoutineHandle handle = probe->StartRoutine(TickForever(*probe), "Tick");
    ASSERT_TRUE(handle.IsRunning());
    for (const RoutineHandle& old : ended) {
      EXPECT_FALSE(old.IsRunning());
      // Must hold even when the new run reuses the ended one's storage.
      EXPECT_FALSE(old == handle);
    }
    engine.Step(1.0f / 32);
    // Called between steps, so the frame unwinds at once: round 0 starts at frame 0, ticks at 1
    // and unwinds at 1.
    probe->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    ended.push_back(handle);
  }
  const RoutineHandle big = probe->StartRoutine(HoldBigFrame(*probe), "Big");
  engine.Step(1.0f / 32);
  probe->StopRoutine(big);
  EXPECT_EQ(marks, (std::vector<std::string>{"0:tick", "1:tick", "1:unwound", "1:tick", "2:tick", "2:unwound",
                                             "2:tick", "3:tick", "3:unwound", "3:big", "4:big", "4:unwound"}));
}

}  // namespace
}  // namespace Platform::Engine
