// Keyed routines, one case a row: what runs in which frame (frames of
// 1/32 s), which keys stay held, which saved marks stay, and the log.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/corouine_task.h"
#include "frame/coroutine_mgr.h"
#include "frame/lua_cor.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::LogCapture;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// Plays short scripts against the coroutine manager and compares what happened, as text, with what
// each script expects. A script starts routines, repeating tasks or step-function lists through a
// fresh CorMgrWorld and steps its runtime by hand, while marks stamped with the frame number pile
// up in one vector. The table test then compares that vector and the captured log as a whole, so
// an extra, lost or reordered event fails the row. Separate tests cover the lifetime of the
// manager's instance, starts made without a manager, and the log at its starting level.
constexpr float kCorMgrFrame = 1.0f / 32;

// Lets level-2 lines through for one test and puts the level back.
struct CorMgrNoticeLevel {
  // exchange sets the new level and hands back the old one in a single step, so mOld holds the
  // value to restore. Copying is deleted because a second destructor would write the level back
  // again, perhaps over a newer one.
  explicit CorMgrNoticeLevel(int32_t level) : mOld(Fun::NoticeLv.exchange(level)) {}
  ~CorMgrNoticeLevel() { Fun::NoticeLv = mOld; }
  CorMgrNoticeLevel(const CorMgrNoticeLevel&) = delete;
  CorMgrNoticeLevel& operator=(const CorMgrNoticeLevel&) = delete;
  int32_t mOld;
};

// A runtime with one object "Routines" carrying the manager, and marks
// "<frame>:<what>".
struct CorMgrWorld {
  CorMgrWorld() {
    CoroutineMgr::RegisterType(runtime.Registry());
    object = runtime.CreateObject("Routines");
    mgr = object->AddComponent<CoroutineMgr>().Get();
  }

  // The frame number is read at the moment of the call. It is 0 before the first Step, and a mark
  // made inside a step carries the same number as one made right after that step.
  void Mark(const std::string& what) {
    marks.push_back(std::to_string(runtime.FrameCount()) + ":" + what);
  }
  void Held(std::string_view key) {
    Mark((mgr->HasKey(key) ? "held " : "free ") + std::string(key));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kCorMgrFrame);
  }
  // Steps `frames` frames and marks the frame in which `key` is let go.
  void StepWatching(std::string_view key, int frames) {
    // Compares the key before and after each step, so a mark appears just for a change from held
    // to free during a step. A key that stays held, or that was free from the start, leaves no
    // mark.
    for (int i = 0; i < frames; ++i) {
      const bool held = mgr->HasKey(key);
      Step();
      if (held && !mgr->HasKey(key)) Held(key);
    }
  }
  void Saved() {
    std::string text = "saved";
    for (const std::string& key : mgr->SaveKeys()) text += " " + key;
    Mark(text);
  }
  // Marks name0, name1, ... one a step; `steps` below 0 runs without end.
  Routine Ticks(std::string name, int steps) {
    // The wait comes before each mark except the first, so the routine ends right after its last
    // mark: two steps give a0 in the starting frame and a1 in the next. The body does not run
    // until the manager starts it, so a refused routine leaves no mark at all. The name is taken
    // by value because it must live in the coroutine across frames.
    for (int i = 0; steps < 0 || i < steps; ++i) {
      if (i > 0) co_await NextFrame{};
      Mark(name + std::to_string(i));
    }
  }
  // A repeating task whose runs are marked "run<index>".
  std::shared_ptr<CorouineTask> Task(std::string key, int32_t loopCount, float interval) {
    return CorouineTask::CreateTask(std::move(key), loopCount, interval,
                                    [this](int32_t index) { Mark("run" + std::to_string(index)); });
  }
  // A step function marked "<name>" at each call, done at its `doneAt`-th
  // call (1 = at once).
  LuaCor::HandlerLuaCorFunc StepFunc(std::string name, int doneAt) {
    // The count sits behind a shared pointer so that copies of the function share it, and so that
    // the non-mutable lambda can change it. With doneAt 3 the calls return false, false, true,
    // which gives three marks.
    auto calls = std::make_shared<int>(0);
    return [this, name, doneAt, calls] {
      Mark(name);
      return ++*calls >= doneAt;
    };
  }

  // Declared first and so destroyed last: the object handle goes while the runtime is still alive.
  // The marks are gone by then too, so nothing that runs during the runtime's teardown may call
  // Mark.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  CoroutineMgr* mgr = nullptr;
  std::vector<std::string> marks;
};

std::string CorMgrErrLine(const std::string& text) {
  // Callers pass text that begins with a space, so two spaces follow "ERR:", and two more precede
  // the closing tag. Lines are compared exactly, so these spaces count.
  return "Log: <color=#FF8D8D>ERR: " + text + "  </color>";
}

struct CorMgrCase {
  const char* name;
  // A plain function pointer, so a row's lambda can capture nothing and has to reach everything
  // through the world it is given.
  void (*act)(CorMgrWorld&);
  std::vector<std::string> marks;
  // A row that leaves this out expects an empty log, so an unexpected error line fails it.
  std::vector<std::string> log = {};
};

const std::vector<CorMgrCase>& CorMgrCases() {
  static const std::vector<CorMgrCase> cases = {
      // --- the manager ---
      {.name = "EmptyKeyRunsAndRecordsNothing",
       .act =
           [](CorMgrWorld& w) {
             w.mgr->StarCor("", w.Ticks("a", 2), true);
             w.mgr->StarCor("", w.Ticks("b", 2), true);  // not a held key: runs too
             w.Held("");
             w.Saved();
             w.Step(2);
           },
       .marks = {"0:a0", "0:b0", "0:free ", "0:saved", "1:a1", "1:b1"}},
      {.name = "SecondStartOfAHeldKeyIsIgnoredButItsSaveMarkCounts",
       .act =
           [](CorMgrWorld& w) {
             w.mgr->StarCor("k", w.Ticks("first", -1), false);
             w.mgr->StarCor("k", w.Ticks("second", -1), true);
             w.Saved();
             w.Step();
             w.mgr->StopAllUnSaveCor();  // the running routine is saved now
             w.Step();
             w.Held("k");
           },
       .marks = {"0:first0", "0:saved k", "1:first1", "2:first2", "2:held k"},
       .log = {CorMgrErrLine(" StopAllUnSaveCor savekey = k")}},
      {.name = "RoutineEndedOnItsOwnHoldsItsKeyUntilStoppedByKey",
       .act =
           [](CorMgrWorld& w) {
             // The routine is over in frame 1, yet its key is still held in frame 2. The key has
             // to be stopped before it can be used again, which is why "b" never marks and "c"
             // does.
             w.mgr->StarCor("k", w.Ticks("a", 2), false);
             w.Step(2);
             w.Held("k");
             w.mgr->StarCor("k", w.Ticks("b", 1), false);  // ignored
             w.mgr->StopKeyCor("k");
             w.Held("k");
             w.mgr->StarCor("k", w.Ticks("c", 2), false);
             w.Step();
           },
       .marks = {"0:a0", "1:a1", "2:held k", "2:free k", "2:c0", "3:c1"}},
      {.name = "RoutineStoppingItsKeyInItsFirstStepStaysHeld",
       .act =
           [](CorMgrWorld& w) {
             // StarCor runs the routine up to its first wait before it records the key, so the
             // stop inside finds nothing and the key is recorded afterwards. The world is passed
             // as a parameter, not captured: the lambda object is a temporary that dies before the
             // second step, while parameters live in the coroutine.
             w.mgr->StarCor(
                 "k",
                 [](CorMgrWorld& world) -> Routine {
                   world.mgr->StopKeyCor("k");  // not recorded yet: nothing
                   world.Held("k");
                   co_await NextFrame{};
                   world.Mark("still running");
                 }(w),
                 false);
             w.Held("k");
             w.Step(2);
           },
       .marks = {"0:free k", "0:held k", "1:still running"}},
      {.name = "RoutineEndingInItsFirstStepHoldsItsKey",
       .act =
           [](CorMgrWorld& w) {
             w.mgr->StarCor("k", w.Ticks("a", 1), false);  // an empty handle is kept
             w.Held("k");
             // An empty Routine is passed along with the key, and the key is let go all the same.
             w.mgr->StopCor("k", Routine());
             w.Held("k");
           },
       .marks = {"0:a0", "0:held k", "0:free k"}},
      {.name = "SavedTwiceStoppedOnceStaysSaved",
       .act =
           [](CorMgrWorld& w) {
             // Each start with true adds a save mark, even when its routine is dropped because the
             // key is held. Two marks less the one taken by StopKeyCor leave one, so the later
             // start with false still survives StopAllUnSaveCor.
             w.mgr->StarCor("k", w.Ticks("a", -1), true);
             w.mgr->StarCor("k", w.Ticks("b", -1), true);
             w.mgr->StopKeyCor("k");
             w.Saved();
             w.mgr->StarCor("k", w.Ticks("c", -1), false);
             w.mgr->StopAllUnSaveCor();
             w.Step();
             w.Held("k");
           },
       .marks = {"0:a0", "0:saved k", "0:c0", "1:c1", "1:held k"},
       .log = {CorMgrErrLine(" StopAllUnSaveCor savekey = k")}},
      {.name = "StopOfAKeyNotHeldKeepsItsSaveMark",
       .act =
           [](CorMgrWorld& w) {
             w.mgr->StarCor("k", w.Ticks("a", -1), true);
             w.mgr->StopAllCor();
             w.mgr->StopKeyCor("k");  // not held: the mark stays
             w.Saved();
           },
       .marks = {"0:a0", "0:saved k"}},
      {.name = "StopAllStopsEveryKeyAndKeepsSaveMarks",
       .act =
           [](CorMgrWorld& w) {
             w.mgr->StarCor("a", w.Ticks("a", -1), true);
             w.mgr->StarCor("b", w.Ticks("b", -1), false);
             w.mgr->StopAllCor();
             w.Held("a");
             w.Held("b");
             w.Saved();
             w.Step(2);
             // Started with false, but the mark left from the first start still counts, so this
             // routine lives on and marks again1.
             w.mgr->StarCor("a", w.Ticks("again", 2), false);
             w.mgr->StopAllUnSaveCor();  // "a" is still marked
             w.Step();
           },
       .marks = {"0:a0", "0:b0", "0:free a", "0:free b", "0:saved a", "2:again0", "3:again1"},
       .log = {CorMgrErrLine(" StopAllUnSaveCor savekey = a")}},
      {.name = "StopAllUnSaveLogsInInsertionOrder",
       .act =
           [](CorMgrWorld& w) {
             w.object->SetActive(false);
             w.mgr->StarCor("r", w.Ticks("never", 1), false);  // refused: empty handle
             w.object->SetActive(true);
             w.mgr->StarCor("gone", w.Ticks("gone", -1), false);
             w.mgr->StarCor("c", w.Ticks("c", -1), false);
             w.mgr->StarCor("z", w.Ticks("z", -1), true);
             w.mgr->StopKeyCor("gone");                    // later keys go last, not into its place
             w.mgr->StarCor("b", w.Ticks("b", 1), false);  // ended: empty handle
             w.mgr->StarCor("a", w.Ticks("a", -1), true);
             w.mgr->StarCor("d", w.Ticks("d", -1), false);
             // Drops the frame 0 marks of the routines' first steps, so that the row shows just
             // what is left after the stop.
             w.marks.clear();
             // The keys stand in the order r, c, z, b, a, d. Saved keys (z, a) and keys with an
             // empty handle (r, b) each log a line, while c and d, unsaved with live routines, are
             // stopped without one. Only z and a stay held.
             w.mgr->StopAllUnSaveCor();
             for (const std::string& key : w.mgr->HeldKeys()) w.Held(key);
             w.Step();
           },
       .marks = {"0:held z", "0:held a", "1:z1", "1:a1"},
       .log = {"Error: Routine \"r\" was not started: \"Routines\" is not active.",
               CorMgrErrLine(" StopAllUnSaveCor key = r"),
               CorMgrErrLine(" StopAllUnSaveCor savekey = z"),
               CorMgrErrLine(" StopAllUnSaveCor key = b"),
               CorMgrErrLine(" StopAllUnSaveCor savekey = a")}},
      // --- repeating tasks ---
      {.name = "TaskOfThreeRunsInThreeFramesAndLetsGoInTheFourth",
       .act =
           [](CorMgrWorld& w) {
             // A wait follows the last run as well, so the key is let go one frame after run2 and
             // not in the same frame.
             w.Task("t", 3, 0)->Start();  // the routine keeps the task alive
             w.Held("t");
             w.StepWatching("t", 5);
           },
       .marks = {"0:run0", "0:held t", "1:run1", "2:run2", "3:free t"}},
      {.name = "TaskEveryEighthSecondSteppedEveryThirtySecond",
       .act =
           [](CorMgrWorld& w) {
             // One frame is 0.03125 s, so 0.125 s is four frames, and both values are exact in
             // binary, so no rounding moves a run. Runs fall in frames 0, 4 and 8, and the key
             // goes in frame 12, one interval after the last run.
             w.Task("t", 3, 0.125f)->Start();
             w.StepWatching("t", 14);
           },
       .marks = {"0:run0", "4:run1", "8:run2", "12:free t"}},
      {.name = "TaskWithoutLoopCountRunsUntilStopped",
       .act =
           [](CorMgrWorld& w) {
             // A loop count of 0 is turned into the largest int32_t value, which is what LoopCount
             // reports.
             const std::shared_ptr<CorouineTask> task = w.Task("t", 0, 0);
             w.Mark("loops " + std::to_string(task->LoopCount()));
             task->Start();
             w.Step(3);
             task->Stop();
             w.Step(2);
             w.Held("t");
           },
       .marks = {"0:loops 2147483647", "0:run0", "1:run1", "2:run2", "3:run3", "5:held t"}},
      {.name = "TaskStartWhileRunningCountsFromZeroInTheSameRoutine",
       .act =
           [](CorMgrWorld& w) {
             const std::shared_ptr<CorouineTask> task = w.Task("t", 3, 0);
             task->Start();
             w.Step(2);
             // Start resets the index but runs nothing at once: a second routine would have marked
             // run0 in frame 2. The routine already running picks up the new count in frame 3 and
             // does three full runs before it lets go in frame 6.
             task->Start();  // the key is held: no second routine
             w.StepWatching("t", 5);
           },
       .marks = {"0:run0", "1:run1", "2:run2", "3:run0", "4:run1", "5:run2", "6:free t"}},
      {.name = "TaskStoppedKeepsItsKeySoStartDoesNothing",
       .act =
           [](CorMgrWorld& w) {
             const std::shared_ptr<CorouineTask> task = w.Task("t", 0, 0);
             task->Start();
             task->Stop();
             w.Step(2);
             // Stop ends the runs without freeing the key, and a start under a held key is
             // dropped, so no run0 appears a second time.
             task->Start();
             w.Step(2);
             w.Held("t");
           },
       .marks = {"0:run0", "4:held t"}},
      {.name = "TaskDestroyedEndsAtItsNextStepAndKeepsItsKey",
       .act =
           [](CorMgrWorld& w) {
             const std::shared_ptr<CorouineTask> task = w.Task("t", 5, 0);
             task->Start();
             w.Step();
             task->Destroy();
             w.Step(2);
             w.Held("t");
           },
       .marks = {"0:run0", "1:run1", "3:held t"}},
      {.name = "TaskCallbackThatThrowsEndsItsRoutineAndKeepsItsKey",
       .act =
           [](CorMgrWorld& w) {
             CorouineTask::CreateTask("t", 5, 0, [&w](int32_t index) {
               w.Mark("run" + std::to_string(index));
               // The exception does not leave Step; it ends up in the log. The mark is made before
               // the throw, so run1 is still seen, but the routine never reaches the point where
               // it lets its key go.
               if (index == 1) throw std::runtime_error("run failed");
             })->Start();
             w.Step(3);
             w.Held("t");
           },
       .marks = {"0:run0", "1:run1", "3:held t"},
       .log = {"Exception: run failed"}},
      // --- step-function lists ---
      {.name = "LuaCorStartBeforeAnyAppendDoesNothing",
       .act =
           [](CorMgrWorld& w) {
             const auto cor = std::make_shared<LuaCor>("l");
             cor->Start();
             w.Held("l");
             w.Mark(cor->Enumerator() == nullptr ? "no list" : "list");
           },
       .marks = {"0:free l", "0:no list"}},
      {.name = "LuaCorStepDoneAtOnceCostsNoFrameAndTheKeyGoesAtTheEnd",
       .act =
           [](CorMgrWorld& w) {
             const auto cor = std::make_shared<LuaCor>("l");
             cor->AppendLuaFunc(w.StepFunc("f", 1));
             // A step that returns false costs a frame, while one that returns true passes
             // straight on to the next. So g takes frames 0 to 2, h and the first call of i also
             // fall in frame 2, and i finishes in frame 3, where the key goes too.
             cor->AppendLuaFunc(w.StepFunc("g", 3));
             cor->AppendLuaFunc(w.StepFunc("h", 1));
             cor->AppendLuaFunc(w.StepFunc("i", 2));
             cor->Start();
             w.StepWatching("l", 5);
             w.Mark(cor->Enumerator() == nullptr ? "no list" : "list");
           },
       .marks = {"0:f", "0:g", "1:g", "2:g", "2:h", "2:i", "3:i", "3:free l", "5:no list"}},
      {.name = "LuaCorDoneInItsFirstStepStaysHeld",
       .act =
           [](CorMgrWorld& w) {
             const auto cor = std::make_shared<LuaCor>("l");
             cor->AppendLuaFunc(w.StepFunc("f", 1));
             cor->Start();  // its release ran before the key was recorded
             w.Held("l");
           },
       .marks = {"0:f", "0:held l"}},
      {.name = "LuaCorRunsFunctionsAppendedWhileRunning",
       .act =
           [](CorMgrWorld& w) {
             const auto cor = std::make_shared<LuaCor>("l");
             const std::weak_ptr<LuaCor> weak = cor;
             auto calls = std::make_shared<int>(0);
             // The function is stored in the list that the LuaCor owns, so capturing a shared
             // pointer here would make a cycle that keeps both alive. The lock succeeds because
             // the caller still holds cor.
             cor->AppendLuaFunc([&w, weak, calls] {
               w.Mark("f");
               if (++*calls == 1) weak.lock()->AppendLuaFunc(w.StepFunc("inner", 1));
               return *calls == 3;
             });
             cor->Start();
             w.Step();
             // Appended functions wait their turn behind f, in order of appending. The third call
             // of f ends it in frame 2, inner and the first call of outer follow in that frame,
             // and outer ends in frame 3.
             cor->AppendLuaFunc(w.StepFunc("outer", 2));  // between frames
             w.StepWatching("l", 3);
           },
       .marks = {"0:f", "1:f", "2:f", "2:inner", "2:outer", "3:outer", "3:free l"}},
      {.name = "LuaCorKeptAliveByItsRoutine",
       .act =
           [](CorMgrWorld& w) {
             auto cor = std::make_shared<LuaCor>("l");
             cor->AppendLuaFunc(w.StepFunc("f", 2));
             cor->Start();
             cor.reset();
             w.StepWatching("l", 2);
           },
       .marks = {"0:f", "1:f", "1:free l"}},
      {.name = "LuaCorStepThatThrowsEndsItsRoutineAndKeepsItsKey",
       .act =
           [](CorMgrWorld& w) {
             const auto cor = std::make_shared<LuaCor>("l");
             cor->AppendLuaFunc(w.StepFunc("f", 2));
             cor->AppendLuaFunc([&w]() -> bool {
               w.Mark("g");
               if (w.runtime.FrameCount() == 2) throw std::runtime_error("step failed");
               return false;
             });
             cor->AppendLuaFunc(w.StepFunc("never", 1));
             cor->Start();
             w.Step(4);
             w.Held("l");
           },
       .marks = {"0:f", "1:f", "1:g", "2:g", "4:held l"},
       .log = {"Exception: step failed"}},
      {.name = "LuaCorDisposeStopsItsRoutine",
       .act =
           [](CorMgrWorld& w) {
             const auto cor = std::make_shared<LuaCor>("l");
             cor->AppendLuaFunc(w.StepFunc("f", 9));
             cor->Start();
             w.Step();
             // Frees the key at once, without waiting for a step, unlike Stop on a task. The two
             // frames after it show that f is not called again.
             cor->Dispose();
             w.Held("l");
             w.Step(2);
           },
       .marks = {"0:f", "1:f", "1:free l"}},
  };
  return cases;
}

TEST(CoroutineMgrTest, CasesStepFrameByFrame) {
  // Without this level the StopAllUnSaveCor lines would not reach the log, and the rows that
  // expect them would fail.
  const CorMgrNoticeLevel notice(2);
  for (const CorMgrCase& c : CorMgrCases()) {
    SCOPED_TRACE(c.name);
    CorMgrWorld world;
    // Created after the world and destroyed before it, so lines logged while the world is set up
    // or torn down stay out of the comparison.
    const LogCapture log;
    c.act(world);
    EXPECT_EQ(world.marks, c.marks);
    EXPECT_EQ(log.Lines(), c.log);
  }
}

TEST(CoroutineMgrTest, InstanceIsTheLiveManagerAndClearedWhenItIsDestroyed) {
  {
    Platform::Engine::Runtime runtime;
    CoroutineMgr::RegisterType(runtime.Registry());
    const auto object = runtime.CreateObject("Routines");
    EXPECT_EQ(CoroutineMgr::Instance(), nullptr);
    const auto byName = object->AddComponent("CoroutineMgr");  // short and full name
    ASSERT_TRUE(byName);
    EXPECT_EQ(CoroutineMgr::Instance(), byName.Get());
    EXPECT_EQ(runtime.Registry().FindFullName("CoroutineMgr"), &byName->GetComponentType());
    runtime.Destroy(object.Get());
    // The instance is checked after a step, which gives the requested destruction a frame to be
    // carried out.
    runtime.Step(kCorMgrFrame);
    EXPECT_EQ(CoroutineMgr::Instance(), nullptr);

    const auto second = runtime.CreateObject("Again")->AddComponent<CoroutineMgr>();
    EXPECT_EQ(CoroutineMgr::Instance(), second.Get());
  }
  EXPECT_EQ(CoroutineMgr::Instance(), nullptr);  // gone with its runtime
}

TEST(CoroutineMgrTest, StartsThatNeedAManagerThrowWithoutOne) {
  // No runtime exists in this test, so there is no manager. Creating a task or appending a
  // function works without one; the exception comes when a start has something to run.
  const auto task = CorouineTask::CreateTask("t", 1, 0, [](int32_t) {});
  EXPECT_THROW(task->Start(), CommonLang::NullReferenceException);
  LuaCor cor("l");
  cor.Start();  // no list: nothing to start, no manager needed
  cor.AppendLuaFunc([] { return true; });
  EXPECT_THROW(cor.Start(), CommonLang::NullReferenceException);
  EXPECT_THROW(cor.AppendLuaFunc(nullptr), CommonLang::ArgumentNullException);
  cor.Dispose();  // no manager: only the list goes
  EXPECT_EQ(cor.Enumerator(), nullptr);
}

TEST(CoroutineMgrTest, StopAllUnSaveLinesStayQuietAtTheStartLevel) {
  CorMgrWorld world;
  const LogCapture log;
  world.mgr->StarCor("a", world.Ticks("a", -1), true);
  world.mgr->StarCor("b", world.Ticks("b", 1), false);
  // Key a is saved and b has an empty handle, so at level 2 both would log a line. Here the log
  // stays empty, yet the effect is the same: b is dropped and a is kept. This relies on the level
  // having been put back by any earlier test that raised it.
  world.mgr->StopAllUnSaveCor();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(world.mgr->HeldKeys(), std::vector<std::string>{"a"});
}

}  // namespace
