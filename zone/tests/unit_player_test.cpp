// The player-driven unit: which handler each client action reaches (living
// and dead), who steers skills in each sync and guard mode, joystick and
// position reports, chat routing, quests and the lock-actor event.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/messages/chat_messages.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/scene_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Zone::testing::ActionBuilder;
using Zone::testing::BuffBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::SkillBuilder;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

// Records the handler each action reached; with `swallow` the handler does
// nothing else.
class ProbePlayer : public InstancePlayer {
 public:
  using InstancePlayer::InstancePlayer;

  // Handler names in order of arrival. The name is recorded before the base handler runs, so an
  // action the base then ignores still counts as delivered.
  std::vector<std::string> calls;
  bool swallow = false;
  // Calls of onResetAI since construction. Set-up may add to it, so tests compare it with a value
  // read beforehand.
  int resets = 0;

// Defines one recording override. #NAME turns the handler's name into the string that is stored,
// so the strings in a test's table must match the handler names exactly. It fits handlers that
// return nothing and take the action by reference; doLaunchSkill and doUnitUpdatePos have other
// signatures and are written out below.
#define PROBE(NAME, ARG)                  \
  void NAME(ARG& a) override {            \
    calls.push_back(#NAME);               \
    if (!swallow) InstancePlayer::NAME(a); \
  }
  PROBE(doReady, UnitReadAction)
  PROBE(doMove, UnitMoveAction)
  PROBE(doAxis, UnitAxisAction)
  PROBE(doFaceTo, UnitFaceToAction)
  PROBE(doStopMove, UnitStopMoveAction)
  PROBE(doGetStatisticRequest, UnitGetStatisticRequest)
  PROBE(doFocusTarget, UnitFocuseTargetAction)
  PROBE(doAttackTo, UnitAttackToAction)
  PROBE(doUseItem, UnitUseItemAction)
  PROBE(doPickObject, UnitPickObjectAction)
  PROBE(doChat, ChatAction)
  PROBE(doGuard, UnitGuardAction)
  PROBE(doSetSyncMode, UnitSetSyncModeAction)
  PROBE(doCancelBuff, UnitCancelBuffAction)
  PROBE(doUnitSetSubStateAction, UnitSetSubStateAction)
#undef PROBE
  bool doLaunchSkill(const Ref<UnitLaunchSkillAction>& a) override {
    calls.push_back("doLaunchSkill");
    // A swallowed launch reports false, since no skill was started.
    return swallow ? false : InstancePlayer::doLaunchSkill(a);
  }
  void doUnitUpdatePos(const Ref<UnitUpdatePosAction>& a) override {
    calls.push_back("doUnitUpdatePos");
    if (!swallow) InstancePlayer::doUnitUpdatePos(a);
  }

 protected:
  // Counts and then runs the base reset. `swallow` has no effect here, because it concerns client
  // actions alone.
  void onResetAI() override {
    ++resets;
    InstancePlayer::onResetAI();
  }
};

class PlayerUnit : public ::testing::Test {
 protected:
  // The factory hook has to be in place before a test adds its first unit. Every unit the hook
  // makes is a ProbePlayer, enemies and allies included, which is what lets Add ask for that type.
  void SetUp() override {
    scope.factory->makeUnit = [](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                 int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<ProbePlayer>(z, info, name, force, level);
    };
    zone = New<TestZone>();
    zone->OpenTerrain(20, 20, 10);
  }
  // Common base for the players here; a test can still override a value, as the steering test does
  // with Speed(30). That test covers 3 units in a tick, so the speed of 10 set here gives about 1
  // unit per tick.
  static UnitBuilder PlayerInfo() {
    return UnitBuilder(1).Type(UnitInfo::UnitType::TYPE_PLAYER).HP(100).Speed(10).Body(0.5f).Guard(20);
  }
  // The name doubles as the player's UUID, so chat and sync tests can expect the string passed
  // here.
  ProbePlayer* Add(const char* name, uint8_t force, float x, float y) {
    return zone->AddUnitAs<ProbePlayer>(PlayerInfo().Build(), name, force, x, y);
  }
  // Hands the action to the unit at once, without a zone step. What a handler sets directly can be
  // checked right after this call; a change of state or a recorded event needs a zone->Step()
  // first.
  template <class T>
  static void Send(InstanceUnit& u, Ref<T> act) {
    u.doAction(*act);
  }
  static Ref<UnitSetSyncModeAction> Mode(SyncMode m) {
    auto a = New<UnitSetSyncModeAction>();
    a->Mode = m;
    return a;
  }
  static Ref<UnitGuardAction> Guard(bool on) {
    auto a = New<UnitGuardAction>();
    a->guard = on;
    return a;
  }

  // Declared before `zone` because members are destroyed in reverse order: the fixture lets go of
  // the zone while the factory scope still exists.
  KitFactoryScope scope;
  Ref<TestZone> zone;
};

TEST_F(PlayerUnit, EachActionReachesOneHandlerAndADeadUnitOnlyTheSecondGroup) {
  struct Case {
    // Builds a new action on each call, so the living and the dead unit do not share one object.
    std::function<Ref<ObjectAction>()> make;
    const char* handler;
    // True when a dead unit must ignore the action; false when the action reaches the handler dead
    // or alive.
    bool livingOnly;
  };
  const std::vector<Case> cases = {
      {[] { return New<UnitMoveAction>(); }, "doMove", true},
      {[] { return New<UnitAxisAction>(); }, "doAxis", true},
      {[] { return New<UnitFaceToAction>(); }, "doFaceTo", true},
      {[] { return New<UnitStopMoveAction>(); }, "doStopMove", true},
      {[] { return New<UnitLaunchSkillAction>(); }, "doLaunchSkill", true},
      {[] { return New<UnitUseItemAction>(); }, "doUseItem", true},
      {[] { return New<UnitPickObjectAction>(); }, "doPickObject", true},
      {[] { return New<UnitUpdatePosAction>(); }, "doUnitUpdatePos", true},
      {[] { return New<UnitCancelBuffAction>(); }, "doCancelBuff", true},
      {[] { return New<UnitSetSubStateAction>(); }, "doUnitSetSubStateAction", true},
      {[] { return New<UnitReadAction>(); }, "doReady", false},
      {[] { return New<UnitGuardAction>(); }, "doGuard", false},
      {[] { return New<UnitAttackToAction>(); }, "doAttackTo", false},
      {[] { return New<UnitFocuseTargetAction>(); }, "doFocusTarget", false},
      {[] { return New<ChatAction>(); }, "doChat", false},
      {[] { return New<UnitSetSyncModeAction>(); }, "doSetSyncMode", false},
      {[] { return New<UnitGetStatisticRequest>(); }, "doGetStatisticRequest", false},
  };
  ProbePlayer* alive = Add("alive", 1, 10, 10);
  ProbePlayer* dead = Add("dead", 1, 30, 30);
  zone->Step();
  dead->kill(nullptr, false, nullptr);
  ASSERT_TRUE(dead->IsDead());
  // From here on the handlers just record. The actions are default-built and carry no useful data,
  // and real guard, mode or move handling would leak from one case into the next.
  alive->swallow = dead->swallow = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    alive->calls.clear();
    dead->calls.clear();
    alive->doAction(*c.make());
    dead->doAction(*c.make());
    // Comparing the whole list also catches an action that reaches two handlers or reaches one
    // twice.
    EXPECT_EQ(alive->calls, std::vector<std::string>{c.handler});
    // For UnitMoveAction the dead unit's list must stay empty while the living one's is
    // {"doMove"}; for ChatAction both lists are {"doChat"}.
    EXPECT_EQ(dead->calls, c.livingOnly ? std::vector<std::string>{} : std::vector<std::string>{c.handler});
  }
  alive->calls.clear();
  alive->doAction(*New<UnitSlipAction>());  // no handler
  EXPECT_TRUE(alive->calls.empty());
}

// The rule behind the table: the server steers skills unless the unit is in client mode with guard
// off. The order of the two actions does not matter, and leaving guard gives control back to
// whichever mode is set.
TEST_F(PlayerUnit, SkillControlFollowsSyncModeAndGuardMode) {
  struct Case {
    const char* name;
    // Applied in order to a fresh player, so a row starts from the default mode with guard off.
    std::vector<Ref<ObjectAction>> actions;
    bool expected;
  };
  const SyncMode client = SyncMode::MoveByClient_PreSkillByClient;
  const SyncMode server = SyncMode::ForceByServer;
  const std::vector<Case> cases = {
      {"fresh", {}, true},
      {"client mode", {Mode(client)}, false},
      {"client mode in guard", {Guard(true), Mode(client)}, true},
      {"server mode", {Mode(client), Mode(server)}, true},
      {"guard on in client mode", {Mode(client), Guard(true)}, true},
      {"guard off in client mode", {Mode(client), Guard(true), Guard(false)}, false},
      {"guard off in server mode", {Guard(true), Guard(false)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbePlayer* p = Add(c.name, 1, 10, 10);
    for (const auto& a : c.actions) p->doAction(*a);
    EXPECT_EQ(p->IsSkillControllableByServer(), c.expected);
  }
}

TEST_F(PlayerUnit, PlayerUUIDComesFromTheNameAndReachesTheSyncInfo) {
  ProbePlayer* named = Add("uuid-1", 1, 10, 10);
  ProbePlayer* unnamed = Add("", 1, 12, 10);
  EXPECT_EQ(named->PlayerUUID(), Str("uuid-1"));
  EXPECT_EQ(named->GenSyncUnitInfo(true)->PlayerUUID, Str("uuid-1"));
  EXPECT_FALSE(unnamed->PlayerUUID().IsNull());
  EXPECT_EQ(unnamed->PlayerUUID(), Str::Empty());
  EXPECT_EQ(unnamed->GenSyncUnitInfo(true)->PlayerUUID, Str::Empty());
  EXPECT_TRUE(named->IsPlayer());
}

// The first ready action sets the flag and raises the event; the second finds the flag set and
// raises nothing, so the count stays at 1.
TEST_F(PlayerUnit, ReadyIsReportedOnce) {
  ProbePlayer* p = Add("p", 1, 10, 10);
  int ready = 0;
  zone->OnPlayerReady().Add([&](InstancePlayer& who) {
    EXPECT_EQ(&who, p);
    ++ready;
  });
  Send(*p, New<UnitReadAction>());
  Send(*p, New<UnitReadAction>());
  EXPECT_TRUE(p->IsReady);
  EXPECT_EQ(ready, 1);
}

TEST_F(PlayerUnit, GuardActionWithTheSameValueDoesNotResetTheAI) {
  ProbePlayer* p = Add("p", 1, 10, 10);
  zone->Step();
  // Baseline taken after the first step, so resets caused by adding the unit are not charged to
  // the guard actions.
  const int before = p->resets;
  // A new unit is not in guard, so this changes nothing and must not reset the AI.
  Send(*p, Guard(false));
  EXPECT_EQ(p->resets, before);
  Send(*p, Guard(true));
  EXPECT_TRUE(p->IsGuard);
  EXPECT_EQ(p->resets, before + 1);
  Send(*p, Guard(true));
  EXPECT_EQ(p->resets, before + 1);
}

// The axis action is taken when it is sent, but the control-move state is entered and the unit
// displaced in the following step.
TEST_F(PlayerUnit, JoystickSteersTheUnitInServerMode) {
  ProbePlayer* p = Add("p", 1, 50, 50);
  zone->Step();
  auto axis = New<UnitAxisAction>();
  axis->dx = 1;
  axis->dy = 0;
  Send(*p, axis);
  zone->Step();
  EXPECT_NE(dynamic_cast<InstancePlayer::StatePlayerControlMove*>(p->CurrentState()), nullptr);
  EXPECT_EQ(p->CurrentActionStatus(), UnitActionStatus::Move);
  // One tick at speed 10 covers about 1 unit, so half a unit proves movement without fixing the
  // exact distance.
  EXPECT_GT(p->X(), 50.5f);
  EXPECT_NEAR(p->Y(), 50.0f, 1e-3);
  Send(*p, New<UnitAxisAction>());  // zero: back to choosing
  zone->Step();
  EXPECT_EQ(dynamic_cast<InstancePlayer::StatePlayerControlMove*>(p->CurrentState()), nullptr);
}

// In client mode the client owns the position: the joystick is ignored and reports are believed.
// Server mode is the reverse, and the same report is sent in both modes to show it.
TEST_F(PlayerUnit, ClientModeIgnoresTheJoystickAndTakesPositionReports) {
  ProbePlayer* p = Add("p", 1, 50, 50);
  zone->Step();
  auto report = [] {
    auto a = New<UnitUpdatePosAction>();
    a->x = 60;
    a->y = 55;
    a->d = 1.0f;
    // The status travels as a raw byte, hence the cast.
    a->st = static_cast<uint8_t>(UnitActionStatus::Move);
    return a;
  };
  Send(*p, report());  // server mode: ignored
  EXPECT_FLOAT_EQ(p->X(), 50.0f);

  Send(*p, Mode(SyncMode::MoveByClient_PreSkillByClient));
  auto axis = New<UnitAxisAction>();
  axis->dx = 1;
  Send(*p, axis);
  zone->Step();
  EXPECT_EQ(dynamic_cast<InstancePlayer::StatePlayerControlMove*>(p->CurrentState()), nullptr);
  // Still at the start after a step, so the axis was ignored and not merely handled by another
  // state.
  EXPECT_FLOAT_EQ(p->X(), 50.0f);

  // The report places the unit during the send itself, before any step. The step below just brings
  // in the matching state.
  Send(*p, report());
  EXPECT_FLOAT_EQ(p->X(), 60.0f);
  EXPECT_FLOAT_EQ(p->Y(), 55.0f);
  zone->Step();
  EXPECT_NE(dynamic_cast<InstancePlayer::StatePlayerUpdateMove*>(p->CurrentState()), nullptr);
  EXPECT_FLOAT_EQ(p->X(), 60.0f);  // the state itself never moves the unit
}

TEST_F(PlayerUnit, ChatIsRoutedByKind) {
  ProbePlayer* p = Add("me", 3, 10, 10);
  struct Case {
    ChatMessageType to;
    const char* target;
    // Whether a ChatEvent must come out. A private message to a name nobody bears yields none, and
    // neither do the system kinds, which a player may not send.
    bool sent;
    // Force the event must carry: 0 for a message to all, the sender's own force, 3, for a message
    // to its force. It is not checked when nothing is sent.
    uint8_t force;
  };
  const std::vector<Case> cases = {
      {ChatMessageType::PlayerToAll, "", true, 0},
      {ChatMessageType::PlayerToForce, "", true, 3},
      {ChatMessageType::PlayerToPlayer, "nobody", false, 0},
      {ChatMessageType::SystemToAll, "", false, 0},
      {ChatMessageType::SystemToForce, "", false, 0},
      {ChatMessageType::SystemToPlayer, "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.to));
    // Drops the events of earlier cases, so the count below belongs to this message alone.
    zone->Recorder().Clear();
    auto chat = New<ChatAction>();
    chat->To = c.to;
    chat->Message = "hello";
    chat->TargetPlayerUUID = c.target;
    Send(*p, chat);
    zone->Step();
    auto events = zone->Recorder().Of<ChatEvent>();
    ASSERT_EQ(events.size(), c.sent ? 1u : 0u);
    // Without an event there is no events[0] to inspect.
    if (!c.sent) continue;
    EXPECT_EQ(events[0]->To, c.to);
    EXPECT_EQ(events[0]->FromPlayerUUID, Str("me"));
    EXPECT_EQ(events[0]->Message, Str("hello"));
    EXPECT_EQ(events[0]->Force, c.force);
  }
}

TEST_F(PlayerUnit, QuestTable) {
  ProbePlayer* p = Add("p", 1, 10, 10);
  auto a = New<Helper::QuestData>("a");
  a->Attributes.Put("k", "1");
  auto later = New<Helper::QuestData>("a");
  later->State = Helper::QuestState::Accepted;
  // Two records share the id "a" and a third has a default-built id. The table must cope with both
  // irregularities.
  p->InitQuestData({a, New<Helper::QuestData>(Str()), later});
  EXPECT_EQ(p->GetQuest("a"), later);  // the later record wins
  EXPECT_TRUE(p->IsQuestAccepted("a"));
  // The attribute "k" belonged to the first record. The later record replaced it as a whole, so
  // attributes are not merged.
  EXPECT_TRUE(p->GetQuestStatus("a", "k").IsNull());

  EXPECT_EQ(p->doQuestAccepted(""), nullptr);
  auto b = p->doQuestAccepted("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->State, Helper::QuestState::Accepted);
  // The same object comes back: a status change edits the stored record in place.
  EXPECT_EQ(p->doQuestStatusChanged("b", "step", "2"), b);
  EXPECT_EQ(p->GetQuestStatus("b", "step"), Str("2"));
  EXPECT_EQ(p->doQuestStatusChanged("none", "step", "2"), nullptr);
  EXPECT_TRUE(p->GetQuestStatus("none", "step").IsNull());

  // Committing takes the record out of the table but returns it with its final state. A second
  // commit therefore finds nothing and returns null.
  auto committed = p->doQuestCommitted("b");
  ASSERT_EQ(committed, b);
  EXPECT_EQ(committed->State, Helper::QuestState::Commited);
  EXPECT_EQ(p->GetQuest("b"), nullptr);
  EXPECT_EQ(p->doQuestCommitted("b"), nullptr);

  // Getting `later` back shows that the table held that very object. Dropping also removes the
  // record, so a repeat returns null.
  auto dropped = p->doQuestDropped("a");
  ASSERT_EQ(dropped, later);
  EXPECT_EQ(dropped->State, Helper::QuestState::Uncharted);
  EXPECT_FALSE(p->IsQuestAccepted("a"));
  EXPECT_EQ(p->doQuestDropped("a"), nullptr);
}

// The display name goes into a copy of the unit's data. If the event shared the unit's own sync
// info, renaming it to "Shown" would rename the unit for everybody else too, which the check
// against "uuid" rules out.
TEST_F(PlayerUnit, LockActorEventCarriesACopyOfTheUnitWithTheDisplayName) {
  ProbePlayer* p = Add("uuid", 1, 10, 12);
  zone->Step();
  Ref<LockActorEvent> e = p->GenLockActorEvent("Shown", 30.0f, 40.0f, 66);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ServerUpdateInterval, 66);
  EXPECT_FLOAT_EQ(e->ClientSyncObjectRange, 30.0f);
  EXPECT_FLOAT_EQ(e->ClientSyncObjectOutRange, 40.0f);
  ASSERT_NE(e->UnitData, nullptr);
  EXPECT_NE(e->UnitData, p->GenSyncUnitInfo(true));  // a copy
  EXPECT_EQ(e->UnitData->Name, Str("Shown"));
  EXPECT_EQ(p->GenSyncUnitInfo(true)->Name, Str("uuid"));
  EXPECT_EQ(e->UnitData->PlayerUUID, Str("uuid"));
  EXPECT_FLOAT_EQ(e->UnitData->x, 10.0f);
  EXPECT_FLOAT_EQ(e->UnitData->y, 12.0f);
  // These parts must exist even though this player was given no buffs, skills, items or variables.
  EXPECT_NE(e->UnitData->CurrentBuffStatus, nullptr);
  EXPECT_NE(e->Skills, nullptr);
  EXPECT_NE(e->CurrentSkillStatus, nullptr);
  EXPECT_NE(e->CurrentItemStatus, nullptr);
  EXPECT_NE(e->CurrentPlayerVars, nullptr);
}


// A skill whose one action lasts `ms`; `edit` sets the action's flags.
Ref<SkillTemplate> TimedSkill(int32_t id, int32_t ms, const std::function<void(UnitActionData&)>& edit = {}) {
  ActionBuilder action(ms);
  // The default `edit` is an empty std::function, and calling one would throw.
  if (edit) action.With(edit);
  // The range requirement is switched off so that a launch is not refused over distance to a
  // target.
  return SkillBuilder(id).Range(5).Action(action).With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }).Build();
}

Ref<UnitLaunchSkillAction> LaunchOf(uint32_t unit, int32_t skill) {
  return New<UnitLaunchSkillAction>(unit, skill, false, 0, nullptr);
}

TEST_F(PlayerUnit, JoystickDuringANonCancellableSkillSteersItAHundredfold) {
  ProbePlayer* p = zone->AddUnitAs<ProbePlayer>(PlayerInfo().Speed(30).Build(), "p", 1, 50, 50);
  // Steering is allowed during this skill, but it is not marked cancellable, so the joystick must
  // move the unit without ending the skill.
  p->AddSkill(TimedSkill(1, 3000, [](UnitActionData& a) { a.IsControlMoveable = true; }), false);
  zone->Step();
  Send(*p, LaunchOf(p->ID(), 1));
  zone->Step();
  ASSERT_NE(dynamic_cast<InstanceUnit::StateSkill*>(p->CurrentState()), nullptr);
  // Read after the skill has started, so the expected offsets cover the steered step alone.
  const float x0 = p->X();
  const float y0 = p->Y();
  auto axis = New<UnitAxisAction>();
  // (0.6, 0.8) has length 1, which makes the expected offsets easy to derive: 3 units of travel
  // give 0.6 * 3 = 1.8 in x and 0.8 * 3 = 2.4 in y.
  axis->dx = 0.6f;
  axis->dy = 0.8f;
  Send(*p, axis);
  // The handler scales the action object itself, so the sender's copy shows 0.6 * 100 = 60, and
  // the control-move state holds this same object.
  EXPECT_FLOAT_EQ(axis->dx, 60.0f);
  EXPECT_FLOAT_EQ(axis->dy, 80.0f);
  EXPECT_EQ(p->ControlMove().Action(), axis);
  zone->Step();
  ASSERT_NE(dynamic_cast<InstanceUnit::StateSkill*>(p->CurrentState()), nullptr);
  // 3 units in the tick: past the 1 unit an unscaled axis would aim at.
  EXPECT_NEAR(p->X(), x0 + 1.8f, 1e-3);
  EXPECT_NEAR(p->Y(), y0 + 2.4f, 1e-3);
}

TEST_F(PlayerUnit, JoystickEndsAMoveCancellableSkillIntoTheModesMoveState) {
  for (SyncMode mode : {SyncMode::ForceByServer, SyncMode::MoveByClient_PreSkillByClient}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ProbePlayer* p = Add("p", 1, 50, 50);
    p->AddSkill(TimedSkill(1, 3000, [](UnitActionData& a) { a.IsCancelable = true; }), false);
    zone->Step();
    // The mode is set before the launch, so the state that follows the cancelled skill is chosen
    // by it: control move for the server, update move for the client.
    Send(*p, Mode(mode));
    Send(*p, LaunchOf(p->ID(), 1));
    zone->Step();
    ASSERT_NE(dynamic_cast<InstanceUnit::StateSkill*>(p->CurrentState()), nullptr);
    auto axis = New<UnitAxisAction>();
    axis->dx = 1;
    Send(*p, axis);
    zone->Step();
    if (mode == SyncMode::ForceByServer) {
      // Compares addresses: both move states are objects the player hands out by reference, so
      // this checks for the exact state and not just its type.
      EXPECT_EQ(p->CurrentState(), &p->ControlMove());
    } else {
      EXPECT_EQ(p->CurrentState(), &p->UpdateMove());
    }
  }
}

TEST_F(PlayerUnit, ASkillRequestWaitsForTheRunningSkillAndIsRetried) {
  ProbePlayer* p = Add("p", 1, 50, 50);
  p->AddSkill(TimedSkill(1, 500), false);
  p->AddSkill(TimedSkill(2, 500), false);
  zone->Step();
  Send(*p, LaunchOf(p->ID(), 1));
  zone->Step();
  auto* first = dynamic_cast<InstanceUnit::StateSkill*>(p->CurrentState());
  ASSERT_NE(first, nullptr);
  // A request for the skill already running must not be queued, or the skill would play twice.
  Send(*p, LaunchOf(p->ID(), 1));  // the running skill again: dropped
  EXPECT_EQ(p->WaitingSkill(), nullptr);
  auto second = LaunchOf(p->ID(), 2);
  Send(*p, second);
  // The second request neither interrupts the running skill nor is lost; it is held as the waiting
  // one.
  EXPECT_EQ(p->CurrentState(), first);
  EXPECT_EQ(p->WaitingSkill(), second.get());
  InstanceUnit::StateSkill* now = first;
  // Bounded, so a request that is never retried fails the test instead of hanging it. `first` is
  // used just for its address here, not read through.
  for (int i = 0; i < 10 && now == first; ++i) {
    zone->Step();
    // If a step leaves the unit in some other kind of state, the cast gives null, the loop ends
    // and the assertion below fails. The waiting skill must therefore be the next state seen after
    // the running one.
    now = dynamic_cast<InstanceUnit::StateSkill*>(p->CurrentState());
  }
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->SkillData()->ID, 2);
  EXPECT_EQ(p->WaitingSkill(), nullptr);
}

TEST_F(PlayerUnit, AMoveOnlyOrderKeepsTheFocusClearUntilThePointIsReached) {
  ProbePlayer* p = Add("p", 1, 10, 10);
  ProbePlayer* enemy = Add("e", 2, 14, 10);
  p->AddSkill(TimedSkill(1, 500), true);
  zone->Step();
  Send(*p, Guard(true));
  // The focus is taken first, so that finding it cleared after the order means something.
  ASSERT_NE(p->doFocusAttack(*enemy, SkillTemplate::CastTarget::Enemy), nullptr);
  // The goal is 10 units away, about 10 ticks at speed 10, and the enemy at x = 14 stands on the
  // way to tempt the unit.
  Send(*p, New<UnitAttackToAction>(p->ID(), 20, 10, false));
  EXPECT_EQ(p->FocusTarget(), nullptr);
  ASSERT_NE(p->AttackTo(), nullptr);
  for (int i = 0; i < 30 && p->AttackTo() != nullptr; ++i) {
    zone->Step();
    EXPECT_EQ(p->FocusTarget(), nullptr);
    // New focus is refused while the order is active. The step above may have finished the order,
    // and then the refusal no longer applies.
    if (p->AttackTo() != nullptr) {
      EXPECT_EQ(p->doFocusAttack(*enemy, SkillTemplate::CastTarget::Enemy), nullptr);
    }
  }
  EXPECT_EQ(p->AttackTo(), nullptr);
  // The order may count as done slightly off the exact point, hence the tolerance.
  EXPECT_NEAR(p->X(), 20.0f, 0.6f);
}

TEST_F(PlayerUnit, ABuffIsCancelledOnlyWhenItsOwnerMayCancelIt) {
  for (bool cancelBySelf : {true, false}) {
    SCOPED_TRACE(cancelBySelf);
    ProbePlayer* p = Add("p", 1, 10, 10);
    zone->Step();
    auto buff = BuffBuilder(cancelBySelf ? 7 : 8).LifeTime(10000).With([&](BuffTemplate& b) {
      b.IsCancelBySelf = cancelBySelf;
    }).Build();
    // Must succeed, or the missing buff in the cancellable case would prove nothing.
    ASSERT_TRUE(p->addBuff(buff, nullptr, nullptr, false, 0));
    auto cancel = New<UnitCancelBuffAction>();
    cancel->BuffID = buff->ID;
    Send(*p, cancel);
    // Checked without a step, so a permitted cancel has to take effect while the action is
    // handled.
    EXPECT_EQ(p->has_buff(buff->ID), !cancelBySelf);
  }
}


TEST_F(PlayerUnit, InGuardModeAServedAllyIsDroppedAndAnEnemyIsChasedAgain) {
  struct Case {
    const char* name;
    uint8_t force;
    SkillTemplate::CastTarget expect;
    // Whether the focus survives once the unit chooses again: the enemy's does, the ally's does
    // not.
    bool kept;
  };
  const std::vector<Case> cases = {
      {"ally", 1, SkillTemplate::CastTarget::AlliesIncludeSelf, false},
      {"enemy", 2, SkillTemplate::CastTarget::Enemy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbePlayer* p = Add("p", 1, 10, 10);
    ProbePlayer* other = Add(c.name, c.force, 13, 10);
    p->AddSkill(TimedSkill(1, 500), true);
    p->AddSkill(SkillBuilder(2).Target(SkillTemplate::CastTarget::AlliesIncludeSelf)
                    .Action(ActionBuilder(500)).Build(), false);
    zone->Step();
    Send(*p, Guard(true));
    ASSERT_NE(p->doFocusAttack(*other, c.expect), nullptr);
    // The state that served the focus ended: the unit chooses again.
    p->doSomething();
    EXPECT_EQ(p->FocusTarget() != nullptr, c.kept);
    // Guards the dereference, because the ally case ends without a focus.
    if (c.kept) {
      EXPECT_EQ(p->FocusTarget()->TargetUnit(), other);
    }
  }
}


TEST_F(PlayerUnit, StatisticRequestAnswersTheKnownUnitsEvenWhenDead) {
  ProbePlayer* p = Add("p", 1, 10, 10);
  ProbePlayer* other = Add("o", 2, 20, 10);
  zone->Step();
  p->kill(nullptr, false, nullptr);
  auto req = New<UnitGetStatisticRequest>();
  // One real id and one that no unit has. The unknown id is left out of the answer instead of
  // failing the request, which is why the count below is 1.
  req->RequestObjectsID = New<CommonLang::Array<uint32_t>>(std::initializer_list<uint32_t>{other->ID(), 9999});
  // Clears what the kill and the set-up recorded, leaving just the response.
  zone->Recorder().Clear();
  EXPECT_TRUE(p->doRequest(*req));
  // A plain ActorRequest has no handler, and false tells the caller so. It must not produce a
  // second response either.
  EXPECT_FALSE(p->doRequest(*New<ActorRequest>()));
  zone->Step();
  auto rsp = zone->Recorder().Of<UnitGetStatisticResponse>();
  ASSERT_EQ(rsp.size(), 1u);
  EXPECT_EQ(rsp[0]->Statistics->Count(), 1);
  EXPECT_TRUE(rsp[0]->Statistics->ContainsKey(other->ID()));
}


TEST_F(PlayerUnit, FaceToTurnsOnlyAnIdleOrMovingUnit) {
  const std::vector<std::pair<UnitActionStatus, bool>> cases = {
      {UnitActionStatus::Idle, true},  {UnitActionStatus::Move, true},  {UnitActionStatus::Skill, false},
      {UnitActionStatus::Pick, false}, {UnitActionStatus::Stun, false},
  };
  for (const auto& [status, turns] : cases) {
    SCOPED_TRACE(static_cast<int>(status));
    ProbePlayer* p = Add("p", 1, 10, 10);
    p->faceTo(0.0f);
    // Forces the status directly. No step runs before the check, so the unit's states get no
    // chance to overwrite it.
    p->SetActionStatus(status);
    auto face = New<UnitFaceToAction>();
    face->Direction = 1.5f;
    Send(*p, face);
    EXPECT_FLOAT_EQ(p->Direction(), turns ? 1.5f : 0.0f);
  }
}

// The goal lies along +y while the focused enemy stands along +x, so growing y shows that the unit
// obeys the move and does not go on chasing.
TEST_F(PlayerUnit, MoveOutsideASkillDropsTheFocusAndWalksThere) {
  ProbePlayer* p = Add("p", 1, 10, 10);
  ProbePlayer* enemy = Add("e", 2, 14, 10);
  p->AddSkill(TimedSkill(1, 500), true);
  zone->Step();
  Send(*p, Guard(true));
  ASSERT_NE(p->doFocusAttack(*enemy, SkillTemplate::CastTarget::Enemy), nullptr);
  auto move = New<UnitMoveAction>();
  move->x = 10;
  move->y = 20;
  Send(*p, move);
  // The focus goes while the action is handled; the walking state follows in the next step.
  EXPECT_EQ(p->FocusTarget(), nullptr);
  zone->Step();
  EXPECT_NE(dynamic_cast<InstanceUnit::StateMove*>(p->CurrentState()), nullptr);
  EXPECT_GT(p->Y(), 10.5f);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
