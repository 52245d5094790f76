#pragma once

// GameResource::TypeComponent: marks an object copied from a GameResource::LoadObject
// template with the path the template came from, so the copy can be given
// back to the template it was made from. Copies keep the mark.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
}

namespace GameResource {

class TypeComponent : public Platform::Engine::Behaviour {
 public:
  // Registers "TypeComponent" ("GameResource.TypeComponent").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  std::string Type;

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;
};

}  // namespace GameResource
