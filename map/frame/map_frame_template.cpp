/*
 * Builds the map frame's object tree as plain description data and registers it under the path
 * MapMain loads it from. No engine object is created here; that is left to whoever instantiates
 * the template.
 */
#include "map/frame/map_frame_template.h"

#include <utility>

#include "map/frame/map_main.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace {

constexpr int32_t kMapFrameVisibleLayer = 9;

Platform::Engine::ObjectDescription MapFrameTemplateChild(std::string name) {
  Platform::Engine::ObjectDescription child;
  child.name = std::move(name);
  return child;
}

}  // namespace

std::shared_ptr<const Platform::Engine::ObjectDescription> MapFrameTemplate() {
  Platform::Engine::ObjectDescription frame;
  frame.name = "GameMap";
  Platform::Engine::ObjectDescription root = MapFrameTemplateChild("MapRoot");
  root.layer = kMapFrameVisibleLayer;
  Platform::Engine::ObjectDescription camera = MapFrameTemplateChild("MapCamera");
  // Puts the camera ten units back from the z = 0 plane.
  camera.position = {0, 0, -10};
  Platform::Engine::ComponentDescription lens;
  lens.type = "Camera";
  camera.components.push_back(std::move(lens));
  // The children are moved in, so each must be complete before this point.
  frame.children.push_back(std::move(root));
  frame.children.push_back(std::move(camera));
  frame.children.push_back(MapFrameTemplateChild("CacheRoot"));
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(frame));
}

void RegisterMapFrameTemplate() {
  // Must run before the frame is loaded from this path.
  ResourceManager::SetCodeTemplate(MapMain::kFrameTemplatePath, MapFrameTemplate());
}
