/*
 * Checks how a unit mirror takes over what the server sends: fields, states, positions, damage,
 * flights, directions, time-line flags and picks, and what is left after it is disposed. In
 * server-driven mode a position is shown at once; in client mode it becomes a remote target that
 * the shown position approaches frame by frame. Handlers often compare the unit's getters with the
 * values they are given, since a change has to be stored before it is announced. Each case starts
 * from a new loose unit, so nothing carries over between rows. Timers report their end one frame
 * after they run out, which explains the extra steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zone/messages/object_events.h"
#include "zone/messages/zone_events.h"
#include "zone_client/tests/zone_unit_fixture.h"

namespace CommonAIClient::testing_unit {
namespace {

using CommonAI::Zone::SyncMode;
using CommonAI::Zone::SyncPosEvent;

SyncPosEvent::UnitPos Pos(uint32_t id, float x, float y, float dir = 0) {
  SyncPosEvent::UnitPos p;
  p.m_ID = id;
  p.m_X = x;
  p.m_Y = y;
  p.m_Direction = dir;
  return p;
}

// The entry holds the main state as a byte, hence the cast.
SyncPosEvent::UnitState St(uint32_t id, UnitActionStatus main, uint8_t sub = 0) {
  SyncPosEvent::UnitState s;
  s.m_ID = id;
  s.m_UnitMainState = static_cast<uint8_t>(main);
  s.m_UnitSubState = sub;
  return s;
}

TEST_F(UnitMirrorTest, FieldSyncStoresBeforeItsEventAndRaisesOnlyOnChange) {
  // An event reads "name old>new @stored", where stored is what the unit's getter returns inside
  // the handler. "HP 100>80 @80" thus proves that the new value was in place before the event.
  struct Case {
    const char* name;
    uint32_t mask;
    int64_t hp;
    std::vector<std::string> events;
  };
  // The snapshot holds HP 100 and zero elsewhere; the sync carries MP 5,
  // max HP 200, max MP 50 and money 7 under whatever the mask selects.
  const std::vector<Case> cases = {
      {"equal HP", UnitFieldChangedEvent::MASK_HP, 100, {}},
      {"HP", UnitFieldChangedEvent::MASK_HP, 80, {"HP 100>80 @80"}},
      {"MP", UnitFieldChangedEvent::MASK_MP, 80, {"MP 0>5 @5"}},
      {"max HP", UnitFieldChangedEvent::MASK_MAX_HP, 80, {"MaxHP 0>200 @200"}},
      {"max MP", UnitFieldChangedEvent::MASK_MAX_MP, 80, {"MaxMP 0>50 @50"}},
      {"money", UnitFieldChangedEvent::MASK_MONEY, 80, {"Money 0>7 @7"}},
      {"table order",
       UnitFieldChangedEvent::MASK_MONEY | UnitFieldChangedEvent::MASK_MAX_MP | UnitFieldChangedEvent::MASK_HP, 80,
       {"HP 100>80 @80", "MaxMP 0>50 @50", "Money 0>7 @7"}},
      {"quiet fields",
       UnitFieldChangedEvent::MASK_SP | UnitFieldChangedEvent::MASK_MAX_SP | UnitFieldChangedEvent::MASK_SPEED |
           UnitFieldChangedEvent::MASK_FCR | UnitFieldChangedEvent::MASK_DUMMY_0 | UnitFieldChangedEvent::MASK_DUMMY_5,
       80,
       {}},
      {"bits above the low 16", 0x10000 | 0x20000, 80, {}},
  };
  // In "table order" the mask names money first, yet the events come as HP, max MP, money: the
  // order is the unit's own and not the sender's. The quiet fields are stored without any of these
  // events.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto u = Loose();
    std::vector<std::string> log;
    auto record = [&log](const char* name, int64_t o, int64_t n, int64_t stored) {
      log.push_back(std::string(name) + " " + std::to_string(o) + ">" + std::to_string(n) + " @" +
                    std::to_string(stored));
    };
    u->AddOnHPChanged([&](ZoneUnit& x, int64_t o, int64_t n) { record("HP", o, n, x.HP()); });
    u->AddOnMPChanged([&](ZoneUnit& x, int32_t o, int32_t n) { record("MP", o, n, x.MP()); });
    u->AddOnMaxHPChanged([&](ZoneUnit& x, int64_t o, int64_t n) { record("MaxHP", o, n, x.MaxHP()); });
    u->AddOnMaxMPChanged([&](ZoneUnit& x, int32_t o, int32_t n) { record("MaxMP", o, n, x.MaxMP()); });
    u->AddOnMoneyChanged([&](ZoneUnit& x, int32_t o, int32_t n) { record("Money", o, n, x.Money()); });
    auto f = Fields(1, 0);
    f->mask = c.mask;  // unfiltered, as a decoded record could carry it
    f->currentHP = c.hp;
    f->currentMP = 5;
    f->maxHP = 200;
    f->maxMP = 50;
    f->currentMoney = 7;
    f->currentSP = 3;
    f->maxSP = 4;
    f->currentSpeed = 2.5f;
    f->currentFCR = 0.25f;
    f->dummy_0 = 10;
    f->dummy_5 = 15;
    Send(*u, f);
    EXPECT_EQ(log, c.events);
    // Only the quiet row selects SP. In the other rows these fields have to keep their starting
    // values, although the record carries numbers for them: a value without its mask bit is
    // ignored.
    const bool quiet = (c.mask & UnitFieldChangedEvent::MASK_SP) != 0;
    EXPECT_EQ(u->SP(), quiet ? 3 : 0);
    EXPECT_EQ(u->MaxSP(), quiet ? 4 : 0);
    EXPECT_EQ(u->MoveSpeedSEC(), quiet ? 2.5f : 5.0f);
    EXPECT_EQ(u->FastCastRate(), quiet ? 0.25f : 0.0f);
    EXPECT_EQ(u->Dummy_0, quiet ? 10 : 0);
    EXPECT_EQ(u->Dummy_5, quiet ? 15 : 0);
  }
}

// HP is -1 until a first value arrives, which keeps "not known yet" apart from a real 0. So a
// first HP of 0 is a change and raises its event, while an unchanged HP raises none.
TEST_F(UnitMirrorTest, FirstHPAlwaysCountsAndLevelBitChangesTheSnapshot) {
  auto u = Loose(1, 0, 0, /*hp=*/-1);
  EXPECT_EQ(u->HP(), -1);
  EXPECT_FALSE(u->IsActive());
  // The snapshot sets the touch flag, but the mirror does not report it while its HP is -1.
  EXPECT_FALSE(u->TouchObj());

  std::vector<std::pair<int64_t, int64_t>> hp;
  u->AddOnHPChanged([&](ZoneUnit&, int64_t o, int64_t n) { hp.emplace_back(o, n); });
  auto f = Fields(1, UnitFieldChangedEvent::MASK_HP | UnitFieldChangedEvent::MASK_LEVEL);
  f->currentHP = 0;
  f->level = 7;
  Send(*u, f);
  ASSERT_EQ(hp.size(), 1u);
  EXPECT_EQ(hp[0], (std::pair<int64_t, int64_t>(-1, 0)));
  EXPECT_EQ(u->Level(), 7);
  // The level is written into the unit's snapshot as well, so SyncInfo does not keep the old one.
  EXPECT_EQ(u->SyncInfo()->Level, 7);
  EXPECT_FALSE(u->IsActive());  // 0 is not alive either
}

// The loose unit starts idle with sub state 0. Main and sub state each raise their own event, and
// both events carry the main state, so changing both to Move and 3 gives Move twice.
TEST_F(UnitMirrorTest, SetCurrentStateRaisesOncePerChangedPart) {
  struct Case {
    const char* name;
    std::function<void(ZoneUnit&, const CommonAI::Zone::ObjectEvent*)> change;
    std::vector<UnitActionStatus> raised;
  };
  const std::vector<Case> cases = {
      {"main and sub", [](ZoneUnit& u, auto* e) { u.SetCurrentState(UnitActionStatus::Move, 3, e); },
       {UnitActionStatus::Move, UnitActionStatus::Move}},
      {"sub only", [](ZoneUnit& u, auto* e) { u.SetCurrentState(UnitActionStatus::Idle, 3, e); },
       {UnitActionStatus::Idle}},
      {"main keeps sub", [](ZoneUnit& u, auto* e) { u.SetCurrentState(UnitActionStatus::Stun, e); },
       {UnitActionStatus::Stun}},
      {"nothing", [](ZoneUnit& u, auto* e) { u.SetCurrentState(UnitActionStatus::Idle, 0, e); }, {}},
      {"sub setter", [](ZoneUnit& u, auto*) { u.SetCurrentSubState(2); }, {UnitActionStatus::Idle}},
      {"state entry", [](ZoneUnit& u, auto*) { u.SetCurrentState(St(1, UnitActionStatus::Dead, 1)); },
       {UnitActionStatus::Dead, UnitActionStatus::Dead}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto u = Loose();
    auto cause = Fields(1, 0);
    std::vector<UnitActionStatus> raised;
    u->AddOnActionChanged([&](ZoneUnit& x, UnitActionStatus st, const CommonAI::Zone::ObjectEvent*) {
      // Holds for both events of a double change: the main state is already the new one when the
      // first is raised.
      EXPECT_EQ(st, x.CurrentState());
      raised.push_back(st);
    });
    c.change(*u, cause.get());
    EXPECT_EQ(raised, c.raised);
  }
}

// The same entry is sent in both modes. Under ForceByServer it moves the unit and raises the sync
// event. In the other mode the shown position stays at 0 until frames run, and the smoothing
// raises no sync event even when it arrives.
TEST_F(UnitMirrorTest, PositionEntriesMoveAtOnceOnlyWhenTheServerDrives) {
  for (SyncMode mode : {SyncMode::ForceByServer, SyncMode::MoveByClient_PreSkillByClient}) {
    SCOPED_TRACE(static_cast<int>(mode));
    layer->ActorSyncMode(mode);
    auto u = Loose();
    int synced = 0;
    u->AddOnSyncPos([&] { ++synced; });
    u->SyncPos(Pos(1, 3, 4));
    if (mode == SyncMode::ForceByServer) {
      EXPECT_EQ(u->X(), 3.0f);
      EXPECT_EQ(u->Y(), 4.0f);
      EXPECT_EQ(synced, 1);
    } else {
      EXPECT_EQ(u->X(), 0.0f);  // only the remote position moved
      EXPECT_EQ(synced, 0);
      // Ten frames are more than enough: the unit stands 5 away and halves the gap each frame, 5,
      // 2.5, 1.25 and so on, until it is within a step of 0.5 and lands.
      for (int i = 0; i < 10; ++i) Step(100, u.get());
      EXPECT_FLOAT_EQ(u->X(), 3.0f);
      EXPECT_FLOAT_EQ(u->Y(), 4.0f);
      EXPECT_EQ(synced, 0);
    }
  }
}

// A standing unit closes its distance times the step, 10 x 0.5 = 5, so it is fast from afar and
// slow near the end. A walking unit moves just the step, 0.5. Within one step it lands exactly,
// and from 20 on it jumps without smoothing.
TEST_F(UnitMirrorTest, SmoothingStepsByStateAndJumpsFromFarAway) {
  // Speed 5 and 100 ms frames: a step of 0.5; the far range is 20.
  struct Case {
    const char* name;
    SyncMode mode;
    UnitActionStatus state;
    float remoteX;
    float shownX;
  };
  const std::vector<Case> cases = {
      {"standing closes d x step", SyncMode::MoveByClient_PreSkillByClient, UnitActionStatus::Idle, 10, 5},
      {"walking closes one step", SyncMode::MoveByClient_PreSkillByClient, UnitActionStatus::Move, 10, 0.5f},
      {"within a step lands", SyncMode::MoveByClient_PreSkillByClient, UnitActionStatus::Idle, 0.4f, 0.4f},
      {"at the far range jumps", SyncMode::MoveByClient_PreSkillByClient, UnitActionStatus::Idle, 20, 20},
      {"beyond it jumps", SyncMode::MoveByClient_PreSkillByClient, UnitActionStatus::Move, 25, 25},
      {"server mode does not smooth", SyncMode::ForceByServer, UnitActionStatus::Idle, 10, 0},
  };
  EXPECT_EQ(layer->AsyncUnitPosModifyMaxRange(), 20.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The position is always sent in client mode, so that only the remote position moves. The
    // row's own mode is set just before the frame; under ForceByServer the entry itself would
    // already have put the unit at 10, and the row could not show that smoothing is off.
    layer->ActorSyncMode(SyncMode::MoveByClient_PreSkillByClient);
    auto u = Loose();
    u->SetCurrentState(c.state);
    u->SyncPos(Pos(1, c.remoteX, 0));
    layer->ActorSyncMode(c.mode);
    Step(100, u.get());
    EXPECT_FLOAT_EQ(u->X(), c.shownX);
  }
}

TEST_F(UnitMirrorTest, AWalkerKeepsMovingUntilItsShownPositionArrives) {
  layer->ActorSyncMode(SyncMode::MoveByClient_PreSkillByClient);
  auto u = Loose();
  u->SyncPos(St(1, UnitActionStatus::Move));
  u->SyncPos(Pos(1, 1.2f, 0));
  u->SyncPos(St(1, UnitActionStatus::Idle));
  EXPECT_EQ(u->CurrentState(), UnitActionStatus::Move);  // still a full step away

  std::vector<UnitActionStatus> perFrame;
  for (int i = 0; i < 4; ++i) {
    Step(100, u.get());
    perFrame.push_back(u->CurrentState());
  }
  EXPECT_EQ(perFrame, (std::vector<UnitActionStatus>{UnitActionStatus::Move, UnitActionStatus::Move,
                                                     UnitActionStatus::Idle, UnitActionStatus::Idle}));
  EXPECT_FLOAT_EQ(u->X(), 1.2f);
}

// The 66 ms are used up after two frames of 33, and the third reports the end. With HP left the
// unit goes back to idle; at 0 it stays in the damage state. The state change carries the damage
// event itself as its cause.
TEST_F(UnitMirrorTest, ADamageTimerEndingAtZeroHPKeepsTheDamageState) {
  for (int64_t hp : {50, 0}) {
    SCOPED_TRACE(hp);
    auto u = Loose();
    auto damage = New<CommonAI::Zone::UnitDamageEvent>();
    damage->object_id = 1;
    damage->DamageTimeMS = 66;
    std::vector<const CommonAI::Zone::ObjectEvent*> causes;
    u->AddOnActionChanged([&](ZoneUnit&, UnitActionStatus, const CommonAI::Zone::ObjectEvent* e) { causes.push_back(e); });
    Send(*u, damage);
    EXPECT_EQ(u->CurrentState(), UnitActionStatus::Damage);
    u->HP(hp);
    // The countdown reports its end in the frame after it ran out.
    for (int i = 0; i < 2; ++i) Step(33, u.get());
    EXPECT_EQ(u->CurrentState(), UnitActionStatus::Damage);
    Step(33, u.get());
    EXPECT_EQ(u->CurrentState(), hp > 0 ? UnitActionStatus::Idle : UnitActionStatus::Damage);
    ASSERT_FALSE(causes.empty());
    EXPECT_EQ(causes[0], damage.get());
  }
}

TEST_F(UnitMirrorTest, AFlightRisesAndLandsAndIsRefusedWithoutSpeedOrWithServerHeights) {
  auto u = Loose();
  // Without an upward speed there is nothing to fly, and the call returns null.
  EXPECT_EQ(u->StartFly(0, 0, 0), nullptr);

  auto jump = New<CommonAI::Zone::UnitJumpEvent>(1, 5.0f, 0.0f, 0.0f);
  Send(*u, jump);
  ZoneUnit::FallingDown* fly = u->HitFlyState();
  ASSERT_NE(fly, nullptr);
  EXPECT_EQ(fly->Gravity(), root->Templates().CFG()->GLOBAL_GRAVITY);
  // Read while the flight lasts, because HitFlyState is null once the unit has landed.
  const int32_t expected = fly->ExpectTimeMS();  // about 2 x 5 / 9.8 s
  EXPECT_GT(expected, 900);
  Step(100, u.get());
  EXPECT_GT(u->Z(), 0.0f);
  int frames = 1;
  // The limit ends the loop after 100 frames even if the unit never lands.
  while (u->HitFlyState() != nullptr && frames < 100) {
    Step(100, u.get());
    ++frames;
  }
  EXPECT_EQ(u->HitFlyState(), nullptr);
  EXPECT_EQ(u->Z(), 0.0f);
  EXPECT_GE(frames * 100, expected);  // landed within the frame after
  EXPECT_LT(frames * 100, expected + 200);

  // After this message the layer takes heights from the server. A flight worked out locally would
  // compete with them, so both StartFly and the jump event that worked before are refused.
  auto heights = New<SyncPosEvent>(false, /*sync_z=*/true, 0);
  SendToLayer(heights);
  ASSERT_TRUE(layer->IsSyncZ());
  EXPECT_EQ(u->StartFly(5, 0, 0), nullptr);
  Send(*u, jump);
  EXPECT_EQ(u->HitFlyState(), nullptr);
}

// Setting a direction stores it as the server's direction for both types. A building shows it at
// once, while a monster turns at its template's 1 rad/s and has reached 0.1 after 100 ms.
TEST_F(UnitMirrorTest, ABuildingTurnsAtOnceOtherUnitsAtTheirTurnSpeed) {
  for (auto type : {UnitInfo::UnitType::TYPE_BUILDING, UnitInfo::UnitType::TYPE_MONSTER}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto t = info->CloneUnitInfo();
    t->UType = type;
    auto u = ZoneUnit::Create(t, Snapshot(1, 0, 0), *layer, nullptr);
    u->Direction(1.0f);
    EXPECT_EQ(u->ServerDirection(), 1.0f);
    if (type == UnitInfo::UnitType::TYPE_BUILDING) {
      EXPECT_EQ(u->Direction(), 1.0f);
      EXPECT_FALSE(u->IsTurning());
    } else {
      EXPECT_EQ(u->Direction(), 0.0f);
      EXPECT_TRUE(u->IsTurning());
      Step(100, u.get());  // 1 rad/s
      EXPECT_FLOAT_EQ(u->Direction(), 0.1f);
    }
  }
}

// The list may be shorter than the flags the unit knows. Flags beyond its end read as false, which
// leaves the unit visible and neither invincible nor silent. Indexes outside the list, -1 or 9,
// are allowed and give false too.
TEST_F(UnitMirrorTest, AShortTimeLineListReadsTheMissingFlagsAsFalse) {
  auto u = Loose();
  EXPECT_TRUE(u->IsVisible());
  EXPECT_FALSE(u->IsStun());

  auto lines = New<CommonAI::Zone::UnitSyncMultiTimeLine>(1);
  lines->timelines = New<CommonLang::List<bool>>();
  lines->timelines->Add(true);  // no-block
  lines->timelines->Add(true);  // stun
  Send(*u, lines);
  EXPECT_TRUE(u->IsNoneBlock());
  EXPECT_TRUE(u->IsStun());
  EXPECT_TRUE(u->IsVisible());
  EXPECT_FALSE(u->IsInvincible());
  EXPECT_FALSE(u->IsSilent());
  EXPECT_FALSE(u->IsTimeLineEnable(-1));
  EXPECT_FALSE(u->IsTimeLineEnable(9));
  std::vector<bool> all{false};
  // The flags are appended and the vector is not cleared first, so the false already in it stays
  // in front. Only the two flags received are added.
  u->GetMultiTimeLineStatus(all);
  EXPECT_EQ(all, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace CommonAIClient::testing_unit

namespace CommonAIClient::testing_unit {
namespace {

// The timer only tells how far the pick is. After 132 ms of a 66 ms pick IsEnd is true, but the
// pick stays until the stop event removes it. A stop without a running pick still raises its
// event, so handlers can get one with no start before it.
TEST_F(UnitMirrorTest, APickRunsUntilItsStopEvent) {
  auto u = Loose();
  std::vector<std::string> log;
  u->AddOnStartPickObject([&](ZoneUnit&, const ZoneUnit::PickTimer& t) {
    log.push_back("start " + std::to_string(t.TotalTimeMS()));
  });
  u->AddOnStopPickObject([&](ZoneUnit&, const CommonAI::Zone::UnitStopPickObjectEvent& e) {
    log.push_back("stop " + e.StopReason.str());
  });
  Send(*u, New<CommonAI::Zone::UnitStartPickObjectEvent>(1, 66, 9, Str("picking")));
  EXPECT_EQ(u->CurrentState(), UnitActionStatus::Pick);
  for (int i = 0; i < 4; ++i) Step(33, u.get());
  ASSERT_NE(u->PickEvent(), nullptr);  // a pick ends only by its stop event
  EXPECT_TRUE(u->PickEvent()->IsEnd());
  Send(*u, New<CommonAI::Zone::UnitStopPickObjectEvent>(1, Str("done")));
  EXPECT_EQ(u->PickEvent(), nullptr);
  Send(*u, New<CommonAI::Zone::UnitStopPickObjectEvent>(1, Str("again")));
  EXPECT_EQ(log, (std::vector<std::string>{"start 66", "stop done", "stop again"}));
}

TEST_F(UnitMirrorTest, DisposingDropsHandlersTimersSkillsAndBuffs) {
  AddBuff(20);
  auto sk = AddSkill(10, {300});
  // Taken as a base, since other objects may be alive already; only the difference of one matters.
  const int32_t active = ZoneLayerObject::ActiveObjectCount();
  auto u = Loose();
  EXPECT_EQ(ZoneLayerObject::ActiveObjectCount(), active + 1);
  u->AddSkill(sk, true);
  u->TryAddBuff(20, 0, false, 1000, 1, 0);
  auto launch = New<CommonAI::Zone::UnitLaunchSkillEvent>();
  launch->skill_id(10);
  // Send hands the event straight to the unit, so it works without an object id.
  Send(*u, launch);
  ASSERT_NE(u->CurrentSkillAction(), nullptr);
  int raised = 0;
  u->AddOnHPChanged([&](ZoneUnit&, int64_t, int64_t) { ++raised; });

  u->Dispose();
  EXPECT_FALSE(u->IsEnable());
  EXPECT_EQ(ZoneLayerObject::ActiveObjectCount(), active);
  EXPECT_TRUE(u->GetSkillStatus().empty());
  EXPECT_TRUE(u->GetBuffStatus().empty());
  EXPECT_EQ(u->CurrentSkillAction(), nullptr);
  auto f = Fields(1, UnitFieldChangedEvent::MASK_HP);
  f->currentHP = 1;
  // The unit can still be given events after Dispose, but its handlers are gone, so this HP change
  // is not announced.
  Send(*u, f);
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace CommonAIClient::testing_unit
