#pragma once

// The construction overlays of the older home view and the colour grid
// they are painted from.
//
// MapHomeConstructionRange: the part of the older home view that owns the
// construction colour grid (27 x 27 texels per map cell, thin white lines
// around the logic cells of every open map cell, RGBA8), the two overlay
// components and the geometry hooks they call back. The home view holds
// one and runs its routines while it binds to the scene.
//
// MeshObjMapConstructionRange: a textured quad over the map showing one of
// the scene's two construction masks (expand or own area). It points at
// the masks the scene owns; the scene outlives its view.
//
// MeshObjBuildingConstructionRange: the placement grid that follows a
// building being placed, one SizeMeshTex per footprint size (key cols +
// rows x 10; sides stay below 10, so keys never collide, and a larger
// footprint is refused with an error line). Each keeps its cell states, so
// a move repaints only the cells whose state changed and uploads once.
//
// Texel (x, y) is entry y x width + x of a colour array, as the texture
// stand-in lays its pixels out.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/text.h"
#include "platform/engine/routine.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
class ComponentRegistry;
class Material;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Lua {
class LuaTypeRegistry;
}

class MapBasicData;
class SceneHomeMap;
class MeshObjMapConstructionRange;
class MeshObjBuildingConstructionRange;

class MapHomeConstructionRange {
 public:
  using Color = Platform::Engine::Color;
  using Color32 = Platform::Engine::Color32;
  using Vector3 = Platform::Engine::Vector3;
  using MaterialRef = std::shared_ptr<Platform::Engine::Material>;
  using MaterialLoader = std::function<MaterialRef(const std::string& path)>;

  static constexpr int32_t CellToColorSize = 9;
  // Texels per map cell side (3 logic cells).
  static constexpr int32_t MapCellColorSize = 3 * CellToColorSize;
  static constexpr Color32 InvalidColor{0, 0, 0, 0};
  static constexpr Color32 LineColor{255, 255, 255, 255};
  static constexpr Color OccupyColor{1, 0, 0, 0.5f};
  static constexpr std::string_view MapConstructionLayerName = "MapConstructionLayer";
  static constexpr std::string_view BuildingConstructionLayerName = "BuildingConstructionLayer";

  // How the overlays get their materials; unset, the resource manager's
  // material loader. Null means none (the overlay then draws without one).
  static inline MaterialLoader LoadMaterial;
  static MaterialRef MaterialAt(const std::string& path);

  explicit MapHomeConstructionRange(SceneHomeMap* homeMap = nullptr) : HomeMap(homeMap) {}

  // Builds the colour grid over two frames: the allocation, then the line
  // pass. Without the scene's basic data the grid stays empty.
  Platform::Engine::Routine SetAllMapColors_Construction();
  // The two steps of the routine, for a caller that runs them itself.
  void AllocateMapColors();
  void DrawMapColorLines();
  // Copies the grid into `colors`, entry by entry for the shorter length.
  void CloneAllMapColors_Contruction(std::vector<Color>& colors) const;

  // The four corners (left, top, right, bottom; z 0) of the diamond over
  // logic cells (0, 0) to (meshCols - 1, meshRows - 1).
  void SetBuildingConstructionVexPos(std::array<Vector3, 4>& vexPos, int32_t meshCols,
                                     int32_t meshRows) const;
  // y of the logic cell, raised by (size - 1) logic cell heights.
  float GetBuildingConstructionRangePosY(int32_t logicCol, int32_t logicRow, int32_t size) const;

  // Make the overlays on new children of `node`, on the map root's engine
  // layer; one frame each (the placement grid two, the second preloading
  // the 6 x 6 texture).
  Platform::Engine::Routine CreateMeshObjMapConstruction(Platform::Engine::Transform* node);
  Platform::Engine::Routine CreateMeshObjBuildingConstruction(Platform::Engine::Transform* node);

  // The scene's entry: fills its two masks from the grid and shows the
  // expand mask (nothing before the map overlay exists).
  void SetInitMapContructionAreaColors(std::vector<Color>& expand, std::vector<Color>& self);

  SceneHomeMap* HomeMap = nullptr;
  int32_t MapColorMaxCols = 0;
  int32_t MapColorMaxRows = 0;
  std::vector<Color32> AllMapColors_Construction;
  Platform::Engine::Handle<MeshObjMapConstructionRange> MeshObjMapConstruction;
  Platform::Engine::Handle<MeshObjBuildingConstructionRange> MeshObjBuildingConstruction;

 private:
  void PaintLine(int32_t x, int32_t y);
};

class MeshObjMapConstructionRange final : public Platform::Engine::Behaviour {
 public:
  using Color = Platform::Engine::Color;
  using Vector3 = Platform::Engine::Vector3;
  using TextureRef = std::shared_ptr<Platform::Assets::Texture>;

  static constexpr std::string_view MaterialPath = "Materials/Map/MapConstruction";
  static constexpr std::string_view TextureName = "MapConstructionMeshTexture";

  // Registers the component as "MeshObjMapConstructionRange"
  // ("Game.Map.MeshObjMapConstructionRange").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Sizes `expand` and `self` to the grid when they differ from it, copies
  // the grid into both and shows `expand` (type 0). Both stay the caller's.
  void SetInitMapContructionAreaColors(std::vector<Color>& expand, std::vector<Color>& self);
  // 0 shows the expand mask, anything else the own-area mask; nothing for
  // the type shown.
  void ChangeRenderColors(int32_t type);
  // A new RGB565 texture of (cols x 9) x (rows x 9) texels in place of the
  // last one, as the material's "_MainTex".
  void CreateTexture(int32_t cols, int32_t rows);
  // The shown mask into the texture, then one upload.
  void SetTexture();
  // The fill operations throw CommonLang::IndexOutOfRangeException once an
  // array is full. The slots are never reset: the mesh is built once.
  void SetMeshCount(int32_t vexCount, int32_t triangleCount);
  void AppendVexPoint(float x, float y, float z);
  void AppendTriangleOrder(int32_t order);
  // A new mesh from the arrays, with the quad's texture coordinates.
  void Apply();
  void SetSorting(std::string layerName, int32_t order);
  void SetMapObject(MapHomeConstructionRange* mapObject) noexcept { MapObject = mapObject; }

  const TextureRef& Texture() const noexcept { return texture; }
  // Made on first access.
  Platform::Engine::MeshRenderer* MeshRenderer();
  Platform::Engine::MeshFilter* MeshFilter();
  int32_t RenderType() const noexcept { return renderType; }
  const std::vector<Color>* RenderColors() const noexcept { return renderColors; }

 private:
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  Platform::Engine::Handle<Platform::Engine::MeshFilter> meshFilter;
  TextureRef texture;
  int32_t setVexIndex = 0;
  int32_t setTriangleIndex = 0;
  std::vector<Vector3> vexPos;
  std::vector<int32_t> triangles;
  std::vector<Color>* MapConstructionAreaColors_expand = nullptr;
  std::vector<Color>* MapConstructionAreaColors_self = nullptr;
  MapHomeConstructionRange* MapObject = nullptr;
  std::vector<Color>* renderColors = nullptr;
  int32_t renderType = 0;
};

// One logic cell's state on the placement grid.
struct CellValue {
  bool inBuildingArea = false;
  bool canConstruction = false;

  void Reset() noexcept { inBuildingArea = canConstruction = false; }
  // Stores both; true iff either changed.
  bool Set(bool inArea, bool can) noexcept {
    const bool changed = inArea != inBuildingArea || can != canConstruction;
    inBuildingArea = inArea;
    canConstruction = can;
    return changed;
  }
};

// The placement grid's texture and mesh for one footprint size.
class SizeMeshTex {
 public:
  using Color = Platform::Engine::Color;
  using TextureRef = std::shared_ptr<Platform::Assets::Texture>;

  // Logic cells of margin on every side of the footprint.
  static constexpr int32_t ConstructionOutside = 3;
  static constexpr int32_t CellColorSize = 9;
  static constexpr Color ValidColor{19.0f / 255, 1, 0, 0.5f};
  static constexpr Color InvalidColor{243.0f / 255, 0, 0, 0.5f};
  static constexpr Color ConstructionValidColor{243.0f / 255, 243.0f / 255, 218.0f / 255, 0.35f};
  static constexpr Color ConstructionInvalidColor{0, 0, 0, 0};
  static constexpr Color LineColor{0, 0, 0, 0.2f};

  explicit SizeMeshTex(MeshObjBuildingConstructionRange* owner) : meshObj(owner) {}

  // Sizes, colours and cell states, the texture (uploaded once) and the
  // quad whose corners the owner's HandlerSetMeshVexPos gives.
  void Create(const MapBasicData* basicData, int32_t cols, int32_t rows);
  // Asks the owner's two placement hooks about every covered cell, with
  // the footprint's right-bottom logic cell at (rbCol, rbRow), repaints the
  // cells whose state changed and uploads once.
  void Set(int32_t terrainType, int32_t buildingSub, int32_t rbCol, int32_t rbRow);
  void SetCellColor(int32_t meshCol, int32_t meshRow, bool inBuildingArea, bool canConstruction);

  int32_t Cols = 0;
  int32_t Rows = 0;
  int32_t meshCols = 0;
  int32_t meshRows = 0;
  int32_t renderCols = 0;
  int32_t renderRows = 0;
  std::shared_ptr<Platform::Engine::Mesh> mesh;
  TextureRef texture2D;
  std::vector<Color> colors;
  std::vector<CellValue> allValues;
  int32_t startCol = 0, startRow = 0, finalCol = 0, finalRow = 0;
  // Cells repainted since creation; what a move cost.
  int32_t PaintedCells() const noexcept { return paintedCells; }

 private:
  MeshObjBuildingConstructionRange* meshObj;
  int32_t tempColorIndex = 0;
  int32_t startColorCol = 0, startColorRow = 0;
  int32_t paintedCells = 0;
};

class MeshObjBuildingConstructionRange final : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr std::string_view MaterialPath = "Materials/Map/BuildingConstruction";
  static constexpr int32_t ShowSortingOrder = 320;
  // Footprints stay below this many logic cells a side.
  static constexpr int32_t kMaxSide = 10;

  // Registers the component as "MeshObjBuildingConstructionRange"
  // ("Game.Map.MeshObjBuildingConstructionRange").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static int32_t KeyOf(int32_t cols, int32_t rows) noexcept { return cols + rows * 10; }

  // Makes and keeps the texture of the size when there is none.
  void CreatePerloadingMeshTex(int32_t cols, int32_t rows);
  // Picks the size's texture (made on first use) and draws it.
  void SetBuildingArea(int32_t terrainType, int32_t buildingSub, int32_t cols, int32_t rows);
  void SetBuildingInfo(int32_t terrainType, int32_t buildingSub);
  // Follows the footprint whose right-bottom logic cell is (rbCol,
  // rbRow): the mesh goes to (x, HandlerGetRangePosY(rbCol, rbRow, Rows +
  // 2), -50) (`y` is not used), and the grid is repainted. Nothing while
  // idle.
  void SetPos(int32_t rbCol, int32_t rbRow, float x, float y);
  void Show();
  // Hides the grid and goes idle.
  void Cancel();
  void SetSorting(std::string layerName, int32_t order);
  // Stores the view, then Cancel().
  void SetMapObject(MapHomeConstructionRange* mapObject);

  // Made on first access.
  Platform::Engine::MeshRenderer* MeshRenderer();
  Platform::Engine::MeshFilter* MeshFilter();

  // May the logic cell be built on; unset reads as no.
  using CanConstructionHandler = std::function<bool(int32_t areaType, int32_t buildingSub, int32_t col, int32_t row)>;
  // Is the logic cell inside the building's footprint; unset reads as no.
  using IsInBuildingAreaHandler = std::function<bool(int32_t col, int32_t row)>;
  // Fills the four corners (left, top, right, bottom) of a footprint
  // texture's quad: `vexPos` holds four zero vectors on the call and is
  // read back after it (a list scripts write through). Unset leaves them 0.
  using SetMeshVexPosHandler =
      std::function<void(const std::shared_ptr<std::vector<Vector3>>& vexPos, int32_t meshCols, int32_t meshRows)>;
  // y of the grid for the footprint; unset reads as 0.
  using GetRangePosYHandler = std::function<float(int32_t logicCol, int32_t logicRow, int32_t size)>;

  CanConstructionHandler HandlerCanConstruction;
  IsInBuildingAreaHandler HandlerIsInBuildingArea;
  SetMeshVexPosHandler HandlerSetMeshVexPos;
  GetRangePosYHandler HandlerGetRangePosY;

  const std::map<int32_t, std::unique_ptr<SizeMeshTex>>& AllSizeMeshTexs() const noexcept {
    return allSizeMeshTexs;
  }
  SizeMeshTex* CurMeshTex() const noexcept { return curMeshTex; }
  int32_t TerrainType() const noexcept { return terrainType; }
  int32_t BuildingSub() const noexcept { return buildingSub; }
  const Vector3& TransPos() const noexcept { return transPos; }
  MapHomeConstructionRange* MapObject() const noexcept { return mapObject; }

 private:
  // The size's texture, made and kept on first use; null (logged) for a
  // side of kMaxSide or more.
  SizeMeshTex* MeshTexOf(int32_t cols, int32_t rows);

  std::map<int32_t, std::unique_ptr<SizeMeshTex>> allSizeMeshTexs;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  Platform::Engine::Handle<Platform::Engine::MeshFilter> meshFilter;
  MapHomeConstructionRange* mapObject = nullptr;
  SizeMeshTex* curMeshTex = nullptr;
  int32_t terrainType = 0;
  int32_t buildingSub = 0;
  Vector3 transPos{0, 0, 0};
};

// Scripts reach the overlays as "Game.Map.MeshObjMapConstructionRange" and
// "Game.GameMap.MeshObjBuildingConstructionRange" (also at its older path
// Game.Map.MeshObjBuildingConstructionRange): the operations that change,
// show and move them, and the grid's four hooks.
void RegisterMapHomeConstructionRangeLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
