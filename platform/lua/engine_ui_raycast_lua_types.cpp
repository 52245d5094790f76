#include "platform/lua/engine_ui_raycast_lua_types.h"

#include <memory>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

using Engine::EventSystem;
using Engine::RaycastResult;
using Engine::Vector2;

ClassBinder<RaycastResult> UiRaycastResultBinder() {
  ClassBinder<RaycastResult> b("RaycastResult");
  b.Property("gameObject", [](const RaycastResult& r) { return r.gameObject; })
      .Property("graphic", [](const RaycastResult& r) { return r.graphic; })
      .Property("module", [](const RaycastResult& r) { return r.module; })
      .Property("distance", [](const RaycastResult& r) { return r.distance; })
      .Property("index", [](const RaycastResult& r) { return r.index; })
      .Property("depth", [](const RaycastResult& r) { return r.depth; })
      .Property("sortingOrder", [](const RaycastResult& r) { return r.sortingOrder; })
      .Property("screenPosition", [](const RaycastResult& r) { return r.screenPosition; });
  return b;
}

ClassBinder<EventSystem> UiEventSystemBinder() {
  ClassBinder<EventSystem> b("EventSystem");
  b.StaticProperty("current", &EventSystem::Current)
      .Method("RaycastAll",
              [](const EventSystem& system, const Vector2& screenPoint) {
                return system.RaycastAll(screenPoint);
              },
              {"screenPoint"});
  return b;
}

}  // namespace

ClassBinder<Engine::GraphicRaycaster> EngineGraphicRaycasterBinder() {
  using Engine::GraphicRaycaster;
  ClassBinder<GraphicRaycaster> b("GraphicRaycaster");
  b.Base(EngineBehaviourBinder())
      .Property("eventCamera", [](const GraphicRaycaster& r) { return r.GetEventCamera(); })
      .Property("canvas", [](const GraphicRaycaster& r) { return r.GetCanvas(); })
      .Method("Raycast",
              [](GraphicRaycaster& r, const Vector2& screenPoint) {
                std::vector<RaycastResult> hits;
                r.Raycast(screenPoint, hits);
                return hits;
              },
              {"screenPoint"});
  return b;
}

void RegisterEngineUiRaycastLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: ray cast result", "", &UiRaycastResultBinder);
  registry.AddBinder("engine: graphic raycaster", "", &EngineGraphicRaycasterBinder);
  registry.AddBinder("engine: event system", "", &UiEventSystemBinder);
}

}  // namespace Platform::Lua
