// Spawn and transport triggers: wave timing, limits, waiting for the
// living, the reset-on-without-alive timer and the region's spawn-over
// report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/item_template.h"
#include "zone/data/team_formation.h"
#include "zone/data/unit_info.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/editor/transport_ability_data.h"
#include "zone/instance/abstract_spawn_trigger.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/spawn_item_trigger.h"
#include "zone/instance/spawn_unit_trigger.h"
#include "zone/instance/team_formation_group.h"
#include "zone/instance/transport_unit_trigger.h"
#include "zone/instance/zone_region.h"
#include "zone/units/instance_unit.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using ZoneEditor::RegionData;

// Spawns a stub unit on every attempt, in the zone's registry, at the
// slot or a random point of the region.
class ProbeSpawnTrigger : public AbstractSpawnTrigger {
 public:
  explicit ProbeSpawnTrigger(InstanceZone& zone) : AbstractSpawnTrigger(zone, "probe") {}
  // A constant one, since the probe builds its stub itself and holds no list of templates.
  int32_t SpawnTemplateCount() const override { return 1; }

  // Strong references in spawn order. Units that have left the zone stay in the list, so
  // RemoveSpawned can go on from the oldest and tests can still read them.
  std::vector<Ref<TestUnit>> made;
  int32_t removedCalls = 0;

 protected:
  // A given position wins; a null one makes the probe draw a random point, which uses up values of
  // the zone's random source. The region is dereferenced for that draw, so the trigger must be
  // bound before it spawns.
  Ref<InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject* pos) override {
    const CommonLang::TVector2 p = pos != nullptr
                                       ? CommonLang::TVector2(pos->X(), pos->Y())
                                       : BindingRegion()->getRandomPos(*Zone().RandomN());
    // Built with the NotAdded tag, so placing and registering happen here as two separate steps:
    // tryAdd sets the position with direction 0, then the registry takes the unit.
    auto u = MakeUnit<TestUnit>(Zone(), TestUnit::NotAdded{});
    u->tryAdd(p.x, p.y, 0);
    Zone().Registry().AddObject(u);
    made.push_back(u);
    return u;
  }
  void OnObjectSpawned(InstanceZoneObject&) override {}
  void OnSpawnedObjectRemoved(InstanceZoneObject&) override { ++removedCalls; }
};

// Gives each test a zone, one region and one probe trigger that is still unbound, so a test can
// choose its settings before it calls bindToRegion. Two listeners turn the trigger's events into
// step numbers, which the tests compare as whole lists; an extra wave or a repeated report
// therefore fails the comparison.
class SpawnTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    auto d = New<RegionData>();
    d->Name = "spawn";
    d->W = 20;
    region = New<ZoneRegion>(*zone, *d);
    trigger = New<ProbeSpawnTrigger>(*zone);
    // Objects spawned in the same step add to the last pair, and a new step opens a new pair: five
    // objects in step 10 become {10, 5}.
    trigger->AddOnSpawnUnit([&](ZoneRegion&, AbstractSpawnTrigger&, InstanceZoneObject&) {
      if (waves.empty() || waves.back().first != tick) waves.emplace_back(tick, 0);
      ++waves.back().second;
    });
    // Stores the step of each report, so a second report would show up as a second element.
    trigger->AddOnSpawnOver([&](ZoneRegion&, AbstractSpawnTrigger&) { overs.push_back(tick); });
  }

  // Steps of 100 ms; `tick` is the number of the step being run.
  void StepTo(int32_t last) {
    // The argument is an absolute step, not a number of steps: StepTo(10) followed by StepTo(25)
    // runs 15 more, and a step already reached runs none.
    while (tick < last) {
      // Raised before the update, because the listeners run inside it and must record the step in
      // progress. An interval of 1000 ms thus falls due in step 10.
      ++tick;
      zone->Update(100);
    }
  }
  // Takes the spawned objects out of the zone, oldest first.
  void RemoveSpawned(size_t count) {
    size_t done = 0;
    for (const Ref<TestUnit>& u : trigger->made) {
      // Asking for more than are left is no error; the loop just runs out of units.
      if (done == count) break;
      // Units taken out by an earlier call are still in the list but no longer enabled. Skipping
      // them without counting makes a second call continue with the next oldest.
      if (!u->Enable()) continue;
      u->onRemoved(*zone);
      ++done;
    }
  }

  using Waves = std::vector<std::pair<int32_t, int32_t>>;  // (step, objects)

  Ref<InstanceZone> zone;
  Ref<ZoneRegion> region;
  Ref<ProbeSpawnTrigger> trigger;
  // Shared by StepTo, which advances it, and the listeners, which stamp their records with it.
  int32_t tick = 0;
  Waves waves;
  std::vector<int32_t> overs;
};

TEST_F(SpawnTriggersTest, WavesStopAtTheTotalLimitAndReportSpawnOverOnce) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(5);
  // Twelve is no multiple of five, so the third wave has to be cut short: 5 + 5 leaves 2.
  trigger->setLimitedSpawnCount(12);
  // Nothing is removed in this test, so with the default of waiting for the living the second wave
  // would not come.
  trigger->setSpawnWithoutAlive(false);
  trigger->bindToRegion(*region);
  // Runs three intervals past the last expected wave, to show that the limit holds and the report
  // is not repeated.
  StepTo(60);
  // Without a delay the first wave comes after one interval.
  EXPECT_EQ(waves, (Waves{{10, 5}, {20, 5}, {30, 2}}));
  EXPECT_EQ(overs, (std::vector<int32_t>{30}));
  // Objects made and attempts made are separate counters. They agree here because the probe
  // succeeds at every attempt.
  EXPECT_EQ(trigger->TotalSpawnCount(), 12);
  EXPECT_EQ(trigger->SpawnIndexer(), 12);
  EXPECT_TRUE(trigger->IsSpawnOver());
  for (const Ref<TestUnit>& u : trigger->made) EXPECT_TRUE(region->IncludeInRegion(*u));
}

TEST_F(SpawnTriggersTest, NoWaveComesWhileAnObjectOfThePreviousOneRemains) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(3);
  trigger->bindToRegion(*region);  // waiting for the living is the default
  StepTo(10);
  // One of three objects is left, which is enough to hold back the wave due at step 20.
  RemoveSpawned(2);
  StepTo(25);
  // The last object goes after step 25, yet the wave comes at step 30: it waits for the next due
  // time, neither starting at once nor counting a full interval from the removal.
  RemoveSpawned(1);
  // At step 40 the three objects of the second wave are alive, so no third wave is expected.
  StepTo(40);
  EXPECT_EQ(waves, (Waves{{10, 3}, {30, 3}}));
  EXPECT_EQ(trigger->removedCalls, 3);
  EXPECT_EQ(trigger->AliveCount(), 3);
}

TEST_F(SpawnTriggersTest, AWaveStopsAtTheAliveLimit) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(5);
  // Lower than the wave size on purpose: the first wave gets 3 of its 5 objects, and each later
  // wave can fill just the places that have come free.
  trigger->setLimitedAliveCount(3);
  trigger->setSpawnWithoutAlive(false);
  trigger->bindToRegion(*region);
  StepTo(10);
  // Frees one place, so step 20 makes one object. By step 30 the trigger is full again and makes
  // none.
  RemoveSpawned(1);
  StepTo(20);
  StepTo(30);
  EXPECT_EQ(waves, (Waves{{10, 3}, {20, 1}}));
  EXPECT_EQ(trigger->SpawnIndexer(), 4);  // a wave that stops makes no attempt
}

// The delay of 2000 ms puts the first wave at step 20. The last object goes after step 110, and
// the restarted delay gives 110 + 20 = 130. The plain interval rhythm from step 20 would fall due
// at 70 and 120, so the expected 130 tells a restart from a timer that merely went on.
TEST_F(SpawnTriggersTest, ResetOnWithoutAliveRestartsTheDelayWhenTheLastObjectGoes) {
  trigger->setDelayTime(2000);
  trigger->setSpawnInterval(5000);
  trigger->setSpawnCount(2);
  trigger->setResetOnWithoutAlive(true);
  trigger->bindToRegion(*region);
  StepTo(100);
  // Removing one of two must leave the timer alone; the restart belongs to the last object.
  RemoveSpawned(1);
  StepTo(110);
  RemoveSpawned(1);  // the last one: the timer starts over
  StepTo(200);
  EXPECT_EQ(waves, (Waves{{20, 2}, {130, 2}}));
}

TEST_F(SpawnTriggersTest, TheLastRemovedObjectAfterTheLimitPausesTheTimerAndEndsTheRegion) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(2);
  // Equal to the wave size, so the first wave already uses up the whole limit.
  trigger->setLimitedSpawnCount(2);
  trigger->bindToRegion(*region);
  // One log for both events, because their order is part of what is checked.
  std::vector<std::string> log;
  trigger->AddOnLastObjectRemoved(
      [&](ZoneRegion&, AbstractSpawnTrigger&, InstanceZoneObject&) { log.push_back("last"); });
  region->AddOnSpawnOver([&](ZoneRegion&) { log.push_back("region over"); });
  StepTo(10);
  // Having nothing left to spawn and having nobody left alive are two separate states. The region
  // reaches the first at step 10 with both units living, and its spawn-over event waits for the
  // second.
  EXPECT_TRUE(region->IsSpawnOver());
  EXPECT_FALSE(region->IsSpawnNoneAlive());
  RemoveSpawned(1);
  EXPECT_TRUE(log.empty());
  RemoveSpawned(1);
  // The region subscribed when the trigger was bound, before this test.
  EXPECT_EQ(log, (std::vector<std::string>{"region over", "last"}));
  // With the limit used up the timer has no further wave to make, so it stops until reset() starts
  // it again.
  EXPECT_FALSE(trigger->TimeTask().IsRunning());
  EXPECT_TRUE(region->IsSpawnNoneAlive());

  // reset() counts anew and runs the timer again.
  trigger->reset();
  // The reset happens at step 10, so the new wave comes one interval later, at step 20. It fills
  // the limit of 2 again, which leaves step 30 empty.
  StepTo(30);
  EXPECT_EQ(waves, (Waves{{10, 2}, {20, 2}}));
}

TEST_F(SpawnTriggersTest, ADisabledRegionHoldsItsTimer) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(1);
  trigger->setSpawnWithoutAlive(false);
  // Disabled before binding, so the timer is held from its very beginning.
  region->Enable(false);
  trigger->bindToRegion(*region);
  StepTo(30);
  EXPECT_TRUE(waves.empty());
  // The 30 steps spent disabled do not count towards the interval: the wave comes ten steps after
  // this line, at step 40, not at once.
  region->Enable(true);
  StepTo(40);
  // The interval after step 40 would end at step 50, but the disabled region holds it back.
  region->Enable(false);
  StepTo(60);
  EXPECT_EQ(waves, (Waves{{40, 1}}));
}

TEST_F(SpawnTriggersTest, BindingASecondTimeFailsAndChangesNothing) {
  trigger->setSpawnInterval(1000);
  trigger->bindToRegion(*region);
  auto other = New<ZoneRegion>(*zone, RegionData());
  try {
    trigger->bindToRegion(*other);
    // FAIL leaves the test at once, so the checks below run only after the exception was thrown.
    FAIL() << "no exception";
  } catch (const CommonLang::Exception& e) {
    // Compares the whole text, so changing the message in the trigger breaks this test.
    EXPECT_STREQ(e.what(), "This Trigger already bind a region !!!");
  }
  // The failed call must leave both sides as they were: the trigger keeps its first region, which
  // lists it once, and the second region lists nothing.
  EXPECT_EQ(trigger->BindingRegion(), region.get());
  EXPECT_EQ(other->GetSpawnTriggers().Count(), 0);
  EXPECT_EQ(region->GetSpawnTriggers().Count(), 1);
  EXPECT_EQ(region->GetSpawnTrigger("probe"), trigger.get());
  EXPECT_EQ(region->GetSpawnTrigger("none"), nullptr);
}

TEST_F(SpawnTriggersTest, AnUnsetStartDirectionIsDrawnOnEveryRead) {
  zone->ResetRandom(7);
  // A second generator with the zone's seed replays the same values, so the test can predict each
  // direction without reading the zone's own generator.
  Ref<CommonLang::Random> mirror = New<CommonLang::Random>(7);
  // Both reads are stored before the comparison, since each one takes a draw; the first must match
  // the mirror's first value and the second its next.
  const float a = trigger->StartDirection();
  const float b = trigger->StartDirection();
  EXPECT_FLOAT_EQ(a, static_cast<float>(mirror->NextDouble() * 6.2831854820251465));
  EXPECT_FLOAT_EQ(b, static_cast<float>(mirror->NextDouble() * 6.2831854820251465));
  // Passing -1 does not store a direction, so the reads go on drawing.
  trigger->setStartDirection(-1);
  EXPECT_NE(trigger->StartDirection(), trigger->StartDirection());
  trigger->setStartDirection(1.5f);
  EXPECT_EQ(trigger->StartDirection(), 1.5f);
  // Nor does -1 clear a direction already set: 1.5 stays.
  trigger->setStartDirection(-1);
  EXPECT_EQ(trigger->StartDirection(), 1.5f);
}

// --- Unit and item spawn points ---

Ref<UnitInfo> InfoOf(UnitInfo::UnitType type) {
  auto info = New<UnitInfo>();
  info->UType = type;
  return info;
}

// The width of 20 gives a round region of radius 10, a size the draw and formation tests below
// calculate with.
Ref<ZoneRegion> RegionAt(InstanceZone& zone, const char* name, float x, float y) {
  auto d = New<RegionData>();
  d->Name = name;
  d->X = x;
  d->Y = y;
  d->W = 20;
  return New<ZoneRegion>(zone, *d);
}

// Two candidates alternate by attempt number, starting at 0. The monster with 100 percent takes
// attempts 0, 2 and 4, the NPC with 0 percent takes 1 and 3 and fails. A failed attempt still uses
// its turn, so the next candidate is not chosen again in its place.
TEST(SpawnUnitTriggerTest, CandidatesTakeTurnsByAttemptAndOnlyTheLuckyOnesSpawn) {
  auto zone = MakeTestZone();
  auto region = RegionAt(*zone, "r", 0, 0);
  auto trigger = New<SpawnUnitTrigger>(*zone, "units");
  trigger->addUnitInfo(InfoOf(UnitInfo::UnitType::TYPE_MONSTER), 3, 100.0f);
  trigger->addUnitInfo(InfoOf(UnitInfo::UnitType::TYPE_NPC), 3, 0.0f);
  trigger->setSpawnCount(5);
  trigger->setSpawnWithoutAlive(false);
  trigger->setUnitForce(2);
  trigger->setUnitTag("wave");
  trigger->bindToRegion(*region);
  // Runs one wave directly, without the timer or a zone update.
  trigger->spawnOnce(*region);
  EXPECT_EQ(trigger->SpawnIndexer(), 5);
  EXPECT_EQ(trigger->TotalSpawnCount(), 3);  // attempts 0, 2 and 4
  // Filled with raw pointers, which are good just as long as the units live.
  CommonLang::List<InstanceUnit*> units;
  trigger->getSpawnedObjects<InstanceUnit>(units);
  ASSERT_EQ(units.Count(), 3);
  for (InstanceUnit* u : units) {
    EXPECT_EQ(u->Info()->UType, UnitInfo::UnitType::TYPE_MONSTER);
    EXPECT_EQ(u->Force(), 2);
    EXPECT_EQ(u->Level(), 3);
    EXPECT_EQ(u->UnitTag(), "wave");
    EXPECT_TRUE(region->IncludeInRegion(*u));
  }
  // Without a start direction every unit faces a direction of its own.
  EXPECT_NE(units[0]->Direction(), units[1]->Direction());
  for (InstanceUnit* u : units) u->CurrentHP(10);
  EXPECT_EQ(trigger->AliveCount(), 3);
  // The unit stays in the zone with no health, so the count drops without any removal.
  units[0]->CurrentHP(0);
  EXPECT_EQ(trigger->AliveCount(), 2);  // the dead do not count
}


TEST(SpawnUnitTriggerTest, AnAttemptDrawsChanceThenPlaceThenDirection) {
  using CommonLang::testing::RandomCall;
  auto zone = New<RandomTestZone>();
  auto random = New<CommonLang::testing::ScriptedRandom>();
  // Swapped in before the wave, so that its draws come from the queue below.
  zone->UseRandom(random);
  auto region = RegionAt(*zone, "r", 0, 0);  // round, radius 10
  auto trigger = New<SpawnUnitTrigger>(*zone, "units");
  trigger->addUnitInfo(InfoOf(UnitInfo::UnitType::TYPE_MONSTER), 1, 50.0f);
  trigger->setSpawnCount(2);
  trigger->bindToRegion(*region);
  // Attempt 1: chance 0.2 (< 50 %), angle a quarter turn, distance half
  // the radius, direction 0.5 of a turn. Attempt 2: chance 0.7 fails and
  // draws nothing more.
  random->QueueDoubles({0.2, 0.25, 0.5, 0.5, 0.7});
  // Traced through: 0.2 passes the 50 percent chance, 0.25 of a turn points along +Y, 0.5 of
  // radius 10 gives (0, 5), and 0.5 of a turn faces pi. Drawing in another order would move or
  // turn the unit.
  trigger->spawnOnce(*region);
  // Exactly five double draws and no other kind, which shows that the failed second attempt
  // stopped after its chance.
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>(5, RandomCall::Double())));
  ASSERT_EQ(trigger->TotalSpawnCount(), 1);
  CommonLang::List<InstanceUnit*> units;
  trigger->getSpawnedObjects<InstanceUnit>(units);
  EXPECT_NEAR(units[0]->X(), 0.0f, 1e-4);
  EXPECT_NEAR(units[0]->Y(), 5.0f, 1e-4);
  EXPECT_NEAR(units[0]->Direction(), 3.1415927f, 1e-5);
}

TEST(SpawnUnitTriggerTest, DisposingTheRegionEndsItsSpawnPoints) {
  auto zone = MakeTestZone();
  auto region = RegionAt(*zone, "r", 0, 0);
  auto trigger = New<SpawnUnitTrigger>(*zone, "units");
  trigger->addUnitInfo(InfoOf(UnitInfo::UnitType::TYPE_MONSTER), 1, 100.0f);
  trigger->setSpawnInterval(100);
  trigger->setSpawnCount(1);
  trigger->setSpawnWithoutAlive(false);
  int spawned = 0;
  trigger->AddOnSpawnUnit([&](ZoneRegion&, AbstractSpawnTrigger&, InstanceZoneObject&) { ++spawned; });
  trigger->bindToRegion(*region);
  // Watches the trigger without keeping it alive.
  CommonLang::WeakRef<SpawnUnitTrigger> weak = trigger;
  // Drops the test's own reference, so the trigger now lives on through its binding to the region.
  trigger = nullptr;
  for (int i = 0; i < 3; ++i) zone->Update(100);
  EXPECT_EQ(spawned, 3);
  // Disposing empties the region's list and releases the trigger. The later updates must not reach
  // its timer, so the count stays at 3.
  region->Dispose();
  EXPECT_EQ(region->GetSpawnTriggers().Count(), 0);
  EXPECT_TRUE(weak.expired());
  for (int i = 0; i < 3; ++i) zone->Update(100);
  EXPECT_EQ(spawned, 3);
}

TEST(SpawnUnitTriggerTest, AFormationWaveStandsOnItsSlotsInsideTheRegion) {
  auto zone = MakeTestZone();
  auto region = RegionAt(*zone, "r", 50, 50);  // round, radius 10
  auto team = New<TeamFormation>();
  team->TFormation = TeamFormation::Formation::Cycle;
  team->SpacingSize = 40;  // a ring far wider than the region
  TeamFormationGroup group(team, *region);
  for (int i = 0; i < 4; ++i) group.AddPos(0, 0, 0.5f);
  // Called once all four members are in, to lay out the ring and bring it into the region.
  group.ResetPos();
  ASSERT_EQ(group.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    Ref<TeamFormationGroup::TeamMember> m = group.PopPos();
    const float dx = m->X() - 50, dy = m->Y() - 50;
    // Squared distance from the centre against the squared radius, 10 * 10 = 100.
    EXPECT_NEAR(dx * dx + dy * dy, 100.0f, 1e-2);  // pulled onto the edge
    EXPECT_EQ(m->Direction(), 0.5f);
  }
  // An emptied group hands out null instead of starting over.
  EXPECT_EQ(group.PopPos(), nullptr);

  auto trigger = New<SpawnUnitTrigger>(*zone, "units");
  trigger->addUnitInfo(InfoOf(UnitInfo::UnitType::TYPE_MONSTER), 1, 100.0f);
  trigger->setSpawnCount(3);
  // The same formation through the trigger: the units must land on the edge just like the slots
  // above, and face the trigger's start direction.
  trigger->setTeamFormation(team);
  trigger->setStartDirection(2.0f);
  trigger->bindToRegion(*region);
  trigger->spawnOnce(*region);
  CommonLang::List<InstanceUnit*> units;
  trigger->getSpawnedObjects<InstanceUnit>(units);
  ASSERT_EQ(units.Count(), 3);
  for (InstanceUnit* u : units) {
    const float dx = u->X() - 50, dy = u->Y() - 50;
    EXPECT_NEAR(dx * dx + dy * dy, 100.0f, 1e-2);
    EXPECT_FLOAT_EQ(u->Direction(), 2.0f);
  }
}

TEST(SpawnUnitTriggerTest, AUnitTheFullZoneRefusesUsesAnAttemptAndCountsNothing) {
  auto zone = New<InstanceZone>(nullptr, nullptr, nullptr, 1, 2, 7);
  auto region = RegionAt(*zone, "r", 0, 0);
  auto trigger = New<SpawnUnitTrigger>(*zone, "units");
  trigger->addUnitInfo(InfoOf(UnitInfo::UnitType::TYPE_MONSTER), 1, 100.0f);
  trigger->setSpawnCount(3);
  trigger->setStartDirection(1.0f);
  trigger->bindToRegion(*region);
  // The zone takes two of the three units. The refusal must stay inside the wave and not reach the
  // caller as an exception.
  EXPECT_NO_THROW(trigger->spawnOnce(*region));
  // The refused unit raises the attempt counter to 3 but not the total, so it does not eat into a
  // spawn limit.
  EXPECT_EQ(trigger->SpawnIndexer(), 3);
  EXPECT_EQ(trigger->TotalSpawnCount(), 2);
  for (const auto& u : zone->AllUnits()) EXPECT_FLOAT_EQ(u->Direction(), 1.0f);
}

TEST(SpawnUnitTriggerTest, ARecordSetsTheTriggerUp) {
  auto zone = MakeTestZone();
  auto d = New<ZoneEditor::SpawnUnitAbilityData>();
  d->Name = "sp";
  d->StartTimeDelayMS = 2000;
  d->IntervalMS = 5000;
  d->OnceCount = 4;
  d->TotalLimit = 12;
  d->AliveLimit = 3;
  d->WithoutAlive = false;
  d->UnitTemplatesID->Add(77);  // not in the (missing) catalogue: nothing added
  auto t = SpawnUnitTrigger::CreateTrigger(*zone, *d);
  EXPECT_EQ(t->Name(), "sp");
  EXPECT_EQ(t->OnceSpawnCount(), 4);
  EXPECT_EQ(t->LimitedSpawnCount(), 12);
  EXPECT_EQ(t->LimitedAliveCount(), 3);
  EXPECT_EQ(t->SpawnTemplateCount(), 0);
  EXPECT_NE(t->StartDirection(), t->StartDirection());  // -1 leaves it unset
  auto region = RegionAt(*zone, "r", 0, 0);
  // A trigger that ended up without any template can still be bound.
  t->bindToRegion(*region);
  EXPECT_EQ(t->BindingRegion(), region.get());
}

TEST(SpawnItemTriggerTest, EverySpawnedItemGetsAFreshTemplateCopy) {
  auto zone = MakeTestZone();
  auto region = RegionAt(*zone, "r", 0, 0);
  auto trigger = New<SpawnItemTrigger>(*zone, "items");
  auto item = New<ItemTemplate>();
  item->ID = 5;
  trigger->addItemInfo(item, 100.0f);
  trigger->setSpawnCount(2);
  trigger->bindToRegion(*region);
  trigger->spawnOnce(*region);
  CommonLang::List<InstanceItem*> items;
  trigger->getSpawnedObjects<InstanceItem>(items);
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items[0]->Info()->ID, 5);
  // Pointer comparison: neither item shares its template with the source or with the other, so a
  // change to one item's template leaves the rest alone.
  EXPECT_NE(items[0]->Info(), item);
  EXPECT_NE(items[0]->Info(), items[1]->Info());
}

// --- Transports ---

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    from = RegionAt(*zone, "from", 0, 0);
    to = RegionAt(*zone, "to", 100, 0);
    auto d = New<ZoneEditor::UnitTransportAbilityData>();
    d->Name = "gate";
    d->NextPosition = "to";
    d->AcceptForceForAll = true;
    transport = TransportUnitTrigger::CreateTrigger(*zone, *d);
    // The destination has to be set before binding, because a trigger bound without one subscribes
    // to nothing, as the last test of this file shows.
    transport->SetNext(to.get());
    transport->bindToRegion(*from);
    // Collects the units the destination reports as entering, which is how the tests see that a
    // transported player is not reported.
    to->AddOnUnitEnter([&](ZoneRegion&, InstanceUnit& u) { arrivals.push_back(u.ID()); });
  }
  InstanceUnit* UnitOf(UnitInfo::UnitType type, float x) {
    return zone->AddUnit(InfoOf(type), "u", 1, 1, x, 0, 0);
  }
  void Step(int32_t n) {
    // The zone moves on first, then the regions, the source before the destination.
    for (int32_t i = 0; i < n; ++i) {
      zone->Update(33);
      from->update();
      to->update();
    }
  }

  Ref<InstanceZone> zone;
  Ref<ZoneRegion> from, to;
  Ref<TransportUnitTrigger> transport;
  std::vector<uint32_t> arrivals;
};

TEST_F(TransportTest, APlayerIsMovedAndNotReportedEnteringTheDestination) {
  // At x = 50 both units are outside both regions, which have radius 10 around 0 and 100.
  InstanceUnit* player = UnitOf(UnitInfo::UnitType::TYPE_PLAYER, 50);
  InstanceUnit* monster = UnitOf(UnitInfo::UnitType::TYPE_MONSTER, 50);
  // One step outside comes first, so that the moves below count as entering the source region.
  Step(1);
  player->setPos(1, 0);
  monster->setPos(2, 0);
  Step(64);
  EXPECT_FLOAT_EQ(player->X(), 100.0f);
  EXPECT_FLOAT_EQ(monster->X(), 2.0f);  // not a player: stays
  EXPECT_TRUE(arrivals.empty());
  // The destination's sensor already lists the player as inside, although no enter event was
  // raised. An arrival is thus known to the region without being announced.
  EXPECT_TRUE(to->Sensor().InViewed().Contains(CommonLang::RefOf(player)));
}

TEST_F(TransportTest, SelectChecksTypeThenForce) {
  InstanceUnit* player = UnitOf(UnitInfo::UnitType::TYPE_PLAYER, 50);
  InstanceUnit* monster = UnitOf(UnitInfo::UnitType::TYPE_MONSTER, 50);
  EXPECT_TRUE(transport->Select(*player));
  // Refused for its type, even though the fixture accepts each force.
  EXPECT_FALSE(transport->Select(*monster));
  transport->AcceptForceForAll = false;
  transport->AcceptForce = 2;
  EXPECT_FALSE(transport->Select(*player));  // force 1
  // With the type check open and force 1 accepted, the monster refused above now passes.
  transport->AcceptUnitTypeForAll = true;
  transport->AcceptForce = 1;
  EXPECT_TRUE(transport->Select(*monster));
}

TEST(TransportUnitTriggerTest, WithoutADestinationNothingIsSubscribed) {
  auto zone = MakeTestZone();
  auto region = RegionAt(*zone, "r", 0, 0);
  auto t = New<TransportUnitTrigger>(*zone, "gate");
  t->bindToRegion(*region);
  // The owner is set even though the missing destination keeps the trigger idle.
  EXPECT_EQ(t->Owner(), region.get());
  zone->AddUnit(InfoOf(UnitInfo::UnitType::TYPE_PLAYER), "u", 1, 1, 1, 0, 0);
  for (int i = 0; i < 40; ++i) {
    zone->Update(33);
    region->update();
  }
  // The player stands inside the region at x = 1 for 40 steps, yet the sensor lists nobody.
  EXPECT_EQ(region->Sensor().InViewed().Count(), 0);  // nobody listens
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
