// The pop-up queue: which task plays at which polling step (one step every
// 7 frames of 1/32 s), front and back insertion, pause and battle, stopped
// and invalid tasks, the log lines, the task kinds' text forms, creators
// and presentations, and the queue driven from a script.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/all_to_oneself_lua_types.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_app.h"
#include "frame/game_notification.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/map_port.h"
#include "frame/ports/ui_shell_port.h"
#include "frame/ports/ui_tools_port.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::LogCapture;

// A power of two, so frame times add up in a float without rounding: six frames make 0.1875 s,
// still short of 0.2 s, and the seventh makes 0.21875 s.
constexpr float kPopupFrame = 1.0f / 32;
// 0.2 s rounded up to whole frames of 1/32 s.
constexpr int kPopupFramesPerStep = 7;

// Lets level-1 lines through for one test and puts the level back.
struct PopupNoticeLevel {
  // The exchange sets the new level and keeps the old one in a single step; the destructor writes
  // it back even when a failed assertion leaves the test early.
  explicit PopupNoticeLevel(int32_t level) : mOld(Fun::NoticeLv.exchange(level)) {}
  ~PopupNoticeLevel() { Fun::NoticeLv = mOld; }
  // A copy would put the level back a second time, at the end of its own life.
  PopupNoticeLevel(const PopupNoticeLevel&) = delete;
  PopupNoticeLevel& operator=(const PopupNoticeLevel&) = delete;
  int32_t mOld;
};

// A runtime with the keyed-routine manager, a queue of its own and custom
// tasks by name whose plays are recorded as "<name>@<step>".
struct PopupWorld {
  PopupWorld() {
    CoroutineMgr::RegisterType(runtime.Registry());
    cor = runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
  }

  // Makes the task on the first call for a name and returns the same one afterwards, so
  // `withPlayHook` counts only on that first call. A scenario therefore has to say "nohook A"
  // before "+ A". The hooks capture `this`, which ties the tasks to this world staying where it
  // is.
  std::shared_ptr<AllToOneselfTaskUserCustom> Task(const std::string& name,
                                                   bool withPlayHook = true) {
    // A reference to the map's own entry: a new name inserts a null pointer here, and the
    // assignment further down fills that entry.
    auto& task = tasks[name];
    if (task != nullptr) return task;
    auto param = AllToOneselfTaskUserCustom::CreateUserCustomParam();
    // Looked up when the queue asks, not when the task is made, so "hold" and "free" work at any
    // time. A name not held before is inserted as false and may play.
    param->HandlerTryCanPlay = [this, name](const auto&) { return !held[name]; };
    if (withPlayHook)
      param->HandlerPlayTask = [this, name](const auto&) {
        // Takes the step number at the moment of play, which is what the expected texts such as
        // "A@0 B@2" compare.
        plays.push_back(name + "@" + std::to_string(step));
      };
    task = AllToOneselfTaskUserCustom::CreateAllToOneselfTaskUserCustom(param);
    return task;
  }
  // The counter goes up before the frames run, so a task played during the first polled step is
  // recorded as "@1", while one played directly by "start" gets "@0".
  void PollStep() {
    ++step;
    for (int i = 0; i < kPopupFramesPerStep; ++i) runtime.Step(kPopupFrame);
  }
  // Runs one command of a scenario.
  void Do(const std::string& command) {
    // Splits at white space; one-word commands such as "step" leave `name` empty.
    std::istringstream in(command);
    std::string verb, name;
    in >> verb >> name;
    // The name "null" is reserved for passing a null task. Any other name makes its task on first
    // mention, also in "stop" or "invalid".
    if (verb == "+")
      queue->AppendTaskToLast(name == "null" ? nullptr : Task(name));
    else if (verb == "^")
      queue->AppendTaskToFirst(Task(name));
    else if (verb == "nohook")
      Task(name, false);
    else if (verb == "start")
      queue->Start();
    else if (verb == "step")
      PollStep();
    else if (verb == "done")
      Task(name)->PlayFinished();
    else if (verb == "hold")
      held[name] = true;
    else if (verb == "free")
      held[name] = false;
    else if (verb == "invalid")
      Task(name)->SetIsValid(false);
    else if (verb == "stop")
      Task(name)->Stop();
    else if (verb == "pause")
      queue->Pause();
    else if (verb == "resum")
      queue->Resum();
    else if (verb == "battle")
      queue->OnBattleStart();
    else if (verb == "exit")
      queue->OnBattleExit();
    else if (verb == "next")
      queue->PlayNextTask();
    else if (verb == "halt")
      queue->Stop();
    else
      ADD_FAILURE() << "unknown command " << command;
  }
  // Searches by pointer, since the task's own text does not carry the name. "-" stands for no
  // task, and "?" for a task that this world did not make.
  std::string NameOf(const IAllToOneselfTask* task) const {
    for (const auto& [name, t] : tasks)
      if (t.get() == task) return name;
    return task == nullptr ? "-" : "?";
  }
  std::string Plays() const {
    std::string text;
    for (const std::string& p : plays) text += (text.empty() ? "" : " ") + p;
    return text;
  }
  // Lists the tasks still in the queue, head first. The current task is not among them; the
  // scenarios read it through PlayTask.
  std::string Waiting() const {
    std::string text;
    for (const auto& t : queue->AllTask()) text += (text.empty() ? "" : ",") + NameOf(t.get());
    return text;
  }

  // The first member is destroyed last, so the runtime outlives the queue and the tasks. `cor`
  // points at a component that the runtime owns.
  Platform::Engine::Runtime runtime;
  CoroutineMgr* cor = nullptr;
  std::shared_ptr<GameAllToOneselfManager> queue = std::make_shared<GameAllToOneselfManager>();
  std::map<std::string, std::shared_ptr<AllToOneselfTaskUserCustom>> tasks;
  std::map<std::string, bool> held;
  std::vector<std::string> plays;
  int step = 0;  // polling steps since the test began; Start's own step is at the current one
};

// A command list and the state expected after its last command. `name` is the message shown with a
// failure.
struct PopupScenario {
  const char* name;
  std::vector<std::string> commands;
  std::string plays;    // "<task>@<step>" in play order
  std::string current;  // "-" for none
  std::string waiting;  // queue order
};

// In the first scenario "start" plays A at step 0. Step 1 finds A still playing and leaves B
// waiting. "done A" frees the place but starts nothing by itself, so B plays at step 2, giving
// "A@0 B@2" with B current and nothing waiting.
TEST(AllToOneselfQueueTest, PlaysTasksOneAtATimeInQueueOrder) {
  // In the battle scenario A is already current but held, so once freed it plays at step 1 despite
  // the battle. Steps 2 and 3 take nothing, and B follows at step 4, after the exit. In the
  // restart scenario the paused step 1 plays nothing; the second "start" then plays B at once,
  // still at step 1.
  const std::vector<PopupScenario> scenarios = {
      {"two tasks at the end play in turn; the second at the first step after the first finished",
       {"+ A", "+ B", "start", "step", "done A", "step"},
       "A@0 B@2",
       "B",
       ""},
      {"a front task before a current one not started plays first, the former current next",
       {"hold A", "+ A", "+ B", "start", "step", "^ C", "step", "free A", "done C", "step"},
       "C@2 A@3",
       "A",
       "B"},
      {"a front task while one plays waits for it, then goes before every waiting task",
       {"+ A", "+ B", "start", "^ C", "step", "done A", "step"},
       "A@0 C@2",
       "C",
       "B"},
      {"an invalid current task is dropped by a front insertion",
       {"hold A", "+ A", "start", "invalid A", "^ B", "step"},
       "B@1",
       "B",
       ""},
      {"in a battle no task is taken, but the current one may start",
       {"hold A", "+ A", "start", "battle", "+ B", "free A", "step", "done A", "step", "step",
        "exit", "step"},
       "A@1 B@4",
       "B",
       ""},
      {"a pause holds the queue until resumed",
       {"start", "pause", "+ A", "step", "resum", "step"},
       "A@2",
       "A",
       ""},
      {"a task made invalid while waiting is skipped, as is a null one",
       {"+ A", "+ null", "+ B", "+ C", "invalid B", "start", "done A", "step"},
       "A@0 C@1",
       "C",
       ""},
      {"a custom task without play hook finishes at once; the next follows at the next step",
       {"nohook A", "+ A", "+ B", "start", "step"},
       "B@1",
       "B",
       ""},
      {"a current task stopped before it played is dropped at the next step",
       {"hold A", "+ A", "+ B", "start", "stop A", "step"},
       "B@1",
       "B",
       ""},
      {"a held current task blocks the queue behind it",
       {"hold A", "+ A", "+ B", "start", "step", "step"},
       "",
       "A",
       "B"},
      {"PlayNextTask takes the next task without looking at the current one",
       {"+ A", "+ B", "start", "next"},
       "A@0 B@0",
       "B",
       ""},
      {"PlayNextTask does nothing while paused", {"+ A", "pause", "next"}, "", "-", "A"},
      {"tasks wait for the first start", {"+ A", "step", "step", "start"}, "A@2", "A", ""},
      {"Start while the routine runs restarts it and clears the pause",
       {"+ A", "start", "pause", "done A", "+ B", "step", "start", "step"},
       "A@0 B@1",
       "B",
       ""},
      {"Stop stops every task and empties the queue",
       {"+ A", "+ B", "start", "halt", "step", "+ C", "step"},
       "A@0",
       "-",
       "C"},
  };
  for (const PopupScenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    // A new world for each scenario, so the step counter, the held names and the tasks called A or
    // B do not carry over.
    PopupWorld world;
    for (const std::string& command : s.commands) world.Do(command);
    EXPECT_EQ(world.Plays(), s.plays);
    EXPECT_EQ(world.NameOf(world.queue->PlayTask().get()), s.current);
    EXPECT_EQ(world.Waiting(), s.waiting);
  }
}

// The queue is started while empty, so its first look finds nothing and the appended task has to
// wait for the next poll. That makes the frame count the length of one polling interval.
TEST(AllToOneselfQueueTest, PollsEverySevenFramesUnderItsKeyUntilStopped) {
  PopupWorld world;
  world.queue->Start();
  EXPECT_TRUE(world.cor->HasKey("GameAllToOneselfManager"));
  EXPECT_TRUE(world.cor->SaveKeys().empty()) << "not saved";
  world.queue->AppendTaskToLast(world.Task("A"));
  int frame = 0;
  // The limit of 20 frames ends the loop if the task does not play; the comparison after it then
  // fails instead of the test hanging.
  while (world.plays.empty() && frame < 20) {
    world.runtime.Step(kPopupFrame);
    ++frame;
  }
  EXPECT_EQ(frame, kPopupFramesPerStep);

  world.queue->Stop();
  // A was already playing, so Stop reaches the current task as well as the waiting ones.
  EXPECT_FALSE(world.Task("A")->IsValid());
  EXPECT_TRUE(world.cor->HasKey("GameAllToOneselfManager")) << "until the next step";
  // The routine is not removed by Stop itself; it ends when it next wakes, and its key goes with
  // it.
  world.PollStep();
  EXPECT_FALSE(world.cor->HasKey("GameAllToOneselfManager"));
  EXPECT_FALSE(world.queue->IsRun());
}

TEST(AllToOneselfQueueTest, ARestartKeepsOneRoutineAndTheQueueOutlivesNoRoutine) {
  PopupWorld world;
  world.queue->Start();
  world.queue->Start();
  // Compares the whole list, so a second key beside the expected one would fail too.
  EXPECT_EQ(world.cor->HeldKeys(), std::vector<std::string>{"GameAllToOneselfManager"});
  // Two routines would each take a task per step.
  for (const char* name : {"A", "B"}) world.queue->AppendTaskToLast(world.Task(name, false));
  world.PollStep();
  EXPECT_EQ(world.Waiting(), "B");

  // The routine lets its key go once the queue is gone.
  world.queue.reset();
  // Nobody called Stop here: with the world's pointer gone, the routine has to notice by itself at
  // its next step.
  world.PollStep();
  EXPECT_FALSE(world.cor->HasKey("GameAllToOneselfManager"));
}

TEST(AllToOneselfQueueTest, LogsInsertionsWithTheCurrentTask) {
  // Held to the end of the test, so both insertions below are logged at this level.
  const PopupNoticeLevel level(1);
  PopupWorld world;
  world.queue->AppendTaskToLast(world.Task("A"));
  // A has to be playing before the capture begins: the lines describe the current task, and
  // IsPlaying = True shows that they mean A and not the task just inserted.
  world.queue->PlayNextTask();
  LogCapture capture;
  world.queue->AppendTaskToLast(world.Task("B"));
  world.queue->AppendTaskToFirst(world.Task("C"));
  // Two lines for each insertion. The front insertion also reports isValid and isPlaying; the one
  // at the end does not.
  const std::vector<std::string> expected = {
      "Log: <color=#FFFF00>GameAllToOneselfManager AddLastTask  </color>",
      "Log: <color=#FFFF00>CurrentPlayTask = TaskUserCustom   IsPlaying = True  </color>",
      "Log: <color=#FFFF00>GameAllToOneselfManager AppendTaskToFirst  </color>",
      "Log: <color=#FFFF00>CurrentPlayTask = TaskUserCustom   IsPlaying = True isValid = True "
      "isPlaying = True  "
      "</color>",
  };
  EXPECT_EQ(capture.Lines(), expected);
}

// ---- Task kinds ----

class PopupTools final : public IUIToolsPort {
 public:
  void ShowQuery(const CommonLang::Str&, std::function<void()>, std::function<void()>,
                 const CommonLang::Str&, int32_t, const CommonLang::Str&, const CommonLang::Str&,
                 bool, std::shared_ptr<CommonQueryExtraData>) override {}
  // Answers true so that an upgrade task hands its parameter over to ShowUpgradePanel.
  bool HasShowUpgradePanel() const override { return true; }
  // Records the parameter and shows nothing, so the task keeps playing until a test ends it, as an
  // open panel would.
  void ShowUpgradePanel(std::shared_ptr<AGameUpgradeParam> param) override {
    shown.push_back(std::move(param));
  }
  std::vector<std::shared_ptr<AGameUpgradeParam>> shown;
};

class PopupShell final : public IUiShell {
 public:
  void CreatePanelUploading(std::string_view) override {}
  void ShowPanelUploading(const CommonLang::Str&, bool, bool) override {}
  bool HasPanelUploading() const override { return false; }
  void SetPanelUploadingProgress(int32_t, const CommonLang::Str&, bool) override {}
  void DestroyPanelUploading() override {}
  void CreatePanelWaitingUI() override {}
  void ClosePanelWaitingUI() override {}
  bool OnpenOnelyMainUI() const override { return onlyMain; }
  // True here and in PopupMap::cameraOn means a free main screen, so upgrade and VIP tasks may
  // play unless a test changes one of them.
  bool onlyMain = true;
};

class PopupMap final : public IMapPort {
 public:
  bool MapCameraEnabled() const override { return cameraOn; }
  bool cameraOn = true;
};

class AllToOneselfKindsTest : public ::testing::Test {
 protected:
  // The ports are shared by the whole process, so each test installs its own fakes and TearDown
  // takes them out again for the tests that follow.
  void SetUp() override {
    UIToolsPort::Install(tools);
    SetUiShell(shell);
    MapPort::Install(map);
  }
  void TearDown() override {
    UIToolsPort::Reset();
    ResetUiShell();
    MapPort::Reset();
  }

  std::shared_ptr<PopupTools> tools = std::make_shared<PopupTools>();
  std::shared_ptr<PopupShell> shell = std::make_shared<PopupShell>();
  std::shared_ptr<PopupMap> map = std::make_shared<PopupMap>();
  // A queue of the fixture's own, not the shared instance. No runtime exists here and Start is not
  // called; the tests move the queue by hand with PlayNextTask.
  std::shared_ptr<GameAllToOneselfManager> queue = std::make_shared<GameAllToOneselfManager>();
};

TEST_F(AllToOneselfKindsTest, TextForms) {
  auto guideParam = AllToOneselfTaskGameGuide::CreateGameGuideParam();
  guideParam->GuideConfigId = 3;
  guideParam->GuideFuncId = 7001;
  auto vip = std::make_shared<AllToOneselfTaskVipUpgrade>();
  // Played directly, without being queued, to get one row with IsPlaying = True.
  vip->Play(*queue);
  // The script parameter has no type set, so its text has nothing between "type =" and "IsPlaying"
  // but the two spaces around the empty value.
  const std::vector<std::pair<std::shared_ptr<IAllToOneselfTask>, std::string>> cases = {
      {AllToOneselfTaskGameGuide::CreateAllToOneselfTaskGameGuide(guideParam),
       "TaskGameGuide GuideConfigId = 3 GuideFuncId = 7001 IsPlaying = False"},
      {AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByPlayerLevel(4, 5),
       "TaskGameUpgrade type = PlayerUpgrade IsPlaying = False"},
      {AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByLua(
           std::make_shared<GameUpgradeParam_Lua>()),
       "TaskGameUpgrade type =  IsPlaying = False"},
      {AllToOneselfTaskStageCG::CreateAllToOneselfTaskStageCG(
           AllToOneselfTaskStageCG::CreateStageCGParam()),
       "TaskStageCG  IsPlaying = False"},
      {AllToOneselfTaskUserCustom::CreateAllToOneselfTaskUserCustom(
           AllToOneselfTaskUserCustom::CreateUserCustomParam()),
       "TaskUserCustom   IsPlaying = False"},
      {vip, "TaskVipUpgrade  IsPlaying = True"},
  };
  for (const auto& [task, text] : cases) EXPECT_EQ(task->ToString(), text);
}

TEST_F(AllToOneselfKindsTest, UpgradeCreatorsLinkTaskAndParameterBothWays) {
  using U = AllToOneselfTaskGameUpgrade;
  const auto player = U::CreateAllToOneselfTaskGameUpgradeByPlayerLevel(4, 5);
  const auto building = U::CreateAllToOneselfTaskGameUpgradeByBuildingLv(30101);
  const auto home = U::CreateAllToOneselfTaskGameUpgradeByHomeLv(6);
  const auto funcs = U::CreateAllToOneselfTaskGameUpgradeByFuncOpen(
      std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1001, 1002001}));
  const std::vector<std::pair<std::shared_ptr<U>, std::string>> made = {
      {player, "PlayerUpgrade"},
      {building, "BuildingUpgrade"},
      {home, "HomeUpgrade"},
      {funcs, "OnOpenFunction"}};
  for (const auto& [task, kind] : made) {
    // Stops the test here on a null task, since the next lines dereference it.
    ASSERT_NE(task, nullptr) << kind;
    EXPECT_EQ(task->UpgradeParam->type.str(), kind);
    // The way back: the task holds the parameter, and the parameter has to name that same task.
    EXPECT_EQ(task->UpgradeParam->upgradeTask(), task) << kind;
    EXPECT_TRUE(task->IsValid());
    EXPECT_FALSE(task->IsPlaying());
  }
  // A cast to a reference throws std::bad_cast when the creator made another parameter kind, which
  // fails the test as well.
  const auto& p = dynamic_cast<GameUpgradeParam_PlayerLv&>(*player->UpgradeParam);
  EXPECT_EQ(std::make_pair(p.lastPlayerLv, p.currentPlayerLv), std::make_pair(4, 5));
  EXPECT_EQ(
      dynamic_cast<GameUpgradeParam_BuildingLv&>(*building->UpgradeParam).buildingUpgradeCfgId,
      30101);
  EXPECT_EQ(dynamic_cast<GameUpgradeParam_HomeLv&>(*home->UpgradeParam).currentHomeLv, 6);
  EXPECT_EQ(*dynamic_cast<GameUpgradeParam_FuncOpen&>(*funcs->UpgradeParam).openFuncs,
            (std::vector<int32_t>{1001, 1002001}));

  // No functions to announce means no task: a null list and an empty one both give null. A null
  // parameter, by contrast, throws in the creators checked further down.
  EXPECT_EQ(U::CreateAllToOneselfTaskGameUpgradeByFuncOpen(nullptr), nullptr);
  EXPECT_EQ(
      U::CreateAllToOneselfTaskGameUpgradeByFuncOpen(std::make_shared<std::vector<int32_t>>()),
      nullptr);
  // Made without a task, so the link is empty although the list is filled.
  const auto loose =
      U::CreateFuncOpenParam(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7}));
  EXPECT_EQ(loose->upgradeTask(), nullptr);
  EXPECT_EQ(*loose->openFuncs, std::vector<int32_t>{7});
  EXPECT_THROW(U::CreateAllToOneselfTaskGameUpgradeByLua(nullptr),
               CommonLang::ArgumentNullException);
  EXPECT_THROW(AllToOneselfTaskGameGuide::CreateAllToOneselfTaskGameGuide(nullptr),
               CommonLang::ArgumentNullException);
}

TEST_F(AllToOneselfKindsTest, UpgradeAndVipPlayOnlyOnTheFreeMainScreen) {
  struct Row {
    bool cameraOn, onlyMain, canPlay;
  };
  const auto upgrade = AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByHomeLv(2);
  const auto vip = std::make_shared<AllToOneselfTaskVipUpgrade>();
  // All four combinations of the two conditions; one of them being false is enough to keep both
  // kinds waiting.
  for (const Row& row : {Row{true, true, true}, Row{false, true, false}, Row{true, false, false},
                         Row{false, false, false}}) {
    map->cameraOn = row.cameraOn;
    shell->onlyMain = row.onlyMain;
    // The two flags are printed after a failure, for example "10" for camera on and another screen
    // open.
    EXPECT_EQ(upgrade->TryCanPlay(), row.canPlay) << row.cameraOn << row.onlyMain;
    EXPECT_EQ(vip->TryCanPlay(), row.canPlay) << row.cameraOn << row.onlyMain;
  }
  // With nothing connected the main screen counts as free.
  MapPort::Reset();
  // The last row left both fakes refusing, so a true answer now can't come from them.
  ResetUiShell();
  EXPECT_TRUE(upgrade->TryCanPlay());
}

TEST_F(AllToOneselfKindsTest, TheUpgradePanelEndsItsTaskThroughTheParameter) {
  const auto task =
      AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByPlayerLevel(9, 10);
  const auto next = AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByHomeLv(3);
  queue->AppendTaskToLast(task);
  queue->AppendTaskToLast(next);
  // Makes `task` current and plays it, which ends in the fake's ShowUpgradePanel; `next` stays in
  // the queue.
  queue->PlayNextTask();
  ASSERT_EQ(tools->shown.size(), 1u);
  // A pointer of the test's own keeps the parameter alive after the task drops it, so it can still
  // be examined and finished a second time.
  const std::shared_ptr<AGameUpgradeParam> param = tools->shown[0];
  EXPECT_EQ(param, task->UpgradeParam);
  EXPECT_TRUE(task->IsPlaying());
  EXPECT_EQ(task->Manager(), queue.get());

  param->PlayFinish();
  EXPECT_FALSE(task->IsValid());
  EXPECT_FALSE(task->IsPlaying());
  // `next` is still waiting, but finishing a task only clears the current place; the following
  // task needs another PlayNextTask.
  EXPECT_EQ(queue->PlayTask(), nullptr);
  EXPECT_EQ(task->UpgradeParam, nullptr) << "dropped";
  EXPECT_EQ(param->upgradeTask(), nullptr) << "disposed";
  EXPECT_EQ(task->Manager(), nullptr);
  param->PlayFinish();  // nothing the second time
}

TEST_F(AllToOneselfKindsTest, TasksThatCannotPresentThemselvesFinishAtOnceWithOneErrorLine) {
  // Without the tools port the upgrade task has no panel to open; the guide and stage tasks lack a
  // play hook.
  UIToolsPort::Reset();
  std::vector<std::shared_ptr<AllToOneselfTaskBase>> tasks = {
      AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByHomeLv(3),
      AllToOneselfTaskGameGuide::CreateAllToOneselfTaskGameGuide(
          AllToOneselfTaskGameGuide::CreateGameGuideParam()),
      AllToOneselfTaskStageCG::CreateAllToOneselfTaskStageCG(
          AllToOneselfTaskStageCG::CreateStageCGParam()),
  };
  for (const auto& task : tasks) {
    SCOPED_TRACE(task->ToString());
    // Made anew for each task, so the count below covers this task's lines alone.
    LogCapture capture;
    queue->AppendTaskToLast(task);
    queue->PlayNextTask();
    EXPECT_FALSE(task->IsValid());
    EXPECT_FALSE(task->IsPlaying());
    EXPECT_EQ(queue->PlayTask(), nullptr);
    int errors = 0;
    // Searching backwards from position 0 can match only at the start of the line, so "Error: "
    // inside a message is not counted.
    for (const std::string& line : capture.Lines()) errors += line.rfind("Error: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(AllToOneselfKindsTest, GuideHooksAndDispose) {
  std::vector<std::string> calls;
  auto param = AllToOneselfTaskGameGuide::CreateGameGuideParam();
  param->GuideConfigId = 5;
  param->GuideFuncId = 6;
  bool allow = false;
  // The hooks write to the test's locals by reference. This one refuses at first, so the task
  // becomes current without playing.
  param->HandlerTryCanPlay = [&](const auto& t) {
    calls.push_back("ask " + std::to_string(t->GuideParam->GuideConfigId));
    return allow;
  };
  param->HandlerPlayTask = [&](const auto&) { calls.push_back("play"); };
  // Shows whether the parameter is still attached when the stop hook runs; the expected "stop with
  // param" puts the hook before the disposal.
  param->HandlerStopTask = [&](const auto& t) {
    calls.push_back(t->GuideParam != nullptr ? "stop with param" : "stop");
  };
  const auto task = AllToOneselfTaskGameGuide::CreateAllToOneselfTaskGameGuide(param);
  EXPECT_EQ(param->GuideTask(), task);

  queue->AppendTaskToLast(task);
  queue->PlayNextTask();
  allow = true;
  queue->PlayNextTask();  // nothing waits; the current one is not asked here
  EXPECT_EQ(queue->PlayTask(), task);
  // Calling Play directly does not ask the hook again, which is why "ask 5" stands in the list
  // once although `allow` has changed.
  task->Play(*queue);
  task->Stop();
  EXPECT_EQ(calls, (std::vector<std::string>{"ask 5", "play", "stop with param"}));
  EXPECT_FALSE(task->IsValid());
  EXPECT_EQ(task->GuideParam, nullptr);
  EXPECT_EQ(queue->PlayTask(), task) << "Stop leaves the queue's current task";
  // Dispose keeps the play and stop hooks and the task link.
  EXPECT_FALSE(param->HandlerTryCanPlay);
  EXPECT_TRUE(param->HandlerPlayTask);
  EXPECT_TRUE(param->HandlerStopTask);
  // Dispose sets both ids back from 5 and 6 to 0.
  EXPECT_EQ(std::make_pair(param->GuideConfigId, param->GuideFuncId), std::make_pair(0, 0));
  EXPECT_EQ(param->GuideTask(), task);
}

TEST_F(AllToOneselfKindsTest, FinishingATaskNeverPlayedTouchesOnlyItself) {
  const auto other = std::make_shared<AllToOneselfTaskVipUpgrade>();
  queue->AppendTaskToLast(other);
  queue->PlayNextTask();
  const auto lone = std::make_shared<AllToOneselfTaskVipUpgrade>();
  // `lone` was not played by any queue, so finishing it has no current task to clear.
  lone->PlayFinished();
  EXPECT_FALSE(lone->IsValid());
  EXPECT_EQ(queue->PlayTask(), other);
  // The queue compares the pointer with its current task; a different one changes nothing, and
  // only the call with `other` empties the place.
  queue->TaskPlayFinished(lone.get());
  EXPECT_EQ(queue->PlayTask(), other);
  queue->TaskPlayFinished(other.get());
  EXPECT_EQ(queue->PlayTask(), nullptr);
}

TEST_F(AllToOneselfKindsTest, AHookThatFinishesItsOwnTaskInsidePlayIsSound) {
  auto param = AllToOneselfTaskStageCG::CreateStageCGParam();
  int played = 0;
  // Takes the task from its argument instead of capturing it, so the hook does not hold the task
  // that owns it.
  param->HandlerPlayTask = [&](const std::shared_ptr<AllToOneselfTaskStageCG>& t) {
    ++played;
    t->PlayFinished();  // disposes the parameter holding this hook
  };
  queue->AppendTaskToLast(AllToOneselfTaskStageCG::CreateAllToOneselfTaskStageCG(param));
  // From here on the task alone holds the parameter. If the test kept its pointer, the hook would
  // outlive its own call in any case and the test would prove nothing.
  param.reset();
  queue->PlayNextTask();
  EXPECT_EQ(played, 1);
  EXPECT_EQ(queue->PlayTask(), nullptr);
}

TEST_F(AllToOneselfKindsTest, AFailingHookIsLoggedAndNeverHoldsTheQueueForGood) {
  auto asks = AllToOneselfTaskStageCG::CreateStageCGParam();
  int questions = 0;
  // Throws on the first question and agrees on the second. A throw counts as "not now": the task
  // stays current and valid.
  asks->HandlerTryCanPlay = [&](const auto&) -> bool {
    if (++questions == 1) throw std::runtime_error("not yet");
    return true;
  };
  // A throw while playing ends the task, unlike one while asking, because otherwise it would stay
  // current and hold up the queue.
  asks->HandlerPlayTask = [](const auto&) { throw std::runtime_error("no scene"); };
  const auto task = AllToOneselfTaskStageCG::CreateAllToOneselfTaskStageCG(asks);
  const auto next = std::make_shared<AllToOneselfTaskVipUpgrade>();
  queue->AppendTaskToLast(task);
  queue->AppendTaskToLast(next);
  LogCapture capture;
  queue->PlayNextTask();
  EXPECT_EQ(queue->PlayTask(), task) << "asked again later";
  // The queue now holds the null entry, `task` and `next`, in that order, and no task is current.
  queue->AppendTaskToFirst(nullptr);  // puts the task back at the head
  queue->PlayNextTask();              // skips the null one, asks again, play fails
  EXPECT_EQ(questions, 2);
  EXPECT_FALSE(task->IsValid());
  EXPECT_EQ(queue->PlayTask(), nullptr);
  int errors = 0;
  for (const std::string& line : capture.Lines()) errors += line.rfind("Error: ", 0) == 0 ? 1 : 0;
  // One line from the first question and one from the failed play; the skipped null entry adds
  // none.
  EXPECT_EQ(errors, 2);
  // The failed task has left the current place, so the VIP task can follow; the fakes report a
  // free main screen.
  queue->PlayNextTask();
  EXPECT_EQ(queue->PlayTask(), next);
}

// ---- Scripts ----

// A runtime whose root holds a Lua environment with the queue's types and
// a keyed-routine manager.
class AllToOneselfLuaTest : public ::testing::Test {
 protected:
  // The order matters: component types are registered before components are added, and the app has
  // to load its Lua environment before the queue's types can be put into that environment's state.
  void SetUp() override {
    GameNotification::TEST_Reset();
    RegisterFrameComponents(runtime->Registry());
    auto root = runtime->CreateObject("GameRoot");
    app = root->AddComponent<GameApp>().Get();
    cor = root->AddComponent<CoroutineMgr>().Get();
    app->LoadLuaEnvManager();
    RegisterAllToOneselfLuaTypes(registry);
    registry.RegisterAll(Env().LuaEnv().State());
  }
  void TearDown() override {
    // These tests use the shared queue, which outlives them. It is stopped while the runtime still
    // exists, so that tasks with script hooks leave it before the Lua environment goes away.
    GameAllToOneselfManager::Instance()->Stop();
    runtime.reset();
    // Static values that would otherwise be carried into the next test.
    GameApp::IsQuit = false;
    GameApp::AppState = EnumAppState::None;
    Platform::Engine::Screen::Reset();
    GameNotification::TEST_Reset();
  }

  LuaEnvManager& Env() { return *app->GetLuaEnvManager(); }
  void Run(const std::string& chunk) { Env().DoString(chunk); }
  // Takes an expression, not a statement, because "return " is put in front of it. Only the first
  // result is turned into text.
  std::string Eval(const std::string& expression) {
    return Env().LuaEnv().ToText(Env().DoString("return " + expression).at(0));
  }
  void PollStep() {
    for (int i = 0; i < kPopupFramesPerStep; ++i) runtime->Step(kPopupFrame);
  }

  // Held by pointer so that TearDown can destroy it at a chosen moment; `app` and `cor` point into
  // it and are not to be used after that.
  std::unique_ptr<Platform::Engine::Runtime> runtime =
      std::make_unique<Platform::Engine::Runtime>();
  GameApp* app = nullptr;
  CoroutineMgr* cor = nullptr;
  Platform::Lua::LuaTypeRegistry registry;
};

TEST_F(AllToOneselfLuaTest, ParametersKeepTheirEntriesInScriptTablesAndTheRecord) {
  auto param = AllToOneselfTaskUserCustom::CreateUserCustomParam();
  // One chunk returns several values; the loop below picks them by position, so "n" gets 3, "s"
  // gets 'gold' and "b" gets true.
  const auto values = Env().DoString("return 3, 'gold', true, {}");
  for (const auto& [key, index] :
       std::vector<std::pair<std::string, size_t>>{{"n", 0}, {"s", 1}, {"b", 2}})
    param->SetParam(key, values.at(index));
  const auto task = AllToOneselfTaskUserCustom::CreateAllToOneselfTaskUserCustom(param);
  // The entries appear in the order in which they were set, n, s, b, which a Lua table by itself
  // does not promise. That is the part of the record kept beside the table.
  EXPECT_EQ(task->ToString(),
            "TaskUserCustom   key = n value = 3 key = s value = gold key = b value = True "
            "IsPlaying = False");
  auto& lua = Env().LuaEnv();
  EXPECT_EQ(lua.TypeName(param->Table()), "table");

  auto stage = AllToOneselfTaskStageCG::CreateStageCGParam();
  stage->SetParam("id", values.at(0));
  auto upgrade = std::make_shared<GameUpgradeParam_Lua>();
  EXPECT_TRUE(upgrade->table.IsEmpty()) << "made on the first SetParam";
  upgrade->SetParam("kind", values.at(1));
  EXPECT_EQ(lua.TypeName(upgrade->table), "table");

  // Finishing disposes the parameter. The test still holds `param`, so it can see that both the
  // table and the record are gone.
  task->PlayFinished();
  EXPECT_TRUE(param->Table().IsEmpty()) << "released";
  EXPECT_EQ(param->Record(), nullptr) << "back in the pool";
  upgrade->Dispose();
  EXPECT_TRUE(upgrade->table.IsEmpty());
}

// The script keeps `log`, `guide` and `current` as globals, because locals end with their chunk
// and the later chunks need these values. The guide is queued second but at the front, so Start
// plays it first.
TEST_F(AllToOneselfLuaTest, ScriptsQueueAndEndTheirOwnTasks) {
  Run("log = {}\n"
      "local M = Game.GameAllToOneselfManager.Instance\n"
      "local C = Game.AllToOneselfTaskUserCustom\n"
      "local p = C.CreateUserCustomParam()\n"
      "p:SetParam('reward', 7)\n"
      "p.HandlerPlayTask = function(t) log[#log + 1] = 'custom ' .. "
      "tostring(t.Param.Table.reward); current = t end\n"
      "M:AppendTaskToLast(C.CreateAllToOneselfTaskUserCustom(p))\n"
      "local g = Game.AllToOneselfTaskGameGuide.CreateGameGuideParam()\n"
      "g.GuideConfigId = 12\n"
      "g.HandlerPlayTask = function(t) log[#log + 1] = 'guide ' .. t.GuideParam.GuideConfigId; "
      "guide = t end\n"
      "M:AppendTaskToFirst(Game.AllToOneselfTaskGameGuide.CreateAllToOneselfTaskGameGuide(g))\n"
      "local f = Game.AllToOneselfTaskGameUpgrade.CreateAllToOneselfTaskGameUpgradeByFuncOpen({})\n"
      "log[#log + 1] = tostring(f)\n"
      "M:Start()");
  // "nil" comes first: an empty function list makes no task, and the script logs that before it
  // calls Start.
  EXPECT_EQ(Eval("table.concat(log, ',')"), "nil,guide 12");
  // A nil task is accepted and ends nothing; the guide is still current for the next line.
  Run("Game.GameAllToOneselfManager.Instance:TaskPlayFinished(nil)");
  Run("guide:PlayFinished()");
  // Finishing the guide does not start the custom task; the next poll does, and its hook reads the
  // reward 7 back from the parameter's table.
  PollStep();
  EXPECT_EQ(Eval("table.concat(log, ',')"), "nil,guide 12,custom 7");
  Run("current:PlayFinished()");
  EXPECT_EQ(GameAllToOneselfManager::Instance()->PlayTask(), nullptr);
  EXPECT_EQ(Eval("current.IsValid"), "false");

  Run("local lp = Game.GameUpgradeParam_Lua.New()\n"
      "lp:SetParam('x', 1)\n"
      "up = Game.AllToOneselfTaskGameUpgrade.CreateAllToOneselfTaskGameUpgradeByLua(lp)\n"
      "fo = Game.AllToOneselfTaskGameUpgrade.CreateFuncOpenParam({1001, 2})");
  EXPECT_EQ(Eval("up:ToString()"), "TaskGameUpgrade type =  IsPlaying = False");
  // Compared inside Lua, so the task reached through its parameter has to count as equal to the
  // one the script already holds.
  EXPECT_EQ(Eval("up.UpgradeParam.upgradeTask == up"), "true");
  // Three checks in one text: the type "OnOpenFunction", the list length 2 and "nil" for the
  // missing task.
  EXPECT_EQ(Eval("fo.type .. #fo.openFuncs .. tostring(fo.upgradeTask)"), "OnOpenFunction2nil");
  // The nested hook types are looked up by their full names, so a renamed or unregistered one is
  // reported by name.
  for (const char* hook :
       {"Game.GameGuideParam::GameGuideTryCanPlayHandler",
        "Game.GameGuideParam::GameGuidePlayTaskHandler",
        "Game.GameGuideParam::GameGuideStopTaskHandler",
        "Game.StageCGParam::StageCGTryCanPlayHandler", "Game.StageCGParam::StageCGPlayHandler",
        "Game.UserCustomParam::CustomTaskTryCanPlayHandler",
        "Game.UserCustomParam::CustomTaskPlayHandler"})
    EXPECT_TRUE(registry.HasHook(hook)) << hook;
}

}  // namespace
