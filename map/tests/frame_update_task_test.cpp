// The 33 ms task list: changes requested during a pass count from the next
// one, and a task that throws is logged without starving the tasks after
// it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "map/frame/frame_update_task.h"
#include "platform/engine/engine_log.h"

namespace {

using TaskPtr = std::shared_ptr<CustomFrameUpdateTask>;

// Tasks "A", "B", "C" that write "<name><interval>" into `log`, plus an
// action a task runs during its step.
struct FrameTaskRig {
  std::vector<std::string> log;
  FrameUpdateTask list{33};

  TaskPtr Make(const std::string& name, std::function<void()> during = {}) {
    // The task holds a pointer to the rig, so the rig must outlive its tasks and stay in place;
    // the name and the action are copied.
    return CustomFrameUpdateTask::Create([this, name, during](int32_t interval) {
      // Logged before the action runs, so a task that throws or clears the list still shows up in
      // the pass.
      log.push_back(name + std::to_string(interval));
      if (during) during();
    });
  }
  // One pass; returns what ran in it.
  std::vector<std::string> Pass() {
    // Dropping the earlier lines first means the result holds this pass alone.
    log.clear();
    list.FrameUpdate(list.IntervalMS());
    return log;
  }
};

TEST(FrameUpdateTaskTest, ChangesDuringAPassCountFromTheNextPass) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(FrameTaskRig&)> arrange;
    Lines firstPass, secondPass;
  };
  const Case cases[] = {
      {"a task added during a pass runs from the next one",
       [](FrameTaskRig& r) {
         auto c = r.Make("C");
         // A repeats its action in the second pass and appends C again, but that second C could
         // run in a third pass at the earliest, so C33 is expected once.
         r.list.AppendTask(r.Make("A", [&r, c] { r.list.AppendTask(c); }));
       },
       {"A33"},
       {"A33", "C33"}},
      {"a later task removed during a pass still runs in it",
       [](FrameTaskRig& r) {
         // Made before A so that A's action can capture it, yet appended after A so that it is
         // still due when A removes it.
         auto b = r.Make("B");
         r.list.AppendTask(r.Make("A", [&r, b] { r.list.RemoveTask(b); }));
         r.list.AppendTask(b);
       },
       {"A33", "B33"},
       {"A33"}},
      {"a task added twice runs twice; one removal takes one",
       [](FrameTaskRig& r) {
         auto a = r.Make("A");
         r.list.AppendTask(a);
         r.list.AppendTask(a);
         // Both entries for A have run by the time B removes one, so the removal first shows in
         // the second pass, as a single A33.
         r.list.AppendTask(r.Make("B", [&r, a] { r.list.RemoveTask(a); }));
       },
       {"A33", "A33", "B33"},
       {"A33", "B33"}},
      {"removing a task that is not there changes nothing",
       [](FrameTaskRig& r) {
         r.list.AppendTask(r.Make("A"));
         r.list.RemoveTask(r.Make("X"));
       },
       {"A33"},
       {"A33"}},
      {"a clear inside a step ends the pass and empties the list",
       [](FrameTaskRig& r) {
         // Unlike a removal, a clear takes effect within the pass: B is next in line and does not
         // run.
         r.list.AppendTask(r.Make("A", [&r] { r.list.Clear(); }));
         r.list.AppendTask(r.Make("B"));
       },
       {"A33"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The actions hold references to this rig, so a case gets its own and both passes run on it.
    FrameTaskRig rig;
    c.arrange(rig);
    EXPECT_EQ(rig.Pass(), c.firstPass);
    EXPECT_EQ(rig.Pass(), c.secondPass);
    // Holds after the clearing case too: emptying the list does not stop it.
    EXPECT_TRUE(rig.list.IsStart());
  }
}

TEST(FrameUpdateTaskTest, AThrowingTaskIsLoggedAndTheOthersStillRun) {
  FrameTaskRig rig;
  rig.list.AppendTask(rig.Make("A"));
  rig.list.AppendTask(rig.Make("B", [] { throw std::runtime_error("task broke"); }));
  rig.list.AppendTask(rig.Make("C"));
  // Has to exist before the passes, since it collects what is logged while they run.
  Platform::Engine::LogCapture log;
  // Three passes show that a throwing task keeps its place in the list and is called again.
  for (int32_t pass = 0; pass < 3; ++pass)
    EXPECT_EQ(rig.Pass(), (std::vector<std::string>{"A33", "B33", "C33"}));
  int32_t errors = 0;
  // The comparison adds 1 for an error entry with the exception's text and 0 otherwise, so three
  // passes must give exactly 3.
  for (const auto& entry : log.Entries())
    errors += entry.type == Platform::Engine::LogType::Error &&
              entry.text.find("task broke") != std::string::npos;
  EXPECT_EQ(errors, 3);
}

TEST(FrameUpdateTaskTest, ACustomTaskWithoutAHookDoesNothing) {
  const auto task = CustomFrameUpdateTask::Create(nullptr);
  task->FrameUpdate(33);
  int32_t seen = 0;
  // The hook is a plain member that can be set after creation, and the next update uses it.
  task->FrameUpdateHandler = [&seen](int32_t interval) { seen = interval; };
  task->FrameUpdate(33);
  EXPECT_EQ(seen, 33);
}

}  // namespace
