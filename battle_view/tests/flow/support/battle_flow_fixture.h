/*
 * Runs whole battles against a zone whose course is written down in advance, so a test can say on
 * which frame each stage comes. A test fills Flow().waves before it starts a battle; SetUp has by
 * then installed the factory that makes each zone a FlowTestScene, and that scene reads the script
 * and writes its counters back. The script is one object shared by the process, so SetUp clears it
 * for each test. Battles start through a BattleMain or straight from Make, and RunUntil steps the
 * runtime until the awaited state is reached.
 */
#pragma once

// The fixture of the whole-battle tests: a scripted zone, the real zone
// mirror and display wrappers, a recording view, the keyed routines of an
// engine runtime (frames of 1/32 s at a frame-rate target of 30).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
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
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_view/display_wrapper_port_install.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"

namespace BattleFlowTesting {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::StageState;
using HalvoCommon::Testing::Line;
using ResultType = GameModuleBattle::BattleResultType;

// 1/32 is exact in binary floating point, so adding up frame times brings in no rounding drift.
constexpr float kFrame = 1.0f / 32;

// One wave of the scripted zone: Formate on its first shown frame, Guard
// on its second, and on `endAt` the wave is decided: GotoNext and IntoNext
// when a further wave follows, else the battle is over with `win`.
struct WaveScript {
  // These defaults also serve any wave beyond the end of the script: decided on frame 6 and won.
  int32_t endAt = 6;
  bool win = true;
};
struct FlowScript {
  std::vector<WaveScript> waves;
  int32_t zonesMade = 0;
  // Counts the frames of Update alone; the headless UpdateReport leaves it as it is.
  int32_t shownFrames = 0;
  std::vector<int32_t> timeOutsAt;  // the wave frame of each time-out
};
// The zones are made deep inside the battle code and cannot be handed a fixture, so they reach the
// script through this function. Being inline, it gives all test files of the program the same
// object.
inline FlowScript& Flow() {
  static FlowScript script;
  return script;
}

class FlowTestScene : public HalvoCommon::Testing::PlayTestScene {
 public:
  FlowTestScene(TemplateManager* templates, CommonAI::Zone::Instance::InstanceZoneListener* listener,
                const Ref<SceneData>& data, int32_t seed)
      : PlayTestScene(templates, listener, data, seed) {
    // Counted in the constructor, so a test can tell a battle that was merely prepared from one
    // that really got its zone.
    ++Flow().zonesMade;
  }

  // Moves on to the next script entry and restarts the frame count. `wave` begins at 0, so the
  // first call selects waves[1], whose endAt then counts from that wave's own first frame.
  void SetNextBattleFormation(Ref<HalvoCommon::Formation> visit, bool isHomeAuto, bool canContinue) override {
    ++wave;
    waveFrames = 0;
    PlayTestScene::SetNextBattleFormation(visit, isHomeAuto, canContinue);
  }

  // Queues the scripted events ahead of the base step. With endAt 6, frame 1 brings Formate, frame
  // 2 Guard, and frame 6 the decision.
  void Update(int32_t intervalMS) override {
    ++waveFrames;
    ++Flow().shownFrames;
    const auto& waves = Flow().waves;
    // The index is checked against the size first, so an empty or short script falls back to the
    // default wave.
    const WaveScript w = static_cast<size_t>(wave) < waves.size() ? waves[static_cast<size_t>(wave)] : WaveScript{};
    if (waveFrames == 1) queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::Formate));
    if (waveFrames == 2) {
      state = StageState::Guard;
      queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::Guard));
    }
    // Tested for equality, so a wave is decided at most once. An endAt of 100000 lies far beyond
    // the 600 frames of RunUntil and stands for a wave that does not end by itself.
    if (waveFrames == w.endAt) {
      // While a further wave can follow, the wave's `win` is not read; it counts only where the
      // battle ends.
      if (Switch().CanContinue) {
        queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::GotoNext));
        queueEvent(New<HalvoCommon::HalvoStageEvent>(StageState::IntoNext));
      } else if (!IsBattleOver) {
        IsBattleOver = true;
        SendGameOverEvent();
        Result()->isWin = w.win;
      }
    }
    PlayTestScene::Update(intervalMS);
  }

  // The headless road steps the same script: Guard from the second frame.
  void UpdateReport(int32_t intervalMS) override {
    // Shares waveFrames with the shown road, so time-outs of both kinds are recorded on the same
    // scale. It queues no events and ignores endAt, so the script does not end a headless battle.
    ++waveFrames;
    if (waveFrames == 2) state = StageState::Guard;
    PlayTestScene::UpdateReport(intervalMS);
  }

  void TimeOut() override {
    // Notes the frame before the base class acts on the time-out. With a limit of one second, a
    // shown battle gives 32 and a headless one 33.
    Flow().timeOutsAt.push_back(waveFrames);
    PlayTestScene::TimeOut();
  }

  int32_t wave = 0;
  int32_t waveFrames = 0;
};

// Replaces just the making of the scene; the rest of the zone set-up stays that of
// HalvoZoneFactory.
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
  // Zero means the callback has not been heard yet, which is what tests wait on. isSkip starts as
  // true and atTime as -1, so a callback that passes false or a real time leaves a visible change.
  int32_t calls = 0;
  int64_t battleId = 0;
  ResultType result = ResultType::TypeNone;
  std::string md5;
  bool isSkip = true;
  float atTime = -1;
};

class BattleFlowFixture : public ::testing::Test {
 protected:
  // Starts the player's own home formation (role 5) against a role of
  // id 9 on `on`.
  void StartRoleBattle(BattleMain& on, int64_t battleId, bool showUI) {
    // The user id must match the role id given to `left` below, as that match makes the formation
    // the player's own.
    DataMain::userID = 5;
    auto left = Line({1});
    left->RoleView = New<HalvoCommon::HalvoRoleView>();
    left->RoleView->ID = 5;
    auto right = Enemies({Line({3})});
    (*right)[0]->RoleView = New<HalvoCommon::HalvoRoleView>();
    (*right)[0]->RoleView->ID = 9;
    on.StartBattleAsync(7, battleId, 99, left, right, Stages({9001}), nullptr, nullptr, 0, showUI, 1.0f, false,
                        "title", false, nullptr, false, true, false);
  }
  void SetUp() override {
    // Clears what the previous test left in the shared script, including its counters.
    Flow() = FlowScript{};
    // Set ahead of everything that could make a zone, so that no battle gets an unscripted one.
    TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<FlowTestFactory>());
    root = New<EditorTemplates>(CommonLang::Str(""), &TemplateManager::MessageCodec());
    mgr.EditorTemplates = root;
    mgr.Templates = &root->Templates();
    // The formations of the tests refer to units by these ids, 1 and 2 at home and 3 and 4 as
    // enemies.
    for (int32_t id = 1; id <= 4; ++id)
      root->Templates().addUnit(CommonAI::Zone::testing::UnitBuilder(id).Name("unit").HP(100).Build());
    for (int32_t id : {9001, 9002}) {
      auto scene = HalvoCommon::Testing::PlaySceneData(0, id);
      root->Templates().addSceneData(scene);
      scenes[id] = scene;
    }
    // The mirror loads its scene through the editor data, served here.
    root->loadScene = [this](const CommonLang::Str& file) -> Ref<CommonLang::Stream> {
      // A scene is found when its id occurs anywhere in the file name. 9001 and 9002 are equally
      // long, so neither can be taken for the other.
      for (const auto& [id, scene] : scenes) {
        if (file.view().find(std::to_string(id)) == std::string_view::npos) continue;
        // Written out afresh on each load, so a change a test makes to scenes[9001] before
        // starting, such as a shorter time limit, reaches the mirror too.
        auto bytes = EditorTemplates::DataToBin(scene, &TemplateManager::MessageCodec());
        return New<CommonLang::MemoryStream>(std::span<const uint8_t>(bytes->data(), bytes->Length()));
      }
      return nullptr;
    };
    CoroutineMgr::RegisterType(runtime.Registry());
    routines = runtime.CreateObject("Routines");
    routines->AddComponent<CoroutineMgr>();
    runtime.SetTargetFrameRate(30);
    // The pool is static, so plays left there by an earlier test would upset the counts and the
    // reuse checks.
    BattlePlay::ClearPool();
    InstallRecordingViews();
    RegisterDisplayWrapperPort();
    BattleMain::BattleCamera = false;
    // Both callbacks capture this fixture and are static, which is why TearDown empties them.
    DataTools::FinishBattleInForeground = [this](int64_t id) { foreground.push_back(id); };
    DataTools::FinishBattleInBackgound = [this](int64_t id, std::string md5) { background.emplace_back(id, md5); };
  }
  // Ends the battles while the runtime and the templates they use are still alive, and only then
  // empties the pool and the static hooks.
  void TearDown() override {
    controls.clear();
    for (const auto& control : host.StartedBattles()) control->StopBattle();
    BattlePlay::ClearPool();
    BattleMain::CreateBattleObject = nullptr;
    DataTools::FinishBattleInForeground = nullptr;
    DataTools::FinishBattleInBackgound = nullptr;
  }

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
  // The callback keeps a reference to `finish`, so the caller's object has to live for as long as
  // the control can still report.
  BattleControl& Make(int64_t battleId, bool visible, Finish& finish) {
    // The vector owns the controls through pointers, so a reference returned earlier stays valid
    // when a later call makes the vector grow.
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
    // The first wave goes over to the second on its frame 6; the second is decided on its own
    // frame 5, because the count restarts with each wave.
    Flow().waves = {{6, true}, {5, true}};
    auto& control = Make(battleId, false, finish);
    control.StartLocalBattle(Line({1, 2}), Enemies({Line({3}), Line({4})}), Stages({9001, 9002}));
    return control;
  }
  // Steps frames until `done` holds; false when 600 frames did not do.
  bool RunUntil(const std::function<bool()>& done) {
    for (int32_t i = 0; i < 600; ++i) {
      if (done()) return true;
      runtime.Step(kFrame);
    }
    return done();
  }
  // Uses at(), so asking for a view that was not made throws instead of reading past the end.
  static RecordingBattleView& View(size_t i = 0) { return *RecordingBattleView::Made().at(i); }

  // Declared first and therefore destroyed last, after the host, the controls and the handles that
  // depend on it.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> routines;
  BattleMain host;
  HalvoCommon::ClientEditorMgr mgr;
  Ref<EditorTemplates> root;
  std::map<int32_t, Ref<SceneData>> scenes;
  std::vector<int64_t> foreground;
  std::vector<std::pair<int64_t, std::string>> background;
  std::vector<std::unique_ptr<BattleControl>> controls;
};

}  // namespace BattleFlowTesting
