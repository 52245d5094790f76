// The effect components on a stepped clock: when a pass ends, what the
// pass and time limits do for each kind, when the finished handler runs,
// and showing, hiding, sorting and time scaling.

#include <gtest/gtest.h>

#include "anim/effects/animator_effect_comp.h"
#include "anim/effects/effect_res_kinds.h"
#include "platform/engine/engine_log.h"
#include "anim/effects/line_effect_comp.h"
#include "anim/effects/particels_effect_comp.h"
#include "anim/tests/effects_fixture.h"
#include "game_utils/particels_order_set.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

namespace {

using EffectsTesting::EffectWorld;
using EffectsTesting::kStep;

using EffectComponentsTest = EffectWorld;

// Plays each row for ten seconds and records when the finished handler ran. Both limits are set
// after the play has started, so they must also act on a running pass.
TEST_F(EffectComponentsTest, PassAndLimitTable) {
  struct Case {
    const char* name;
    const char* file;
    AnimationTypeEnum kind;
    bool loop;
    // Zero means no limit, for the pass count as for the time.
    int32_t passLimit;
    float timeLimit;
    float stopsAt;  // seconds after the play; < 0: still playing at 10 s
  };
  // Particle loops check their life when a pass ends: with passes of 1 s and a life of 2.5, the
  // ends at 1 and 2 are too early, so it stops at 3. The animator's pass takes 0.5 s. Its pass
  // count works only beside a time limit: two passes end at 1 s, within the 5 allowed. A time
  // limit of 0.25 cuts the animator off in the middle of a pass.
  const Case cases[] = {
      {"particle once", "Fx_Once", AnimationTypeEnum::Particels, false, 0, 0, 1},
      {"particle loop, life 2.5 ends with the third pass", "Fx_Loop", AnimationTypeEnum::Particels, true, 0, 2.5f, 3},
      {"particle loop, two passes", "Fx_Loop", AnimationTypeEnum::Particels, true, 2, 0, 2},
      {"particle loop, no limit", "Fx_Loop", AnimationTypeEnum::Particels, true, 0, 0, -1},
      {"animator once", "Fx_Anim", AnimationTypeEnum::Animator, false, 0, 0, 0.5f},
      {"animator loop, count alone never stops", "Fx_Anim", AnimationTypeEnum::Animator, true, 2, 0, -1},
      {"animator loop, count with a time limit", "Fx_Anim", AnimationTypeEnum::Animator, true, 2, 5, 1},
      {"animator loop, time shorter than a pass", "Fx_Anim", AnimationTypeEnum::Animator, true, 2, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EffectCompHandle comp = Play(c.file, c.kind, c.loop);
    ASSERT_TRUE(comp);
    ASSERT_TRUE(comp->IsPlaying());
    comp->SetLifePlayCount(c.passLimit);
    comp->SetLifeTime(c.timeLimit);
    float finishedAt = -1;
    // Starts as true, so the later check passes only if the handler really ran and saw the
    // component already stopped.
    bool playingInside = true;
    int calls = 0;
    const float start = mRuntime.Time();
    // The handler refers to locals of this round; that holds because the component is destroyed
    // before the round ends.
    comp->SetPlayFinished([&](const EffectCompHandle& self) {
      ++calls;
      playingInside = self->IsPlaying();
      finishedAt = mRuntime.Time() - start;
    });
    Run(10);
    if (c.stopsAt < 0) {
      EXPECT_EQ(calls, 0);
      EXPECT_TRUE(comp->IsPlaying());
    } else {
      EXPECT_EQ(calls, 1);
      EXPECT_FALSE(playingInside);
      // Half a step of tolerance pins the end to one particular frame.
      EXPECT_NEAR(finishedAt, c.stopsAt, kStep / 2);
      EXPECT_FALSE(comp->IsPlaying());
    }
    // The handler stays set: a later stop calls it again.
    comp->StopAndClear();
    // A component that was still playing gets its first call here (0 + 1); one that had finished
    // gets its second (1 + 1).
    EXPECT_EQ(calls, c.stopsAt < 0 ? 1 : 2);
    // Stopping also gives the component up: after these frames the handle is empty.
    Run(0.25f);
    EXPECT_FALSE(comp);
  }
}

TEST_F(EffectComponentsTest, ParticleRenderSwitchAndTimeScale) {
  const EffectCompHandle comp = Play("Fx_Loop", AnimationTypeEnum::Particels, true);
  auto* particles = dynamic_cast<ParticelsEffectComp*>(comp.Get());
  ASSERT_NE(particles, nullptr);
  const auto& systems = particles->ParticelsParam()->particles;
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_EQ(particles->ParticelsParam()->totalTime, 1);
  // The scale multiplies each system's authored speed, here 1 and 0.5, giving 2 and 1. Going back
  // to 1 restores 0.5, so scales do not build up on one another.
  comp->SetTimeScale(2);
  EXPECT_EQ(systems[0]->GetSimulationSpeed(), 2);
  EXPECT_EQ(systems[1]->GetSimulationSpeed(), 1);
  comp->SetTimeScale(1);
  EXPECT_EQ(systems[1]->GetSimulationSpeed(), 0.5f);

  // Switches one renderer off by hand to tell two things apart: Play makes the object active again
  // but leaves this renderer off, while EnableRender(true) switches it on as well.
  systems[0]->GetRenderer()->SetEnabled(false);
  EXPECT_TRUE(comp->EnableRender(false));
  EXPECT_FALSE(comp->Object()->ActiveSelf());
  EXPECT_TRUE(comp->Play(false));
  EXPECT_TRUE(comp->Object()->ActiveSelf());
  EXPECT_FALSE(systems[0]->GetRenderer()->IsEnabled());
  EXPECT_TRUE(comp->EnableRender(true));
  EXPECT_TRUE(systems[0]->GetRenderer()->IsEnabled());

  comp->SetSortingOrder("MapSorting", 40);
  // Without an order set the value given is written to the renderer as it is.
  EXPECT_EQ(systems[1]->GetRenderer()->GetSortingOrder(), 40);
  EXPECT_EQ(systems[1]->GetRenderer()->GetSortingLayerName(), "MapSorting");
  Run(0.5f);
  EXPECT_GT(systems[0]->GetParticleCount(), 0);
}

// An effect authored with an order set (renderers at 50 and 52 over a
// base of 50) moves its renderers together, each keeping its distance
// from the base.
TEST_F(EffectComponentsTest, AnEffectWithAnOrderSetKeepsItsRenderersOffsets) {
  // Registered before the effect is played, so that the component named in its file can be made
  // when the object is built.
  mRuntime.Registry().Register<ParticelsOrderSet, Platform::Engine::Behaviour>("ParticelsOrderSet",
                                                                              "ParticelsOrderSet");
  const EffectCompHandle comp = Play("Fx_Ordered", AnimationTypeEnum::Particels, true);
  auto* particles = dynamic_cast<ParticelsEffectComp*>(comp.Get());
  ASSERT_NE(particles, nullptr);
  const auto& systems = particles->ParticelsParam()->particles;
  ASSERT_EQ(systems.size(), 2u);
  comp->SetSortingOrder("MapSorting", 40);
  // Each order becomes 40 plus its distance from the base: 50 gives 40 + 0 and 52 gives 40 + 2.
  EXPECT_EQ(systems[0]->GetRenderer()->GetSortingOrder(), 40);
  EXPECT_EQ(systems[1]->GetRenderer()->GetSortingOrder(), 42);
  EXPECT_EQ(systems[1]->GetRenderer()->GetSortingLayerName(), "MapSorting");
}

TEST_F(EffectComponentsTest, AnimatorClipsByNameAndLineEffects) {
  // Created before the play so that it catches the warnings of the animators.
  Platform::Engine::LogCapture log;
  const EffectCompHandle comp = Play("Fx_Anim", AnimationTypeEnum::Animator, true);
  auto* anim = dynamic_cast<AnimatorEffectComp*>(comp.Get());
  ASSERT_NE(anim, nullptr);
  const auto res = std::dynamic_pointer_cast<AnimatorEffectRes>(comp->Res());
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->animationTimeLength("Glow"), 0.5f);
  EXPECT_NE(res->GetClipHash("Glow"), 0);
  // A hash of 0 stands for an unknown clip name.
  EXPECT_EQ(res->GetClipHash("Nope"), 0);
  anim->Play(std::string("Glow"), true);
  EXPECT_TRUE(anim->IsPlaying());
  // The clip is started on the child animator too, which has no such state. That costs one warning
  // but does not keep the effect from playing.
  int warnings = 0;
  for (const std::string& line : log.Lines())
    if (line.find("Animator does not have a state named Glow") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);  // the child animator lacks it

  const EffectCompHandle line = Play("Fx_Line", AnimationTypeEnum::Line);
  ASSERT_TRUE(line);
  // A line effect accepts Play but does not count as playing afterwards, so IsPlaying says nothing
  // about whether it is shown.
  EXPECT_TRUE(line->Play(true));
  EXPECT_FALSE(line->IsPlaying());
  // The loaded line holds one use of its material and, with it, one of the texture.
  EXPECT_EQ(MaterialUses("Fx_Beam"), 1);
  EXPECT_EQ(TextureUses("Fx_Beam_Tex"), 1);
  // Hiding a line switches its renderer off, where a particle effect makes its whole object
  // inactive.
  EXPECT_TRUE(line->EnableRender(false));
  EXPECT_FALSE(line->Object()->GetComponent<Platform::Engine::LineRenderer>()->IsEnabled());
  const EffectCompHandle copy = line->Copy(mRoot.Get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(Uses("Fx_Line"), 1);  // a copy adds no use
}

}  // namespace
