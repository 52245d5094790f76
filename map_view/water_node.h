#pragma once

// WaterNode: remembers the cell and position of a water sprite node; a
// cleared node waits under the map frame's cache root.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class WaterNode final : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr Vector3 kClearPos{0, 0, 100};

  // Registers the component as "WaterNode" ("Game.Map.WaterNode").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Forgets the cell and position and moves the object under the map
  // frame's cache root (it stays where it is without a frame).
  void Clear();

  int32_t gridIndex = -1;
  Vector3 pos = kClearPos;
};
