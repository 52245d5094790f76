// The scripted unit's step queue, wait and client actions; the building's
// lock-on and drop; the trigger unit's fire; the unit variable record.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/math/vector2.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/zone_info.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/environment_var.h"
#include "zone/units/instance_building.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_trigger_unit.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Zone::testing::ActionBuilder;
using Zone::testing::CatalogueZone;
using Zone::testing::KitFactoryScope;
using Zone::testing::SkillBuilder;
using Zone::testing::UnitBuilder;
using State = InstanceUnit::State;
using UnitType = UnitInfo::UnitType;
using CastTarget = SkillTemplate::CastTarget;

// Plays short scripts on the special unit kinds and checks, tick by tick, which state each unit is
// in. Calls such as queueIdle or focuseAttack only ask for work; a zone step carries it out, so
// tests read NextState() right after a request and CurrentState() after a step. The scripted unit
// has two separate lines of work: a queue of steps that run one after another, and a single wait
// with a callback. Buildings and trigger units get no orders and pick their targets in their own
// ticks. States that may be replaced are held by a Ref, so that their addresses stay valid for
// later comparison.
constexpr int32_t kStepMS = 100;
constexpr int32_t kScriptedSkill = 7;
constexpr int32_t kOtherSkill = 8;

// A skill of one 400 ms action at enemies that needs no range.
Ref<SkillTemplate> MakeSkill(int32_t id, int32_t coolDownMS = 0) {
  // The 400 ms action takes four ticks, long enough to catch the skill state between steps. With
  // the range check off, a unit can launch it while no enemy is near, which most of the queue
  // tests rely on.
  return SkillBuilder(id)
      .CoolDown(coolDownMS)
      .Target(CastTarget::Enemy)
      .Action(ActionBuilder(400))
      .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; })
      .Build();
}

// A null state gives false, and a class derived from T counts as T.
template <class T>
bool IsA(const State* s) {
  return dynamic_cast<const T*>(s) != nullptr;
}

// Owns the zone and builds each kind of unit at a fixed place. Force 1 is the side of the tested
// units, so a Walker of force 2 is an enemy and one of force 1 an ally.
class ScriptedUnits : public ::testing::Test {
 protected:
  // Units name their skills by id, so the skills go into the catalogue before a unit is added. A
  // test that makes a zone of its own starts without them.
  ScriptedUnits() {
    zone->Catalogue().addSkill(MakeSkill(kScriptedSkill));
    zone->Catalogue().addSkill(MakeSkill(kOtherSkill, 100000));
  }
  // Disposes whichever zone is current, so a test that swaps it has to dispose the old one first.
  ~ScriptedUnits() override { zone->Dispose(); }

  void Step(int32_t ticks = 1) { zone->Step(ticks, kStepMS); }

  // An open terrain of 10 x 10 cells of 10, the listed cells blocked.
  void Terrain(const std::vector<std::pair<int32_t, int32_t>>& blocked = {}) {
    // The ground runs from 0 to 100 both ways. A position falls into the cell given by dividing by
    // 10, so the point (75, 15) lies in cell (7, 1), the one the move test blocks.
    auto info = New<ZoneInfo>(10, 10, 10, 10);
    for (const auto& [bx, by] : blocked) info->mTerrainMatrix->At(bx, by) = 1;
    zone->SetupTerrain(info);
  }

  // The cast yields null if the zone made another kind of unit than the caller asked for, so T has
  // to match the type set in the builder.
  template <class T>
  T* Add(UnitBuilder b, uint8_t force, float x, float y) {
    return dynamic_cast<T*>(zone->AddUnit(b.Build(), "u", force, 1, x, y, 0.0f));
  }

  // A scripted unit past its first tick, idle, its events so far dropped;
  // once dead it stays in the zone.
  InstanceManual* Manual(float x = 15, float y = 15) {
    // A speed of 50 per second means 5 per tick, the figure the distance checks of the move test
    // build on.
    auto* u = Add<InstanceManual>(UnitBuilder(1).Type(UnitType::TYPE_MANUAL).HP(100).Speed(50).Body(1).DeadTime(60000), 1, x, y);
    Step();
    zone->Recorder().Clear();
    return u;
  }

  InstanceBuilding* Building(bool withSkill = true, float guard = 20.0f) {
    UnitBuilder b(2);
    b.Type(UnitType::TYPE_BUILDING).HP(500).Guard(guard).Body(2);
    // Left out on request, because a building without a skill behaves differently: it does not
    // switch its view on.
    if (withSkill) b.Skill(kScriptedSkill);
    return Add<InstanceBuilding>(b, 1, 50, 50);
  }
  InstanceTriggerUnit* Trigger(float guard) {
    return Add<InstanceTriggerUnit>(
        UnitBuilder(4).Type(UnitType::TYPE_TRIGGER).HP(100).Guard(guard).Body(1).Skill(kScriptedSkill), 1, 30, 40);
  }
  // A unit of the default kind.
  InstanceUnit* Walker(uint8_t force, float x, float y) {
    return zone->AddUnit(UnitBuilder(3).HP(100).Body(1).Build(), "w", force, 1, x, y, 0.0f);
  }
  // Ticks until a view's next enter check has run.
  void Look() { Step(11); }

  // Members are initialised in the order they are declared, so the kit's factory is in place
  // before the zone below is made.
  KitFactoryScope scope;
  Ref<CatalogueZone> zone = New<CatalogueZone>();
};

// Records each stop of a step: the state it was called with.
struct OverLog {
  // The handler points back at this log, so the log must stay where it is while a step can still
  // stop.
  InstanceManual::StateStopHandler Handler() {
    return [this](InstanceUnit&, State& s) { states.push_back(&s); };
  }
  // Addresses are only compared, not followed. The test holds a Ref to each expected state, since
  // a freed address could be used again by a later one.
  std::vector<State*> states;
};

// --- Queue discipline ---

TEST_F(ScriptedUnits, IdleStepHoldsForItsTimeRefusingOthersThenCallsBackOnce) {
  InstanceManual* u = Manual();
  OverLog over;
  // Times are given in seconds and kept in milliseconds, so 1.5 becomes 1500.
  u->queueIdle(1.5f, over.Handler());
  u->queueIdle(0.5f, nullptr);
  Step();
  auto* first = dynamic_cast<InstanceManual::QueueStateIdleTime*>(u->CurrentState());
  ASSERT_NE(first, nullptr);
  const Ref<State> hold = CommonLang::RefOf<State>(first);
  EXPECT_EQ(first->IdleTime().TotalTimeMS(), 1500);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);

  int32_t held = 0;
  // The limit of 40 ticks ends the loop if the step never gives way.
  while (u->CurrentState() == first && held < 40) {
    ++held;
    // The step refuses other states only while its time runs. Once the time is over it has to let
    // the next state in, so the check is skipped there.
    if (!first->IdleTime().IsEnd()) {
      EXPECT_FALSE(u->changeState(New<InstanceUnit::StateIdle>(*u))) << "tick " << held;
      EXPECT_FALSE(u->startMoveTo(50, 50)) << "tick " << held;
    }
    Step();
  }
  EXPECT_EQ(held, 15);  // 1500 ms of 100 ms ticks
  // The second idle follows without a gap, and the first has reported its stop by then. Both steps
  // have the same class, so only the address in the log tells which one ended.
  EXPECT_TRUE(IsA<InstanceManual::QueueStateIdleTime>(u->CurrentState()));
  ASSERT_EQ(over.states.size(), 1u);
  EXPECT_EQ(over.states[0], first);
  // 2 seconds are ample for the second step of 0.5 s. It has no callback, so the log must not
  // grow.
  Step(20);
  EXPECT_EQ(over.states.size(), 1u);
  EXPECT_TRUE(IsA<InstanceUnit::StateIdle>(u->CurrentState()));
}

TEST_F(ScriptedUnits, ActionStepTellsClientsOnceAndLeavesTheStatusAlone) {
  InstanceManual* u = Manual();
  u->queueDoAction(2.0f, "wave", nullptr);
  // Set after queueing but before the step starts, so a step that wrote a status at its start
  // would overwrite it. An idle step does so, as the test above shows; an action step must not.
  u->SetActionStatus(UnitActionStatus::Move);
  Step();
  auto* step = dynamic_cast<InstanceManual::QueueStateActionTime*>(u->CurrentState());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->IdleTime().TotalTimeMS(), 2000);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  auto actions = zone->Recorder().Of<UnitDoActionEvent>();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->object_id, u->ID());
  EXPECT_EQ(actions[0]->ActionName, "wave");
  // 25 ticks outlast the 2 s step, and the action must not be sent again while it runs or when it
  // ends.
  Step(25);
  EXPECT_EQ(zone->Recorder().Of<UnitDoActionEvent>().size(), 1u);
  EXPECT_TRUE(IsA<InstanceUnit::StateIdle>(u->CurrentState()));
}

TEST_F(ScriptedUnits, ActionStepIsSilentWhileTheZoneHoldsEventsBack) {
  InstanceManual* u = Manual();
  // Closed before the step starts, since the action is announced at the start. Reopening must not
  // send it late, and the step itself still runs its full time.
  zone->CloseQueueEvent(true);
  u->queueDoAction(0.5f, "wave", nullptr);
  Step(2);
  EXPECT_TRUE(IsA<InstanceManual::QueueStateActionTime>(u->CurrentState()));
  zone->CloseQueueEvent(false);
  Step(10);
  EXPECT_TRUE(zone->Recorder().Of<UnitDoActionEvent>().empty());
}

// A step that cannot reach its point must not block the queue: it ends in the tick it starts,
// reports that end and lets the following step begin.
TEST_F(ScriptedUnits, MoveStepWalksToThePointOrEndsAtOnceWithoutAWay) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> blocked;
    bool arrives;
  };
  const Case cases[] = {
      {"open ground", {}, true},
      {"the point lies in a blocked cell", {{7, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own terrain, so the zone is replaced and the old one disposed by hand.
    zone->Dispose();
    zone = New<CatalogueZone>();
    Terrain(c.blocked);
    InstanceManual* u = Manual(15, 15);
    OverLog over;
    u->queueMoveTo(75, 15, over.Handler());
    u->queueIdle(5.0f, nullptr);
    Step();
    auto* move = dynamic_cast<InstanceManual::QueueStateMoveTo*>(u->CurrentState());
    ASSERT_NE(move, nullptr);
    const Ref<State> hold = CommonLang::RefOf<State>(move);
    EXPECT_EQ(move->IsEnd(), !c.arrives);
    int32_t ticks = 1;
    // Waits for the queued idle step, whose start shows that the move has ended. The limit of 100
    // ticks is far above the 12 or so that the walk needs.
    while (!IsA<InstanceManual::QueueStateIdleTime>(u->CurrentState()) && ticks < 100) {
      Step();
      ++ticks;
    }
    ASSERT_TRUE(IsA<InstanceManual::QueueStateIdleTime>(u->CurrentState()));
    ASSERT_EQ(over.states.size(), 1u);
    EXPECT_EQ(over.states[0], move);
    if (c.arrives) {
      EXPECT_NEAR(u->X(), 75.0f, 2.5f);  // 50/s in 100 ms steps: within one step
      EXPECT_NEAR(u->Y(), 15.0f, 2.5f);
      // The way is 60 long at 5 per tick, about 12 ticks. Arriving in 10 or fewer would mean the
      // unit jumped or went too fast.
      EXPECT_GT(ticks, 10);
    } else {
      EXPECT_LE(ticks, 3);  // the end, one idle tick, the next step
      EXPECT_LT(u->X(), 25.0f);
    }
  }
}

// A skill step has two phases. First it holds the unit until the skill can launch, then it gives
// way to the skill state and passes its callback on, so the script hears back when the skill is
// over.
TEST_F(ScriptedUnits, SkillStepWaitsUntilItsSkillLaunchesThenCallsBackWhenTheSkillStops) {
  InstanceManual* u = Manual();
  ASSERT_NE(u->AddSkill(MakeSkill(kScriptedSkill), false), nullptr);
  // Puts the skill on cool-down before the step is queued, so about ten ticks pass in which it
  // cannot launch. The loop below looks at the first few of them.
  u->StartSkillCD(kScriptedSkill, 1000);
  OverLog over;
  u->queueLaunchSkill(kScriptedSkill, false, over.Handler());
  u->queueIdle(5.0f, nullptr);
  Step();
  auto* step = dynamic_cast<InstanceManual::QueueStateLaunchSkill*>(u->CurrentState());
  ASSERT_NE(step, nullptr);
  const Ref<State> hold = CommonLang::RefOf<State>(step);
  // Held while the skill cannot launch; only a skill state may take over.
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_FALSE(u->changeState(New<InstanceUnit::StateIdle>(*u)));
    EXPECT_FALSE(u->startMoveTo(50, 50));
    Step();
    EXPECT_EQ(u->CurrentState(), step);
  }
  EXPECT_TRUE(over.states.empty());

  int32_t ticks = 0;
  while (!IsA<InstanceUnit::StateSkill>(u->CurrentState()) && ticks < 30) {
    Step();
    ++ticks;
  }
  auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(u->CurrentState());
  ASSERT_NE(skill, nullptr);
  const Ref<State> holdSkill = CommonLang::RefOf<State>(skill);
  // The step remembers the skill state it started, which ties the running skill to this step and
  // not to some other launch.
  EXPECT_EQ(step->LaunchedSkill().get(), skill);
  EXPECT_TRUE(over.states.empty());  // the step stopped, the skill runs
  // Goes on counting from the loop above, so 60 limits the launch and the skill together.
  while (u->CurrentState() == skill && ticks < 60) {
    Step();
    ++ticks;
  }
  ASSERT_EQ(over.states.size(), 1u);
  // The handler gets the skill's state and not the step's, as it was the skill that stopped.
  EXPECT_EQ(over.states[0], skill);
  // Leaves a few ticks between the skill and the next step, then checks that the queue moved on
  // and the callback was not repeated.
  Step(3);
  EXPECT_TRUE(IsA<InstanceManual::QueueStateIdleTime>(u->CurrentState()));
  EXPECT_EQ(over.states.size(), 1u);
}

TEST_F(ScriptedUnits, RandomSkillStepLaunchesFromTheBook) {
  InstanceManual* u = Manual();
  ASSERT_NE(u->AddSkill(MakeSkill(kScriptedSkill), false), nullptr);
  // With the random flag set, the id of 0 is not looked up. The test adds a single skill, so that
  // is the one expected to launch.
  u->queueLaunchSkill(0, true, nullptr);
  Step(3);
  auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(u->CurrentState());
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->SkillData()->ID, kScriptedSkill);
}

TEST_F(ScriptedUnits, SkillStepCallsBackItselfWhenItsSkillNeverStarts) {
  InstanceManual* u = Manual();
  ASSERT_NE(u->AddSkill(MakeSkill(kScriptedSkill), false), nullptr);
  OverLog over;
  u->queueLaunchSkill(kScriptedSkill, false, over.Handler());
  Step();
  auto* step = dynamic_cast<InstanceManual::QueueStateLaunchSkill*>(u->CurrentState());
  ASSERT_NE(step, nullptr);
  const Ref<State> hold = CommonLang::RefOf<State>(step);
  ASSERT_NE(step->LaunchedSkill(), nullptr);  // launched, not yet started
  u->kill(nullptr, false, nullptr);           // the death takes its place
  Step();
  EXPECT_TRUE(IsA<InstanceUnit::StateDead>(u->CurrentState()));
  ASSERT_EQ(over.states.size(), 1u);
  // No skill state ever ran that could report its stop, so the step reports itself. Either way the
  // script gets one callback, and must not take the state it receives for a skill.
  EXPECT_EQ(over.states[0], step);
  Step(5);
  EXPECT_EQ(over.states.size(), 1u);
}

// A focused attack skips the queue and is requested at once. A later queue call clears the unit's
// note of it but leaves the state running, so FocusedAttack() being null does not mean that the
// attack is over.
TEST_F(ScriptedUnits, FocusedAttackStartsAtOnceAndQueueOperationsForgetItWithoutStoppingIt) {
  InstanceManual* u = Manual();
  InstanceUnit* enemy = Walker(2, 40, 15);
  u->focuseAttack(*enemy);
  auto* attack = dynamic_cast<InstanceUnit::StateFollowAndAttack*>(u->NextState());
  ASSERT_NE(attack, nullptr);
  const Ref<State> hold = CommonLang::RefOf<State>(attack);
  EXPECT_EQ(u->FocusedAttack().get(), attack);
  EXPECT_EQ(attack->TargetUnit(), enemy);
  EXPECT_EQ(attack->ExpectTarget(), CastTarget::Enemy);
  EXPECT_FALSE(attack->IsAutoFocusNearTarget());
  Step();
  ASSERT_EQ(u->CurrentState(), attack);

  u->queueIdle(1.0f, nullptr);
  EXPECT_EQ(u->FocusedAttack(), nullptr);
  EXPECT_EQ(u->CurrentState(), attack);
  EXPECT_TRUE(attack->IsStarted());
}

// --- Wait ---

TEST_F(ScriptedUnits, SecondWaitEndsTheFirstAndRunsWhenItsOwnTimeIsOver) {
  InstanceManual* u = Manual();
  std::vector<std::string> log;
  u->wait(1.0f, [&] { log.push_back("first"); });
  Step(3);
  u->wait(0.5f, [&] { log.push_back("second"); });
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  ASSERT_NE(u->WaitCommand(), nullptr);
  // The new wait counts from its own start; the 300 ms already spent on the first are not taken
  // off.
  EXPECT_EQ(u->WaitCommand()->TotalTimeMS(), 500);
  // Expiry is reported on the advance after the time is reached.
  Step(5);
  EXPECT_EQ(log.size(), 1u);
  // The fifth tick reaches 500 ms and this sixth one reports it, so a wait of n ticks calls back
  // on tick n + 1.
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(u->WaitCommand(), nullptr);
  Step(20);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ScriptedUnits, WaitRunsWhilePausedAndBesideTheQueue) {
  InstanceManual* u = Manual();
  int32_t done = 0;
  u->queueIdle(5.0f, nullptr);
  // 200 ms are reached in the second tick and reported in the third. The queued idle step of 5 s
  // and the pause must not hold that up.
  u->wait(0.2f, [&] { ++done; });
  u->pause(true);
  Step(3);
  EXPECT_EQ(done, 1);
}

TEST_F(ScriptedUnits, WaitStartedByACallbackIsKeptAndEveryCallbackRunsOnce) {
  InstanceManual* u = Manual();
  std::vector<std::string> log;
  // Chained: the expired wait's callback starts the next one.
  u->wait(0.1f, [&] {
    log.push_back("a");
    // This wait starts while the expired one is still calling back. It must not be cleared along
    // with it, or "b" would never be logged.
    u->wait(0.1f, [&] { log.push_back("b"); });
  });
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  ASSERT_NE(u->WaitCommand(), nullptr);
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  // Replaced: the replaced wait's callback starts a wait of its own, which
  // replaces the new one in turn.
  log.clear();
  u->wait(5.0f, [&] {
    log.push_back("c");
    u->wait(0.1f, [&] { log.push_back("e"); });
  });
  // One call sets off a chain. It replaces the first wait, whose callback logs "c" and starts the
  // 0.1 s wait; that in turn replaces the wait made here, which logs "d". The short wait is the
  // one left, and it logs "e" two ticks later.
  u->wait(5.0f, [&] { log.push_back("d"); });
  EXPECT_EQ(log, (std::vector<std::string>{"c", "d"}));
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(u->WaitCommand(), nullptr);
}

TEST_F(ScriptedUnits, WaitWithoutCallbackAndNegativeTimeEndAtTheFirstTick) {
  InstanceManual* u = Manual();
  u->wait(-1.0f, nullptr);
  ASSERT_NE(u->WaitCommand(), nullptr);
  // The negative time is kept as it is and not raised to 0; it simply counts as over at the first
  // tick.
  EXPECT_EQ(u->WaitCommand()->TotalTimeMS(), -1000);
  Step();
  EXPECT_EQ(u->WaitCommand(), nullptr);
}

// --- Client actions and the sync record ---

TEST_F(ScriptedUnits, ClientActionsOfALivingUnitAndNoneOfADeadOne) {
  struct Case {
    const char* name;
    std::function<Ref<ObjectAction>(InstanceUnit&)> action;
    // Runs on the living unit only. For the dead one the same two checks apply to every action.
    std::function<void(InstanceManual&)> check;
  };
  const Case cases[] = {
      {"stop", [](InstanceUnit& u) { return New<UnitStopMoveAction>(u.ID()); },
       [](InstanceManual& u) { EXPECT_TRUE(IsA<InstanceUnit::StateIdle>(u.NextState())); }},
      {"move", [](InstanceUnit& u) { return New<UnitMoveAction>(u.ID(), 40.0f, 30.0f); },
       [](InstanceManual& u) {
         auto* move = dynamic_cast<InstanceUnit::StateMove*>(u.NextState());
         ASSERT_NE(move, nullptr);
         EXPECT_EQ(move->Target().x, 40.0f);
         EXPECT_EQ(move->Target().y, 30.0f);
       }},
      {"launch",
       [](InstanceUnit& u) {
         // The values are chosen to be recognised in the launch parameters: the target id 77, the
         // automatic focus and the position (3, 4) have to arrive unchanged.
         return New<UnitLaunchSkillAction>(u.ID(), kScriptedSkill, true, 77u, New<CommonLang::Vector::Vector2>(3.0f, 4.0f));
       },
       [](InstanceManual& u) {
         auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(u.NextState());
         ASSERT_NE(skill, nullptr);
         EXPECT_EQ(skill->LaunchParam().TargetUnitID, 77u);
         EXPECT_TRUE(skill->LaunchParam().AutoFocusNearTarget);
         ASSERT_NE(skill->LaunchParam().SpellTargetPos, nullptr);
         EXPECT_EQ(skill->LaunchParam().SpellTargetPos->x, 3.0f);
       }},
      {"face", [](InstanceUnit& u) { return New<UnitFaceToAction>(u.ID(), 1.25f); },
       [](InstanceManual& u) {
         EXPECT_EQ(u.Direction(), 1.25f);
         // Facing takes effect directly and asks for no state, so the unit goes on with what it
         // was doing.
         EXPECT_EQ(u.NextState(), nullptr);
       }},
      {"axis", [](InstanceUnit& u) {
         auto a = New<UnitAxisAction>(u.ID());
         a->dx = 1.0f;
         return a;
       },
       [](InstanceManual& u) {
         // Axis input changes neither the state nor the direction of this kind of unit.
         EXPECT_EQ(u.NextState(), nullptr);
         EXPECT_EQ(u.Direction(), 0.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceManual* u = Manual();
    ASSERT_NE(u->AddSkill(MakeSkill(kScriptedSkill), false), nullptr);
    ASSERT_TRUE(u->startMoveTo(90, 90));  // something for a stop to end
    Step();
    ASSERT_TRUE(IsA<InstanceUnit::StateMove>(u->CurrentState()));
    // Walking may have turned the unit, so the direction is set back to 0, the value the axis
    // check expects and the face check has to move away from.
    u->faceTo(0.0f);
    u->doAction(*c.action(*u));
    c.check(*u);

    InstanceManual* dead = Manual();
    ASSERT_NE(dead->AddSkill(MakeSkill(kScriptedSkill), false), nullptr);
    dead->kill(nullptr, false, nullptr);
    Step();
    ASSERT_TRUE(IsA<InstanceUnit::StateDead>(dead->CurrentState()));
    // Noted after death and compared after the action, since a turn would not show up as a state
    // change.
    const float facing = dead->Direction();
    dead->doAction(*c.action(*dead));
    EXPECT_EQ(dead->NextState(), nullptr);
    EXPECT_EQ(dead->Direction(), facing);
  }
}

TEST_F(ScriptedUnits, PlayerUUIDIsTheSyncRecords) {
  InstanceManual* u = Manual();
  u->PlayerUUID("p-1");
  EXPECT_EQ(u->PlayerUUID(), "p-1");
  EXPECT_EQ(u->GenSyncUnitInfo(false)->PlayerUUID, "p-1");
}

// --- Building ---

TEST_F(ScriptedUnits, BuildingKindAnswers) {
  InstanceBuilding* b = Building();
  EXPECT_TRUE(b->IsNoneBlock());
  EXPECT_FALSE(b->Moveable());
  EXPECT_FALSE(b->SyncPos());
  EXPECT_TRUE(b->IsStaticBlockable);
}

// Runs through a full round of the building's watch. While it has a target, its view is switched
// off and it fires at that target; losing the target switches the view on again, and that finds
// the next enemy.
TEST_F(ScriptedUnits, BuildingLocksOnToAnEnemyFiresAtItDropsItOutOfRangeAndLocksOnToTheNext) {
  InstanceBuilding* b = Building();
  InstanceUnit* ally = Walker(1, 55, 50);
  InstanceUnit* first = Walker(2, 60, 50);
  Look();
  ASSERT_EQ(b->TracingTarget(), first);
  // The ally stands closer, 5 away against 10 for the enemy, so distance alone would have picked
  // it.
  EXPECT_NE(b->TracingTarget(), ally);
  EXPECT_FALSE(b->GetViewTrigger().Enable());
  Step();  // requested in this tick, started in the next
  auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(b->NextState());
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->LaunchParam().TargetUnitID, first->ID());
  ASSERT_NE(skill->LaunchParam().SpellTargetPos, nullptr);
  EXPECT_EQ(skill->LaunchParam().SpellTargetPos->x, 60.0f);
  EXPECT_FALSE(skill->LaunchParam().AutoFocusNearTarget);

  // At 40 from the building, the unit is far outside the guard range of 20 even with its body
  // added.
  first->transport(90, 50);  // body no longer meets the guard circle
  Step();
  EXPECT_EQ(b->TracingTarget(), nullptr);
  EXPECT_TRUE(b->GetViewTrigger().Enable());
  InstanceUnit* second = Walker(2, 50, 65);
  Look();
  EXPECT_EQ(b->TracingTarget(), second);
}

TEST_F(ScriptedUnits, BuildingDropsADeadTargetAndKeepsTheFirstWhileItLives) {
  InstanceBuilding* b = Building();
  InstanceUnit* first = Walker(2, 60, 50);
  Look();
  ASSERT_EQ(b->TracingTarget(), first);
  // A later comer does not take the place of an active target.
  InstanceUnit* second = Walker(2, 40, 50);
  // The view is off while a target is held, so the event is raised by hand to show that the
  // handler itself also refuses a second target.
  b->onObjectEnterView(b->GetViewTrigger(), *second);
  EXPECT_EQ(b->TracingTarget(), first);
  first->kill(nullptr, false, nullptr);
  Step();
  EXPECT_EQ(b->TracingTarget(), nullptr);
  Look();
  // The second unit has stood in range all along and is found once the view looks again; its
  // earlier, ignored event does not count against it.
  EXPECT_EQ(b->TracingTarget(), second);
}

TEST_F(ScriptedUnits, BuildingWatchesAgainAfterItsOwnDeath) {
  InstanceBuilding* b = Building();
  InstanceUnit* enemy = Walker(2, 60, 50);
  Look();
  ASSERT_EQ(b->TracingTarget(), enemy);
  b->kill(nullptr, false, nullptr);  // the reset drops the target
  // No step lies between the kill and this check, so the target is dropped inside the kill itself.
  EXPECT_EQ(b->TracingTarget(), nullptr);
  EXPECT_TRUE(b->GetViewTrigger().Enable());
}

TEST_F(ScriptedUnits, BuildingWithoutSkillsNeverWatches) {
  InstanceBuilding* b = Building(false);
  EXPECT_FALSE(b->GetViewTrigger().Enable());
  Walker(2, 60, 50);
  // 25 ticks cover more than two rounds of the enter check, and the enemy is well within range, so
  // the missing skill alone keeps the building from tracking it.
  Step(25);
  EXPECT_EQ(b->TracingTarget(), nullptr);
}

// --- Trigger unit ---

TEST_F(ScriptedUnits, TriggerUnitStaysOutOfCombat) {
  InstanceTriggerUnit* t = Trigger(0);
  InstanceUnit* other = Walker(2, 31, 40);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(t->IsAttackable());
  EXPECT_FALSE(t->Moveable());
  EXPECT_FALSE(t->IntersectMap());
  EXPECT_FALSE(t->IntersectObj());
  // Even a skill aimed at everyone may not hit a trigger unit, whichever side the other unit is
  // on.
  EXPECT_FALSE(zone->IsAttackable(*other, t, CastTarget::EveryOne, Helper::AttackReason::Attack, nullptr));
}

TEST_F(ScriptedUnits, TriggerUnitWithoutGuardRangeFiresAtItsOwnPositionWheneverIdle) {
  InstanceTriggerUnit* t = Trigger(0);
  EXPECT_EQ(t->Target()->x, 0.0f);  // before the first tick
  Walker(2, 31, 40);
  std::vector<InstanceUnit::LaunchSkillParam> launches;
  // Launches are gathered from the state changes, because a skill lasts only a few ticks and
  // reading the state now and then could miss one.
  t->OnStateChanged().Add([&](InstanceUnit&, State*, State* s) {
    if (auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(s)) launches.push_back(skill->LaunchParam());
  });
  Step(20);
  ASSERT_GE(launches.size(), 2u);  // 400 ms skills, fired again each time it is idle
  for (const auto& p : launches) {
    // A unit stands 1 away, yet the target id stays 0: with a guard range of 0 the trigger does
    // not look for units and fires at its own place.
    EXPECT_EQ(p.TargetUnitID, 0u);
    EXPECT_EQ(p.SpellTargetPos, t->Target());
  }
  EXPECT_EQ(t->Target()->x, 30.0f);
  EXPECT_EQ(t->Target()->y, 40.0f);
}

// The trigger stands at (30, 40) with a range of 20. The unit at 35 is 5 away and in range, the
// one at 80 is 50 away and out of it. An ally in range counts as no target, because the skill is
// aimed at enemies.
TEST_F(ScriptedUnits, TriggerUnitWithGuardRangeFiresAtAUnitTheSkillMayAffectElseAtItself) {
  struct Case {
    const char* name;
    uint8_t force;
    float x;
    bool atUnit;
  };
  const Case cases[] = {
      {"an enemy in range", 2, 35, true},
      {"an ally only", 1, 35, false},
      {"an enemy out of range", 2, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zone->Dispose();
    zone = New<CatalogueZone>();
    // The new zone has an empty catalogue, so the skill has to be added before the trigger that
    // names it.
    zone->Catalogue().addSkill(MakeSkill(kScriptedSkill));
    // First, so that its spawn protection has ended at the trigger's first tick.
    InstanceUnit* other = Walker(c.force, c.x, 40);
    InstanceTriggerUnit* t = Trigger(20);
    Step(2);
    auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(t->CurrentState());
    ASSERT_NE(skill, nullptr);
    const auto& p = skill->LaunchParam();
    ASSERT_NE(p.SpellTargetPos, nullptr);
    if (c.atUnit) {
      EXPECT_EQ(p.TargetUnitID, other->ID());
      EXPECT_NE(p.SpellTargetPos, t->Target());
      // The launch carries the enemy's own position, not that of the trigger.
      EXPECT_EQ(p.SpellTargetPos->x, c.x);
    } else {
      EXPECT_EQ(p.TargetUnitID, 0u);
      EXPECT_EQ(p.SpellTargetPos, t->Target());
    }
  }
}

TEST_F(ScriptedUnits, TriggerUnitTryAutoLaunchRefusesANullSkill) {
  InstanceTriggerUnit* t = Trigger(0);
  InstanceUnit* other = Walker(2, 31, 40);
  EXPECT_FALSE(t->tryAutoLaunch(nullptr, *other));
}

// --- Unit variables ---

TEST_F(ScriptedUnits, VariableRecordIsMadeOnceAndOnlyItsValueChanges) {
  const EnvironmentVar made("k", true, int32_t{3});
  EXPECT_EQ(made.Key, "k");
  EXPECT_TRUE(made.SyncToClient);
  EXPECT_EQ(made.Value.Equals(CommonLang::Dyn(int32_t{3})), true);
  EXPECT_FALSE(EnvironmentVar::ALWAYS_SYNC_ENVIRONMENT_VAR);

  InstanceManual* u = Manual();
  u->SetEnvironmentVar("k", int32_t{1}, true);
  const Ref<EnvironmentVar> record = (*u->ListEnvironmentVars())[0];
  // Changes the value from a number to a text and asks for no sync. The new type is accepted, the
  // new flag is not.
  u->SetEnvironmentVar("k", Str("two"), false);
  auto vars = u->ListEnvironmentVars();
  ASSERT_EQ(vars->Count(), 1);
  EXPECT_EQ((*vars)[0], record);
  EXPECT_TRUE(record->SyncToClient);  // kept from the first set
  EXPECT_EQ(u->GetEnvironmentVarAs<Str>("k"), "two");
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
