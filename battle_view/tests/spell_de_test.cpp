/*
 * Checks how the view's spell object copies launch data from a zone spell, follows its events, and
 * works out its place, pitch and heading. Each test adds a zone spell through the shared fixture,
 * binds a fresh object with Init, then moves the spell or sends events and reads the result. Init
 * must come first because the launch values and event subscriptions are taken there.
 */
#include "battle_view/spell_de.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "battle_view/unit_de.h"
#include "platform/engine/placement_math.h"
#include "zone/messages/unit_events.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace BattleViewTesting {
namespace {

using Motion = CommonAI::Zone::SpellTemplate::MotionType;

class SpellDETest : public WrapperTest {};

TEST_F(SpellDETest, InitTakesTheLaunchAndFollowsTheSpellUntilDisposed) {
  AddUnit(1, 0);
  AddUnit(2, 1);
  auto t = Spell(Motion::Cannon);
  auto prop = New<HalvoCommon::HalvoSpellProp>();
  prop->HeightOffset = 0.75f;
  prop->WidthOffset = -0.5f;
  t->Properties = prop;
  auto spell = AddSpell(10, t, 0, 5, 2, 1, 2);
  ASSERT_NE(spell, nullptr);
  auto de = New<SpellDE>();
  std::vector<std::string> calls;
  de->ActionUnitEffect = [&](const CommonAI::Zone::UnitEffectEvent&) { calls.push_back("effect"); };
  de->OnSyncPosAction = [&] { calls.push_back("sync"); };
  de->Init(spell);

  EXPECT_EQ(de->OwnerUnitID, 1u);
  EXPECT_EQ(de->TargetUnitID, 2u);
  EXPECT_EQ(de->MotionType(), Motion::Cannon);
  EXPECT_EQ(de->launchHeight, 2.0f);
  EXPECT_EQ(de->HeightOffset, 0.75f);
  EXPECT_EQ(de->WidthOffset, -0.5f);
  // Zone coordinates map to view x = 15 + x and z = 20 - y, so the launch at (0, 5) with height 2
  // gives (15, 2, 15).
  EXPECT_EQ(de->launchStartPosition, (BaseDE::Vector3{15, 2, 15}));

  auto effect = New<CommonAI::Zone::UnitEffectEvent>();
  effect->object_id = 10;
  Send(effect);
  Send(New<CommonAI::Zone::UnitHitEvent>(10));  // not a unit effect: ignored
  spell->ForceSyncPos(1, 1);
  de->Dispose();
  // Repeats the effect and the move after Dispose; neither may add a call, so both subscriptions
  // must be gone.
  Send(effect);
  spell->ForceSyncPos(2, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"effect", "sync"}));
}

// The launch height of 2 falls evenly to 0 along the path: at y 4, t is 0.4 and the lift 2 x 0.6 =
// 1.2. A parabola height adds a sine arch on top. The pitch is then 90t - 45, which is -9 degrees
// here, instead of the fixed slope of 2 over 10.
TEST_F(SpellDETest, CannonLiftWithAndWithoutParabolaHeight) {
  constexpr float kPi = 3.1415927f;
  const struct {
    float parabolaHeight;
    float flownY;  // zone y the shell has reached; the path is 10 long
    float lift;
    float angleX;
  } rows[] = {
      {0, 0, 2, std::atan(0.2f) * 180 / kPi},
      {0, 4, 1.2f, std::atan(0.2f) * 180 / kPi},
      {0, 15, 0, std::atan(0.2f) * 180 / kPi},  // past the end: t stays 1
      {5, 0, 2, -45},
      {5, 4, 1.2f + std::sin(0.4f * kPi) * 5, 0.4f * 90 - 45},
      {5, 10, 0, 45},
  };
  uint32_t id = 10;
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "parabola " << row.parabolaHeight << " at y " << row.flownY);
    auto t = Spell(Motion::Cannon, static_cast<int32_t>(id));
    t->ParabolaHeight = row.parabolaHeight;
    auto spell = AddSpell(++id, t, 0, 0, 2);
    auto de = New<SpellDE>();
    de->Init(spell);
    // Set by hand because the spell has no target. The start is at z 20, so the path is 10 long.
    de->launchEndPosition = {15, 2, 10};
    spell->ForceSyncPos(0, row.flownY);
    const BaseDE::Vector3 at = de->freshCannonPos();
    EXPECT_FLOAT_EQ(at.x, 15);
    EXPECT_NEAR(at.y, 2 + row.lift, 1e-5);
    EXPECT_FLOAT_EQ(at.z, 20 - row.flownY);
    EXPECT_NEAR(de->angleX, row.angleX, 1e-4);
    // The shell's pitch turns its rotation.
    EXPECT_EQ(de->Rotation(), Platform::Engine::QuaternionFromEuler({0, 90, de->angleX}));
  }
}

TEST_F(SpellDETest, AStraightSpellAimsAtItsTarget) {
  auto target = AddUnit(2, 1);
  target->ForceSyncPos(15, 7);
  auto spell = AddSpell(10, Spell(Motion::Straight), 0, 0, 3, 0, 2);
  spell->Direction(0.25f);
  auto de = New<SpellDE>();
  de->Init(spell);
  // The heading runs from the spell's height 3 to the target's zone y 7, with no x difference,
  // giving a quarter turn. It overrides the 0.25 set on the spell.
  EXPECT_FLOAT_EQ(de->Direction(), std::atan2(7.0f - 3.0f, 15.0f - 15.0f));
  EXPECT_EQ(de->MDirection(), de->Direction());

  // A missile with the same target keeps the zone spell's own direction, and its second heading
  // stays 0.
  auto loose = AddSpell(11, Spell(Motion::Missile, 78), 0, 0, 3, 0, 2);
  loose->Direction(0.25f);
  auto other = New<SpellDE>();
  other->Init(loose);
  EXPECT_FLOAT_EQ(other->Direction(), 0.25f);
  EXPECT_EQ(other->MDirection(), 0.0f);
}

TEST_F(SpellDETest, InFeatureOnlyThroughItsOwner) {
  auto de = New<SpellDE>();
  // Without an owner the answer is false, not a null access.
  EXPECT_FALSE(de->IsInFeature());
  de->OwnerDE = New<UnitDE>();
  EXPECT_FALSE(de->IsInFeature());
  de->OwnerDE->IsFeature = true;
  EXPECT_TRUE(de->IsInFeature());
}

}  // namespace
}  // namespace BattleViewTesting
