/*
 * Shows or hides a chapter effect from two stored flags, one for the view area and one for the
 * camera layer. Each update stores its own flag and combines it with the other, so the two may
 * arrive in either order.
 */
#include "map_view/chapter_effect_obj.h"

#include "anim/effects/client_effect_res_pool.h"
#include "map_data/view_area.h"
#include "platform/engine/component_registry.h"

void ChapterEffectObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ChapterEffectObj, Platform::Engine::Behaviour>("ChapterEffectObj",
                                                                   "Game.Map.ChapterEffectObj");
}

void ChapterEffectObj::SetSortingOrder(int32_t order) {
  if (IClientEffectComp* effect = EffectComp.Get()) effect->SetSortingOrder("MapSorting", order);
}

void ChapterEffectObj::OnVisible(bool v) {
  if (IClientEffectComp* effect = EffectComp.Get()) effect->EnableRender(v);
}

void ChapterEffectObj::OnSyncViewArea(ViewArea& viewArea) {
  if (!viewArea.IsValid()) {
    isInViewArea = false;
    OnVisible(false);
    return;
  }
  isInViewArea = viewArea.IsInside(Point.load());
  OnVisible(isInViewArea && isInCameraLayer);
}

// Leaves the renderer alone, unlike OnSyncViewArea; the caller has to pass the result on to
// OnVisible.
bool ChapterEffectObj::IsInViewArea(ViewArea& area) {
  if (!area.IsValid()) {
    isInViewArea = false;
    return false;
  }
  isInViewArea = area.IsInside(Point.load());
  return isInViewArea && isInCameraLayer;
}

void ChapterEffectObj::OnCameraLayerVisible(bool visible) {
  isInCameraLayer = visible;
  OnVisible(visible && isInViewArea);
}

// With both flags down, a reused object stays hidden until both updates have allowed it again.
void ChapterEffectObj::OnRecover() {
  isInViewArea = false;
  isInCameraLayer = false;
  Point = -1;
}

void ChapterEffectObj::OnDestroy() {
  if (EffectComp) {
    if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(EffectComp);
  }
  EffectComp = {};
  IsDestroy = true;
}
