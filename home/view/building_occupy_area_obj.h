#pragma once

// BuildingOccupyAreaObj: the grid overlay shown while a building is placed
// or dragged on the home map. One textured quad covers the building's
// cells and a margin of 2 cells on every side; its texture is painted cell
// by cell: green where the building may stand, red where it may not, a
// pale tint on the free margin cells, nothing on refused ones, with a
// transparent one-pixel frame round every cell.
//
// It sits on the object template "Prefabs/Map/BuildingOccupyArea" beside a
// mesh renderer, which it takes when the engine creates it. One overlay
// serves every building: a texture is made once per building size (key
// rows x 10 + columns) and repainted in place for every later area of that
// size. Footprints are below 10 cells a side, so keys never collide; a
// larger area is refused with an error log.
//
// Texture pixels: overlay cell (c, r) is the 36 x 36 block whose corner is
// (c x 36, r x 36); overlay cell (0, 0) is map cell (StartCol, StartRow).
//
// Ownership: the home model handed to ShowBuildingArea is not owned; the
// caller keeps it alive while the overlay paints (the home view does).
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "map/element_area.h"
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
class MapBasicData;
class PlayerHome;

class BuildingOccupyAreaObj final : public Platform::Engine::Behaviour {
 public:
  using Color = Platform::Engine::Color;
  using Vector3 = Platform::Engine::Vector3;
  using TextureRef = std::shared_ptr<Platform::Assets::Texture>;

  static constexpr std::string_view PrefabPath = "Prefabs/Map/BuildingOccupyArea";
  static constexpr std::string_view SortingLayerName = "MapSorting";
  static constexpr int32_t SortingOrder = 330;
  static constexpr int32_t CellPixels = 36;
  // Margin cells on each side of the building.
  static constexpr int32_t MarginCells = 2;
  static constexpr float CellSize = 0.16f;

  static constexpr Color ValidColor{0.0745098f, 1.0f, 0.0f, 0.5f};
  static constexpr Color ValidLineColor{0.0f, 0.6509804f, 0.09803922f, 0.6f};
  static constexpr Color InvalidColor{0.9529412f, 0.0f, 0.0f, 0.5f};
  static constexpr Color InvalidLineColor{0.9529412f, 0.0f, 0.0f, 0.6f};
  static constexpr Color ConstructionValidColor{0.9529412f, 0.9529412f, 0.85490197f, 0.25f};
  static constexpr Color ConstructionInvalidColor{0.0f, 0.0f, 0.0f, 0.0f};

  // Registers the component as "BuildingOccupyAreaObj"
  // ("Game.Map.Home.BuildingOccupyAreaObj").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Shows the overlay for `elementArea` of a building of `areaType` on
  // `baseMap` (its home model when it is one). An area of the size shown
  // already is only moved and repainted, and the object goes on the map
  // root's engine layer; a new size takes its texture (made on first use),
  // puts it on the renderer as "_MainTex" in "MapSorting" at 330 and
  // scales the quad to the overlay's cells.
  void ShowBuildingArea(BaseMap* baseMap, const ElementArea& elementArea, int32_t areaType);
  // Centres the quad between the area's right-bottom and left-top cells
  // (z 0) and repaints it (SetArea).
  void SyncPos(const ElementArea& elementArea, bool ignore);
  // Keeps the area and paints every overlay cell, then uploads the
  // texture. A cell is visible iff it lies on the map and, unless
  // `ignore`, the home does not refuse the area type there.
  void SetArea(const ElementArea& elementArea, bool ignore);
  // Paints overlay cell (col, row), which shows map cell (tempCol, tempRow).
  void SetCell(int32_t col, int32_t row, bool visible, int32_t tempCol, int32_t tempRow);
  // True iff the kept area contains the cell; false without an area.
  bool CheckInBuildingSize(int32_t col, int32_t row) const;
  // Moves the overlay under the map root (local values kept); once.
  void Show();
  // Moves the overlay under the map's cache root (local values kept); once.
  void Hide();

  bool IsShow() const noexcept { return isShow; }
  int32_t AreaType() const noexcept { return areaType; }

  // ---- state the home view and tests read ----
  Platform::Engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
  const std::map<int32_t, TextureRef>& AllTextureDic() const noexcept { return allTextureDic; }
  const TextureRef& Texture2D() const noexcept { return texture2D; }
  int32_t AreaKey() const noexcept { return areaKey; }
  int32_t StartCol() const noexcept { return startCol; }
  int32_t StartRow() const noexcept { return startRow; }
  int32_t MaxCol() const noexcept { return maxCol; }
  int32_t MaxRow() const noexcept { return maxRow; }

 protected:
  void Awake() override;

 private:
  // The grid positions and bounds come from: the home's, else the area's.
  const MapBasicData* GridOf(const ElementArea& elementArea) const;

  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  std::map<int32_t, TextureRef> allTextureDic;
  PlayerHome* playerHome = nullptr;
  int32_t tempAreaKey = 0;
  TextureRef texture2D;
  int32_t areaKey = 0;
  int32_t areaType = 0;
  int32_t tempWidth = 0;
  int32_t tempHeight = 0;
  Vector3 tempScale{1, 1, 1};
  Vector3 transPos;
  float rbPosX = 0;
  float rbPosY = 0;
  float ltPosX = 0;
  float ltPosY = 0;
  std::optional<ElementArea> elementArea;
  int32_t startCol = 0;
  int32_t startRow = 0;
  int32_t maxCol = 0;
  int32_t maxRow = 0;
  int32_t tempCol = 0;
  int32_t tempRow = 0;
  bool tempVisible = false;
  int32_t cellPosX = 0;
  int32_t cellPosY = 0;
  Color cellColor;
  bool isShow = false;
};
