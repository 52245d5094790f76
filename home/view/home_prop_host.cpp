/*
 * Carries the home map's prop views' shared work: returning client effects, showing the chest
 * progress tip, registering component types and tracking the map effects bound to one prop. The
 * host's default methods forward to DestroyHomePropEffect or MapProgressTip, so an override
 * changes where that work goes. PropMapEffects keeps handles and resolves them at each use, so an
 * effect that has gone in the meantime is skipped.
 */
#include "home/view/home_prop_host.h"

#include <string>

#include "anim/effects/client_effect_res_pool.h"
#include "home/view/building_area_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_fishing_spot_obj.h"
#include "anim/effects/map_effect_object.h"
#include "home/view/home_reward_box_object.h"
#include "map/widgets/map_progress_tip.h"
#include "platform/engine/transform.h"

void IHomePropHost::DestroyEffectComp(const EffectCompHandle& effect) { DestroyHomePropEffect(effect); }

void DestroyHomePropEffect(const EffectCompHandle& effect) {
  IClientEffectComp* comp = effect.Get();
  if (comp == nullptr) return;
  if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) {
    pool->DestroyEffectComp(effect);
    return;
  }
  comp->Destroy();
}

void IHomePropHost::ShowRewardBoxProgress(int64_t boxId, Platform::Engine::Transform* parent, float totalSeconds) {
  MapProgressTip::ShowProgressTip(boxId, parent, totalSeconds, {0, 0, 0}, false, std::string(), 0);
}

void IHomePropHost::HideRewardBoxProgress(int64_t boxId) { MapProgressTip::HideCleanChestProgress(boxId); }

void RegisterHomePropViewComponents(Platform::Engine::ComponentRegistry& registry) {
  HomeFishingSpotObj::RegisterType(registry);
  HomeRewardBoxObject::RegisterType(registry);
  HomeBonfireObject::RegisterType(registry);
  HomeAtmosphereObject::RegisterType(registry);
  BuildingAreaObj::RegisterType(registry);
}

void PropMapEffects::Bind(MapEffectObject* effect, const std::shared_ptr<IMapEffectItem>& item, int64_t itemId,
                          int32_t order) {
  if (effect == nullptr) return;
  // A second Bind of the same effect would multiply its scale again, 0.06 x 0.06 = 0.0036.
  for (const auto& bound : list)
    if (bound.Get() == effect) return;
  list.push_back(Platform::Engine::HandleOf(effect));
  effect->SetSortingOrder(order);
  effect->BindObject(item, itemId);
  // A request scale of 2 gives 2 x 0.06 = 0.12; without a request the factor is 0.06.
  const float factor = (effect->mapEffect != nullptr ? effect->mapEffect->Scale() : 1.0f) * kScale;
  Platform::Engine::Transform& trans = effect->GetTransform();
  const Platform::Engine::Vector3 scale = trans.GetLocalScale();
  trans.SetLocalScale({scale.x * factor, scale.y * factor, scale.z * factor});
}

void PropMapEffects::Remove(MapEffectObject* effect) {
  if (effect == nullptr) return;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->Get() != effect) continue;
    // Erased before Dispose, so a call back into Remove finds nothing left to dispose.
    list.erase(it);
    effect->Dispose();
    return;
  }
}

void PropMapEffects::DisposeAll() {
  // Moved out first, so a Remove during disposal cannot change the vector being walked.
  auto taken = std::move(list);
  list.clear();
  for (const auto& bound : taken)
    if (MapEffectObject* effect = bound.Get()) effect->Dispose();
}
