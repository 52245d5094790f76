#include "zone/space/move_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Helper {
namespace {

using HitMoveType = AttackProp::HitMoveType;

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// A unit the test places and turns.
class Body : public Instance::TestUnit {
 public:
  Body(CreateKey key, Instance::InstanceZone& zone, uint32_t id, float x, float y, float direction)
      : TestUnit(key, zone, id) {
    Place(x, y);
    mDirection = direction;
  }
};

TEST(MoveHelperTest, StepLengthIsSinglePrecisionWithTheIntervalConvertedFirst) {
  // In f32 33 × 0.3 / 1000 ends one unit in the last place above 0.0099f;
  // the same sum in double, narrowed at the end, gives 0.0099f.
  EXPECT_EQ(MoveHelper::GetDistance(33, 0.3f), 0.0099000009f);
  EXPECT_NE(MoveHelper::GetDistance(33, 0.3f), 0.0099f);
  EXPECT_EQ(MoveHelper::GetDistance(1000, 2.5f), 2.5f);
  EXPECT_EQ(MoveHelper::GetDistance(-33, 1000.0f), -33.0f);
}

TEST(MoveHelperTest, UpdateSpeedTakesBothTermsFromTheOldSpeedThenClamps) {
  float speed = 10.0f;
  MoveHelper::UpdateSpeed(100, speed, 2.0f, 0.5f);
  EXPECT_FLOAT_EQ(speed, 10.7f);  // 10 + 0.2 + 10 × 0.05

  speed = 10.0f;
  MoveHelper::UpdateSpeed(100, speed, 2.0f, 0.5f, 0.0f, 10.5f);
  EXPECT_EQ(speed, 10.5f);
  speed = 10.0f;
  MoveHelper::UpdateSpeed(100, speed, -200.0f, 0.0f, 1.0f, 20.0f);
  EXPECT_EQ(speed, 1.0f);
  // The floor is applied after the cap, so it wins when the two cross.
  speed = 10.0f;
  MoveHelper::UpdateSpeed(100, speed, 0.0f, 0.0f, 12.0f, 11.0f);
  EXPECT_EQ(speed, 12.0f);
}

TEST(MoveHelperTest, DirectionChangeTurnsTheShortWayWithoutNormalising) {
  struct Case {
    float dst, cur, turn;
    int32_t interval;
    float expected;
  };
  const Case cases[] = {
      {0.1f, 6.2f, 3.14f, 33, 6.30362f},   // the short way crosses 0 upwards
      {6.2f, 0.1f, 3.14f, 33, -0.00362f},  // and downwards
      {0.05f, 6.25f, 3.14f, 33, 0.05f},    // across 0 within reach
      {1.0f, 0.0f, 1.0f, 100, 0.1f},       // plain way up
      {0.0f, 1.0f, 1.0f, 100, 0.9f},       // plain way down
      {1.0f, 0.95f, 1.0f, 100, 1.0f},      // within reach
      {-1.0f, 0.0f, 1.0f, 100, -0.1f},     // a negative target is normalised first
      {2.0f, 0.0f, 0.0f, 100, 2.0f},       // no turn speed: at once
      {2.0f, 0.0f, -1.0f, 100, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dst << " from " << c.cur);
    EXPECT_NEAR(MoveHelper::DirectionChange(c.dst, c.cur, c.turn, c.interval), c.expected, 2e-6f);
  }
  EXPECT_EQ(MoveHelper::DirectionChange(0.1f, 6.2f, 3.14f, 33), 6.2f + 0.10362f);
}

TEST(MoveHelperTest, MoveToTargetTunningTurnsThenMovesAlongTheNewFacing) {
  float x = 0.0f;
  float y = 0.0f;
  float d = 0.0f;
  // Target straight up; a quarter turn per second allows 0.25 rad in 1/6 s.
  MoveHelper::MoveToTargetTunning(x, y, d, 0.0f, 10.0f, 6.0f, 1.5f, 166);
  EXPECT_NEAR(d, 0.249f, 1e-6f);
  const float step = 166.0f / 1000.0f * 6.0f;
  EXPECT_NEAR(x, std::cos(0.249f) * step, 1e-6f);
  EXPECT_NEAR(y, std::sin(0.249f) * step, 1e-6f);
}

TEST(MoveHelperTest, FlyTimeSimulatesTheStepsAndShortensTheLast) {
  // Expected values come from a step-by-step f32 simulation written apart.
  struct Case {
    float z, zSpeed, zLimit, gravity;
    int32_t interval;
    int32_t expected;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 0.0f, 20.0f, 33, 1033},  // thrown up from the ground
      {0.0f, 10.0f, 2.0f, 20.0f, 33, 699},   // the climb stops above 2
      {1.0f, 0.0f, 0.0f, 10.0f, 10, 453},    // a drop from 1
      {0.0f, 0.0f, 0.0f, 10.0f, 33, 33},     // on the ground: one step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.z << " " << c.zSpeed << " " << c.zLimit);
    EXPECT_EQ(MoveHelper::CalculateFlyTimeMS(c.z, c.zSpeed, c.zLimit, c.gravity, c.interval),
              c.expected);
  }
}

TEST(MoveHelperTest, FlyTimeEndsForBodiesThatNeverLand) {
  constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(MoveHelper::CalculateFlyTimeMS(1.0f, 0.0f, 0.0f, 0.0f, 10), kNever);
  EXPECT_EQ(MoveHelper::CalculateFlyTimeMS(1.0f, 5.0f, 3.0f, -1.0f, 10), kNever);
  EXPECT_EQ(MoveHelper::CalculateFlyTimeMS(1.0f, 5.0f, 0.0f, 10.0f, 0), 0);
}

TEST(MoveHelperTest, ParabolicHeightPeaksHalfWay) {
  EXPECT_FLOAT_EQ(MoveHelper::CalulateParabolicHeight(4.0f, 1000.0f, 500.0f), 4.0f);
  EXPECT_NEAR(MoveHelper::CalulateParabolicHeight(4.0f, 1000.0f, 1000.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(MoveHelper::CalulateParabolicHeight(4.0f, 1000.0f, 250.0f), 2.828427f, 1e-6f);
}

TEST(MoveHelperTest, HitMoveDirectionByType) {
  auto zone = Instance::MakeTestZone();
  struct Case {
    HitMoveType type;
    float attackerFacing;
    float damagedX, damagedY;
    float expected;
  };
  const Case cases[] = {
      {HitMoveType::BySenderPosition, 0.5f, 3.0f, 4.0f, 0.9272952f},
      {HitMoveType::BySenderDirection, 0.5f, 3.0f, 4.0f, 0.5f},
      // PointOnLine answers 1 (positive cross product): + π/2.
      {HitMoveType::BySenderLeftRight, 0.5f, 3.0f, 4.0f, 0.5f + kHalfPi},
      // It answers 0: − π/2.
      {HitMoveType::BySenderLeftRight, 0.5f, 3.0f, -4.0f, 0.5f - kHalfPi},
      // On the line (2): + π/2.
      {HitMoveType::BySenderLeftRight, 0.0f, 5.0f, 0.0f, kHalfPi},
      {HitMoveType::ToSenderCenter, 0.5f, 3.0f, 4.0f, 0.5f + kPi},
      {HitMoveType::ToSenderBodySize, 0.5f, 3.0f, 4.0f, 0.5f + kPi},
      {HitMoveType::ToDamageSourceDirection, 0.5f, 3.0f, 4.0f, 2.0f + kPi},
      {HitMoveType::ToLauncherBodySize, 0.5f, 3.0f, 4.0f, 2.0f + kPi},
      {static_cast<HitMoveType>(42), 0.5f, 3.0f, 4.0f, 2.0f + kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.type) << " at " << c.damagedX << "," << c.damagedY);
    Ref<Body> attackerRef = Instance::MakeUnit<Body>(*zone, 1, 0.0f, 0.0f, c.attackerFacing);
    Body& attacker = *attackerRef;
    Ref<Body> damagedRef = Instance::MakeUnit<Body>(*zone, 2, c.damagedX, c.damagedY, 2.0f);
    Body& damaged = *damagedRef;
    EXPECT_NEAR(MoveHelper::CalculateHitMoveDirection(damaged, attacker, c.type), c.expected,
                1e-6f);
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
