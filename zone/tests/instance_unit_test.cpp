/*
 * Checks units on their own, outside a zone's add and remove calls: what creation fills in, what
 * makes a unit active, how a summoned unit refers to its summoner, and how a spell chain counts
 * jumps. Each test builds a zone first, since units are created against it and take its random
 * source. The test helpers hold the returned references, so dropping one ends the unit and shows
 * which links keep it alive.
 */
#include "zone/units/instance_unit.h"

#include <gtest/gtest.h>

#include "zone/instance/instance_spell.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_summon.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

TEST(InstanceUnitTest, TakesTheZonesRandomSourceAndANonNullName) {
  auto zone = MakeTestZone(7);
  auto unit = InstanceUnit::Create<InstanceGuard>(*zone, Zone::testing::UnitBuilder().Build(), CommonLang::Str(), 2, 3);
  EXPECT_EQ(unit->RandomN(), zone->RandomN());
  EXPECT_EQ(unit->Name(), "");
  EXPECT_FALSE(unit->Name().IsNull());
  EXPECT_EQ(unit->Force(), 2);
  EXPECT_EQ(unit->Level(), 3);

  // Equal seeds give equal sequences.
  auto twin = MakeTestZone(7);
  EXPECT_EQ(zone->RandomN()->Next(1000), twin->RandomN()->Next(1000));
}

TEST(InstanceUnitTest, IsActiveWhileEnabledAndAlive) {
  auto zone = MakeTestZone();
  Ref<TestUnit> unitRef = TestUnit::Make(*zone, 1);
  TestUnit& unit = *unitRef;
  EXPECT_TRUE(unit.IsActive());
  unit.CurrentHP(0);
  EXPECT_TRUE(unit.IsDead());
  EXPECT_FALSE(unit.IsActive());
  unit.CurrentHP(1);  // a dead unit's hit points stay
  EXPECT_FALSE(unit.IsActive());
  // Unlike the plain setter just above, this one lifts a dead unit's hit points from 0, which
  // makes it active again.
  unit.SetCurrentHPWhitoutDead(1);
  EXPECT_TRUE(unit.IsActive());
  unit.MarkRemoved();
  EXPECT_FALSE(unit.Enable());
  EXPECT_FALSE(unit.IsActive());
}

TEST(InstanceUnitTest, SummonerAndMasterAreBackLinks) {
  auto zone = MakeTestZone();
  auto summon = InstanceUnit::Create<InstanceSummon>(*zone, Zone::testing::UnitBuilder().Build(), "s", 1, 1);
  auto pet = InstanceUnit::Create<InstancePet>(*zone, Zone::testing::UnitBuilder().Build(), "p", 1, 1);
  ISummonedUnit* summoned[] = {summon.get(), pet.get()};
  for (ISummonedUnit* s : summoned) {
    auto summoner = MakeUnit<TestUnit>(*zone, 9);
    s->SummonerUnit(summoner.get());
    EXPECT_EQ(s->SummonerUnit(), summoner);
    // The local reference was the last one, so a null result below proves the summoned unit holds
    // its summoner weakly.
    summoner.reset();  // the zone let it go
    EXPECT_EQ(s->SummonerUnit(), nullptr);
  }
  auto master = MakeUnit<TestUnit>(*zone, 10);
  // For a pet, master and summoner are one link: setting the first changes what the second
  // returns.
  pet->Master(master.get());
  EXPECT_EQ(pet->SummonerUnit(), master);
  EXPECT_NE(dynamic_cast<IGuardUnit*>(summon.get()), nullptr);
}

TEST(InstanceUnitTest, ChainRecordsHitsAndCountsJumps) {
  auto zone = MakeTestZone();
  auto a = MakeUnit<TestUnit>(*zone, 1);
  auto b = MakeUnit<TestUnit>(*zone, 2);
  SpellChainLevelInfo chain(100, 1);
  chain.AddTarget(*a);
  EXPECT_TRUE(chain.ContainsTarget(*a));
  EXPECT_FALSE(chain.ContainsTarget(*b));
  EXPECT_EQ(chain.LastTarget(), a);

  // The chain starts at level 1 for spell 100. This call takes it to 0 and succeeds, the next
  // takes it to -1 and fails.
  EXPECT_TRUE(chain.TryLaunch(100));   // one jump left
  EXPECT_FALSE(chain.TryLaunch(100));  // none left
  EXPECT_EQ(chain.Level(), -1);
  // An id other than 100 is let through without touching the counter, so the level stays at -1.
  EXPECT_TRUE(chain.TryLaunch(200));  // another spell: a new link
  EXPECT_EQ(chain.Level(), -1);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
