/*
 * Sizes, tints and places a quad so that it covers a building's footprint. ShowBuildingArea turns
 * the footprint into a key, takes or fills the texture for that key in a static map shared by the
 * quads, then sets scale, layer and position. Hiding is a change of layer, so the texture and
 * AreaKey survive and showing the same key again takes a short path.
 */
#include "home/view/building_area_obj.h"

#include <vector>

#include "map/base_map.h"
#include "map/element_area.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void BuildingAreaObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // Looking the name up first lets registration run more than once.
  if (registry.Find("BuildingAreaObj") == nullptr)
    registry.Register<BuildingAreaObj, Platform::Engine::Behaviour>("BuildingAreaObj", "Game.Map.Home.BuildingAreaObj");
}

std::map<int32_t, std::shared_ptr<Platform::Assets::Texture>>& BuildingAreaObj::allTextures() {
  static std::map<int32_t, std::shared_ptr<Platform::Assets::Texture>> textures;
  return textures;
}

std::shared_ptr<Platform::Assets::Texture> BuildingAreaObj::CachedTexture(int32_t key) {
  const auto it = allTextures().find(key);
  return it != allTextures().end() ? it->second : nullptr;
}

void BuildingAreaObj::ShowBuildingArea(BaseMap* map, const ElementArea* shown) {
  if (shown == nullptr) return;
  if (!meshRenderer) meshRenderer = GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
  const int32_t cols = shown->SizeCols();
  const int32_t rows = shown->SizeRows();
  // A footprint of 3 columns and 2 rows gives 3 + 2 * 10 = 23. The starting AreaKey of 0 matches
  // no footprint with at least one column and row.
  const int32_t key = cols + rows * 10;
  if (key == AreaKey) {
    GetSceneObject().SetLayer(MapMain::Layer());
    return;
  }
  baseMap = map;
  area = shown;
  AreaKey = key;
  // A reference into the map: operator[] adds an empty entry for a new key, and assigning to
  // `cached` below fills it for later quads. A footprint without columns or rows leaves it empty.
  std::shared_ptr<Platform::Assets::Texture>& cached = allTextures()[key];
  if (cached == nullptr && cols > 0 && rows > 0) {
    // 3 by 2 cells at 32 pixels each make a 96 by 64 texture.
    const auto width = static_cast<uint32_t>(cols * size);
    const auto height = static_cast<uint32_t>(rows * size);
    cached = std::make_shared<Platform::Assets::Texture>("BuildingArea_" + std::to_string(key), width, height,
                                                         Platform::Assets::TextureFormat::RGBA32, false);
    cached->SetPixels(std::vector<Color>(static_cast<size_t>(width) * height, validColor));
    cached->Apply();
  }
  texture2D = cached;
  if (Platform::Engine::MeshRenderer* renderer = meshRenderer.Get()) {
    if (auto material = renderer->GetMaterial()) material->SetTexture("_MainTex", texture2D);
  }
  GetTransform().SetLocalScale({CellSize * static_cast<float>(cols), CellSize * static_cast<float>(rows), 1});
  GetSceneObject().SetLayer(MapMain::Layer());
  const MapBasicData* grid = map != nullptr ? map->GetMapBasicData().get() : nullptr;
  if (grid == nullptr) return;
  const float rbY = grid->PosY(shown->RBCol(), shown->RBRow());
  const float ltY = grid->PosY(shown->LTCol(), shown->LTRow());
  // The quad is shifted by half the Y distance between the RB and LT cells: if RB lies 0.4 below
  // LT, the shift is +0.2 on top of viewTiledHH.
  GetTransform().SetLocalPosition({0, grid->viewTiledHH + (rbY - ltY) * -0.5f, 0});
}

void BuildingAreaObj::HideBuildingArea() {
  GetSceneObject().SetLayer(MapMain::CacheRoot ? MapMain::CacheRoot->GetLayer() : 0);
}
