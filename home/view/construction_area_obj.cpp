/*
 * Sizes, places and paints the single textured quad that marks cells around a building area.
 * ShowBuildingArea derives a key from the area's size; a new key selects a texture, hands it to
 * the renderer and rescales the quad, while SyncPos deals with position alone. SetCell writes into
 * the texture chosen last, so an area has to be shown before cells are painted.
 */
#include "home/view/construction_area_obj.h"

#include <optional>
#include <tuple>

#include "home/player_home.h"
#include "home/view/area_overlay_internal.h"
#include "map/base_map.h"
#include "map/element_area.h"
#include "map/frame/map_main.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void ConstructionAreaObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ConstructionAreaObj, Platform::Engine::Behaviour>("ConstructionAreaObj",
                                                                      "Game.Map.Home.ConstructionAreaObj");
}

void ConstructionAreaObj::Awake() {
  meshRenderer = GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
}

void ConstructionAreaObj::ShowBuildingArea(BaseMap* baseMap, const ElementArea& area, int32_t type) {
  playerHome = dynamic_cast<PlayerHome*>(baseMap);
  const std::optional<int32_t> sizeKey = HomeAreaOverlay::SizeKey(area, "ConstructionAreaObj");
  if (!sizeKey) return;
  const int32_t key = *sizeKey;
  tempAreaKey = key;
  // An equal key means the texture and scale still fit, so only the position is refreshed. Pixels
  // painted earlier stay until SetCell changes them.
  if (key == areaKey) {
    SyncPos(area);
    GetSceneObject().SetLayer(MapMain::Layer());
    return;
  }
  areaKey = key;
  areaType = type;
  const int32_t cols = area.SizeCols();
  const int32_t rows = area.SizeRows();
  // The 4 extra cells are the margin. A 3 x 2 area gives 7 * 32 = 224 by 6 * 32 = 192 pixels, and
  // the scale below must count the same cells: 1.12 by 0.96.
  texture2D = HomeAreaOverlay::TextureOf(allTextureDic, "ConstructionArea_", key, cols * Size + 4 * Size,
                                         rows * Size + 4 * Size);
  HomeAreaOverlay::DrawWith(meshRenderer.Get(), texture2D, SortingOrder);
  GetTransform().SetLocalScale(
      {static_cast<float>(cols + 4) * CellSize, static_cast<float>(rows + 4) * CellSize, 1});
  SyncPos(area);
}

void ConstructionAreaObj::SyncPos(const ElementArea& area, bool /*ignore*/) {
  const MapBasicData* grid = HomeAreaOverlay::GridOf(playerHome, area);
  // Without a grid the quad keeps its last position.
  if (grid == nullptr) return;
  std::tie(rbPosX, rbPosY, ltPosX, ltPosY) = HomeAreaOverlay::CornersOf(*grid, area);
  transPos = HomeAreaOverlay::Midpoint(rbPosX, rbPosY, ltPosX, ltPosY);
  GetTransform().SetPosition(transPos);
}

void ConstructionAreaObj::SetArea(const ElementArea& /*area*/, bool /*ignore*/) {}

// Columns and rows count from the texture's corner, margin included, so columns run from 0 to the
// area's columns + 3. Nothing is clamped here.
void ConstructionAreaObj::SetCell(int32_t col, int32_t row, bool visible) {
  cellPosX = col * Size;
  cellPosY = row * Size;
  tempColor = InvalidColor;  // the frame is painted last
  if (texture2D != nullptr)
    texture2D->SetPixels(cellPosX, cellPosY, Size, Size,
                         HomeAreaOverlay::FramedBlock(Size, visible ? ValidColor : InvalidColor, InvalidColor));
}

void HomeBaseLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<HomeBaseLayer, Platform::Engine::Behaviour>("HomeBaseLayer", "Game.Map.Home.HomeBaseLayer");
}
