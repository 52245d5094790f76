/*
 * Draws the grid lines of a fixed window of cells. Sync restarts the line counter and hands it
 * with the point list to AssistLines::DrawGrid, whose callback, DrawLine, draws from that list
 * with a width scaled by the map object's zoom. SetBaseMap has to come before Sync: without map
 * data, Sync resets the counter and draws nothing.
 */
#include "map_view/map_custom_lines_comp.h"

#include "map/base_map.h"
#include "map_data/map_basic_data.h"
#include "map_view/lines_layer.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "platform/engine/component_registry.h"

void MapCustomLinesComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapCustomLinesComp, LifecycleComp>("MapCustomLinesComp",
                                                      "Game.Map.MapCustomLinesComp");
}

void MapCustomLinesComp::OnCreate() {
  LifecycleComp::OnCreate();
  // A material set before creation is kept.
  if (material == nullptr) material = AssistLineMaterial();
}

void MapCustomLinesComp::SetBaseMap(::BaseMap* map, MapViewObjectHandle mapObject) {
  baseMap = map;
  MapObject = Platform::Engine::HandleCast<::MapObject>(mapObject);
  basicLayer = AssistLines::CameraLayerOf(MapObject);
}

void MapCustomLinesComp::Sync() {
  index = 0;
  ::MapBasicData* data = baseMap != nullptr ? baseMap->GetMapBasicData().get() : nullptr;
  if (data == nullptr) return;
  // With the default end column 33 the third value is 34.
  const AssistLines::Window window{tempCol, tempEndCol, tempEndCol + 1, tempRow, tempEndRow};
  AssistLines::DrawGrid(*data, window, posList, index, [this] { DrawLine(posList); });
}

void MapCustomLinesComp::DrawLine(const std::vector<Vector3>& points) {
  AssistLines::DrawIndexed(lineList, index, GetTransform(), material, points,
                           AssistLines::ZoomOf(MapObject) * AssistLines::kGridLineWidth);
}
