/*
 * Fills a component registry with the resource layer's types, putting the game utilities' types
 * first and skipping the two registrations that may already have happened.
 */
#include "resources/resources_components.h"

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "resources/game_used_res_comp.h"
#include "resources/global_res_main.h"
#include "resources/particle_effect.h"
#include "resources/res_main.h"
#include "resources/resource_updater.h"
#include "resources/type_component.h"

void RegisterResourcesComponents(Platform::Engine::ComponentRegistry& registry) {
  // Finding LifecycleComp counts as proof that the whole game utilities set is present.
  if (registry.Of<LifecycleComp>() == nullptr) GameUtils::RegisterGameUtilsComponents(registry);
  // The updater registers itself on first use, which may come first.
  if (registry.Find("ResourceUpdater") == nullptr) ResourceUpdater::RegisterType(registry);
  // These five run on every call, without a check.
  Tools::Pool::ParticleEffect::RegisterType(registry);
  GameResource::TypeComponent::RegisterType(registry);
  GameUsedResComp::RegisterType(registry);
  ResMain::RegisterType(registry);
  Resource::ResMain::RegisterType(registry);
}
