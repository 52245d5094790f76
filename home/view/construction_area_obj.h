#pragma once

// ConstructionAreaObj: a grid overlay for a rectangle of home map cells,
// drawn as one textured quad over the area and a margin of 2 cells on
// every side. Its texture is sized to the area; a caller paints each cell
// it wants to mark usable as a light tinted square with a transparent
// one-pixel frame (SetCell) and uploads the texture when it is done.
// Textures are made once per area size (key rows x 10 + columns) and kept;
// footprints are below 10 cells a side, so keys never collide, and a
// larger area is refused with an error log.
//
// It sits on the construction layer's child "ConstructionAreaLayer"
// beside a mesh renderer, which it takes when the engine creates it.
//
// Texture pixels: cell (col, row) is the 32 x 32 block whose corner is
// (col x 32, row x 32).
//
// HomeBaseLayer: a layer component of the home view without behaviour.
//
// Ownership: the home model handed to ShowBuildingArea is not owned.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/renderer.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
class ComponentRegistry;
}

class BaseMap;
class ElementArea;
class PlayerHome;

class ConstructionAreaObj final : public Platform::Engine::Behaviour {
 public:
  using Color = Platform::Engine::Color;
  using Vector3 = Platform::Engine::Vector3;
  using TextureRef = std::shared_ptr<Platform::Assets::Texture>;

  static constexpr std::string_view SortingLayerName = "MapSorting";
  static constexpr int32_t SortingOrder = 500;
  // Pixels per cell side in the texture.
  static constexpr int32_t Size = 32;
  // Quad scale units per cell.
  static constexpr float CellSize = 0.16f;
  static constexpr Color ValidColor{0.9529412f, 0.9529412f, 0.85490197f, 0.25f};
  static constexpr Color InvalidColor{0.0f, 0.0f, 0.0f, 0.0f};

  // Registers the component as "ConstructionAreaObj"
  // ("Game.Map.Home.ConstructionAreaObj").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Shows the overlay for `elementArea` on `baseMap` (its home model when
  // it is one). An area of the size shown already only moves the quad, and
  // the object goes on the map root's engine layer; a new size keeps
  // `areaType`, takes its texture (made on first use), puts it on the
  // renderer as "_MainTex" in "MapSorting" at 500 and scales the quad.
  void ShowBuildingArea(BaseMap* baseMap, const ElementArea& elementArea, int32_t areaType);
  // Centres the quad between the area's right-bottom and left-top cells
  // (z 0); `ignore` is not used.
  void SyncPos(const ElementArea& elementArea, bool ignore = false);
  // Does nothing: which cells are painted is the caller's choice.
  void SetArea(const ElementArea& elementArea, bool ignore);
  // Paints cell (col, row): its frame transparent, its inner 30 x 30
  // pixels ValidColor iff `visible`, else transparent. Does not upload.
  void SetCell(int32_t col, int32_t row, bool visible);

  // The area type given with the last new size.
  int32_t AreaType() const noexcept { return areaType; }

  // ---- state the home view and tests read ----
  Platform::Engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
  const std::map<int32_t, TextureRef>& AllTextureDic() const noexcept { return allTextureDic; }
  const TextureRef& Texture2D() const noexcept { return texture2D; }
  int32_t AreaKey() const noexcept { return areaKey; }

 protected:
  void Awake() override;

 private:
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  std::map<int32_t, TextureRef> allTextureDic;
  PlayerHome* playerHome = nullptr;
  int32_t tempAreaKey = 0;
  int32_t areaKey = 0;
  int32_t areaType = 0;
  TextureRef texture2D;
  Vector3 transPos;
  float rbPosX = 0;
  float rbPosY = 0;
  float ltPosX = 0;
  float ltPosY = 0;
  int32_t cellPosX = 0;
  int32_t cellPosY = 0;
  Color tempColor;
};

class HomeBaseLayer final : public Platform::Engine::Behaviour {
 public:
  // Registers the component as "HomeBaseLayer" ("Game.Map.Home.HomeBaseLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

 protected:
  void Awake() override {}
  void Update() override {}
};
