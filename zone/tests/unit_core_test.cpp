// The unit core: construction, attributes and the field mask, status in
// the position batch, the tick order, ReduceHP and the lifecycle.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "zone/data/config.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/support/recording_listener.h"
#include "zone/units/i_virtual_unit.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using F = UnitFieldChangedEvent;

// A guard that shows its pending field mask and lets the test set what
// the battle rules and the damage pipeline set.
class CoreUnit : public InstanceGuard {
 public:
  // Passes everything straight on; the class adds no state of its own to construction apart from
  // the counter, so it behaves as the guard it derives from.
  CoreUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
           uint8_t force, int32_t level)
      : InstanceGuard(key, zone, info, name, force, level) {}

  // A null mSyncFields means nothing is waiting to be sent. PendingMask gives 0 both for null and
  // for a record with an empty mask, so only this method tells the two apart.
  bool HasPending() const { return mSyncFields != nullptr; }
  uint32_t PendingMask() const { return mSyncFields != nullptr ? mSyncFields->mask : 0; }
  // Sets the base that AddMoveSpeedPct scales. It doesn't touch the current speed.
  void ConfigSpeed(float speed) { mConfigMoveSpeedSEC = speed; }
  // Sets the time of death without killing the unit, so a test can place it exactly on the edge of
  // the DeadTimeMS window.
  void DeadAt(int64_t ms) { mDeadTime = ms; }
  int32_t statisticsMade = 0;

 protected:
  // Counts the call, then leaves the work to the guard. The count can only survive if the call
  // comes after this class is constructed: a virtual call from a base constructor wouldn't reach
  // this override, and the initializer of statisticsMade would run later anyway.
  Ref<IUnitStatistic> CreateUnitStatistic() override {
    ++statisticsMade;
    return InstanceGuard::CreateUnitStatistic();
  }
};

// Records what the unit tells its companion.
class RecordingVirtual : public IVirtualUnit {
 public:
  // Keeps only a pointer to the log, which lives in the factory, so the factory must outlive every
  // companion it makes.
  explicit RecordingVirtual(std::vector<std::string>& log) : mLog(&log) {}
  void OnInit(InstanceUnit& owner) override { mLog->push_back("init " + owner.Name().str()); }
  void OnDispose(InstanceUnit& owner) override { mLog->push_back("dispose " + owner.Name().str()); }

 private:
  std::vector<std::string>* mLog;
};

// Makes the zone build CoreUnits with recording companions. All companions write to the one log,
// so it also shows the order of calls across units.
class CoreFactory : public SimpleInstanceZoneFactory {
 public:
  std::vector<std::string> log;
  Ref<InstanceUnit> CreateUnit(InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                               uint8_t force, int32_t level) override {
    // The unchecked cast in UnitCoreTest::Add relies on this being the type created.
    return InstanceUnit::Create<CoreUnit>(zone, info, name, force, level);
  }
  Ref<IVirtualUnit> CreateUnitVirtual(InstanceUnit&) override {
    return New<RecordingVirtual>(log);
  }
};

class UnitCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = InstanceZoneFactory::Create<CoreFactory>();
    // The factory is global to TemplateManager and has to be in place before a test adds units,
    // since Add expects the zone to build them through CoreFactory.
    TemplateManager::setFactory(factory);
    templates->CFG(cfg);
    zone = New<InstanceZone>(templates.get(), &listener, nullptr, 1, 100, 7);
  }
  void TearDown() override {
    // A test may dispose the zone itself and set it to null, as the last one does.
    if (zone != nullptr) zone->Dispose();
    // Puts a plain factory back, as the global one would otherwise carry CoreFactory into tests
    // that run later in the same process.
    TemplateManager::setFactory(InstanceZoneFactory::Create<SimpleInstanceZoneFactory>());
  }

  // Returns a new template each time, also when it serves as the default argument of Settled, so a
  // test can change its copy without affecting other units. The tests count on 100 HP, 50 MP and
  // 30 SP.
  static Ref<UnitInfo> Template(int32_t hp = 100) {
    auto info = New<UnitInfo>();
    info->ID = 42;
    info->HealthPoint = hp;
    info->ManaPoint = 50;
    info->StaminaPoint = 30;
    return info;
  }
  CoreUnit* Add(const Ref<UnitInfo>& info, const char* name = "u") {
    // The static_cast has no runtime check and is valid only while CoreFactory is installed.
    return static_cast<CoreUnit*>(zone->AddUnit(info, name, 1, 1, 0, 0, 0));
  }
  // An added unit past its first tick, with the events so far dropped.
  CoreUnit* Settled(const Ref<UnitInfo>& info = Template()) {
    CoreUnit* u = Add(info);
    // The first tick sends a full field mask. Sending it here leaves the unit with nothing
    // pending, so whatever a test sees afterwards comes from its own changes. The step runs the
    // whole zone, and the clear also drops events of units added earlier.
    Step();
    listener.events.clear();
    return u;
  }
  // One tick is 33 ms. A 100 ms spawn is therefore still running after three ticks (99 ms) and
  // over after four (132 ms).
  void Step() { zone->Update(33); }
  std::vector<F*> FieldEvents(const InstanceUnit& u) const {
    std::vector<F*> out;
    // Filters by id because the listener receives the events of all units in the zone.
    for (F* e : listener.Of<F>()) {
      if (e->object_id == u.ID()) out.push_back(e);
    }
    return out;
  }

  Ref<CoreFactory> factory;
  Ref<TemplateManager> templates = New<TemplateManager>();
  Ref<Config> cfg = New<Config>();
  // Declared before the zone, which holds its address: members are destroyed in reverse order, so
  // the listener goes after the zone.
  RecordingListener listener;
  Ref<InstanceZone> zone;
};

TEST_F(UnitCoreTest, ConstructionClonesTheTemplateAndBuildsThroughTheKindsOverrides) {
  Ref<UnitInfo> info = Template(120);
  CoreUnit* u = Add(info, "");
  // Compares the references, not the contents: the unit must own a different object with the same
  // data, so later edits to the template can't reach it.
  EXPECT_NE(u->Info(), info);
  EXPECT_EQ(u->Info()->ID, 42);
  EXPECT_EQ(u->Name(), "");
  // An empty name has to stay an empty string and not turn into a null one.
  EXPECT_FALSE(u->Name().IsNull());
  EXPECT_EQ(u->CurrentHP(), 120);
  EXPECT_EQ(u->MaxHP(), 120);
  EXPECT_EQ(u->CurrentMP(), 50);
  EXPECT_EQ(u->MaxSP(), 30);
  EXPECT_EQ(u->MoveSpeedSEC(), info->MoveSpeedSEC);
  EXPECT_EQ(u->statisticsMade, 1);
  ASSERT_NE(u->Statistic(), nullptr);
  EXPECT_EQ(&u->Statistic()->Owner(), u);
  EXPECT_NE(u->Virtual(), nullptr);
  EXPECT_EQ(factory->log, std::vector<std::string>{"init "});  // told when added

  // Calls Create directly, without the zone or the factory, to show that construction itself
  // rejects a null template.
  EXPECT_THROW(InstanceUnit::Create<CoreUnit>(*zone, Ref<UnitInfo>(), "x", 1, 1),
               CommonLang::ArgumentNullException);
}

TEST_F(UnitCoreTest, AddingFillsTheSyncRecordAndDisposingTellsTheCompanion) {
  Ref<UnitInfo> info = Template();
  info->BodySize = 0;
  CoreUnit* u = Add(info, "named");
  const Ref<SyncUnitInfo>& sync = u->GenSyncUnitInfo(false);
  EXPECT_EQ(sync->ObjectID, u->ID());
  EXPECT_EQ(sync->TemplateID, 42);
  EXPECT_EQ(sync->Name, "named");
  EXPECT_FALSE(sync->IsTouchObj());  // no body
  EXPECT_FALSE(sync->IsTouchMap());
  u->Alias(Str("shown"));
  u->Alias(Str());  // null is ignored
  EXPECT_EQ(u->Alias(), "shown");
  // Keeps the unit alive after the zone lets go of it, so that Dispose can still be called. The
  // log must then hold exactly one dispose entry.
  Ref<InstanceUnit> held = CommonLang::RefOf(static_cast<InstanceUnit*>(u));
  zone->RemoveObject(*u);
  held->Dispose();
  EXPECT_EQ(factory->log, (std::vector<std::string>{"init named", "dispose named"}));
}

TEST_F(UnitCoreTest, FirstTickSendsEveryFieldAndTheStatusInThePositionBatch) {
  CoreUnit* u = Add(Template());
  Step();
  std::vector<F*> fields = FieldEvents(*u);
  ASSERT_EQ(fields.size(), 1u);
  // All sixteen bits in a single event: the first tick sends a complete set of values, whatever
  // was changed before it.
  EXPECT_EQ(fields[0]->mask, 0xFFFFu);
  EXPECT_EQ(fields[0]->currentHP, 100);
  EXPECT_EQ(fields[0]->maxMP, 50);
  EXPECT_EQ(fields[0]->currentSP, 30);
  EXPECT_EQ(fields[0]->level, 1);

  std::vector<SyncPosEvent*> batches = listener.Of<SyncPosEvent>();
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_NE(batches[0]->units_st, nullptr);
  // Without this flag the loop would pass silently if the batch held no entry for the unit.
  bool found = false;
  for (const SyncPosEvent::UnitState& st : batches[0]->units_st->Span()) {
    if (st.ID() != u->ID()) continue;
    found = true;
    EXPECT_EQ(st.UnitMainState(), static_cast<uint8_t>(UnitActionStatus::Idle));
  }
  EXPECT_TRUE(found);

  // Nothing changed: no field event, no status.
  listener.events.clear();
  Step();
  EXPECT_TRUE(FieldEvents(*u).empty());
  SyncPosEvent::UnitState st;
  // With no change of status since the last tick, GenSyncState returns false and the unit adds
  // nothing to the batch.
  EXPECT_FALSE(u->GenSyncState(st));
}

TEST_F(UnitCoreTest, ASpawningUnitReportsSpawnFirst) {
  Ref<UnitInfo> info = Template();
  // Longer than one 33 ms tick, so the unit is still spawning when its status is read.
  info->SpawnTimeMS = 100;
  CoreUnit* u = Add(info);
  Step();
  SyncPosEvent::UnitState st;
  ASSERT_TRUE(u->GenSyncState(st));
  EXPECT_EQ(st.UnitMainState(), static_cast<uint8_t>(UnitActionStatus::Spawn));
}

// One row of the table below. The mask is the exact set of bits expected, and 0 means that no
// pending record may exist at all.
struct MaskCase {
  const char* name;
  std::function<void(CoreUnit&)> op;
  uint32_t mask;
};

TEST_F(UnitCoreTest, EachAttributeMarksItsFieldsOnlyWhenItChanges) {
  // Rows start from 100/100 HP, 50 MP, 30 SP, level 1 and no money; the "same" rows write such a
  // value back. Changing a maximum marks the current value along with it, scaled or not.
  // CurrentHP(500) is limited to 100 and so counts as unchanged. SetCurrentHPWhitoutDead is the
  // exception that marks even an equal value, and the skill action speed has no bit.
  const MaskCase cases[] = {
      {"SetMaxHP scaled", [](CoreUnit& u) { u.SetMaxHP(200, true); }, F::MASK_HP | F::MASK_MAX_HP},
      {"SetMaxHP clamped", [](CoreUnit& u) { u.SetMaxHP(200, false); }, F::MASK_HP | F::MASK_MAX_HP},
      {"MaxHP same", [](CoreUnit& u) { u.MaxHP(100); }, 0},
      {"MaxHP negative", [](CoreUnit& u) { u.MaxHP(-1); }, 0},
      {"MaxMP", [](CoreUnit& u) { u.MaxMP(40); }, F::MASK_MP | F::MASK_MAX_MP},
      {"SetMaxSP", [](CoreUnit& u) { u.SetMaxSP(60, false); }, F::MASK_SP | F::MASK_MAX_SP},
      {"CurrentHP", [](CoreUnit& u) { u.CurrentHP(50); }, F::MASK_HP},
      {"CurrentHP same", [](CoreUnit& u) { u.CurrentHP(100); }, 0},
      {"CurrentHP above max", [](CoreUnit& u) { u.CurrentHP(500); }, 0},
      {"SetCurrentHPWhitoutDead same", [](CoreUnit& u) { u.SetCurrentHPWhitoutDead(100); },
       F::MASK_HP},
      {"CurrentMP", [](CoreUnit& u) { u.CurrentMP(10); }, F::MASK_MP},
      {"CurrentSP", [](CoreUnit& u) { u.CurrentSP(10); }, F::MASK_SP},
      {"AddHP", [](CoreUnit& u) { u.AddHP(int64_t{-10}); }, F::MASK_HP},
      {"AddHP at full", [](CoreUnit& u) { u.AddHP(int64_t{10}); }, 0},
      {"AddHP zero", [](CoreUnit& u) { u.AddHP(int64_t{0}); }, 0},
      {"AddMP", [](CoreUnit& u) { u.AddMP(-5); }, F::MASK_MP},
      {"AddSP", [](CoreUnit& u) { u.AddSP(-5); }, F::MASK_SP},
      {"ReduceHP", [](CoreUnit& u) { u.ReduceHP(10, nullptr, false); }, F::MASK_HP},
      {"CurrentMoney", [](CoreUnit& u) { u.CurrentMoney(5); }, F::MASK_MONEY},
      {"CurrentMoney same", [](CoreUnit& u) { u.CurrentMoney(0); }, 0},
      {"Level", [](CoreUnit& u) { u.Level(2); }, F::MASK_LEVEL},
      {"Level same", [](CoreUnit& u) { u.Level(1); }, 0},
      {"SetMoveSpeed", [](CoreUnit& u) { u.SetMoveSpeed(3.0f); }, F::MASK_SPEED},
      {"SetMoveSpeed same", [](CoreUnit& u) { u.SetMoveSpeed(u.MoveSpeedSEC()); }, 0},
      {"AddMoveSpeedPct", [](CoreUnit& u) { u.AddMoveSpeedPct(10.0f); }, F::MASK_SPEED},
      {"SetFastCastRate", [](CoreUnit& u) { u.SetFastCastRate(0.5f); }, F::MASK_FCR},
      {"SetFastCastRate same", [](CoreUnit& u) { u.SetFastCastRate(0.0f); }, 0},
      {"SetSkillActionSpeedRate", [](CoreUnit& u) { u.SetSkillActionSpeedRate(2.0f); }, 0},
      {"Dummy_0", [](CoreUnit& u) { u.Dummy_0(1); }, F::MASK_DUMMY_0},
      {"Dummy_1", [](CoreUnit& u) { u.Dummy_1(1); }, F::MASK_DUMMY_1},
      {"Dummy_2", [](CoreUnit& u) { u.Dummy_2(1); }, F::MASK_DUMMY_2},
      {"Dummy_3", [](CoreUnit& u) { u.Dummy_3(1); }, F::MASK_DUMMY_3},
      {"Dummy_4", [](CoreUnit& u) { u.Dummy_4(1); }, F::MASK_DUMMY_4},
      {"Dummy_5", [](CoreUnit& u) { u.Dummy_5(1); }, F::MASK_DUMMY_5},
      {"Dummy same", [](CoreUnit& u) { u.Dummy_3(0); }, 0},
  };
  for (const MaskCase& c : cases) {
    // A new unit for each row, so no row sees the values or pending bits left by the one before.
    CoreUnit* u = Settled();
    // Gives the AddMoveSpeedPct row a base to work on: 10 percent on top of 6 is 6.6.
    u->ConfigSpeed(6.0f);
    ASSERT_FALSE(u->HasPending());
    c.op(*u);
    EXPECT_EQ(u->PendingMask(), c.mask) << c.name;
    // Checked besides the mask because an allocated record with mask 0 would read as 0 above and
    // still count as pending.
    EXPECT_EQ(u->HasPending(), c.mask != 0) << c.name;
  }
}

TEST_F(UnitCoreTest, ScaledMaximumsAndPercentHealingFollowTheRangeRules) {
  CoreUnit* u = Settled();
  u->CurrentHP(50);
  // Scaling keeps the ratio: 50 of 100 becomes 100 of 200.
  u->SetMaxHP(200, true);
  EXPECT_EQ(u->CurrentHP(), 100);
  // Without scaling the current value is only limited to the new maximum, and 100 still fits.
  u->SetMaxHP(100, false);
  EXPECT_EQ(u->CurrentHP(), 100);
  u->CurrentHP(80);
  // The plain setter scales: 80 of 100 becomes 40 of 50. Mere limiting would have given 50.
  u->MaxHP(50);
  EXPECT_EQ(u->CurrentHP(), 40);

  CoreUnit* big = Settled(Template(1005));
  big->CurrentHP(500);
  big->AddHP_Pct(10.0f, nullptr);  // 0.1 * 1005 = 100.5, truncated
  EXPECT_EQ(big->CurrentHP(), 600);
  std::vector<UnitHitEvent*> hits;
  Step();
  hits = listener.Of<UnitHitEvent>();
  ASSERT_EQ(hits.size(), 1u);
  // Healing travels as a hit with negative hp. The plain CurrentHP(500) above queued no hit, which
  // is why there is just one.
  EXPECT_EQ(hits[0]->hp, -100);
}

TEST_F(UnitCoreTest, ChangesOfOneTickTravelInOneEventWithTheFinalValues) {
  CoreUnit* u = Settled();
  u->CurrentHP(80);
  u->CurrentHP(60);
  u->Level(3);
  Step();
  std::vector<F*> fields = FieldEvents(*u);
  ASSERT_EQ(fields.size(), 1u);
  // Written as a number to fix the bit values themselves: one bit for hit points, one for the
  // level. The second change of hit points sets the same bit again and adds no event.
  EXPECT_EQ(fields[0]->mask, 0x201u);
  EXPECT_EQ(fields[0]->currentHP, 60);
  EXPECT_EQ(fields[0]->level, 3);
  EXPECT_EQ(fields[0]->maxHP, 100);  // every value is filled in
}

TEST_F(UnitCoreTest, APausedUnitStillSendsFieldsOthersChanged) {
  CoreUnit* u = Settled();
  u->Pause(true, 0);
  // Changed after the pause, so sending has to happen in a part of the tick that a paused unit
  // still goes through.
  u->CurrentHP(50);
  Step();
  std::vector<F*> fields = FieldEvents(*u);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->mask, F::MASK_HP);
  EXPECT_EQ(fields[0]->currentHP, 50);
}

TEST_F(UnitCoreTest, FieldEventsIgnoreCloseQueueEvent) {
  CoreUnit* u = Settled();
  // This switch holds back hit and death events, as a test below shows, but field events must get
  // through or the receiver's values would go stale.
  zone->CloseQueueEvent(true);
  u->CurrentMP(1);
  Step();
  EXPECT_EQ(FieldEvents(*u).size(), 1u);
}

TEST_F(UnitCoreTest, AKillingReduceHPQueuesTheHitBeforeTheDeathAndRequestsTheDeadState) {
  CoreUnit* attacker = Settled();
  CoreUnit* u = Settled();
  std::vector<std::string> deaths;
  zone->OnUnitDead().Add([&](InstanceZone&, InstanceUnit& dead, InstanceUnit* killer) {
    deaths.push_back(std::to_string(dead.ID()) + " by " + std::to_string(killer->ID()));
  });
  // 150 damage on 100 HP: the hit points stop at 0, while the hit event reports the full 150.
  u->ReduceHP(150, attacker, true);
  EXPECT_TRUE(u->IsDead());
  EXPECT_EQ(u->CurrentHP(), 0);
  // The dead state is only requested at this point, although IsDead is already true.
  EXPECT_NE(dynamic_cast<InstanceUnit::StateDead*>(u->NextState()), nullptr);
  EXPECT_EQ(deaths, std::vector<std::string>{std::to_string(u->ID()) + " by " +
                                             std::to_string(attacker->ID())});

  std::vector<std::string> order;
  // Reads the queue before any tick delivers it, so the order seen is the order of queuing.
  for (const Ref<Event>& e : zone->SendingEvents()) {
    if (auto* hit = dynamic_cast<UnitHitEvent*>(e.get())) {
      EXPECT_EQ(hit->object_id, u->ID());
      EXPECT_EQ(hit->senderId, attacker->ID());
      EXPECT_EQ(hit->hp, 150);
      EXPECT_TRUE(hit->isDead());
      order.push_back("hit");
    } else if (auto* dead = dynamic_cast<UnitDeadEvent*>(e.get())) {
      EXPECT_EQ(dead->attacker_id, attacker->ID());
      EXPECT_FALSE(dead->Crushed);
      order.push_back("dead");
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"hit", "dead"}));

  // Dead: a second hit does nothing.
  const size_t queued = zone->SendingEvents().size();
  u->ReduceHP(10, attacker, true);
  // An unchanged queue length rules out both another hit event and another death event.
  EXPECT_EQ(zone->SendingEvents().size(), queued);
  EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(UnitCoreTest, ReduceHPWithoutAttackerOrEventsStillReportsTheDeath) {
  CoreUnit* u = Settled();
  std::vector<InstanceUnit*> killers;
  zone->OnUnitDead().Add(
      [&](InstanceZone&, InstanceUnit&, InstanceUnit* killer) { killers.push_back(killer); });
  zone->CloseQueueEvent(true);
  // Damage equal to the remaining hit points already kills. With a null attacker the callback gets
  // the unit itself, so handlers can use the killer without a null check.
  u->ReduceHP(100, nullptr, true);
  EXPECT_EQ(killers, std::vector<InstanceUnit*>{u});  // its own killer
  EXPECT_TRUE(listener.Of<UnitHitEvent>().empty());
  // Nothing has been delivered since the hit, so the queue has to be searched as well as the
  // listener.
  for (const Ref<Event>& e : zone->SendingEvents()) {
    EXPECT_EQ(dynamic_cast<UnitHitEvent*>(e.get()), nullptr);
    EXPECT_EQ(dynamic_cast<UnitDeadEvent*>(e.get()), nullptr);
  }
}

TEST_F(UnitCoreTest, HitPointsAndDamageStay64Bit) {
  CoreUnit* u = Settled();
  // 2^40 has only zeros in its low 32 bits, so a value cut to 32 bits anywhere on the way would
  // show up as 0.
  const int64_t big = int64_t{1} << 40;
  // The maximum has to go up first, or CurrentHP would be limited to 100.
  u->SetMaxHP(big * 4, false);
  u->CurrentHP(big * 2);
  u->ReduceHP(big, nullptr, true);
  EXPECT_EQ(u->CurrentHP(), big);
  ASSERT_EQ(zone->SendingEvents().empty(), false);
  auto* hit = dynamic_cast<UnitHitEvent*>(zone->SendingEvents().back().get());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->hp, big);
  Step();
  std::vector<F*> fields = FieldEvents(*u);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->currentHP, big);
}

TEST_F(UnitCoreTest, ADeadUnitKeepsHitPointsAndManaButNotStamina) {
  CoreUnit* u = Settled();
  u->ReduceHP(100, nullptr, false);
  // Sends the hit point change of the death, so the HasPending check further down sees only what
  // the refused calls left behind.
  Step();
  ASSERT_TRUE(u->IsDead());
  u->CurrentHP(50);
  u->AddHP(int64_t{50});
  u->CurrentMP(5);
  u->AddMP(-5);
  u->AddSP(-5);
  EXPECT_EQ(u->CurrentHP(), 0);
  EXPECT_EQ(u->CurrentMP(), 50);
  EXPECT_EQ(u->CurrentSP(), 30);
  EXPECT_FALSE(u->HasPending());
  // AddSP is refused on a dead unit, but the plain stamina setter isn't.
  u->CurrentSP(5);
  EXPECT_EQ(u->CurrentSP(), 5);
  EXPECT_EQ(u->PendingMask(), F::MASK_SP);
  u->SetCurrentHPWhitoutDead(0);  // unchanged, still marked
  EXPECT_EQ(u->PendingMask(), F::MASK_SP | F::MASK_HP);
  // Skips the check for death that stops CurrentHP, so a dead unit can be given hit points.
  u->SetCurrentHPWhitoutDead(7);
  EXPECT_EQ(u->CurrentHP(), 7);
}

TEST_F(UnitCoreTest, MoveSpeedPercentagesApplyToTheConfiguredSpeed) {
  CoreUnit* u = Settled();
  u->AddMoveSpeedPct(50.0f);  // never configured
  EXPECT_EQ(u->MoveSpeedSEC(), 0.0f);
  u->ConfigSpeed(10.0f);
  // Each result is 10 * (1 + pct / 100), not below 0: -200 would give -10 and ends at 0. The last
  // row returns to 10 from a speed of 0, which shows that percentages apply to the configured
  // speed and don't build up.
  const std::pair<float, float> cases[] = {{50.0f, 15.0f}, {-100.0f, 0.0f}, {-200.0f, 0.0f},
                                           {0.0f, 10.0f}};
  for (auto [pct, speed] : cases) {
    u->AddMoveSpeedPct(pct);
    EXPECT_EQ(u->MoveSpeedSEC(), speed) << pct;
  }
  u->SetMoveSpeed(-3.0f);
  EXPECT_EQ(u->MoveSpeedSEC(), 0.0f);
}

TEST_F(UnitCoreTest, MoneyChangesReachTheZonesCallback) {
  CoreUnit* u = Settled();
  std::vector<int32_t> changes;
  zone->OnUnitGotMoney().Add([&](InstanceUnit&, int32_t change) { changes.push_back(change); });
  u->CurrentMoney(30);
  u->CurrentMoney(30);
  u->CurrentMoney(10);
  // The callback gets the difference, not the new amount: 0 to 30 is 30, 30 to 30 makes no call,
  // and 30 to 10 is -20.
  EXPECT_EQ(changes, (std::vector<int32_t>{30, -20}));
  EXPECT_EQ(u->CurrentMoney(), 10);
}

TEST_F(UnitCoreTest, ControllableNeedsALivingUnitOutsideTheDamageStatus) {
  CoreUnit* u = Settled();
  EXPECT_TRUE(u->IsControllable());
  u->SetActionStatus(UnitActionStatus::Damage);
  EXPECT_TRUE(u->IsActive());
  EXPECT_FALSE(u->IsControllable());
  // Back to Idle, so that the last check fails because of the death and not because of this
  // status.
  u->SetActionStatus(UnitActionStatus::Idle);
  CoreUnit* stunned = Settled();
  stunned->SetStunTimeMS(1000);
  EXPECT_FALSE(stunned->IsControllable());
  u->ReduceHP(100, nullptr, false);
  EXPECT_FALSE(u->IsControllable());
}

TEST_F(UnitCoreTest, CollisionFollowsBodyVisibilityAndTheNoTouchSetting) {
  CoreUnit* u = Settled();
  EXPECT_TRUE(u->IntersectObj());
  // Takes effect at once; no tick is needed before the check.
  u->SetInvisibleTimeMS(1000);
  EXPECT_FALSE(u->IntersectObj());  // invisible units pass through

  Ref<UnitInfo> noBody = Template();
  noBody->BodySize = 0;
  EXPECT_FALSE(Settled(noBody)->IntersectObj());

  // Activation recomputes it: immovable bodies collide whatever the
  // setting says.
  cfg->OBJECT_NONE_TOUCH = true;
  EXPECT_FALSE(Settled()->IntersectObj());
  Ref<UnitInfo> fixed = Template();
  fixed->IsMoveable = false;
  EXPECT_TRUE(Settled(fixed)->IntersectObj());
}

TEST_F(UnitCoreTest, SpawningGivesProtectionForTheSpawnTime) {
  Ref<UnitInfo> info = Template();
  info->SpawnTimeMS = 100;
  CoreUnit* u = Add(info);
  // Protection holds from the moment of adding, before the first tick. Five ticks make 165 ms,
  // past the 100 ms spawn.
  EXPECT_TRUE(u->IsInvincible());
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(u->IsInvincible());
}

TEST_F(UnitCoreTest, ActivationComesAtTheFirstTickOrWhenTheSpawnEnds) {
  std::vector<uint32_t> activated;
  zone->OnUnitActivated().Add([&](InstanceZone&, InstanceUnit& u) { activated.push_back(u.ID()); });
  Ref<UnitInfo> spawning = Template();
  spawning->SpawnTimeMS = 100;
  CoreUnit* late = Add(spawning);
  CoreUnit* now = Add(Template());
  EXPECT_TRUE(activated.empty());  // not while being added
  Step();
  // The spawning unit was added first but is activated last: after one tick it has 67 ms to go,
  // and the six further ticks bring the total to 231 ms.
  EXPECT_EQ(activated, std::vector<uint32_t>{now->ID()});
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_EQ(activated, (std::vector<uint32_t>{now->ID(), late->ID()}));
}

TEST_F(UnitCoreTest, RegenerationRunsOnlyWhenAKindAsksAndNotWhileHurtOrDead) {
  Ref<UnitInfo> info = Template();
  // Two ticks long, so the four steps below pass the interval and would show any regeneration made
  // by the tick.
  info->RecoveryIntervalMS = 66;
  info->HealthRecoveryPoint = 5;
  info->ManaRecoveryPoint = 2;
  CoreUnit* u = Settled(info);
  u->CurrentHP(50);
  u->CurrentMP(10);
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(u->CurrentHP(), 50);  // the engine's tick never regenerates
  int32_t fired = 0;
  // Counts the calls that healed instead of assuming which ones do. Even six heals give 80 HP and
  // 22 MP, below both maximums, so no limit can distort the sums.
  for (int i = 0; i < 6; ++i) {
    const int64_t before = u->CurrentHP();
    u->onUpdateRecover();
    if (u->CurrentHP() != before) ++fired;
  }
  EXPECT_GT(fired, 0);
  EXPECT_EQ(u->CurrentHP(), 50 + 5 * fired);
  EXPECT_EQ(u->CurrentMP(), 10 + 2 * fired);

  u->SetActionStatus(UnitActionStatus::Damage);
  const int64_t hurt = u->CurrentHP();
  // As many calls as above, where at least one healed, so an unchanged value means the Damage
  // status blocks recovery.
  for (int i = 0; i < 6; ++i) u->onUpdateRecover();
  EXPECT_EQ(u->CurrentHP(), hurt);
}

TEST_F(UnitCoreTest, DeadBodiesCanBeHitOnlyWhileTheirTimeLasts) {
  Ref<UnitInfo> info = Template();
  info->DeadTimeMS = 1000;
  CoreUnit* u = Settled(info);
  // With the tick in Settled this makes 41 * 33 = 1353 ms, so the times of death set below stay
  // positive.
  for (int i = 0; i < 40; ++i) Step();
  const int64_t now = zone->PassTimeMS();
  ASSERT_GT(now, 1000);
  u->DeadAt(now - 999);
  EXPECT_FALSE(u->CanWhiplashDeadBody());  // the setting is off
  cfg->UNIT_CAN_WHIPLASH_BODY = true;
  EXPECT_TRUE(u->CanWhiplashDeadBody());
  // The window excludes its end: 999 ms after death the body can still be hit, at exactly 1000 ms
  // it can't.
  u->DeadAt(now - 1000);
  EXPECT_FALSE(u->CanWhiplashDeadBody());
}

TEST_F(UnitCoreTest, FullSyncRecordCarriesEveryFieldAndIsReused) {
  CoreUnit* u = Settled();
  u->Level(4);
  u->Dummy_2(9);
  const Ref<SyncUnitInfo>& first = u->GenSyncUnitInfo(true);
  ASSERT_NE(first->fields, nullptr);
  // Only two fields were changed, yet the record carries all of them: its mask doesn't follow the
  // pending one.
  EXPECT_EQ(first->fields->mask, 0xFFFFu);
  EXPECT_EQ(first->fields->dummy_2, 9);
  EXPECT_EQ(first->Level, 4);
  ASSERT_NE(first->CurrentBuffStatus, nullptr);
  EXPECT_EQ(first->CurrentBuffStatus->Length(), 0);
  // The unit hands out the same record again, so a caller that wants to keep the values must copy
  // them.
  EXPECT_EQ(u->GenSyncInfo(true), first);
}

TEST_F(UnitCoreTest, ForcedSyncCarriesPositionAndStatus) {
  CoreUnit* u = Settled();
  u->SetActionStatus(UnitActionStatus::Stun);
  u->SetActionSubState(3);
  u->SendForceSync();
  // Read from the queue without a tick; the forced sync is the newest entry.
  auto* e = dynamic_cast<UnitForceSyncPosEvent*>(zone->SendingEvents().back().get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->object_id, u->ID());
  EXPECT_EQ(e->UnitMainState, static_cast<uint8_t>(UnitActionStatus::Stun));
  EXPECT_EQ(e->UnitSubState, 3);
}

TEST_F(UnitCoreTest, RemovalQueuesTheRemovedEffect) {
  Ref<UnitInfo> info = Template();
  info->RemovedEffect = New<LaunchEffect>();
  CoreUnit* u = Settled(info);
  // Keeps the unit alive through its removal and the following tick.
  Ref<InstanceUnit> held = CommonLang::RefOf(static_cast<InstanceUnit*>(u));
  int removed = 0;
  u->OnRemoved().Add([&](InstanceUnit&) { ++removed; });
  zone->RemoveObject(*u);
  // Delivers the queued effect to the listener; before this tick it is only in the zone's queue.
  Step();
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(listener.Of<AddEffectEvent>().size(), 1u);
}

TEST_F(UnitCoreTest, DisposingFreesAUnitThatAVariableOfItsOwnHolds) {
  CoreUnit* u = Settled();
  std::weak_ptr<InstanceUnit> weak = CommonLang::RefOf(static_cast<InstanceUnit*>(u));
  // The variable makes the unit own itself, a cycle that reference counting alone never frees.
  // Disposing the zone has to drop the variable for the weak pointer to expire.
  u->SetEnvironmentVar("me", Ref<InstanceUnit>(CommonLang::RefOf(static_cast<InstanceUnit*>(u))),
                       false);
  zone->Dispose();
  zone = nullptr;
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
