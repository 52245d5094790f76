// Forced moves of a unit: flights with gravity and a height limit, pooled
// hit moves with acceleration, targets and generation-checked handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/math/c_math.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_unit_physical.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using HitMoveSpeed = InstanceUnit::HitMoveSpeed;
using testing::TestZone;
using testing::UnitBuilder;

class UnitPhysicalTest : public ::testing::Test {
 protected:
  UnitPhysicalTest() : zone(New<TestZone>()) {
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Body(1), "u", 1, 10, 10);
  }

  Ref<TestZone> zone;
  InstanceUnit* unit = nullptr;
};

// Steps the flight in 10 ms until it lands (bounded); returns the steps and
// the highest height seen.
struct FlightRun {
  int32_t steps = 0;
  float peak = 0.0f;
  float speedAfterFirstStepAboveOne = 1.0f;
};

FlightRun RunFlight(InstanceUnit& unit, InstanceUnit::FallingDown& fly) {
  FlightRun run;
  bool aboveOne = false;
  while (run.steps < 10000) {
    ++run.steps;
    const bool landed = fly.Update(10);
    run.peak = std::max(run.peak, unit.Z());
    if (!aboveOne && unit.Z() > 1.0f) {
      aboveOne = true;
      run.speedAfterFirstStepAboveOne = fly.ZSpeedSEC();
    }
    if (landed) break;
  }
  return run;
}

TEST_F(UnitPhysicalTest, AFlightFromTheGroundLandsAtItsPredictedTime) {
  const Ref<InstanceUnit::FallingDown> fly = unit->StartFly(nullptr, 10.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(fly->Gravity(), 9.8f);  // 0 takes the config's gravity
  // The exact parabola lands at 2041 ms; 10 ms steps land a little later.
  EXPECT_NEAR(fly->ExpectTimeMS(), 2050, 5);
  EXPECT_TRUE(unit->IsFallingDown());

  EXPECT_FALSE(fly->Update(10));  // starting on the ground does not end it
  const FlightRun run = RunFlight(*unit, *fly);
  EXPECT_TRUE(fly->IsEnd());
  EXPECT_EQ(unit->Z(), 0.0f);
  const int32_t landedMS = (run.steps + 1) * 10;
  EXPECT_GE(landedMS, fly->ExpectTimeMS());
  EXPECT_LT(landedMS - fly->ExpectTimeMS(), 10);
  EXPECT_NEAR(run.peak, 10.0f * 10.0f / (2 * 9.8f), 0.1f);
}

TEST_F(UnitPhysicalTest, TheLimitStopsTheRiseInTheFirstStepAboveIt) {
  const Ref<InstanceUnit::FallingDown> fly = unit->StartFly(nullptr, 10.0f, 0.0f, 1.0f);
  const FlightRun run = RunFlight(*unit, *fly);
  // The speed was cut to 0, then gravity acted once.
  EXPECT_FLOAT_EQ(run.speedAfterFirstStepAboveOne, -9.8f * 10 / 1000);
  EXPECT_GT(run.peak, 1.0f);
  EXPECT_LT(run.peak, 1.0f + 0.1f);  // at most one step of 10 / s above
  const int32_t landedMS = run.steps * 10;
  EXPECT_GE(landedMS, fly->ExpectTimeMS());
  EXPECT_LT(landedMS - fly->ExpectTimeMS(), 10);
  EXPECT_EQ(unit->Z(), 0.0f);
}

TEST_F(UnitPhysicalTest, AFlightWithoutUpwardSpeedOnTheGroundEndsAtOnce) {
  const Ref<InstanceUnit::FallingDown> fly = unit->StartFly(nullptr, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(fly->Update(10));
  EXPECT_FALSE(unit->IsFallingDown());
}

TEST_F(UnitPhysicalTest, TheUnitDropsItsMovesWhenTheyEnd) {
  unit->StartFly(nullptr, 1.0f, 0.0f, 0.0f);
  const Ref<HitMoveSpeed> move =
      unit->StartHitMove(nullptr, 0.0f, 0.0f, 250, 1.0f, 0.0f, 0.0f, true).Lock();
  zone->Step(2);  // flight: 1 / s up, 9.8 / s² down: lands within 300 ms
  EXPECT_TRUE(unit->IsPhysicalMove());
  zone->Step(2);
  EXPECT_EQ(unit->CurrentFallingDown(), nullptr);
  EXPECT_FALSE(unit->IsFallingDown());
  EXPECT_EQ(unit->CurrentHitMove(), nullptr);
  EXPECT_FALSE(unit->IsPhysicalMove());
  EXPECT_TRUE(move->IsEmpty());  // back in the pool
}

TEST_F(UnitPhysicalTest, RelativeAccelerationCompoundsPerStep) {
  const auto handle = unit->StartHitMove(nullptr, 0.0f, 0.0f, 5000, 1.0f, 0.0f, 100.0f, true);
  const Ref<HitMoveSpeed> move = handle.Lock();
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->MoveSpeedAcc(), 1.0f);
  for (int32_t i = 0; i < 30; ++i) move->Update(33);
  EXPECT_NEAR(move->MoveSpeedSEC(), std::pow(1.033, 30), 0.01);
  EXPECT_NEAR(move->MoveSpeedSEC(), 2.65f, 0.01f);
}

TEST_F(UnitPhysicalTest, AReplacedHitMoveIsReleasedAndItsHandleGoesStale) {
  const InstanceUnit::HitMoveHandle first =
      unit->StartHitMove(nullptr, 0.0f, 0.0f, 1000, 3.0f, 0.0f, 0.0f, true);
  HitMoveSpeed* firstObject = first.Lock().get();
  const InstanceUnit::HitMoveHandle second =
      unit->StartHitMove(nullptr, CommonLang::CMath::kPi / 2, 0.0f, 1000, 3.0f, 0.0f, 0.0f, true);
  EXPECT_EQ(first.Lock(), nullptr);
  ASSERT_NE(second.Lock(), nullptr);
  EXPECT_EQ(unit->CurrentHitMove(), second.Lock().get());

  // Only the second moves the unit: along +y.
  zone->Step(1, 100);
  EXPECT_NEAR(unit->X(), 10.0f, 1e-4f);
  EXPECT_NEAR(unit->Y(), 10.3f, 1e-4f);

  // The pool may have lent the first's object to the successor at once, or
  // lends it to a later user now; either way the stale handle reaches
  // neither.
  std::vector<Ref<HitMoveSpeed>> taken;
  if (second.Lock().get() != firstObject) {
    EXPECT_TRUE(firstObject->IsEmpty());
    const int32_t tries = HitMoveSpeed::PoolCount() + 1;
    for (int32_t i = 0; i < tries; ++i) {
      taken.push_back(HitMoveSpeed::Get(*unit, 0.0f, 0.0f, 1000, 1.0f, 0.0f, 0.0f, true));
      if (taken.back().get() == firstObject) break;
    }
    ASSERT_EQ(taken.back().get(), firstObject);
  }
  EXPECT_EQ(first.Lock(), nullptr);
  EXPECT_FALSE(first.IsCurrent());
  EXPECT_FALSE(second.Lock()->IsEnd());
  EXPECT_FALSE(firstObject->IsEmpty());
  for (const auto& m : taken) HitMoveSpeed::Put(m);
}

TEST_F(UnitPhysicalTest, APooledMoveTakenAfterATargetedOneHasNoTarget) {
  InstanceUnit* target = zone->AddUnit(UnitBuilder(2).HP(100).Body(1), "t", 2, 20, 10);
  const Ref<HitMoveSpeed> targeted =
      HitMoveSpeed::Get(*unit, 0.0f, 0.0f, 1000, 1.0f, 0.0f, 0.0f, true);
  targeted->SetMoveTarget(CommonLang::RefOf(target), true, AttackProp::HitMoveType::ToSenderCenter);
  HitMoveSpeed* object = targeted.get();
  HitMoveSpeed::Put(targeted);
  EXPECT_TRUE(object->IsEmpty());
  EXPECT_EQ(object->MoveTarget(), nullptr);

  std::vector<Ref<HitMoveSpeed>> taken;
  const int32_t tries = HitMoveSpeed::PoolCount() + 1;
  for (int32_t i = 0; i < tries; ++i) {
    taken.push_back(
        HitMoveSpeed::Get(*unit, CommonLang::CMath::kPi, 0.0f, 1000, 10.0f, 0.0f, 0.0f, true));
    if (taken.back().get() == object) break;
  }
  ASSERT_EQ(taken.back().get(), object);
  const Ref<HitMoveSpeed>& reused = taken.back();
  EXPECT_EQ(reused->MoveTarget(), nullptr);
  EXPECT_FALSE(reused->MoveTargetBody());
  EXPECT_EQ(reused->MoveType(), AttackProp::HitMoveType::BySenderPosition);
  reused->Update(100);  // its own direction: -x, away from the old target
  EXPECT_NEAR(unit->X(), 9.0f, 1e-4f);
  for (const auto& m : taken) HitMoveSpeed::Put(m);
}

TEST_F(UnitPhysicalTest, AMoveToTheTargetsBodyStopsNearIt) {
  InstanceUnit* target = zone->AddUnit(UnitBuilder(2).HP(100).Body(1), "t", 2, 20, 10);
  // Facing away: the goal lies beyond the target, so only the body test
  // stops the mover short of it.
  const Ref<HitMoveSpeed> move =
      HitMoveSpeed::Get(*unit, 0.0f, 0.0f, 5000, 10.0f, 0.0f, 0.0f, true);
  move->SetMoveTarget(CommonLang::RefOf(target), true, AttackProp::HitMoveType::ToSenderBodySize);
  std::vector<float> xs;
  for (int32_t i = 0; i < 20; ++i) {
    move->Update(100);
    xs.push_back(unit->X());
  }
  // Each step is 1; steps stop once within one step plus the target's radius.
  EXPECT_NEAR(xs[0], 11.0f, 1e-4f);
  const float stoppedAt = xs.back();
  EXPECT_LE(20.0f - stoppedAt, 1.0f + 1.0f + 1e-3f);
  EXPECT_GE(20.0f - stoppedAt, 1.0f);
  EXPECT_EQ(xs[xs.size() - 2], stoppedAt);  // no further steps
  HitMoveSpeed::Put(move);
}

TEST_F(UnitPhysicalTest, APulledUnitHeadsForThePointBesideTheSendersCentre) {
  InstanceUnit* sender = zone->AddUnit(UnitBuilder(2).HP(100).Body(1), "s", 2, 10, 20);
  const Ref<HitMoveSpeed> move =
      HitMoveSpeed::Get(*unit, 0.0f, 0.0f, 5000, 100.0f, 0.0f, 0.0f, true);
  move->SetMoveTarget(CommonLang::RefOf(sender), false, AttackProp::HitMoveType::ToSenderCenter);
  for (int32_t i = 0; i < 3; ++i) move->Update(100);
  // The goal lies at the owner's body size from the sender, on the owner's side.
  EXPECT_NEAR(unit->X(), 10.0f, 1e-4f);
  EXPECT_NEAR(unit->Y(), 19.0f, 1e-4f);
  HitMoveSpeed::Put(move);
}

TEST_F(UnitPhysicalTest, AFlyingHitMoveLastsAsLongAsTheFlight) {
  const auto handle = unit->StartHitMove(nullptr, 0.0f, 0.0f, 100, 1.0f, 0.0f, 0.0f, false);
  const Ref<HitMoveSpeed> move = handle.Lock();
  move->SetFly(nullptr, 0.0f, 0.0f, 0.0f);  // no vertical speed: no flight
  EXPECT_FALSE(move->IsFly());
  EXPECT_EQ(move->TotalTimeMS(), 100);

  move->SetFly(nullptr, 10.0f, 0.0f, 0.0f);
  ASSERT_TRUE(move->IsFly());
  EXPECT_EQ(move->Fly().get(), unit->CurrentFallingDown());
  EXPECT_EQ(move->TotalTimeMS(), move->Fly()->ExpectTimeMS());
  EXPECT_FLOAT_EQ(move->ZSpeedSEC(), 10.0f);
}

TEST_F(UnitPhysicalTest, AStoppedMoveTakesItsLastStep) {
  const Ref<HitMoveSpeed> move =
      HitMoveSpeed::Get(*unit, 0.0f, 1.0f, 5000, 10.0f, 0.0f, 0.0f, true);
  move->Stop();
  EXPECT_TRUE(move->Update(100));
  EXPECT_NEAR(unit->X(), 11.0f, 1e-4f);
  EXPECT_NEAR(unit->Direction(), 0.1f, 1e-5f);  // turned before moving
  EXPECT_FLOAT_EQ(move->PrevX(), 10.0f);
  HitMoveSpeed::Put(move);
}

TEST_F(UnitPhysicalTest, ThePoolNeverLendsOneMoveToTwoHoldersAcrossThreads) {
  std::mutex lock;
  std::set<HitMoveSpeed*> held;
  bool shared = false;
  auto worker = [&] {
    for (int32_t round = 0; round < 200; ++round) {
      std::vector<Ref<HitMoveSpeed>> mine;
      for (int32_t i = 0; i < 4; ++i) {
        mine.push_back(HitMoveSpeed::Get(*unit, 0.0f, 0.0f, 100, 1.0f, 0.0f, 0.0f, true));
        std::lock_guard<std::mutex> guard(lock);
        if (!held.insert(mine.back().get()).second) shared = true;
      }
      for (const auto& m : mine) {
        {
          std::lock_guard<std::mutex> guard(lock);
          held.erase(m.get());
        }
        HitMoveSpeed::Put(m);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < 4; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  EXPECT_FALSE(shared);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
