#pragma once

// What the two area overlays of the home view (BuildingOccupyAreaObj,
// ConstructionAreaObj) share: where an area's cells lie, their textures
// cached by size key, and how the quad's renderer draws the texture.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game_utils/fun.h"
#include "home/player_home.h"
#include "map/element_area.h"
#include "map_data/map_basic_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"

namespace HomeAreaOverlay {

// Footprints stay below this many cells a side, so size keys (rows x 10 +
// columns) never collide.
inline constexpr int32_t kMaxSide = 10;

// The size key of `area`; nothing, with an error line naming `owner`, for
// a side of kMaxSide or more.
inline std::optional<int32_t> SizeKey(const ElementArea& area, std::string_view owner) {
  if (area.SizeCols() < kMaxSide && area.SizeRows() < kMaxSide) return area.SizeRows() * 10 + area.SizeCols();
  Fun::LogErr(std::string(owner) + " ShowBuildingArea: area too large " + std::to_string(area.SizeCols()) +
              " x " + std::to_string(area.SizeRows()));
  return std::nullopt;
}

// A `side` x `side` block of `inner` pixels in a one-pixel `frame`.
inline std::vector<Platform::Engine::Color> FramedBlock(int32_t side, const Platform::Engine::Color& inner,
                                                        const Platform::Engine::Color& frame) {
  std::vector<Platform::Engine::Color> block(static_cast<size_t>(side) * static_cast<size_t>(side), inner);
  for (int32_t i = 0; i < side; ++i) {
    for (int32_t j = 0; j < side; ++j)
      if (i == 0 || j == 0 || i == side - 1 || j == side - 1)
        block[static_cast<size_t>(i) * static_cast<size_t>(side) + static_cast<size_t>(j)] = frame;
  }
  return block;
}

// The home's grid; the area's own without a home.
inline const MapBasicData* GridOf(const PlayerHome* home, const ElementArea& area) noexcept {
  if (home != nullptr && home->GetMapBasicData() != nullptr) return home->GetMapBasicData().get();
  return area.BasicData().get();
}

// View positions of the area's right-bottom and left-top cells: rb x, rb
// y, lt x, lt y.
inline std::tuple<float, float, float, float> CornersOf(const MapBasicData& grid, const ElementArea& area) noexcept {
  return {grid.PosX(area.RBCol(), area.RBRow(), false), grid.PosY(area.RBCol(), area.RBRow(), false),
          grid.PosX(area.LTCol(), area.LTRow(), false), grid.PosY(area.LTCol(), area.LTRow(), false)};
}
inline Platform::Engine::Vector3 Midpoint(float rbPosX, float rbPosY, float ltPosX, float ltPosY) noexcept {
  return {(rbPosX + ltPosX) / 2, (rbPosY + ltPosY) / 2, 0};
}

// The cached texture of `key`, made (RGBA32, no mipmaps) on first use.
inline std::shared_ptr<Platform::Assets::Texture> TextureOf(
    std::map<int32_t, std::shared_ptr<Platform::Assets::Texture>>& cache, std::string_view prefix, int32_t key,
    int32_t width, int32_t height) {
  std::shared_ptr<Platform::Assets::Texture>& texture = cache[key];
  if (texture == nullptr)
    texture = std::make_shared<Platform::Assets::Texture>(std::string(prefix) + std::to_string(key),
                                                          static_cast<uint32_t>(width),
                                                          static_cast<uint32_t>(height),
                                                          Platform::Assets::TextureFormat::RGBA32, false);
  return texture;
}

// Draws `texture` as the renderer's own material's "_MainTex" in
// "MapSorting" at `order`.
inline void DrawWith(Platform::Engine::MeshRenderer* renderer,
                     const std::shared_ptr<Platform::Assets::Texture>& texture, int32_t order) {
  if (renderer == nullptr) return;
  if (const std::shared_ptr<Platform::Engine::Material> material = renderer->GetMaterial())
    material->SetTexture("_MainTex", texture);
  renderer->SetSortingLayerName("MapSorting");
  renderer->SetSortingOrder(order);
}

}  // namespace HomeAreaOverlay
