/*
 * Plays one pooled particle effect and passes sorting order and visibility on to it. BindParent
 * fetches the effect, so SetOrder, Show and Hide do nothing before it or after a failed load.
 */
#include "map_view/map_light.h"

#include "anim/effects/client_effect_res_pool.h"
#include "platform/engine/transform.h"

void MapLight::BindParent(Platform::Engine::Transform* parentTrans) {
  parent = Platform::Engine::HandleOf(parentTrans);
  // A live effect is kept, so repeated calls do not take a second one from the pool; after a
  // failed load the next call tries again.
  if (effectComp.Get() != nullptr) return;
  if (ClientEffectResPool* pool = ClientEffectResPool::Shared())
    effectComp = pool->PlayerEffectByLocalPath(kEffectName, kEffectPath, static_cast<int32_t>(AnimationTypeEnum::Particels),
                                               parent, true);
}

void MapLight::SetOrder(int32_t order) {
  if (IClientEffectComp* effect = effectComp.Get()) effect->SetSortingOrder(kSortingLayer, order);
}

void MapLight::Show() {
  if (IClientEffectComp* effect = effectComp.Get()) effect->EnableRender(true);
}

void MapLight::Hide() {
  if (IClientEffectComp* effect = effectComp.Get()) effect->EnableRender(false);
}

void MapLight::OnDestroy() {
  if (effectComp.Get() != nullptr)
    if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(effectComp);
  effectComp = nullptr;
  IsDestroy = true;
}
