/*
 * Checks the yes/no answers, defaults, text forms, cloning and encoding of SpellTemplate and
 * LaunchSpell records. The predicate tests walk tables: each row sets the deciding fields on a
 * fresh record, then compares the answers with the row's columns. The later tests start from the
 * shared sample records and follow them through ToString, a clone, or an encode and decode. A
 * record is not reused between rows, because asking it a question can change it: IsStraight may
 * write to StraightPenetrate.
 */
#include "zone/data/spell_template.h"

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "zone/data/launch_spell.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using M = SpellTemplate::MotionType;
using S = SpellTemplate::Shape;

// The answers are separate sets, not opposites: AOE is both immovable and moveable, Binding is
// immovable only, and Chain answers no to every question here. A new motion type needs a row of
// its own, since nothing in this loop notices a missing one.
TEST(SpellTemplateTest, MotionPredicates) {
  const struct {
    M type;
    bool syncPos, straight, lineFly, lineMove, immovability, binding, moveable, seeking, aoe;
  } cases[] = {
      // clang-format off
      //                            sync   strt   lfly   lmov   immo   bind   move   seek   aoe
      {M::Immovability,             true,  false, false, false, true,  false, false, false, false},
      {M::Straight,                 true,  true,  true,  true,  false, false, true,  false, false},
      {M::Missile,                  true,  false, true,  true,  false, false, true,  false, false},
      {M::AOE,                      true,  false, false, false, true,  true,  true,  false, true},
      {M::AOE_Binding,              false, false, false, false, true,  true,  true,  false, true},
      {M::AOE_BindingTarget,        false, false, false, false, true,  true,  true,  false, true},
      {M::Binding,                  false, false, false, false, true,  true,  false, false, false},
      {M::BindingTarget,            false, false, false, false, true,  true,  false, false, false},
      {M::Cannon,                   true,  false, false, false, false, false, true,  false, false},
      {M::SelectTarget,             true,  false, false, false, false, false, false, false, false},
      {M::SelectLauncher,           true,  false, false, false, false, false, false, false, false},
      {M::SeekerMissile,            true,  false, false, false, false, false, true,  true,  false},
      {M::SeekerSelectTarget,       true,  false, false, false, false, false, false, true,  false},
      {M::Chain,                    false, false, false, false, false, false, false, false, false},
      {M::Yoyo,                     true,  true,  true,  true,  false, false, true,  false, false},
      {M::MorePointLocus,           true,  false, false, true,  false, false, true,  false, false},
      {M::ImmovabilityByStartPos,   true,  false, false, false, false, false, false, false, false},
      {M::Rebound,                  true,  true,  true,  true,  false, false, true,  false, false},
      // clang-format on
  };
  for (const auto& c : cases) {
    // Built anew for each row, so what IsStraight writes for one motion cannot leak into the next.
    SpellTemplate s;
    s.MType = c.type;
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(s.IsLaunchSpellEventSyncPos(), c.syncPos);
    EXPECT_EQ(s.IsStraight(), c.straight);
    EXPECT_EQ(s.IsLineFly(), c.lineFly);
    EXPECT_EQ(s.IsLineMove(), c.lineMove);
    EXPECT_EQ(s.IsImmovability(), c.immovability);
    EXPECT_EQ(s.IsBinding(), c.binding);
    EXPECT_EQ(s.IsMoveable(), c.moveable);
    EXPECT_EQ(s.IsSeekingTarget(), c.seeking);
    EXPECT_EQ(s.IsAOE(), c.aoe);
    // These three each hold for exactly one motion type, so they are derived from the type instead
    // of taking a column.
    EXPECT_EQ(s.IsYoyo(), c.type == M::Yoyo);
    EXPECT_EQ(s.IsRbound(), c.type == M::Rebound);
    EXPECT_EQ(s.IsMorePointLocus(), c.type == M::MorePointLocus);
  }
}

// IsStraight is a question with a side effect: for Missile and Chain it answers false and also
// resets StraightPenetrate, while the three straight motions leave the flag alone.
TEST(SpellTemplateTest, IsStraightClearsPenetrationOfOtherMotions) {
  const struct {
    M type;
    bool straight, penetrateAfter;
  } cases[] = {{M::Missile, false, false},
               {M::Chain, false, false},
               {M::Straight, true, true},
               {M::Yoyo, true, true},
               {M::Rebound, true, true}};
  for (const auto& c : cases) {
    SpellTemplate s;
    s.MType = c.type;
    s.StraightPenetrate = true;
    SCOPED_TRACE(static_cast<int>(c.type));
    // Has to run before the next check, because this call is what clears the flag. A Missile
    // enters with StraightPenetrate true and leaves with false.
    EXPECT_EQ(s.IsStraight(), c.straight);
    EXPECT_EQ(s.StraightPenetrate, c.penetrateAfter);
  }
}

// Strip and distance overlap without matching: Circle counts as a strip but has no distance, while
// LineToTarget and LineToStart have a distance but are no strip.
TEST(SpellTemplateTest, ShapePredicates) {
  const struct {
    S shape;
    bool fan, strip, distance;
  } cases[] = {
      {S::Round, false, false, false},
      {S::Fan, true, false, false},
      {S::Strip, false, true, true},
      {S::StripRay, false, true, true},
      {S::StripRayTouchEnd, false, true, true},
      {S::LineToTarget, false, false, true},
      {S::Circle, false, true, false},
      {S::LineToStart, false, false, true},
      {S::RectStrip, false, true, true},
      {S::RectStripRay, false, true, true},
      {S::WideStrip, false, true, true},
  };
  for (const auto& c : cases) {
    SpellTemplate s;
    s.BodyShape = c.shape;
    SCOPED_TRACE(static_cast<int>(c.shape));
    EXPECT_EQ(s.IsShapeFan(), c.fan);
    EXPECT_EQ(s.IsShapeStrip(), c.strip);
    EXPECT_EQ(s.IsShapeDistance(), c.distance);
  }
}

TEST(SpellTemplateTest, ValuePredicatesAndDefaults) {
  SpellTemplate s;
  EXPECT_EQ(s.MType, M::Straight);
  EXPECT_EQ(s.LifeTimeMS, 1000);
  EXPECT_EQ(s.MSpeed_MIN, -100.0f);
  EXPECT_TRUE(s.FirstHitEnabled);
  // ASSERT stops the test here on null, before anything below relies on the property objects.
  ASSERT_NE(s.Properties, nullptr);
  ASSERT_NE(s.TargetProperties, nullptr);
  EXPECT_NE(dynamic_cast<Instance::SimpleTargetProperties*>(s.TargetProperties.get()), nullptr);
  EXPECT_FALSE(s.IsParabolaHeight());
  EXPECT_FALSE(s.IsHitInterval());
  EXPECT_FALSE(s.IsCustomTargetSelect());
  // A negative height still counts as a parabola, unlike the hit interval below, which must be
  // above zero: 1 passes, -5 does not.
  s.ParabolaHeight = -1;
  s.HitIntervalMS = 1;
  s.SeekingExpectTarget = SpellTemplate::SeekingExpect::CustomTargetSelect;
  EXPECT_TRUE(s.IsParabolaHeight());
  EXPECT_TRUE(s.IsHitInterval());
  EXPECT_TRUE(s.IsCustomTargetSelect());
  s.HitIntervalMS = -5;
  EXPECT_FALSE(s.IsHitInterval());
}

// Custom target selection can come from either of two fields: the position type (TARGET_SELECT,
// SCENE_POS) or the seeking expectation. The last row shows the second way, with a position type
// that says no by itself.
TEST(SpellTemplateTest, LaunchRecordPredicates) {
  using P = LaunchSpell::PosType;
  const struct {
    P type;
    SpellTemplate::SeekingExpect expect;
    bool multi, direction, custom;
  } cases[] = {
      {P::POS_TYPE_DEFAULT_SINGLE, SpellTemplate::SeekingExpect::Random, false, false, false},
      {P::POS_TYPE_CYCLE, SpellTemplate::SeekingExpect::Random, true, false, false},
      {P::POS_TYPE_TARGET_SELECT, SpellTemplate::SeekingExpect::Random, true, false, true},
      {P::POS_TYPE_LAUNCHER_DIRECTION, SpellTemplate::SeekingExpect::Nearest, true, true, false},
      {P::POS_TYPE_SCENE_POS, SpellTemplate::SeekingExpect::Random, true, false, true},
      {P::POS_TYPE_DEFAULT_SINGLE, SpellTemplate::SeekingExpect::CustomTargetSelect, false, false,
       true},
  };
  for (const auto& c : cases) {
    LaunchSpell l;
    l.PType = c.type;
    l.SeekingTargetExpect = c.expect;
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(l.MultiLaunch(), c.multi);
    EXPECT_EQ(l.IsLauncherDirection(), c.direction);
    EXPECT_EQ(l.IsCustomTargetSelect(), c.custom);
  }
  // An untouched record, read only for its defaults.
  LaunchSpell d;
  EXPECT_EQ(d.LaunchPercent, 100.0f);
  EXPECT_EQ(d.Count, 1);
  EXPECT_TRUE(d.FromUnitBody);
  EXPECT_EQ(d.SeekingTargetRange, 10.0f);
  ASSERT_NE(d.TargetProperties, nullptr);
}

TEST(SpellTemplateTest, TextForms) {
  EXPECT_EQ(testing::SampleSpellTemplate()->ToString(), "Bolt(3001)");
  EXPECT_EQ(testing::SampleSpellKeyFrame()->ToString(), "Frame: @200");
  // The expected text is not ASCII, so the encoding of this source has to agree with the bytes
  // ToString produces.
  EXPECT_EQ(testing::SampleLaunchSpell()->ToString(), "触发法术:3001 数量:4");
}

// The inequalities compare references, not contents: a shallow copy would share these objects, and
// an edit to the clone would then reach the source.
TEST(SpellTemplateTest, CloneSharesNothingAndKeepsLaunchSerials) {
  auto src = testing::FullSpellTemplate();
  auto copy = src->CloneSpellTemplate();
  EXPECT_NE(copy->HitIntervalKeyFrame, src->HitIntervalKeyFrame);
  EXPECT_NE(copy->TargetEffects, src->TargetEffects);
  EXPECT_NE(copy->Properties, src->Properties);
  EXPECT_NE(copy->TargetProperties, src->TargetProperties);
  // A deep copy could easily hand the nested launch record a new serial number; it has to come
  // through as 1231.
  EXPECT_EQ(copy->HitIntervalKeyFrame->Spell->SerialNumber(), 1231u);
  EXPECT_EQ(copy->EditorPath(), "spells/bolt");
  // A null list clones to null, not to an empty list.
  EXPECT_EQ(SpellTemplate::KeyFrame::CloneList(nullptr), nullptr);
}

// A missing TargetProperties raises an exception in both directions, so it cannot be quietly left
// out of the encoded data.
TEST(SpellTemplateTest, NoneTargetPropertiesIsRefusedNotSkipped) {
  auto launch = testing::SampleLaunchSpell();
  launch->TargetProperties = nullptr;
  EXPECT_THROW(testing::EncodeExt(launch), CommonLang::InvalidOperationException);
  auto reader = New<SpellTemplate>();
  reader->TargetProperties = nullptr;
  // The bytes come from a complete sample, so the refusal is due to the reader alone: it needs its
  // TargetProperties in place before decoding starts.
  EXPECT_THROW(testing::DecodeBody(testing::EncodeBody(*testing::SampleSpellTemplate()), *reader),
               CommonLang::InvalidOperationException);
}

}  // namespace
}  // namespace CommonAI::Zone
