/*
 * Makes MapEffectObject known to the engine's component registry as a Behaviour, under both its
 * names.
 */
#include "anim/effects/map_effect_components.h"

#include "anim/effects/map_effect_object.h"
#include "platform/engine/component_registry.h"

void RegisterAnimMapEffectComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapEffectObject, Platform::Engine::Behaviour>("MapEffectObject", "Anim.MapEffectObject");
}
