#pragma once

// FloatBase: the base of the pooled float kinds the form manager shows one
// at a time per kind (UIManager::ShowFloat). While `hoding` is set the
// next float of the same kind waits.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class FloatBase : public Platform::Engine::Behaviour {
 public:
  bool hoding = false;

  // The float's display routine; the form manager runs it to its end.
  // The routine holds the float by handle, so it stops short when the
  // float is destroyed meanwhile.
  virtual Platform::Engine::Routine Play() = 0;

  // Registers "FloatBase" (abstract).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
};
