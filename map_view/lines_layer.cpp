/*
 * Draws the cell grid over the area the camera layer currently shows. SetBaseMap comes first and
 * supplies the map data and camera layer; Sync then hands the area to AssistLines::DrawGrid, which
 * calls back into DrawLine with the points gathered in posList.
 */
#include "map_view/lines_layer.h"

#include <utility>

#include "map/base_map.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

void LinesLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<LinesLayer, Platform::Engine::Behaviour>("LinesLayer", "Game.Map.LinesLayer");
}

void LinesLayer::RegisterTemplate() {
  Platform::Engine::ObjectDescription layer;
  layer.name = "LinesLayer";
  Platform::Engine::ComponentDescription comp;
  comp.type = "LinesLayer";
  layer.components.push_back(std::move(comp));
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(layer)));
}

std::shared_ptr<Platform::Engine::Material> AssistLineMaterial() {
  return std::make_shared<Platform::Engine::Material>(nullptr, "AssistLine");
}

void LinesLayer::Awake() {
  // A material set before Awake is kept.
  if (material == nullptr) material = AssistLineMaterial();
}

void LinesLayer::SetBaseMap(::BaseMap* map, MapViewObjectHandle mapObject) {
  baseMap = map;
  MapObject = Platform::Engine::HandleCast<::MapObject>(mapObject);
  // Looked up only here, so a change of camera layer needs another SetBaseMap call.
  basicLayer = AssistLines::CameraLayerOf(MapObject);
}

void LinesLayer::Sync() {
  // Starting again at 0 makes this pass reuse the line objects of the last one. The early returns
  // below leave lines already drawn as they are.
  index = 0;
  ::MapBasicLayer* layer = basicLayer.Get();
  ::MapBasicData* data = baseMap != nullptr ? baseMap->GetMapBasicData().get() : nullptr;
  if (layer == nullptr || data == nullptr) return;
  ViewArea& area = layer->CurrentArea();
  if (area.EndCol() == -1) return;
  const AssistLines::Window window{area.Col, area.EndCol(), area.EndCol(), area.Row, area.EndRow()};
  AssistLines::DrawGrid(*data, window, posList, index, [this] { DrawLine(posList); });
}

void LinesLayer::DrawLine(const std::vector<Vector3>& points) {
  // The width is worked out from the zoom at draw time, so a zoom change needs a new Sync to
  // affect it.
  AssistLines::DrawIndexed(lineList, index, GetTransform(), material, points,
                           AssistLines::ZoomOf(MapObject) * AssistLines::kGridLineWidth);
}
