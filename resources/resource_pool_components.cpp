/*
 * Passes one registry to the two pool component types in turn; each registers itself.
 */
#include "resources/resource_pool_components.h"

#include "resources/particle_effect.h"
#include "resources/type_component.h"

void RegisterResourcePoolComponents(Platform::Engine::ComponentRegistry& registry) {
  Tools::Pool::ParticleEffect::RegisterType(registry);
  GameResource::TypeComponent::RegisterType(registry);
}
