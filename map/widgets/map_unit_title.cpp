/*
 * Passes render requests to a script-supplied hook and mirrors the title through its x scale,
 * until OnDestroy sets IsDestroy.
 */
#include "map/widgets/map_unit_title.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

void MapUnitTitle::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapUnitTitle, Platform::Engine::Behaviour>("MapUnitTitle", "Game.Map.MapUnitTitle");
}

void MapUnitTitle::RenderEnable(bool enable) {
  if (!IsDestroy && EnableRenderHandler) EnableRenderHandler(enable);
}

void MapUnitTitle::ResetUnitTitle() {
  if (!IsDestroy && EnableRenderHandler) EnableRenderHandler(false);
}

void MapUnitTitle::OnForceChange(ForceEnum force) {
  if (force == ForceEnum::ForceNone || IsDestroy) return;
  const bool left = force == ForceEnum::ForceDown || force == ForceEnum::ForceLeftUp ||
                    force == ForceEnum::ForceLeftDown || force == ForceEnum::ForceLeft;
  Platform::Engine::Vector3 scale = GetTransform().GetLocalScale();
  // Set from baseScale rather than by negating the current x, so repeating a facing changes
  // nothing: ForceLeft gives -0.02 each time.
  scale.x = left ? -baseScale : baseScale;
  GetTransform().SetLocalScale(scale);
}
