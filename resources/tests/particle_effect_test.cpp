// The pooled UI effect on its own: systems and materials collected once,
// delayed systems held back for their delay in frame time, stop with
// children, the layer canvas, and nothing at all once destroyed.

#include <gtest/gtest.h>

#include <memory>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/particle_effect.h"
#include "resources/resources_components.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::ParticleSystem;
using Platform::Engine::SceneObject;
using Tools::Pool::ParticleEffect;

// A power of two, so summed frame times stay exact in float: four frames make exactly 0.125 s,
// which lets the delay test name the very frame on which the wait ends.
constexpr float kEffectFrame = 1.0f / 32;

// Builds one chain of three objects, Fx, Spark and Smoke, whose particle systems are delayed by 0,
// 0.25 and 0.125 s. As the delay at the end of the chain is not the longest, a test can tell "the
// last one counts" from "the longest one counts".
class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffectTest() {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterResourcesComponents(runtime.Registry());
    root = runtime.CreateObject("Fx");
    rootSystem = AddSystem(*root, 0);
    Handle<SceneObject> child = runtime.CreateObject("Spark", &root->GetTransform());
    childSystem = AddSystem(*child, 0.25f);
    Handle<SceneObject> hidden = runtime.CreateObject("Smoke", &child->GetTransform());
    // Deactivated before its system is added, so the system sits on an inactive object from the
    // start.
    hidden->SetActive(false);
    hiddenSystem = AddSystem(*hidden, 0.125f);
    effect = root->AddComponent<ParticleEffect>();
  }

  // A system with a renderer drawing with one shared material.
  Handle<ParticleSystem> AddSystem(SceneObject& object, float delay) {
    Handle<ParticleSystem> system = object.AddComponent<ParticleSystem>();
    system->SetStartDelayMultiplier(delay);
    object.AddComponent<Platform::Engine::ParticleSystemRenderer>()->SetSharedMaterial(shared);
    return system;
  }

  Platform::Engine::Runtime runtime;
  std::shared_ptr<Platform::Engine::Material> shared =
      std::make_shared<Platform::Engine::Material>(nullptr, "Mask");
  Handle<SceneObject> root;
  Handle<ParticleSystem> rootSystem, childSystem, hiddenSystem;
  Handle<ParticleEffect> effect;
};

TEST_F(ParticleEffectTest, MaskCollectsEverySystemAndEachOwnMaterialOnce) {
  effect->SetParticleMask("Boom", nullptr);
  EXPECT_EQ(effect->EffectName, "Boom");
  ASSERT_EQ(effect->particleSystemList.size(), 3u);
  // Index 2 is the deepest object: the search takes in inactive objects and lists this one last.
  EXPECT_EQ(effect->particleSystemList[2], hiddenSystem);
  // Each renderer's own copy, added once however often the mask is set.
  effect->SetParticleMask("Boom", nullptr);
  // The three renderers were given one shared material, yet three entries are expected, because
  // each renderer contributes its own instance. Setting the mask twice must not make six.
  ASSERT_EQ(effect->maskMaterialList.size(), 3u);
  EXPECT_EQ(effect->maskMaterialList[0], rootSystem->GetRenderer()->GetMaterial());
  EXPECT_NE(effect->maskMaterialList[0], shared);
}

TEST_F(ParticleEffectTest, DelayedSystemsWaitTheirDelayInFrameTime) {
  effect->SetParticleMask("Boom", nullptr);
  effect->Play(nullptr, true);
  EXPECT_EQ(rootSystem->PlayCount(), 1);
  EXPECT_TRUE(childSystem->IsPlaying());
  EXPECT_TRUE(hiddenSystem->IsPlaying());  // inactive children play too
  // The last delayed system's multiplier stands.
  EXPECT_FLOAT_EQ(effect->DelayTime(), 0.125f);
  EXPECT_FALSE(childSystem->GetSceneObject().ActiveSelf());
  runtime.Step(kEffectFrame);  // first frame: Start, then one Update
  runtime.Step(kEffectFrame);
  runtime.Step(kEffectFrame);
  // Three frames make 0.09375 s, still short of 0.125 s; the fourth reaches it exactly. One timer
  // serves the whole effect, so Spark comes on together with Smoke although its own multiplier is
  // 0.25.
  EXPECT_FALSE(childSystem->GetSceneObject().ActiveSelf());
  runtime.Step(kEffectFrame);
  EXPECT_TRUE(childSystem->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(hiddenSystem->GetSceneObject().ActiveSelf());
  EXPECT_EQ(effect->DelayTime(), 0);

  effect->Play(nullptr, false);
  EXPECT_EQ(effect->DelayTime(), 0);
  EXPECT_EQ(rootSystem->PlayCount(), 2);
  effect->Stop();
  EXPECT_FALSE(childSystem->IsPlaying());
}

TEST_F(ParticleEffectTest, NothingWithoutSystemsOrOnceDestroyed) {
  effect->Play(nullptr, true);  // the list is empty before the mask is set
  EXPECT_EQ(rootSystem->PlayCount(), 0);
  effect->SetParticleMask("Boom", nullptr);
  effect->SetIsDestroy(true);
  // The mask was set before the flag, so the zero counts below are owed to the destroyed state and
  // not to a mask that was never set, as in the first call.
  effect->Play(nullptr, false);
  effect->Stop();
  EXPECT_EQ(rootSystem->PlayCount(), 0);
  EXPECT_EQ(rootSystem->StopCount(), 0);
}

TEST_F(ParticleEffectTest, BelongsToTheCanvasOfTheNearestLayer) {
  // Without a canvas above it the effect answers null, and this miss is not kept: the same effect
  // finds one after it is moved under the panel.
  EXPECT_EQ(effect->BelongToCanvas(), nullptr);
  Handle<SceneObject> top = runtime.CreateUIObject("TopLayer");
  Handle<SceneObject> middle = runtime.CreateUIObject("MiddleLayer", &top->GetTransform());
  auto topCanvas = top->AddComponent<Platform::Engine::Canvas>();
  auto middleCanvas = middle->AddComponent<Platform::Engine::Canvas>();
  Handle<SceneObject> panel = runtime.CreateUIObject("Panel", &middle->GetTransform());
  root->GetTransform().SetParent(&panel->GetTransform());
  // The search climbs from Fx through Panel, so it meets the canvas of MiddleLayer before that of
  // TopLayer.
  EXPECT_EQ(effect->BelongToCanvas(), middleCanvas.Get());
  // Kept once found.
  root->GetTransform().SetParent(&top->GetTransform());
  EXPECT_EQ(effect->BelongToCanvas(), middleCanvas.Get());
}

}  // namespace
