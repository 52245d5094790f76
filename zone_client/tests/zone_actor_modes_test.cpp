// The actor's send operations, sync modes, event intake and state entries.

#include <functional>
#include <string>
#include <vector>

#include "zone_client/layer/client_mirror.h"
#include "zone_client/tests/zone_actor_fixture.h"

namespace CommonAIClient::testing_actor {
namespace {

using CommonAI::Zone::PlayerFocuseTargetEvent;
using CommonAI::Zone::UnitAxisAction;
using CommonAI::Zone::UnitMoveAction;
using CommonAI::Zone::UnitSetSyncModeAction;
using CommonAI::Zone::UnitSlipAction;
using CommonAI::Zone::UnitUpdatePosAction;

using ActorModesTest = ActorTest;

// Checks what the actor sends and what it accepts from the server, in server mode (ForceByServer)
// and client mode (MoveByClient_PreSkillByClient). A send call either records an action at once or
// leaves a pending axis or position for the next Step to use. Server data arrives through the
// layer's ProcessMessage or directly through the actor's SyncPos and DoEvent. The mode is set on
// the layer, before or after the lock. Locking itself sends actions, so tests that count later
// ones clear the client's record first.
TEST_F(ActorModesTest, LockSendsTheModeReportAndReady) {
  ZoneActor* actor = Lock(2, 3);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->ObjectID(), kActorID);
  ASSERT_EQ(client.Count<UnitSetSyncModeAction>(), 1);
  EXPECT_EQ(client.Of<UnitSetSyncModeAction>()[0]->Mode, SyncMode::ForceByServer);
  EXPECT_EQ(client.Count<CommonAI::Zone::UnitReadAction>(), 1);
  EXPECT_EQ(actor->CurrentSyncMode(), SyncMode::ForceByServer);
}

// Which operations act under which guard and mode: sent actions and the
// pending axis and position report they leave.
TEST_F(ActorModesTest, SendOperationsFollowGuardAndMode) {
  struct Case {
    const char* name;
    bool guard;
    bool clientMode;
    std::function<void(ZoneActor&)> op;
    int moves;
    int slips;
    bool axis;
    bool pos;
  };
  const auto move = [](ZoneActor& a) { a.SendUnitMove(4, 4); };
  const auto slip = [](ZoneActor& a) { a.SendUnitSlip(4, 4); };
  const auto axis = [](ZoneActor& a) { a.SendUnitAxis(0.5f); };
  const auto pos = [](ZoneActor& a) { a.SendUpdatePos(4, 4, 0, UnitActionStatus::Move); };
  // Columns after the name are guard, client mode, operation, then the expected moves, slips,
  // pending axis and pending position. A move is sent only in guard and server mode, a slip in
  // server mode whatever the guard, an axis is held only outside guard, and a report is held only
  // in client mode outside guard.
  const Case cases[] = {
      {"move in guard, server mode", true, false, move, 1, 0, false, false},
      {"move in guard, client mode", true, true, move, 0, 0, false, false},
      {"move outside guard", false, false, move, 0, 0, false, false},
      {"slip in server mode", false, false, slip, 0, 1, false, false},
      {"slip in guard", true, false, slip, 0, 1, false, false},
      {"slip in client mode", false, true, slip, 0, 0, false, false},
      {"axis in guard", true, false, axis, 0, 0, false, false},
      {"axis outside guard", false, false, axis, 0, 0, true, false},
      {"report in server mode", false, false, pos, 0, 0, false, false},
      {"report in client mode", false, true, pos, 0, 0, false, true},
      {"report in guard, client mode", true, true, pos, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layer outlives the rows, so the mode is set explicitly both ways; otherwise a client row
    // would leak into the next server row.
    layer->ActorSyncMode(c.clientMode ? SyncMode::MoveByClient_PreSkillByClient : SyncMode::ForceByServer);
    ZoneActor* actor = Lock(2, 3);
    actor->IsGuard(c.guard);
    client.sent.clear();
    // No frame follows, so a pending axis or position is still there to be seen.
    c.op(*actor);
    EXPECT_EQ(client.Count<UnitMoveAction>(), c.moves);
    EXPECT_EQ(client.Count<UnitSlipAction>(), c.slips);
    EXPECT_EQ(actor->PendingAxis() != nullptr, c.axis);
    EXPECT_EQ(actor->PendingPos() != nullptr, c.pos);
  }
}

TEST_F(ActorModesTest, ServerModeSendsTheAxisEveryFrameUntilStopped) {
  ZoneActor* actor = Lock(2, 3);
  actor->SendUnitGuard(true);
  // In guard the axis is dropped, not stored for later, which is why it has to be given again once
  // guard is off.
  actor->SendUnitAxis(0.0f);
  EXPECT_EQ(actor->PendingAxis(), nullptr);
  actor->SendUnitGuard(false);
  actor->SendUnitAxis(0.0f);
  client.sent.clear();
  // The axis is given once but sent in each of the three frames: sending does not use it up.
  // Direction 0 points along x, hence a dx of cos 0 = 1.
  Step();
  Step();
  Step();
  ASSERT_EQ(client.Count<UnitAxisAction>(), 3);
  EXPECT_EQ(client.Of<UnitAxisAction>()[0]->dx, 1.0f);
  // The stop goes out at once, without a frame, and clears the axis, so the count is still 3 after
  // one more frame.
  actor->SendUnitStopMove();
  EXPECT_EQ(client.Count<CommonAI::Zone::UnitStopMoveAction>(), 1);
  Step();
  EXPECT_EQ(client.Count<UnitAxisAction>(), 3);
}

TEST_F(ActorModesTest, SwitchToClientModeReportsTheModeOnce) {
  Lock(2, 3);
  client.sent.clear();
  ClientMode();
  // Two frames are stepped so that a report repeated per frame would show as a count of 2.
  Step();
  Step();
  ASSERT_EQ(client.Count<UnitSetSyncModeAction>(), 1);
  EXPECT_EQ(client.Of<UnitSetSyncModeAction>()[0]->Mode, SyncMode::MoveByClient_PreSkillByClient);
}

TEST_F(ActorModesTest, ClientModeReportsThePositionOnlyWhenItChanges) {
  ClientMode();
  ZoneActor* actor = Lock(2, 3);
  client.sent.clear();
  // The first report after the lock covers the standing actor; the second frame finds nothing new
  // and sends nothing.
  Step();
  Step();
  EXPECT_EQ(client.Count<UnitUpdatePosAction>(), 1);
  // At 10 per second a 100 ms frame moves the actor by 1, from x = 2 to 3.
  actor->SendUnitAxis(0.0f);
  Step();
  ASSERT_EQ(client.Count<UnitUpdatePosAction>(), 2);
  const UnitUpdatePosAction* moved = client.Of<UnitUpdatePosAction>()[1];
  EXPECT_FLOAT_EQ(moved->x, 3.0f);
  EXPECT_EQ(moved->st, static_cast<uint8_t>(UnitActionStatus::Move));
  // The position stays the same here, but the state goes from Move to Idle. That counts as a
  // change and gives one more report; the second idle frame gives none.
  actor->SendUnitStopMove();
  Step();
  Step();
  ASSERT_EQ(client.Count<UnitUpdatePosAction>(), 3);
  EXPECT_EQ(client.Of<UnitUpdatePosAction>()[2]->st, static_cast<uint8_t>(UnitActionStatus::Idle));
}

TEST_F(ActorModesTest, ClientModeAppliesAQueuedPosition) {
  ClientMode();
  ZoneActor* actor = Lock(2, 3);
  // The target is over 4 units from (2, 3), while a walking step is 1. The queued position is
  // taken as it stands and not limited by speed.
  actor->SendUpdatePos(5, 6, 1.0f, UnitActionStatus::Move);
  Step();
  EXPECT_FLOAT_EQ(actor->X(), 5.0f);
  EXPECT_FLOAT_EQ(actor->Y(), 6.0f);
  EXPECT_FLOAT_EQ(actor->Direction(), 1.0f);
  EXPECT_EQ(actor->CurrentState(), UnitActionStatus::Move);
  EXPECT_EQ(actor->PendingPos(), nullptr);  // lives for one frame
}

TEST_F(ActorModesTest, JumpIsIgnoredInClientMode) {
  for (bool clientMode : {false, true}) {
    SCOPED_TRACE(clientMode);
    layer->ActorSyncMode(clientMode ? SyncMode::MoveByClient_PreSkillByClient : SyncMode::ForceByServer);
    // Locking again in each round gives the client round an actor without the fly state of the
    // server round.
    ZoneActor* actor = Lock(2, 3);
    actor->DoEvent(New<CommonAI::Zone::UnitJumpEvent>(kActorID, 5.0f, 10.0f, 0.0f));
    EXPECT_EQ(actor->HitFlyState() != nullptr, !clientMode);
  }
}

TEST_F(ActorModesTest, FocusTargetIsRaisedOncePerNewTarget) {
  ZoneActor* actor = Lock(2, 3);
  ZoneUnit* wolf = AddUnit(7, 5, 5);
  std::vector<ZoneObject*> raised;
  actor->AddOnGuardFocusTarget([&](ZoneActor&, ZoneObject* target, SkillTemplate::CastTarget) {
    raised.push_back(target);
  });
  auto focus = [&](uint32_t id) {
    auto e = New<PlayerFocuseTargetEvent>();
    e->object_id = kActorID;
    e->targetUnitID = id;
    layer->ProcessMessage(e);
  };
  // The repeated 7 raises nothing. No unit 99 exists, so its handler call gets a null target, yet
  // the actor still stores the id 99; handlers must accept null.
  focus(7);
  focus(7);
  focus(99);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0], wolf);
  EXPECT_EQ(raised[1], nullptr);
  EXPECT_EQ(actor->TargetUnitID(), 99u);
}

TEST_F(ActorModesTest, ClientModeKeepsItsOwnWalkingAgainstStateEntries) {
  struct Case {
    UnitActionStatus entry;
    UnitActionStatus expected;
  };
  // Only the Idle entry is refused: the actor is walking by its own axis, and a late Idle from the
  // server must not stop it. Skill and Damage still take over.
  const Case cases[] = {
      {UnitActionStatus::Skill, UnitActionStatus::Skill},
      {UnitActionStatus::Idle, UnitActionStatus::Move},
      {UnitActionStatus::Damage, UnitActionStatus::Damage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.entry));
    ClientMode();
    ZoneActor* actor = Lock(2, 3);
    actor->SendUnitAxis(0.0f);
    Step();
    // The rows mean something only if the actor is really walking before the entry arrives.
    ASSERT_EQ(actor->CurrentState(), UnitActionStatus::Move);
    SyncPosEvent::UnitState st;
    st.m_ID = kActorID;
    st.m_UnitMainState = static_cast<uint8_t>(c.entry);
    actor->SyncPos(st);
    EXPECT_EQ(actor->CurrentState(), c.expected);
  }
}

TEST_F(ActorModesTest, ServerModeTakesPositionEntriesAtOnce) {
  ZoneActor* actor = Lock(2, 3);
  SyncPosEvent::UnitPos pos;
  pos.m_ID = kActorID;
  pos.m_X = 8;
  pos.m_Y = 9;
  pos.m_Direction = 0.5f;
  actor->SyncPos(pos);
  EXPECT_FLOAT_EQ(actor->X(), 8.0f);
  EXPECT_FLOAT_EQ(actor->Direction(), 0.5f);
  // The same entry now goes only to RemoteSyncPos: 12 is remembered there while the actor stays at
  // 8.
  ClientMode();
  pos.m_X = 12;
  actor->SyncPos(pos);
  EXPECT_FLOAT_EQ(actor->X(), 8.0f);  // the client keeps its own position
  EXPECT_FLOAT_EQ(actor->RemoteSyncPos().X(), 12.0f);
}

TEST_F(ActorModesTest, DamageStateFollowsTheServerInsteadOfTheAxis) {
  ClientMode();
  ZoneActor* actor = Lock(2, 3);
  SyncPosEvent::UnitState st;
  st.m_ID = kActorID;
  st.m_UnitMainState = static_cast<uint8_t>(UnitActionStatus::Damage);
  actor->SyncPos(st);
  SyncPosEvent::UnitPos pos;
  pos.m_ID = kActorID;
  // The server's position lies due north of (2, 3) and the axis points east. A change in y can
  // therefore come only from the server, and a change in x only from the axis.
  pos.m_X = 2;
  pos.m_Y = 5;
  actor->SyncPos(pos);
  actor->SendUnitAxis(0.0f);  // east
  Step();
  EXPECT_FLOAT_EQ(actor->X(), 2.0f);
  EXPECT_GT(actor->Y(), 3.0f);  // toward the server's position
}

TEST_F(ActorModesTest, LaunchAndBuffSendsNeedWhatTheyName) {
  auto sk = AddSkill(300, {500});
  auto e = LockEvent(2, 3);
  // The skill set is applied at login, so it must be in the event before the lock.
  GiveSkills(*e, {sk});
  ZoneActor* actor = Lock(e);
  client.sent.clear();
  // None of these names something the actor has: skill 301 is not in its set, it carries no buff
  // 5, the layer has no unit 42, and its three slots end at index 2.
  actor->SendUnitLaunchSkill(301);
  actor->SendCancelBuff(5);
  actor->SendUnitFocuseTarget(42);
  actor->SendUnitUseItem(7, 1);
  EXPECT_TRUE(client.sent.empty());
  // The first launch aims at (2, 3), where the actor stands, and so carries no target position;
  // the second aims elsewhere and does.
  actor->SendUnitLaunchSkill(300, 2.0f, 3.0f);
  actor->SendUnitLaunchSkill(300, 4.0f, 3.0f);
  auto launches = client.Of<CommonAI::Zone::UnitLaunchSkillAction>();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0]->SpellTargetPos, nullptr);  // the actor's own position
  ASSERT_NE(launches[1]->SpellTargetPos, nullptr);
  EXPECT_FLOAT_EQ(launches[1]->SpellTargetPos->x, 4.0f);
}

TEST_F(ActorModesTest, TheDefaultFactoryMakesTheActor) {
  // This takes away the fixture's ActorFactory before the lock, since the lock is what creates the
  // actor.
  TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<
                              CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
  InstallClientMirror();
  ZoneActor* actor = Lock(2, 3);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(layer->ActorID(), kActorID);
  EXPECT_EQ(layer->GetUnit(kActorID), actor);
  EXPECT_EQ(client.Count<CommonAI::Zone::UnitReadAction>(), 1);
}

// The actor takes the place of the plain mirror of its unit: the unit
// leaves, then the actor enters and is announced; the store holds one
// object of that id. Removing it leaves the layer without an actor.
TEST_F(ActorModesTest, TheActorReplacesTheMirrorOfItsUnit) {
  // The unit uses another template but the actor's object id, because the id alone decides which
  // mirror is replaced.
  layer->ProcessMessage(New<CommonAI::Zone::AddUnitEvent>(Snapshot(kActorID, kUnitTemplate, 1, 1, 0)));
  ASSERT_NE(layer->GetUnit(kActorID), nullptr);
  std::vector<std::string> order;
  layer->ObjectLeave.Add([&](ZoneLayer&, ZoneObject& o) {
    // The unit is already disposed when its leave handler runs, so handlers may read its id but
    // must not count on it being enabled.
    order.push_back("leave " + std::to_string(o.ObjectID()) + (o.IsEnable() ? " enabled" : " disposed"));
  });
  layer->ObjectEnter.Add([&](ZoneLayer&, ZoneObject& o) { order.push_back("enter " + std::to_string(o.ObjectID())); });
  layer->ActorAdded.Add([&](ZoneLayer&, ZoneActor& a) { order.push_back("actor " + std::to_string(a.ObjectID())); });
  ZoneActor* actor = Lock(2, 3);
  ASSERT_NE(actor, nullptr);
  const std::string id = std::to_string(kActorID);
  EXPECT_EQ(order, (std::vector<std::string>{"leave " + id + " disposed", "enter " + id, "actor " + id}));
  EXPECT_EQ(layer->ObjectsCount(), 1);
  EXPECT_EQ(layer->GetUnit(kActorID), actor);
  EXPECT_EQ(client.Count<CommonAI::Zone::UnitReadAction>(), 1);

  // The ordinary remove event is enough to clear the actor too, and its id goes back to 0.
  layer->ProcessMessage(New<CommonAI::Zone::RemoveObjectEvent>(kActorID));
  EXPECT_EQ(layer->Actor(), nullptr);
  EXPECT_EQ(layer->ActorID(), 0u);
}

}  // namespace
}  // namespace CommonAIClient::testing_actor
