// The particle kind (re-timing with and without a timeline director,
// pausing, sorting) and the line kind (Straight and FromTo links, their
// end effects).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_view/normal_battle_object.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_effect_line_animation.h"
#include "battle_view/spell_effect_particel_animation.h"
#include "battle_view/tests/effects/anim/effect_anim_fixture.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "zone/data/launch_effect.h"

namespace EffectAnimTesting {
namespace {

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LinkEffectType;
using Platform::Engine::PlayableDirector;
using Platform::Engine::Vector3;

// Drives the effects through an EffectAnimWorld, which loads them by file name, makes units and
// steps time. The particle tests act on the loaded effect directly. The link tests set the record
// with SetLinkEffect, give both units to SetLinkTarget, then call Update by hand, so one call is
// one frame of travel.
class SpellEffectKindsTest : public ::testing::Test {
 protected:
  // Both end effects carry the file name F_hit but are separate records, so Shown can tell which
  // end of the link produced an effect.
  static CommonLang::Ref<LaunchEffect> Link(LinkEffectType type, int32_t frames = 2) {
    auto link = CommonLang::New<LaunchEffect>();
    link->Name = "F_line";
    link->LinkEffectType = type;
    link->LinkFromUseFrameCount = frames;
    link->LineWidth = 2;
    link->TargetEffect = CommonLang::New<LaunchEffect>();
    link->TargetEffect->Name = "F_hit";
    link->LinkTargetEffect = CommonLang::New<LaunchEffect>();
    link->LinkTargetEffect->Name = "F_hit";
    return link;
  }
  // How many shown effects came from `record` so far.
  int Shown(const CommonLang::Ref<LaunchEffect>& record) const {
    // Counts pending effects by record, not by name. The link tests read the count before they
    // call w.Step(), so nothing has left the pending list by then.
    int count = 0;
    for (const auto& effect : w.view->effectObject->InsertList())
      if (effect != nullptr && effect->launchEffect == record) ++count;
    return count;
  }
  // The tolerance absorbs rounding in interpolated points.
  static void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
  }

  EffectAnimWorld w;
};

TEST_F(SpellEffectKindsTest, ParticlesWithoutDirectorAreRetimedFromTheirOwnSpeeds) {
  const auto fx = w.Load<SpellEffectParticelAnimation>("F_ps");
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->psList.size(), 2u);
  EXPECT_EQ(fx->ps, fx->psList[0]);
  EXPECT_EQ(fx->baseSpeeds, (std::vector<float>{2, 0.5f}));
  fx->SetTimeScale(3);
  fx->SetTimeScale(2);  // from the recorded speeds, not compounding
  // The recorded speeds 2 and 0.5 times the last scale give 4 and 1. Had the earlier scale of 3
  // been kept as the new base, the result would be 12 and 3.
  EXPECT_FLOAT_EQ(fx->psList[0]->GetSimulationSpeed(), 4);
  EXPECT_FLOAT_EQ(fx->psList[1]->GetSimulationSpeed(), 1);

  fx->Play();
  EXPECT_TRUE(fx->psList[1]->IsPlaying());
  w.Step(2);
  // The second system is the one measured, which shows that Play and Pause reach beyond the main
  // system in ps.
  const float held = fx->psList[1]->GetTime();
  fx->Pause(true);
  w.Step(3);
  EXPECT_FLOAT_EQ(fx->psList[1]->GetTime(), held);
  fx->Pause(false);
  w.Step();
  EXPECT_GT(fx->psList[1]->GetTime(), held);
}

TEST_F(SpellEffectKindsTest, ADirectorKeepsTheParticleSpeedsButRetimesTheTimeline) {
  const auto fx = w.Load<SpellEffectParticelAnimation>("F_psdir");
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->director);
  ASSERT_NE(fx->timeline, nullptr);
  EXPECT_FLOAT_EQ(fx->timelineLifeMS, 0.5f);
  ASSERT_TRUE(fx->timelineAnimator);
  // With a director no base speeds are recorded, so the scale of 2 below leaves the particle speed
  // at 1 and goes to the timeline animator instead.
  EXPECT_TRUE(fx->baseSpeeds.empty());
  fx->SetTimeScale(2);
  EXPECT_FLOAT_EQ(fx->ps->GetSimulationSpeed(), 1);
  EXPECT_FLOAT_EQ(fx->timelineAnimator->GetSpeed(), 2);
  EXPECT_FLOAT_EQ(fx->timelineSpeed, 2);

  // A director that has not started must not count as finished, or an effect could end before it
  // was played. The same holds for the paused state further down.
  EXPECT_FALSE(fx->updateDirector());
  fx->Play();
  EXPECT_EQ(fx->director->GetState(), PlayableDirector::PlayState::Playing);
  EXPECT_FALSE(fx->ps->IsPlaying()) << "the director plays the instance";
  fx->Pause(true);
  EXPECT_EQ(fx->director->GetState(), PlayableDirector::PlayState::Paused);
  EXPECT_FALSE(fx->updateDirector()) << "paused is not done";
  fx->Pause(false);
  EXPECT_EQ(fx->director->GetState(), PlayableDirector::PlayState::Playing);
  // Twenty steps cover the 0.5 s life as long as one step is longer than 0.025 s.
  w.Step(20);  // past its 0.5 s
  EXPECT_TRUE(fx->updateDirector());
}

TEST_F(SpellEffectKindsTest, ParticleSortingAddsToTheOtherRenderersEachTime) {
  const auto fx = w.Load<SpellEffectParticelAnimation>("F_ps");
  ASSERT_NE(fx, nullptr);
  const auto renderers = fx->Object()->GetComponentsInChildren<Platform::Engine::Renderer>(true);
  ASSERT_EQ(renderers.size(), 2u);
  // Gives the second renderer an order of its own, so that adding to it can be told from
  // overwriting it.
  renderers[1]->SetSortingOrder(2);
  fx->SetSortingOrder(40);
  fx->SetSortingOrder(40);
  EXPECT_EQ(fx->renderer->GetSortingOrder(), 40);
  // The main renderer is set to 40, but the other one grows with each call: 2 + 40 + 40 = 82.
  // Repeating the call with the same value is therefore not harmless for the child renderers.
  EXPECT_EQ(renderers[1]->GetSortingOrder(), 82);
}

TEST_F(SpellEffectKindsTest, AFromToLinkArrivesOnItsLastFrameAndShowsItsEndEffectOnce) {
  NormalRenderUnit* target = w.MakeUnit({1, 2, 0.5f});
  NormalRenderUnit* linked = w.MakeUnit({5, 6, 0.25f});
  const auto line = w.Load<SpellEffectLineAnimation>("F_line");
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->lineRenderer);
  EXPECT_EQ(line->lineRenderer->PositionCount(), 2);
  // The helper's default of two travel frames applies here, so the far end needs two Update calls
  // to arrive.
  const auto record = Link(LinkEffectType::FromTo);
  line->SetLinkEffect(record);
  EXPECT_TRUE(line->IsValid);
  EXPECT_FLOAT_EQ(line->lineRenderer->GetStartWidth(), 2 * NormalBattleObject::ScaleOffsetXY);
  line->SetLinkTarget(target, linked);
  const Vector3 start{1, 2, 0.5f};
  const Vector3 end{5, 6, 0.25f};
  // At first both points lie on the target unit: a FromTo line starts with no length and grows
  // towards the linked unit.
  ExpectNear(line->lineRenderer->GetPosition(0), start);
  ExpectNear(line->lineRenderer->GetPosition(1), start);
  EXPECT_EQ(Shown(record->TargetEffect), 1);
  // Setting the targets loads the counter from LinkFromUseFrameCount but does not use up a frame.
  EXPECT_EQ(line->remainMoveFrames, 2);

  line->Update();
  // One of two frames is half the way: (1 + 5) / 2 = 3, (2 + 6) / 2 = 4 and (0.5 + 0.25) / 2 =
  // 0.375.
  ExpectNear(line->lineRenderer->GetPosition(1), {3, 4, 0.375f});
  EXPECT_EQ(Shown(record->LinkTargetEffect), 0);
  target->GetTransform().SetPosition({0, 0, 0});  // the start stays while the end travels
  line->Update();
  // Compared exactly, without tolerance: the last frame must land on the linked unit's position,
  // with no rounding left over from the interpolation.
  EXPECT_EQ(line->lineRenderer->GetPosition(1), end);
  ExpectNear(line->lineRenderer->GetPosition(0), start);
  EXPECT_EQ(Shown(record->LinkTargetEffect), 1);

  // Arrived: both ends follow their units, no further end effect.
  linked->GetTransform().SetPosition({7, 7, 0});
  // Two more updates after arrival, so an end effect shown again on a later frame would raise the
  // counts checked below.
  line->Update();
  line->Update();
  ExpectNear(line->lineRenderer->GetPosition(0), {0, 0, 0});
  ExpectNear(line->lineRenderer->GetPosition(1), {7, 7, 0});
  EXPECT_EQ(Shown(record->LinkTargetEffect), 1);
  EXPECT_EQ(Shown(record->TargetEffect), 1);
}

TEST_F(SpellEffectKindsTest, AStraightLinkJoinsBothUnitsAtOnceAndFollowsThemUnlessPaused) {
  NormalRenderUnit* target = w.MakeUnit({1, 2, 0});
  NormalRenderUnit* linked = w.MakeUnit({5, 6, 0});
  const auto line = w.Load<SpellEffectLineAnimation>("F_line");
  ASSERT_NE(line, nullptr);
  const auto record = Link(LinkEffectType::Straight);
  line->SetLinkEffect(record);
  line->SetLinkTarget(target, linked);
  // No Update has run yet. A Straight link ignores the travel frames in the record and reaches the
  // linked unit inside SetLinkTarget, which also shows both end effects.
  ExpectNear(line->lineRenderer->GetPosition(1), {5, 6, 0});
  EXPECT_EQ(Shown(record->TargetEffect), 1);
  EXPECT_EQ(Shown(record->LinkTargetEffect), 1);

  linked->GetTransform().SetPosition({8, 9, 0});
  // The linked unit has already moved, so a paused line that still followed would read {8, 9, 0}
  // here instead of its old end.
  line->Pause(true);
  line->Update();
  ExpectNear(line->lineRenderer->GetPosition(1), {5, 6, 0});
  line->Pause(false);
  line->Update();
  ExpectNear(line->lineRenderer->GetPosition(1), {8, 9, 0});

  // The link unit gone: the far end falls back to the target unit.
  linked->GetSceneObject().GetRuntime().Destroy(&linked->GetSceneObject());
  // Destroy takes effect with the step, so the unit has to be gone before the line is updated
  // again.
  w.Step();
  line->Update();
  // This is the target unit's own place, so both ends of the line now meet there and it has no
  // length.
  ExpectNear(line->lineRenderer->GetPosition(1), {1, 2, 0});
}

}  // namespace
}  // namespace EffectAnimTesting
