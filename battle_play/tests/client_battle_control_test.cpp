/*
 * Drives a client battle controller through local stages and report replays and checks what it
 * builds, passes on, logs and drops. SetUp installs a factory that makes the battle zones scripted
 * ones; static frame numbers steer them, because a test can't reach a zone before it exists, and
 * what they see goes into one static log that outlives them. A test sets the script and its
 * callbacks, starts a battle, steps it with Update and reads the controller, the mirror layer and
 * the captured log. The replay test records such a battle, gzips it and hands it over as text.
 */
#include "battle_play/client_battle_control.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/io/gzip_stream.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "battle_play/client_battle_play.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/game_client_spell.h"
#include "battle_play/game_client_unit.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_play/tests/kit/formations.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/word_reports.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/units/instance_unit.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/record/battle_recorder.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonAIClient::ZoneLayer;
using CommonAIClient::ZoneUnit;
using CommonLang::New;
using CommonLang::Ref;
using Testing::DebugLogCapture;

// What the stage zones of a test saw, across the zones the controller
// builds and drops.
struct SceneLog {
  std::vector<bool> canContinue;
  std::vector<std::pair<bool, uint8_t>> autoActions;
  std::vector<bool> addMpActions;
  std::vector<uint32_t> bigSkillActions;
};
// The log lives for the whole process, so SetUp assigns a fresh one before each test.
SceneLog& Seen() {
  static SceneLog log;
  return log;
}

// A scripted stage zone for shown stepping: on its shown frames it
// announces Formate (1st), Guard (2nd) and, when asked, IntoNext; on
// `hitAt` every unit loses ten times its template id in HP.
class ControlTestScene : public Testing::PlayTestScene {
 public:
  ControlTestScene(TemplateManager* templates,
                   CommonAI::Zone::Instance::InstanceZoneListener* listener,
                   const Ref<SceneData>& data, int32_t seed)
      : PlayTestScene(templates, listener, data, seed) {
    // Hooked in the constructor, so no action can come before it. The handler captures nothing and
    // writes only to the static log, so it doesn't depend on how long this zone lives.
    OnHandleAction().Add(
        [](CommonAI::Zone::Instance::InstanceZone&, CommonAI::Zone::Action& action) {
          if (auto* a = dynamic_cast<HalvoAutoAction*>(&action))
            Seen().autoActions.emplace_back(a->isAuto, a->force);
          if (auto* a = dynamic_cast<HalvoAddMpAction*>(&action))
            Seen().addMpActions.push_back(a->IsOur);
          if (auto* a = dynamic_cast<HalvoLaunchConSkillAction*>(&action))
            Seen().bigSkillActions.push_back(a->UnitID);
        });
  }

  // Frames are counted from 1, so -1 switches a step off. SetUp puts all three values back, since
  // they would otherwise carry over into the next test.
  static inline int32_t intoNextAt = -1;
  static inline int32_t hitAt = -1;
  static inline int32_t failAt = -1;

  void InitFirstFormations(Ref<Formation> home, Ref<Formation> visit, bool isHomeAuto,
                           bool canContinue) override {
    Seen().canContinue.push_back(canContinue);
    PlayTestScene::InitFirstFormations(home, visit, isHomeAuto, canContinue);
  }

  // Queued before the tick, so the tick delivers them.
  void Update(int32_t intervalMS) override {
    // Counted before the failure check, so a failing frame still has its number and the script
    // goes on with the next one. The throw also skips whatever that frame would have queued, and
    // its tick: with failAt at 2, Guard is not announced.
    ++shownFrames;
    if (shownFrames == failAt) throw std::runtime_error("scripted shown failure");
    if (shownFrames == 1) queueEvent(New<HalvoStageEvent>(StageState::Formate));
    if (shownFrames == 2) queueEvent(New<HalvoStageEvent>(StageState::Guard));
    if (shownFrames == intoNextAt) queueEvent(New<HalvoStageEvent>(StageState::IntoNext));
    if (shownFrames == hitAt) {
      const auto units = GetAllUnits();
      // Template 1 loses 10 HP, template 2 loses 20 and template 3 loses 30, so each template ends
      // with a value of its own and a mix-up between units would show.
      for (const auto& unit : *units) unit->CurrentHP(unit->CurrentHP() - 10 * unit->Info()->ID);
    }
    PlayTestScene::Update(intervalMS);
  }

  int32_t shownFrames = 0;
};

class ControlTestFactory : public HalvoZoneFactory {
 public:
  Ref<CommonAI::Zone::ZoneEditor::EditorScene> CreateEditorScene(
      TemplateManager& templates, CommonAI::Zone::Instance::InstanceZoneListener* listener,
      const Ref<SceneData>& data, int32_t randomSeed) override {
    return New<ControlTestScene>(&templates, listener, data, randomSeed);
  }
};

// The system has no concrete controller; this one does nothing more.
class TestControl : public ClientBattleControl {
 public:
  void OnStart() override {}
  void OnDispose() override {}
};

using Testing::Line;
using Testing::View;

std::string TypeName(const CommonLang::IMessage& message) {
  return std::string(dynamic_cast<const CommonLang::Object&>(message).GetTypeMeta().Name());
}

class ClientBattleControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen() = SceneLog{};
    ControlTestScene::intoNextAt = -1;
    ControlTestScene::hitAt = -1;
    ControlTestScene::failAt = -1;
    // The factory is process-wide. It has to be in place before a test starts a battle, and
    // TearDown puts the usual test factory back.
    TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<ControlTestFactory>());
    root = New<EditorTemplates>(CommonLang::Str(""), &TemplateManager::MessageCodec());
    mgr.EditorTemplates = root;
    mgr.Templates = &root->Templates();
    for (int32_t id = 1; id <= 4; ++id)
      root->Templates().addUnit(
          CommonAI::Zone::testing::UnitBuilder(id).Name("unit").HP(100).Build());
    for (int32_t id : {9001, 9002, 9003}) {
      auto scene = Testing::PlaySceneData(0, id);
      root->Templates().addSceneData(scene);
      scenes[id] = scene;
    }
    // The mirror loads its scene through the editor data, served here.
    root->loadScene = [this](const CommonLang::Str& file) -> Ref<CommonLang::Stream> {
      for (const auto& [id, scene] : scenes) {
        if (file.view().find(std::to_string(id)) == std::string_view::npos) continue;
        auto bytes = EditorTemplates::DataToBin(scene, &TemplateManager::MessageCodec());
        return New<CommonLang::MemoryStream>(
            std::span<const uint8_t>(bytes->data(), bytes->Length()));
      }
      return nullptr;
    };
  }
  void TearDown() override {
    // The battle is ended first, while the factory that made its zones is still installed.
    control.BattleExit();
    TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<Testing::PlayTestFactory>());
  }

  Ref<ClientBattleControl::StageSceneList> Stages(std::vector<int32_t> ids) {
    auto list = New<ClientBattleControl::StageSceneList>();
    for (int32_t id : ids) {
      auto stage = New<StageScene>();
      stage->templateID = id;
      stage->stageName = "stage " + std::to_string(id);
      list->Add(stage);
    }
    return list;
  }
  Ref<ClientBattleControl::FormationList> Enemies(std::vector<Ref<Formation>> fmts) {
    auto list = New<ClientBattleControl::FormationList>();
    for (auto& f : fmts) list->Add(f);
    return list;
  }
  // One-stage local battle: home templates 1 and 2 against 3.
  void StartOneStage() {
    control.StartLocalPlay(Line({1, 2}), Enemies({Line({3})}), Stages({9001}));
  }
  void Steps(int32_t n) {
    for (int32_t i = 0; i < n; ++i) control.Update();
  }
  // Valid only after an Update has built a stage or StartReplay has made a play; before that
  // BattlePlay is null and this dereferences it.
  ZoneLayer& Layer() { return *control.BattlePlay->battle()->Layer(); }
  ControlTestScene& Zone() {
    auto* play = dynamic_cast<HalvoBattlePlay*>(control.BattlePlay->battle().get());
    return *dynamic_cast<ControlTestScene*>(play->Scene());
  }
  ZoneUnit* MirrorOf(int32_t templateId) {
    for (ZoneUnit* unit : Layer().Units())
      if (unit->TemplateID() == templateId) return unit;
    return nullptr;
  }

  DebugLogCapture log;
  ClientEditorMgr mgr;
  Ref<EditorTemplates> root;
  std::map<int32_t, Ref<SceneData>> scenes;
  // Declared last, so it is destroyed first, while the log, the manager and the templates it works
  // with still exist.
  TestControl control;
};

TEST_F(ClientBattleControlTest, StagesAreBuiltOneByOneAndOnlyTheLastCannotContinue) {
  // StageIndex is the number of stages built so far. The Update that builds a stage also runs its
  // first frame, so with IntoNext on frame 3 the builds fall on updates 1, 4 and 7.
  ControlTestScene::intoNextAt = 3;
  control.StartLocalPlay(Line({1}), Enemies({Line({2}), Line({3}), Line({4})}),
                         Stages({9001, 9002, 9003}));
  EXPECT_EQ(control.StageIndex(), 0);
  EXPECT_FALSE(control.IsPause);
  control.Update();
  EXPECT_EQ(control.StageIndex(), 1);
  EXPECT_EQ(control.StageCount(), 3);
  Steps(2);  // the stage's zone reports IntoNext on its third frame
  EXPECT_TRUE(control.isLocalPlay);
  // Holding the old play keeps it alive after the controller lets it go, so its cleared battle can
  // still be checked.
  const auto first = control.BattlePlay;
  control.Update();
  EXPECT_EQ(control.StageIndex(), 2);
  EXPECT_NE(control.BattlePlay, first);
  EXPECT_EQ(first->battle(), nullptr);  // the previous stage is cleared
  Steps(3);
  EXPECT_EQ(control.StageIndex(), 3);
  EXPECT_EQ(Seen().canContinue, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(scenes[9003]->Properties != nullptr, true);
  EXPECT_EQ(std::dynamic_pointer_cast<HalvoSceneProp>(scenes[9002]->Properties)->sceneName,
            "stage 9002");

  // A zone that goes on past the last stage builds nothing more.
  Steps(3);
  // Updates 8 to 10 are frames 2 to 4 of the last zone. Its IntoNext on frame 3 asks for the stage
  // at zero-based index 3, which doesn't exist: that is logged, and the running battle stays.
  EXPECT_EQ(control.StageIndex(), 3);
  EXPECT_NE(control.BattlePlay->battle(), nullptr);
  const auto errors = log.Texts(LogLevel::Error);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "ClientBattleControl no stage 3 to build"),
            errors.end());

  control.BattleExit();
  EXPECT_TRUE(control.IsPause);
  EXPECT_EQ(control.BattlePlay, nullptr);
  EXPECT_EQ(control.StageIndex(), 0);
}

TEST_F(ClientBattleControlTest, StageEventsMoveTheControllerAndNeverReachThePresentation) {
  std::vector<std::string> received;
  int32_t battleStarts = 0;
  int32_t layerInits = 0;
  int32_t entered = 0;
  control.onReceiveMessage = [&](const Ref<CommonLang::IMessage>& m) {
    received.push_back(TypeName(*m));
  };
  control.onBattleStart = [&] { ++battleStarts; };
  control.onLayerInit = [&](ZoneLayer&) { ++layerInits; };
  control.onObjectEnter = [&](ZoneLayer&, CommonAIClient::ZoneObject&) { ++entered; };
  StartOneStage();
  Steps(4);
  EXPECT_EQ(battleStarts, 1);
  EXPECT_EQ(layerInits, 1);
  EXPECT_EQ(entered, 3);
  EXPECT_EQ(control.BattlePlay->state(), StageState::Guard);
  EXPECT_GE(control.BattlePlay->startCDMS(), 0);
  EXPECT_EQ(control.BattlePlay->PassMS(), 0);
  EXPECT_EQ(control.BattlePlay->GetReportMd5().size(), 32u);
  EXPECT_FALSE(received.empty());
  // The stage events did arrive, as the Guard state shows, but they are used up on the way and not
  // passed on. The formation event, in contrast, gets through once.
  EXPECT_EQ(std::count(received.begin(), received.end(), "HalvoStageEvent"), 0);
  EXPECT_EQ(std::count(received.begin(), received.end(), "HalvoFormationEvent"), 1);
}

TEST_F(ClientBattleControlTest, AFailingStepIsLoggedAndTheNextUpdateGoesOn) {
  ControlTestScene::failAt = 2;
  StartOneStage();
  Steps(3);
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"scripted shown failure"}));
  EXPECT_EQ(Zone().shownFrames, 3);
}

TEST_F(ClientBattleControlTest, ExitingFromAHandlerInTheMiddleOfAStepEndsTheStepFirst) {
  int32_t cleared = 0;
  control.onClear = [&] { ++cleared; };
  int32_t overs = 0;
  control.onBattleOver = [&] { ++overs; };
  control.onReceiveMessage = [&](const Ref<CommonLang::IMessage>& m) {
    // TriggerBattleOver runs here while the play is still handing out messages. Dropping the play
    // at once would pull it away under its own loop, so the exit has to wait for the end of the
    // step; the checks after Update see one over and one clear.
    if (std::dynamic_pointer_cast<HalvoFormationEvent>(m) != nullptr) control.TriggerBattleOver();
  };
  StartOneStage();
  control.Update();
  EXPECT_EQ(control.BattlePlay, nullptr);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(control.IsPause);
  EXPECT_EQ(control.StageIndex(), 0);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ClientBattleControlTest, PausedControllerDoesNotStepAndPauseTellsItsHandler) {
  StartOneStage();
  // Without a handler the pause is logged as an error and still takes hold. It comes before the
  // first Update, so no stage is built while it lasts.
  control.Pause(true);
  const auto errors = log.Texts(LogLevel::Error);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "ClientBattleControl onBattlePause is not set"),
            errors.end());
  EXPECT_TRUE(control.IsPause);
  Steps(3);
  EXPECT_EQ(control.BattlePlay, nullptr);  // the first stage waits for the pause to end

  std::vector<bool> heard;
  control.onBattlePause = [&](bool pause) {
    heard.push_back(pause);
    // A throwing handler must not undo the change of state: the exception ends up in the log and
    // the pause is lifted all the same.
    throw std::runtime_error("view gone");
  };
  control.Pause(false);
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  EXPECT_FALSE(control.IsPause);
  EXPECT_EQ(log.Texts(LogLevel::Error).back(), "view gone");
  control.Update();
  EXPECT_EQ(control.StageIndex(), 1);
}

TEST_F(ClientBattleControlTest, SetOurAutoTogglesAndActionsWithoutABattleAreRefused) {
  // No battle exists yet, so both calls log a refusal and IsOurAuto stays as it was; neither shows
  // up in the zone's record checked below.
  control.SetOurAuto();
  control.AddMPAction(true);
  const auto errors = log.Texts(LogLevel::Error);
  EXPECT_EQ(errors, (std::vector<std::string>{"播放战报不能设置自动战斗", "播放战报不能添加怒气"}));
  EXPECT_FALSE(control.IsOurAuto);

  StartOneStage();
  control.Update();
  control.SetOurAuto();
  // The second call flips the flag back, so the zone hears true and then false, in that order, and
  // the controller ends where it began.
  control.SetOurAuto();
  control.AddMPAction(false);
  control.Update();  // the zone takes actions at its next tick
  EXPECT_EQ(Seen().autoActions, (std::vector<std::pair<bool, uint8_t>>{{true, 0}, {false, 0}}));
  EXPECT_EQ(Seen().addMpActions, (std::vector<bool>{false}));
  EXPECT_FALSE(control.IsOurAuto);
}

TEST_F(ClientBattleControlTest, ClientUnitsComeFromTheFormationSlotsOrAreNewEachTime) {
  Ref<HalvoFormationEvent> formation;
  control.onReceiveMessage = [&](const Ref<CommonLang::IMessage>& m) {
    if (auto f = std::dynamic_pointer_cast<HalvoFormationEvent>(m)) formation = f;
  };
  int32_t formations = 0;
  control.onFormation = [&] { ++formations; };
  StartOneStage();
  Steps(2);
  ASSERT_NE(formation, nullptr);
  // The controller passes the formation on without filling its slots; this call fills them, and
  // GetClientUnit can match against them from here on.
  control.InitFormation(*formation);
  EXPECT_EQ(formations, 1);
  EXPECT_EQ(control.StageName(), "stage 9001");
  ASSERT_EQ(control.OurUnitList.Count(), 2);
  ASSERT_EQ(control.EnemyUnitList.Count(), 1);

  ZoneUnit* second = MirrorOf(2);
  ZoneUnit* enemy = MirrorOf(3);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(enemy, nullptr);
  const auto ours = control.GetClientUnit(*second);
  // Template 2 stands second in the home line, hence slot 1; asking again gives the same object.
  EXPECT_EQ(ours, control.OurUnitList[1]);
  EXPECT_EQ(control.GetClientUnit(*second), ours);
  EXPECT_EQ(ours->DesName, "我方unit(2)");
  const auto theirs = control.GetClientUnit(*enemy);
  EXPECT_EQ(theirs, control.EnemyUnitList[0]);
  EXPECT_EQ(theirs->DesName, "敌方unit(3)");
  EXPECT_EQ(theirs->ID(), enemy->ObjectID());

  // No slot of that index and template: a new view model each call.
  control.OurUnitList[1]->unitView = View(7, 1);
  // The slot's view no longer fits the mirror unit, so each call makes a view model of its own.
  // These are not added to the list, whose count stays at 2, so a caller that needs one lasting
  // object has to keep it.
  const auto a = control.GetClientUnit(*second);
  const auto b = control.GetClientUnit(*second);
  EXPECT_NE(a, ours);
  EXPECT_NE(a, b);
  EXPECT_EQ(control.OurUnitList.Count(), 2);
  EXPECT_EQ(a->UnitTemlateID(), 2);
}

TEST_F(ClientBattleControlTest, UnitViewModelFollowsItsObjectEvents) {
  StartOneStage();
  Steps(2);
  ZoneUnit* mirror = MirrorOf(1);
  ASSERT_NE(mirror, nullptr);
  auto unit = control.GetClientUnit(*mirror);
  ASSERT_GT(mirror->MaxHP(), 0);
  EXPECT_FLOAT_EQ(unit->HPPercent(),
                  static_cast<float>(mirror->HP()) / static_cast<float>(mirror->MaxHP()));
  EXPECT_TRUE(unit->IsActive());
  std::vector<std::string> seen;
  std::vector<int64_t> hp;
  std::vector<std::pair<int32_t, bool>> mp;
  std::vector<std::pair<int32_t, std::string>> words;
  unit->doObjectEvent = [&](const CommonAI::Zone::ObjectEvent& e) { seen.push_back(TypeName(e)); };
  unit->onModifyHP = [&](int64_t v) { hp.push_back(v); };
  unit->onModifyMP = [&](int32_t v, bool kill) { mp.emplace_back(v, kill); };
  unit->onWordReport = [&](int32_t kind, const CommonLang::Str& text) {
    words.emplace_back(kind, text.str());
  };
  const uint32_t id = mirror->ObjectID();
  unit->LaunchBigSkill();  // not launchable yet: nothing is sent
  auto kill = New<KillWR>();
  // The events go straight into the mirror layer and not through the zone, so each is handled
  // within the call and its numbers are known.
  Layer().ProcessMessage(New<HalvoConSkillEvent>(id, true));
  Layer().ProcessMessage(New<HalvoFeatureEvent>(id, true, 55));
  Layer().ProcessMessage(New<HalvoSkillEvent>(id, 2.5f, 0.75f));
  Layer().ProcessMessage(New<HalvoModifyHPEvent>(id, -40));
  Layer().ProcessMessage(New<HalvoModifyMPEvent>(id, 30, true));
  Layer().ProcessMessage(New<HalvoWordReportEvent>(id, kill));
  Layer().ProcessMessage(New<HalvoWordReportEvent>(id, nullptr));
  Layer().ProcessMessage(New<HalvoFlyWordEvent>(id, FlyWordType::Miss, 0));
  EXPECT_TRUE(unit->CanLaunch);
  EXPECT_TRUE(unit->IsFeature);
  EXPECT_FLOAT_EQ(unit->AttackRange, 2.5f);
  EXPECT_FLOAT_EQ(unit->AttackAngle, 0.75f);
  EXPECT_EQ(hp, (std::vector<int64_t>{-40}));
  EXPECT_EQ(mp, (std::vector<std::pair<int32_t, bool>>{{30, true}}));
  ASSERT_EQ(words.size(), 2u);
  // A kill report arrives as kind 3 with the manager's text, a null report as kind 0 with empty
  // text.
  EXPECT_EQ(words[0], std::make_pair(3, mgr.ParseWordReport(*kill).str()));
  EXPECT_EQ(words[1], std::make_pair(0, std::string()));
  EXPECT_EQ(seen.size(), 8u);  // every event, of any type

  unit->isWin = true;
  Layer().ProcessMessage(New<CommonAI::Zone::UnitRebirthEvent>(id));
  EXPECT_FALSE(unit->isWin);

  // The first event above made CanLaunch true, so this time an action is sent. The Update below
  // delivers it, and the single id in the log shows that the earlier call sent none.
  unit->LaunchBigSkill();
  control.Update();
  EXPECT_EQ(Seen().bigSkillActions, (std::vector<uint32_t>{id}));

  // A bound view model keeps its own copy of the properties it had.
  const auto prop = unit->Prop();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop, std::dynamic_pointer_cast<HalvoActorProp>(mirror->Info()->Properties));
  // Until now the view model shares the template's properties object; binding it again gives it a
  // separate one, so later changes to its properties stay out of the template.
  unit->Init(*mirror);
  EXPECT_NE(unit->Prop(), prop);
  ASSERT_NE(unit->Prop(), nullptr);
  Layer().ProcessMessage(New<HalvoModifyHPEvent>(id, -1));
  // One from -40 and one from -1. A binding that left the old subscription in place would have
  // made it three.
  EXPECT_EQ(hp.size(), 2u);  // bound again, still heard once

  // Disposed: the unit's events no longer reach it.
  unit->Dispose();
  Layer().ProcessMessage(New<HalvoConSkillEvent>(id, false));
  EXPECT_TRUE(unit->CanLaunch);
  // Eight from the first batch, the rebirth and the second HP event make ten; the event after
  // Dispose adds none.
  EXPECT_EQ(seen.size(), 10u);
}

TEST_F(ClientBattleControlTest, SpellViewModelReadsItsTemplateAndProperties) {
  StartOneStage();
  Steps(2);
  auto info = New<CommonAI::Zone::SpellTemplate>();
  info->ID = 500;
  info->MType = CommonAI::Zone::SpellTemplate::MotionType::Missile;
  auto spellProp = New<HalvoSpellProp>();
  spellProp->HeightOffset = 1.5f;
  spellProp->WidthOffset = -0.5f;
  info->Properties = spellProp;
  auto syn = New<CommonAI::Zone::SyncSpellInfo>();
  syn->ObjectID = 900;
  auto mirror = CommonAIClient::ZoneSpell::Create(info, syn, Layer(), nullptr);
  mirror->LaunchHeight(2.0f);

  GameClientSpell spell;
  spell.Init(*mirror);
  EXPECT_EQ(spell.zoneSpell(), mirror.get());
  EXPECT_EQ(spell.motionType, CommonAI::Zone::SpellTemplate::MotionType::Missile);
  EXPECT_FLOAT_EQ(spell.launchHeight, 2.0f);
  EXPECT_EQ(spell.prop, spellProp);
  EXPECT_FLOAT_EQ(spell.HeightOffset, 1.5f);
  EXPECT_FLOAT_EQ(spell.WidthOffset, -0.5f);
  // With no unit the answer is false; after that it follows the unit's own flag.
  EXPECT_FALSE(spell.IsInFeature());
  spell.unit = New<GameClientUnit>();
  spell.unit->IsFeature = true;
  EXPECT_TRUE(spell.IsInFeature());
  mirror->Dispose();
}

// ---- Report replay ----

// A local battle whose zone events are recorded with their zone times.
class RecordingPlay : public HalvoBattlePlay {
 public:
  RecordingPlay(const Ref<EditorTemplates>& root, const SceneRef& scene)
      : HalvoBattlePlay(root, scene, true, 0), recorder(root->Templates(), scene->ID, "test") {}
  // Each event is stamped with the zone's clock when it is delivered, and recorded before the base
  // handler acts on it.
  void onEventHandler(const Ref<CommonAI::Zone::Event>& e) override {
    recorder.Record(e, Zone()->PassTimeMS());
    HalvoBattlePlay::onEventHandler(e);
  }
  CommonAIClient::BattleRecorder recorder;
};

std::vector<uint8_t> Gzip(const CommonLang::ByteArray& bytes) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
  EXPECT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  // deflate is called once with Z_FINISH, so the buffer has to hold the whole result; with too
  // little room it would not return Z_STREAM_END.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.Length())) + 32);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.Length());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// One character per byte: the byte's value is the code point.
CommonLang::Str AsReportText(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // Bytes from 0x80 up become two UTF-8 bytes: 0x8B gives 0xC0 | 2 = 0xC2 and 0x80 | 0x0B =
      // 0x8B.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return CommonLang::Str(text);
}

TEST_F(ClientBattleControlTest, AGzipReportTextReplaysTheRecordedBattleIntoTheMirror) {
  ControlTestScene::hitAt = 5;
  auto recorded = New<RecordingPlay>(root, scenes[9001]);
  recorded->Scene()->OnInitScene(nullptr);
  recorded->Scene()->InitFirstFormations(Line({1, 2}), Line({3}), false, false);
  for (int32_t i = 0; i < 10; ++i) {
    recorded->BeginUpdate(33);
    recorded->Zone()->Update(33);
    recorded->Update();
  }
  std::map<uint32_t, std::pair<int32_t, int64_t>> expected;  // id -> template, HP
  const auto units = recorded->Scene()->GetAllUnits();
  // After the hit on frame 5 the HP values are 90, 80 and 70 for templates 1, 2 and 3; the replay
  // has to reproduce them by unit id.
  for (const auto& unit : *units) expected[unit->ID()] = {unit->Info()->ID, unit->CurrentHP()};
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(expected.begin()->second.second, 90);  // the hit landed before the record ends
  const CommonLang::Str report = AsReportText(Gzip(*recorded->recorder.ToBinary()));
  recorded->Dispose();

  int32_t entered = 0;
  control.onObjectEnter = [&](ZoneLayer&, CommonAIClient::ZoneObject&) { ++entered; };
  control.StartReplay(report);
  EXPECT_FALSE(control.IsPause);
  EXPECT_FALSE(control.isLocalPlay);
  EXPECT_EQ(control.StageIndex(), 1);
  control.intervalMS = 33;
  // 12 steps of 33 ms are 396 ms, past the 330 ms the ten recorded ticks cover, so the last events
  // are replayed too.
  Steps(12);

  std::map<uint32_t, std::pair<int32_t, int64_t>> mirrored;
  for (ZoneUnit* unit : Layer().Units())
    mirrored[unit->ObjectID()] = {unit->TemplateID(), unit->HP()};
  EXPECT_EQ(mirrored, expected);
  EXPECT_EQ(entered, 3);
  EXPECT_EQ(control.BattlePlay->GetReportMd5(), "");

  // Actions go nowhere in a replay.
  control.SetOurAuto();
  EXPECT_TRUE(control.IsOurAuto);
  EXPECT_TRUE(Seen().autoActions.empty());
}

TEST_F(ClientBattleControlTest, AReportThatIsNotGzipOrNotBytesIsRefusedBeforeAPlayIsMade) {
  struct Case {
    CommonLang::Str text;
    // Picks the expected exception: a character above U+00FF can't stand for a byte and is a bad
    // argument, while text that does convert to bytes but doesn't unzip within the cap is bad
    // data.
    bool wideCharacter;
  };
  const std::vector<Case> cases = {
      {CommonLang::Str("BREC is not gzip"), false},
      {AsReportText({0x1F, 0x8B, 0x08, 0x00}), false},  // a gzip head cut short
      {CommonLang::Str("\x1F\xE2\x82\xAC"), true},      // U+20AC has no byte
      // A few kilobytes that unzip past the cap.
      {AsReportText(Gzip(
           CommonLang::ByteArray(static_cast<int32_t>(ClientBattleControl::kMaxReplayBytes + 1)))),
       false},
  };
  for (const Case& c : cases) {
    if (c.wideCharacter) {
      EXPECT_THROW(control.StartReplay(c.text), CommonLang::ArgumentException);
    } else {
      EXPECT_THROW(control.StartReplay(c.text), CommonLang::InvalidDataException);
    }
    // The refusal leaves the controller without a play and still paused, so each case starts from
    // the same state.
    EXPECT_EQ(control.BattlePlay, nullptr);
    EXPECT_TRUE(control.IsPause);
  }
}

TEST_F(ClientBattleControlTest, PlayWithoutABattleLogsAndStepsNothing) {
  ClientBattlePlay play(&control, 0);
  int32_t cleared = 0;
  play.onClear = [&] { ++cleared; };
  play.InitClient(nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"ClientBattlePlay  battle is null "}));
  // Without a battle, stepping does nothing and the digest is empty, yet Clear still tells its
  // handler.
  play.Update(33);
  play.Clear();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(play.GetReportMd5(), "");
}

}  // namespace
}  // namespace HalvoCommon
