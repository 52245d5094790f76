/*
 * Runs a complete battle scene on a small scripted grid and checks its stages, script calls,
 * entering units, targeting, positions and movement. HalvoSceneKit holds the templates, scene
 * data, fake Lua state and event recorder; a test adjusts these first and then calls Make(), which
 * builds the scene and lets the script lay out stations and border. After that a test either
 * starts a battle with InitFirstFormations and drives it with Update, or places units directly
 * with Add() and questions one method. Many expected positions come from the same grid through
 * ColX and RowY, so the script's layout and the expected columns must change together.
 */
#include "battle_rules/scenes/halvo_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/unit_move_ai.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_scene_base_info.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/tests/kit/recording_listener.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;

constexpr int32_t kScene = 9101;
constexpr int32_t kUnit = 1001;
// Milliseconds per update. Time limits are met in whole steps: 330 ms falls exactly on the tenth
// update, while a wait that must exceed 198 ms ends on the seventh, at 231.
constexpr int32_t kStep = 33;
const std::string kId = std::to_string(kScene);

// A plain game unit (driven by the plain move AI) that walks at its
// template's speed, as the battle kinds' units do at theirs.
class PlainUnit : public HalvoUnit {
 public:
  using HalvoUnit::HalvoUnit;

 protected:
  void onCreated() override {
    InitMoveSpeed(Template().MoveSpeedSEC);
    HalvoUnit::onCreated();
  }
};

class ProbeHalvoScene : public HalvoScene {
 public:
  using HalvoScene::HalvoScene;
  // Makes PlainUnit, which is a HalvoUnit, so the casts in Add() and Units() succeed for what this
  // scene creates.
  Ref<InstanceUnit> CreateUnit(const Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
                               uint8_t force, int32_t level) override {
    return InstanceUnit::Create<PlainUnit>(*this, info, name, force, level);
  }
};

// Refuses every target, to show where the scene asks it.
class RefusingHate : public Testing::TestHateSystem {
 public:
  using TestHateSystem::TestHateSystem;
  bool CanAttackable(InstanceUnit&, CastTarget) override { return false; }
};

// A grid scene of plain game units whose script ("Scene/grid") lays
// out eight slots a side on row 10 (home slot i at column 9 - i, visiting
// slot i at column 11 + i) and a border over columns 1..19 and rows 2..18;
// Make defines a finish check answering `finish` unless `withCheck` is
// cleared.
class HalvoSceneKit {
 public:
  // Only prepares the parts; no scene exists until Make(). A test can therefore still change prop,
  // the templates or the script's functions, as the test that empties LuaFileName does.
  HalvoSceneKit() {
    GameFormula formula;
    formula.InitPluginsData(Testing::BuffDataRoot());
    prop->LuaFileName = "grid";
    data->ID = kScene;
    data->Name = "grid";
    data->Properties = prop;
    AddTemplate(kUnit, [](auto&) {});
    // The scene is still being built: the script has it from its argument.
    File().Define("SceneExpandInfo_" + kId, [](const LuaArgs& args) {
      auto s = std::dynamic_pointer_cast<HalvoScene>(std::get<Ref<CommonLang::Object>>(args.at(0)));
      s->SetStationCountAndSceneBorder(8, 8, 1, 19, 2, 18);
      // Slot 3, for example, puts the home station at column 6 and the visiting one at column 14,
      // both on row 10. The two sides mirror each other around column 10.
      for (int32_t i = 0; i < 8; ++i) s->SetStationPos(i, 9 - i, 10, 11 + i, 10);
      return LuaValue();
    });
  }
  // The scene is null when a test ends before Make(), so it is checked before being disposed.
  ~HalvoSceneKit() {
    if (scene != nullptr) scene->Dispose();
  }
  // The finish check defined in Make() captures this, so a copied kit would share a script that
  // still reads the first kit's finish flag.
  HalvoSceneKit(const HalvoSceneKit&) = delete;
  HalvoSceneKit& operator=(const HalvoSceneKit&) = delete;

  Testing::FakeLuaFile& File() { return lua->File("Scene/grid"); }

  // The edit runs after the default values and can override them. InitHP is written afterwards and
  // stays 100 whatever the edit does to the builder's HP.
  void AddTemplate(int32_t id, const std::function<void(CommonAI::Zone::testing::UnitBuilder&)>& edit) {
    CommonAI::Zone::testing::UnitBuilder builder(id);
    builder.Name("soldier").HP(100).Speed(60).Body(0.05f, 0.05f);
    edit(builder);
    auto info = builder.Build();
    // The cast result is used unchecked, so the builder must have given the template a
    // HalvoActorProp.
    std::dynamic_pointer_cast<HalvoActorProp>(info->Properties)->InitHP = 100;
    templates.addUnit(info);
  }

  // The check function has to be defined before Create, because the scene looks up its script
  // functions while it is being built. The function reads finish at each call, so a test can end a
  // running battle by setting the flag.
  void Make() {
    if (withCheck)
      File().Define("CheckBattleFinish_" + kId, [this](const LuaArgs&) { return LuaValue(finish); });
    scene = HalvoScene::Create<ProbeHalvoScene>(&templates, &recorder, data, 1, 7, lua);
  }

  static Ref<HalvoUnitView> View(int32_t index, int32_t enterIndex, int32_t templateId = kUnit) {
    auto view = New<HalvoUnitView>();
    view->Index = index;
    view->EnterFormateIndex = enterIndex;
    view->TemplateID = templateId;
    view->Level = 1;
    return view;
  }
  // `count` views in slots 0..count-1 of the side of `force`.
  static Ref<Formation> Side(uint8_t force, int32_t count) {
    auto f = New<Formation>();
    f->UnitList = New<UnitViewList>();
    // Enter indices carry the side in their sign: Side(1, 3) gives 0, -1 and -2, while Side(0, 3)
    // gives 0, 1 and 2. The plain Index stays positive for both sides.
    for (int32_t i = 0; i < count; ++i) f->UnitList->Add(View(i, force == 0 ? i : -i));
    return f;
  }

  // Puts a unit at an exact place without a view or AddFormateUnit, so neither a station nor the
  // entry offset plays a part. The result is null if the scene refuses the unit.
  HalvoUnit* Add(uint8_t force, float x, float y) {
    return dynamic_cast<HalvoUnit*>(scene->AddUnit(templates.getUnit(kUnit), "soldier", force, 1, x, y, 0));
  }
  std::vector<HalvoUnit*> Units() const {
    std::vector<HalvoUnit*> ret;
    const auto all = scene->GetAllUnits();
    for (const auto& u : *all)
      if (auto* h = dynamic_cast<HalvoUnit*>(u.get())) ret.push_back(h);
    return ret;
  }

  // Steps until `target` (at most `limit` updates); the updates taken, or -1.
  int32_t StepUntil(StageState target, int32_t limit = 300) {
    for (int32_t i = 1; i <= limit; ++i) {
      // The update comes before the check, so a scene already in the wanted state still costs one
      // step. A found state thus gives at least 1, which lets callers test for a result above 0.
      scene->Update(kStep);
      if (scene->State() == target) return i;
    }
    return -1;
  }

  // Looks in two places, the events the recorder has received and those the scene still has
  // queued, so an event counts whether or not it has been delivered. The pointers are borrowed
  // from those lists and should be read before the scene is updated again.
  template <class E>
  std::vector<const E*> Events() const {
    std::vector<const E*> ret;
    for (const auto& e : recorder.events)
      if (const auto* t = dynamic_cast<const E*>(e.get())) ret.push_back(t);
    for (const auto& e : scene->SendingEvents())
      if (const auto* t = dynamic_cast<const E*>(e.get())) ret.push_back(t);
    return ret;
  }
  std::vector<StageState> StageEvents() const {
    std::vector<StageState> ret;
    for (const auto* e : Events<HalvoStageEvent>()) ret.push_back(static_cast<StageState>(e->state));
    return ret;
  }

  // Turns a column into a scene x, so that expectations follow the grid's own conversion instead
  // of repeating its numbers.
  float ColX(int32_t col) const { return scene->ToPosition(col, 0)->x; }
  float RowY(int32_t row) const { return scene->ToPosition(0, row)->y; }

  CommonAI::Zone::TemplateManager templates;
  CommonAI::Zone::Instance::RecordingListener recorder;
  std::shared_ptr<Testing::FakeLuaState> lua = std::make_shared<Testing::FakeLuaState>();
  Ref<HalvoSceneProp> prop = New<HalvoSceneProp>();
  Ref<CommonAI::Zone::ZoneEditor::SceneData> data = New<CommonAI::Zone::ZoneEditor::SceneData>();
  Ref<ProbeHalvoScene> scene;
  bool withCheck = true;
  bool finish = false;
};

class HalvoSceneTest : public ::testing::Test, protected HalvoSceneKit {};

// ---- Build and script ----

TEST_F(HalvoSceneTest, TheBuildCentresItsOwnBorderAndLetsTheScriptLayItOutOnTheGrid) {
  Make();
  const SceneBorder* border = scene->GetSceneBorder();
  ASSERT_NE(border, nullptr);
  // The centre belongs to the build and is not recomputed when the script sets the edges from the
  // grid. Changing the border in a script therefore leaves skills aimed at the scene's centre at
  // 7.5, 14.
  EXPECT_EQ(border->sceneCenterPos->x, 7.5f);
  EXPECT_EQ(border->sceneCenterPos->y, 14.0f);
  EXPECT_EQ(lua->loads, std::vector<std::string>{"Scene/grid"});
  // The fake file records each name asked for, defined or not: the time and join functions are
  // absent here and still show up. Both the set of names and their order are fixed by this check.
  EXPECT_EQ(File().lookups, (std::vector<std::string>{"CheckBattleFinish_" + kId, "SceneTimeUpdate_" + kId,
                                                      "SceneExpandInfo_" + kId, "UnitJoin_" + kId}));
  // The expand-info function ran with the border tied to the grid.
  EXPECT_EQ(scene->GetStationCount(1), 8);
  EXPECT_FLOAT_EQ(border->x_lt, -0.9f);
  EXPECT_FLOAT_EQ(border->y_rb, -10.6f);
  // Visiting slot 7 lies at column 11 + 7 = 18.
  EXPECT_EQ(scene->VisitStation()->GetStationPos(7)->x, ColX(18));
}

TEST_F(HalvoSceneTest, ASceneThatNamesNoScriptLoadsNone) {
  prop->LuaFileName = "";
  Make();
  EXPECT_TRUE(lua->loads.empty());
  EXPECT_EQ(scene->BaseInfo()->LuaFile(), nullptr);
  EXPECT_EQ(scene->GetStationCount(0), 0);
}

TEST_F(HalvoSceneTest, TheCellsAroundAUnitGoSidesFirstThenCorners) {
  Make();
  HalvoUnit* u = Add(0, 0.0f, -10.2f);
  HalvoSceneBaseInfo::AroundPositions around;
  scene->BaseInfo()->TargetAroundByPos(*u, around, 5.0f);
  // One grid cell measures 0.1 by 0.05. The 5.0 passed above does not scale these offsets.
  const float x = 0.0f, y = -10.2f, w = 0.1f, h = 0.05f;
  const Vector2 expected[] = {{x - w, y},     {x + w, y},     {x, y - h},     {x, y + h},
                              {x - w, y - h}, {x + w, y - h}, {x + w, y + h}, {x - w, y + h}};
  for (int i = 0; i < HalvoSceneBaseInfo::AroundCount; ++i) {
    // Exact comparison works because the expected values come from the same float additions. The
    // literals further down may differ in the last bit and so use the tolerant form.
    EXPECT_EQ(around[i].x, expected[i].x) << i;
    EXPECT_EQ(around[i].y, expected[i].y) << i;
  }
  EXPECT_FLOAT_EQ(around[0].x, -0.1f);
  EXPECT_FLOAT_EQ(around[0].y, -10.2f);
  EXPECT_FLOAT_EQ(around[7].x, -0.1f);
  EXPECT_FLOAT_EQ(around[7].y, -10.15f);
}

// ---- Stages ----

TEST_F(HalvoSceneTest, AStageRunsFromFormateThroughWaitAndGuardToItsEnd) {
  struct Case {
    bool canContinue;
    bool killHome;
    std::vector<StageState> events;
    StageState last;
  };
  // Going on to the next stage takes both a living home side and canContinue; if either is
  // lacking, the battle ends. Wait sends no stage event, and GameOver is announced by
  // HalvoBattleOverEvent instead of a stage event, so neither appears in these lists.
  const Case cases[] = {
      {true, false, {StageState::Formate, StageState::Guard, StageState::GotoNext, StageState::IntoNext},
       StageState::IntoNext},
      {false, false, {StageState::Formate, StageState::Guard}, StageState::GameOver},
      {true, true, {StageState::Formate, StageState::Guard}, StageState::GameOver},
  };
  for (const Case& c : cases) {
    // A kit of its own per case keeps the recorded events and the stage of one battle out of the
    // next.
    HalvoSceneKit t;
    t.Make();
    t.scene->InitFirstFormations(Side(0, 2), Side(1, 2), true, c.canContinue);
    ASSERT_EQ(t.scene->State(), StageState::Formate);
    // Walkers need a few frames to reach their stations.
    ASSERT_GT(t.StepUntil(StageState::Wait), 1);
    EXPECT_TRUE(t.scene->IsCheckBounds());
    for (auto* u : t.Units()) EXPECT_TRUE(t.scene->IsFormateReady(*u));
    // UnitWaitToGuardMS 198: the seventh update in Wait (231 ms) starts the fight.
    EXPECT_EQ(t.StepUntil(StageState::Guard), 7);
    // Seven updates of 33 ms. Six would give exactly 198, which is not yet enough, so the limit
    // has to be exceeded and not just reached.
    EXPECT_EQ(t.scene->WaitTime(), 231);
    for (auto* u : t.Units()) EXPECT_TRUE(u->IsStart);
    // With its home units dead, the third case must end in GameOver although canContinue is set.
    if (c.killHome)
      for (auto* u : t.Units())
        if (u->Force() == 0) {
          u->Kill(false);
          u->SetUnitDead();
        }
    // The script's check function reads this flag during the next update, and that same update
    // also turns the bounds check off again.
    t.finish = true;
    t.scene->Update(kStep);
    EXPECT_FALSE(t.scene->IsCheckBounds());
    ASSERT_GT(t.StepUntil(c.last), 0);
    EXPECT_EQ(t.StageEvents(), c.events) << c.canContinue << c.killHome;
    EXPECT_EQ(t.Events<HalvoBattleOverEvent>().size(), c.last == StageState::GameOver ? 1u : 0u);
    t.scene->Update(kStep);
    // Read after one further update, since the state reaches GameOver before this flag is relied
    // on.
    EXPECT_EQ(t.scene->IsBattleOver, c.last == StageState::GameOver);
  }
}

TEST_F(HalvoSceneTest, WithoutACheckFunctionAGuardPhaseEndsOnTheThirtiethFrameWithOneSideEmpty) {
  // Has to be cleared before Make(), which is where the check function would be defined. Without
  // that function the scene falls back to counting frames in which one side is empty.
  withCheck = false;
  Make();
  // The visiting side starts empty; a relief unit comes at 330 ms (the
  // tenth Guard frame) and is killed after the twentieth.
  scene->VisitArmy()->AppendReliefUnit(View(0, 0), 330);
  scene->InitFirstFormations(Side(0, 1), Side(1, 0), true, false);
  ASSERT_GT(StepUntil(StageState::Guard), 0);
  HalvoUnit* relief = nullptr;
  int32_t lastGuardFrame = 0;
  // The cap of 60 frames keeps the loop finite if the phase fails to end.
  for (int32_t frame = 1; frame <= 60 && scene->State() == StageState::Guard; ++frame) {
    // Stored before the update, so it ends up as the number of the frame whose update left Guard.
    lastGuardFrame = frame;
    scene->Update(kStep);
    if (frame < 10) {
      EXPECT_EQ(scene->CheckFinishCount(), frame);
    } else if (frame == 10) {
      EXPECT_EQ(scene->CheckFinishCount(), 0) << "both sides have units";
      for (auto* u : Units())
        if (u->Force() == 1) relief = u;
    }
    if (frame == 20) {
      ASSERT_NE(relief, nullptr);
      relief->Kill(false);
      relief->SetUnitDead();
    }
  }
  // Frames 1 to 9 count up to 9, and the relief unit's arrival in frame 10 sets the count back to
  // 0. It dies after frame 20, so frames 21 to 50 count from 1 to 30 and the thirtieth ends the
  // phase. The count must be unbroken: the first nine frames do not shorten the second run.
  EXPECT_EQ(lastGuardFrame, 50);
  EXPECT_EQ(scene->CheckFinishCount(), 30);
  EXPECT_EQ(scene->State(), StageState::GameOver);
}

TEST_F(HalvoSceneTest, TheScriptHearsTheTimeAndQueuesReliefHomeFirstThroughItsBinding) {
  std::vector<std::string> order;
  auto time = File().Define("SceneTimeUpdate_" + kId);
  File().Define("AppendHomeRelief_" + kId, [&](const LuaArgs&) {
    order.push_back("home");
    return LuaValue();
  });
  // Uses scene from inside the script call. That works because the call comes from
  // InitFirstFormations, after Make() has stored the scene; during the build the pointer would
  // still be null.
  File().Define("AppendVisitRelief_" + kId, [&](const LuaArgs&) {
    order.push_back("visit");
    const CommonLang::MemberMeta* append = nullptr;
    // Finds the method by name in the type's reflected table and calls it with boxed arguments, so
    // the test covers the binding and not just the C++ method.
    for (const CommonLang::MemberMeta* m : HalvoScene::StaticType().Methods())
      if (m->Name() == "AppendVisitReliefFormation") append = m;
    EXPECT_NE(append, nullptr);
    if (append != nullptr) {
      const std::vector<CommonLang::Dyn> args = {CommonLang::Dyn(Ref<CommonLang::Object>(Side(1, 1)))};
      append->Invoke(scene.get(), args);
    }
    return LuaValue();
  });
  Make();
  scene->OnPassVisitArmyFormation = [&](int32_t i) { order.push_back("pass visit " + std::to_string(i)); };
  scene->OnPassHomeArmyFormation = [&](int32_t i) { order.push_back("pass home " + std::to_string(i)); };
  scene->InitFirstFormations(Side(0, 1), Side(1, 1), true, false);
  // Both script functions run before either pass callback, and the callbacks come in the opposite
  // order, visiting side first. The index -1 is what they report for the first formations.
  EXPECT_EQ(order, (std::vector<std::string>{"home", "visit", "pass visit -1", "pass home -1"}));
  // Just the visiting function queued a formation; the home function does no more than note its
  // turn.
  EXPECT_EQ(scene->VisitArmy()->reliefFormations.size(), 1u);
  ASSERT_GT(StepUntil(StageState::Guard), 0);
  scene->Update(kStep);
  scene->Update(kStep);
  // Two calls for the two updates after Guard began, so the function is not called while the units
  // form up or wait, nor in the update that enters Guard. Its arguments are the step and then the
  // running total, 33 and 66 on the second call.
  ASSERT_EQ(time->calls.size(), 2u);
  EXPECT_EQ(std::get<int32_t>(time->calls[1][1]), kStep);
  EXPECT_EQ(std::get<int32_t>(time->calls[1][2]), 2 * kStep);
}

TEST_F(HalvoSceneTest, TimingOutKillsTheSummonsAndEndsTheBattle) {
  Make();
  scene->InitFirstFormations(Side(0, 1), Side(1, 1), true, true);
  HalvoUnit* summon = Add(1, 0.5f, -10.2f);
  // This mark is what sets the unit apart from the ordinary visitor that came with the formation.
  summon->SyncProp->IsSummon = true;
  // No update follows, so the kill, the new state and the event must all happen inside this call.
  // The battle was started with canContinue set, and running out of time still leads to GameOver.
  scene->TimeOut();
  EXPECT_TRUE(scene->IsDealTimeOut());
  EXPECT_TRUE(summon->IsDead());
  EXPECT_EQ(scene->State(), StageState::GameOver);
  EXPECT_EQ(Events<HalvoBattleOverEvent>().size(), 1u);
}

TEST_F(HalvoSceneTest, TheOpeningSkillStageAndSeveralScenePositionsAreNotImplemented) {
  Make();
  HalvoUnit* u = Add(0, 0, -10.2f);
  HalvoTargetSelectProp select;
  select.TarType = TargetType::ScenePos;
  // Asking for two positions throws instead of returning an empty list, so callers have to keep
  // such a selection from getting here.
  EXPECT_THROW(scene->GetMoreScenePos(*u, select, 2, {}), CommonLang::NotImplementedException);
  EXPECT_THROW(scene->ChangeToPlayIPEState(), CommonLang::NotImplementedException);
}

// ---- Entering units ----

TEST_F(HalvoSceneTest, WithoutAJoinFunctionAUnitStartsTwelveOutsideItsStation) {
  AddTemplate(kUnit + 1, [](auto& b) { b.Moveable(false); });
  Make();
  struct Case {
    uint8_t force;
    int32_t enterIndex;
    int32_t templateId;
    int32_t stationCol;
    float offset;
  };
  // The sign of the enter index picks the station: 2 is home slot 2 at column 7, -3 is visiting
  // slot 3 at column 14, and 0 is slot 0 of the unit's own side. The offset follows the side of
  // the station, not the force of the unit, so a home unit on visiting slot 1 starts at +12. A
  // template that cannot move is put right on its station, as it could not walk there.
  const Case cases[] = {
      {0, 2, kUnit, 7, -12.0f},     // home slot 2
      {1, -3, kUnit, 14, 12.0f},    // visiting slot 3
      {0, -1, kUnit, 12, 12.0f},    // a home unit on a visiting station
      {1, 0, kUnit, 11, 12.0f},     // slot 0 of its own side
      {0, 1, kUnit + 1, 8, 0.0f},   // a template that does not move
  };
  int32_t index = 0;
  for (const Case& c : cases) {
    // Index counts the cases and mostly differs from the enter index, which shows that
    // FormationIndex() is taken from the former.
    auto view = View(index++, c.enterIndex, c.templateId);
    scene->AddFormateUnit(view, c.force);
    ASSERT_NE(view->unit, nullptr) << c.enterIndex;
    EXPECT_EQ(view->unit->X(), ColX(c.stationCol) + c.offset) << c.enterIndex;
    EXPECT_EQ(view->unit->Y(), RowY(10));
    EXPECT_EQ(view->unit->Force(), c.force);
    EXPECT_EQ(view->unit->enterIndex, c.enterIndex);
    EXPECT_EQ(view->unit->FormationIndex(), view->Index);
  }
  // The view's attributes stand in for the template's.
  auto strong = View(9, 4);
  strong->Prop = New<HalvoActorProp>();
  // The template says 100, so 555 can only have come from the view.
  strong->Prop->InitHP = 555;
  scene->AddFormateUnit(strong, 0);
  ASSERT_NE(strong->unit, nullptr);
  EXPECT_EQ(strong->unit->CurrentHP(), 555);

  // Template 77 was not added, and the message has to name the missing id.
  try {
    scene->AddFormateUnit(View(0, 0, 77), 0);
    ADD_FAILURE() << "no exception";
  } catch (const CommonLang::NotSupportedException& e) {
    EXPECT_EQ(std::string(e.what()), "不存在武将单位ID=77");
  }
}

TEST_F(HalvoSceneTest, AJoinFunctionPlacesTheUnitInstead) {
  auto join = File().Define("UnitJoin_" + kId);
  Make();
  auto view = View(0, 0);
  scene->AddFormateUnit(view, 1);
  ASSERT_EQ(join->calls.size(), 1u);
  EXPECT_EQ(std::get<uint8_t>(join->calls[0][3]), 1);
  // The fake join function creates nothing, so the view stays empty: once a script defines this
  // function, the scene leaves placing the unit entirely to it.
  EXPECT_EQ(view->unit, nullptr);
  EXPECT_TRUE(Units().empty());
  // Pets and trigger units have no place here.
  scene->AddFormatePet(view, 0);
  scene->AddFormateTrigger(view, 0);
  EXPECT_EQ(join->calls.size(), 1u);
  EXPECT_TRUE(Units().empty());
}

// ---- Actions ----

TEST_F(HalvoSceneTest, ActionsSentToTheZoneReachTheBattleHandling) {
  Make();
  HalvoUnit* home = Add(0, 0, -10.2f);
  HalvoUnit* visitor = Add(1, 0.5f, -10.2f);
  // Has to be in place before the update, because the rage and skill actions are checked by the
  // text they log while being handled.
  Testing::DebugLogCapture log;
  // Pushed actions wait in a queue until the next Update, so the results are checked after it.
  scene->pushAction(New<HalvoAutoAction>(false, uint8_t{1}));
  scene->pushAction(New<HalvoAddMpAction>(true));
  scene->pushAction(New<HalvoLaunchConSkillAction>(visitor->ID()));
  scene->Update(kStep);
  EXPECT_TRUE(scene->Switch().IsOurAuto);
  EXPECT_FALSE(scene->Switch().IsEnemyAuto);
  EXPECT_TRUE(visitor->IsSkillChange);
  EXPECT_FALSE(home->IsSkillChange);
  const auto texts = log.Texts(LogLevel::Warning);
  const auto has = [&](const std::string& text) {
    for (const auto& t : texts)
      if (t.find(text) != std::string::npos) return true;
    return false;
  };
  // The true in HalvoAddMpAction selects the home side: its unit reports full rage and the visitor
  // does not.
  EXPECT_TRUE(has(std::string(home->DesName.view()) + " 怒气加满"));
  EXPECT_FALSE(has(std::string(visitor->DesName.view()) + " 怒气加满"));
  EXPECT_TRUE(has(std::string(visitor->DesName.view()) + "尝试释放大招"));
}

// ---- Geometry ----

TEST_F(HalvoSceneTest, ScenePositionsForSkillsByTheirKind) {
  Make();
  HalvoUnit* home = Add(0, 0, -10.2f);
  HalvoUnit* visitor = Add(1, 0.5f, -10.2f);
  const float y = RowY(10);
  struct Case {
    const char* name;
    HalvoUnit* unit;
    TargetType target;
    ScenePosType type;
    int32_t index;
    bool found;
    float x, y;
  };
  // The two formation centres are measured from the last station of a side, slot 7, which is home
  // column 2 or visiting column 18, and lie 2.1875 toward the other side. Own and enemy are
  // relative to the asking unit, so the enemy slot 0 of a visitor is home column 9. Valid slots
  // are 0 to 7; 8 and -1 give null, as does a target type that selects units.
  const Case cases[] = {
      {"centre", home, TargetType::ScenePos, ScenePosType::Center, 0, true, 7.5f, 14.0f},
      {"own centre, home", home, TargetType::ScenePos, ScenePosType::OurFormateCenter, 0, true,
       ColX(2) + 2.1875f, y},
      {"own centre, visiting", visitor, TargetType::RandomScenePos, ScenePosType::OurFormateCenter, 0, true,
       ColX(18) - 2.1875f, y},
      {"enemy centre", home, TargetType::ScenePos, ScenePosType::EnemyFormateCenter, 0, true,
       ColX(18) - 2.1875f, y},
      {"own slot", home, TargetType::FormationIndexFromIndex, ScenePosType::OurFormateIndex, 3, true, ColX(6), y},
      {"enemy slot", home, TargetType::ScenePos, ScenePosType::EnemyFormateIndex, 3, true, ColX(14), y},
      {"enemy slot of a visitor", visitor, TargetType::ScenePos, ScenePosType::EnemyFormateIndex, 0, true,
       ColX(9), y},
      {"slot past the last", home, TargetType::ScenePos, ScenePosType::OurFormateIndex, 8, false, 0, 0},
      {"negative slot", home, TargetType::ScenePos, ScenePosType::EnemyFormateIndex, -1, false, 0, 0},
      {"a unit target", home, TargetType::Nearest, ScenePosType::Center, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    HalvoTargetSelectProp select;
    select.TarType = c.target;
    select.ScenePosType = c.type;
    select.ScenePosSelectFormateIndex = c.index;
    auto pos = scene->GetScenePosBySelectProp(*c.unit, select);
    // Checked with an assertion so that a missing position stops the test before it is
    // dereferenced below.
    ASSERT_EQ(pos != nullptr, c.found) << c.name;
    if (!c.found) continue;
    EXPECT_FLOAT_EQ(pos->x, c.x) << c.name;
    EXPECT_FLOAT_EQ(pos->y, c.y) << c.name;
  }
  // A radius spreads the point over its circle; the centre itself stays.
  HalvoTargetSelectProp spread;
  spread.TarType = TargetType::ScenePos;
  spread.ScenePosType = ScenePosType::Center;
  spread.Radio = 2.0f;
  auto pos = scene->GetScenePosBySelectProp(*home, spread);
  ASSERT_NE(pos, nullptr);
  EXPECT_LE(std::hypot(pos->x - 7.5f, pos->y - 14.0f), 2.0f);
  // The result must be an object of its own. Spreading the border's shared centre in place would
  // move it for every later skill.
  EXPECT_NE(pos.get(), scene->GetSceneBorder()->sceneCenterPos.get());
  EXPECT_EQ(scene->GetSceneBorder()->sceneCenterPos->x, 7.5f);
}

TEST_F(HalvoSceneTest, UnitMoveSkillsAimInsideTheBorderOrAtASidePoint) {
  Make();
  const SceneBorder& border = *scene->GetSceneBorder();
  HalvoTargetSelectProp select;
  select.TarType = TargetType::RandomScenePos;
  // The point is random, so a single draw could land inside by luck.
  for (int i = 0; i < 20; ++i) {
    auto pos = scene->GetUnitMoveSkillTargetPoint(select);
    ASSERT_NE(pos, nullptr);
    EXPECT_GT(pos->x, border.x_lt);
    EXPECT_LT(pos->x, border.x_rt);
    EXPECT_LT(pos->y, border.y_lt);  // rows run toward smaller y
    EXPECT_GT(pos->y, border.y_rb);
  }
  select.TarType = TargetType::RandomBorderSide;
  auto side = scene->GetUnitMoveSkillTargetPoint(select);
  ASSERT_NE(side, nullptr);
  bool onSide = false;
  // Needs a point with equal coordinates that is a different object, so a caller that changes the
  // result cannot move the border's own side point.
  for (const auto& p : *border.sidePoints) onSide = onSide || (p->x == side->x && p->y == side->y && p != side);
  EXPECT_TRUE(onSide);
  // This method has no answer for a fixed scene position; GetScenePosBySelectProp handles that
  // kind.
  select.TarType = TargetType::ScenePos;
  EXPECT_EQ(scene->GetUnitMoveSkillTargetPoint(select), nullptr);
}

TEST_F(HalvoSceneTest, AStartedUnitBeyondTheBorderIsPutBackOnIt) {
  Make();
  const SceneBorder& border = *scene->GetSceneBorder();
  struct Case {
    float x, y;
    bool started;
    float ex, ey;
  };
  const float inX = 0.1f, inY = -10.2f;
  // Each axis is limited separately, so 5, -20 ends in a corner while -5 at a valid y changes x
  // alone. A unit that has not started is left where it is; otherwise one walking in from twelve
  // outside its station would be pulled onto the border at once.
  const Case cases[] = {
      {inX, inY, true, inX, inY},
      {-5.0f, inY, true, border.x_lt, inY},
      {5.0f, -20.0f, true, border.x_rt, border.y_rb},
      {inX, 0.0f, true, inX, border.y_lt},
      {-5.0f, 0.0f, false, -5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    HalvoUnit* u = Add(0, c.x, c.y);
    u->IsStart = c.started;
    scene->CheckBorder(*u);
    EXPECT_FLOAT_EQ(u->X(), c.ex) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(u->Y(), c.ey) << c.x << "," << c.y;
  }
}

// ---- Targeting ----

TEST_F(HalvoSceneTest, TargetingDiffersFromTheBaseForPetsDeadBodiesAndTheSelf) {
  auto cfg = New<CommonAI::Zone::Config>();
  cfg->UNIT_CAN_WHIPLASH_BODY = true;
  templates.CFG(cfg);
  // The forty updates further down take 1320 ms, which is longer than this dead time of 1000 ms.
  AddTemplate(kUnit + 1, [](auto& b) { b.DeadTime(1000); });
  Make();
  const auto add = [&](uint8_t force) {
    auto* u = dynamic_cast<HalvoUnit*>(
        scene->AddUnit(templates.getUnit(kUnit + 1), "soldier", force, 1, 0, -10.2f, 0));
    return Testing::StartFighting(u);
  };
  HalvoUnit* me = add(0);
  HalvoUnit* charmed = add(0);
  charmed->UnitVirtual()->IsCharm = true;
  HalvoUnit* picky = add(0);
  HalvoUnit* foe = add(1);
  HalvoUnit* pet = add(1);
  pet->SyncProp->IsPet = true;
  HalvoUnit* body = add(1);
  HalvoUnit* guardedBody = add(1);
  // Removes the hate systems so that they cannot influence the cases; picky alone then gets one,
  // and it refuses everybody.
  for (HalvoUnit* u : Units()) u->HateSystem = nullptr;
  picky->HateSystem = New<RefusingHate>(*picky);
  // Past the first dead time of the living, two die.
  for (int i = 0; i < 40; ++i) scene->Update(kStep);
  // No update runs after the two deaths, so both bodies are still within their dead time when the
  // cases are checked.
  body->DoHitDamage(me, body->CurrentHP());
  guardedBody->DoHitDamage(me, guardedBody->CurrentHP());
  // Set after the fatal hit, so that it plays no part in the damage.
  guardedBody->SetInvincibleTimeMS(5000);
  ASSERT_TRUE(body->CanWhiplashDeadBody());
  ASSERT_FALSE(foe->CanWhiplashDeadBody());

  struct Case {
    const char* name;
    HalvoUnit* src;
    HalvoUnit* target;
    CastTarget cast;
    bool here;
    bool base;
  };
  // The scene adds refusals for pets and for a charmed unit choosing itself. For dead bodies it is
  // more generous, leaving out the hate system that would stop the base, but invincibility still
  // protects a body and a living foe is still subject to hate.
  const Case cases[] = {
      {"a foe", me, foe, CastTarget::Enemy, true, true},
      {"a pet", me, pet, CastTarget::Enemy, false, true},
      {"oneself", me, me, CastTarget::Self, true, true},
      {"oneself while charmed", charmed, charmed, CastTarget::Self, false, true},
      {"a dead body past a refusing hate system", picky, body, CastTarget::Enemy, true, false},
      {"an invincible dead body", me, guardedBody, CastTarget::Enemy, false, false},
      {"a foe the hate system refuses", picky, foe, CastTarget::Enemy, false, false},
  };
  using Reason = CommonAI::Zone::Helper::AttackReason;
  for (const Case& c : cases) {
    EXPECT_EQ(scene->IsAttackable(*c.src, c.target, c.cast, Reason::Attack, nullptr), c.here) << c.name;
    // Naming the base class calls its version directly, so both answers concern the same scene and
    // the same units.
    EXPECT_EQ(scene->HalvoBaseScene::IsAttackable(*c.src, c.target, c.cast, Reason::Attack, nullptr), c.base)
        << c.name;
  }
}

// ---- The plain move AI in this scene ----

TEST_F(HalvoSceneTest, ThePlainMoveAIApproachesThroughTheNearestCellAroundTheTarget) {
  Make();
  struct Case {
    const char* name;
    float tx, ty;  // the target
    float ux, uy;  // the mover
    float ex, ey;  // where it heads
  };
  // From either side the mover stops on the target's row, 0.3 - 0.05 = 0.25 away. From below or a
  // corner it heads for the cell next to the target, one step of 0.1 by 0.05. On the target's own
  // place the cells below and above are equally near at 0.05, and the lower one wins because it
  // comes earlier in the list of cells.
  const float ty = -10.2f;
  // distance 0.3 less the mover's body hit size 0.05
  const Case cases[] = {
      {"from the right", 0, ty, 0.5f, ty, 0.0f + 0.25f, ty},
      {"from the left", 0, ty, -0.5f, ty, 0.0f - 0.25f, ty},
      {"from below", 0, ty, 0, -10.5f, 0, ty - 0.05f},
      {"from a corner", 0, ty, 0.3f, -9.9f, 0.1f, ty + 0.05f},
      {"from the target's own place", 0, 0, 0, 0, 0, -0.05f},  // first of equal distances
  };
  for (const Case& c : cases) {
    // Units of earlier cases stay in the scene, so the expected point must not depend on who else
    // stands nearby.
    HalvoUnit* target = Add(1, c.tx, c.ty);
    HalvoUnit* mover = Add(0, c.ux, c.uy);
    ASSERT_NE(dynamic_cast<HalvoMoveAI*>(mover->MoveAI()), nullptr);
    mover->MoveAI()->MoveToTargetUnit(*target, 0.3f);
    EXPECT_FLOAT_EQ(mover->moveToPos.x, c.ex) << c.name;
    EXPECT_FLOAT_EQ(mover->moveToPos.y, c.ey) << c.name;
  }
}

}  // namespace
}  // namespace HalvoCommon
