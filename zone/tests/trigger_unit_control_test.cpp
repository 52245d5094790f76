// Unit-control actions (manual commands and queues on a scripted unit,
// forced commands and queues on any unit) and the NPC orders.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/list.h"
#include "base/math/vector2.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/zone_info.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/zone_event.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/unit_control_actions.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::RefOf;
using CommonLang::Str;
using CommonLang::Vector::Vector2;
using Helper::AttackReason;
using Instance::IGuardUnit;
using Instance::InstanceManual;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneWayPoint;
using testing::ActionBuilder;
using testing::CatalogueZone;
using testing::KitFactoryScope;
using testing::SkillBuilder;
using testing::UnitBuilder;
using State = InstanceUnit::State;
using UnitType = UnitInfo::UnitType;
using GivenUnit = testing::Given<UnitValue>;
using GivenPos = testing::Given<PositionValue>;
using GivenFlag = testing::Given<FlagValue>;

// One tick in these tests is a tenth of a second, so times in seconds turn into ticks times ten:
// 1.5 s is 15 ticks.
constexpr int32_t kStepMS = 100;
constexpr int32_t kControlSkill = 7;
constexpr int32_t kOtherSkill = 8;

// A running script of the zone, held by a Ref as scripts are.
class ControlScript : public EventTriggerAdapter {
 public:
  // Built without an event group, so it suits actions that need the zone and the arguments but
  // switch no scripts.
  explicit ControlScript(InstanceZone* zone)
      : EventTriggerAdapter(New<ZoneEvent>(), nullptr), mZone(zone) {}
  InstanceZone* ZoneAPI() const override { return mZone; }
  InstanceUnit* UnitAPI() const override { return nullptr; }

 private:
  InstanceZone* mZone;
};

// A unit that takes guard orders and records them.
class GuardProbe : public InstanceUnit, public IGuardUnit {
 public:
  // Takes a CreateKey and passes it on to the base, so a probe is made through
  // InstanceUnit::Create, as the fixture's factory hook does.
  GuardProbe(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
             uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
  void AttackTo(ZoneWayPoint* start) override { calls.push_back("AttackTo " + Name(start)); }
  // std::to_string prints a float with six decimals, so a position of 3,4 is recorded as "3.000000
  // 4.000000".
  void SetOrginPosition(float x, float y) override {
    calls.push_back("SetOrginPosition " + std::to_string(x) + " " + std::to_string(y));
  }
  void PatrolWith(ZoneWayPoint* start, int32_t minMS, int32_t maxMS) override {
    calls.push_back("PatrolWith " + Name(start) + " " + std::to_string(minMS) + " " +
                    std::to_string(maxMS));
  }
  bool FollowAndAttack(InstanceUnit* target, AttackReason reason) override {
    calls.push_back("FollowAndAttack " + target->Name().str() + " " +
                    std::to_string(static_cast<int>(reason)));
    return true;
  }
  void GuardUnit(InstanceUnit* vip) override { calls.push_back("GuardUnit " + vip->Name().str()); }

  // Tells only whether a point arrived, not which one; the orders here use a single way point, so
  // that is enough.
  static std::string Name(ZoneWayPoint* p) { return p == nullptr ? "null" : "point"; }
  std::vector<std::string> calls;
};

// Aims at enemies, so a test that wants a launch has to add a unit of another force. The range
// check is switched off so that the unit can cast from where it stands without walking up to its
// target first.
Ref<SkillTemplate> MakeSkill(int32_t id) {
  return SkillBuilder(id)
      .Target(SkillTemplate::CastTarget::Enemy)
      .Action(ActionBuilder(400))
      .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; })
      .Build();
}

template <class T>
T* As(State* s) {
  // Gives null both for a state of another kind and for no state at all, so callers can pass the
  // current state without checking it.
  return dynamic_cast<T*>(s);
}

// Sets up a zone with two skills and terrain, plus one running script. The helpers add units and
// build actions; Run executes an action at once, and time passes only through Step.
class UnitControlActions : public ::testing::Test {
 protected:
  UnitControlActions() {
    // The hook has to be in place before the first unit is added. It captures the factory as a
    // plain pointer because the factory itself stores the hook, and a Ref would make it keep
    // itself alive.
    scope.factory->makeUnit = [f = scope.factory.get()](InstanceZone& z, const Ref<UnitInfo>& info,
                                                        const Str& name, uint8_t force,
                                                        int32_t level) -> Ref<InstanceUnit> {
      // The unit's name picks its class: only a unit called "npc" becomes a recording probe.
      if (name == "npc") return InstanceUnit::Create<GuardProbe>(z, info, name, force, level);
      // The qualified name calls the simple factory's version directly. A virtual call could land
      // in an override that asks this hook again and never end.
      return f->Instance::SimpleInstanceZoneFactory::CreateUnit(z, info, name, force, level);
    };
    zone = New<CatalogueZone>();
    // Both skills are registered before any unit is added, since units name them only by id.
    zone->Catalogue().addSkill(MakeSkill(kControlSkill));
    zone->Catalogue().addSkill(MakeSkill(kOtherSkill));
    zone->SetupTerrain(New<ZoneInfo>(10, 10, 10, 10));
    script = New<ControlScript>(zone.get());
  }
  ~UnitControlActions() override {
    // The script goes first because it holds a plain pointer to the zone. One test disposes the
    // script itself, so Dispose has to accept a second call.
    script->Dispose();
    zone->Dispose();
  }

  void Step(int32_t ticks = 1) { zone->Step(ticks, kStepMS); }

  // A scripted unit with both skills, past its first tick.
  InstanceManual* Manual(float x = 15, float y = 15) {
    auto* u = dynamic_cast<InstanceManual*>(zone->AddUnit(UnitBuilder(1)
                                                              .Type(UnitType::TYPE_MANUAL)
                                                              .HP(100)
                                                              .Speed(50)
                                                              .Body(1)
                                                              .Skill(kControlSkill)
                                                              .Skill(kOtherSkill)
                                                              .Build(),
                                                          "m", 1, 1, x, y, 0.0f));
    // The tick is spent here so that tests start from a settled unit; it advances the whole zone,
    // including units added earlier.
    Step();
    return u;
  }
  InstanceUnit* Walker(const char* name = "w", float x = 30, float y = 30) {
    // No type is set, so this is an ordinary unit that takes forced commands but not manual ones.
    // It belongs to force 2, which makes it an enemy of the manual unit of force 1.
    InstanceUnit* u =
        zone->AddUnit(UnitBuilder(3).HP(100).Speed(50).Body(1).Build(), name, 2, 1, x, y, 0.0f);
    Step();
    return u;
  }

  static Ref<GivenUnit> Of(InstanceUnit* u) { return New<GivenUnit>(RefOf(u)); }
  static Ref<RealValue> Sec(float s) { return New<RealValue::VALUE>(s); }
  static Ref<GivenPos> At(float x, float y) { return New<GivenPos>(New<Vector2>(x, y)); }

  // Serves both the manual and the forced idle action, as they name their time field alike. The
  // unit is left unset because a queue supplies it; a test that runs the action alone sets it
  // first.
  template <class K>
  static Ref<K> Idle(float sec) {
    auto k = New<K>();
    k->TimeSEC = Sec(sec);
    return k;
  }
  template <class K>
  static Ref<K> Move(float x, float y) {
    auto k = New<K>();
    k->Pos = At(x, y);
    return k;
  }
  static Ref<ManualUnitWaitCommandAction> Wait(float sec) {
    auto k = New<ManualUnitWaitCommandAction>();
    k->WaitTimeSEC = Sec(sec);
    return k;
  }

  void Run(AbstractAction& a) { a.DoAction(*script, args); }

  // Declared first, so it is built before the zone and destroyed after it, which keeps the factory
  // around for the zone's whole life.
  KitFactoryScope scope;
  Ref<CatalogueZone> zone;
  Ref<ControlScript> script;
  EventArguments args;
};

// Both types are spelled out by the caller, because a braced list of different actions gives the
// compiler no common type to deduce. The members run in the order they are listed.
template <class Queue, class Base>
Ref<Queue> MakeQueue(InstanceUnit* u, std::vector<Ref<Base>> members) {
  auto q = New<Queue>();
  // A null unit becomes an expression that yields no unit, which suits a test that only wants the
  // queue's text.
  q->Unit = New<GivenUnit>(u == nullptr ? nullptr : RefOf(u));
  for (auto& m : members) q->Actions->Add(std::move(m));
  return q;
}

// What the unit is doing at a tick, as a short word.
std::string Doing(InstanceManual& u) {
  State* s = u.CurrentState();
  // The state is looked at before the wait, so a unit that idles while a wait is pending reads as
  // idling, for example "idle500".
  if (auto* idle = As<InstanceManual::QueueStateIdleTime>(s))
    return "idle" + std::to_string(idle->IdleTime().TotalTimeMS());
  if (As<InstanceManual::QueueStateMoveTo>(s)) return "move";
  if (u.WaitCommand() != nullptr) return "wait";
  return "none";
}

// Collapses runs of the same word, leaving out the ticks between two
// states (a state queued at a stop starts at the next update).
std::vector<std::string> Phases(const std::vector<std::string>& ticks, const std::string& gap) {
  std::vector<std::string> out;
  // For example "none", "move", "move", "none", "wait" becomes "move", "wait". Gaps are skipped
  // without breaking a run, so the same word on both sides of a gap counts once.
  for (const auto& t : ticks)
    if (t != gap && (out.empty() || out.back() != t)) out.push_back(t);
  return out;
}

// ---- Manual commands on their own ----

TEST_F(UnitControlActions, ManualIdleAndActionQueueStepsOfTheirTime) {
  InstanceManual* u = Manual();
  auto idle = Idle<ManualUnitIdleAction>(1.5f);
  idle->Unit = Of(u);
  Run(*idle);
  Step();
  auto* step = As<InstanceManual::QueueStateIdleTime>(u->CurrentState());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->IdleTime().TotalTimeMS(), 1500);

  auto act = New<ManualUnitDoClientAction>();
  act->Unit = Of(u);
  act->ActionName = "wave";
  act->TimeSEC = Sec(0.5f);
  Run(*act);
  // The action was queued behind the idle. Sixteen ticks are 1600 ms, enough to outlast the rest
  // of the 1500 ms idle but not the 500 ms action that follows it.
  Step(16);
  auto* played = As<InstanceManual::QueueStateActionTime>(u->CurrentState());
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->ActionName, "wave");
  EXPECT_EQ(played->IdleTime().TotalTimeMS(), 500);
}

TEST_F(UnitControlActions, ManualLaunchAloneIgnoresRandomSkillAndLaunchesTheGivenSkill) {
  InstanceManual* u = Manual();
  // The skills target enemies, so there has to be one in the zone for the launch to succeed.
  Walker();
  auto launch = New<ManualUnitLaunchSkillAction>();
  launch->Unit = Of(u);
  launch->SkillTemplateID = kOtherSkill;
  // Kept in a local because the test reads its evaluation counter afterwards: a count of 0 shows
  // that the expression was not even asked.
  auto random = New<testing::Given<BooleanValue>>(true);
  launch->RandomSkill = random;
  Run(*launch);
  Step();
  auto* skill = As<InstanceUnit::StateSkill>(u->CurrentState());
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->SkillData()->ID, kOtherSkill);
  EXPECT_EQ(random->evaluations, 0);
}

TEST_F(UnitControlActions, ManualLaunchInAQueueLetsTheUnitChooseAtRandom) {
  // The id names no skill of the book: only a random choice launches.
  struct Case {
    bool random;
    bool launches;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.random);
    // Each round adds new units to the same zone and looks only at its own manual unit.
    InstanceManual* u = Manual();
    Walker();
    auto launch = New<ManualUnitLaunchSkillAction>();
    launch->SkillTemplateID = 999;
    launch->RandomSkill = New<BooleanValue::VALUE>(c.random);
    Run(*MakeQueue<ManualUnitControlQueue, ManualUnitAction>(u, {launch}));
    Step(2);
    auto* skill = As<InstanceUnit::StateSkill>(u->CurrentState());
    EXPECT_EQ(skill != nullptr, c.launches);
    if (skill != nullptr) {
      EXPECT_TRUE(skill->SkillData()->ID == kControlSkill || skill->SkillData()->ID == kOtherSkill);
    } else {
      // With the random choice off and an id the unit doesn't have, the queue step itself is still
      // the current state, since it found no skill to turn into.
      EXPECT_NE(As<InstanceManual::QueueStateLaunchSkill>(u->CurrentState()), nullptr);
    }
  }
}

TEST_F(UnitControlActions, ManualMoveStartsAtOnceAndFaceToTurns) {
  InstanceManual* u = Manual();
  // The goal is 45 away, so the unit is still on its way after one tick.
  auto move = Move<ManualUnitMoveAction>(60, 15);
  move->Unit = Of(u);
  Run(*move);
  Step();
  EXPECT_NE(As<InstanceUnit::StateMove>(u->CurrentState()), nullptr);

  auto face = New<ManualUnitFaceToAction>();
  face->Unit = Of(u);
  face->Direction = Sec(1.25f);
  Run(*face);
  // Read without a step: turning takes effect within the call, even while the earlier move is
  // under way.
  EXPECT_FLOAT_EQ(u->Direction(), 1.25f);
}

TEST_F(UnitControlActions, ManualCommandsNeedAScriptedUnitAndAWaitAloneDoesNothing) {
  InstanceUnit* w = Walker();
  State* before = w->CurrentState();
  auto idle = Idle<ManualUnitIdleAction>(1);
  idle->Unit = Of(w);
  Run(*idle);
  auto q = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(w, {Idle<ManualUnitIdleAction>(1)});
  Run(*q);
  EXPECT_EQ(w->CurrentState(), before);
  // Checks the queued state as well, because a command that was accepted but not yet started would
  // leave the current state untouched.
  EXPECT_EQ(w->NextState(), nullptr);

  // The same list as a forced queue runs on that unit.
  auto forced =
      MakeQueue<ForceUnitControlQueue, ForceUnitAction>(w, {Idle<ForceUnitIdleAction>(1)});
  Run(*forced);
  Step();
  EXPECT_NE(As<InstanceUnit::ForceStateIdleTime>(w->CurrentState()), nullptr);

  InstanceManual* u = Manual();
  Run(*Wait(1));
  auto wait = Wait(1);
  Run(*wait);
  EXPECT_EQ(u->WaitCommand(), nullptr);
}

// ---- Manual queues ----

TEST_F(UnitControlActions, QueueIdlesMovesWaitsAfterArrivalThenIdles) {
  InstanceManual* u = Manual(15, 15);
  auto q = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(
      u, {Idle<ManualUnitIdleAction>(2), Move<ManualUnitMoveAction>(35, 15), Wait(1),
          Idle<ManualUnitIdleAction>(1)});
  Run(*q);
  std::vector<std::string> ticks;
  Vector2 arrival;
  // The timed members alone take 2 + 1 + 1 seconds, which is 40 ticks. The other 40 leave room for
  // the move and the gaps, and let the last reading be "none".
  for (int i = 0; i < 80; ++i) {
    Step();
    ticks.push_back(Doing(*u));
    // Takes the position once, at the first tick of the wait. An X of 0 means not taken yet, which
    // works because the unit's path runs from 15 to 35.
    if (ticks.back() == "wait" && arrival.X() == 0) arrival = Vector2(u->X(), u->Y());
  }
  const std::vector<std::string> expected = {"idle2000", "move", "wait", "idle1000"};
  EXPECT_EQ(Phases(ticks, "none"), expected);
  EXPECT_EQ(ticks.back(), "none");
  EXPECT_NEAR(arrival.X(), 35, 2);
  // The wait lasts its second: ten ticks of 100 ms.
  int waited = 0;
  // Each comparison counts as 1 when true, so this is the number of ticks spent waiting.
  for (const auto& t : ticks) waited += t == "wait";
  EXPECT_NEAR(waited, 10, 1);
}

TEST_F(UnitControlActions, QueueTurnsAttacksAndTurnsInTheSameCall) {
  InstanceManual* u = Manual();
  InstanceUnit* enemy = Walker("enemy");
  auto face1 = New<ManualUnitFaceToAction>();
  face1->Direction = Sec(0.5f);
  auto attack = New<ManualUnitFocuseAttackAction>();
  attack->Target = Of(enemy);
  auto face2 = New<ManualUnitFaceToAction>();
  face2->Direction = Sec(2.0f);
  // A target expression that yields nothing. It stands ahead of the real attack to show that the
  // queue passes over it and goes on.
  auto missing = New<ManualUnitFocuseAttackAction>();
  missing->Target = New<GivenUnit>(nullptr);
  auto q = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(u, {face1, missing, attack, face2});
  Run(*q);
  // No tick has passed since Run. The direction is 2.0 and not 0.5, so the queue went through all
  // its instant members within that one call.
  EXPECT_FLOAT_EQ(u->Direction(), 2.0f);
  ASSERT_NE(u->FocusedAttack(), nullptr);
}

TEST_F(UnitControlActions, SecondQueuesWaitEndsTheFirstOnesWaitAtOnce) {
  InstanceManual* u = Manual();
  // Ten seconds are 100 ticks, far more than this test steps, so the first wait can't end by
  // running out.
  auto first = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(
      u, {Wait(10), Idle<ManualUnitIdleAction>(0.5f)});
  auto second = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(u, {Wait(10)});
  Run(*first);
  Step(3);
  EXPECT_EQ(Doing(*u), "wait");
  Run(*second);
  Step();
  // The second queue's wait displaced the first one, and the first queue moved on to its idle of
  // 500 ms at the next tick.
  EXPECT_EQ(Doing(*u), "idle500");
  EXPECT_NE(u->WaitCommand(), nullptr);  // the second one's
}

TEST_F(UnitControlActions, QueueStopsOnceItsScriptIsDisposed) {
  InstanceManual* u = Manual();
  auto q = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(
      u, {Idle<ManualUnitIdleAction>(0.5f), Wait(1), Idle<ManualUnitIdleAction>(0.5f)});
  Run(*q);
  Step(2);
  EXPECT_EQ(Doing(*u), "idle500");
  // Comes while the first idle of 500 ms is running, with the wait and the second idle still ahead
  // in the queue.
  script->Dispose();
  Step(30);
  EXPECT_EQ(Doing(*u), "none");
}

TEST_F(UnitControlActions, QueueOnAStackArgumentsObjectKeepsItsOwnCopy) {
  InstanceManual* u = Manual();
  InstanceUnit* enemy = Walker("enemy");
  auto attack = New<ManualUnitFocuseAttackAction>();
  // Resolved only when the queue reaches the attack, after the idle, so it depends on the
  // arguments that the queue has kept.
  attack->Target = New<UnitValue::Trigging>();
  auto q = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(
      u, {Idle<ManualUnitIdleAction>(0.3f), attack});
  {
    // Gone at the end of this block, before the 300 ms idle is over. A queue that kept a reference
    // to it would read a dead object when it comes to the attack.
    EventArguments loose;
    loose.TriggingUnit = RefOf(enemy);
    q->DoAction(*script, loose);
  }
  Step(6);
  ASSERT_NE(u->FocusedAttack(), nullptr);
}

TEST_F(UnitControlActions, QueueDisplayTextListsTheMembersShortTexts) {
  auto face = New<ManualUnitFaceToAction>();
  auto q = MakeQueue<ManualUnitControlQueue, ManualUnitAction>(
      nullptr, {Idle<ManualUnitIdleAction>(2), face, Wait(1)});
  q->Unit = New<UnitValue::Editor>();
  // The members' texts are joined by arrows in list order and closed with END. Whole seconds print
  // without decimals, so 2 seconds appear as a plain 2.
  EXPECT_EQ(q->ToString().str(), "(单位:)执行序列: 待机2秒 -> 转向到20 -> 等待1秒 -> END");
  auto f = MakeQueue<ForceUnitControlQueue, ForceUnitAction>(nullptr,
                                                             {New<ForceUnitLaunchSkillAction>()});
  f->Unit = New<UnitValue::Trigging>();
  EXPECT_EQ(f->ToString().str(), "(触发的单位)执行序列: 释放技能0 -> END");
}

// ---- Forced commands ----

TEST_F(UnitControlActions, ForcedCommandsGoThroughTheCurrentStateQueue) {
  InstanceUnit* w = Walker();
  auto idle = Idle<ForceUnitIdleAction>(1.5f);
  idle->Unit = Of(w);
  Run(*idle);
  Step();
  auto* forced = As<InstanceUnit::ForceStateIdleTime>(w->CurrentState());
  ASSERT_NE(forced, nullptr);
  EXPECT_EQ(forced->IdleTime().TotalTimeMS(), 1500);

  // A forced state refuses others: the next forced one waits for its stop.
  auto act = New<ForceUnitDoAction>();
  act->Unit = Of(w);
  act->ActionName = "bow";
  act->TimeSEC = Sec(1);
  Run(*act);
  // Checked before any tick: the running idle is still the same object, so the new command was
  // queued and didn't replace it.
  EXPECT_EQ(w->CurrentState(), forced);
  Step(16);
  auto* played = As<InstanceUnit::ForceStateActionTime>(w->CurrentState());
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->ActionName, "bow");

  auto launch = New<ForceUnitLaunchSkillAction>();
  launch->Unit = Of(w);
  launch->RandomSkill = New<BooleanValue::VALUE>(false);
  launch->SkillTemplateID = kControlSkill;
  Run(*launch);
  // Eleven ticks are 1100 ms, just past the 1 s action, which lets the queued launch begin.
  Step(11);
  auto* skill = As<InstanceUnit::ForceStateLaunchSkill>(w->CurrentState());
  ASSERT_NE(skill, nullptr);
  EXPECT_FALSE(skill->IsRandom);
  EXPECT_EQ(skill->SkillID, kControlSkill);
}

TEST_F(UnitControlActions, ForcedQueueRunsEachStateAfterTheLastOneStops) {
  InstanceUnit* w = Walker("w", 15, 15);
  auto noWhere = New<ForceUnitMoveAction>();
  // A move without a position adds no state. The expected phases go straight from the first idle
  // to the one real move.
  noWhere->Pos = New<GivenPos>(nullptr);
  auto q = MakeQueue<ForceUnitControlQueue, ForceUnitAction>(
      w, {Idle<ForceUnitIdleAction>(0.5f), noWhere, Move<ForceUnitMoveAction>(35, 15),
          Idle<ForceUnitIdleAction>(0.3f)});
  Run(*q);
  std::vector<std::string> ticks;
  float arrivedX = 0;
  for (int i = 0; i < 40; ++i) {
    // The state is read before each step, so an idle of 300 ms is seen while the unit still stands
    // where its move ended.
    State* s = w->CurrentState();
    if (auto* idle = As<InstanceUnit::ForceStateIdleTime>(s)) {
      ticks.push_back("idle" + std::to_string(idle->IdleTime().TotalTimeMS()));
      if (ticks.back() == "idle300") arrivedX = w->X();
    } else if (As<InstanceUnit::ForceStateMoveTo>(s))
      ticks.push_back("move");
    else
      ticks.push_back("other");
    Step();
  }
  const std::vector<std::string> expected = {"idle500", "move", "idle300"};
  EXPECT_EQ(Phases(ticks, "other"), expected);
  EXPECT_EQ(ticks.back(), "other");
  // (Its guard AI walks it home afterwards.)
  EXPECT_NEAR(arrivedX, 35, 2);
}

// ---- NPC orders ----

TEST_F(UnitControlActions, NpcOrdersReachGuardUnitsWithTheirValues) {
  auto* npc = dynamic_cast<GuardProbe*>(Walker("npc"));
  ASSERT_NE(npc, nullptr);
  InstanceUnit* vip = Walker("vip");
  PointData pd;
  auto point = New<ZoneWayPoint>(*zone, pd);
  RegionData rd;
  // A region is a flag like the way point but of the wrong kind for these orders, so it serves as
  // the input they must ignore.
  auto region = New<Instance::ZoneRegion>(*zone, rd);

  auto guardAt = New<NpcSetGuardPosition>();
  guardAt->Pos = At(3, 4);
  auto attackTo = New<NpcAttackToWayPoint>();
  attackTo->WayPoint = New<GivenFlag>(point);
  auto toRegion = New<NpcAttackToWayPoint>();
  toRegion->WayPoint = New<GivenFlag>(region);
  auto patrol = New<NpcPatrolWithWayPoint>();
  patrol->WayPoint = New<GivenFlag>(point);
  // Seconds become whole milliseconds on the way to the unit: 1.5 and 3 arrive as 1500 and 3000.
  patrol->HoldMinTimeSEC = Sec(1.5f);
  patrol->HoldMaxTimeSEC = Sec(3);
  auto patrolRegion = New<NpcPatrolWithWayPoint>();
  patrolRegion->WayPoint = New<GivenFlag>(region);
  auto follow = New<NpcFollowAndGuardUnit>();
  follow->VIP = Of(vip);
  auto hunt = New<NpcFollowAndAttackUnit>();
  hunt->Target = Of(vip);
  // The target is left at its default, which yields no unit here, so this order must leave no call
  // behind.
  auto nobody = New<NpcFollowAndAttackUnit>();

  // The orders name no unit themselves and go to the triggering one. The template argument makes
  // this a reference to the base class, as the field expects.
  args.TriggingUnit = RefOf<InstanceUnit>(npc);
  for (AbstractAction* a :
       std::vector<AbstractAction*>{guardAt.get(), attackTo.get(), toRegion.get(), patrol.get(),
                                    patrolRegion.get(), follow.get(), hunt.get(), nobody.get()})
    Run(*a);
  // Eight orders give five calls, in the order they were run: the two aimed at the region and the
  // one without a target leave nothing.
  const std::vector<std::string> expected = {"SetOrginPosition 3.000000 4.000000", "AttackTo point",
                                             "PatrolWith point 1500 3000", "GuardUnit vip",
                                             "FollowAndAttack vip 4"};
  EXPECT_EQ(npc->calls, expected);

  // A unit that takes no guard orders is left alone.
  args.TriggingUnit = RefOf(vip);
  Run(*hunt);
  // The order now goes to an ordinary unit, and the probe's list keeps its five entries.
  EXPECT_EQ(npc->calls.size(), expected.size());
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
