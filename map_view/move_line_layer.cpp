/*
 * Turns routes, given as lists of map cells, into line renderers. SetBaseMap supplies the map data
 * that gives cells their positions, so it has to come before a draw. Both draw calls fill the
 * shared posList with CellPoints and then pass it to Draw, once for the route and once for its
 * extension.
 */
#include "map_view/move_line_layer.h"

#include <utility>

#include "map/base_map.h"
#include "map_data/map_basic_data.h"
#include "map_view/lines_layer.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

void MoveLineLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MoveLineLayer, Platform::Engine::Behaviour>("MoveLineLayer",
                                                                "Game.Map.MoveLineLayer");
}

void MoveLineLayer::RegisterTemplate() {
  Platform::Engine::ObjectDescription layer;
  layer.name = "MoveLinesLayer";
  Platform::Engine::ComponentDescription comp;
  // Must stay equal to the short name given in RegisterType.
  comp.type = "MoveLineLayer";
  layer.components.push_back(std::move(comp));
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(layer)));
}

void MoveLineLayer::Awake() {
  // A material assigned before Awake is kept.
  if (material == nullptr) material = AssistLineMaterial();
}

void MoveLineLayer::SetBaseMap(::BaseMap* map, MapViewObjectHandle object) {
  baseMap = map;
  mapObject = Platform::Engine::HandleCast<::MapObject>(object);
  // Looked up from the handle stored just above, so the order matters.
  basicLayer = AssistLines::CameraLayerOf(mapObject);
}

void MoveLineLayer::CellPoints(const Cells& cells, const int32_t* first) {
  // Cleared before the map check, so a layer without map data draws an empty line instead of the
  // last route's points.
  posList.clear();
  ::MapBasicData* data = baseMap != nullptr ? baseMap->GetMapBasicData().get() : nullptr;
  if (data == nullptr) return;
  if (first != nullptr) posList.push_back({data->PosX(*first), data->PosY(*first), 0});
  for (int32_t cell : cells) posList.push_back({data->PosX(cell), data->PosY(cell), 0});
}

void MoveLineLayer::Draw(AssistLines::LineHandle& line, const Platform::Engine::Color& color,
                         float width, int32_t order) {
  // Colour, width and order count only when the line is made; later calls replace just its points.
  if (!line) line = AssistLines::MakeLine(GetTransform(), material, color, width, order);
  line->SetPositions(posList);
}

void MoveLineLayer::Empty(const AssistLines::LineHandle& line) {
  // The line object stays, so the next Draw reuses it.
  if (line) line->SetPositionCount(0);
}

void MoveLineLayer::DrawClientRoute(const Cells& route, const Cells* ext) {
  // Route and extension share this width: a zoom factor of 2 gives 0.04.
  const float width = AssistLines::ZoomOf(mapObject) * kClientWidth;
  CellPoints(route, nullptr);
  Draw(clientRouteLine, {0, 0, 1, 1}, width, kClientOrder);
  if (ext == nullptr) {
    Empty(clientExtLine);
    return;
  }
  CellPoints(*ext, nullptr);
  Draw(clientExtLine, {0, 0, 0, 1}, width, kClientOrder);
}

// Route {5, 6} with extension {7, 8} draws the extension through 6, 7 and 8, so that the two lines
// join.
void MoveLineLayer::DrawServerRoute(const Cells& route, const Cells* extRoute) {
  CellPoints(route, nullptr);
  Draw(serverRouteLine, {1, 0, 0, 1}, kServerWidth, kServerOrder);
  if (extRoute == nullptr) {
    Empty(serverExtLine);
    return;
  }
  // An empty route gives the extension no joining cell instead of a read
  // past the list.
  CellPoints(*extRoute, route.empty() ? nullptr : &route.back());
  Draw(serverExtLine, {1, 1, 1, 1}, kServerWidth, kServerOrder);
}
