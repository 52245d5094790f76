#pragma once

// BuildingAreaObj: a flat quad that shows a building's footprint as a
// tinted rectangle, for the script layer. Textures are made once per
// footprint size (cols + rows x 10) and shared by every quad for the
// program's life. Showing a second footprint of the same size only
// brings the quad back: its place stays that of the first.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
class ComponentRegistry;
class MeshRenderer;
}  // namespace Platform::Engine

class BaseMap;
class ElementArea;

class BuildingAreaObj : public Platform::Engine::Behaviour {
 public:
  using Color = Platform::Engine::Color;

  static constexpr int32_t size = 32;
  static constexpr float CellSize = 0.16f;
  static constexpr Color validColor{237 / 255.0f, 243 / 255.0f, 182 / 255.0f, 0.8f};
  static constexpr Color validLineColor{0, 243 / 255.0f, 0, 1};
  static constexpr Color InvalidColor{243 / 255.0f, 0, 0, 0.8f};
  static constexpr Color InvalidLineColor{243 / 255.0f, 0, 0, 1};

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The shared texture of a footprint key; null before one was shown.
  static std::shared_ptr<Platform::Assets::Texture> CachedTexture(int32_t key);

  // REQUIRES: `area` lives while the quad shows it.
  void ShowBuildingArea(BaseMap* baseMap, const ElementArea* area);
  // Moves the quad to the cache root's layer, which the map camera does
  // not draw.
  void HideBuildingArea();

  int32_t AreaKey = 0;
  const std::shared_ptr<Platform::Assets::Texture>& Texture() const noexcept { return texture2D; }

 private:
  static std::map<int32_t, std::shared_ptr<Platform::Assets::Texture>>& allTextures();

  std::shared_ptr<Platform::Assets::Texture> texture2D;
  BaseMap* baseMap = nullptr;
  const ElementArea* area = nullptr;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
};
