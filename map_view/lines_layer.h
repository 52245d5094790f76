#pragma once

// LinesLayer: the grid-line overlay of the shown map (the component of the
// template "Prefabs/Map/LinesLayer"). Sync draws the cell edges of the
// camera layer's current area: the column lines as one polyline on line
// 0, the row lines on line 1. Line objects are kept and reused by index.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "map/frame/map_main_slots.h"
#include "map_view/assist_lines_internal.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

class BaseMap;
class MapBasicLayer;
class MapObject;

class LinesLayer : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr const char* PrefabPath = "Prefabs/Map/LinesLayer";

  // Registers the component as "LinesLayer" ("Game.Map.LinesLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Serves PrefabPath from code: an object "LinesLayer" with the layer.
  static void RegisterTemplate();

  // Stores the map, the map object and its camera layer.
  void SetBaseMap(::BaseMap* baseMap, MapViewObjectHandle mapObject);
  // Redraws over the current area; nothing for an invalid one (EndCol -1)
  // or without a map.
  void Sync();
  // Puts `points` on the line at the current index.
  void DrawLine(const std::vector<Vector3>& points);

  const std::vector<AssistLines::LineHandle>& LineList() const noexcept { return lineList; }

  std::shared_ptr<Platform::Engine::Material> material;

 protected:
  void Awake() override;

 private:
  std::vector<AssistLines::LineHandle> lineList;
  ::BaseMap* baseMap = nullptr;
  Platform::Engine::Handle<::MapBasicLayer> basicLayer;
  Platform::Engine::Handle<::MapObject> MapObject;
  std::vector<Vector3> posList;
  size_t index = 0;
};

// A material for assist lines when a template brings none.
std::shared_ptr<Platform::Engine::Material> AssistLineMaterial();
