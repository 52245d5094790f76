// The game unit in a battle scene: construction, activation, stage
// states, summons and shared life, kill rewards, pushes, the fear walk and
// spell-launch scripts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/unit_states.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/halvo_random.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "zone/data/config.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_damage_states.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::testing::UnitBuilder;
using CommonLang::New;
using CommonLang::Ref;
using Testing::RecordingGameUnit;

// A bordered game-unit scene whose stage and formation readiness the test
// sets.
class LifeScene : public Testing::BorderedGameUnitScene {
 public:

  // With no callback set every unit counts as ready, so only tests about formation need to install
  // one.
  bool IsFormateReady(HalvoUnit& unit) override { return !ready || ready(unit); }
  void Stage(StageState s) { state = s; }

  std::function<bool(HalvoUnit&)> ready;
};

// Each test gets a fresh scene and fake Lua state. Members are initialized in declaration order
// before the constructor body runs, so lua and scene already exist when OnInitScene is called.
class HalvoUnitLifeTest : public ::testing::Test {
 protected:
  HalvoUnitLifeTest() {
    // This object ends with the constructor, yet tests later read the loaded data through the
    // static GameFormula::Config(), so the data does not depend on its lifetime.
    GameFormula formula;
    formula.InitPluginsData(Testing::BuffDataRoot());
    scene->OnInitScene(lua);
  }
  ~HalvoUnitLifeTest() override { scene->Dispose(); }

  // Chainable options for Add. Each setter returns the same Spec, so a temporary can be configured
  // and passed in one expression. The defaults give a force 0 monster at (5, 4), the middle of the
  // 10 by 8 border.
  struct Spec {
    Spec& Force(uint8_t f) { force = f; return *this; }
    Spec& Type(UnitInfo::UnitType t) { type = t; return *this; }
    Spec& At(float x_, float y_) { x = x_; y = y_; return *this; }
    Spec& By(InstanceUnit* s) { summoner = s; return *this; }
    Spec& Prop(std::function<void(HalvoActorProp&)> edit) { prop = std::move(edit); return *this; }
    Spec& Info(std::function<void(UnitInfo&)> edit) { info = std::move(edit); return *this; }

    uint8_t force = 0;
    UnitInfo::UnitType type = UnitInfo::UnitType::TYPE_MONSTER;
    float x = 5;
    float y = 4;
    InstanceUnit* summoner = nullptr;
    std::function<void(HalvoActorProp&)> prop;
    std::function<void(UnitInfo&)> info;
  };

  // Builds a template with its own id and adds a level 3 unit made from it. The Info edit runs
  // first and the Prop edit last, so a Prop edit can override the InitHP of 100 set here.
  RecordingGameUnit* Add(const Spec& s) {
    auto info = UnitBuilder(nextTemplate++).Name("u").HP(100).Type(s.type).Build();
    if (s.info) s.info(*info);
    auto prop = std::dynamic_pointer_cast<HalvoActorProp>(info->Properties);
    prop->InitHP = 100;
    if (s.prop) s.prop(*prop);
    // Kept in order of adding, so infos[0] is the record handed over for the first unit. Tests use
    // it to see what construction wrote back into that record.
    infos.push_back(info);
    return dynamic_cast<RecordingGameUnit*>(
        scene->AddUnit(info, "u", s.force, 3, s.x, s.y, 0, nullptr, s.summoner));
  }

  std::shared_ptr<Testing::FakeLuaState> lua = std::make_shared<Testing::FakeLuaState>();
  Ref<LifeScene> scene = New<LifeScene>();
  std::vector<Ref<UnitInfo>> infos;
  int32_t nextTemplate = 1001;
};

// Compares the exact dynamic type, so a state derived from S does not match. A unit without a
// current state gives false.
template <class S>
bool In(const HalvoUnit& u) {
  const InstanceUnit::State* state = u.CurrentState();
  return state != nullptr && typeid(*state) == typeid(S);
}

// The summon, pet and trigger flags follow the template type, while quality and stars come from
// the property record and the level from the AddUnit call.
TEST_F(HalvoUnitLifeTest, SyncDataComesFromTheTemplateAndTheRecord) {
  using T = UnitInfo::UnitType;
  struct Case {
    T type;
    bool summon, pet, trigger;
  };
  for (const Case& c : {Case{T::TYPE_MONSTER, false, false, false}, Case{T::TYPE_SUMMON, true, false, false},
                        Case{T::TYPE_PET, false, true, false}, Case{T::TYPE_TRIGGER, false, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    RecordingGameUnit* u = Add(Spec().Type(c.type).Prop([](HalvoActorProp& p) {
                                  p.Quality = 4;
                                  p.StarLv = 5;
                                }));
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->SyncProp, nullptr);
    EXPECT_EQ(u->VisibleInfo(), u->SyncProp);
    EXPECT_EQ(u->SyncProp->IsSummon, c.summon);
    EXPECT_EQ(u->SyncProp->IsPet, c.pet);
    EXPECT_EQ(u->SyncProp->IsTrigger, c.trigger);
    EXPECT_EQ(u->SyncProp->Level, 3);
    EXPECT_EQ(u->SyncProp->Quality, 4);
    EXPECT_EQ(u->SyncProp->StarLevel, 5);
    EXPECT_EQ(u->IsPetOrTrigger(), c.pet || c.trigger);
    EXPECT_NE(u->MoveAI(), nullptr);
    // The script-set flag is a different one.
    EXPECT_FALSE(u->IsSummon);
  }
}

// The first unit leaves CDMS unset and the second sets 500. Only the unset one is filled in, and
// it is filled in on the record the caller passed, not on a private copy.
TEST_F(HalvoUnitLifeTest, AnUnsetSkillIntervalTakesTheEngineSettingIntoTheCallersRecord) {
  Add(Spec());
  Add(Spec().Prop([](HalvoActorProp& p) { p.CDMS = 500; }));
  const int32_t engine = scene->CFG().UNIT_SKILL_CDMS;
  EXPECT_EQ(std::dynamic_pointer_cast<HalvoActorProp>(infos[0]->Properties)->CDMS, engine);
  EXPECT_EQ(std::dynamic_pointer_cast<HalvoActorProp>(infos[1]->Properties)->CDMS, 500);
}

// Skill 100 is known at level 3 and names 200, 300, 400 and itself. 200 joins at level 3; 300 is
// left out because it lacks the same-level flag, and 400 because it is not an expand skill. 500 is
// named only by 200, so skills that have just joined are expanded too. Naming 100 again adds no
// second entry.
TEST_F(HalvoUnitLifeTest, ExpandSkillsOfTheSameLevelJoinTheRecordInTurn) {
  auto skill = [&](int32_t id, HalvoSkillType type, bool sameLv, std::vector<int32_t> expands) {
    auto t = CommonAI::Zone::testing::SkillBuilder(id).Build();
    auto prop = std::dynamic_pointer_cast<HalvoSkillProp>(t->Properties);
    prop->SkillType = type;
    prop->ExpandSkillList = New<LaunchSkillList>();
    for (int32_t e : expands) prop->ExpandSkillList->Add(New<CommonAI::Zone::LaunchSkill>(e));
    prop->ExpandSkillSameLv = sameLv;
    scene->Templates().addSkill(t);
  };
  skill(100, HalvoSkillType::SmallSkill, true, {200, 300, 400, 100});
  skill(200, HalvoSkillType::ExpandSkill, true, {500});
  skill(300, HalvoSkillType::ExpandSkill, false, {});
  skill(400, HalvoSkillType::NormalSkill, true, {});
  skill(500, HalvoSkillType::ExpandSkill, true, {});
  Add(Spec().Prop([](HalvoActorProp& p) { p.AddSkill(100, 3); }));
  const auto& prop = *std::dynamic_pointer_cast<HalvoActorProp>(infos[0]->Properties);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < prop.SkillList->Count(); ++i) ids.push_back((*prop.SkillList)[i]);
  EXPECT_EQ(ids, (std::vector<int32_t>{100, 200, 500}));
  EXPECT_EQ(prop.GetSkillLv(200), 3);
  EXPECT_EQ(prop.GetSkillLv(500), 3);
}

TEST_F(HalvoUnitLifeTest, AttackAndMoveRatesReachTheEngine) {
  RecordingGameUnit* u = Add(Spec().Prop([](HalvoActorProp& p) {
    p.AttackSpeedRate = 12000;
    p.MoveRate = 15000;
  }));
  // Rates are in ten-thousandths and the engine takes only the part above normal: 12000 / 10000 -
  // 1 = 0.2.
  EXPECT_FLOAT_EQ(u->SkillActionSpeedRate(), 0.2f);
  // A battle kind sets its base speed once made; the rate applies to it.
  u->InitMoveSpeed(2);
  // The argument is not what takes effect: the working rate is still 15000 from the record, so the
  // speed is 2 * 1.5 = 3 in spite of the 0.
  u->SetMoveRate(0);
  EXPECT_FLOAT_EQ(u->MoveSpeedSEC(), 3.0f);

  // Drops the events sent so far, so the list below holds only what SetAttackSpeed sends.
  scene->ClearEvents();
  u->SetAttackSpeed(15000);
  EXPECT_FLOAT_EQ(u->SkillActionSpeedRate(), 0.5f);
  std::vector<float> sent;
  for (const auto& e : scene->SendingEvents())
    if (const auto* a = dynamic_cast<const HalvoAttackSpeedChangeEvent*>(e.get())) sent.push_back(a->value);
  // The event carries the whole factor, 15000 / 10000 = 1.5, while the engine rate above holds
  // only the excess of 0.5.
  EXPECT_EQ(sent, std::vector<float>{1.5f});

  // The move setter re-reads the working rate a buff wrote.
  u->UnitVirtual()->Prop->MoveRate = 5000;
  // The 5000 written to the working record wins over the 123 passed in: 2 * 0.5 = 1.
  u->SetMoveRate(123);
  EXPECT_FLOAT_EQ(u->MoveSpeedSEC(), 1.0f);
}

// Readiness and stage decide together. Before the Wait stage a ready unit idles facing its Front
// without being started, and an unready one walks to its formation. In the Wait stage a ready unit
// is started, while an unready one still goes to its formation first.
TEST_F(HalvoUnitLifeTest, ActivationFollowsTheStageAndTheFormation) {
  scene->ready = [](HalvoUnit& u) { return u.Force() == 1 || u.IsPetOrTrigger(); };
  RecordingGameUnit* waiting = Add(Spec().Force(1));
  RecordingGameUnit* walking = Add(Spec());
  scene->Update(33);
  scene->Update(33);
  EXPECT_TRUE(In<InstanceUnit::StateIdle>(*waiting));
  EXPECT_FLOAT_EQ(waiting->Direction(), waiting->Front);
  EXPECT_FALSE(waiting->IsStart);
  EXPECT_TRUE(walking->IsInStateFormate());

  scene->Stage(StageState::Wait);
  // Added after the stage change, so these two go through activation in the Wait stage from the
  // beginning.
  RecordingGameUnit* pet = Add(Spec().Type(UnitInfo::UnitType::TYPE_PET));
  RecordingGameUnit* notReady = Add(Spec());
  scene->Update(33);
  scene->Update(33);
  EXPECT_TRUE(pet->IsStart);
  EXPECT_FALSE(notReady->IsStart);
  EXPECT_TRUE(notReady->IsInStateFormate());
}

TEST_F(HalvoUnitLifeTest, AUnitIdlingDuringTheFightGuards) {
  RecordingGameUnit* u = Add(Spec());
  scene->Update(33);
  // The unit must have left its first idle state before the stage changes, so that startIdle below
  // enters a new idle state during the fight.
  u->ChangeToFormate();
  scene->Update(33);
  ASSERT_TRUE(u->IsInStateFormate());
  scene->Stage(StageState::Guard);
  u->startIdle();
  scene->Update(33);  // the new idle state starts and hands over
  scene->Update(33);
  EXPECT_TRUE(In<StateGuard>(*u));
  EXPECT_TRUE(u->CanBlocked());
}

// onBlock asks the current state whether the given one may replace it, true meaning yes. The
// answer depends on the pair: an attack yields to guard but not to wait, and game over yields to
// wait but not to idle. The states are only built and asked here, not entered by the unit.
TEST_F(HalvoUnitLifeTest, StatesRefuseWhatTheyMustRefuse) {
  RecordingGameUnit* u = Add(Spec());
  StateAttackTarget attack(*u, nullptr, 1);
  StateGameOver over(*u);
  StateWait wait(*u);
  StateGuard guard(*u);
  InstanceUnit::StateIdle idle(*u);
  EXPECT_FALSE(attack.onBlock(wait));
  EXPECT_TRUE(attack.onBlock(guard));
  EXPECT_FALSE(over.onBlock(idle));
  EXPECT_TRUE(over.onBlock(wait));
  EXPECT_FALSE(wait.onBlock(idle));
}

TEST_F(HalvoUnitLifeTest, GoingToTheNextStageKillsASummonAndLatchesTheLine) {
  RecordingGameUnit* summon = Add(Spec().Type(UnitInfo::UnitType::TYPE_SUMMON));
  RecordingGameUnit* u = Add(Spec().At(0.5f, 4));
  scene->Update(33);
  // A summon does not walk on to the next stage; entering this state ends its life.
  summon->ChangeToGotoNext();
  scene->Update(33);
  EXPECT_TRUE(summon->IsDead());

  // The call returns false but also sends the unit on its way, which shows after the next update.
  EXPECT_FALSE(u->DetectIntoNext());
  scene->Update(33);
  EXPECT_TRUE(u->IsInStateGotoNext());
  u->setPos(0.75f, 4);
  EXPECT_TRUE(u->DetectIntoNext());
  // 0.1 lies further back than the 0.5 that gave false at first, so only a remembered crossing can
  // return true here.
  u->setPos(0.1f, 4);
  EXPECT_TRUE(u->DetectIntoNext());
}

TEST_F(HalvoUnitLifeTest, TheBackwardEscapeEndsOutsideTheScene) {
  // Force 0 walks toward smaller X; the border starts at 0.
  RecordingGameUnit* u = Add(Spec().At(0.02f, 4));
  u->InitMoveSpeed(2);
  u->Front = u->Rear;  // an escape turns the front round
  scene->Update(33);
  u->ChangeToBackEscapeState();
  scene->Update(33);
  // At a speed of 2 a 33 ms step covers about 0.066, more than the 0.02 to the border, so the
  // first update may already finish the escape. Either outcome is accepted.
  ASSERT_TRUE(u->IsInStateBackEscape() || u->IsDead());
  // The count limits the wait, so a unit that does not leave fails the checks below instead of
  // looping for ever.
  for (int i = 0; i < 10 && !u->IsDead(); ++i) scene->Update(33);
  EXPECT_TRUE(u->IsDead());
  EXPECT_LT(u->X(), 0.0f);
}

// The root keeps one flat list for the whole chain. A summon of a summon is entered there and not
// with its direct summoner, although Summoner() still names that direct one.
TEST_F(HalvoUnitLifeTest, SummonsOfSummonsRegisterWithTheRootAndLeaveWhenKilled) {
  RecordingGameUnit* root = Add(Spec());
  RecordingGameUnit* first = Add(Spec().Type(UnitInfo::UnitType::TYPE_SUMMON).By(root));
  RecordingGameUnit* second = Add(Spec().Type(UnitInfo::UnitType::TYPE_SUMMON).By(first));
  ASSERT_NE(root->SummonedUnits, nullptr);
  EXPECT_EQ(root->SummonedUnits->Count(), 2);
  EXPECT_EQ(first->SummonedUnits, nullptr);
  EXPECT_EQ(second->Summoner(), first);

  second->kill(nullptr, true, nullptr);
  ASSERT_EQ(root->SummonedUnits->Count(), 1);
  // The entries are weak references to the virtual side of a unit, so they must be locked before
  // use and do not keep a summon alive.
  EXPECT_EQ((*root->SummonedUnits)[0].lock().get(), first->UnitVirtual());
  // Death through the virtual side must clear the entry just as the direct kill above does.
  first->UnitVirtual()->KillSelf();
  EXPECT_EQ(root->SummonedUnits->Count(), 0);
  // Clearing a list that is already empty is allowed and leaves the list object in place.
  root->ClearSummonedUnitVirtual();
  EXPECT_EQ(root->SummonedUnits->Count(), 0);
}

TEST_F(HalvoUnitLifeTest, SharedLifeCarriesTheHpToTheOtherSharersAndKillsAtZero) {
  RecordingGameUnit* root = Add(Spec());
  std::vector<RecordingGameUnit*> summons;
  for (int i = 0; i < 3; ++i) {
    summons.push_back(Add(Spec().Type(UnitInfo::UnitType::TYPE_SUMMON).By(root)));
    // The summon type alone does not set this script flag, so it is switched on by hand.
    summons.back()->IsSummon = true;
  }
  for (int i = 0; i < 2; ++i) summons[i]->UnitVirtual()->IsShareLife = true;
  // 100 - 40 = 60 is carried to the other sharer; the third summon has not opted in and keeps its
  // 100.
  summons[0]->UnitVirtual()->ModifyHP(-40, false);
  EXPECT_EQ(summons[1]->CurrentHP(), 60);
  EXPECT_EQ(summons[2]->CurrentHP(), 100);  // not sharing

  // 60 - 60 = 0 reaches the sharer as well and kills it, while the unit that took the change
  // stands at 0 HP without being in the dead state.
  summons[0]->UnitVirtual()->ModifyHP(-60, false);
  EXPECT_EQ(summons[0]->CurrentHP(), 0);
  EXPECT_TRUE(summons[1]->IsStateDead());
  EXPECT_FALSE(summons[0]->IsStateDead());  // a change never runs its own death
}

// OnUnitDead is called directly, so no unit really dies and the same victim can be used
// repeatedly. Events are not cleared in between, so the totals grow from one to two to three
// rewards, and an unchanged total proves that a call paid nothing.
TEST_F(HalvoUnitLifeTest, KillRewardsGoToTheKillerOrItsSummoner) {
  auto prop = std::dynamic_pointer_cast<HalvoSceneProp>(scene->SceneProp());
  ASSERT_NE(prop, nullptr);
  const int32_t reward = scene->SceneProp()->KillUnitAddMP;
  // The shown kill-flagged MP changes of a unit.
  auto rewards = [&](const RecordingGameUnit* u) {
    int32_t n = 0;
    for (const auto& e : scene->SendingEvents()) {
      const auto* m = dynamic_cast<const HalvoModifyMPEvent*>(e.get());
      // The kill flag keeps MP changes from other causes out of the sum.
      if (m != nullptr && m->object_id == u->ID() && m->isKill) n += m->mp;
    }
    return n;
  };
  GameFormula formula;
  RecordingGameUnit* killer = Add(Spec());
  RecordingGameUnit* victim = Add(Spec().Force(1));
  formula.OnUnitDead(*victim, killer, nullptr);
  EXPECT_EQ(rewards(killer), reward);
  formula.OnUnitDead(*killer, killer, nullptr);  // a suicide grants nothing
  EXPECT_EQ(rewards(killer), reward);

  RecordingGameUnit* summon = Add(Spec().Type(UnitInfo::UnitType::TYPE_SUMMON).By(killer));
  // The summon makes the kill but its summoner is paid, and the summon itself gets nothing.
  formula.OnUnitDead(*victim, summon, nullptr);
  EXPECT_EQ(rewards(killer), 2 * reward);
  EXPECT_EQ(rewards(summon), 0);

  // No reward for a unit that can be reborn, a summon the scene does not
  // count, or a skill that waives it.
  RecordingGameUnit* reborn = Add(Spec().Force(1).Info([](UnitInfo& i) { i.RebirthTimeMS = 100; }));
  formula.OnUnitDead(*reborn, killer, nullptr);
  RecordingGameUnit* enemySummon = Add(Spec().Force(1).Type(UnitInfo::UnitType::TYPE_SUMMON));
  formula.OnUnitDead(*enemySummon, killer, nullptr);
  auto source = New<CommonAI::Zone::Formula::AttackSource>();
  source->FromSkill = CommonAI::Zone::testing::SkillBuilder(77).Build();
  // The waiver belongs to the skill that dealt the blow, so the same victim and killer that paid
  // before now pay nothing.
  std::dynamic_pointer_cast<HalvoSkillProp>(source->FromSkill->Properties)->IgnoralKillReward = true;
  formula.OnUnitDead(*victim, killer, source.get());
  EXPECT_EQ(rewards(killer), 2 * reward);

  // The same summon that paid nothing a moment ago is now worth a reward, so the setting is read
  // at the time of each death.
  prop->SummonIsValidUnit = true;
  formula.OnUnitDead(*enemySummon, killer, nullptr);
  EXPECT_EQ(rewards(killer), 3 * reward);
}

TEST_F(HalvoUnitLifeTest, APushWithTouchingSwitchedOffMovesAloneAndCannotMove) {
  // Copies the scene's settings so that only the touch switch differs, and installs the copy
  // before any unit is added.
  auto cfg = New<CommonAI::Zone::Config>(scene->CFG());
  cfg->OBJECT_NONE_TOUCH = true;
  scene->Templates().CFG(cfg);
  RecordingGameUnit* u = Add(Spec().Info([](UnitInfo& i) { i.BodySize = 0.5f; }));
  RecordingGameUnit* other = Add(Spec().At(5, 4.6f).Info([](UnitInfo& i) { i.BodySize = 0.5f; }));
  // A push of 0.5 at a quarter turn goes along +Y, from 4 to 4.5. That leaves the bodies 0.1
  // apart, yet the other unit is not pushed on. The result says "cannot move" even though the
  // pushed unit did move, so callers must not read it as "stayed in place".
  EXPECT_EQ(u->moveImpactInner(1.5707964f, 0.5f, 0),
            CommonAI::Zone::Instance::MoveImpactResult::RESULTS_CAN_NOT_MOVE);
  EXPECT_NEAR(u->Y(), 4.5f, 1e-5);
  EXPECT_FLOAT_EQ(other->Y(), 4.6f);
}

TEST_F(HalvoUnitLifeTest, ASpellScriptGetsACopyOfTheLaunchToChange) {
  RecordingGameUnit* u = Add(Spec());
  auto launch = New<CommonAI::Zone::LaunchSpell>();
  launch->SpellID = 42;
  // Without a script the very same object comes back, so no copy is made; a file that lacks the
  // function behaves alike.
  EXPECT_EQ(u->OnReadyLaunchSpell(launch), launch);  // no file
  auto& file = lua->File("Spell/42");
  EXPECT_EQ(u->OnReadyLaunchSpell(launch), launch);  // no function

  // The function name ends in the spell id. It receives the unit and then the launch copy, and it
  // works by editing that copy, since its return value is empty.
  auto begin = file.Define("OnSpellBegin_42", [](const LuaArgs& args) {
    auto copy = std::dynamic_pointer_cast<CommonAI::Zone::LaunchSpell>(
        std::get<Ref<CommonLang::Object>>(args[1]));
    copy->SpellID = 43;
    return LuaValue();
  });
  Ref<CommonAI::Zone::LaunchSpell> got = u->OnReadyLaunchSpell(launch);
  ASSERT_NE(got, launch);
  EXPECT_EQ(got->SpellID, 43);
  // The launch passed in keeps its id, so one script run cannot leak changes into later uses of
  // the same launch data.
  EXPECT_EQ(launch->SpellID, 42);
  ASSERT_EQ(begin->calls.size(), 1u);
  EXPECT_EQ(std::get<Ref<CommonLang::Object>>(begin->calls[0][0]).get(), u);
}

// Recomputes the target from a second generator with the same seed. The order of draws matters:
// the first scales the X offset, the second picks the sign of Y and the third scales the Y offset.
// Swapping or adding a draw would change every later random result in the scene.
TEST_F(HalvoUnitLifeTest, TheFearTargetDrawsThreeNumbersAndStaysInsideTheBorder) {
  auto config = GameFormula::Config();
  ASSERT_NE(config, nullptr);
  struct Case {
    uint8_t force;
    float x, y;
  };
  for (const Case& c : {Case{0, 5, 4}, Case{1, 5, 4}, Case{0, 0.2f, 0.5f}, Case{1, 9.9f, 7.8f}}) {
    SCOPED_TRACE(::testing::Message() << int(c.force) << " " << c.x << "," << c.y);
    RecordingGameUnit* u = Add(Spec().Force(c.force).At(c.x, c.y));
    scene->ResetRandom(7);
    HalvoRandom expected(7);
    const double d1 = expected.NextDouble(), d2 = expected.NextDouble(), d3 = expected.NextDouble();
    // Force 0 flees toward smaller X and the others toward larger X, so X needs a limit only on
    // the side it flees to, while Y can leave the border on either side.
    float x = static_cast<float>(c.x + (c.force != 0 ? config->MaxOffsetX : -config->MaxOffsetX) * d1);
    float y = static_cast<float>(c.y + (d2 < 0.5 ? -config->MaxOffsetY : config->MaxOffsetY) * d3);
    // A target past an edge is set 0.01 inside it: force 1 starting at 9.9 with an offset of 0.5
    // would reach 10.4 and gets 9.99 instead.
    if (c.force != 0 && x > 10) x = 10 - 0.01f;
    if (c.force == 0 && x < 0) x = 0.01f;
    if (y < 0) {
      y = 0.01f;
    } else if (y > 8) {
      y = 8 - 0.01f;
    }
    u->RandomTarget();
    ASSERT_TRUE(u->targetPos.has_value());
    EXPECT_FLOAT_EQ(u->targetPos->x, x);
    EXPECT_FLOAT_EQ(u->targetPos->y, y);
    // Both generators agree on the next number only if RandomTarget used up exactly as many draws
    // as were made above.
    EXPECT_EQ(scene->RandomN()->NextDouble(), expected.NextDouble());  // exactly three draws
  }
}

TEST_F(HalvoUnitLifeTest, FearWalksOnlyAnUnhinderedUnit) {
  RecordingGameUnit* u = Add(Spec());
  u->InitMoveSpeed(2);
  scene->Update(33);
  EXPECT_TRUE(u->CanFearMove());
  const float x = u->X(), y = u->Y();
  // Picks a target and takes the first step in the same call, with no scene update in between.
  u->FreshFear();
  EXPECT_TRUE(u->targetPos.has_value());
  EXPECT_TRUE(u->X() != x || u->Y() != y);

  u->UnitVirtual()->IsFrozen = true;
  EXPECT_FALSE(u->CanFearMove());
  // Thawed again so that the refusal below can come only from the game-over state, which needs an
  // update to take effect.
  u->UnitVirtual()->IsFrozen = false;
  u->ChangeToGameOver();
  scene->Update(33);
  EXPECT_FALSE(u->CanFearMove());
  u->ClearFearTarget();
  EXPECT_FALSE(u->targetPos.has_value());
}

}  // namespace
}  // namespace HalvoCommon
