/*
 * Registers the component under its script and engine names and copies the template path into a
 * clone, so the mark survives copying.
 */
#include "resources/type_component.h"

#include "platform/engine/component_registry.h"

namespace GameResource {

void TypeComponent::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<TypeComponent, Platform::Engine::Behaviour>("TypeComponent", "GameResource.TypeComponent");
}

void TypeComponent::CloneInto(Platform::Engine::Component& copy) const {
  static_cast<TypeComponent&>(copy).Type = Type;
}

}  // namespace GameResource
