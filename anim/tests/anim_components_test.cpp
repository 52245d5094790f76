// Every component of the folder is known to a scene once registered.

#include <gtest/gtest.h>

#include "anim/anim_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"

namespace {

TEST(AnimComponentsTest, TemplatesCanNameEachComponent) {
  Platform::Engine::Runtime runtime;
  RegisterAnimComponents(runtime.Registry());
  for (const char* name : {"LineRenderer", "PlayableDirector", "SkeletonAnimation", "SkelanPool", "ClientEffectResPool",
                           "AnimatorEffectComp", "ParticelsEffectComp", "LineEffectComp", "MapEffectObject", "FrameAnimation"})
    EXPECT_NE(runtime.Registry().Find(name), nullptr) << name;
}

}  // namespace
