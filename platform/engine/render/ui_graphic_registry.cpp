/*
 * Answers which graphics draw with a canvas, where one stands in the draw order and whether it is
 * culled. The list and the unpinned depth are worked out afresh from the scene tree on each call,
 * so they follow changes to it at once. Pins and culling flags live in a per-runtime service,
 * which the setters write and the getters look up by instance id.
 */
#include "platform/engine/render/ui_graphic_registry.h"

#include <map>

#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

namespace {

struct GraphicRegistryFacts {
  explicit GraphicRegistryFacts(Runtime& /*runtime*/) {}
  std::map<int32_t, int32_t> depths;
  std::map<int32_t, bool> culled;
};

GraphicRegistryFacts* GraphicRegistryFactsOfRuntime() {
  Runtime* runtime = Runtime::Current();
  return runtime != nullptr ? &runtime->Service<GraphicRegistryFacts>() : nullptr;
}

}  // namespace

std::vector<Handle<Graphic>> GraphicRegistry::GetGraphicsForCanvas(const Canvas& canvas) {
  std::vector<Handle<Graphic>> graphics;
  for (Handle<Graphic>& graphic : canvas.GetSceneObject().GetComponentsInChildren<Graphic>())
    if (graphic->IsActiveAndEnabled() && graphic->GetCanvas() == &canvas)
      graphics.push_back(std::move(graphic));
  return graphics;
}

int32_t GraphicRegistry::GetDepth(const Graphic& graphic) {
  // A pin is looked up before the live test, so a pinned graphic reports its pin even while
  // disabled or without a canvas.
  if (const GraphicRegistryFacts* facts = GraphicRegistryFactsOfRuntime()) {
    const auto pinned = facts->depths.find(graphic.GetInstanceID());
    if (pinned != facts->depths.end()) return pinned->second;
  }
  const Canvas* canvas = graphic.GetCanvas();
  if (canvas == nullptr || !graphic.IsActiveAndEnabled()) return -1;
  int32_t depth = 0;
  // Counting starts at the root canvas, so nested canvases share one numbering. With A live, B
  // disabled and C live in that order, A gets 0 and C gets 1.
  for (const Handle<Graphic>& drawn :
       canvas->GetRootCanvas().GetSceneObject().GetComponentsInChildren<Graphic>()) {
    if (!drawn->IsActiveAndEnabled()) continue;
    if (drawn.Get() == &graphic) return depth;
    ++depth;
  }
  return -1;
}

void GraphicRegistry::SetDepth(const Graphic& graphic, std::optional<int32_t> depth) {
  GraphicRegistryFacts* facts = GraphicRegistryFactsOfRuntime();
  if (facts == nullptr) return;
  // Pinning -1 is not the same as passing no value, which returns the graphic to its counted
  // place.
  if (depth)
    facts->depths[graphic.GetInstanceID()] = *depth;
  else
    facts->depths.erase(graphic.GetInstanceID());
}

bool GraphicRegistry::IsCulled(const Graphic& graphic) {
  const GraphicRegistryFacts* facts = GraphicRegistryFactsOfRuntime();
  if (facts == nullptr) return false;
  const auto found = facts->culled.find(graphic.GetInstanceID());
  return found != facts->culled.end() && found->second;
}

void GraphicRegistry::SetCulled(const Graphic& graphic, bool culled) {
  if (GraphicRegistryFacts* facts = GraphicRegistryFactsOfRuntime())
    facts->culled[graphic.GetInstanceID()] = culled;
}

}  // namespace Platform::Engine
