// The effect stand-ins on a stepped clock: particle passes, delay, speed
// and live particles; animator states, normalised time and restart; line
// renderers and timelines from described templates.

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"

namespace {

using namespace Platform::Engine;

// Builds objects from JSON templates, steps the runtime a counted number of frames and compares
// the state reached with hand-worked values. SetUp registers the component types that the
// templates name, Build turns a template into an object, and Run moves the clock. A frame is 1/32
// s, which a binary float holds exactly, so times can be compared with EXPECT_EQ: 8 frames are
// exactly 0.25 s.
constexpr float kFxStep = 1.0f / 32;

class EngineEffectRenderTest : public ::testing::Test {
 protected:
  // The templates refer to components by type name, so the registry must know them before the
  // first Build.
  void SetUp() override { RegisterEffectRenderComponents(mRuntime.Registry()); }
  Handle<SceneObject> Build(const char* json) { return BuildObject(mRuntime, ParseObjectTemplate(json)); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) mRuntime.Step(kFxStep);
  }
  Runtime mRuntime;
};

TEST_F(EngineEffectRenderTest, ParticlePassesDelayAndLiveParticles) {
  struct Case {
    const char* name;
    const char* params;
    int frames;
    bool playing;
    int32_t live;
  };
  // Frames / 32 gives the seconds. The one-shot runs 1.25 s: its 1 s pass emitted 8 particles, and
  // with a life of 2 s they outlast it, so the system has stopped but still counts 8. The looping
  // one settles at 8 per second × 0.5 s = 4. The delayed one is looked at just as its 0.5 s are
  // up. At speed 2, 20 frames make 1.25 s of its own clock. The last would reach 32 but for its
  // limit of 5.
  const Case cases[] = {
      {"one-shot ends its pass", R"({"duration": 1, "loop": false, "emissionRate": 8, "startLifetime": 2})", 40, false, 8},
      {"looping runs on", R"({"duration": 1, "loop": true, "emissionRate": 8, "startLifetime": 0.5})", 64, true, 4},
      {"delay holds emission back", R"({"duration": 1, "startDelay": 0.5, "emissionRate": 8, "startLifetime": 2})", 16, true, 0},
      {"speed 2 doubles the clock", R"({"duration": 1, "loop": false, "simulationSpeed": 2, "emissionRate": 8, "startLifetime": 4})", 20, false, 8},
      {"cap", R"({"duration": 4, "emissionRate": 32, "maxParticles": 5})", 32, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto obj = Build((std::string(R"({"name": "P", "components": [{"type": "ParticleSystem", "params": )") +
                            c.params + "}]}").c_str());
    const auto system = obj->GetComponent<ParticleSystem>();
    system->Play();
    Run(c.frames);
    EXPECT_EQ(system->IsPlaying(), c.playing);
    EXPECT_EQ(system->GetParticleCount(), c.live);
    // Removes the system at once, so the next case steps without it.
    mRuntime.DestroyImmediate(obj.Get());
  }
  const auto obj = Build(R"({"name": "P", "components": [{"type": "ParticleSystem"}]})");
  const auto system = obj->GetComponent<ParticleSystem>();
  // The second value is the life left in seconds. The second particle has none, so just the first
  // is handed back.
  std::vector<Particle> particles = {{{1, 2, 3}, 0.5f, 1}, {{0, 0, 0}, 0, 1}};
  system->SetParticles(particles, 2);
  ASSERT_EQ(system->GetParticles(particles), 1);
  EXPECT_EQ(particles[0].position.y, 2);
  Run(17);  // 0.53 s: its life is over
  EXPECT_EQ(system->GetParticleCount(), 0);
}

TEST_F(EngineEffectRenderTest, AnimatorControllerNormalisedTimeAndRestart) {
  const auto obj = Build(R"({"name": "A", "components": [{"type": "Animator", "params": {"controller": "Ctrl",
      "states": [{"name": "Hit", "length": 0.5}, {"name": "Glow", "length": 1}, {"name": "Up", "length": 2, "layer": 1}]}}]})");
  const auto animator = obj->GetComponent<Animator>();
  ASSERT_NE(animator->GetController(), nullptr);
  EXPECT_EQ(animator->GetController()->name, "Ctrl");
  ASSERT_EQ(animator->GetController()->animationClips.size(), 3u);
  EXPECT_EQ(animator->GetController()->animationClips[1]->length, 1);
  // The first state of each layer plays without a call to Play. After 0.25 s Hit stands at 0.25 /
  // 0.5 and Up at 0.25 / 2.
  Run(8);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.125f);
  Run(16);
  // 24 frames are 0.75 s, and 0.75 / 0.5 = 1.5: normalised time counts on past 1 and does not
  // wrap.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
  animator->Play(Animator::StringToHash("Hit"), 0, 0);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  // The copy shares the controller: the two pointers are equal.
  const auto copy = mRuntime.Instantiate(*obj);
  EXPECT_EQ(copy->GetComponent<Animator>()->GetController(), animator->GetController());
}

TEST_F(EngineEffectRenderTest, LineRendererAndTimelineFromTemplates) {
  const auto obj = Build(R"({"name": "L", "components": [
      {"type": "LineRenderer", "params": {"positions": [[0, 0, 0], [1, 1, 0]], "width": 0.5,
                                          "materials": [{"name": "Beam", "texture": ["BeamTex", 8, 4]}]}},
      {"type": "PlayableDirector", "params": {"timeline": ["Seq", 500]}}]})");
  const auto line = obj->GetComponent<LineRenderer>();
  EXPECT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetWidth(), 0.5f);
  ASSERT_EQ(line->GetSharedMaterials().size(), 1u);
  EXPECT_EQ(line->GetSharedMaterials()[0]->GetMainTexture()->GetName(), "BeamTex");
  const auto director = obj->GetComponent<PlayableDirector>();
  ASSERT_NE(director->GetPlayableAsset(), nullptr);
  director->Play();
  // The timeline's 500 is in milliseconds: 8 frames reach half of it, and 16 frames reach its end,
  // where the director pauses by itself.
  Run(8);
  EXPECT_EQ(director->GetTime(), 0.25);
  Run(8);
  EXPECT_EQ(director->GetState(), PlayableDirector::PlayState::Paused);
  // A position with one number in place of three is refused while the object is being built.
  EXPECT_THROW(Build(R"({"name": "B", "components": [{"type": "LineRenderer", "params": {"positions": [[0]]}}]})"),
               SceneDescriptionException);
}

}  // namespace
