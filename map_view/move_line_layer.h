#pragma once

// MoveLineLayer: the route overlay of the shown map (the component of the
// template "Prefabs/Map/MoveLinesLayer"). It draws a client route (blue,
// with a black extension) and a server route (red, with a white
// extension) through the view positions of their cells. Each line is made
// on first use and kept.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "map/frame/map_main_slots.h"
#include "map_view/assist_lines_internal.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
}  // namespace Platform::Engine

class BaseMap;
class MapBasicLayer;
class MapObject;

class MoveLineLayer : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Cells = std::vector<int32_t>;

  static constexpr const char* PrefabPath = "Prefabs/Map/MoveLinesLayer";
  static constexpr int32_t kClientOrder = 410;
  static constexpr int32_t kServerOrder = 412;
  static constexpr float kClientWidth = 0.02f;  // times the zoom factor
  static constexpr float kServerWidth = 0.01f;

  // Registers the component as "MoveLineLayer" ("Game.Map.MoveLineLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Serves PrefabPath from code: an object "MoveLinesLayer" with the layer.
  static void RegisterTemplate();

  void SetBaseMap(::BaseMap* baseMap, MapViewObjectHandle mapObject);
  // `ext` null empties the client extension line (when it exists).
  void DrawClientRoute(const Cells& route, const Cells* ext);
  // With `extRoute` the extension runs from the route's last cell through
  // the extension cells; null empties it (when it exists).
  void DrawServerRoute(const Cells& route, const Cells* extRoute);

  const AssistLines::LineHandle& ClientRouteLine() const noexcept { return clientRouteLine; }
  const AssistLines::LineHandle& ClientExtLine() const noexcept { return clientExtLine; }
  const AssistLines::LineHandle& ServerRouteLine() const noexcept { return serverRouteLine; }
  const AssistLines::LineHandle& ServerExtLine() const noexcept { return serverExtLine; }

  std::shared_ptr<Platform::Engine::Material> material;

 protected:
  void Awake() override;

 private:
  // Fills posList with the view positions of `cells`, after `first`
  // when given.
  void CellPoints(const Cells& cells, const int32_t* first);
  void Draw(AssistLines::LineHandle& line, const Platform::Engine::Color& color, float width,
            int32_t order);
  static void Empty(const AssistLines::LineHandle& line);

  AssistLines::LineHandle clientRouteLine;
  AssistLines::LineHandle clientExtLine;
  AssistLines::LineHandle serverRouteLine;
  AssistLines::LineHandle serverExtLine;
  ::BaseMap* baseMap = nullptr;
  Platform::Engine::Handle<::MapObject> mapObject;
  Platform::Engine::Handle<::MapBasicLayer> basicLayer;
  std::vector<Vector3> posList;
};
