// The battle module: formation slots and enemy lists, the start path into
// the battle host, the events and the camera, the result decision, the
// module's life (enable, enter, leave), resuming a background battle, the
// battle keys and the load across frames.

#include "battle_flow/game_module_battle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_module_mgr.h"
#include "game_utils/fun.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/editor/editor_templates.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;
using Result = GameModuleBattle::BattleResultType;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// Starts battles through the module and checks what reaches the host, the formations, the camera
// and the module manager. The first fixture builds a small runtime with a coroutine manager, a
// module and a host, and records the module's start, show and exit callbacks as strings in the
// order they arrive. The load tests advance that runtime by hand, one frame of this length per
// Step. The second fixture needs no runtime: it fills a template store in memory and tests the
// skill lookups. Hooks, load steps and the key counter are static, so both fixtures reset them
// before and after a test.
constexpr float kModuleFrame = 1.0f / 32;

// Builds one unit per index, in the given order, so {0, 2} gives templates 100 and 102.
// EnterFormateIndex is not set here, because writing it is the job of the start path under test.
Ref<Formation> ModuleTeam(const std::vector<int32_t>& indices) {
  auto formation = New<Formation>();
  for (int32_t index : indices) {
    auto view = New<HalvoCommon::HalvoUnitView>();
    view->TemplateID = 100 + index;
    view->Index = index;
    formation->addUnit(view);
  }
  return formation;
}

// Reads the slot written by a start, not the Index the unit was built with.
std::vector<int32_t> ModuleEnterIndices(const Ref<Formation>& formation) {
  std::vector<int32_t> out;
  for (const auto& view : *formation->UnitList) out.push_back(view->EnterFormateIndex);
  return out;
}

// Stands in for the finish callback where a test does not look at the outcome; the signature has
// to match what the start functions take.
void ModuleNoFinish(int64_t, Result, const std::string&, const Ref<GameModuleBattle::RemainHpMap>&,
                    const Ref<GameModuleBattle::RemainHpMap>&, const Ref<GameFormationStatistic>&,
                    const Ref<GameFormationStatistic>&, bool) {}

// The module is not handed the host anywhere, so a test can take the host away with host.reset()
// and see how the module behaves alone.
class GameModuleBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the callbacks and hooks are set up below, and the key tests need the
    // counter to start over.
    GameModuleBattle::ResetForTests();
    // The component types have to be registered before the AddComponent calls that use them.
    RegisterFrameComponents(runtime.Registry());
    runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>();
    mgr = runtime.CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
    module = std::make_shared<GameModuleBattle>();
    mgr->AddGameModule(module);
    // The callbacks share one vector, so a test can check the order across different kinds of
    // event and not just their number.
    module->AddOnBattleStartAction([this] { events.push_back("start"); });
    module->AddOnBattleShowAction([this](bool ui) { events.push_back(ui ? "show(ui)" : "show"); });
    module->AddOnBattleExitAction([this] { events.push_back("exit"); });
    camera = runtime.CreateObject("Camera")->AddComponent<Platform::Engine::Camera>();
    host = std::make_unique<BattleMain>();
  }
  void TearDown() override {
    // Some tests drop the host themselves.
    if (host != nullptr) {
      // Loops over a copy, so the loop stays valid if StopBattleUpdate removes entries from the
      // host's own list.
      for (auto* control : std::vector<BattleControl*>(host->AllBattles()))
        host->StopBattleUpdate(control);
      // Started battles are stopped while the host that owns them still exists.
      for (const auto& control : host->StartedBattles()) control->StopBattle();
    }
    host.reset();
    GameModuleBattle::ResetForTests();
  }

  // The array form, shown or in the background.
  void StartArrays(const Ref<Formation>& left, const Ref<GameModuleBattle::FormationList>& right,
                   bool showUI, bool hideCamera, int64_t battleId = 51) {
    // One scene is passed however many enemies there are.
    auto scenes = New<GameModuleBattle::StageSceneList>();
    scenes->Add(New<HalvoCommon::StageScene>());
    // The function id 7 and the speed 1.5 are fixed here; tests that read the control back expect
    // these values.
    module->StartBattleTargetArraysWithCamera(7, battleId, 99, left, right, scenes, &ModuleNoFinish,
                                              0, "title", showUI, camera, 1.5f, false, false, true,
                                              hideCamera, true);
  }
  // Gives null when fewer battles were started, so a test can assert on it. The host owns the
  // control, and the pointer ends with host.reset().
  BattleControl* Started(size_t i = 0) const {
    return i < host->StartedBattles().size() ? host->StartedBattles()[i].get() : nullptr;
  }

  // Declared first and so destroyed last: mgr and camera refer to components that live in this
  // runtime.
  Platform::Engine::Runtime runtime;
  GameModuleMgr* mgr = nullptr;
  std::shared_ptr<GameModuleBattle> module;
  // A handle and not a raw pointer, so it can be tested after the camera object has been
  // destroyed.
  Platform::Engine::Handle<Platform::Engine::Camera> camera;
  std::unique_ptr<BattleMain> host;
  std::vector<std::string> events;
};

TEST_F(GameModuleBattleTest, BattleKeysShareOneCounterAcrossFunctionIds) {
  // A key is the function id times 1000000000 plus the counter, which goes 1, 2, 3 here whatever
  // the id.
  EXPECT_EQ(GameModuleBattle::GameBattleKey(3), 3000000001);
  EXPECT_EQ(GameModuleBattle::GameBattleKey(5), 5000000002);
  // The largest 32-bit id shows that the product is computed in 64 bits.
  EXPECT_EQ(GameModuleBattle::GameBattleKey(2147483647), 2147483647000000003);
}

TEST_F(GameModuleBattleTest, TheResultHookDecidesUnlessItLeavesItToTheZone) {
  struct Case {
    bool hook;
    Result hookResult;
    bool homeWon;
    Result expected;
  };
  // TypeNone from the hook means "undecided" and falls back to homeWon. Another result stands even
  // against the zone, as in the last row, where the hook's win beats homeWon false.
  const std::vector<Case> cases = {
      {false, Result::TypeNone, true, Result::TypeWin},
      {false, Result::TypeNone, false, Result::TypeLose},
      {true, Result::TypeDraw, true, Result::TypeDraw},
      {true, Result::TypeNone, true, Result::TypeWin},
      {true, Result::TypeNone, false, Result::TypeLose},
      {true, Result::TypeWin, false, Result::TypeWin},
  };
  auto home = New<GameModuleBattle::RemainHpMap>();
  home->Add(1, 70);
  for (const auto& c : cases) {
    int32_t seenFunc = 0;
    int64_t seenHp = 0;
    // The hook refers to locals of one pass through the loop, so it must be gone before a case
    // that expects no hook.
    GameModuleBattle::GetBattleResultFunc = nullptr;
    if (c.hook)
      GameModuleBattle::GetBattleResultFunc = [&](int32_t funcId,
                                                  const Ref<GameModuleBattle::RemainHpMap>& h,
                                                  const Ref<GameModuleBattle::RemainHpMap>&) {
        seenFunc = funcId;
        seenHp = h->Get(1);
        return c.hookResult;
      };
    EXPECT_EQ(module->GetBattleResult(12, home, nullptr, c.homeWon), c.expected);
    if (c.hook) {
      // Folds both captured values into one number: function 12 and 70 hit points give 12 * 1000 +
      // 70 = 12070.
      EXPECT_EQ(seenFunc * 1000 + seenHp, 12070);
    }
  }
}

TEST_F(GameModuleBattleTest, WithoutAHostAStartOnlyWritesTheFormationSlots) {
  host.reset();
  auto home = ModuleTeam({0, 2});
  auto enemy = ModuleTeam({0, 2, 5});
  auto enemies = New<GameModuleBattle::FormationList>();
  enemies->Add(enemy);
  StartArrays(home, enemies, true, false);
  // The home side keeps its index; the enemy side gets it negated, and 0 stays 0 on both sides.
  EXPECT_EQ(ModuleEnterIndices(home), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(ModuleEnterIndices(enemy), (std::vector<int32_t>{0, -2, -5}));
  // Without a host there is no event, no in-battle mark and no change to the camera, although the
  // slots have already been written.
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(mgr->IsInBattle());
  EXPECT_TRUE(camera->IsEnabled());

  // The single-enemy form does the same for its one enemy.
  auto single = ModuleTeam({4});
  module->StartBattleWithCamera(7, 52, 99, home, single, New<HalvoCommon::StageScene>(),
                                &ModuleNoFinish, 0, "t", true, camera, 1, false, false, true, false,
                                false);
  EXPECT_EQ(ModuleEnterIndices(single), (std::vector<int32_t>{-4}));
}

TEST_F(GameModuleBattleTest, AnEnemyListWithAGapStartsWithThePresentEnemiesInOrder) {
  auto a = ModuleTeam({1});
  auto b = ModuleTeam({3, 4});
  auto right = New<GameModuleBattle::FormationList>();
  right->Add(a);
  right->Add(nullptr);
  right->Add(b);
  StartArrays(ModuleTeam({2}), right, true, false);

  auto* control = Started();
  ASSERT_NE(control, nullptr);
  // The null entry is dropped, so the second enemy moves up to index 1.
  ASSERT_EQ(control->RightFormations->Count(), 2);
  EXPECT_EQ(ModuleEnterIndices((*control->RightFormations)[0]), (std::vector<int32_t>{-1}));
  EXPECT_EQ(ModuleEnterIndices((*control->RightFormations)[1]), (std::vector<int32_t>{-3, -4}));
  // The slots are written into the caller's own formation, even though the list given to the
  // control is a different one.
  EXPECT_EQ(ModuleEnterIndices(b), (std::vector<int32_t>{-3, -4}));
  EXPECT_EQ(right->Count(), 3);  // the caller's list is left as it was
  EXPECT_EQ(ModuleEnterIndices(control->LeftFormation), (std::vector<int32_t>{2}));
  EXPECT_EQ(control->BattleID, 51);
  EXPECT_TRUE(control->IsReplay);
  EXPECT_FLOAT_EQ(control->TimeScale(), 1.5f);
  EXPECT_EQ(host->CurrentShowBattle, control);
  // The host decides results through the module.
  GameModuleBattle::GetBattleResultFunc = [](int32_t, const Ref<GameModuleBattle::RemainHpMap>&,
                                             const Ref<GameModuleBattle::RemainHpMap>&) {
    return Result::TypeDraw;
  };
  // Asking the control, not the module, shows that the host wired it to the module's decision and
  // therefore to the hook.
  EXPECT_EQ(control->GetBattleResult(7, nullptr, nullptr, true), Result::TypeDraw);
}

TEST_F(GameModuleBattleTest,
       ShownAndBackgroundStartsRaiseTheirEventsAndOnlyAnEnabledModuleRunsInTheBackground) {
  struct Case {
    bool showUI;
    bool enabled;
    std::vector<std::string> events;
    bool started;
    bool cameraOn;
  };
  // A shown start runs even with the module disabled, and takes the camera over. A background
  // start on a disabled module still raises "start" and marks the manager as in battle, but
  // creates no control.
  const std::vector<Case> cases = {
      {true, false, {"start", "show(ui)"}, true, false},
      {false, false, {"start"}, false, true},
      {false, true, {"start", "show"}, true, true},
  };
  // Battles from earlier cases stay on the host, so every case takes a fresh id: 61, 62, 63.
  int64_t battleId = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "showUI " << c.showUI << " enabled " << c.enabled);
    events.clear();
    camera->SetEnabled(true);
    module->Enable(c.enabled);
    // The host is shared by the cases, so a start is recognised by growth of the list and not by
    // its size.
    const size_t before = host->StartedBattles().size();
    // Puts the manager back out of battle, so that IsInBattle below is due to this case. The
    // events are cleared once more afterwards, so one raised by this call is not counted.
    mgr->OutBattle();
    events.clear();
    StartArrays(ModuleTeam({1}),
                New<GameModuleBattle::FormationList>(
                    std::initializer_list<Ref<Formation>>{ModuleTeam({1})}),
                c.showUI, false, ++battleId);
    EXPECT_EQ(events, c.events);
    EXPECT_TRUE(mgr->IsInBattle());
    EXPECT_EQ(host->StartedBattles().size() > before, c.started);
    EXPECT_EQ(camera->IsEnabled(), c.cameraOn);
  }
}

TEST_F(GameModuleBattleTest, TheVisibilityCallbackSwitchesTheCameraOffOnlyWhenAskedTo) {
  // A background start needs an enabled module; otherwise there would be no control to take the
  // callback from.
  module->Enable(true);
  for (bool hide : {false, true}) {
    camera->SetEnabled(true);
    StartArrays(ModuleTeam({1}),
                New<GameModuleBattle::FormationList>(
                    std::initializer_list<Ref<Formation>>{ModuleTeam({1})}),
                false, hide, hide ? 71 : 70);
    // The newest control is the one just started; the battle from the first pass is still in the
    // list.
    auto* control = host->StartedBattles().back().get();
    ASSERT_TRUE(control->visibleCallback);
    // Starting in the background leaves the camera on even when hiding was asked for; the switch
    // happens when the callback runs.
    EXPECT_TRUE(camera->IsEnabled());
    control->visibleCallback();
    EXPECT_EQ(camera->IsEnabled(), !hide);
  }
  // A camera gone by then is left alone.
  runtime.DestroyImmediate(&camera->GetSceneObject());
  EXPECT_FALSE(camera);
  host->StartedBattles().back()->visibleCallback();
}

TEST_F(GameModuleBattleTest, TheDebugBattleIsShownAtItsOwnSpeedUnderItsFunctionId) {
  auto visit = New<GameModuleBattle::FormationList>();
  visit->Add(ModuleTeam({1}));
  // The first argument serves as both battle id and function id, and the second becomes the seed.
  // The scene list may be empty.
  module->StartTestLocalBattle(10001, 5, ModuleTeam({1}), visit,
                               New<GameModuleBattle::StageSceneList>());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "show(ui)"}));
  auto* control = Started();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->BattleID, 10001);
  EXPECT_EQ(control->FuncID, 10001);
  EXPECT_EQ(control->rSeed, 5);
  // The caller passes no speed; the debug start sets 2.2 itself.
  EXPECT_FLOAT_EQ(control->TimeScale(), 2.2f);
  EXPECT_FALSE(control->IsReplay);
  EXPECT_EQ(host->CurrentShowBattle, control);
}

TEST_F(GameModuleBattleTest, AReportTaskGoesToTheHostWithItsOneVisitAndScene) {
  auto scene = New<HalvoCommon::StageScene>();
  scene->templateID = 9001;
  module->AppendBattleReportTask(7, 77, ModuleTeam({1}), ModuleTeam({3}), scene, nullptr);
  // The report is queued as a task on the host and is not started as a battle here.
  EXPECT_EQ(host->ReportTaskCount(), 1u);
  host.reset();
  module->AppendBattleReportTask(7, 78, ModuleTeam({1}), ModuleTeam({3}), scene, nullptr);  // no host: nothing
}

TEST_F(GameModuleBattleTest, EnablingTellsTheHostOnlyOnAChange) {
  module->Enable(true);
  EXPECT_TRUE(host->IsEnable());
  BattleMain::Enabled(false);  // the host alone is switched off
  module->Enable(true);        // no change for the module: the host is not told
  EXPECT_TRUE(module->Enable());
  EXPECT_FALSE(host->IsEnable());
  // Off and on again are two real changes, so the second one reaches the host and brings it back
  // in line with the module.
  module->Enable(false);
  module->Enable(true);
  EXPECT_TRUE(host->IsEnable());
}

TEST_F(GameModuleBattleTest, EnteringAndLeavingTheGameSetTheModuleWithoutTellingTheHost) {
  int32_t disposed = 0;
  // Counts the calls, so that disposing twice on one entry would be noticed.
  GameModuleBattle::DisposeAllLuaStates = [&] { ++disposed; };
  module->OnEnterGameSuccess();
  EXPECT_EQ(disposed, 1);
  EXPECT_TRUE(module->Enable());
  EXPECT_FALSE(host->IsEnable());

  // The host is switched on by hand, so it would show if leaving the game told it to switch off.
  BattleMain::Enabled(true);
  mgr->StartBattle();
  // Drops whatever StartBattle raised; the expected list holds the exit alone.
  events.clear();
  module->OnStartOuterGame(true);
  EXPECT_FALSE(module->Enable());
  EXPECT_TRUE(host->IsEnable());
  EXPECT_FALSE(mgr->IsInBattle());
  EXPECT_EQ(events, (std::vector<std::string>{"exit"}));
}

TEST_F(GameModuleBattleTest, ResumingABackgroundBattleShowsItWithItsFourLogs) {
  // The level is lowered to 0 for the four notices to be logged. It is shared by the whole
  // process, so the old value is kept and put back at the end.
  const int32_t oldLevel = Fun::NoticeLv.exchange(0);
  Platform::Engine::LogCapture log;
  // Lives on the test's stack and is built as a background battle; the host gets just a pointer to
  // it.
  BattleControl control(7, 88, 1, 0, &ModuleNoFinish, nullptr, "t", false, true);
  host->StartBattleUpdate(&control);
  // Lines written while the battle was added must not count as resume steps.
  log.Clear();

  module->ResumePlayRunningBattle(89);  // no such battle: nothing, not even a log
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(host->CurrentShowBattle, nullptr);

  module->ResumePlayRunningBattle(88);
  std::vector<std::string> steps;
  for (const auto& line : log.Lines()) {
    const auto at = line.find("ResumePlayRunningBattle >>> ");
    // The prefix is 28 characters long, so this takes the three digits that follow it.
    if (at != std::string::npos) steps.push_back(line.substr(at + 28, 3));
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"111", "222", "333", "444"}));
  // The public field and the method are checked separately, since both have to follow the resume.
  EXPECT_TRUE(control.visible);
  EXPECT_TRUE(control.Visible());
  EXPECT_EQ(host->CurrentShowBattle, &control);
  // Must happen before the control goes out of scope, or the host would keep a pointer to a dead
  // object.
  host->StopBattleUpdate(&control);
  Fun::NoticeLv = oldLevel;
}

TEST_F(GameModuleBattleTest, EmptySlotListsHaveTheirLengthAndANegativeOneIsRefused) {
  // The length counts empty slots: the entries exist and are null until the caller fills them.
  // Zero is a valid length.
  EXPECT_EQ(GameModuleBattle::CreateFormationArray(3)->Count(), 3);
  EXPECT_EQ((*GameModuleBattle::CreateStageSceneArray(2))[1], nullptr);
  EXPECT_EQ(GameModuleBattle::CreateStageSceneArray(0)->Count(), 0);
  EXPECT_THROW(GameModuleBattle::CreateFormationArray(-1), CommonLang::ArgumentOutOfRangeException);
  // Two calls give two objects, so changing one empty set does not affect another caller's.
  EXPECT_NE(GameModuleBattle::CreateEmptyActorProp(), GameModuleBattle::CreateEmptyActorProp());
}

// ---- the load ----

Routine LoadStepRoutine(std::vector<std::string>* marks, const int32_t* frame, std::string name,
                        int32_t frames) {
  // The frame number is read through the pointer each time, so the start and end marks show when
  // they really ran. The name is taken by value because the routine outlives the call that created
  // it.
  marks->push_back(std::to_string(*frame) + ":" + name);
  // With 0 frames the routine finishes in the same run that started it.
  for (int32_t i = 0; i < frames; ++i) co_await NextFrame{};
  marks->push_back(std::to_string(*frame) + ":" + name + " done");
}

TEST_F(GameModuleBattleTest, TheLoadRunsItsStepsOneAfterAnotherAcrossFramesThenSucceeds) {
  std::vector<std::string> marks;
  int32_t frame = 0;
  // Builds a step that creates its routine when called. Name and frame count are copied into it,
  // while the marks and the frame counter are shared by reference with the test.
  auto step = [&marks, &frame](std::string name, int32_t frames) -> GameModuleBattle::LoadStep {
    return [&marks, &frame, name, frames] { return LoadStepRoutine(&marks, &frame, name, frames); };
  };
  // A step that returns an empty routine and a null step are mixed in; both must be passed over
  // without costing a frame.
  GameModuleBattle::LoadSteps = {step("config", 2), [] { return Routine(); }, nullptr,
                                 step("scripts", 0), step("units", 1)};
  GameModuleBattle::LoadFinished = [&] { marks.push_back(std::to_string(frame) + ":finished"); };

  // Set beforehand so that the check after OnInit proves that a new load clears it.
  module->LoadSuccess = true;
  module->OnInit();
  EXPECT_FALSE(module->LoadSuccess);
  EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("GameModuleBattle"));
  module->StartLoad();  // the key is held: no second load
  std::vector<bool> success;
  // The loop variable is the counter the steps read, so it already holds the new number when Step
  // resumes them.
  for (frame = 1; frame <= 5; ++frame) {
    runtime.Step(kModuleFrame);
    success.push_back(module->LoadSuccess);
  }
  // OnInit starts "config" at once, at frame 0, and its two waits end in frame 2. "scripts" needs
  // no wait, so "units" also begins in frame 2 and ends in frame 3. The finish hook follows one
  // frame later.
  EXPECT_EQ(marks,
            (std::vector<std::string>{"0:config", "2:config done", "2:scripts", "2:scripts done",
                                      "2:units", "3:units done", "4:finished"}));
  // The entries stand for frames 1 to 5: success is set in frame 3, when the last step ends, which
  // is one frame before LoadFinished is called.
  EXPECT_EQ(success, (std::vector<bool>{false, false, true, true, true}));
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("GameModuleBattle"));
}

TEST_F(GameModuleBattleTest, ALoadOutlivedByItsModuleStopsQuietly) {
  std::vector<std::string> marks;
  int32_t frame = 0;
  GameModuleBattle::LoadSteps = {[&] { return LoadStepRoutine(&marks, &frame, "a", 1); },
                                 [&] { return LoadStepRoutine(&marks, &frame, "b", 0); }};
  // Not added to the manager, so the reset below drops the test's one reference while the load is
  // waiting in its first step.
  auto loading = std::make_shared<GameModuleBattle>();
  loading->StartLoad();
  loading.reset();
  runtime.Step(kModuleFrame);
  // The step already running is allowed to finish, but "b" is not started once the module is gone.
  // The key must still be released, or a later load would be refused.
  EXPECT_EQ(marks, (std::vector<std::string>{"0:a", "0:a done"}));
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("GameModuleBattle"));
}

// ---- template lookups ----

class GameModuleBattleTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameModuleBattle::ResetForTests();
    // Templates are added in memory below; the tests load no unit or skill files.
    root = New<CommonAI::Zone::ZoneEditor::EditorTemplates>(
        CommonLang::Str(""), &CommonAI::Zone::TemplateManager::MessageCodec());
    // The module is given no reference to the editor, so its lookups find the templates through
    // these two fields.
    editor.EditorTemplates = root;
    editor.Templates = &root->Templates();
    // Unit 1001's skills: 100101 (no actions), 100102 ("hit", 300 + 200 ms)
    // and 100103 ("cast"); 200101 belongs to unit 2001.
    AddSkill(100101, {});
    AddSkill(100102, {{"hit", 300}, {"hit2", 200}});
    AddSkill(100103, {{"cast", 50}});
    AddSkill(200101, {{"hit", 10}});
  }
  // The last test installs static loaders, which would otherwise replace the templates for later
  // tests.
  void TearDown() override { GameModuleBattle::ResetForTests(); }

  // The actions are queued in the order given, which matters because the lookups by name look at
  // the first one.
  void AddSkill(int32_t id, std::vector<std::pair<const char*, int32_t>> actions) {
    auto skill = New<CommonAI::Zone::SkillTemplate>(id);
    for (const auto& [name, ms] : actions) {
      auto action = New<CommonAI::Zone::UnitActionData>();
      action->ActionName = CommonLang::Str(name);
      action->TotalTimeMS = ms;
      skill->ActionQueue->Add(action);
    }
    root->Templates().addSkill(skill);
  }

  HalvoCommon::ClientEditorMgr editor;
  Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> root;
  GameModuleBattle module;
};

TEST_F(GameModuleBattleTemplatesTest, SkillLookupsReadTheFirstQueuedActionOrTheWholeQueue) {
  struct Case {
    int32_t id;
    const char* name;  // null: none
    int32_t totalMS;
  };
  // For 100102 the name comes from the first action, but the time is the sum over the queue, 300 +
  // 200 = 500. A skill without actions and an unknown id give the same answer: no name and 0 ms.
  const std::vector<Case> cases = {
      {100102, "hit", 500}, {100103, "cast", 50}, {100101, nullptr, 0}, {999, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto name = module.GetSkillActionName(c.id);
    // A missing name is null, so it is checked before the text is read.
    EXPECT_EQ(name.IsNull(), c.name == nullptr);
    if (c.name != nullptr) {
      EXPECT_EQ(name.str(), c.name);
    }
    EXPECT_EQ(module.GetSkillActionTotalTimeMS(c.id), c.totalMS);
    EXPECT_EQ(module.GetUnitSkillActionData(c.id) == nullptr, c.name == nullptr);
  }
}

TEST_F(GameModuleBattleTemplatesTest, AnActionByNameIsTheFirstSkillOfTheUnitStartingWithIt) {
  auto hit = module.GetUnitSkillActionBySkillName(1001, CommonLang::Str("hit"));
  ASSERT_NE(hit, nullptr);
  // This is the time of the action itself, not the 500 of the whole skill.
  EXPECT_EQ(hit->TotalTimeMS, 300);
  EXPECT_EQ(module.GetUnitSkillActionBySkillName(1001, CommonLang::Str("cast"))->TotalTimeMS, 50);
  EXPECT_EQ(module.GetUnitSkillActionBySkillName(1001, CommonLang::Str("hit2")),
            nullptr);  // not a first action
  EXPECT_EQ(module.GetUnitSkillActionBySkillName(3001, CommonLang::Str("hit")),
            nullptr);  // no skill list

  // An installed source replaces the loaded templates.
  GameModuleBattle::UnitSkillsLoader = [](int32_t) {
    auto ids = New<CommonLang::List<int32_t>>();
    ids->Add(200101);
    return ids;
  };
  EXPECT_EQ(module.GetUnitSkillActionBySkillName(3001, CommonLang::Str("hit"))->TotalTimeMS, 10);
  // The template for 100102 is still in the store and gave 500 before. Getting 0 now shows that a
  // null from the installed loader is final, with no fall back to the store.
  GameModuleBattle::SkillTemplateLoader = [](int32_t) { return nullptr; };
  EXPECT_EQ(module.GetSkillActionTotalTimeMS(100102), 0);
}

}  // namespace
