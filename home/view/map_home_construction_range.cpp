/*
 * Paints a line grid over the home map's open cells, copies it into the masks a map-wide quad can
 * show, and draws a coloured grid around a building while it is being placed. The view's
 * allocation and line pass must run before the masks are filled, because the masks are plain
 * copies of its grid. The view also creates both components and hands them itself and its geometry
 * hooks. The placement component runs as SetBuildingArea, SetPos, Show and finally Cancel: it
 * picks a cached texture and mesh by footprint size, then moves and repaints it. Scripts drive
 * both components through the bindings at the end.
 */
#include "home/view/map_home_construction_range.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/long_bit_array.h"
#include "home/scene_home_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/res_main.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// The quad's corners in vertex order: left, top, right, bottom.
const std::vector<Vector2> kRngQuadUV = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

// Maps 0..255 bytes to 0..1 floats, so the grid's line colour 255, 255, 255, 255 becomes exactly
// 1, 1, 1, 1.
Color RngToColor(const Platform::Engine::Color32& c) noexcept {
  return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
          static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
}

// Shadows and probes are not modelled by the renderer stand-in: nothing
// here draws or receives them.
Platform::Engine::MeshRenderer* RngRendererOf(Platform::Engine::SceneObject& object,
                                              Platform::Engine::Handle<Platform::Engine::MeshRenderer>& slot,
                                              std::string_view materialPath) {
  // The lookup, the possible AddComponent and the material load happen only while the slot holds
  // no live component; later calls just return the cached one. A component already on the object
  // is reused, and it also gets the material.
  if (slot.Get() == nullptr) {
    slot = object.GetComponent<Platform::Engine::MeshRenderer>();
    if (slot.Get() == nullptr) slot = object.AddComponent<Platform::Engine::MeshRenderer>();
    // A null material skips the assignment, so the renderer is still returned and usable for
    // sorting and enabling.
    if (MapHomeConstructionRange::MaterialRef material =
            MapHomeConstructionRange::MaterialAt(std::string(materialPath)))
      slot->SetSharedMaterial(std::move(material));
  }
  return slot.Get();
}

Platform::Engine::MeshFilter* RngFilterOf(Platform::Engine::SceneObject& object,
                                          Platform::Engine::Handle<Platform::Engine::MeshFilter>& slot) {
  // Same find-or-add caching as for the renderer: an existing filter on the object is taken before
  // a new one is added.
  if (slot.Get() == nullptr) {
    slot = object.GetComponent<Platform::Engine::MeshFilter>();
    if (slot.Get() == nullptr) slot = object.AddComponent<Platform::Engine::MeshFilter>();
  }
  return slot.Get();
}

// The renderer's own material gets `texture` as "_MainTex".
void RngDrawTexture(Platform::Engine::MeshRenderer* renderer,
                    const std::shared_ptr<Platform::Assets::Texture>& texture) {
  if (renderer == nullptr) return;
  // Without a material the texture is dropped here without an error; the component still holds it,
  // but the renderer is not given it.
  if (const std::shared_ptr<Platform::Engine::Material> material = renderer->GetMaterial())
    material->SetTexture("_MainTex", texture);
}

void RngSetSorting(Platform::Engine::MeshRenderer& renderer, std::string layerName, int32_t order) {
  renderer.SetSortingLayerName(std::move(layerName));
  renderer.SetSortingOrder(order);
}

// A new object under `node` on the map root's layer.
Platform::Engine::SceneObject* RngMakeLayerObject(Platform::Engine::Transform* node, std::string_view name) {
  // A null node yields null, and the creating routines then leave their overlay handle as it was
  // and still wait out their frames.
  if (node == nullptr) return nullptr;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      node->GetSceneObject().GetRuntime().CreateObject(std::string(name), node);
  object->SetLayer(MapMain::Layer());
  return object.Get();
}

}  // namespace

// ---- the view's part ----

MapHomeConstructionRange::MaterialRef MapHomeConstructionRange::MaterialAt(const std::string& path) {
  // A set loader fully replaces the resource manager: if it returns null, that null is the answer
  // and there is no second attempt. The loader is static, so it applies to the overlays of all
  // views.
  if (LoadMaterial) return LoadMaterial(path);
  const std::shared_ptr<Platform::Assets::MaterialAsset> asset = Resource::ResMain::LoadMaterial(path);
  return asset != nullptr ? asset->GetMaterial() : nullptr;
}

// The allocation alone leaves a fully transparent grid, so masks copied during the frame between
// the two steps contain no lines.
Platform::Engine::Routine MapHomeConstructionRange::SetAllMapColors_Construction() {
  AllocateMapColors();
  co_await Platform::Engine::NextFrame{};
  DrawMapColorLines();
}

void MapHomeConstructionRange::AllocateMapColors() {
  const MapBasicData* basic = HomeMap != nullptr ? HomeMap->BasicData().get() : nullptr;
  if (basic == nullptr) return;
  // Each map cell takes 27 texels a side, so a map of 10 x 8 cells gives a grid of 270 x 216.
  MapColorMaxCols = MapCellColorSize * basic->MaxCols();
  MapColorMaxRows = MapCellColorSize * basic->MaxRows();
  // Assigning rather than resizing wipes lines from an earlier pass. The factors are widened
  // before the multiplication so the product is not computed in 32 bits.
  AllMapColors_Construction.assign(
      static_cast<size_t>(MapColorMaxCols) * static_cast<size_t>(MapColorMaxRows), InvalidColor);
}

void MapHomeConstructionRange::PaintLine(int32_t x, int32_t y) {
  // Texels outside the grid are ignored. Without the x test, an x past the right edge would land
  // at the start of the next row instead of failing.
  if (x < 0 || y < 0 || x >= MapColorMaxCols || y >= MapColorMaxRows) return;
  // Row-major index with the grid width as stride: at width 270, texel (54, 27) is entry 27 x 270
  // + 54 = 7344.
  AllMapColors_Construction[static_cast<size_t>(y) * static_cast<size_t>(MapColorMaxCols) +
                            static_cast<size_t>(x)] = LineColor;
}

void MapHomeConstructionRange::DrawMapColorLines() {
  const MapBasicData* basic = HomeMap != nullptr ? HomeMap->BasicData().get() : nullptr;
  // The basic data is fetched again because a frame may have passed since the allocation. An empty
  // grid means AllocateMapColors has not run or had no data, and there is nothing to paint into.
  if (basic == nullptr || AllMapColors_Construction.empty()) return;
  const LongBitArray* blocks = basic->allMapCells.blockArray.get();
  if (blocks == nullptr) {
    Fun::LogErr("MapHomeObject SetAllMapColors_Construction: no block bits");
    return;
  }
  const int32_t lastCol = basic->MaxCols() - 1;
  const int32_t lastRow = basic->MaxRows() - 1;
  constexpr int32_t s = CellToColorSize;
  blocks->Foreach([&](int32_t index, bool blocked) {
    // Blocked cells paint nothing themselves; the edge they share with an open cell is closed from
    // the open cell's side below.
    if (blocked) return;
    const int32_t col = basic->Col(index);
    const int32_t row = basic->Row(index);
    const int32_t cx = MapCellColorSize * col;
    const int32_t cy = MapCellColorSize * row;
    // Cells of the last column paint nothing. Leaving here also keeps the col + 1 lookup below
    // inside the map.
    if (col == lastCol) return;
    // An open cell in the last row gets only one line, 27 texels long, on the grid's final texel
    // row. It must return before the row + 1 lookup, which has no row to read.
    if (row == lastRow) {
      for (int32_t k = 0; k < 3; ++k)
        for (int32_t j = 0; j < s; ++j) PaintLine(cx + s * k + j, MapColorMaxRows - 1);
      return;
    }
    // An open neighbour normally draws the shared edge as its own left or top line. A blocked one
    // does not, so this cell has to know about it and draw that edge itself.
    const bool rightBlocked = blocks->Item(col + 1, row);
    const bool bottomBlocked = blocks->Item(col, row + 1);
    for (int32_t m = 0; m < 3; ++m)
      for (int32_t k = 0; k < 3; ++k)
        for (int32_t j = 0; j < s; ++j) {
          // Left edge of logic cell (k, m), one texel per j; the next call does its top edge. For
          // map cell (2, 1), cx is 54 and cy is 27, so vertical lines fall at x = 54, 63, 72 and
          // horizontal ones at y = 27, 36, 45.
          PaintLine(cx + s * k, cy + s * m + j);
          PaintLine(cx + s * k + j, cy + s * m);
          // The closing lines lie on the first texel row or column of the blocked neighbour: for
          // map cell (2, 1) that is y = 54 below and x = 81 to the right.
          if (m == 2 && bottomBlocked) PaintLine(cx + s * k + j, cy + MapCellColorSize);
          if (k == 2 && rightBlocked) PaintLine(cx + MapCellColorSize, cy + s * m + j);
        }
  });
}

void MapHomeConstructionRange::CloneAllMapColors_Contruction(std::vector<Color>& colors) const {
  const size_t count = std::min(colors.size(), AllMapColors_Construction.size());
  for (size_t i = 0; i < count; ++i) colors[i] = RngToColor(AllMapColors_Construction[i]);
}

void MapHomeConstructionRange::SetBuildingConstructionVexPos(std::array<Vector3, 4>& vexPos,
                                                             int32_t meshCols, int32_t meshRows) const {
  if (HomeMap == nullptr) return;
  const SceneHomeMap& map = *HomeMap;
  // Goes through the map's logic index, so the corners follow the same cell positions as the map
  // itself.
  const auto at = [&map](int32_t col, int32_t row) {
    const int32_t p = map.ToLogicIndex(col, row);
    return Vector2{map.LogicPosX(p), map.LogicPosY(p)};
  };
  const Vector2 left = at(0, meshRows - 1);
  const Vector2 top = at(0, 0);
  const Vector2 right = at(meshCols - 1, 0);
  const Vector2 bottom = at(meshCols - 1, meshRows - 1);
  // Cell positions are pushed outwards by half a cell, so that the quad reaches the outer tips of
  // the corner cells. A 2 x 2 footprint comes in as an 8 x 8 mesh, and its left tip is taken from
  // cell (0, 7), its right from (7, 0) and its bottom from (7, 7).
  vexPos[0] = {left.x - map.LogicGridHW, left.y, 0};
  vexPos[1] = {top.x, top.y + map.LogicGridHH, 0};
  vexPos[2] = {right.x + map.LogicGridHW, right.y, 0};
  vexPos[3] = {bottom.x, bottom.y - map.LogicGridHH, 0};
}

float MapHomeConstructionRange::GetBuildingConstructionRangePosY(int32_t logicCol, int32_t logicRow,
                                                                 int32_t size) const {
  // SetPos passes the footprint's rows + 2 as size, so a building 2 rows deep gives size 4 and is
  // raised by 3 logic cell heights.
  if (HomeMap == nullptr) return 0;
  return HomeMap->LogicPosY(HomeMap->ToLogicIndex(logicCol, logicRow)) +
         HomeMap->LogicGridH * static_cast<float>(size - 1);
}

Platform::Engine::Routine MapHomeConstructionRange::CreateMeshObjMapConstruction(
    Platform::Engine::Transform* node) {
  if (Platform::Engine::SceneObject* object = RngMakeLayerObject(node, MapConstructionLayerName)) {
    MeshObjMapConstruction = object->AddComponent<MeshObjMapConstructionRange>();
    // The component keeps this raw pointer, so the view must outlive it or be replaced through
    // SetMapObject.
    MeshObjMapConstruction->SetMapObject(this);
  }
  co_await Platform::Engine::NextFrame{};
}

Platform::Engine::Routine MapHomeConstructionRange::CreateMeshObjBuildingConstruction(
    Platform::Engine::Transform* node) {
  if (Platform::Engine::SceneObject* object = RngMakeLayerObject(node, BuildingConstructionLayerName)) {
    MeshObjBuildingConstruction = object->AddComponent<MeshObjBuildingConstructionRange>();
    MeshObjBuildingConstructionRange& range = *MeshObjBuildingConstruction.Get();
    // SetMapObject also cancels, so the new grid starts hidden and idle.
    range.SetMapObject(this);
    // This hook has to be in place before the first texture is made: Create reads it once per size
    // and the mesh is then cached, so a size built earlier would keep corners at zero. Both
    // lambdas capture the view, which must therefore outlive the component or have its hooks
    // replaced.
    range.HandlerSetMeshVexPos = [this](const std::shared_ptr<std::vector<Vector3>>& vexPos, int32_t cols,
                                        int32_t rows) {
      std::array<Vector3, 4> corners{};
      SetBuildingConstructionVexPos(corners, cols, rows);
      vexPos->assign(corners.begin(), corners.end());
    };
    range.HandlerGetRangePosY = [this](int32_t col, int32_t row, int32_t size) {
      return GetBuildingConstructionRangePosY(col, row, size);
    };
  }
  co_await Platform::Engine::NextFrame{};
  // The handle is resolved again after the wait instead of keeping the reference from the previous
  // frame, as the component may be gone by then.
  if (MeshObjBuildingConstructionRange* range = MeshObjBuildingConstruction.Get())
    range->CreatePerloadingMeshTex(2 * SceneHomeMap::LogicGridSize, 2 * SceneHomeMap::LogicGridSize);
  co_await Platform::Engine::NextFrame{};
}

void MapHomeConstructionRange::SetInitMapContructionAreaColors(std::vector<Color>& expand,
                                                               std::vector<Color>& self) {
  if (MeshObjMapConstructionRange* overlay = MeshObjMapConstruction.Get())
    overlay->SetInitMapContructionAreaColors(expand, self);
}

// ---- the map overlay ----

void MeshObjMapConstructionRange::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MeshObjMapConstructionRange, Platform::Engine::Behaviour>(
      "MeshObjMapConstructionRange", "Game.Map.MeshObjMapConstructionRange");
}

Platform::Engine::MeshRenderer* MeshObjMapConstructionRange::MeshRenderer() {
  return RngRendererOf(GetSceneObject(), meshRenderer, MaterialPath);
}

Platform::Engine::MeshFilter* MeshObjMapConstructionRange::MeshFilter() {
  return RngFilterOf(GetSceneObject(), meshFilter);
}

void MeshObjMapConstructionRange::SetInitMapContructionAreaColors(std::vector<Color>& expand,
                                                                  std::vector<Color>& self) {
  // With no view the size is 0, so both masks are emptied instead of keeping stale colours.
  const size_t size = MapObject != nullptr ? static_cast<size_t>(MapObject->MapColorMaxCols) *
                                                 static_cast<size_t>(MapObject->MapColorMaxRows)
                                           : 0;
  if (expand.size() != size) expand.resize(size);
  if (self.size() != size) self.resize(size);
  // Only the addresses are kept. The caller's vectors must stay alive and in place for as long as
  // this overlay may upload from them.
  MapConstructionAreaColors_expand = &expand;
  MapConstructionAreaColors_self = &self;
  if (MapObject != nullptr) {
    MapObject->CloneAllMapColors_Contruction(expand);
    MapObject->CloneAllMapColors_Contruction(self);
  }
  // Set directly because ChangeRenderColors(0) would return at once: renderType already starts at
  // 0 while renderColors is still null. Nothing is uploaded here; SetTexture does that.
  renderColors = MapConstructionAreaColors_expand;
  renderType = 0;
}

void MeshObjMapConstructionRange::ChangeRenderColors(int32_t type) {
  // Switching only redirects the pointer, so the picture changes with the next SetTexture. Types 1
  // and 2 both select the own-area mask but count as different types.
  if (type == renderType) return;
  renderColors = type != 0 ? MapConstructionAreaColors_self : MapConstructionAreaColors_expand;
  renderType = type;
}

// Counts are in logic cells, not map cells: a map 10 cells wide has a 270-texel mask, which
// matches cols = 30. The new texture has no pixels from the mask until SetTexture runs.
void MeshObjMapConstructionRange::CreateTexture(int32_t cols, int32_t rows) {
  texture = std::make_shared<Platform::Assets::Texture>(
      std::string(TextureName), static_cast<uint32_t>(cols * MapHomeConstructionRange::CellToColorSize),
      static_cast<uint32_t>(rows * MapHomeConstructionRange::CellToColorSize),
      Platform::Assets::TextureFormat::RGB565, false);
  RngDrawTexture(MeshRenderer(), texture);
}

void MeshObjMapConstructionRange::SetTexture() {
  // Needs both CreateTexture and SetInitMapContructionAreaColors to have run; until then the call
  // does nothing.
  if (texture == nullptr || renderColors == nullptr) return;
  texture->SetPixels(*renderColors);
  texture->Apply();
}

void MeshObjMapConstructionRange::SetMeshCount(int32_t vexCount, int32_t triangleCount) {
  // Negative counts are treated as 0, which makes the first append throw. The append positions are
  // left alone, so this belongs before the first append.
  vexPos.assign(static_cast<size_t>(std::max(vexCount, 0)), Vector3{0, 0, 0});
  triangles.assign(static_cast<size_t>(std::max(triangleCount, 0)), 0);
}

void MeshObjMapConstructionRange::AppendVexPoint(float x, float y, float z) {
  // The check precedes the write and the increment, so a failed append changes neither the array
  // nor the position.
  if (setVexIndex >= static_cast<int32_t>(vexPos.size()))
    throw CommonLang::IndexOutOfRangeException();
  vexPos[static_cast<size_t>(setVexIndex++)] = {x, y, z};
}

void MeshObjMapConstructionRange::AppendTriangleOrder(int32_t order) {
  if (setTriangleIndex >= static_cast<int32_t>(triangles.size()))
    throw CommonLang::IndexOutOfRangeException();
  triangles[static_cast<size_t>(setTriangleIndex++)] = order;
}

// Builds a fresh mesh from copies of whatever has been appended; slots not filled yet are still
// zero. The texture coordinates are those of a quad, so four vertices in that corner order are
// expected.
void MeshObjMapConstructionRange::Apply() {
  auto mesh = std::make_shared<Platform::Engine::Mesh>();
  mesh->SetVertices(vexPos);
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  mesh->SetUV(kRngQuadUV);
  MeshFilter()->SetMesh(std::move(mesh));
}

void MeshObjMapConstructionRange::SetSorting(std::string layerName, int32_t order) {
  RngSetSorting(*MeshRenderer(), std::move(layerName), order);
}

// ---- the placement grid ----

void SizeMeshTex::Create(const MapBasicData* /*basicData*/, int32_t cols, int32_t rows) {
  // Three cells of margin on each side: a 2 x 2 footprint gives an 8 x 8 mesh, a 72 x 72 texture
  // with 5184 colours, and 64 cell states.
  meshCols = cols + 2 * ConstructionOutside;
  meshRows = rows + 2 * ConstructionOutside;
  Cols = cols;
  Rows = rows;
  renderCols = CellColorSize * meshCols;
  renderRows = CellColorSize * meshRows;
  // The starting colour is the fill for a cell outside the footprint that cannot be built on,
  // which is also what a default CellValue says. The two must agree, because Set skips cells whose
  // state has not changed.
  colors.assign(static_cast<size_t>(renderCols) * static_cast<size_t>(renderRows), ConstructionInvalidColor);
  allValues.assign(static_cast<size_t>(meshCols) * static_cast<size_t>(meshRows), CellValue{});
  texture2D = std::make_shared<Platform::Assets::Texture>(
      "BuildingConstructionMeshTexture_" + std::to_string(MeshObjBuildingConstructionRange::KeyOf(cols, rows)),
      static_cast<uint32_t>(renderCols), static_cast<uint32_t>(renderRows),
      Platform::Assets::TextureFormat::RGBA32, false);
  texture2D->SetPixels(colors);
  texture2D->Apply();

  // Four corners, even when a script's hook resized the list.
  auto corners = std::make_shared<std::vector<Vector3>>(4, Vector3{});
  // The hook gets the mesh size including margins, not the footprint size. It is copied before the
  // call, so a script may replace it while it runs.
  if (auto hook = meshObj != nullptr ? meshObj->HandlerSetMeshVexPos : nullptr) hook(corners, meshCols, meshRows);
  corners->resize(4, Vector3{});
  mesh = std::make_shared<Platform::Engine::Mesh>();
  mesh->SetVertices(*corners);
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  mesh->SetUV(kRngQuadUV);
}

void SizeMeshTex::Set(int32_t terrainType, int32_t buildingSub, int32_t rbCol, int32_t rbRow) {
  // Places the window so the footprint sits behind three margin cells. With Cols = 2 and rbCol =
  // 10, startCol is 6 and finalCol 14: columns 6 to 8 are margin, 9 and 10 the building, 11 to 13
  // margin.
  startCol = rbCol - Cols - 2;
  startRow = rbRow - Rows - 2;
  finalCol = startCol + meshCols;
  finalRow = startRow + meshRows;
  // Copies: a script may replace either hook while the grid asks it.
  const MeshObjBuildingConstructionRange::IsInBuildingAreaHandler inAreaOf = meshObj->HandlerIsInBuildingArea;
  const MeshObjBuildingConstructionRange::CanConstructionHandler canOf = meshObj->HandlerCanConstruction;
  for (int32_t r = startRow; r < finalRow; ++r)
    for (int32_t c = startCol; c < finalCol; ++c) {
      const bool inArea = inAreaOf && inAreaOf(c, r);
      const bool can = canOf && canOf(terrainType, buildingSub, c, r);
      CellValue& value = allValues[static_cast<size_t>(r - startRow) * static_cast<size_t>(meshCols) +
                                   static_cast<size_t>(c - startCol)];
      // States are stored by position in the window, not by map cell, so after a move a cell is
      // repainted only if its new map cell answers differently from the old one. SetCellColor
      // therefore takes window coordinates.
      if (value.Set(inArea, can)) SetCellColor(c - startCol, r - startRow, inArea, can);
    }
  // The whole texture is uploaded once per call, even when no cell changed.
  texture2D->SetPixels(colors);
  texture2D->Apply();
}

void SizeMeshTex::SetCellColor(int32_t meshCol, int32_t meshRow, bool inBuildingArea, bool canConstruction) {
  // Inside the footprint the fill is green or red; outside it is a pale tint where building is
  // possible and fully transparent where it is not.
  const Color& fill = inBuildingArea ? (canConstruction ? ValidColor : InvalidColor)
                                     : (canConstruction ? ConstructionValidColor : ConstructionInvalidColor);
  startColorCol = CellColorSize * meshCol;
  startColorRow = CellColorSize * meshRow;
  for (int32_t i = 0; i < CellColorSize; ++i)
    for (int32_t j = 0; j < CellColorSize; ++j) {
      // For a texture 72 wide, window cell (2, 1) starts at texel column 18 and row 9, so its
      // first entry is 9 x 72 + 18 = 666.
      tempColorIndex = (startColorRow + i) * renderCols + startColorCol + j;
      // The last texel row and column of each cell form the grid line, leaving an 8 x 8 fill.
      // Neighbouring cells thus share a single one-texel line.
      colors[static_cast<size_t>(tempColorIndex)] =
          (i == CellColorSize - 1 || j == CellColorSize - 1) ? LineColor : fill;
    }
  ++paintedCells;
}

void MeshObjBuildingConstructionRange::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MeshObjBuildingConstructionRange, Platform::Engine::Behaviour>(
      "MeshObjBuildingConstructionRange", "Game.Map.MeshObjBuildingConstructionRange");
}

Platform::Engine::MeshRenderer* MeshObjBuildingConstructionRange::MeshRenderer() {
  return RngRendererOf(GetSceneObject(), meshRenderer, MaterialPath);
}

Platform::Engine::MeshFilter* MeshObjBuildingConstructionRange::MeshFilter() {
  return RngFilterOf(GetSceneObject(), meshFilter);
}

SizeMeshTex* MeshObjBuildingConstructionRange::MeshTexOf(int32_t cols, int32_t rows) {
  // The limit protects the cache key: 10 x 0 and 0 x 1 would both map to key 10. Below 10 a side
  // keys are unique, for example 23 for 3 x 2 and 32 for 2 x 3.
  if (cols >= kMaxSide || rows >= kMaxSide || cols < 0 || rows < 0) {
    Fun::LogErr("MeshObjBuildingConstructionRange: footprint out of range " + std::to_string(cols) + " x " +
                std::to_string(rows));
    return nullptr;
  }
  // The map owns the entries and never erases them, so curMeshTex can hold a plain pointer. Map
  // nodes do not move either, so this reference survives a hook that adds another size during
  // Create.
  std::unique_ptr<SizeMeshTex>& slot = allSizeMeshTexs[KeyOf(cols, rows)];
  if (slot == nullptr) {
    slot = std::make_unique<SizeMeshTex>(this);
    const SceneHomeMap* home = mapObject != nullptr ? mapObject->HomeMap : nullptr;
    slot->Create(home != nullptr ? home->BasicData().get() : nullptr, cols, rows);
  }
  return slot.get();
}

void MeshObjBuildingConstructionRange::CreatePerloadingMeshTex(int32_t cols, int32_t rows) {
  MeshTexOf(cols, rows);
}

void MeshObjBuildingConstructionRange::SetBuildingArea(int32_t type, int32_t sub, int32_t cols, int32_t rows) {
  terrainType = type;
  buildingSub = sub;
  SizeMeshTex* tex = MeshTexOf(cols, rows);
  // A refused size leaves the previous texture current, although the new type and sub are already
  // stored.
  if (tex == nullptr) return;
  curMeshTex = tex;
  // The cached cells may still show an earlier placement; SetPos brings them up to date for the
  // new position.
  MeshFilter()->SetMesh(tex->mesh);
  RngDrawTexture(MeshRenderer(), tex->texture2D);
}

// Changes only what the next SetPos passes to the build check; the cells already drawn stay as
// they are.
void MeshObjBuildingConstructionRange::SetBuildingInfo(int32_t type, int32_t sub) {
  terrainType = type;
  buildingSub = sub;
}

void MeshObjBuildingConstructionRange::SetPos(int32_t rbCol, int32_t rbRow, float x, float /*y*/) {
  // Idle means no size has been picked since the last Cancel, so SetBuildingArea must come first.
  if (curMeshTex == nullptr) return;
  // Copied so that a script can replace the hook from inside its own call.
  const GetRangePosYHandler posYOf = HandlerGetRangePosY;
  const float posY = posYOf ? posYOf(rbCol, rbRow, curMeshTex->Rows + 2) : 0;
  transPos = {x, posY, -50};
  GetTransform().SetPosition(transPos);
  // Runs on each move: it queries the placement hooks for every cell of the window, which is 64
  // cells for a 2 x 2 footprint.
  curMeshTex->Set(terrainType, buildingSub, rbCol, rbRow);
}

// Does not pick a mesh or position, so SetBuildingArea and SetPos should run before it.
void MeshObjBuildingConstructionRange::Show() {
  SetSorting("MapSorting", ShowSortingOrder);
  MeshRenderer()->SetEnabled(true);
  GetTransform().SetLocalScale({1, 1, 1});
}

void MeshObjBuildingConstructionRange::Cancel() {
  GetTransform().SetLocalScale({0, 0, 0});
  MeshRenderer()->SetEnabled(false);
  SetSorting("Map", 0);
  // Drops only the pointer: the cached textures stay for reuse, and the filter keeps the last
  // mesh. After this, SetPos does nothing until SetBuildingArea picks a size again.
  curMeshTex = nullptr;
  terrainType = 0;
  buildingSub = 0;
}

void MeshObjBuildingConstructionRange::SetSorting(std::string layerName, int32_t order) {
  RngSetSorting(*MeshRenderer(), std::move(layerName), order);
}

void MeshObjBuildingConstructionRange::SetMapObject(MapHomeConstructionRange* view) {
  mapObject = view;
  // Cancel reaches for the renderer, so this call also creates it, and a placement in progress
  // ends when the view changes.
  Cancel();
}

// ---- scripts ----

namespace {

Platform::Lua::ClassBinder<MeshObjMapConstructionRange> RngLuaMapOverlayBinder() {
  using M = MeshObjMapConstructionRange;
  Platform::Lua::ClassBinder<M> b("MeshObjMapConstructionRange");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("ChangeRenderColors", &M::ChangeRenderColors, {"type"})
      .Method("CreateTexture", &M::CreateTexture, {"cols", "rows"})
      .Method("SetTexture", &M::SetTexture)
      .Method("SetMeshCount", &M::SetMeshCount, {"vexCount", "triangleCount"})
      .Method("AppendVexPoint", &M::AppendVexPoint, {"x", "y", "z"})
      .Method("AppendTriangleOrder", &M::AppendTriangleOrder, {"order"})
      .Method("Apply", &M::Apply)
      .Method("SetSorting", &M::SetSorting, {"layerName", "order"})
      .Property("RenderType", [](M& self) { return self.RenderType(); });
  return b;
}

// The hooks are bound as writable fields, so a script can replace those the view installed. A new
// HandlerSetMeshVexPos affects only sizes not built yet, whereas the other three are read afresh
// on each SetPos.
Platform::Lua::ClassBinder<MeshObjBuildingConstructionRange> RngLuaPlacementBinder() {
  using B = MeshObjBuildingConstructionRange;
  Platform::Lua::ClassBinder<B> b("MeshObjBuildingConstructionRange");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("CreatePerloadingMeshTex", &B::CreatePerloadingMeshTex, {"cols", "rows"})
      .Method("SetBuildingArea", &B::SetBuildingArea, {"terrainType", "buildingSub", "cols", "rows"})
      .Method("SetBuildingInfo", &B::SetBuildingInfo, {"terrainType", "buildingSub"})
      .Method("SetPos", &B::SetPos, {"rbCol", "rbRow", "x", "y"})
      .Method("Show", &B::Show)
      .Method("Cancel", &B::Cancel)
      .Method("SetSorting", &B::SetSorting, {"layerName", "order"})
      .Field("HandlerCanConstruction", &B::HandlerCanConstruction)
      .Field("HandlerIsInBuildingArea", &B::HandlerIsInBuildingArea)
      .Field("HandlerSetMeshVexPos", &B::HandlerSetMeshVexPos)
      .Field("HandlerGetRangePosY", &B::HandlerGetRangePosY);
  return b;
}

}  // namespace

// The placement grid is bound once and aliased, so both script paths reach the same type. The hook
// types are registered under the primary path only.
void RegisterMapHomeConstructionRangeLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.Map.MeshObjMapConstructionRange", &RngLuaMapOverlayBinder);
  registry.Add("Game.GameMap.MeshObjBuildingConstructionRange", [](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(RngLuaPlacementBinder());
    target.Alias("Game.Map.MeshObjBuildingConstructionRange");
  });
  using B = MeshObjBuildingConstructionRange;
  const char* owner = "Game.GameMap.MeshObjBuildingConstructionRange::";
  registry.AddHook<B::SetMeshVexPosHandler>(std::string(owner) + "SetMeshVexPosHandler");
  registry.AddHook<B::GetRangePosYHandler>(std::string(owner) + "GetRangePosYHandler");
  registry.AddHook<B::CanConstructionHandler>(std::string(owner) + "CanConstructionHandler");
  registry.AddHook<B::IsInBuildingAreaHandler>(std::string(owner) + "IsInBuildingAreaHandler");
}
