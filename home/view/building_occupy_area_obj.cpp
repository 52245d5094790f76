/*
 * Paints a grid of coloured cells around a building's footprint and fits a textured quad over it.
 * ShowBuildingArea picks the texture and scale by footprint size, then SyncPos places the quad and
 * hands over to SetArea, which colours the cells through SetCell and applies the texture once. The
 * home model, area type and area are kept between calls, so SyncPos and SetArea rely on an earlier
 * ShowBuildingArea. Show and Hide only switch the parent node.
 */
#include "home/view/building_occupy_area_obj.h"

#include <optional>
#include <tuple>

#include "home/home_construction_comp.h"
#include "home/player_home.h"
#include "home/view/area_overlay_internal.h"
#include "map/base_map.h"
#include "map/frame/map_main.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void BuildingOccupyAreaObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BuildingOccupyAreaObj, Platform::Engine::Behaviour>("BuildingOccupyAreaObj",
                                                                        "Game.Map.Home.BuildingOccupyAreaObj");
}

void BuildingOccupyAreaObj::Awake() {
  meshRenderer = GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
}

const MapBasicData* BuildingOccupyAreaObj::GridOf(const ElementArea& area) const {
  return HomeAreaOverlay::GridOf(playerHome, area);
}

void BuildingOccupyAreaObj::ShowBuildingArea(BaseMap* baseMap, const ElementArea& area, int32_t type) {
  // Null when the map is not a player home; the grid then comes from the area, and no cell is
  // refused by construction rules.
  playerHome = dynamic_cast<PlayerHome*>(baseMap);
  areaType = type;
  const std::optional<int32_t> sizeKey = HomeAreaOverlay::SizeKey(area, "BuildingOccupyAreaObj");
  if (!sizeKey) return;
  const int32_t key = *sizeKey;
  tempAreaKey = key;
  // A footprint of 3 columns by 2 rows has key 23. While the key stays the same, texture and scale
  // still fit, so only position and colours are renewed.
  if (key == areaKey) {
    SyncPos(area, false);
    GetSceneObject().SetLayer(MapMain::Layer());
    return;
  }
  areaKey = key;
  const int32_t cols = area.SizeCols();
  const int32_t rows = area.SizeRows();
  // For 2 columns the texture is 2 x 36 + 4 x 36 = 216 pixels wide and the quad 6 x 0.16 = 0.96
  // units, so one 36-pixel block spans one map cell.
  texture2D = HomeAreaOverlay::TextureOf(allTextureDic, "BuildingOccupyArea_", key,
                                         cols * CellPixels + 2 * MarginCells * CellPixels,
                                         rows * CellPixels + 2 * MarginCells * CellPixels);
  tempWidth = static_cast<int32_t>(texture2D->Width());
  tempHeight = static_cast<int32_t>(texture2D->Height());
  HomeAreaOverlay::DrawWith(meshRenderer.Get(), texture2D, SortingOrder);
  tempScale = {static_cast<float>(cols + 2 * MarginCells) * CellSize,
               static_cast<float>(rows + 2 * MarginCells) * CellSize, 1};
  GetTransform().SetLocalScale(tempScale);
  SyncPos(area, false);
}

// Without a grid the quad stays where it was, and SetArea paints its cells as not visible because
// the map size counts as 0.
void BuildingOccupyAreaObj::SyncPos(const ElementArea& area, bool ignore) {
  if (const MapBasicData* grid = GridOf(area)) {
    std::tie(rbPosX, rbPosY, ltPosX, ltPosY) = HomeAreaOverlay::CornersOf(*grid, area);
    transPos = HomeAreaOverlay::Midpoint(rbPosX, rbPosY, ltPosX, ltPosY);
    GetTransform().SetPosition(transPos);
  }
  SetArea(area, ignore);
}

void BuildingOccupyAreaObj::SetArea(const ElementArea& area, bool ignore) {
  // Stored before painting because SetCell asks CheckInBuildingSize, which reads this copy.
  elementArea = area;
  const int32_t cols = area.SizeCols();
  const int32_t rows = area.SizeRows();
  maxCol = cols + 2 * MarginCells;
  maxRow = rows + 2 * MarginCells;
  // An odd footprint wider than one cell reaches one cell further left.
  startCol = area.RBCol() - maxCol / 2 - (cols % 2 == 1 && cols > 1 ? 1 : 0);
  // With RBRow 10, 3 rows give maxRow 7 and start at 10 - 3 - 1 = 6, covering rows 6 to 12; 1 row
  // gives maxRow 5 and starts at 8.
  startRow = area.RBRow() - maxRow / 2 - (rows % 2 == 1 && rows > 1 ? 1 : 0);
  const MapBasicData* grid = GridOf(area);
  const int32_t mapCols = grid != nullptr ? grid->MaxCols() : 0;
  const int32_t mapRows = grid != nullptr ? grid->MaxRows() : 0;
  const HomeConstructionComp* construction =
      !ignore && playerHome != nullptr ? playerHome->Constrcution() : nullptr;
  for (int32_t r = 0; r < maxRow; ++r) {
    for (int32_t c = 0; c < maxCol; ++c) {
      const int32_t col = startCol + c;
      const int32_t row = startRow + r;
      bool visible = col >= 0 && col < mapCols && row >= 0 && row < mapRows;
      // Asked only for cells inside the map, so the construction rules never receive an
      // out-of-range column or row.
      if (visible && construction != nullptr) visible = !construction->RefuseConstruction(areaType, col, row);
      SetCell(c, r, visible, col, row);
    }
  }
  // Applied once after the loop, not per cell, as each call uploads the whole texture.
  if (texture2D != nullptr) texture2D->Apply();
}

void BuildingOccupyAreaObj::SetCell(int32_t col, int32_t row, bool visible, int32_t cellCol, int32_t cellRow) {
  tempCol = cellCol;
  tempRow = cellRow;
  tempVisible = visible;
  cellPosX = col * CellPixels;
  cellPosY = row * CellPixels;
  const bool inBuilding = CheckInBuildingSize(cellCol, cellRow);
  // The footprint test picks the colour pair and visibility picks within it. A refused margin cell
  // takes the frame's transparent colour, so its whole block disappears.
  const Color inner = inBuilding ? (visible ? ValidColor : InvalidColor)
                                 : (visible ? ConstructionValidColor : ConstructionInvalidColor);
  cellColor = inner;
  if (texture2D != nullptr)
    texture2D->SetPixels(cellPosX, cellPosY, CellPixels, CellPixels,
                         HomeAreaOverlay::FramedBlock(CellPixels, inner, ConstructionInvalidColor));
}

bool BuildingOccupyAreaObj::CheckInBuildingSize(int32_t col, int32_t row) const {
  return elementArea.has_value() && elementArea->IsInArea(col, row);
}

void BuildingOccupyAreaObj::Show() {
  if (isShow) return;
  isShow = true;
  if (Platform::Engine::SceneObject* root = MapMain::Root.Get()) GetTransform().SetParent(&root->GetTransform());
}

// Texture, key and scale survive hiding, so showing the same size again takes the short path in
// ShowBuildingArea.
void BuildingOccupyAreaObj::Hide() {
  if (!isShow) return;
  isShow = false;
  if (Platform::Engine::SceneObject* cache = MapMain::CacheRoot.Get())
    GetTransform().SetParent(&cache->GetTransform());
}
