#include "home/view/home_prop_host.h"

#include <string>

#include "anim/effects/client_effect_res_pool.h"
#include "home/view/building_area_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_reward_box_object.h"
#include "map/widgets/map_progress_tip.h"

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
