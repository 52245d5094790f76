// Loading tasks behind loading panels, one case a row: what each task and
// each panel call does in which frame (frames of 1/32 s), on a shell that
// records its calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/loading_comp.h"
#include "frame/loading_mgr.h"
#include "frame/loading_task.h"
#include "frame/lua_load_task.h"
#include "frame/ports/ui_shell_port.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::LogCapture;

// A power of two, so float holds it exactly and adding up frames brings no rounding.
constexpr float kLoadFrame = 1.0f / 32;
constexpr LoadingUIEnum kFull = LoadingUIEnum::FullScreen;
constexpr LoadingUIEnum kSimple = LoadingUIEnum::Simple;
// Script values of a recording task: finish, or throw, at that update.
constexpr int32_t kLoadDone = INT_MIN;
// Both markers lie at the far negative end of the range, well away from the progress values the
// scripts use, so neither can be mistaken for one.
constexpr int32_t kLoadFail = INT_MIN + 1;

using LoadingMarkFn = std::function<void(const std::string&)>;

// Quotes go round real text only, which keeps a null string apart from an empty one ('') and from
// the word null ('null').
std::string LoadingText(const CommonLang::Str& text) {
  return text.IsNull() ? "null" : "'" + text.str() + "'";
}

// Records every panel call; the full-screen panel exists from its creation
// to its destruction.
class LoadingRecShell final : public IUiShell {
 public:
  explicit LoadingRecShell(LoadingMarkFn mark) : mMark(std::move(mark)) {}

  void CreatePanelUploading(std::string_view name) override {
    mMark("create uploading '" + std::string(name) + "'");
    mUploading = true;
  }
  // The flags are written only when set, so a mark without "local" or "notice" states that the
  // flag was false.
  void ShowPanelUploading(const CommonLang::Str& spPath, bool isLocalRes,
                          bool showNotice) override {
    mMark("show uploading " + spPath.str() + (isLocalRes ? " local" : "") +
          (showNotice ? " notice" : ""));
  }
  // Follows the create and destroy calls, not the show call.
  bool HasPanelUploading() const override { return mUploading; }
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str& desc,
                                 bool isDot) override {
    mMark("progress " + std::to_string(progress) + " " + LoadingText(desc) + (isDot ? " dot" : ""));
  }
  // Marked even if no panel exists, so the lists also show closing calls made with nothing open.
  void DestroyPanelUploading() override {
    mMark("destroy uploading");
    mUploading = false;
  }
  void CreatePanelWaitingUI() override { mMark("create waiting"); }
  void ClosePanelWaitingUI() override { mMark("close waiting"); }

 private:
  LoadingMarkFn mMark;
  bool mUploading = false;
};

// A task that follows a script: each LoadUpdate marks "<name> update" and
// takes the next value as its progress (kLoadDone: finished; kLoadFail:
// throws); past the end it keeps the last one.
class LoadingRecTask final : public ILoadingTask {
 public:
  // mDesc is built from the member mName, since the parameter has been moved from by then. This
  // works because mName is declared before mDesc, and members are initialised in declaration
  // order.
  LoadingRecTask(std::string name, std::vector<int32_t> script, LoadingMarkFn mark)
      : mName(std::move(name)),
        mScript(std::move(script)),
        mMark(std::move(mark)),
        mDesc(mName + " desc") {}

  bool IsFinished() const override { return mFinished; }
  int32_t Progress() const override { return mProgress; }
  const CommonLang::Str& LoadDesc() const override { return mDesc; }
  // The mark comes first, so an update that throws or finishes is still listed.
  void LoadUpdate() override {
    mMark(mName + " update");
    // With no script the task goes on unfinished at progress 0.
    if (mScript.empty()) return;
    // The index is clamped to the last entry: {40, kLoadDone} gives 40, then done, then done
    // again, and {10} reports 10 for as long as it is updated.
    const int32_t value = mScript[std::min(mNext++, mScript.size() - 1)];
    if (value == kLoadFail) throw std::runtime_error("task " + mName + " failed");
    // Finishing leaves mProgress at its last value; the task does not raise itself to 100.
    if (value == kLoadDone)
      mFinished = true;
    else
      mProgress = value;
  }
  const CommonLang::Str& BGPath() const override { return mBG; }
  bool IsLocalRes() const override { return mLocal; }

  // Set by a case before the task is started. Full-screen cases that leave it alone list
  // Image/UIBg/Login_Bg as the background shown.
  CommonLang::Str mBG;
  bool mLocal = false;

 private:
  std::string mName;
  std::vector<int32_t> mScript;
  size_t mNext = 0;
  LoadingMarkFn mMark;
  CommonLang::Str mDesc;
  bool mFinished = false;
  int32_t mProgress = 0;
};

// A runtime with one object "App" carrying the keyed-routine manager and
// the loading component, which the application root's entries reach, and
// the recording shell installed. Marks read "<frame>:<what>".
struct LoadingWorld {
  // The component types are registered before they are added to the object. The shell goes in last
  // and is process-wide, as is the component that GameApp is given, so the destructor must take
  // both out again.
  LoadingWorld() {
    CoroutineMgr::RegisterType(runtime.Registry());
    LoadingComp::RegisterType(runtime.Registry());
    app = runtime.CreateObject("App");
    mgr = app->AddComponent<CoroutineMgr>().Get();
    comp = app->AddComponent<LoadingComp>().Get();
    GameApp::SetLoadingComp(comp);
    SetUiShell(std::make_shared<LoadingRecShell>(Marker()));
  }
  // Runs before the members are destroyed, so the shell, whose marker points at this world, is
  // uninstalled while the world is still whole.
  ~LoadingWorld() {
    GameApp::SetLoadingComp(nullptr);
    ResetUiShell();
  }
  // The markers hold this world's address; those of a copy would go on writing to the first world.
  LoadingWorld(const LoadingWorld&) = delete;
  LoadingWorld& operator=(const LoadingWorld&) = delete;

  // The frame number is read when the mark is made. It stays 0 until the first Step, so a "0:"
  // mark comes from work done inside the starting call itself.
  void Mark(const std::string& what) {
    marks.push_back(std::to_string(runtime.FrameCount()) + ":" + what);
  }
  LoadingMarkFn Marker() {
    return [this](const std::string& what) { Mark(what); };
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kLoadFrame);
  }
  // Steps `frames` frames and marks the frame in which the kind's key is
  // let go.
  void StepWatching(LoadingUIEnum kind, int frames) {
    const std::string key = LoadingComp::FormatTaskName(kind);
    for (int i = 0; i < frames; ++i) {
      // The key is sampled before and after the step, so only the change from held to free is
      // marked, and that mark follows whatever the step itself recorded. A key that was free from
      // the start gives no mark.
      const bool held = mgr->HasKey(key);
      Step();
      if (held && !mgr->HasKey(key)) Mark("free " + key);
    }
  }
  void Held(LoadingUIEnum kind) {
    const std::string key = LoadingComp::FormatTaskName(kind);
    Mark((mgr->HasKey(key) ? "held " : "free ") + key);
  }
  // With nothing held the mark is the bare word "keys".
  void Keys() {
    std::string text = "keys";
    for (const std::string& key : mgr->HeldKeys()) text += " " + key;
    Mark(text);
  }
  std::shared_ptr<LoadingRecTask> Task(std::string name, std::vector<int32_t> script) {
    return std::make_shared<LoadingRecTask>(std::move(name), std::move(script), Marker());
  }
  // A script task whose action marks "action <progress>" after raising its
  // progress by 25, finishing at 100.
  std::shared_ptr<LuaLoadTask> LuaTask(LoadingUIEnum kind,
                                       std::function<void(LuaLoadTask&)> extra = {}) {
    // The action has to reach its own task, which does not exist yet when the action is built.
    // Both share this cell, filled in once the task is made. It holds a plain pointer, because an
    // owning one would make the task keep itself alive.
    auto self = std::make_shared<LuaLoadTask*>(nullptr);
    auto task = std::make_shared<LuaLoadTask>(
        [this, self, extra] {
          LuaLoadTask& task = **self;
          task.progress += 25;
          task.desc = "Loading";
          // Starting from 0 in steps of 25, the fourth action reaches 100 and finishes the task.
          task.isFinished = task.progress >= 100;
          Mark("action " + std::to_string(task.progress));
          // Runs after the mark, so whatever the extra step causes is listed behind its "action"
          // line.
          if (extra) extra(task);
        },
        kind);
    *self = task.get();
    return task;
  }

  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> app;
  // Plain pointers taken from the component handles. After a case destroys one of these
  // components, the pointer must not be used until it is set anew.
  CoroutineMgr* mgr = nullptr;
  LoadingComp* comp = nullptr;
  std::vector<std::string> marks;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The act is a plain function pointer, so its lambda cannot capture and works only
// through the world it is given.
struct LoadingCase {
  const char* name;
  void (*act)(LoadingWorld&);
  std::vector<std::string> marks;
};

const std::vector<LoadingCase>& LoadingCases() {
  // A local static is built on first use, so the list is ready when the parameterised suite asks
  // for it, whatever the order in which globals are initialised.
  static const std::vector<LoadingCase> cases = {
      {.name = "OneTaskJobShowsTheTasksOwnProgressAndClosesWithoutShowing100",
       .act =
           [](LoadingWorld& w) {
             // The first update runs within this call and shows 40. Frame 1's update finishes the
             // task without a progress call, and the panel goes in frame 2. The final true is what
             // adds "dot" to the progress mark.
             GameApp::StartLoading(w.Task("a", {40, kLoadDone}), kFull, true);
             w.StepWatching(kFull, 3);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 40 'a desc' dot", "1:a update", "2:destroy uploading",
                 "2:free Loading_FullScreen"}},
      {.name = "MarksThirtyAndHundredGiveFiftyThenThirtyThenFifty",
       .act =
           [](LoadingWorld& w) {
             // Task a owns the stretch up to 30, so its 15 shows as 15 * 100 / 30 = 50. In frame 1
             // it finishes and b takes over, showing the base of 30 before its own first update.
             // Then b's 20 gives 30 + 20 = 50. The bar can thus move backwards between tasks.
             auto marks = std::make_shared<LoadingProgressList>(LoadingProgressList{30, 100});
             auto tasks = std::make_shared<LoadingTaskList>(
                 LoadingTaskList{w.Task("a", {15, kLoadDone}), w.Task("b", {20, kLoadDone})});
             GameApp::StartLoading(marks, tasks, kFull, false);
             w.StepWatching(kFull, 5);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 50 'a desc'", "1:a update", "1:progress 30 'b desc'", "2:b update",
                 "2:progress 50 'b desc'", "3:b update", "4:destroy uploading",
                 "4:free Loading_FullScreen"}},
      {.name = "TwoStartsOfOneKindInOneFrameShareOneRoutineAndOnePanel",
       .act =
           [](LoadingWorld& w) {
             auto a = w.Task("a", {kLoadDone});
             a->mBG = "Image/Own";
             a->mLocal = true;
             auto b = w.Task("b", {70, kLoadDone});
             b->mBG = "Image/Other";  // the panel is shown once, with the first job's
             GameApp::StartLoading(a, kFull, false);
             // The second start marks nothing of its own: its job waits for the routine that the
             // first start set going. As a ends in frame 0, b gets its first update in frame 1, on
             // the panel already open.
             GameApp::StartLoading(b, kFull, false);
             w.Keys();
             w.StepWatching(kFull, 4);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/Own local", "0:a update",
                 "0:keys Loading_FullScreen", "1:b update", "1:progress 70 'b desc'", "2:b update",
                 "3:destroy uploading", "3:free Loading_FullScreen"}},
      {.name = "FullScreenAndSimpleRunApartEachClosedWhenItsQueueEmpties",
       .act =
           [](LoadingWorld& w) {
             // The two kinds hold separate keys, so their tasks interleave in the same frames. The
             // simple one ends a frame earlier and closes only its own panel; its progress of 5
             // leads to no progress mark.
             GameApp::StartLoading(w.Task("a", {10, 20, kLoadDone}), kFull, false);
             GameApp::StartLoading(w.Task("s", {5, kLoadDone}), kSimple, false);
             w.Keys();
             w.Step(4);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 10 'a desc'", "0:create waiting", "0:s update",
                 "0:keys Loading_FullScreen Loading_Simple", "1:a update", "1:progress 20 'a desc'",
                 "1:s update", "2:a update", "2:close waiting", "3:destroy uploading"}},
      {.name = "StopLoadingLeavesTheKindRunningSoStartsOnlyQueueUntilStopAll",
       .act =
           [](LoadingWorld& w) {
             auto a = w.Task("a", {10});  // never finishes
             GameApp::StartLoading(a, kFull, false);
             GameApp::StartLoading(w.Task("b", {kLoadDone}), kFull, false);
             w.Step();
             // The key is free at once, but the panel stays open and the kind still counts as
             // loading, so the two steps that follow mark nothing.
             GameApp::StopLoading(nullptr, kFull);  // the task plays no part
             w.Held(kFull);
             w.Step(2);
             // Joins b in the queue, which gives the "waiting 2" below: b and c, without the
             // stopped a.
             GameApp::StartLoading(w.Task("c", {kLoadDone}), kFull, false);
             w.Mark("waiting " + std::to_string(w.comp->WaitingCount(kFull)) +
                    (w.comp->IsLoading(kFull) ? " loading" : ""));
             GameApp::StopAllLoading();
             w.Mark("waiting " + std::to_string(w.comp->WaitingCount(kFull)) +
                    (w.comp->IsLoading(kFull) ? " loading" : ""));
             // StopAllLoading has emptied the queue and cleared the loading state, so this start
             // creates a panel again; b and c never run.
             GameApp::StartLoading(w.Task("d", {kLoadDone}), kFull, false);
             w.Step(2);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 10 'a desc'", "1:a update", "1:progress 10 'a desc'",
                 "1:free Loading_FullScreen", "3:waiting 2 loading", "3:destroy uploading",
                 "3:close waiting", "3:waiting 0", "3:create uploading ''",
                 "3:show uploading Image/UIBg/Login_Bg", "3:d update", "4:destroy uploading"}},
      {.name = "StopAllWithNothingRunningClosesBothPanelsAndALaterStartWorks",
       .act =
           [](LoadingWorld& w) {
             // Both closing calls are made without checking that a panel is open, hence the two
             // marks in frame 0.
             GameApp::StopAllLoading();
             GameApp::StartLoading(w.Task("s", {kLoadDone}), kSimple, false);
             w.StepWatching(kSimple, 2);
           },
       .marks = {"0:destroy uploading", "0:close waiting", "0:create waiting", "0:s update",
                 "1:close waiting", "1:free Loading_Simple"}},
      {.name = "AKindWhoseQueueEmptiedStartsAfreshOnItsNextStart",
       .act =
           [](LoadingWorld& w) {
             GameApp::StartLoading(w.Task("s", {kLoadDone}), kSimple, false);
             // Frame 1 closes the panel and ends the routine, so the start in frame 2 needs a new
             // panel and a new routine.
             w.Step(2);
             GameApp::StartLoading(w.Task("t", {kLoadDone}), kSimple, false);
             w.Step(2);
           },
       .marks = {"0:create waiting", "0:s update", "1:close waiting", "2:create waiting",
                 "2:t update", "3:close waiting"}},
      {.name = "KindsNoneAndUIRunTheirTasksWithoutAnyPanel",
       .act =
           [](LoadingWorld& w) {
             GameApp::StartLoading(w.Task("n", {50, kLoadDone}), LoadingUIEnum::None, true);
             // The last argument asks for dots, yet neither kind reports progress to the shell, so
             // it leaves no trace in the marks.
             GameApp::StartLoading(w.Task("u", {50, kLoadDone}), LoadingUIEnum::UI, true);
             w.Keys();
             w.Step(3);
             w.Keys();
           },
       .marks = {"0:n update", "0:u update", "0:keys Loading_None Loading_UI", "1:n update",
                 "1:u update", "3:keys"}},
      {.name = "AFailingTaskEndsTheRoutineAndHoldsTheKindUntilStopAll",
       .act =
           [](LoadingWorld& w) {
             GameApp::StartLoading(w.Task("a", {10, kLoadFail}), kFull, false);
             GameApp::StartLoading(w.Task("b", {kLoadDone}), kFull, false);
             // The script throws in frame 1. In the later frames b is not started and the panel is
             // not closed, because the routine that would do both has ended.
             w.Step(3);
             w.Held(kFull);
             // Only queued, as the kind still counts as loading; the next call discards it
             // together with b.
             GameApp::StartLoading(w.Task("c", {kLoadDone}), kFull, false);
             GameApp::StopAllLoading();
             w.Held(kFull);
             GameApp::StartLoading(w.Task("d", {kLoadDone}), kFull, false);
             w.Step(2);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 10 'a desc'", "1:a update", "3:held Loading_FullScreen",
                 "3:destroy uploading", "3:close waiting", "3:free Loading_FullScreen",
                 "3:create uploading ''", "3:show uploading Image/UIBg/Login_Bg", "3:d update",
                 "4:destroy uploading"}},
      {.name = "AnEmptyJobGetsTheDefaultBackgroundAndEndsAtItsFirstStep",
       .act =
           [](LoadingWorld& w) {
             // With no task to supply a path, the panel opens with the default background. This
             // job ends in frame 0 and the one with null lists in frame 1, so the panel closes in
             // frame 2.
             GameApp::StartLoading(std::make_shared<LoadingProgressList>(),
                                   std::make_shared<LoadingTaskList>(), kFull, false);
             GameApp::StartLoading(std::shared_ptr<LoadingProgressList>(),
                                   std::shared_ptr<LoadingTaskList>(), kFull,
                                   false);  // missing lists: empty as well
             w.StepWatching(kFull, 3);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg",
                 "2:destroy uploading", "2:free Loading_FullScreen"}},
      {.name = "StopAllLeavesARoutineOfKindNoneToFinishItsJobAndTheKindsNewJobs",
       .act =
           [](LoadingWorld& w) {
             // The clearing call below closes both panels but does not stop this routine: a goes
             // on through frames 1 and 2, b follows in frame 3, and the key is released in frame
             // 4.
             GameApp::StartLoading(w.Task("a", {10, 10, kLoadDone}), LoadingUIEnum::None, false);
             GameApp::StopAllLoading();
             // The kind reads idle, but its routine still holds the key: the
             // new job is queued for that routine.
             GameApp::StartLoading(w.Task("b", {kLoadDone}), LoadingUIEnum::None, false);
             w.StepWatching(LoadingUIEnum::None, 5);
           },
       .marks = {"0:a update", "0:destroy uploading", "0:close waiting", "1:a update", "2:a update",
                 "3:b update", "4:free Loading_None"}},
      {.name = "TheReturnToLoginStopsTheUnsavedRoutinesThenClearsTheKinds",
       .act =
           [](LoadingWorld& w) {
             GameApp::StartLoading(w.Task("a", {10}), kFull, false);
             GameApp::StartLoading(w.Task("s", {10}), kSimple, false);
             w.Step();
             // Ends both routines, so no key is left, but closes no panel. The StopAllLoading
             // after it does that and clears the kinds; the two steps at the end show that nothing
             // runs on.
             w.mgr->StopAllUnSaveCor();
             w.Keys();
             GameApp::StopAllLoading();
             w.Step(2);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 10 'a desc'", "0:create waiting", "0:s update", "1:a update",
                 "1:progress 10 'a desc'", "1:s update", "1:keys", "1:destroy uploading",
                 "1:close waiting"}},
      {.name = "ScriptTaskRaisesItsProgressOverFramesAndEndsAt100",
       .act =
           [](LoadingWorld& w) {
             // Each frame runs one action and then reports the progress it left, except the
             // fourth: it finishes the task, so 100 is not shown and the panel closes a frame
             // later.
             w.LuaTask(kFull)->Start();
             w.StepWatching(kFull, 5);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:action 25",
                 "0:progress 25 'Loading' dot", "1:action 50", "1:progress 50 'Loading' dot",
                 "2:action 75", "2:progress 75 'Loading' dot", "3:action 100",
                 "4:destroy uploading", "4:free Loading_FullScreen"}},
      {.name = "ScriptTaskStoppedThenClearedStopsInTheMiddleOfItsStep",
       .act =
           [](LoadingWorld& w) {
             auto task = w.LuaTask(kFull, [](LuaLoadTask& self) {
               // Lets the first action pass and acts in the second, in frame 1. As the routine is
               // stopped from within its own step, "progress 50" is missing from the marks and the
               // key is free when that step returns.
               if (self.progress != 50) return;
               self.Stop();  // drops the running action
               GameApp::StopAllLoading();
             });
             // Must come before Start, which opens the panel with this path during the call.
             task->SetBGPath("Image/Script");
             task->Start();
             w.StepWatching(kFull, 3);
             task->LoadUpdate();  // the action is gone
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/Script", "0:action 25",
                 "0:progress 25 'Loading' dot", "1:action 50", "1:destroy uploading",
                 "1:close waiting", "1:free Loading_FullScreen"}},
      {.name = "ALoadingComponentThatGoesStopsItsRoutinesAndTheEntriesThenDoNothing",
       .act =
           [](LoadingWorld& w) {
             GameApp::StartLoading(w.Task("a", {10}), kFull, false);
             GameApp::StartLoading(w.Task("n", {10}), LoadingUIEnum::None, false);
             w.Step();
             // Unlike StopAllLoading, this also ends the routine of kind None, and it closes no
             // panel: no "destroy uploading" follows. From this point the component pointer in the
             // world is stale, so the case uses only the manager and the GameApp entries.
             w.runtime.DestroyImmediate(w.comp);
             w.Keys();
             GameApp::StartLoading(w.Task("b", {kLoadDone}), kFull, false);
             GameApp::StopAllLoading();
             w.Step(2);
           },
       .marks = {"0:create uploading ''", "0:show uploading Image/UIBg/Login_Bg", "0:a update",
                 "0:progress 10 'a desc'", "0:n update", "1:a update", "1:progress 10 'a desc'",
                 "1:n update", "1:keys"}},
  };
  return cases;
}

// Keeps test output to the case's name; without it GoogleTest would dump the bytes of the struct.
void PrintTo(const LoadingCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadingCaseTest : public testing::TestWithParam<LoadingCase> {};

TEST_P(LoadingCaseTest, RunsAsListed) {
  LoadingWorld world;
  GetParam().act(world);
  // Compares the whole list, so an extra call, a missing one or a changed order fails just as a
  // wrong frame does.
  EXPECT_EQ(world.marks, GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingCaseTest, testing::ValuesIn(LoadingCases()),
                         [](const testing::TestParamInfo<LoadingCase>& info) {
                           // The generated name is what a test filter matches, so renaming a case
                           // changes how it is selected.
                           return info.param.name;
                         });

TEST(LoadingCompTest, AFailingTaskIsLoggedAgainstTheKindsRoutine) {
  LoadingWorld world;
  LogCapture log;
  // The task throws during this call, yet nothing reaches the caller: the failure is logged and
  // the call returns normally, so no step is needed before reading the log.
  GameApp::StartLoading(world.Task("a", {kLoadFail}), kSimple, false);
  const std::vector<Platform::Engine::LogEntry> entries = log.Entries();
  // Fatal, because the lines below index the first entry.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, Platform::Engine::LogType::Exception);
  EXPECT_EQ(entries[0].text, "task a failed");
  EXPECT_EQ(entries[0].stackTrace, "routine \"Loading_Simple\" on CoroutineMgr \"App\"");
}

TEST(LoadingCompTest, KeysNameTheKind) {
  EXPECT_EQ(LoadingComp::FormatTaskName(LoadingUIEnum::None), "Loading_None");
  EXPECT_EQ(LoadingComp::FormatTaskName(kFull), "Loading_FullScreen");
  EXPECT_EQ(LoadingComp::FormatTaskName(kSimple), "Loading_Simple");
  EXPECT_EQ(LoadingComp::FormatTaskName(LoadingUIEnum::UI), "Loading_UI");
  // A value with no name in the enumeration is written as its number, so it still gets a key of
  // its own.
  EXPECT_EQ(LoadingComp::FormatTaskName(static_cast<LoadingUIEnum>(7)), "Loading_7");
}

TEST(LoadingCompTest, ABadStartThrowsAndChangesNothing) {
  LoadingWorld world;
  // The typed null pointers select the overload: first a missing job, then, below, a missing task.
  EXPECT_THROW(GameApp::StartLoading(std::shared_ptr<LoadingTask>(), kFull, false),
               CommonLang::ArgumentNullException);
  EXPECT_THROW(GameApp::StartLoading(std::shared_ptr<ILoadingTask>(), kFull, false),
               CommonLang::ArgumentNullException);
  // The arguments of the next start are valid, but no manager is left to run a routine. The start
  // must throw before it queues the job or opens a panel, which the three checks after it confirm.
  world.runtime.DestroyImmediate(world.mgr);
  EXPECT_THROW(GameApp::StartLoading(world.Task("a", {kLoadDone}), kFull, false),
               CommonLang::NullReferenceException);
  EXPECT_FALSE(world.comp->IsLoading(kFull));
  EXPECT_EQ(world.comp->WaitingCount(kFull), 0);
  EXPECT_TRUE(world.marks.empty());
  // A later manager serves the kind as if nothing had happened.
  world.mgr = world.app->AddComponent<CoroutineMgr>().Get();
  GameApp::StartLoading(world.Task("b", {kLoadDone}), kFull, false);
  world.Step(2);
  EXPECT_EQ(world.marks, (std::vector<std::string>{"0:create uploading ''",
                                                   "0:show uploading Image/UIBg/Login_Bg",
                                                   "0:b update", "1:destroy uploading"}));
}

TEST(LoadingCompTest, WithoutALoadingComponentTheEntriesDoNothing) {
  LoadingWorld world;
  // The component stays on its object; only the way to it from GameApp is cut. That is why its own
  // state can still be checked at the end.
  GameApp::SetLoadingComp(nullptr);
  EXPECT_EQ(GameApp::GetLoadingComp(), nullptr);
  auto task = world.LuaTask(kFull);
  task->Start();
  // Wraps the task in a job by hand to go through the overload that takes a finished LoadingTask.
  GameApp::StartLoading(std::make_shared<LoadingTask>(world.Task("a", {kLoadDone})), kSimple,
                        false);
  task->Stop();
  GameApp::StopAllLoading();
  world.Step(2);
  EXPECT_TRUE(world.marks.empty());
  EXPECT_FALSE(world.comp->IsLoading(kFull));
}

TEST(LoadingCompTest, WithTheDefaultShellJobsRunWithoutPanels) {
  LoadingWorld world;
  // Removes the recording shell. The tasks hold their own markers, so their updates are still
  // listed while panel calls leave nothing.
  ResetUiShell();
  EXPECT_FALSE(GetUiShell()->HasPanelUploading());
  GameApp::StartLoading(world.Task("a", {10, kLoadDone}), kFull, false);
  world.Step(3);
  GameApp::StopAllLoading();
  EXPECT_EQ(world.marks, (std::vector<std::string>{"0:a update", "1:a update"}));
  EXPECT_FALSE(world.comp->IsLoading(kFull));
}

TEST(LoadingCompTest, AScriptTaskStartsOnlyWhenShared) {
  LoadingWorld world;
  // Lives on the stack with no shared owner. Start refuses it before anything is queued or shown,
  // so the marks stay empty.
  LuaLoadTask loose([] {}, kFull);
  EXPECT_THROW(loose.Start(), CommonLang::InvalidOperationException);
  EXPECT_TRUE(world.marks.empty());
}

TEST(LoadingCompTest, ScriptTaskStopKeepsTheKindRunningWithoutItsAction) {
  LoadingWorld world;
  auto task = world.LuaTask(kSimple);
  task->Start();
  world.Step();
  // Drops the action only. The routine keeps its key and the panel stays open, but nothing is left
  // that could set isFinished, so the kind loads on with the progress frozen at 50.
  task->Stop();
  world.Step(3);
  EXPECT_EQ(world.marks,
            (std::vector<std::string>{"0:create waiting", "0:action 25", "1:action 50"}));
  EXPECT_TRUE(world.comp->IsLoading(kSimple));
  EXPECT_EQ(task->progress, 50);
}

TEST(LoadingMgrTest, IsOneInstance) {
  EXPECT_EQ(&LoadingMgr::Instance(), &LoadingMgr::Instance());
}

// A task whose progress and end the test sets directly.
class LoadingValueTask final : public ILoadingTask {
 public:
  bool IsFinished() const override { return finished; }
  int32_t Progress() const override { return progress; }
  const CommonLang::Str& LoadDesc() const override { return desc; }
  // Counts calls and changes nothing else, so progress and end move only when the test says so.
  void LoadUpdate() override { ++updates; }
  const CommonLang::Str& BGPath() const override { return desc; }
  bool IsLocalRes() const override { return false; }

  bool finished = false;
  int32_t progress = 0;
  int32_t updates = 0;
  CommonLang::Str desc = "v";
};

struct LoadingJobCase {
  std::vector<int32_t> marks;
  // Zero-based. Tasks with a lower index are finished one by one first, so index 1 in {30, 100}
  // reports from the base of 30.
  int32_t taskIndex;  // the task that reports, after the ones before it finished
  int32_t own;
  int32_t expected;
};

TEST(LoadingTaskTest, ProgressFollowsTheMarks) {
  // The rows fit own * 100 / mark, plus the mark of the task before. {30, 100} with own 10 gives
  // 1000 / 30 = 33, and as second task with own 20 it gives 30 + 20 = 50. INT_MAX * 100 wraps to
  // -100, so that row expects -1. A zero mark adds 0 and avoids the division, which leaves 40 in
  // {40, 0}.
  const std::vector<LoadingJobCase> cases = {
      {{100}, 0, 40, 40},
      {{30, 100}, 0, 15, 50},
      {{30, 100}, 1, 20, 50},
      {{30, 100}, 0, 10, 33},    // truncated
      {{30, 100}, 0, -10, -33},  // toward zero
      {{0, 100}, 0, 50, 0},      // a zero mark gives 0
      {{40, 0}, 1, 50, 40},
      {{100}, 0, INT_MAX, CommonLang::WrapMul(INT_MAX, 100) / 100},  // wraps, no trap
      {{-1}, 0, 7, -700},
  };
  for (const LoadingJobCase& c : cases) {
    auto tasks = std::make_shared<LoadingTaskList>();
    // Keeps the concrete type, as the job's list offers only the interface and not the fields set
    // below.
    std::vector<std::shared_ptr<LoadingValueTask>> own;
    for (size_t i = 0; i < c.marks.size(); ++i) {
      own.push_back(std::make_shared<LoadingValueTask>());
      tasks->push_back(own.back());
    }
    LoadingTask job(std::make_shared<LoadingProgressList>(c.marks), tasks);
    job.Start();
    for (int32_t i = 0; i < c.taskIndex; ++i) {
      // Each Update sees one task finished and moves on to the next. It returns false because the
      // reporting task is still to come.
      own[static_cast<size_t>(i)]->finished = true;
      ASSERT_FALSE(job.Update());
    }
    own[static_cast<size_t>(c.taskIndex)]->progress = c.own;
    // The new value is taken up by an Update, not by Progress() alone, so the step comes before
    // the check.
    EXPECT_FALSE(job.Update());
    EXPECT_EQ(job.Progress(), c.expected) << "mark count " << c.marks.size() << ", own " << c.own;
  }
}

TEST(LoadingTaskTest, JobsSeeTheirSharedListsAndEndOnAMissingTask) {
  auto first = std::make_shared<LoadingValueTask>();
  auto tasks = std::make_shared<LoadingTaskList>(LoadingTaskList{first});
  auto marks = std::make_shared<LoadingProgressList>(LoadingProgressList{50});
  LoadingTask job(marks, tasks);
  EXPECT_EQ(job.First(), first);
  // No task is current until Start, so there is no description to pass on.
  EXPECT_TRUE(job.LoadDesc().IsNull());  // before Start
  job.Start();
  EXPECT_EQ(job.LoadDesc(), "v");
  // Grown after the start: the job runs the new task too.
  auto second = std::make_shared<LoadingValueTask>();
  // The job shares both lists with the test and does not copy them. Task and mark have to be added
  // together, since a task without a mark makes Update throw.
  tasks->push_back(second);
  marks->push_back(100);
  first->finished = true;
  // Not the end, because the second task now follows. The progress read next is 50: the first
  // task's mark plus 0 from the second.
  EXPECT_FALSE(job.Update());
  EXPECT_EQ(job.Progress(), 50);
  second->finished = true;
  EXPECT_TRUE(job.Update());
  EXPECT_EQ(job.Progress(), 100);
  // The Update that moved on to the second task did not update it as well; its one call came from
  // the Update after that.
  EXPECT_EQ(second->updates, 1);

  // A missing task ends the job at the step that reaches it.
  LoadingTask gap(std::make_shared<LoadingProgressList>(LoadingProgressList{50, 100}),
                  std::make_shared<LoadingTaskList>(LoadingTaskList{first, nullptr}));
  // The first task is already finished from above, so one Update passes it and the next meets the
  // null entry and reports the end.
  gap.Start();
  EXPECT_FALSE(gap.Update());
  EXPECT_TRUE(gap.Update());
}

TEST(LoadingTaskTest, AMissingMarkThrows) {
  auto task = std::make_shared<LoadingValueTask>();
  LoadingTask shortMarks(std::make_shared<LoadingProgressList>(),
                         std::make_shared<LoadingTaskList>(LoadingTaskList{task}));
  // Start does not look at the marks, so the error comes only with the first Update.
  shortMarks.Start();
  EXPECT_THROW(shortMarks.Update(), CommonLang::ArgumentOutOfRangeException);
  LoadingTask noMarks(nullptr, std::make_shared<LoadingTaskList>(LoadingTaskList{task}));
  noMarks.Start();
  // Covers the other path: the job above failed with a running task, this one with a finished task
  // and no list at all. Both need the mark and throw the same exception.
  task->finished = true;
  EXPECT_THROW(noMarks.Update(), CommonLang::ArgumentOutOfRangeException);
}

}  // namespace
