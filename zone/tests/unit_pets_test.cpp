// Pets and summons: the summon's end of life, the pet's follow distances,
// its refusal to be diverted while catching up, its death with its master,
// its idle attack with auto-launch skills only, and its being no target.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/math/c_math.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/config.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/hate_system.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_summon.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_damage_states.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Formula::AttackSource;
using Helper::AttackReason;
using Zone::testing::ActionBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::SkillBuilder;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

// Each test builds its units through the helpers below, which return raw pointers, and moves time
// on with Step, 100 ms a tick. Tests that loop over cases replace the zone for each one, so a
// pointer from an earlier case must not be used again.
class PetsAndSummons : public ::testing::Test {
 protected:
  // The terrain is 20 by 20 cells of size 10. Looping tests call this by hand to start each case
  // in an empty zone.
  void SetUp() override {
    zone = New<TestZone>();
    zone->OpenTerrain(20, 20, 10);
  }

  // A unit of the template's kind, added for `summoner` (may be null).
  template <class T>
  T* Add(UnitBuilder b, const char* name, uint8_t force, float x, float y, InstanceUnit* summoner) {
    InstanceUnit* u = zone->InstanceZone::AddUnit(b.Build(), name, force, 1, x, y, 0.0f, nullptr, summoner);
    // A unit of another class than T gives null here, which is why several tests assert on the
    // pointer before using it.
    return dynamic_cast<T*>(u);
  }
  InstanceGuard* Master(float x, float y) {
    return zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(0).Build(), "master", 1, x, y);
  }
  // With the default guard range of 0 the pet has no reach for enemies; tests of the idle attack
  // pass 10. The speed of 5 is what the tick counts in the following tests are based on.
  InstancePet* Pet(InstanceUnit* master, float x, float y, float guard = 0) {
    return Add<InstancePet>(UnitBuilder().Type(UnitInfo::UnitType::TYPE_PET).Guard(guard).Speed(5).DeadTime(5000), "pet", 1, x, y,
                            master);
  }
  InstanceSummon* Summon(int32_t lifeMS, InstanceUnit* summoner) {
    return Add<InstanceSummon>(UnitBuilder().Type(UnitInfo::UnitType::TYPE_SUMMON).Guard(0).LifeTime(lifeMS), "s", 1,
                               60, 50, summoner);
  }
  static float Distance(const InstanceUnit& a, const InstanceUnit& b) {
    return CommonLang::CMath::getDistance(a.X(), a.Y(), b.X(), b.Y());
  }
  template <class S>
  static bool In(const InstanceUnit& u) {
    // A unit with no current state gives false, since a dynamic_cast of null is null. Classes
    // derived from S count as S.
    return dynamic_cast<S*>(u.CurrentState()) != nullptr;
  }

  // Declared before the zone and so destroyed after it: the scope still exists while the zone and
  // its units are torn down.
  KitFactoryScope scope;
  Ref<TestZone> zone;
};

// --- Summons ---

TEST_F(PetsAndSummons, SummonDiesOnTheFirstTickItsLifetimeHasPassed) {
  struct Case {
    int32_t lifeMS;
    int32_t deathTick;  // 100 ms ticks; the lived time grows after each update
  };
  // The check comes before the tick's time is added. With 100 ms, tick 1 sees 0 lived and tick 2
  // sees 100, so it dies on tick 2; with 101, tick 2 still falls short and tick 3 sees 200.
  for (const Case c : {Case{0, 1}, Case{100, 2}, Case{101, 3}}) {
    SCOPED_TRACE(c.lifeMS);
    SetUp();
    InstanceSummon* s = Summon(c.lifeMS, nullptr);
    ASSERT_NE(s, nullptr);
    int32_t tick = 0;
    // The limit of 100 ticks turns a summon that never dies into a failed comparison instead of an
    // endless loop.
    while (!s->IsDead() && tick < 100) {
      zone->Step(1);
      ++tick;
    }
    EXPECT_EQ(tick, c.deathTick);
  }
}

TEST_F(PetsAndSummons, SummonWithoutSummonerLivesOutItsLifetime) {
  InstanceSummon* s = Summon(1000, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SummonerUnit(), nullptr);
  // The tenth tick sees only 900 ms lived; the eleventh is the first to see the full 1000.
  zone->Step(10);
  EXPECT_FALSE(s->IsDead());
  zone->Step(1);
  EXPECT_TRUE(s->IsDead());
}

TEST_F(PetsAndSummons, SummonDiesOnItsOwnTickAfterItsSummoner) {
  InstanceGuard* summoner = Master(50, 50);
  // A lifetime of 1000 ticks rules out that the summon dies of age within this test.
  InstanceSummon* s = Summon(100000, summoner);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SummonerUnit().get(), summoner);
  zone->Step(2);
  ASSERT_FALSE(s->IsDead());

  summoner->kill(nullptr, false, nullptr);
  EXPECT_FALSE(s->IsDead());  // not between ticks
  zone->Step(1);
  EXPECT_TRUE(s->IsDead());
}

// --- Pets: following ---

TEST_F(PetsAndSummons, PetFollowsByDistanceToItsMaster) {
  struct Case {
    float distance;
    bool follows;
    bool teleported;
  };
  for (const Case c : {Case{4, false, false}, Case{10, true, false}, Case{20, true, true}}) {
    SCOPED_TRACE(c.distance);
    SetUp();
    InstanceGuard* master = Master(50, 50);
    InstancePet* pet = Pet(master, 50 + c.distance, 50);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->Master().get(), master);
    // Two ticks are enough to enter the state but too few to walk far: at 5 units a second a tick
    // covers 0.5, so the pet can close about 1 unit, while a teleport closes most of the 20.
    zone->Step(2);  // a requested state starts on the next tick
    EXPECT_EQ(pet->CurrentState() == pet->FollowMasterState(), c.follows);
    if (c.teleported) {
      EXPECT_LE(Distance(*pet, *master), zone->CFG().PET_FOLLOW_DISTANCE_MAX + 0.01f);
    } else {
      EXPECT_GT(Distance(*pet, *master), c.distance - 1.0f);
    }
  }
}

TEST_F(PetsAndSummons, FollowingPetWalksUpToItsMasterAndThenIdles) {
  InstanceGuard* master = Master(50, 50);
  InstancePet* pet = Pet(master, 60, 50);
  zone->Step(2);
  ASSERT_TRUE(pet->CurrentState() == pet->FollowMasterState());
  EXPECT_EQ(pet->CurrentActionStatus(), UnitActionStatus::Move);
  // Forty ticks are 4 s, about twice what the walk needs, which leaves time for the change back to
  // idle.
  zone->Step(40);  // 10 units at 5 a second: about 2 s
  EXPECT_LE(Distance(*pet, *master), pet->FollowMasterState()->NearDistance() + 0.2f);
  EXPECT_TRUE(In<InstanceUnit::StateIdle>(*pet));
}

TEST_F(PetsAndSummons, FollowingPetRefusesOtherStatesUntilNearButAcceptsDeath) {
  InstanceGuard* master = Master(50, 50);
  InstanceGuard* enemy = zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(0).Build(), "enemy", 2, 70, 50);
  InstancePet* pet = Pet(master, 60, 50);
  pet->AddSkill(SkillBuilder(1).Range(2).Action(ActionBuilder(500)).Build(), true);
  zone->Step(2);
  ASSERT_TRUE(pet->CurrentState() == pet->FollowMasterState());

  // The pet is 10 units from its master, so both ways of diverting it, a direct state change and a
  // skill launch, have to fail and leave the state as it was.
  EXPECT_FALSE(pet->changeState(
      New<InstanceUnit::StateFollowAndAttack>(*pet, *enemy, SkillTemplate::CastTarget::Enemy, false)));
  EXPECT_EQ(pet->launchSkill(1, InstanceUnit::LaunchSkillParam(enemy->ID(), nullptr, false)), nullptr);
  EXPECT_TRUE(pet->CurrentState() == pet->FollowMasterState());

  // One unit from the master the same following state lets go, without a tick in between.
  pet->transport(master->X() + 1, master->Y());  // now near
  EXPECT_TRUE(pet->changeState(New<InstanceUnit::StateIdle>(*pet)));

  // A second pet is needed because the first has just left the following state. Its master is
  // alive, so its death can only come from the kill itself.
  InstancePet* other = Pet(master, 60, 60);
  zone->Step(2);
  ASSERT_TRUE(other->CurrentState() == other->FollowMasterState());
  other->kill(nullptr, false, nullptr);
  zone->Step(1);
  EXPECT_TRUE(other->IsDead());
  EXPECT_TRUE(In<InstanceUnit::StateDead>(*other)) << (other->CurrentState() ? other->CurrentState()->ToString().str() : std::string("none"));
}

TEST_F(PetsAndSummons, PetDiesOnItsOwnTickAfterItsMasterDiesOrLeaves) {
  for (const bool leaves : {false, true}) {
    SCOPED_TRACE(leaves);
    SetUp();
    InstanceGuard* master = Master(50, 50);
    InstancePet* pet = Pet(master, 52, 50);
    // Keeps the pet's object alive for the checks below, whatever the zone does with a dead pet.
    const Ref<InstanceUnit> heldPet = CommonLang::RefOf<InstanceUnit>(pet);
    zone->Step(1);
    if (leaves) {
      zone->RemoveObject(*master);
    } else {
      master->kill(nullptr, false, nullptr);
    }
    // Losing the master does not kill the pet at once; the pet notices on its own next tick.
    EXPECT_FALSE(pet->IsDead());
    zone->Step(1);
    EXPECT_TRUE(pet->IsDead());
  }
}

TEST_F(PetsAndSummons, PetWhoseMasterIsGoneDies) {
  // The master is created but not added to the zone, so the zone holds no reference that would
  // outlive the reset below.
  Ref<InstanceUnit> master = zone->CreateUnit(UnitBuilder().Build(), "master", 1, 1);
  InstancePet* pet = Pet(master.get(), 52, 50);
  zone->Step(1);
  ASSERT_FALSE(pet->IsDead());
  master.reset();  // the only holder: the back link now reads as null
  EXPECT_EQ(pet->Master(), nullptr);
  zone->Step(1);
  EXPECT_TRUE(pet->IsDead());
}

// A pet that never had a master is not treated like one that lost its master: it lives on, idle,
// where it was placed.
TEST_F(PetsAndSummons, PetWithoutMasterNeverFollowsOrTeleports) {
  InstancePet* pet = Pet(nullptr, 50, 50);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->Master(), nullptr);
  zone->Step(10);
  EXPECT_FALSE(pet->IsDead());
  EXPECT_FLOAT_EQ(pet->X(), 50.0f);
  EXPECT_FLOAT_EQ(pet->Y(), 50.0f);
  EXPECT_TRUE(In<InstanceUnit::StateIdle>(*pet));
}

TEST_F(PetsAndSummons, TeleportLandsOnTheMasterWhenTheDrawnPointIsBlocked) {
  // Master at (58, 55); the draw (angle 0, distance 0.99 x 5) gives
  // (62.95, 55), which lies in cell (6, 5).
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    // Built by hand instead of through SetUp because the blocked cell has to be given when the
    // terrain is opened.
    zone = New<TestZone>();
    zone->OpenTerrain(20, 20, 10, blocked ? std::vector<std::pair<int32_t, int32_t>>{{6, 5}}
                                          : std::vector<std::pair<int32_t, int32_t>>{});
    InstanceGuard* master = Master(58, 55);
    InstancePet* pet = Pet(master, 58, 85);
    auto random = New<ScriptedRandom>();
    // These are used in order, angle first: 58 + 0.99 x 5 = 62.95 in x, and y stays at 55. The
    // script is installed after the units are added, so nothing drawn while adding them can use it
    // up.
    random->QueueDoubles({0.0, 0.99});
    zone->UseRandom(random);

    pet->transportToMaster();

    // Two draws in both cases: a blocked point is not drawn again, the pet goes straight to the
    // master's position.
    EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Double(), RandomCall::Double()}));
    EXPECT_FLOAT_EQ(pet->X(), blocked ? 58.0f : 62.95f);
    EXPECT_FLOAT_EQ(pet->Y(), 55.0f);
  }
}

TEST_F(PetsAndSummons, PetThatFindsNoWayIsTeleportedToItsMaster) {
  // The master stands in a cell walled in on every side.
  std::vector<std::pair<int32_t, int32_t>> walls;
  // This gives the eight cells around (10, 10), leaving the middle one open.
  for (int32_t x = 9; x <= 11; ++x) {
    for (int32_t y = 9; y <= 11; ++y) {
      if (x != 10 || y != 10) walls.emplace_back(x, y);
    }
  }
  zone = New<TestZone>();
  zone->OpenTerrain(40, 40, 5, walls);
  // With cells of size 5, 52.5 lies in cell 10, inside the ring. The pet's y of 62.5 lies in cell
  // 12, just outside it. The distance is 10, at which a pet with a free way walks, so being near
  // after 1 s must come from the failed path.
  InstanceGuard* master = Master(52.5f, 52.5f);
  InstancePet* pet = Pet(master, 52.5f, 62.5f);
  zone->Step(10);
  EXPECT_LE(Distance(*pet, *master), zone->CFG().PET_FOLLOW_DISTANCE_MAX + 0.01f);
}

// --- Pets: the idle attack and being no target ---

TEST_F(PetsAndSummons, IdlePetAttacksOnlyWithAutoLaunchSkills) {
  for (const bool autoLaunch : {false, true}) {
    SCOPED_TRACE(autoLaunch);
    SetUp();
    InstanceGuard* enemy = zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(0).Build(), "enemy", 2, 55, 50);
    // Without a master there is nothing to follow, and the enemy 5 units away is inside the guard
    // range of 10, so only the flag decides whether the pet attacks.
    InstancePet* pet = Pet(nullptr, 50, 50, 10);
    const Ref<InstanceUnit::SkillState> ss =
        pet->AddSkill(SkillBuilder(1).Range(2).Action(ActionBuilder(500)).Build(), true);
    ASSERT_NE(ss, nullptr);
    // Set on the skill state after adding, because AddSkill has no argument for it here.
    ss->LaunchSkill->AutoLaunch = autoLaunch;
    zone->Step(3);
    auto* chase = dynamic_cast<InstanceUnit::StateFollowAndAttack*>(pet->CurrentState());
    // After three ticks the pet may still be approaching or may already be casting; both count as
    // attacking.
    const bool attacking = chase != nullptr || In<InstanceUnit::StateSkill>(*pet);
    EXPECT_EQ(attacking, autoLaunch);
    if (chase != nullptr) {
      EXPECT_EQ(chase->TargetUnit(), enemy);
    }
    EXPECT_EQ(pet->tryAutoLaunch(ss.get(), *enemy), autoLaunch);
  }
}

// The enemy is within guard range, so the absence of draws is due to the pet having no skill to
// choose.
TEST_F(PetsAndSummons, IdlePetWithoutSkillsDrawsNothing) {
  zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(0).Build(), "enemy", 2, 55, 50);
  InstancePet* pet = Pet(nullptr, 50, 50, 10);
  auto random = New<ScriptedRandom>();
  zone->UseRandom(random);
  zone->Step(3);
  EXPECT_TRUE(In<InstanceUnit::StateIdle>(*pet));
  EXPECT_TRUE(random->Calls().empty());
}

TEST_F(PetsAndSummons, TryAutoLaunchRefusesNullSkill) {
  InstanceGuard* enemy = zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(0).Build(), "enemy", 2, 55, 50);
  InstancePet* pet = Pet(nullptr, 50, 50);
  EXPECT_FALSE(pet->tryAutoLaunch(nullptr, *enemy));
}

TEST_F(PetsAndSummons, APetStatisticBooksAttacksOnTheMasterWhileThereIsOne) {
  InstanceGuard* master = Master(50, 50);
  InstancePet* pet = Pet(master, 52, 50);
  InstanceGuard* foe = zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(0).Build(), "foe", 2, 54, 50);
  // A separate statistic object is used, tied to the pet, and the damage is logged on the foe's
  // side with this object as the source.
  auto petStatistic = New<InstancePet::PetUnitStatistic>(*pet);
  foe->Statistic()->LogDamage(*petStatistic, 30);
  EXPECT_EQ(master->Statistic()->TotalDamage(), 30);
  EXPECT_EQ(petStatistic->TotalDamage(), 0);
  // The master is looked up at each booking: the 30 before this line went to the master, the 5
  // after it stay with the pet, and the master's total does not move.
  pet->Master(nullptr);
  foe->Statistic()->LogDamage(*petStatistic, 5);
  EXPECT_EQ(petStatistic->TotalDamage(), 5);
  EXPECT_EQ(master->Statistic()->TotalDamage(), 30);
}

TEST_F(PetsAndSummons, PetIsNoTargetAndGuardsDropItsHate) {
  InstanceGuard* master = Master(50, 50);
  InstancePet* pet = Pet(master, 52, 50);
  // The guard has a skill, a range of 10 and the pet 3 units away, so it lacks neither means nor
  // reach to attack.
  auto* guard = zone->AddUnitAs<InstanceGuard>(UnitBuilder().Guard(10).Build(), "guard", 2, 55, 50);
  guard->AddSkill(SkillBuilder(1).Range(2).Action(ActionBuilder(500)).Build(), true);
  zone->Step(1);
  EXPECT_FALSE(pet->IsActive());
  EXPECT_FALSE(pet->IsAttackable());
  EXPECT_FALSE(zone->IsAttackable(*guard, pet, SkillTemplate::CastTarget::Enemy, AttackReason::Attack, nullptr));
  // Other objects do not block the pet, but the terrain still does.
  EXPECT_FALSE(pet->IntersectObj());
  EXPECT_TRUE(pet->IntersectMap());

  const Ref<AttackSource> source = AttackSource::Get(New<SkillTemplate>(), Zone::testing::AttackOf(0));
  guard->DoHitDamage(*pet, *source, 1);
  // The list is queried before it is inspected, so the check covers what remains after the guard
  // has looked for its most hated unit.
  guard->Hate()->GetHated();
  EXPECT_FALSE(guard->Hate()->Contains(*pet));
  zone->Step(5);
  // The master, 5 units away, is still there as a possible target, so the guard may be tracing
  // someone; it just must not be the pet.
  EXPECT_NE(guard->TracingTarget(), pet);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
