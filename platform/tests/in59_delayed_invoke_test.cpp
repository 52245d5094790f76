// Named delayed calls: a call runs in the first frame whose game time has
// reached its due time, after LateUpdate; cancelled, destroyed-owner and
// failing calls; order of calls due together; the current-runtime helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/delayed_invoke.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

// 1/32 is exact in binary, so summing frames adds no rounding error: a delay of 2 * kInvokeFrame
// falls due exactly in frame 2 and cannot slip to frame 3.
constexpr float kInvokeFrame = 1.0f / 32;

// Lets LateUpdate, which knows nothing of the fixture, write into the running test's journal; null
// while no test runs.
std::vector<std::string>* gInvokeJournal = nullptr;

class InvokeOwner : public Behaviour {
 protected:
  void LateUpdate() override {
    if (gInvokeJournal != nullptr) gInvokeJournal->push_back("late");
  }
};

class DelayedInvokeTest : public ::testing::Test {
 protected:
  // The component type is registered before AddComponent asks for it. One frame runs and its
  // journal lines are dropped, so tests count frames from a settled owner and an empty journal.
  void SetUp() override {
    gInvokeJournal = &journal;
    engine.Registry().Register<InvokeOwner, Behaviour>("InvokeOwner", "Tests.InvokeOwner");
    owner = engine.CreateObject("Owner")->AddComponent<InvokeOwner>().Get();
    engine.Step(kInvokeFrame);
    journal.clear();
  }
  // Cleared before the fixture's members are destroyed, so no LateUpdate can write to a journal
  // that is gone.
  void TearDown() override { gInvokeJournal = nullptr; }

  DelayedInvoke& Invoker() { return engine.Service<DelayedInvoke>(); }
  // The name is captured by value because the call runs in a later Step, when the caller's string
  // may no longer exist.
  void Ask(const std::string& name, float delay) {
    Invoker().Invoke(*owner, name, delay, [this, name] { journal.push_back(name); });
  }
  // Steps until the journal holds `name`; the frame it ran in (1-based), 0
  // when it never did within `frames`.
  int32_t FrameOf(const std::string& name, int32_t frames) {
    // The whole journal is searched after each step, so a line left from an earlier call would
    // answer 1 at once; callers clear the journal first.
    for (int32_t i = 1; i <= frames; ++i) {
      engine.Step(kInvokeFrame);
      for (const std::string& line : journal)
        if (line == name) return i;
    }
    return 0;
  }

  // Declared before the engine and so destroyed after it: calls still pending in the engine hold a
  // pointer to this fixture and write here.
  std::vector<std::string> journal;
  Runtime engine;
  // Borrowed: the object in the engine owns the component, and no test destroys that object.
  InvokeOwner* owner = nullptr;
};

TEST_F(DelayedInvokeTest, RunsInTheFirstFrameAtOrPastItsDueTime) {
  struct Case {
    float delay;
    int32_t frame;
  };
  // The frame is the delay divided by 0.03125, rounded up, and at least 1: 0.05 gives 1.6 and so
  // frame 2, 0.1 gives 3.2 and so frame 4, 0.5 gives exactly 16. A negative delay acts as 0.
  const Case cases[] = {
      {0, 1}, {-1, 1}, {kInvokeFrame, 1}, {0.05f, 2}, {2 * kInvokeFrame, 2}, {0.1f, 4}, {0.5f, 16},
  };
  for (const Case& c : cases) {
    journal.clear();
    Ask("OnCameraMoved", c.delay);
    // 40 frames are well past the longest case, so a call that never runs gives 0 and a failed
    // check, not an endless loop.
    EXPECT_EQ(FrameOf("OnCameraMoved", 40), c.frame) << c.delay;
    EXPECT_FALSE(Invoker().IsInvoking(*owner, "OnCameraMoved"));
  }
}

TEST_F(DelayedInvokeTest, RunsAfterLateUpdateOnce) {
  Ask("OnCameraZoomed", 0);
  engine.Step(kInvokeFrame);
  engine.Step(kInvokeFrame);
  // The second frame adds only its own "late", which shows that the call was not repeated.
  EXPECT_EQ(journal, (std::vector<std::string>{"late", "OnCameraZoomed", "late"}));
}

TEST_F(DelayedInvokeTest, CancelDropsOnlyThatNameOfThatOwner) {
  InvokeOwner* other = engine.CreateObject("Other")->AddComponent<InvokeOwner>().Get();
  Ask("OnCameraMoved", 0.05f);
  Ask("OnCameraZoomed", 0.05f);
  // The same name under another owner; it has to survive the cancel below.
  Invoker().Invoke(*other, "OnCameraMoved", 0.05f, [this] { journal.push_back("other"); });
  EXPECT_TRUE(Invoker().IsInvoking(*owner, "OnCameraMoved"));
  Invoker().CancelInvoke(*owner, "OnCameraMoved");
  EXPECT_FALSE(Invoker().IsInvoking(*owner, "OnCameraMoved"));
  EXPECT_TRUE(Invoker().IsInvoking(*owner));
  // Three frames reach 0.09375 s, past the 0.05 s at which both remaining calls are due.
  for (int i = 0; i < 3; ++i) engine.Step(kInvokeFrame);
  std::vector<std::string> ran;
  // Both owners write "late" in each frame, so those lines are filtered out before the order is
  // compared.
  for (const std::string& line : journal)
    if (line != "late") ran.push_back(line);
  EXPECT_EQ(ran, (std::vector<std::string>{"OnCameraZoomed", "other"}));
  Ask("a", 1);
  Ask("b", 1);
  // Without a name the cancel drops all calls of the owner. The earlier ones have already run, so
  // nothing at all is left pending.
  Invoker().CancelInvoke(*owner);
  EXPECT_EQ(Invoker().PendingCount(), 0);
}

TEST_F(DelayedInvokeTest, CallsDueTogetherRunByDueTimeThenOrderAsked) {
  // All four fall due within the one frame of 0.03125 s. Both zero delays go before the 0.01 ones,
  // although "zero-again" was asked last; equal due times keep the order asked.
  Ask("late-asked-early-due", 0);
  Ask("first", 0.01f);
  Ask("second", 0.01f);
  Ask("zero-again", 0);
  engine.Step(kInvokeFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"late", "late-asked-early-due", "zero-again", "first",
                                               "second"}));
}

TEST_F(DelayedInvokeTest, AnOperationMayCancelACallDueWithItAndAskOneForTheNextFrame) {
  // Asked first, so it runs before "victim", which is due in the same frame and must still be
  // stoppable. The call it asks with delay 0 waits for the next frame; otherwise a call that keeps
  // asking itself again would never let a frame end.
  Invoker().Invoke(*owner, "canceller", 0, [this] {
    journal.push_back("canceller");
    Invoker().CancelInvoke(*owner, "victim");
    Ask("asked", 0);
  });
  Ask("victim", 0);
  engine.Step(kInvokeFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"late", "canceller"}));
  engine.Step(kInvokeFrame);
  EXPECT_EQ(journal.back(), "asked");
}

TEST_F(DelayedInvokeTest, DestroyedOwnersAreDroppedAndFailuresAreLogged) {
  Handle<SceneObject> doomed = engine.CreateObject("Doomed");
  InvokeOwner* gone = doomed->AddComponent<InvokeOwner>().Get();
  // Due in the second of the three frames stepped below, by which time its owner is destroyed.
  Invoker().Invoke(*gone, "never", 0.05f, [this] { journal.push_back("never"); });
  engine.Destroy(doomed.Get());
  // Asked before "after", so the exception must not keep later calls of the same frame from
  // running.
  Invoker().Invoke(*owner, "throws", 0, [] { throw std::runtime_error("boom"); });
  Ask("after", 0);
  LogCapture capture;
  for (int i = 0; i < 3; ++i) engine.Step(kInvokeFrame);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "after"), 1);
  // One entry for the throwing call; dropping the call of a destroyed owner logs nothing.
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].stackTrace, "DelayedInvoke");
  // A failed call is not kept for another try, and a dropped one does not linger.
  EXPECT_EQ(Invoker().PendingCount(), 0);
}

TEST_F(DelayedInvokeTest, HelpersReachTheCurrentRuntime) {
  // The static helpers are given no runtime and find the fixture's engine themselves. No frame is
  // stepped, so "ran" is never written; only asking, querying and cancelling are checked.
  DelayedInvoke::Invokes(*owner, "OnCameraMoved", 0.05f, [this] { journal.push_back("ran"); });
  EXPECT_TRUE(DelayedInvoke::Pending(*owner, "OnCameraMoved"));
  DelayedInvoke::Cancel(*owner, "OnCameraMoved");
  EXPECT_FALSE(DelayedInvoke::Pending(*owner, "OnCameraMoved"));
}

}  // namespace
}  // namespace Platform::Engine
