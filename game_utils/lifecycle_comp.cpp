#include "game_utils/lifecycle_comp.h"

#include "platform/engine/component_registry.h"

void LifecycleComp::OnCreate() {
  mIsDestroy = false;
}

void LifecycleComp::OnRemoved() {
  mIsDestroy = true;
  Dispose();
}

namespace GameUtils {

void RegisterGameUtilsComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<LifecycleComp, Platform::Engine::Behaviour>("LifecycleComp", "LifecycleComp");
}

}  // namespace GameUtils
