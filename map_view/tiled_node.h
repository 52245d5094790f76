#pragma once

// TiledNode: the sprite holder of one map tile: which view cell and layer
// it shows, the sprite number it shows, and whether its pool may keep it.
// Its sprite renderer is the one on its own object, looked up on first
// use (and again while the object has none).
//
// Threading: main thread only.

#include <cstdint>
#include <limits>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
}  // namespace Platform::Engine

class TiledNode : public Platform::Engine::Behaviour {
 public:
  static constexpr int32_t kNoViewIndex = std::numeric_limits<int32_t>::min();
  static constexpr int32_t kNoSpriteIndex = -32768;

  // Registers the component as "TiledNode" ("Game.Map.TiledNode").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  int32_t ViewIndex = 0;
  uint8_t Layer = 0;
  bool NotToCache = false;
  int32_t SpriteIndex = 0;

  // The sprite renderer of this object; null when it has none.
  Platform::Engine::SpriteRenderer* SpriteRenderer();

  // Layer 0, NotToCache false, ViewIndex kNoViewIndex, SpriteIndex
  // kNoSpriteIndex.
  void resetValue();

 private:
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spriteRenderer;
};
