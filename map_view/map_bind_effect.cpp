/*
 * Plays one looped particle effect from the shared effect pool and forwards order and visibility
 * calls to it. BindParent has to create the effect first: SetOrder, Show and Hide act only on a
 * live effect and remember nothing for one that comes later.
 */
#include "map_view/map_bind_effect.h"

#include "anim/effects/client_effect_res_pool.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

void MapBindEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapBindEffect, Platform::Engine::Behaviour>("MapBindEffect",
                                                                "Game.Map.MapBindEffect");
}

void MapBindEffect::BindParent(Platform::Engine::Handle<Platform::Engine::Transform> to,
                               const std::string& effectName, const std::string& filePath,
                               const Vector3& scale, const Vector3& offsetPos, bool /*show*/) {
  parent = std::move(to);
  // A repeated call only replaces the stored parent; the effect already held keeps its place and
  // scale. When no pool exists the handle stays empty, so a later call tries again.
  if (effectComp) return;
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr) return;
  effectComp = pool->PlayerEffectByLocalPath(
      effectName, filePath, static_cast<int32_t>(AnimationTypeEnum::Particels), parent, true);
  IClientEffectComp* effect = effectComp.Get();
  if (effect == nullptr) return;
  Platform::Engine::Transform& trans = effect->GetTransform();
  const Vector3 at = trans.GetPosition();
  // The offset is added to the world position and its z is ignored: (10, 4, 2) with offset (1, -3,
  // 7) gives (11, 1, 2).
  trans.SetPosition({at.x + offsetPos.x, at.y + offsetPos.y, at.z});
  trans.SetLocalScale(scale);
}

void MapBindEffect::SetOrder(int32_t /*order*/) {
  if (IClientEffectComp* effect = effectComp.Get()) effect->SetSortingOrder("MapSorting", kEffectOrder);
}

void MapBindEffect::Show() {
  if (IClientEffectComp* effect = effectComp.Get()) effect->EnableRender(true);
}

void MapBindEffect::Hide() {
  if (IClientEffectComp* effect = effectComp.Get()) effect->EnableRender(false);
}
