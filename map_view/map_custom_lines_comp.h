#pragma once

// MapCustomLinesComp: the assist grid lines over a fixed window of cells
// (columns tempCol .. tempEndCol + 1, rows tempRow .. tempEndRow + 1),
// whatever the camera shows. Nothing calls it; the window is its own.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "map/frame/map_main_slots.h"
#include "map_view/assist_lines_internal.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

class BaseMap;
class MapBasicLayer;
class MapObject;

class MapCustomLinesComp : public LifecycleComp {
 public:
  using Vector3 = Platform::Engine::Vector3;

  // Registers "MapCustomLinesComp" ("Game.Map.MapCustomLinesComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void SetBaseMap(::BaseMap* baseMap, MapViewObjectHandle mapObject);
  // Redraws the window; nothing without a map.
  void Sync();
  void DrawLine(const std::vector<Vector3>& points);

  const std::vector<AssistLines::LineHandle>& LineList() const noexcept { return lineList; }

  std::shared_ptr<Platform::Engine::Material> material;
  int32_t tempCol = 6;
  int32_t tempEndCol = 33;
  int32_t tempRow = 6;
  int32_t tempEndRow = 33;

 protected:
  void OnCreate() override;

 private:
  std::vector<AssistLines::LineHandle> lineList;
  ::BaseMap* baseMap = nullptr;
  Platform::Engine::Handle<::MapBasicLayer> basicLayer;
  Platform::Engine::Handle<::MapObject> MapObject;
  std::vector<Vector3> posList;
  size_t index = 0;
};
