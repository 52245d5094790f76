// The unit's state machine: who may interrupt whom, request and switch
// timing, the pending queue, the stop-once retry, and the basic states'
// endings, events and move use.

#include "zone/units/instance_unit_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/tests/support/scripted_random.h"
#include "base/time/time_pools.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/test_zone.h"
#include "zone/tests/terrain_test_util.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TVector2;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using State = InstanceUnit::State;

// Milliseconds per zone update. The tick counts expected below follow from it: a 66 ms timer is
// used up after two updates, a 100 ms one after four (132 ms).
constexpr int32_t kInterval = 33;

// A unit whose stun, body size and blocked-move answers the test sets, with
// the state machine's step and slots within reach.
class StateUnit : public InstanceUnit {
 public:
  // Name and the two trailing numbers are fixed, since the tests tell units apart by object and
  // not by name. The information record is the part that varies per unit.
  StateUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info)
      : InstanceUnit(key, zone, info, "unit", 1, 1) {}

  using InstanceUnit::disposeStates;
  using InstanceUnit::moveBlockTo;
  using InstanceUnit::updateState;

  // Makes `s` the started current state without going through a request.
  void Enter(const Ref<State>& s) {
    // Drops a waiting request first, so the next updateState does not switch away from `s`. The
    // state being replaced is not stopped here and no change is reported, so its stop handlers
    // stay silent. The first update of `s` comes with the next updateState, which means a timer
    // has used 0 ms when this returns.
    next_state = nullptr;
    current_state = s;
    s->start();
  }
  // States handed to queueState that have not been accepted yet. The accepted next state is held
  // apart from them and is not counted.
  size_t Pending() const { return next_state_queue.size(); }

  // Together with moveBlock below, this makes the unit collide with blocked cells, which the wall
  // tests depend on.
  bool IntersectMap() const override { return true; }
  float BodyBlockSize() const override { return blockSize; }
  bool IsStun() const override { return stunned; }
  bool IsVisible() const override { return visible; }

  // The call is logged before it is passed on, so the log shows it ahead of whatever the base
  // choice sets off. A quiet unit stops there: it requests no follow-up state, and the finished
  // state stays current while the test looks at it.
  void doSomething() override {
    log.push_back("doSomething");
    if (!quiet) InstanceUnit::doSomething();
  }
  // Counts matching entries instead of taking the log's size, because the pick test writes its own
  // "done" entries into the same log.
  int32_t SomethingCount() const {
    int32_t n = 0;
    for (const std::string& s : log) n += s == "doSomething" ? 1 : 0;
    return n;
  }

  // Answers queued results instead of moving while any are queued.
  MoveBlockResult moveBlockTo(float x, float y, float speedSEC, int32_t intervalMS) override {
    // With nothing queued the real movement runs, so one test kind serves both the scripted step
    // results and the walks across terrain.
    if (moves.empty()) return InstanceUnit::moveBlockTo(x, y, speedSEC, intervalMS);
    // The result is copied out before the pop, which destroys the front element.
    const MoveBlockResult r(moves.front());
    moves.pop_front();
    return r;
  }

  // A colliding move, as unit kinds that need one bring: stopped by
  // blocked cells.
  MoveBlockResult moveBlock(float dx, float dy) override {
    // Works on copies of the position, which go back into mPos whatever the outcome. A blocked
    // move therefore keeps the distance it covered up to the border instead of being undone.
    float x = X();
    float y = Y();
    const auto r = Parent().TryMoveToMapBorder(*this, x, y, dx, dy);
    mPos = {x, y};
    // Reaching the end of the step is the ordinary result. Everything else counts as blocked by
    // the map, which is how StateMove learns that it ran into a wall.
    if (r == Helper::AstarManhattan::TryMoveToMapBorderResult::ARRIVE) return MoveBlockResult::Default;
    return MoveBlockResult(MoveResult::MOVE_RESULT_BLOCK_MAP);
  }

  // Read through IsStun, so flipping it in the middle of a test changes the answer from the next
  // call on.
  bool stunned = false;
  bool visible = true;
  // doSomething only records.
  bool quiet = false;
  float blockSize = 0.0f;
  std::vector<std::string> log;
  // Results for coming moveBlockTo calls, used front to back, one per call.
  std::deque<MoveResult> moves;
};

// The kit's test zone, building the test kind for every unit.
class StatesZone : public testing::TestZone {
 public:
  // Ignores the name and the two numbers, as the test unit fixes its own. Every unit of this zone
  // is a StateUnit, and the static_cast in the fixture's Add relies on that.
  Ref<InstanceUnit> CreateUnit(const Ref<UnitInfo>& info, const Str&, uint8_t, int32_t) override {
    return InstanceUnit::Create<StateUnit>(*this, info);
  }
};

// A living unit with 100 health that moves 100 per second, which is 3.3 per 33 ms update. The step
// counts in the wall tests rest on that speed.
Ref<UnitInfo> MakeInfo() {
  auto info = New<UnitInfo>();
  info->ID = 1;
  info->HealthPoint = 100;
  info->MoveSpeedSEC = 100.0f;
  return info;
}

// With the defaults there is no keep range, which startAdjustLaunchSkill takes as nothing to
// adjust. The ID is left for the caller to set.
Ref<SkillTemplate> MakeSkill(bool counter, float range = 6.0f, float keep = 0.0f) {
  auto skill = New<SkillTemplate>();
  skill->IsCounter = counter;
  skill->AttackRange = range;
  skill->AttackKeepRange = keep;
  return skill;
}

// Six columns of 10 × 10 cells, column 3 (x 30 to 40) blocked.
const std::vector<std::string> kWallAt3 = {"...#..", "...#..", "...#..", "...#.."};
// Column 2 (x 20 to 30) blocked.
const std::vector<std::string> kWallAt2 = {"..#...", "..#...", "..#...", "..#..."};

class UnitStatesTest : public ::testing::Test {
 protected:
  // updateState takes no interval, and the tests count 33 ms for each call, so the zone runs one
  // update of that length before any unit exists.
  void SetUp() override { zone->Update(kInterval); }

  // Objects made from now on draw from `random`.
  void UseScripted() { zone->UseRandom(random); }
  // Each string is one row of cells, '.' open and '#' blocked. The tests lay the terrain before
  // they add units.
  void Terrain(const std::vector<std::string>& rows) {
    zone->SetupTerrain(testing::TerrainOf(rows));
  }

  // The default argument is evaluated on every call, so each unit gets an information record of
  // its own and a test can change one without touching another unit.
  StateUnit& Add(float x = 5.0f, float y = 5.0f, Ref<UnitInfo> info = MakeInfo()) {
    auto* u = static_cast<StateUnit*>(zone->AddUnit(info, "unit", 1, 1, x, y, 0.0f));
    // Attached after AddUnit has returned, so an event raised while the unit is being added is not
    // recorded. All units of a test write to the same list; tests with two units tell the events
    // apart by their object ids.
    u->OnObjectSendingEvent().Add(
        [this](InstanceZoneObject&, Ref<ObjectEvent>& e) { events.push_back(e); });
    return *u;
  }

  template <class T>
  std::vector<T*> Sent() const {
    // The pointers are borrowed from `events`, which keeps the objects alive until the fixture
    // goes. The dynamic_cast also accepts types derived from T, and the order of sending is kept.
    std::vector<T*> ret;
    for (const auto& e : events) {
      if (auto* t = dynamic_cast<T*>(e.get())) ret.push_back(t);
    }
    return ret;
  }

  Ref<StatesZone> zone = New<StatesZone>();
  Ref<ScriptedRandom> random = New<ScriptedRandom>();
  std::vector<Ref<ObjectEvent>> events;
};

// ---------------------------------------------------------------------
// Who may interrupt whom

using Enter = Ref<State> (*)(StateUnit&);
using Make = Ref<State> (*)(StateUnit&);

// `current` puts its state into the unit and starts it, while `requested` merely builds one.
// `allowed` is the answer expected from changeState.
struct InterruptCase {
  const char* name;
  Enter current;
  Make requested;
  bool allowed;
};

// Builds a T for the unit and enters it directly, so a case can begin in a state that a request
// would not reach, such as a stun on a unit that is not stunned. The returned reference lets the
// caller update the state or compare it later.
template <class T, class... A>
Ref<State> Entered(StateUnit& u, A&&... args) {
  Ref<State> s = New<T>(u, std::forward<A>(args)...);
  u.Enter(s);
  return s;
}

Ref<State> SpawnRunning(StateUnit& u) { return Entered<InstanceUnit::StateSpawn>(u, 1000); }
// The first update uses up the 33 ms and the second one notices it. Updating the state itself, and
// not the unit, keeps the unit from switching away once the spawn is over.
Ref<State> SpawnEnded(StateUnit& u) {
  Ref<State> s = Entered<InstanceUnit::StateSpawn>(u, 33);
  s->update();
  s->update();  // the end shows one update late
  return s;
}
Ref<State> Idle(StateUnit& u) { return Entered<InstanceUnit::StateIdle>(u); }
Ref<State> IdleMove(StateUnit& u) {
  return Entered<InstanceUnit::StateIdleMove>(u, TVector2(u.X(), u.Y()), 1000, 10.0f);
}
Ref<State> Moving(StateUnit& u) { return Entered<InstanceUnit::StateMove>(u, 50.0f, 5.0f); }
Ref<State> PickRunning(StateUnit& u) {
  return Entered<InstanceUnit::StatePickObject>(u, static_cast<InstanceZoneObject&>(u), 1000,
                                                Str("pick"), InstanceUnit::OnPickDone());
}
// With a time of 0 a single update is enough to finish, because the timer has already run out when
// it is first looked at. The expired escape and chaos below use the same shortcut.
Ref<State> PickDone(StateUnit& u) {
  Ref<State> s = Entered<InstanceUnit::StatePickObject>(u, static_cast<InstanceZoneObject&>(u), 0,
                                                        Str("pick"), InstanceUnit::OnPickDone());
  s->update();
  return s;
}
// The flag has to be set before entering: the stun state has no duration of its own and lasts as
// long as IsStun answers true.
Ref<State> Stunned(StateUnit& u) {
  u.stunned = true;
  return Entered<InstanceUnit::StateStun>(u);
}
// Health goes to zero before the stun begins. The table uses this to show that a stun gives way to
// the dead state for a unit without health, but not for a living one.
Ref<State> StunnedDead(StateUnit& u) {
  u.CurrentHP(0);
  return Stunned(u);
}
// The flag stays false, so the stun is over from its first moment and lets ordinary requests
// through.
Ref<State> StunOver(StateUnit& u) { return Entered<InstanceUnit::StateStun>(u); }
Ref<State> EscapeRunning(StateUnit& u) { return Entered<InstanceUnit::StateEscape>(u, 1000, 5.0f); }
Ref<State> EscapeExpired(StateUnit& u) {
  Ref<State> s = Entered<InstanceUnit::StateEscape>(u, 0, 5.0f);
  s->update();
  return s;
}
Ref<State> ChaosRunning(StateUnit& u) { return Entered<InstanceUnit::StateChaos>(u, 1000); }
Ref<State> ChaosExpired(StateUnit& u) {
  Ref<State> s = Entered<InstanceUnit::StateChaos>(u, 0);
  s->update();
  return s;
}
// Health is zero, so the body holds on to its state: an idle is refused and a rebirth is let
// through.
Ref<State> DeadBody(StateUnit& u) {
  u.CurrentHP(0);
  return Entered<InstanceUnit::StateDead>(u, nullptr, false);
}
// The same state with health left at 100. Now an idle is accepted, which shows that the dead state
// goes by the unit's health when it decides whether it may be left.
Ref<State> DeadButHealed(StateUnit& u) { return Entered<InstanceUnit::StateDead>(u, nullptr, false); }
// Without further settings the hit counts as ended, so an idle may follow at once. HitLasting has
// to clear that mark to get a hit that holds the unit.
Ref<State> HitEnded(StateUnit& u) { return Entered<InstanceUnit::StateDamage>(u); }
Ref<State> HitLasting(StateUnit& u) {
  auto s = New<InstanceUnit::StateDamage>(u);
  // Set before the state is entered. The table expects the hit to refuse an idle afterwards, so
  // starting it must leave the mark as it is.
  s->SetEnded(false);
  u.Enter(s);
  return s;
}
Ref<State> HitLastingDead(StateUnit& u) {
  u.CurrentHP(0);
  return HitLasting(u);
}
Ref<State> Reborn(StateUnit& u) { return Entered<InstanceUnit::StateRebirth>(u, int64_t{100}, 10); }
// A launch of the unit's skill 1 (2: a counter skill), whose one action
// may be cut short by any state.
Ref<InstanceUnit::StateSkill> SkillLaunch(StateUnit& u, bool counter) {
  // The two kinds have separate ids, so one unit can hold the plain and the counter skill side by
  // side.
  const int32_t id = counter ? 2 : 1;
  Ref<InstanceUnit::SkillState> ss = u.getSkillState(id);
  // The skill is added on the first call and found again on later ones, so asking for several
  // launches on one unit does not add it twice.
  if (ss == nullptr) {
    Ref<SkillTemplate> t = MakeSkill(counter);
    t->ID = id;
    auto action = New<UnitActionData>();
    action->TotalTimeMS = 1000;
    action->IsCancelable = true;
    t->ActionQueue->Add(action);
    ss = u.AddSkill(t, false);
  }
  // Each call gives a new, unstarted launch with default parameters and no handler, built on the
  // unit's stored skill state.
  return New<InstanceUnit::StateSkill>(u, *ss, InstanceUnit::LaunchSkillParam(), ss->ActionSpeed(), nullptr);
}
Ref<State> Skill(StateUnit& u) {
  Ref<State> s = SkillLaunch(u, false);
  u.Enter(s);
  return s;
}

// These makers build the state and leave it unstarted. The table test relies on that when it
// checks that a request alone does not start anything.
Ref<State> NewIdle(StateUnit& u) { return New<InstanceUnit::StateIdle>(u); }
Ref<State> NewMove(StateUnit& u) { return New<InstanceUnit::StateMove>(u, 1.0f, 1.0f); }
Ref<State> NewDead(StateUnit& u) { return New<InstanceUnit::StateDead>(u, nullptr, false); }
Ref<State> NewHit(StateUnit& u) { return New<InstanceUnit::StateDamage>(u); }
Ref<State> NewRebirth(StateUnit& u) { return New<InstanceUnit::StateRebirth>(u, int64_t{100}, 10); }
Ref<State> NewCounter(StateUnit& u) { return SkillLaunch(u, true); }
Ref<State> NewSkill(StateUnit& u) { return SkillLaunch(u, false); }
Ref<State> NewStun(StateUnit& u) { return New<InstanceUnit::StateStun>(u); }

// Each name joins the current and the requested state and becomes part of a test name, so it has
// to be unique and made of letters, digits and underscores. Several rows differ in one condition
// to isolate it: a counter skill breaks through a lasting hit on a living unit, but not on one
// with zero health.
const InterruptCase kInterrupts[] = {
    {"SpawnRunning_Idle", SpawnRunning, NewIdle, false},
    {"SpawnRunning_Move", SpawnRunning, NewMove, false},
    {"SpawnRunning_Dead", SpawnRunning, NewDead, false},
    {"SpawnEnded_Idle", SpawnEnded, NewIdle, true},
    {"SpawnEnded_Move", SpawnEnded, NewMove, true},
    {"Idle_Idle", Idle, NewIdle, false},
    {"Idle_Move", Idle, NewMove, true},
    {"Idle_Skill", Idle, NewSkill, true},
    {"IdleMove_Idle", IdleMove, NewIdle, true},
    {"Move_Idle", Moving, NewIdle, true},
    {"Move_Move", Moving, NewMove, true},
    {"PickRunning_Idle", PickRunning, NewIdle, false},
    {"PickRunning_Move", PickRunning, NewMove, true},
    {"PickDone_Idle", PickDone, NewIdle, true},
    {"Stunned_Damage", Stunned, NewHit, true},
    {"Stunned_DeadWhileAlive", Stunned, NewDead, false},
    {"StunnedDead_Dead", StunnedDead, NewDead, true},
    {"Stunned_CounterSkill", Stunned, NewCounter, true},
    {"Stunned_Skill", Stunned, NewSkill, false},
    {"Stunned_Idle", Stunned, NewIdle, false},
    {"Stunned_Move", Stunned, NewMove, false},
    {"StunOver_Idle", StunOver, NewIdle, true},
    {"StunOver_Skill", StunOver, NewSkill, true},
    {"EscapeRunning_Dead", EscapeRunning, NewDead, true},
    {"EscapeRunning_Damage", EscapeRunning, NewHit, true},
    {"EscapeRunning_CounterSkill", EscapeRunning, NewCounter, true},
    {"EscapeRunning_Skill", EscapeRunning, NewSkill, false},
    {"EscapeRunning_Idle", EscapeRunning, NewIdle, false},
    {"EscapeRunning_Stun", EscapeRunning, NewStun, false},
    {"EscapeExpired_Idle", EscapeExpired, NewIdle, true},
    {"ChaosRunning_Move", ChaosRunning, NewMove, false},
    {"ChaosRunning_Damage", ChaosRunning, NewHit, true},
    {"ChaosExpired_Move", ChaosExpired, NewMove, true},
    {"DeadBody_Idle", DeadBody, NewIdle, false},
    {"DeadBody_Rebirth", DeadBody, NewRebirth, true},
    {"DeadBody_DamageWithoutWhiplash", DeadBody, NewHit, false},
    {"DeadButHealed_Idle", DeadButHealed, NewIdle, true},
    {"HitEnded_Idle", HitEnded, NewIdle, true},
    {"HitLasting_Idle", HitLasting, NewIdle, false},
    {"HitLasting_Dead", HitLasting, NewDead, true},
    {"HitLasting_CounterSkill", HitLasting, NewCounter, true},
    {"HitLasting_Skill", HitLasting, NewSkill, false},
    {"HitLastingDead_CounterSkill", HitLastingDead, NewCounter, false},
    {"Rebirth_Idle", Reborn, NewIdle, false},
    {"Skill_Idle", Skill, NewIdle, true},
};

class InterruptTable : public UnitStatesTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTable, CurrentStateDecides) {
  const InterruptCase& c = GetParam();
  StateUnit& u = Add();
  // Some makers run their state to its end, which calls doSomething. Without quiet that would
  // request an idle, and the check for an empty next state below would fail before the case is
  // tried.
  u.quiet = true;
  const Ref<State> current = c.current(u);
  ASSERT_EQ(u.CurrentState(), current.get());
  ASSERT_EQ(u.NextState(), nullptr);
  const Ref<State> requested = c.requested(u);

  // An accepted request is just noted as the next state. The current state stays in place and the
  // requested one stays unstarted, because the switch belongs to updateState.
  EXPECT_EQ(u.changeState(requested), c.allowed);
  EXPECT_EQ(u.NextState(), c.allowed ? requested.get() : nullptr);
  EXPECT_EQ(u.CurrentState(), current.get());
  EXPECT_FALSE(requested->IsStarted());
}

INSTANTIATE_TEST_SUITE_P(States, InterruptTable, ::testing::ValuesIn(kInterrupts),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------
// Requests and the switch

TEST_F(UnitStatesTest, RequestingTheCurrentOrTheAcceptedStateAgainChangesNothing) {
  StateUnit& u = Add();
  const Ref<State> idle = Idle(u);
  // The table has an idle refuse another idle. The same object is a different matter: the unit is
  // already where the caller wants it, so the answer is true and nothing is queued.
  EXPECT_TRUE(u.changeState(idle));
  EXPECT_EQ(u.NextState(), nullptr);

  const auto move = New<InstanceUnit::StateMove>(u, 1.0f, 1.0f);
  ASSERT_TRUE(u.changeState(move));
  EXPECT_TRUE(u.changeState(move));
  EXPECT_EQ(u.NextState(), move.get());
}

// Passing a state built for another unit throws instead of returning false, and it does so before
// the current or next state is touched.
TEST_F(UnitStatesTest, AStateOfAnotherUnitIsBrokenUse) {
  StateUnit& u = Add();
  StateUnit& other = Add();
  const Ref<State> idle = Idle(u);
  const auto foreign = New<InstanceUnit::StateMove>(other, 1.0f, 1.0f);
  try {
    u.changeState(foreign);
    // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
    FAIL() << "no error";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "State is not Owner unit : " + foreign->ToString().str());
    EXPECT_EQ(e.Message(), "State is not Owner unit : CommonAI.Zone.Instance.InstanceUnit+StateMove");
  }
  EXPECT_EQ(u.CurrentState(), idle.get());
  EXPECT_EQ(u.NextState(), nullptr);
}

TEST_F(UnitStatesTest, TheSecondRequestOfATickReplacesTheFirstWhichNeverRuns) {
  StateUnit& u = Add();
  u.quiet = true;
  const Ref<State> idle = Idle(u);
  const auto first = New<InstanceUnit::StateMove>(u, 1.0f, 1.0f);
  const auto second = New<InstanceUnit::StateMove>(u, 2.0f, 2.0f);
  // Counted separately from the change list, so the test would also notice a first state that was
  // started and stopped without a change being reported.
  int32_t firstStarts = 0;
  int32_t firstStops = 0;
  first->OnStart().Add([&](InstanceUnit&, State&) { ++firstStarts; });
  first->OnStop().Add([&](InstanceUnit&, State&) { ++firstStops; });
  std::vector<std::pair<State*, State*>> changes;
  u.OnStateChanged().Add(
      [&](InstanceUnit&, State* o, State* n) { changes.emplace_back(o, n); });

  ASSERT_TRUE(u.changeState(first));
  ASSERT_TRUE(u.changeState(second));
  EXPECT_EQ(u.NextState(), second.get());
  // One call makes the whole switch: the idle is stopped, the second move is started, the next
  // state is cleared and a single change is reported, from idle to second.
  u.updateState();

  EXPECT_EQ(u.CurrentState(), second.get());
  EXPECT_EQ(u.NextState(), nullptr);
  EXPECT_TRUE(second->IsStarted());
  EXPECT_FALSE(idle->IsStarted());
  EXPECT_EQ(firstStarts, 0);
  EXPECT_EQ(firstStops, 0);
  EXPECT_EQ(changes, (std::vector<std::pair<State*, State*>>{{idle.get(), second.get()}}));
}

TEST_F(UnitStatesTest, TheAcceptedNextStateMayRefuseALaterRequest) {
  StateUnit& u = Add();
  Idle(u);
  const auto pick = New<InstanceUnit::StatePickObject>(u, u, 1000, Str("p"), nullptr);
  ASSERT_TRUE(u.changeState(pick));
  EXPECT_FALSE(u.changeState(New<InstanceUnit::StateIdle>(u)));
  EXPECT_EQ(u.NextState(), pick.get());
}

TEST_F(UnitStatesTest, QueuedCurrentStateIsRetriedWhenTheSpawnStops) {
  StateUnit& u = Add();
  // Quiet stays off in this test. The idle that doSomething asks for at the end of the spawn
  // brings about the switch, and with it the stop on which the retry hangs.
  const auto spawn = New<InstanceUnit::StateSpawn>(u, 66);
  ASSERT_TRUE(u.changeState(spawn));
  u.updateState();  // spawn starts; 33 of 66 ms
  ASSERT_EQ(u.CurrentState(), spawn.get());

  const auto move = New<InstanceUnit::StateMove>(u, 5.0f, 5.0f);
  // The running spawn refuses the move, so the next state stays empty. The move is kept as a
  // stop-once handler of the spawn and requested again when the spawn stops.
  u.queueCurrentState(move);
  EXPECT_EQ(u.NextState(), nullptr);

  u.updateState();  // 66 of 66 ms
  EXPECT_EQ(u.NextState(), nullptr);
  u.updateState();  // the timer shows its end: doSomething asks for an idle
  auto* idle = dynamic_cast<InstanceUnit::StateIdle*>(u.NextState());
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(u.CurrentState(), spawn.get());

  std::vector<std::pair<State*, State*>> changes;
  u.OnStateChanged().Add(
      [&](InstanceUnit&, State* o, State* n) { changes.emplace_back(o, n); });
  u.updateState();  // the spawn stops, its retry replaces the idle
  EXPECT_EQ(u.CurrentState(), move.get());
  EXPECT_TRUE(move->IsStarted());
  // The retry runs inside the switch, after the spawn has been told to stop and before a new state
  // starts. That is why the idle is replaced without ever starting and one change is reported,
  // straight from spawn to move.
  EXPECT_EQ(changes, (std::vector<std::pair<State*, State*>>{{spawn.get(), move.get()}}));
}

TEST_F(UnitStatesTest, QueuedCurrentStateAcceptedAtOnceAddsNoRetry) {
  StateUnit& u = Add();
  u.quiet = true;
  const Ref<State> idle = Idle(u);
  const auto move = New<InstanceUnit::StateMove>(u, 5.0f, 5.0f);
  u.queueCurrentState(move);
  EXPECT_EQ(u.NextState(), move.get());
  u.updateState();
  ASSERT_EQ(u.CurrentState(), move.get());
  // Stopping the old idle again does nothing: no retry was left on it.
  idle->start();
  idle->stop();
  EXPECT_EQ(u.NextState(), nullptr);
}

TEST_F(UnitStatesTest, PendingQueueKeepsTheLastAcceptedBeforeTheFirstRefusal) {
  StateUnit& u = Add();
  u.quiet = true;
  const Ref<State> idle = Idle(u);
  const auto a = New<InstanceUnit::StateMove>(u, 1.0f, 1.0f);
  const auto b = New<InstanceUnit::StateMove>(u, 2.0f, 2.0f);
  // An idle asked for while the unit is idle is refused, as in the table, and this gives the queue
  // its blocked head.
  const auto refused = New<InstanceUnit::StateIdle>(u);
  const auto d = New<InstanceUnit::StateMove>(u, 4.0f, 4.0f);
  for (const Ref<State>& s : std::vector<Ref<State>>{a, b, refused, d}) u.queueState(s);

  // The queue is worked through in one update: a is accepted, b replaces it, and the idle is
  // refused and stops the round. So b runs, a never starts, and d waits even though it could have
  // been accepted.
  u.updateState();
  EXPECT_EQ(u.CurrentState(), b.get());
  EXPECT_FALSE(a->IsStarted());
  EXPECT_EQ(u.Pending(), 2u);  // the refused head and the one behind it

  // With no next state waiting, the queue is asked again.
  u.updateState();
  EXPECT_EQ(u.CurrentState(), d.get());
  EXPECT_EQ(u.Pending(), 0u);
}

TEST_F(UnitStatesTest, ThePendingQueueWaitsWhileANextStateIsAccepted) {
  StateUnit& u = Add();
  Idle(u);
  const auto next = New<InstanceUnit::StateMove>(u, 1.0f, 1.0f);
  ASSERT_TRUE(u.changeState(next));
  // With a next state already accepted, this update leaves the queue alone, even after the switch
  // has made room. The queued move keeps its place for a later update.
  u.queueState(New<InstanceUnit::StateMove>(u, 2.0f, 2.0f));
  u.updateState();
  EXPECT_EQ(u.CurrentState(), next.get());
  EXPECT_EQ(u.Pending(), 1u);
}

TEST_F(UnitStatesTest, ResetAIClearsThePendingQueue) {
  StateUnit& u = Add();
  u.queueState(New<InstanceUnit::StateMove>(u, 2.0f, 2.0f));
  u.resetAI();
  EXPECT_EQ(u.Pending(), 0u);
}

TEST_F(UnitStatesTest, StartIdleAndStartRebirthRefuseWithoutARequest) {
  StateUnit& u = Add();
  Idle(u);
  // Two different refusals: the current idle does not take another idle, and a unit with health
  // left cannot be reborn. Neither may leave a next state behind.
  EXPECT_FALSE(u.startIdle());
  EXPECT_FALSE(u.startRebirth(100, 10));
  EXPECT_EQ(u.NextState(), nullptr);

  u.CurrentHP(0);
  EXPECT_TRUE(u.startRebirth(100, 10));
  auto* rebirth = dynamic_cast<InstanceUnit::StateRebirth*>(u.NextState());
  ASSERT_NE(rebirth, nullptr);
  EXPECT_EQ(rebirth->RebirthMaxHP(), 100);
  // No updateState has run since the health was set to zero, so no dead state was entered.
  // IsStateDead already answers true with an idle as the current state and the rebirth waiting.
  EXPECT_TRUE(u.IsStateDead());
}

// ---------------------------------------------------------------------
// Death seen by the tick

struct DeathCase {
  // Both runs expect the same change of state and the same zone callback. They differ in whether
  // the message is sent.
  const char* name;
  bool closeEvents;
};

class DeathByHPChange : public UnitStatesTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathByHPChange, EntersTheDeadStateOnce) {
  auto info = MakeInfo();
  info->RebirthTimeMS = 5000;
  StateUnit& u = Add(5.0f, 5.0f, info);
  Idle(u);
  zone->CloseQueueEvent(GetParam().closeEvents);
  std::vector<InstanceUnit*> dead;
  zone->OnUnitDead().Add([&](InstanceZone&, InstanceUnit& unit, InstanceUnit*) { dead.push_back(&unit); });

  // Health is set directly, with no attacker involved. The update notices the zero, and the unit
  // is then given as its own attacker, both in the state and in the message.
  u.CurrentHP(0);
  u.updateState();
  auto* state = dynamic_cast<InstanceUnit::StateDead*>(u.CurrentState());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Attacker().get(), &u);
  EXPECT_FALSE(state->IsCrushed());
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Dead);
  // Raised whether or not events are closed: closing suppresses the message to the outside, not
  // the callback inside the zone.
  EXPECT_EQ(dead, std::vector<InstanceUnit*>{&u});
  const auto sent = Sent<UnitDeadEvent>();
  if (GetParam().closeEvents) {
    EXPECT_TRUE(sent.empty());
  } else {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->object_id, u.ID());
    EXPECT_EQ(sent[0]->attacker_id, u.ID());
    EXPECT_FALSE(sent[0]->Crushed);
    EXPECT_EQ(sent[0]->RebirthTimeMS, 5000);
  }

  // Health is still zero here, so the update sees the same condition again. It must neither enter
  // a new dead state nor report the death a second time.
  u.updateState();
  EXPECT_EQ(dead.size(), 1u);
  EXPECT_EQ(u.CurrentState(), state);
}

INSTANTIATE_TEST_SUITE_P(States, DeathByHPChange,
                         ::testing::Values(DeathCase{"EventsOpen", false}, DeathCase{"EventsClosed", true}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(UnitStatesTest, ADeathDuringTheSpawnIsReportedOnceWhenTheSpawnLetsItThrough) {
  StateUnit& u = Add();
  u.quiet = true;
  u.Info()->DeadTimeMS = 10000;  // the body stays while the test looks
  const auto spawn = New<InstanceUnit::StateSpawn>(u, 66);
  // Entered directly, so none of the 66 ms are used yet and the three updates below can be counted
  // from zero.
  u.Enter(spawn);
  int32_t deaths = 0;
  zone->OnUnitDead().Add([&](InstanceZone&, InstanceUnit&, InstanceUnit*) { ++deaths; });

  // The running spawn refuses the dead state. Since a death is reported on entering that state and
  // not when health reaches zero, both the callback and the message wait for the end of the spawn.
  u.CurrentHP(0);
  u.updateState();  // 33 of 66 ms
  u.updateState();  // 66 of 66 ms
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(Sent<UnitDeadEvent>().empty());
  EXPECT_EQ(u.CurrentState(), spawn.get());

  u.updateState();  // the timer has ended: the dead state is accepted and switched to
  EXPECT_NE(dynamic_cast<InstanceUnit::StateDead*>(u.CurrentState()), nullptr);
  u.updateState();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Sent<UnitDeadEvent>().size(), 1u);
}

// ---------------------------------------------------------------------
// State wrappers

TEST_F(UnitStatesTest, StartAndStopRunOnceAndStopOnceHandlersBeforeOnStop) {
  StateUnit& u = Add();
  const auto s = New<InstanceUnit::StateIdle>(u);
  std::vector<std::string> order;
  s->OnStart().Add([&](InstanceUnit&, State&) { order.push_back("start"); });
  s->OnStop().Add([&](InstanceUnit&, State&) { order.push_back("stop"); });
  // Stop-once handlers run ahead of OnStop and are used up by the stop. The list in use must be
  // detached before it is run, otherwise the handler added here would take part in the same stop.
  s->AddStopOnce([&](InstanceUnit&, State& st) {
    order.push_back("once");
    // Added during the stop: belongs to the next stop.
    st.AddStopOnce([&](InstanceUnit&, State&) { order.push_back("once-next"); });
  });

  // A stop without a start is ignored, and so are the second start and the second stop below.
  // Three of these five calls leave no trace in the order.
  s->stop();  // never started
  s->start();
  s->start();
  s->stop();
  s->stop();
  EXPECT_EQ(order, (std::vector<std::string>{"start", "once", "stop"}));
  s->start();
  s->stop();
  EXPECT_EQ(order, (std::vector<std::string>{"start", "once", "stop", "start", "once-next", "stop"}));

  // Disposing drops the handlers. The second stop had left a new stop-once handler behind, and the
  // start and stop that follow show that it is gone as well.
  s->Dispose();
  order.clear();
  s->start();
  s->stop();
  EXPECT_TRUE(order.empty());
}

TEST_F(UnitStatesTest, DisposingTheStatesDropsHandlersThatHoldTheUnit) {
  StateUnit& u = Add();
  // The handlers below capture this reference by value. Unit, state, handler and unit again would
  // form a ring of references that keeps itself alive, so the states have to let go of their
  // handlers when they are disposed.
  const Ref<InstanceUnit> self = CommonLang::RefOf(static_cast<InstanceUnit*>(&u));
  const Ref<State> current = Idle(u);
  const auto next = New<InstanceUnit::StateMove>(u, 1.0f, 1.0f);
  const auto queued = New<InstanceUnit::StateMove>(u, 2.0f, 2.0f);
  ASSERT_TRUE(u.changeState(next));
  u.queueState(queued);
  for (const Ref<State>& s : std::vector<Ref<State>>{current, next, queued}) {
    s->OnStop().Add([self](InstanceUnit&, State&) {});
  }
  // Taken after the handlers are attached, so it includes their three copies. The local variables
  // keep the three states alive, so a count lower by three means the handlers were dropped and not
  // merely that the states were freed.
  const long held = self.use_count();

  u.disposeStates();
  EXPECT_EQ(u.CurrentState(), nullptr);
  EXPECT_EQ(u.NextState(), nullptr);
  EXPECT_EQ(u.Pending(), 0u);
  EXPECT_EQ(self.use_count(), held - 3);
  for (const Ref<State>& s : std::vector<Ref<State>>{current, next, queued}) {
    EXPECT_TRUE(s->OnStop().IsEmpty());
  }
}

TEST_F(UnitStatesTest, TimedStatesGiveTheirTimersBackWhenDroppedRefusedOrNot) {
  StateUnit& u = Add();
  auto& pool = CommonLang::IntTimeExpirePool::TimePool;
  // Stocks the pool with spare timers. With an empty pool, taking one could not lower the count,
  // and the check inside the loop would have nothing to see.
  for (int32_t i = 0; i < 4; ++i) pool.Put(New<CommonLang::TimeExpire<int32_t>>(0));
  using Maker = Ref<State> (*)(StateUnit&);
  const Maker makers[] = {
      [](StateUnit& v) -> Ref<State> { return New<InstanceUnit::StateSpawn>(v, 100); },
      [](StateUnit& v) -> Ref<State> {
        return New<InstanceUnit::StatePickObject>(v, v, 100, Str("p"), nullptr);
      },
      [](StateUnit& v) -> Ref<State> {
        return New<InstanceUnit::StateIdleMove>(v, TVector2(v.X(), v.Y()), 100, 5.0f);
      },
      [](StateUnit& v) -> Ref<State> { return New<InstanceUnit::StateEscape>(v, 100, 5.0f); },
  };
  SpawnRunning(u);  // refuses everything below
  // Measured after the spawn has taken its own timer. The pool is shared beyond this test, so the
  // counts are compared with this value and not with a fixed number.
  const int32_t idle = pool.Count();
  for (const Maker make : makers) {
    {
      // The extra block ends the state's life before the count is compared again. A refused
      // request that kept a reference to the state would also keep its timer, and the count would
      // stay too low.
      const Ref<State> s = make(u);
      EXPECT_LT(pool.Count(), idle);
      EXPECT_FALSE(u.changeState(s));
    }
    EXPECT_EQ(pool.Count(), idle);
  }
}

// ---------------------------------------------------------------------
// Spawn, idle, stun

TEST_F(UnitStatesTest, SpawnShowsItsEffectUnlessEventsAreClosed) {
  auto info = MakeInfo();
  info->SpawnEffect = New<LaunchEffect>();
  StateUnit& u = Add(5.0f, 5.0f, info);
  Entered<InstanceUnit::StateSpawn>(u, 1000);
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Spawn);
  ASSERT_EQ(Sent<UnitEffectEvent>().size(), 1u);
  EXPECT_EQ(Sent<UnitEffectEvent>()[0]->object_id, u.ID());

  // The second spawn is entered with events closed, so the count stays at the one effect sent
  // before.
  zone->CloseQueueEvent(true);
  Entered<InstanceUnit::StateSpawn>(u, 1000);
  EXPECT_EQ(Sent<UnitEffectEvent>().size(), 1u);
}

TEST_F(UnitStatesTest, SpawnEndsThroughDoSomethingIntoIdle) {
  StateUnit& u = Add();
  const auto spawn = New<InstanceUnit::StateSpawn>(u, 1000);
  // Goes through a request this time, so the first updateState both starts the spawn and uses its
  // first 33 ms.
  ASSERT_TRUE(u.changeState(spawn));
  int32_t ticks = 0;
  do {
    u.updateState();
    ++ticks;
  } while (u.CurrentState() == spawn.get() && ticks < 100);
  // 31 updates pass 1023 ms, the 32nd reports the end, the 33rd switches.
  EXPECT_EQ(ticks, 33);
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u.CurrentState()), nullptr);
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Idle);
  // The end of the spawn is announced once. The idle that follows does not call doSomething in its
  // first update.
  EXPECT_EQ(u.SomethingCount(), 1);
}

TEST_F(UnitStatesTest, ThroughTheZoneTickASpawnedUnitIsActivatedWhenItsSpawnStops) {
  auto info = MakeInfo();
  info->SpawnTimeMS = 100;
  StateUnit& u = Add(5.0f, 5.0f, info);
  // Holds the number of the tick for each activation, so one comparison checks both that it
  // happened in the sixth tick and that it happened once.
  std::vector<int32_t> activatedOn;
  int32_t tick = 0;
  zone->OnUnitActivated().Add([&](InstanceZone&, InstanceUnit& unit) {
    EXPECT_EQ(&unit, &u);
    activatedOn.push_back(tick);
  });
  // The zone gives the unit its spawn state itself, from SpawnTimeMS; this test requests nothing.
  // Ten ticks are a bound that keeps a stuck spawn from looping forever.
  while (tick < 10 && dynamic_cast<InstanceUnit::StateIdle*>(u.CurrentState()) == nullptr) {
    ++tick;
    zone->Update(kInterval);
    if (tick == 1) {
      EXPECT_NE(dynamic_cast<InstanceUnit::StateSpawn*>(u.CurrentState()), nullptr);
      EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Spawn);
    }
  }
  // 132 ms pass in four ticks, the fifth shows the end, the sixth switches.
  EXPECT_EQ(tick, 6);
  EXPECT_EQ(activatedOn, std::vector<int32_t>{6});
}

TEST_F(UnitStatesTest, StunEndsAsSoonAsTheUnitIsNoLongerStunned) {
  StateUnit& u = Add();
  u.quiet = true;
  const Ref<State> stun = Stunned(u);
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Stun);
  u.updateState();
  EXPECT_EQ(u.SomethingCount(), 0);
  // No timer is involved: the state asks IsStun in each update, so the very next one ends it.
  u.stunned = false;
  u.updateState();
  EXPECT_EQ(u.SomethingCount(), 1);
}

// ---------------------------------------------------------------------
// StateMove

struct MinStepCase {
  const char* name;
  int32_t checkCount;
  std::vector<MoveResult> steps;
  // The update (1-based) on which the move gives up; 0: never.
  int32_t endsOn;
};

const MoveResult kMin = MoveResult::MOVE_RESULT_MIN_STEP;
const MoveResult kSmooth = MoveResult::MOVE_SMOOTH;

// The move gives up when the minimum steps in a row exceed the tolerated count, so 10 tolerated
// means the 11th ends it. In NormalStepResets five small steps are followed by a normal one, which
// sets the count back. Eleven more, updates 7 to 17, end the move on the 17th; without the reset
// it would end on the 12th.
const MinStepCase kMinSteps[] = {
    {"TenTolerated", 10, std::vector<MoveResult>(11, kMin), 11},
    {"NoneTolerated", 0, {kMin}, 1},
    {"NormalStepResets", 10,
     {kMin, kMin, kMin, kMin, kMin, kSmooth, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin,
      kMin, kMin},
     17},
    {"TenOnlyIsNotEnough", 10, std::vector<MoveResult>(10, kMin), 0},
    {"ArrivedEndsAtOnce", 10, {kSmooth, MoveResult::MOVE_RESULT_ARRIVED}, 2},
    {"NoWayEndsAtOnce", 10, {MoveResult::MOVE_RESULT_NO_WAY}, 1},
    {"TouchWithoutBlockGoesOn", 10, {MoveResult::MOVE_RESULT_TOUCH_MAP_ALL}, 0},
};

class MoveMinStep : public UnitStatesTest, public ::testing::WithParamInterface<MinStepCase> {};

TEST_P(MoveMinStep, GivesUpAfterTheToleratedMinimumSteps) {
  const MinStepCase& c = GetParam();
  StateUnit& u = Add();
  u.quiet = true;
  const auto move = New<InstanceUnit::StateMove>(u, 50.0f, 5.0f);
  move->MinStepCheckCount(c.checkCount);
  u.Enter(move);
  int32_t endedOn = 0;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    // One result is queued per update and used by that update, so the real movement is not reached
    // and the unit's position plays no part.
    u.moves.push_back(c.steps[i]);
    u.updateState();
    // A move that ends calls doSomething, and the quiet unit then stays in the move. The first
    // update with a logged call is therefore the one on which it gave up.
    if (endedOn == 0 && u.SomethingCount() > 0) endedOn = static_cast<int32_t>(i) + 1;
  }
  EXPECT_EQ(endedOn, c.endsOn);
  EXPECT_EQ(u.SomethingCount(), c.endsOn == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(States, MoveMinStep, ::testing::ValuesIn(kMinSteps),
                         [](const ::testing::TestParamInfo<MinStepCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(UnitStatesTest, AnEndMoveActionThatChoosesSkipsDoSomething) {
  for (const bool chooses : {true, false}) {
    SCOPED_TRACE(chooses);
    // Each round adds a new unit with an empty log, so the counts of the two rounds do not mix.
    StateUnit& u = Add();
    u.quiet = true;
    const auto move = New<InstanceUnit::StateMove>(u, 50.0f, 5.0f);
    std::vector<InstanceUnit::StateMove*> asked;
    // The return value tells whether the handler has already decided what comes next. True
    // suppresses doSomething; false leaves the choice to it. The move counts as ended either way.
    move->EndMoveAction = [&](InstanceUnit::StateMove& s) {
      asked.push_back(&s);
      return chooses;
    };
    u.Enter(move);
    u.moves.push_back(MoveResult::MOVE_RESULT_ARRIVED);
    u.updateState();
    EXPECT_EQ(asked, std::vector<InstanceUnit::StateMove*>{move.get()});
    EXPECT_EQ(u.SomethingCount(), chooses ? 0 : 1);
    EXPECT_TRUE(move->IsMoveEnd());
  }
}

TEST_F(UnitStatesTest, AMoveStopsAtAWallAndTheUnitGoesIdle) {
  Terrain(kWallAt3);
  StateUnit& u = Add(15.0f, 15.0f);
  Idle(u);
  ASSERT_TRUE(u.startMoveTo(55.0f, 15.0f));
  // Switches from the idle to the move. Without this call the loop below would find the old idle
  // still current and stop at once.
  u.updateState();
  for (int32_t i = 0; i < 20 && dynamic_cast<InstanceUnit::StateIdle*>(u.CurrentState()) == nullptr;
       ++i) {
    u.updateState();
  }
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u.CurrentState()), nullptr);
  // The wall begins at x 30. In steps of 3.3 the unit reaches 28.2 after four updates, and a fifth
  // full step would go to 31.5, across the border. The bounds leave open how close to the border
  // it ends.
  EXPECT_LT(u.X(), 30.0f);
  EXPECT_GT(u.X(), 25.0f);
  EXPECT_FLOAT_EQ(u.Direction(), 0.0f);
}

TEST_F(UnitStatesTest, AMoveArrivesAndTheUnitGoesIdle) {
  Terrain(kWallAt3);
  StateUnit& u = Add(5.0f, 15.0f);
  Idle(u);
  ASSERT_TRUE(u.startMoveTo(25.0f, 35.0f));
  u.updateState();
  // Keeps the move alive beyond the switch to the idle, so that its last result can still be read
  // afterwards.
  Ref<State> move;
  // The way is about 28.3 long, nine steps of 3.3, so 30 rounds are ample and merely bound a move
  // that does not end.
  for (int32_t i = 0; i < 30 && dynamic_cast<InstanceUnit::StateIdle*>(u.CurrentState()) == nullptr;
       ++i) {
    if (auto* m = dynamic_cast<InstanceUnit::StateMove*>(u.CurrentState())) move = CommonLang::RefOf(m);
    u.updateState();
  }
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(static_cast<InstanceUnit::StateMove&>(*move).LastMoveResult().HasFlag(
      MoveResult::MOVE_RESULT_ARRIVED));
  EXPECT_NEAR(u.X(), 25.0f, 1e-3f);
  EXPECT_NEAR(u.Y(), 35.0f, 1e-3f);
}

// ---------------------------------------------------------------------
// StatePickObject

TEST_F(UnitStatesTest, PickRefusesIdleUntilDoneAndRunsItsHandlerAfterDoSomething) {
  StateUnit& u = Add();
  StateUnit& item = Add(6.0f, 6.0f);
  Idle(u);
  // The returned pick is the very object waiting as next state, so the test can follow it across
  // the switch. Quiet stays off, since the idle chosen at the end is part of what is checked.
  const auto pick = u.startPickProgressObject(
      item, 100, [&](InstanceUnit& unit, InstanceZoneObject& picked) {
        EXPECT_EQ(&unit, &u);
        EXPECT_EQ(&picked, &item);
        u.log.push_back("done");
      },
      Str("gather"));
  ASSERT_EQ(u.NextState(), pick.get());
  u.updateState();
  ASSERT_EQ(u.CurrentState(), pick.get());
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Pick);
  const auto started = Sent<UnitStartPickObjectEvent>();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]->PickTimeMS, 100);
  EXPECT_EQ(started[0]->PickObjectID, item.ID());
  EXPECT_EQ(started[0]->PickStatus, "gather");

  EXPECT_FALSE(u.startIdle());
  for (int32_t i = 0; i < 10 && !pick->IsDone(); ++i) u.updateState();
  ASSERT_TRUE(pick->IsDone());
  // doSomething comes first and has already asked for an idle when the handler runs. A state
  // requested by the handler is therefore the later request of that tick and can take the idle's
  // place.
  EXPECT_EQ(u.log, (std::vector<std::string>{"doSomething", "done"}));
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u.NextState()), nullptr);

  // The switch to the idle stops the pick, and the stop message is sent then. A pick that ran its
  // full time carries a null reason, and stopping it does not call the handler again.
  u.updateState();
  const auto stopped = Sent<UnitStopPickObjectEvent>();
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_TRUE(stopped[0]->StopReason.IsNull());
  EXPECT_EQ(u.log, (std::vector<std::string>{"doSomething", "done"}));
}

TEST_F(UnitStatesTest, APickStoppedByItsCheckGivesTheReasonAndNoDoneCall) {
  StateUnit& u = Add();
  u.quiet = true;
  zone->CloseQueueEvent(true);  // pick events are sent anyway
  bool doneCalled = false;
  const auto pick = u.startPickProgressSelf(
      1000, [&](InstanceUnit&, InstanceZoneObject&) { doneCalled = true; }, Str("use"));
  // Returning true stops the pick, with the reason passed out through the parameter. The check
  // runs in the first update already, so the pick ends with most of its 1000 ms unused.
  pick->SetCheckTargetAcvite([](InstanceUnit&, InstanceZoneObject&, Str& reason) {
    reason = Str("moved");
    return true;
  });
  u.updateState();
  EXPECT_TRUE(pick->IsDone());
  EXPECT_EQ(pick->StopReason(), "moved");
  EXPECT_EQ(u.SomethingCount(), 1);
  EXPECT_EQ(Sent<UnitStartPickObjectEvent>().size(), 1u);
  EXPECT_EQ(Sent<UnitStartPickObjectEvent>()[0]->PickObjectID, u.ID());

  // The quiet unit has requested no follow-up state, so no switch would stop the pick. Stopping it
  // by hand brings out the message with the reason.
  pick->stop();
  const auto stopped = Sent<UnitStopPickObjectEvent>();
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0]->StopReason, "moved");
  EXPECT_FALSE(doneCalled);
}

TEST_F(UnitStatesTest, APickOfARemovedObjectEndsWithoutDoneCall) {
  StateUnit& u = Add();
  StateUnit& item = Add(6.0f, 6.0f);
  u.quiet = true;
  bool doneCalled = false;
  const auto pick = u.startPickProgressObject(
      item, 1000, [&](InstanceUnit&, InstanceZoneObject&) { doneCalled = true; }, Str("p"));
  u.updateState();
  ASSERT_EQ(u.SomethingCount(), 0);
  // Holds the removed object for the rest of the test, so that the reference `item` stays valid
  // after the zone has let go of it.
  const Ref<InstanceZoneObject> keep = CommonLang::RefOf(static_cast<InstanceZoneObject*>(&item));
  ASSERT_TRUE(zone->RemoveObject(item));
  // Removal ends the pick at the next update, long before its 1000 ms are over. The unit is still
  // asked what to do next, but the done handler is left out.
  u.updateState();
  EXPECT_TRUE(pick->IsDone());
  EXPECT_EQ(u.SomethingCount(), 1);
  EXPECT_FALSE(doneCalled);
}

// ---------------------------------------------------------------------
// startAdjustLaunchSkill

TEST_F(UnitStatesTest, AdjustLaunchSkillBacksAwayWithTwoDraws) {
  UseScripted();
  StateUnit& u = Add(50.0f, 50.0f);
  StateUnit& target = Add(52.0f, 50.0f);
  target.blockSize = 1.0f;
  Idle(u);
  // The first draw sets how much further the unit backs off, the second the angle. Both are queued
  // before the call, which must use exactly these two.
  random->QueueDoubles({0.5, 0.25});
  int32_t endCalls = 0;
  const auto skill = MakeSkill(false, 6.0f, 3.0f);

  ASSERT_TRUE(u.startAdjustLaunchSkill(*skill, target, [&](InstanceUnit::StateMove&) {
    ++endCalls;
    return true;
  }));
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Double(), RandomCall::Double()}));
  auto* move = dynamic_cast<InstanceUnit::StateMove*>(u.NextState());
  ASSERT_NE(move, nullptr);
  // Keep 3 + target body 1 - distance 2, plus 0.5 × (6 - 3) × 0.5: 2.75;
  // 0.25 × π/8 + π/16 = 3π/32 short of straight behind (facing 0).
  EXPECT_NEAR(move->Target().x, 50.0f - 2.75f * 0.95694034f, 1e-4f);
  EXPECT_NEAR(move->Target().y, 50.0f + 2.75f * 0.29028468f, 1e-4f);
  // A tolerance of zero ends the move at its first minimum step, so a unit that can back away no
  // further does not keep pushing.
  EXPECT_EQ(move->MinStepCheckCount(), 0);
  EXPECT_TRUE(move->StopOnTouchMap());
  ASSERT_TRUE(move->EndMoveAction);
  // Called by hand to show that the handler given to startAdjustLaunchSkill is the one the move
  // will use at its end.
  move->EndMoveAction(*move);
  EXPECT_EQ(endCalls, 1);
}

// `draws` is the number of random values used up before the refusal. It shows whether the call
// turned back at its first checks or after choosing a goal.
struct AdjustRefusal {
  const char* name;
  float keep;
  float range;
  float targetX;
  bool wall;
  size_t draws;
};

// The unit stands at x 31. A target at 35 is 4 away, exactly keep range 3 plus body 1, and that
// already counts as far enough. With the target at 33 the goal lies 2.75 back, near x 28.4, inside
// the blocked column 2; it is rejected after both draws were made.
const AdjustRefusal kAdjustRefusals[] = {
    {"NoKeepRange", 0.0f, 6.0f, 33.0f, false, 0},
    {"KeepNotBelowRange", 6.0f, 6.0f, 33.0f, false, 0},
    {"TargetFarEnough", 3.0f, 6.0f, 35.0f, false, 0},
    {"GoalInTheWall", 3.0f, 6.0f, 33.0f, true, 2},
};

class AdjustLaunchSkillRefusal : public UnitStatesTest,
                                 public ::testing::WithParamInterface<AdjustRefusal> {};

TEST_P(AdjustLaunchSkillRefusal, RequestsNothing) {
  const AdjustRefusal& c = GetParam();
  if (c.wall) Terrain(kWallAt2);
  UseScripted();
  StateUnit& u = Add(31.0f, 15.0f);
  StateUnit& target = Add(c.targetX, 15.0f);
  target.blockSize = 1.0f;
  Idle(u);
  random->QueueDoubles({0.5, 0.25});
  EXPECT_FALSE(u.startAdjustLaunchSkill(*MakeSkill(false, c.range, c.keep), target, nullptr));
  EXPECT_EQ(random->Calls().size(), c.draws);
  EXPECT_EQ(u.NextState(), nullptr);
  // Leave the unused draws behind without failing the queue check.
  while (random->Remaining() > 0) random->NextDouble();
}

INSTANTIATE_TEST_SUITE_P(States, AdjustLaunchSkillRefusal, ::testing::ValuesIn(kAdjustRefusals),
                         [](const ::testing::TestParamInfo<AdjustRefusal>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------
// Wandering and uncontrolled moves

TEST_F(UnitStatesTest, WanderGoalIsAWalkableCellNearTheOriginOrTheOrigin) {
  Terrain(kWallAt3);
  UseScripted();
  StateUnit& u = Add(5.0f, 5.0f);
  // The origin lies in the blocked column, away from the unit at (5, 5). The search goes around
  // the origin, so the unit's own position does not enter into the result.
  InstanceUnit::StateIdleMove wander(u, TVector2(35.0f, 15.0f), 1000, -5.0f);
  // Columns 2..5, rows 0..3; start at column 1 of 4 (the wall), row 0:
  // the next column of the row is the first open cell.
  random->QueueInts({1, 0});
  const TVector2 goal = wander.FindTargetPos();
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Max(4), RandomCall::Max(4)}));
  // The goal is the middle of the cell in column 4, row 0: 4 × 10 + 5 and 0 × 10 + 5.
  EXPECT_FLOAT_EQ(goal.x, 45.0f);
  EXPECT_FLOAT_EQ(goal.y, 5.0f);
}

TEST_F(UnitStatesTest, WanderingWalksFromItsOriginUntilItsTimeIsUp) {
  Terrain({"......", "......", "......", "......"});
  StateUnit& u = Add(25.0f, 25.0f);
  u.quiet = true;
  // Entered directly, so the three updates in the loop use up exactly 99 ms without the end being
  // noticed. The fourth one notices it.
  Entered<InstanceUnit::StateIdleMove>(u, TVector2(25.0f, 25.0f), 99, 10.0f);
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Move);
  for (int32_t i = 1; i <= 3; ++i) {
    u.updateState();
    EXPECT_EQ(u.SomethingCount(), 0) << i;
  }
  u.updateState();
  EXPECT_EQ(u.SomethingCount(), 1);
}

TEST_F(UnitStatesTest, EscapeWithoutADistanceUsesTheGuardRangeAndItsOwnPositionWithoutTerrain) {
  auto info = MakeInfo();
  info->GuardRange = 8.0f;
  StateUnit& u = Add(12.0f, 7.0f, info);
  // A distance of 0 stands for none given, and the guard range of 8 takes its place. No terrain
  // was set up, so there are no cells to choose from and the goal is where the unit already
  // stands.
  InstanceUnit::StateEscape escape(u, 1000, 0.0f);
  EXPECT_FLOAT_EQ(escape.Distance(), 8.0f);
  const TVector2 goal = escape.FindTargetPos();
  EXPECT_FLOAT_EQ(goal.x, 12.0f);
  EXPECT_FLOAT_EQ(goal.y, 7.0f);
}

TEST_F(UnitStatesTest, EscapeAndChaosSetTheirStatusAndEndWithTheirTime) {
  StateUnit& chaos = Add(15.0f, 15.0f);
  Entered<InstanceUnit::StateChaos>(chaos, 1000);
  EXPECT_EQ(chaos.CurrentActionStatus(), UnitActionStatus::Chaos);

  StateUnit& u = Add(15.0f, 15.0f);
  u.quiet = true;
  ASSERT_TRUE(u.startEscape(66, 5.0f));
  // Starts the escape and uses 33 of its 66 ms. The second update uses the rest, and the third
  // notices the end and calls doSomething.
  u.updateState();
  EXPECT_EQ(u.CurrentActionStatus(), UnitActionStatus::Escape);
  EXPECT_NE(dynamic_cast<InstanceUnit::IStateNoneControllable*>(u.CurrentState()), nullptr);
  u.updateState();
  EXPECT_EQ(u.SomethingCount(), 0);
  u.updateState();
  EXPECT_EQ(u.SomethingCount(), 1);
}

// ---------------------------------------------------------------------
// Facing, transport, picking units

TEST_F(UnitStatesTest, OnlyATurnableUnitTurns) {
  auto fixed = MakeInfo();
  fixed->IsTurnable = false;
  StateUnit& still = Add(5.0f, 5.0f, fixed);
  StateUnit& turning = Add(5.0f, 5.0f);
  for (StateUnit* u : {&still, &turning}) {
    // Both forms are tried, an angle and a point. The point (5, 15) is straight along +y from (5,
    // 5), so the turning unit ends at a quarter turn, π/2, and the earlier angle of 1 is
    // overwritten.
    u->faceTo(1.0f);
    u->faceTo(5.0f, 15.0f);
  }
  EXPECT_FLOAT_EQ(still.Direction(), 0.0f);
  EXPECT_FLOAT_EQ(turning.Direction(), 1.5707964f);
}

TEST_F(UnitStatesTest, TransportIgnoresTheTerrainAndForcesASync) {
  Terrain(kWallAt3);
  StateUnit& u = Add(5.0f, 5.0f);
  // The goal is in the blocked column 3, where a walk would have stopped at the border. The
  // position is taken as given, and the message carries the new coordinates.
  u.transport(35.0f, 15.0f);
  EXPECT_FLOAT_EQ(u.X(), 35.0f);
  EXPECT_FLOAT_EQ(u.Y(), 15.0f);
  const auto synced = Sent<UnitForceSyncPosEvent>();
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_FLOAT_EQ(synced[0]->X, 35.0f);
  EXPECT_FLOAT_EQ(synced[0]->Y, 15.0f);
}

TEST_F(UnitStatesTest, TryPickObjectAsksEveryHandler) {
  StateUnit& u = Add();
  StateUnit& other = Add(6.0f, 6.0f);
  EXPECT_TRUE(u.tryPickObject(other));  // no handler

  std::vector<std::string> asked;
  // The first handler refuses and the second agrees. Both must be asked, and the later consent
  // does not undo the refusal, so the pick needs the agreement of all handlers.
  u.TryPickUnit().Add([&](InstanceUnit& self, InstanceUnit& picking) {
    EXPECT_EQ(&self, &u);
    EXPECT_EQ(&picking, &other);
    asked.push_back("first");
    return false;
  });
  u.TryPickUnit().Add([&](InstanceUnit&, InstanceUnit&) {
    asked.push_back("second");
    return true;
  });
  EXPECT_FALSE(u.tryPickObject(other));
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UnitStatesTest, TryPickObjectRefusesAnInvisibleUnitWithoutAskingHandlers) {
  StateUnit& u = Add();
  StateUnit& other = Add(6.0f, 6.0f);
  // The pick is turned down before the handlers are reached, so a handler that would agree cannot
  // make an invisible unit pickable.
  other.visible = false;
  int32_t asked = 0;
  u.TryPickUnit().Add([&](InstanceUnit&, InstanceUnit&) {
    ++asked;
    return true;
  });
  EXPECT_FALSE(u.tryPickObject(other));
  EXPECT_EQ(asked, 0);
}

TEST_F(UnitStatesTest, PickUnitReportsToTheZoneThenToTheUnitsHandlers) {
  StateUnit& u = Add();
  StateUnit& other = Add(6.0f, 6.0f);
  std::vector<std::string> order;
  zone->OnUnitPickUnit().Add([&](InstanceZone&, InstanceUnit& a, InstanceUnit& b) {
    EXPECT_EQ(&a, &u);
    EXPECT_EQ(&b, &other);
    order.push_back("zone");
  });
  u.OnPickUnit().Add([&](InstanceUnit& self, InstanceUnit& pickable) {
    EXPECT_EQ(&self, &u);
    EXPECT_EQ(&pickable, &other);
    order.push_back("unit");
  });
  u.PickUnit(other);
  EXPECT_EQ(order, (std::vector<std::string>{"zone", "unit"}));

  bool allow = false;
  // PickUnit asks these handlers itself before it reports anything. With the refusal in place
  // neither the zone's nor the unit's handler runs, and the list stays at its two entries.
  u.TryPickUnit().Add([&](InstanceUnit&, InstanceUnit&) { return allow; });
  u.PickUnit(other);
  EXPECT_EQ(order.size(), 2u);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
