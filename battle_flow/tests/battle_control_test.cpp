// Whole client battles stepped frame by frame: a scripted zone, the real
// zone mirror and display wrappers, a recording view, the keyed routines
// of an engine runtime (frames of 1/32 s at a frame-rate target of 30).

#include "battle_flow/battle_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/testing/recording_battle_view.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_play/tests/kit/formations.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_view/display_wrapper_port_install.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"

namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::StageState;
using HalvoCommon::Testing::Line;
using ResultType = GameModuleBattle::BattleResultType;

// 1/32 is exact in binary, so adding up frame times brings in no rounding error.
constexpr float kFrame = 1.0f / 32;

// One wave of the scripted zone: Formate on its first shown frame, Guard
// on its second, and on `endAt` the wave is decided: GotoNext and IntoNext
// when a further wave follows, else the battle is over with `win`.
struct WaveScript {
  // Counted in shown frames of this wave, the first being 1. It has to be above 2 for Formate and
  // Guard to come before the end.
  int32_t endAt = 6;
  // Read only when no further wave follows; an earlier wave just moves on.
  bool win = true;
};
// The channel between a test and the zone it never creates itself: the test writes `waves`, the
// scene reads them and writes the two counters.
struct FlowScript {
  std::vector<WaveScript> waves;
  int32_t zonesMade = 0;
  int32_t shownFrames = 0;
};
// A function-local static, so it outlives each test; SetUp assigns a fresh script to it.
FlowScript& Flow() {
  static FlowScript script;
  return script;
}

// A zone scene that fights nothing out but follows the script. Update counts the frames of the
// current wave and queues the stage events that drive the control, and SetNextBattleFormation
// moves on to the next script entry.
class FlowTestScene : public HalvoCommon::Testing::PlayTestScene {
 public:
  FlowTestScene(TemplateManager* templates, CommonAI::Zone::Instance::InstanceZoneListener* listener,
                const Ref<SceneData>& data, int32_t seed)
      : PlayTestScene(templates, listener, data, seed) {
    // Counts scenes, not waves, so a test can tell a continued zone from a new one.
    ++Flow().zonesMade;
  }

  void SetNextBattleFormation(Ref<HalvoCommon::Formation> visit, bool isHomeAuto, bool canContinue) override {
    // The index and the frame count move together, so the next Update reads the new wave's entry
    // and starts again at frame 1.
    ++wave;
    waveFrames = 0;
    PlayTestScene::SetNextBattleFormation(visit, isHomeAuto, canContinue);
  }

  void Update(int32_t intervalMS) override {
    ++waveFrames;
    ++Flow().shownFrames;
    const auto& waves = Flow().waves;
    // A wave past the end of the script gets the defaults: it ends on frame 6 with a win. Tests
    // that leave `waves` empty rely on this.
    const WaveScript w = static_cast<size_t>(wave) < waves.size() ? waves[static_cast<size_t>(wave)] : WaveScript{};
    if (waveFrames == 1) queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::Formate));
    if (waveFrames == 2) {
      state = StageState::Guard;
      queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::Guard));
    }
    // Compared for equality, so the end is queued once per wave although later frames keep coming.
    if (waveFrames == w.endAt) {
      if (Switch().CanContinue) {
        queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::GotoNext));
        queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::IntoNext));
      } else if (!IsBattleOver) {
        // Set at once, so the branch above cannot announce the end of the battle twice.
        IsBattleOver = true;
        SendGameOverEvent();
        Result()->isWin = w.win;
      }
    }
    // The base step comes last, so it runs with the state and the events of this frame already in
    // place.
    PlayTestScene::Update(intervalMS);
  }

  int32_t wave = 0;
  int32_t waveFrames = 0;
};

// Puts the scripted scene in place of the one the real factory would build; everything else is
// inherited.
class FlowTestFactory : public HalvoCommon::HalvoZoneFactory {
 public:
  Ref<CommonAI::Zone::ZoneEditor::EditorScene> CreateEditorScene(
      TemplateManager& templates, CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const Ref<SceneData>& data, int32_t randomSeed) override {
    return New<FlowTestScene>(&templates, listener, data, randomSeed);
  }
};

// What the finish callback heard.
struct Finish {
  int32_t calls = 0;
  int64_t battleId = 0;
  ResultType result = ResultType::TypeNone;
  std::string md5;
  // Starts as true, and `atTime` below as -1, so a callback that never ran cannot pass for one
  // that reported an unskipped finish.
  bool isSkip = true;
  float atTime = -1;
};

// Sets up what a client battle needs: templates for units 1 to 4, scenes 9001 and 9002, an engine
// runtime with the routine manager, and recording views. Much of it hangs on static hooks that
// outlive the fixture, so what SetUp installs there TearDown has to take back.
class BattleControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Flow() = FlowScript{};
    TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<FlowTestFactory>());
    root = New<EditorTemplates>(CommonLang::Str(""), &TemplateManager::MessageCodec());
    mgr.EditorTemplates = root;
    mgr.Templates = &root->Templates();
    for (int32_t id = 1; id <= 4; ++id)
      root->Templates().addUnit(CommonAI::Zone::testing::UnitBuilder(id).Name("unit").HP(100).Build());
    // Only these two scenes exist; a stage that names another id, such as 7777, has no scene data.
    for (int32_t id : {9001, 9002}) {
      auto scene = HalvoCommon::Testing::PlaySceneData(0, id);
      root->Templates().addSceneData(scene);
      scenes[id] = scene;
    }
    // The mirror loads its scene through the editor data, served here.
    root->loadScene = [this](const CommonLang::Str& file) -> Ref<CommonLang::Stream> {
      for (const auto& [id, scene] : scenes) {
        // A scene is found by its id appearing anywhere in the file path, so a path containing
        // 9002 gets scene 9002.
        if (file.view().find(std::to_string(id)) == std::string_view::npos) continue;
        // Serialised at each request, with the same codec the editor templates were given, so the
        // mirror reads the scene as it is at that moment.
        auto bytes = EditorTemplates::DataToBin(scene, &TemplateManager::MessageCodec());
        return New<CommonLang::MemoryStream>(std::span<const uint8_t>(bytes->data(), bytes->Length()));
      }
      return nullptr;
    };
    // The views finish loading in a routine on this manager; without the component no view would
    // become ready and no battle would step.
    CoroutineMgr::RegisterType(runtime.Registry());
    routines = runtime.CreateObject("Routines");
    routines->AddComponent<CoroutineMgr>();
    runtime.SetTargetFrameRate(30);
    // The pool is static too. A play left over from an earlier test could be handed out again,
    // with its old view, and Made() would then miss it.
    BattlePlay::ClearPool();
    InstallRecordingViews();
    RegisterDisplayWrapperPort();
    BattleMain::BattleCamera = false;
    // The two hooks write to separate lists, so a test can tell by which of the two ways a battle
    // reported its finish.
    DataTools::FinishBattleInForeground = [this](int64_t id) { foreground.push_back(id); };
    DataTools::FinishBattleInBackgound = [this](int64_t id, std::string md5) { background.emplace_back(id, md5); };
  }
  void TearDown() override {
    // Controls go first, while the hooks they may call are still set. The hooks are cleared
    // afterwards because they capture this fixture and would otherwise point to a dead one.
    controls.clear();
    BattlePlay::ClearPool();
    BattleMain::CreateBattleObject = nullptr;
    DataTools::FinishBattleInForeground = nullptr;
    DataTools::FinishBattleInBackgound = nullptr;
  }

  // Makes one stage per id, in wave order, named after the id so that a test can recognise the
  // name in the zone's data.
  Ref<BattleControl::StageSceneList> Stages(std::vector<int32_t> ids) {
    auto list = New<BattleControl::StageSceneList>();
    for (int32_t id : ids) {
      auto stage = New<HalvoCommon::StageScene>();
      stage->templateID = id;
      stage->stageName = "stage " + std::to_string(id);
      list->Add(stage);
    }
    return list;
  }
  Ref<BattleControl::FormationList> Enemies(std::vector<Ref<HalvoCommon::Formation>> formations) {
    auto list = New<BattleControl::FormationList>();
    for (auto& f : formations) list->Add(f);
    return list;
  }
  // The callback holds `finish` by reference, so the Finish must live for as long as the control
  // can still end. Controls are kept by unique_ptr, which keeps the returned reference valid when
  // the vector grows.
  BattleControl& Make(int64_t battleId, bool visible, Finish& finish) {
    controls.push_back(std::make_unique<BattleControl>(
        7, battleId, 99, 1, [this, &finish](int64_t id, ResultType type, const std::string& md5,
                                            const Ref<BattleControl::RemainHpMap>&,
                                            const Ref<BattleControl::RemainHpMap>&,
                                            const Ref<GameFormationStatistic>&,
                                            const Ref<GameFormationStatistic>&, bool isSkip) {
          ++finish.calls;
          finish.battleId = id;
          finish.result = type;
          finish.md5 = md5;
          finish.isSkip = isSkip;
          finish.atTime = runtime.Time();
        },
        nullptr, CommonLang::Str("title"), visible, true));
    return *controls.back();
  }
  // A background battle: home templates 1 and 2 against 3, then against 4.
  BattleControl& StartTwoWaves(int64_t battleId, Finish& finish) {
    // The first wave ends on its sixth shown frame, the second on its fifth.
    Flow().waves = {{6, true}, {5, true}};
    auto& control = Make(battleId, false, finish);
    control.StartLocalBattle(Line({1, 2}), Enemies({Line({3}), Line({4})}), Stages({9001, 9002}));
    return control;
  }
  // Steps frames until `done` holds; false when 600 frames did not do.
  bool RunUntil(const std::function<bool()>& done) {
    // 600 frames are 18.75 s of engine time. `done` is asked before every step, so a predicate can
    // also sample state once a frame.
    for (int32_t i = 0; i < 600; ++i) {
      if (done()) return true;
      runtime.Step(kFrame);
    }
    // Asked once more, as the last step may have been the one that did it.
    return done();
  }
  // Uses at(), so a test whose battle made no view gets an exception instead of reading past the
  // end.
  static RecordingBattleView& View(size_t i = 0) { return *RecordingBattleView::Made().at(i); }

  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> routines;
  BattleMain host;
  HalvoCommon::ClientEditorMgr mgr;
  Ref<EditorTemplates> root;
  std::map<int32_t, Ref<SceneData>> scenes;
  std::vector<int64_t> foreground;
  std::vector<std::pair<int64_t, std::string>> background;
  // Declared last and so destroyed first, before the host, the templates and the runtime that the
  // controls work with.
  std::vector<std::unique_ptr<BattleControl>> controls;
};

TEST_F(BattleControlTest, TwoWavesRunInOneZoneAndStoreADigestEach) {
  Finish finish;
  std::vector<std::string> gotoNext;
  auto& control = StartTwoWaves(41, finish);
  control.HandlerBattleToGotoNext = [&](int32_t progress) {
    // Reads the digest inside the hook, which shows that wave 0 is already stored when the hook
    // runs; at() would throw if it were not.
    gotoNext.push_back(std::to_string(progress) + ":" + control.ReportMD5.at(0));
  };
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));

  EXPECT_EQ(Flow().zonesMade, 1);  // the second wave continues the zone
  // Progress counts from zero, so 1 is the second wave.
  EXPECT_EQ(control.Progress, 1);
  ASSERT_EQ(control.ReportMD5.size(), 2u);
  EXPECT_FALSE(control.ReportMD5[0].empty());
  EXPECT_FALSE(control.ReportMD5[1].empty());
  EXPECT_NE(control.ReportMD5[0], control.ReportMD5[1]);
  EXPECT_EQ(gotoNext, std::vector<std::string>{"0:" + control.ReportMD5[0]});
  EXPECT_EQ(finish.calls, 1);
  EXPECT_EQ(finish.battleId, 41);
  // The finish carries the digest of the last wave, not the first one or a mix of both.
  EXPECT_EQ(finish.md5, control.ReportMD5[1]);
  EXPECT_FALSE(finish.isSkip);
  EXPECT_EQ(background, (std::vector<std::pair<int64_t, std::string>>{{41, control.ReportMD5[1]}}));
  EXPECT_TRUE(foreground.empty());
  // Every zone step was followed by one view step of 33 ms, 1000 / 30.
  ASSERT_EQ(RecordingBattleView::Made().size(), 1u);
  EXPECT_EQ(View().Steps(), control.StepCount());
  EXPECT_EQ(View().Count("UpdateByCoroutine 33 33"), View().Steps());
  // Every unit that got a render unit had its HP reported to the view.
  EXPECT_GT(View().Count("AppendRenderUnit"), 2);
  EXPECT_EQ(View().Count("OnUnitHpChanged"), View().Count("AppendRenderUnit"));
  // An ended battle keeps stepping its view until it is stopped.
  const int32_t steps = View().Steps();
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  EXPECT_GT(View().Steps(), steps);
  control.StopBattle();
  // Stopping takes the battle off the host's list and returns its play to the pool, while the
  // control itself still belongs to the fixture.
  EXPECT_TRUE(host.AllBattles().empty());
  EXPECT_EQ(BattlePlay::PoolCount(BattlePlay::BattleSceneType_Normal, ""), 1);
}

TEST_F(BattleControlTest, StageSceneDataGoesIntoTheBattlesOwnCopy) {
  Finish finish;
  Flow().waves = {{4, true}};
  auto& control = Make(42, false, finish);
  auto stages = Stages({9001});
  (*stages)[0]->backFileName = "bg_forest";
  (*stages)[0]->bgm = "music_forest";
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), stages);
  ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));

  // The view gets the stage's bare file name with the folder put in front.
  EXPECT_EQ(View().Count("SetBackGround Image/BattleScene/bg_forest"), 1);
  EXPECT_EQ(View().Count("PlayBGM music_forest"), 1);
  // This is the template every battle on scene 9001 starts from. If the stage's background, music
  // or name were written into it, they would leak into the next battle, so it must still be empty
  // here and keep its name "test".
  const auto& shared = scenes[9001];
  EXPECT_TRUE(shared->FileName.IsNullOrEmpty());
  EXPECT_TRUE(shared->BGM.IsNullOrEmpty());
  auto prop = std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(shared->Properties);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(std::string(prop->sceneName.view()), "test");
  auto zoneProp = std::dynamic_pointer_cast<HalvoCommon::HalvoSceneProp>(
      control.BattlePlay->HalvoBattlePlay()->Scene()->Data()->Properties);
  EXPECT_EQ(std::string(zoneProp->sceneName.view()), "stage 9001");
}

// The result decision and the finish path, 1.0 s of engine time after the
// zone's battle-over event.
TEST_F(BattleControlTest, FinishDecidesTheResultOneSecondAfterBattleOver) {
  struct Row {
    bool win;
    bool withHook;
    ResultType hookAnswer;
    bool visible;
    bool shown;  // the host's shown battle
    ResultType expected;
    bool foreground;
  };
  // The second row has the hook overrule a won zone with a draw. The third is the host's shown
  // battle and so finishes in the foreground. The fourth has no hook, so the type stays TypeNone
  // and the zone's win stands; it is visible, but not the host's shown battle, and finishes in the
  // background.
  const Row rows[] = {
      {true, true, ResultType::TypeWin, false, false, ResultType::TypeWin, false},
      {true, true, ResultType::TypeDraw, false, false, ResultType::TypeDraw, false},
      {false, true, ResultType::TypeLose, true, true, ResultType::TypeLose, true},
      {true, false, ResultType::TypeNone, true, false, ResultType::TypeNone, false},
  };
  int64_t id = 100;
  for (const auto& row : rows) {
    // Taken before `++id` below, so a failure traced as 100 belongs to battle 101.
    SCOPED_TRACE(id);
    foreground.clear();
    background.clear();
    Flow().waves = {{4, row.win}};
    Finish finish;
    auto& control = Make(++id, row.visible, finish);
    bool heard = false;
    if (row.withHook)
      control.SetGetBattleResult([&](int32_t funcId, const Ref<BattleControl::RemainHpMap>& home,
                                     const Ref<BattleControl::RemainHpMap>&, bool won) {
        // Becomes true only if every argument is right: the function id 7 given in Make, the
        // zone's own outcome, and one HP entry for the single home unit.
        heard = funcId == 7 && won == row.win && home != nullptr && home->Count() == 1;
        return row.hookAnswer;
      });
    if (row.shown) host.CurrentShowBattle = &control;
    control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
    float overAt = -1;
    ASSERT_TRUE(RunUntil([&] {
      // The first frame on which Result exists stands for the moment the battle ended; later
      // frames leave it alone.
      if (overAt < 0 && control.Result != nullptr) overAt = runtime.Time();
      return finish.calls > 0;
    }));
    EXPECT_EQ(heard, row.withHook);
    EXPECT_EQ(finish.result, row.expected);
    EXPECT_EQ(control.ResultType, row.expected);
    // With a hook only TypeWin counts as a win, so the draw turns the zone's win into false.
    // Without one the zone's value is kept.
    EXPECT_EQ(control.Result->isWin, row.withHook ? row.expected == ResultType::TypeWin : row.win);
    // Both times are sampled on frame borders, so the one second may measure anything from 0.96875
    // to 1.0625.
    EXPECT_GE(finish.atTime - overAt, 1.0f - kFrame);
    EXPECT_LE(finish.atTime - overAt, 1.0f + 2 * kFrame);
    EXPECT_EQ(foreground.size(), row.foreground ? 1u : 0u);
    EXPECT_EQ(background.size(), row.foreground ? 0u : 1u);
    // A finished battle is not over yet: it can still be paused, and IsOver waits for the stop.
    EXPECT_TRUE(control.Pause());
    EXPECT_FALSE(control.IsOver);
    control.StopBattle();
    // The host is shared by all rows, so the shown battle is taken back before the next one.
    host.CurrentShowBattle = nullptr;
  }
}

// A throw in any view-side handler is logged and the zone step completes:
// the battle ends as it does with a sound view, with the same digest.
TEST_F(BattleControlTest, AThrowingViewLeavesTheZoneStepWhole) {
  // The first run has a view that does not throw; its digest and frame count are the measure for
  // the failing ones.
  Finish clean;
  StartTwoWaves(51, clean);
  ASSERT_TRUE(RunUntil([&] { return clean.calls > 0; }));
  const int32_t cleanFrames = Flow().shownFrames;

  for (const char* call : {"AppendRenderUnit", "OnUnitHpChanged", "UpdateByCoroutine", "OnGameOverEvent",
                           "SetBackGround"}) {
    SCOPED_TRACE(call);
    controls.clear();
    // Emptied so that the next battle has to build a view through the factory below, rather than
    // get a pooled one that does not throw.
    BattlePlay::ClearPool();
    // StartTwoWaves sets the waves again but not the counters, and the frame count is compared for
    // each run.
    Flow().shownFrames = 0;
    const std::string name = call;
    // `name` is captured by value because the factory stays installed after this round's string is
    // gone.
    BattleMain::CreateBattleObject = [name](int32_t sceneType) -> std::shared_ptr<BaseBattleObject> {
      auto view = std::make_shared<RecordingBattleView>(sceneType);
      view->throwOn.insert(name);
      RecordingBattleView::Made().push_back(view);
      return view;
    };
    // Opened anew each round, ahead of the battle, so a line found below comes from this round's
    // failure.
    Platform::Engine::LogCapture log;
    Finish finish;
    StartTwoWaves(52, finish);
    ASSERT_TRUE(RunUntil([&] { return finish.calls > 0; }));
    // The battles have different ids, 51 and 52, so equal digests also show that the id does not
    // enter the digest.
    EXPECT_EQ(finish.md5, clean.md5);
    EXPECT_EQ(Flow().shownFrames, cleanFrames);
    bool logged = false;
    for (const auto& line : log.Lines()) logged = logged || line.find("view failure in " + name) != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST_F(BattleControlTest, AWaveWithoutSceneDataEndsTheBattle) {
  Platform::Engine::LogCapture log;
  Finish finish;
  auto& control = Make(61, false, finish);
  // The scene id is not among the templates, so the battle fails when its wave is to be set up.
  // The control then has to finish and unregister by itself, as nobody stops it here.
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({7777}));
  for (int32_t i = 0; i < 5; ++i) runtime.Step(kFrame);
  EXPECT_EQ(finish.calls, 1);
  EXPECT_EQ(finish.result, ResultType::TypeNone);
  EXPECT_EQ(finish.md5, "");
  EXPECT_TRUE(control.IsOver);
  EXPECT_TRUE(host.AllBattles().empty());
  // The stepping routine must go as well, or it would keep running for a battle the host no longer
  // knows.
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(control.Key()));
  bool named = false;
  for (const auto& line : log.Lines()) named = named || line.find("templateID = 7777") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(Flow().zonesMade, 0);
}

// Every stop path unregisters the control, with a play or without one.
TEST_F(BattleControlTest, EveryStopUnregisters) {
  const std::vector<std::pair<const char*, std::function<void(BattleControl&)>>> stops = {
      {"StopBattle", [](BattleControl& c) { c.StopBattle(); }},
      {"BattleQuit", [](BattleControl& c) { c.BattleQuit(false); }},
      {"BattleQuitInBackground", [](BattleControl& c) { c.BattleQuitInBackground(); }},
  };
  int64_t id = 70;
  // In the first round the stop comes right after the start, before a frame has run. In the second
  // it waits until the play exists, so there is something to tear down.
  for (const bool withPlay : {false, true}) {
    for (const auto& [name, stop] : stops) {
      SCOPED_TRACE(std::string(name) + (withPlay ? " with a play" : " without a play"));
      Finish finish;
      // Each combination gets a new id, 71 to 76, so a battle left registered by one cannot hide
      // behind the next.
      auto& control = Make(++id, false, finish);
      control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
      ASSERT_EQ(host.GetBattle(id), &control);
        if (withPlay) {
        ASSERT_TRUE(RunUntil([&] { return control.BattlePlay != nullptr; }));
      }
      stop(control);
      EXPECT_TRUE(control.IsOver);
      EXPECT_EQ(host.GetBattle(id), nullptr);
      EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(control.Key()));
      EXPECT_EQ(control.BattlePlay, nullptr);
    }
  }
}

// A battle that is not ready runs no steps, and they are not made up; a
// shown battle only prepared does not advance until registered.
TEST_F(BattleControlTest, SteppingBeginsWhenRegisteredAndReady) {
  Finish finish;
  // A wave of 1000 frames cannot end while the test is looking.
  Flow().waves = {{1000, true}};
  auto& control = Make(81, true, finish);
  // SetLocalBattle only hands over the data; ten frames pass without a zone being made until
  // StartPlay.
  control.SetLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  for (int32_t i = 0; i < 10; ++i) runtime.Step(kFrame);
  EXPECT_EQ(Flow().zonesMade, 0);
  control.StartPlay();
  ASSERT_TRUE(RunUntil([&] { return control.StepCount() > 0; }));
  // At a target of 30 a frame runs one step once the accumulator is past
  // its first: never two, although frames went by while the view loaded.
  const int64_t before = control.StepCount();
  runtime.Step(kFrame);
  EXPECT_EQ(control.StepCount() - before, 1);
  EXPECT_TRUE(BattleMain::BattleCamera);  // a battle in the foreground runs
}

TEST_F(BattleControlTest, SlowDownKeepsTheViewSpeedUntilItEnds) {
  Finish finish;
  Flow().waves = {{1000, true}};
  auto& control = Make(91, false, finish);
  control.StartLocalBattle(Line({1}), Enemies({Line({3})}), Stages({9001}));
  // The time scale is read back from the view, so the play has to be ready first.
  ASSERT_TRUE(RunUntil([&] { return control.BattlePlay != nullptr && control.BattlePlay->IsReady(); }));
  control.StartUnitFeatureSkillTimeScale(0.5f);
  EXPECT_FLOAT_EQ(View().TimeScale(), 0.5f);
  // During the slow-down the new speed is kept by the control but not passed to the view, which
  // gets it when the slow-down finishes.
  control.SetTimeScale(2.0f);
  EXPECT_FLOAT_EQ(control.TimeScale(), 2.0f);
  EXPECT_FLOAT_EQ(View().TimeScale(), 0.5f);
  const int64_t before = control.StepCount();
  for (int32_t i = 0; i < 10; ++i) runtime.Step(kFrame);
  // The bound tells the speeds apart: ten frames make about 20 steps at scale 2, but only about 5
  // at the slowed 0.5.
  EXPECT_GE(control.StepCount() - before, 19);  // about two steps a frame at once
  control.FinishUnitFeatureSkillTimeSale();
  EXPECT_FLOAT_EQ(View().TimeScale(), 2.0f);
}

// Needs no fixture: these queries work on a control that was never started, without a host or
// runtime.
TEST(BattleControlQueryTest, CountdownAndFormationOrder) {
  BattleControl control(1, 2, 3, nullptr, 4, true);
  control.SetTotalTime(0);
  EXPECT_EQ(control.CD(), 0);
  EXPECT_TRUE(control.IsInfiniteDuration());
  control.SetTotalTime(90);
  EXPECT_EQ(control.CD(), 90);

  auto enemies = New<BattleControl::FormationList>();
  // The indexes are out of order on purpose. Index 2 is at position 0, index 0 at position 1 and
  // index 5 at position 2, so an index returned as its own position would fail.
  for (int32_t index : {2, 0, 5}) {
    auto f = Line({3});
    f->Index = index;
    enemies->Add(f);
  }
  control.SetLocalBattle(Line({1}), enemies, New<BattleControl::StageSceneList>());
  // An index at or past the count gives the last position; one that no
  // formation has gives 0.
  const std::pair<int32_t, int32_t> rows[] = {{0, 1}, {2, 0}, {3, 2}, {5, 2}, {1, 0}, {-1, 0}};
  for (const auto& [index, order] : rows) EXPECT_EQ(control.GetVisitFormationOrder(index), order) << index;
  EXPECT_EQ(control.VisitFormationLength(), 3);
}

}  // namespace
