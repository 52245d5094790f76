/*
 * Drives render spells through the mirrored zone spells they follow and checks placement, facing,
 * pausing and pooling. A test enters a zone spell, shows it, then usually calls ForceSyncPos; the
 * target position, angle, scale and depth are updated within that call, while the object's own
 * position glides there as the engine steps. Pause tests raise the global signals instead of
 * touching the spell. The spell pool, the Back object and the warm-up hook are process-wide, so
 * they have to be cleared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_view/tests/spells/render_spell_fixture.h"
#include "battle_view/unit_de.h"

namespace RenderSpellTesting {
namespace {

using RenderSpellTest = RenderSpellWorld;

// Euler angles come back in [0, 360).
::testing::AssertionResult SameAngle(float a, float b) {
  // The remainder lies in [-180, 180], so angles a whole turn apart compare equal: 210 against
  // -150 differs by 360 and gives 0.
  const float d = std::remainder(a - b, 360.0f);
  if (std::fabs(d) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

// An offset of 10 comes out as 0.6. At direction 0 the sine would wipe it out, yet the full 0.6 is
// expected; at 0.3 a Binding spell gets 0.6 x 0.2955, about 0.177.
TEST_F(RenderSpellTest, HeightOffsetIsFullAtRightAnglesAndOnShellsElseScaledBySine) {
  struct Case {
    Motion kind;
    float direction;
    float expected;
  };
  const Case cases[] = {
      {Motion::Binding, 0.0f, 0.6f},
      {Motion::Binding, 0.3f, 0.6f * std::sin(0.3f)},
      {Motion::Binding, -0.3f, 0.6f * std::sin(0.3f)},  // the size, whatever the side
      {Motion::Cannon, 0.3f, 0.6f},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    // Each case needs its own template ID: Enter registers a template only if its ID is not known
    // yet, so a reused ID would leave the earlier case's motion registered.
    auto zoneSpell = Enter(id, Template(c.kind, 10, 0, static_cast<int32_t>(id)), 1, 2, 5, c.direction);
    ++id;
    ASSERT_NE(zoneSpell, nullptr);
    zoneSpell->Direction(c.direction);
    NormalRenderSpell* spell = ShowNormal(*zoneSpell);
    ASSERT_NE(spell, nullptr);
    // Read without any sync, so the offset must already be set by Show.
    EXPECT_NEAR(spell->yOffset, c.expected, 1e-6f);
  }
}

TEST_F(RenderSpellTest, WidthOffsetTakesTheRadiusOnlyWithSameDirection) {
  for (const bool same : {false, true}) {
    auto t = Template(Motion::Binding, 0, 2, same ? 21 : 22);
    t->SameDirection = same;
    auto zoneSpell = Enter(same ? 21 : 22, t, 1, 2, 0, 0);
    NormalRenderSpell* spell = ShowNormal(*zoneSpell);
    ASSERT_NE(spell, nullptr);
    // Without SameDirection the width of 2 gives 2 x 0.04 = 0.08; with it, the spell's radius is
    // added before scaling.
    const float w = 2 + (same ? zoneSpell->RadiusSize() : 0);
    EXPECT_FLOAT_EQ(spell->xOffset, w * 0.04f) << same;
  }
}

TEST_F(RenderSpellTest, ShellKeepsItsStartAngleForThreeSyncsThenFollowsItsFlight) {
  struct Case {
    float direction;  // 0 faces right, pi left
    float sign;
  };
  // The sign also picks the template and spell ID, which keeps the two flights apart.
  for (const Case c : {Case{0, 1}, Case{kPi, -1}}) {
    SCOPED_TRACE(c.direction);
    auto t = Template(Motion::Cannon, 0, 0, c.sign > 0 ? 31 : 32);
    t->StartAngle = 0.5f;
    t->OffsettAngle = 0.1f;
    auto zoneSpell = Enter(c.sign > 0 ? 31 : 32, t, 0, 0, 0, c.direction);
    zoneSpell->Direction(c.direction);
    NormalRenderSpell* spell = ShowNormal(*zoneSpell);
    ASSERT_NE(spell, nullptr);
    // The first three points lie on a straight 45 degree line, which differs from the start angle
    // of about 28.65 degrees, so following the flight too early would show. The last two steps
    // have different slopes, so a stale direction would show as well.
    const float points[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 6}};
    std::vector<float> degrees;
    for (const auto& p : points) {
      zoneSpell->ForceSyncPos(p[0], p[1]);
      degrees.push_back(spell->degree);
      EXPECT_TRUE(SameAngle(spell->GetTransform().GetLocalEulerAngles().z, spell->degree));
    }
    // The start angle is mirrored by negation for a spell facing left, and the offset angle has no
    // part in it yet.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(degrees[i], c.sign * 0.5f * kDeg, 1e-3f) << i;
    // From (3, 3) to (4, 5), then from (4, 5) to (6, 6).
    const float fourth = c.sign > 0 ? std::atan2(2.0f, 1.0f) + 0.1f : std::atan2(-2.0f, -1.0f) - 0.1f;
    // Facing left, both deltas are negated and the offset is subtracted. The step (2, 1) gives
    // about 32.3 degrees facing right and -159.2 facing left.
    const float fifth = c.sign > 0 ? std::atan2(1.0f, 2.0f) + 0.1f : std::atan2(-1.0f, -2.0f) - 0.1f;
    EXPECT_NEAR(degrees[3], fourth * kDeg, 1e-3f);
    EXPECT_NEAR(degrees[4], fifth * kDeg, 1e-3f);
  }
}

// The half turn keeps the result within -180 to 180: 30 becomes -150 and -30 becomes 150. The
// degree field turns in all three cases; SameDirection decides whether the transform's rotation
// takes it over.
TEST_F(RenderSpellTest, LeftFacingTurnsTheAngleHalfWayRoundOnlyWithSameDirection) {
  struct Case {
    float launchDegree;
    bool same;
    float expectedDegree;
    float expectedEulerZ;
  };
  const Case cases[] = {
      {30, true, -150, -150},
      {-30, true, 150, 150},
      {30, false, -150, 0},  // mirrored only: the angles stay
  };
  uint32_t id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.launchDegree << " same " << c.same);
    auto t = Template(Motion::Yoyo, 0, 0, static_cast<int32_t>(id));
    t->SameDirection = c.same;
    auto zoneSpell = Enter(id, t, 5, 5, 0, c.launchDegree / kDeg);
    ++id;
    // Guards the setup: the expected degrees derive from the launch direction, which has to
    // survive the change of facing below.
    ASSERT_NEAR(zoneSpell->FlyTypeLaunchDirection() * kDeg, c.launchDegree, 1e-3f);
    zoneSpell->Direction(kPi);  // the spell now faces left
    NormalRenderSpell* spell = ShowNormal(*zoneSpell);
    ASSERT_NE(spell, nullptr);
    ASSERT_EQ(spell->Face(), FaceToEnum::Left);
    // A scale other than 1 shows that mirroring flips the sign of x and keeps its size.
    spell->GetTransform().SetLocalScale({2, 2, 2});
    zoneSpell->ForceSyncPos(6, 5);
    EXPECT_NEAR(spell->degree, c.expectedDegree, 1e-3f);
    EXPECT_TRUE(SameAngle(spell->GetTransform().GetLocalEulerAngles().z, c.expectedEulerZ));
    EXPECT_FLOAT_EQ(spell->GetTransform().GetLocalScale().x, -2);
  }
}

TEST_F(RenderSpellTest, RightFacingUndoesAMirror) {
  auto zoneSpell = Enter(50, Template(Motion::Binding), 5, 5, 0, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  // Starts from a mirrored object, since a spell that was never mirrored would pass even if facing
  // right did nothing.
  spell->GetTransform().SetLocalScale({-2, 2, 2});
  zoneSpell->ForceSyncPos(6, 5);
  EXPECT_FLOAT_EQ(spell->GetTransform().GetLocalScale().x, 2);
  EXPECT_FLOAT_EQ(spell->degree, 0);
}

TEST_F(RenderSpellTest, SpellWithoutFileFollowsSyncsByGlides) {
  // A height offset of 10 at direction 0 yields the full yOffset of 0.6 used in the target below.
  auto t = Template(Motion::Binding, 10);
  auto zoneSpell = Enter(60, t, 1, 2, 5, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->SpellAnimation(), nullptr);
  EXPECT_EQ(spell->GetSceneObject().GetName(), "Spell_60");
  const Vector3 start = spell->GetTransform().GetPosition();

  zoneSpell->ForceSyncPos(3, 4);
  // x + xOffset; y + yOffset + height x 0.04.
  const Vector3 target{3 + spell->xOffset, 4 + 0.6f + zoneSpell->Z() * 0.04f, 0};
  // The position field holds the glide's target and jumps at once; the transform stays at its
  // start until the engine steps.
  EXPECT_FLOAT_EQ(spell->position.x, target.x);
  EXPECT_FLOAT_EQ(spell->position.y, target.y);
  ASSERT_NE(spell->moveTween, nullptr);
  EXPECT_EQ(spell->GetTransform().GetPosition(), start);

  Step();  // part of the way
  const Vector3 halfway = spell->GetTransform().GetPosition();
  EXPECT_GT(halfway.x, start.x);
  EXPECT_LT(halfway.x, target.x);

  // A new sync kills the glide and starts from where the object is.
  zoneSpell->ForceSyncPos(5, 4);
  EXPECT_EQ(spell->GetTransform().GetPosition(), halfway);
  // Four frames of 1/64 second, 0.0625 in total, are enough for the glide to finish, while the
  // single frame above was not.
  Step(4);
  EXPECT_NEAR(spell->GetTransform().GetPosition().x, 5 + spell->xOffset, 1e-5f);
  EXPECT_EQ(spell->moveTween, nullptr);  // dropped on completion

  // A sync to where the object already is starts no glide.
  zoneSpell->ForceSyncPos(5, 4);
  EXPECT_EQ(spell->moveTween, nullptr);
}

TEST_F(RenderSpellTest, MapSpellMakesItsOwnObjectAndReadsTheViewsDepth) {
  // Weighting x by 100 makes both arguments and their order visible: (3, 4) gives 304, where the
  // view's default rule would give 4.
  view->depth = [](float x, float y) { return x * 100 + y; };
  auto zoneSpell = Enter(70, Template(Motion::Binding), 1, 2, 0, 0);
  MapRenderSpell* spell = ShowMap(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->mapBattleObj, view);
  EXPECT_EQ(spell->GetTransform().GetParent().Get(), view->TransUnits.Get());
  zoneSpell->ForceSyncPos(3, 4);
  EXPECT_FLOAT_EQ(spell->z, 304);
  // Showing a map spell leaves nothing in the normal spells' pool.
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 0u);
}

TEST_F(RenderSpellTest, RemovalSignalActsOnlyOnItsOwnSpell) {
  auto zoneA = Enter(80, Template(Motion::Binding), 1, 1, 0, 0);
  auto zoneB = Enter(81, Template(Motion::Binding, 0, 0, 78), 2, 2, 0, 0);
  NormalRenderSpell* a = ShowNormal(*zoneA);
  NormalRenderSpell* b = ShowNormal(*zoneB);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Puts B in mid-glide, so that a removal reaching the wrong spell would show as a stopped tween.
  zoneB->ForceSyncPos(4, 4);
  ASSERT_NE(b->moveTween, nullptr);
  const Ref<SpellDE> deB = b->SpellDE();

  view->RemoveRenderSpell(*zoneA);

  EXPECT_EQ(a->SpellDE(), nullptr);
  // A removed spell is parked under Back, out of the view's unit node, and waits in the pool.
  EXPECT_EQ(a->GetTransform().GetParent().Get(), &back->GetTransform());
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 1u);
  EXPECT_EQ(b->SpellDE(), deB);
  EXPECT_TRUE(b->IsValid());
  ASSERT_NE(b->moveTween, nullptr);
  EXPECT_TRUE(b->moveTween->IsPlaying());
  // B still follows its syncs.
  zoneB->ForceSyncPos(6, 4);
  EXPECT_FLOAT_EQ(b->position.x, 6 + b->xOffset);
}

TEST_F(RenderSpellTest, FeaturePauseOutlastsTheBattlePauseSignal) {
  auto zoneSpell = Enter(90, Template(Motion::Binding), 1, 1, 0, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  EXPECT_FALSE(spell->IsSpellPause());  // starts unpaused

  // The two pauses overlap on purpose: the battle pause ends while the feature still runs, so the
  // spell may resume only at ExcFeatureOver. The last toggle shows that the battle pause works
  // alone again afterwards.
  SignalSlot::ExcBattlePauseEvent(true);
  EXPECT_TRUE(spell->IsSpellPause());
  SignalSlot::ExcFeatureStart(5);
  EXPECT_TRUE(spell->isFeaturePauseFrame);
  SignalSlot::ExcBattlePauseEvent(false);
  EXPECT_TRUE(spell->IsSpellPause());
  SignalSlot::ExcFeatureOver();
  EXPECT_FALSE(spell->IsSpellPause());
  SignalSlot::ExcBattlePauseEvent(true);
  EXPECT_TRUE(spell->IsSpellPause());
  SignalSlot::ExcBattlePauseEvent(false);
  EXPECT_FALSE(spell->IsSpellPause());
}

TEST_F(RenderSpellTest, FeatureOfTheLauncherItselfDoesNotPauseItsSpell) {
  auto zoneSpell = Enter(91, Template(Motion::Binding), 1, 1, 0, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  // The flag must be set before the signal, because the spell decides at the feature's start
  // whether to pause.
  spell->SpellDE()->unitDE = New<UnitDE>();
  spell->SpellDE()->unitDE->IsFeature = true;
  SignalSlot::ExcFeatureStart(5);
  EXPECT_FALSE(spell->IsSpellPause());
  EXPECT_FALSE(spell->isFeaturePauseFrame);
}

TEST_F(RenderSpellTest, PoolHandsBackThePutSpellAndWarmsSix) {
  NormalRenderSpell* made = NormalRenderSpell::Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSceneObject().GetName(), "NormalRenderSpell");
  EXPECT_EQ(made->GetTransform().GetParent().Get(), &back->GetTransform());
  NormalRenderSpell::Put(made);
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 1u);
  // Getting the same pointer back proves reuse, and the count falls to 0 because a spell in use is
  // not counted.
  EXPECT_EQ(NormalRenderSpell::Get(), made);
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 0u);

  // A shown, removed spell comes back reset for the next one.
  auto first = Enter(100, Template(Motion::Cannon), 1, 1, 0, 0);
  // Put back first, so that ShowNormal draws this very object and its reset can be followed.
  NormalRenderSpell::Put(made);
  NormalRenderSpell* shown = ShowNormal(*first);
  ASSERT_EQ(shown, made);
  first->ForceSyncPos(2, 2);
  // One sync leaves a flight count of 1, the leftover state that removal has to clear before the
  // next spell uses the object.
  EXPECT_EQ(shown->cannonFlyCount, 1);
  view->RemoveRenderSpell(*first);
  EXPECT_EQ(shown->cannonFlyCount, 0);
  EXPECT_EQ(shown->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  auto second = Enter(101, Template(Motion::Binding, 0, 0, 79), 1, 1, 0, 0);
  EXPECT_EQ(ShowNormal(*second), made);
  EXPECT_FALSE(made->IsSpellPause());

  // The host's warm-up, chained once however often the types register.
  int earlier = 0;
  // Must be set before the registrations, which wrap the hook they find. It captures a local by
  // reference, so it must not be called after this test; the fixture's TearDown clears it.
  BattleMain::PreloadViews = [&earlier] { ++earlier; };
  RegisterRenderSpellComponents(runtime.Registry());
  RegisterRenderSpellComponents(runtime.Registry());
  BattleMain::PreloadViews();
  EXPECT_EQ(earlier, 1);
  // The pool was empty, with its one spell on show, so all six come from the warm-up.
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 6u);
}

TEST_F(RenderSpellTest, PoolSkipsSpellsWhoseObjectWasDestroyed) {
  NormalRenderSpell* a = NormalRenderSpell::Get();
  // Taken before either is put back; otherwise the second Get would return the first spell again.
  NormalRenderSpell* b = NormalRenderSpell::Get();
  NormalRenderSpell::Put(a);
  NormalRenderSpell::Put(b);
  // Destroys the object at once, while its spell is still pooled, so Get must pass over the dead
  // entry without an engine step in between.
  runtime.DestroyImmediate(&a->GetSceneObject());
  EXPECT_EQ(NormalRenderSpell::Get(), b);
}

// The warm-up is process-wide; a host scene on an engine without the
// render spell types must still set up.
TEST(RenderSpellPoolTest, WarmUpOnAnEngineWithoutTheTypeMakesNothing) {
  // A plain runtime with no render spell types registered, which is why this test does not use the
  // fixture.
  Platform::Engine::Runtime runtime;
  BattleMain::Back = runtime.CreateObject("BattleBack");
  EXPECT_NO_THROW(NormalRenderSpell::Preload());
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 0u);
  EXPECT_EQ(NormalRenderSpell::Get(), nullptr);
  // No fixture cleans up here, so the shared handle and the pool are reset by hand, before the
  // runtime that owns the object goes away.
  BattleMain::Back = nullptr;
  NormalRenderSpell::ResetForTests();
}

TEST_F(RenderSpellTest, FormationViewShowsAndRemovesThroughTheSpellPool) {
  auto zoneSpell = Enter(110, Template(Motion::Binding), 1, 1, 0, 0);
  const std::shared_ptr<SpellDE> de = view->AppendRenderSpell(*zoneSpell);
  ASSERT_NE(de, nullptr);
  // The view returns only the SpellDE, so the render spell is found by searching the unit node's
  // children for its owner.
  BaseRenderSpell* spell = SpellOf(de, *view->TransUnits);
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->BattleObject(), view);
  view->RemoveRenderSpell(*zoneSpell);
  EXPECT_EQ(NormalRenderSpell::PoolCount(), 1u);
  // The test still holds the SpellDE after removal; its sync callback must be empty, or later
  // syncs could move a spell that is back in the pool.
  EXPECT_FALSE(de->OnSyncPosAction);
}

}  // namespace
}  // namespace RenderSpellTesting
