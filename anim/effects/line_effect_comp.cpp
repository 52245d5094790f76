/*
 * Controls a spawned line effect through the LineRenderer found under its scene object, and does
 * nothing or returns an empty result once that object is gone.
 */
#include "anim/effects/line_effect_comp.h"

#include "anim/effects/effect_res_kinds.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

std::shared_ptr<AClientEffectRes> LineEffectComp::Res() const { return effectRes; }

void LineEffectComp::SetRes(std::shared_ptr<AClientEffectRes> value) {
  // A resource of another kind fails the cast and leaves effectRes null.
  effectRes = std::dynamic_pointer_cast<LineEffectRes>(std::move(value));
}

void LineEffectComp::SetSortingOrder(const std::string& sortingLayer, int32_t order) {
  if (!Alive()) return;
  if (const auto line = GetSceneObject().GetComponentInChildren<Platform::Engine::LineRenderer>()) {
    line->SetSortingLayerName(sortingLayer);
    line->SetSortingOrder(order);
  }
}

void LineEffectComp::StopAndClear() {
  // The finish callback comes first, before the component is queued for destruction.
  CallPlayFinished();
  QueueDestroy();
}

bool LineEffectComp::EnableRender(bool enable) {
  if (!Alive()) return false;
  const auto line = GetSceneObject().GetComponentInChildren<Platform::Engine::LineRenderer>();
  if (!line) return false;
  line->SetEnabled(enable);
  return true;
}

void LineEffectComp::ResetEffectComp() {
  EnableRender(false);
  // Drops the callback so that a later use cannot trigger the previous user's.
  SetPlayFinished(nullptr);
}

EffectCompHandle LineEffectComp::Copy(Platform::Engine::Transform* parent) {
  if (isDestroy || !Alive()) return {};
  const auto copy = GetSceneObject().GetRuntime().Instantiate(GetSceneObject(), parent);
  if (!copy) return {};
  // Empty if the cloned object has no line component.
  return copy->GetComponent<LineEffectComp>();
}
