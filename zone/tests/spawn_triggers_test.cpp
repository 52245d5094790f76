// Spawn and transport triggers: wave timing, limits, waiting for the
// living, the reset-on-without-alive timer and the region's spawn-over
// report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "zone/instance/abstract_spawn_trigger.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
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
  int32_t SpawnTemplateCount() const override { return 1; }

  std::vector<Ref<StubUnit>> made;
  int32_t removedCalls = 0;

 protected:
  Ref<InstanceZoneObject> SpawnObject(const CommonLang::IPositionObject* pos) override {
    const CommonLang::TVector2 p = pos != nullptr
                                       ? CommonLang::TVector2(pos->X(), pos->Y())
                                       : BindingRegion()->getRandomPos(*Zone().RandomN());
    auto u = New<StubUnit>(Zone(), StubUnit::NotAdded{});
    u->tryAdd(p.x, p.y, 0);
    Zone().Registry().AddObject(u);
    made.push_back(u);
    return u;
  }
  void OnObjectSpawned(InstanceZoneObject&) override {}
  void OnSpawnedObjectRemoved(InstanceZoneObject&) override { ++removedCalls; }
};

class SpawnTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    auto d = New<RegionData>();
    d->Name = "spawn";
    d->W = 20;
    region = New<ZoneRegion>(*zone, *d);
    trigger = New<ProbeSpawnTrigger>(*zone);
    trigger->AddOnSpawnUnit([&](ZoneRegion&, AbstractSpawnTrigger&, InstanceZoneObject&) {
      if (waves.empty() || waves.back().first != tick) waves.emplace_back(tick, 0);
      ++waves.back().second;
    });
    trigger->AddOnSpawnOver([&](ZoneRegion&, AbstractSpawnTrigger&) { overs.push_back(tick); });
  }

  // Steps of 100 ms; `tick` is the number of the step being run.
  void StepTo(int32_t last) {
    while (tick < last) {
      ++tick;
      zone->Update(100);
    }
  }
  // Takes the spawned objects out of the zone, oldest first.
  void RemoveSpawned(size_t count) {
    size_t done = 0;
    for (const Ref<StubUnit>& u : trigger->made) {
      if (done == count) break;
      if (!u->Enable()) continue;
      u->onRemoved(*zone);
      ++done;
    }
  }

  using Waves = std::vector<std::pair<int32_t, int32_t>>;  // (step, objects)

  Ref<InstanceZone> zone;
  Ref<ZoneRegion> region;
  Ref<ProbeSpawnTrigger> trigger;
  int32_t tick = 0;
  Waves waves;
  std::vector<int32_t> overs;
};

TEST_F(SpawnTriggersTest, WavesStopAtTheTotalLimitAndReportSpawnOverOnce) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(5);
  trigger->setLimitedSpawnCount(12);
  trigger->setSpawnWithoutAlive(false);
  trigger->bindToRegion(*region);
  StepTo(60);
  // Without a delay the first wave comes after one interval.
  EXPECT_EQ(waves, (Waves{{10, 5}, {20, 5}, {30, 2}}));
  EXPECT_EQ(overs, (std::vector<int32_t>{30}));
  EXPECT_EQ(trigger->TotalSpawnCount(), 12);
  EXPECT_EQ(trigger->SpawnIndexer(), 12);
  EXPECT_TRUE(trigger->IsSpawnOver());
  for (const Ref<StubUnit>& u : trigger->made) EXPECT_TRUE(region->IncludeInRegion(*u));
}

TEST_F(SpawnTriggersTest, NoWaveComesWhileAnObjectOfThePreviousOneRemains) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(3);
  trigger->bindToRegion(*region);  // waiting for the living is the default
  StepTo(10);
  RemoveSpawned(2);
  StepTo(25);
  RemoveSpawned(1);
  StepTo(40);
  EXPECT_EQ(waves, (Waves{{10, 3}, {30, 3}}));
  EXPECT_EQ(trigger->removedCalls, 3);
  EXPECT_EQ(trigger->AliveCount(), 3);
}

TEST_F(SpawnTriggersTest, AWaveStopsAtTheAliveLimit) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(5);
  trigger->setLimitedAliveCount(3);
  trigger->setSpawnWithoutAlive(false);
  trigger->bindToRegion(*region);
  StepTo(10);
  RemoveSpawned(1);
  StepTo(20);
  StepTo(30);
  EXPECT_EQ(waves, (Waves{{10, 3}, {20, 1}}));
  EXPECT_EQ(trigger->SpawnIndexer(), 4);  // a wave that stops makes no attempt
}

TEST_F(SpawnTriggersTest, ResetOnWithoutAliveRestartsTheDelayWhenTheLastObjectGoes) {
  trigger->setDelayTime(2000);
  trigger->setSpawnInterval(5000);
  trigger->setSpawnCount(2);
  trigger->setResetOnWithoutAlive(true);
  trigger->bindToRegion(*region);
  StepTo(100);
  RemoveSpawned(1);
  StepTo(110);
  RemoveSpawned(1);  // the last one: the timer starts over
  StepTo(200);
  EXPECT_EQ(waves, (Waves{{20, 2}, {130, 2}}));
}

TEST_F(SpawnTriggersTest, TheLastRemovedObjectAfterTheLimitPausesTheTimerAndEndsTheRegion) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(2);
  trigger->setLimitedSpawnCount(2);
  trigger->bindToRegion(*region);
  std::vector<std::string> log;
  trigger->AddOnLastObjectRemoved(
      [&](ZoneRegion&, AbstractSpawnTrigger&, InstanceZoneObject&) { log.push_back("last"); });
  region->AddOnSpawnOver([&](ZoneRegion&) { log.push_back("region over"); });
  StepTo(10);
  EXPECT_TRUE(region->IsSpawnOver());
  EXPECT_FALSE(region->IsSpawnNoneAlive());
  RemoveSpawned(1);
  EXPECT_TRUE(log.empty());
  RemoveSpawned(1);
  // The region subscribed when the trigger was bound, before this test.
  EXPECT_EQ(log, (std::vector<std::string>{"region over", "last"}));
  EXPECT_FALSE(trigger->TimeTask().IsRunning());
  EXPECT_TRUE(region->IsSpawnNoneAlive());

  // reset() counts anew and runs the timer again.
  trigger->reset();
  StepTo(30);
  EXPECT_EQ(waves, (Waves{{10, 2}, {20, 2}}));
}

TEST_F(SpawnTriggersTest, ADisabledRegionHoldsItsTimer) {
  trigger->setSpawnInterval(1000);
  trigger->setSpawnCount(1);
  trigger->setSpawnWithoutAlive(false);
  region->Enable(false);
  trigger->bindToRegion(*region);
  StepTo(30);
  EXPECT_TRUE(waves.empty());
  region->Enable(true);
  StepTo(40);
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
    FAIL() << "no exception";
  } catch (const CommonLang::Exception& e) {
    EXPECT_STREQ(e.what(), "This Trigger already bind a region !!!");
  }
  EXPECT_EQ(trigger->BindingRegion(), region.get());
  EXPECT_EQ(other->GetSpawnTriggers().Count(), 0);
  EXPECT_EQ(region->GetSpawnTriggers().Count(), 1);
  EXPECT_EQ(region->GetSpawnTrigger("probe"), trigger.get());
  EXPECT_EQ(region->GetSpawnTrigger("none"), nullptr);
}

TEST_F(SpawnTriggersTest, AnUnsetStartDirectionIsDrawnOnEveryRead) {
  zone->ResetRandom(7);
  Ref<CommonLang::Random> mirror = New<CommonLang::Random>(7);
  const float a = trigger->StartDirection();
  const float b = trigger->StartDirection();
  EXPECT_FLOAT_EQ(a, static_cast<float>(mirror->NextDouble() * 6.2831854820251465));
  EXPECT_FLOAT_EQ(b, static_cast<float>(mirror->NextDouble() * 6.2831854820251465));
  trigger->setStartDirection(-1);
  EXPECT_NE(trigger->StartDirection(), trigger->StartDirection());
  trigger->setStartDirection(1.5f);
  EXPECT_EQ(trigger->StartDirection(), 1.5f);
  trigger->setStartDirection(-1);
  EXPECT_EQ(trigger->StartDirection(), 1.5f);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
