#pragma once

// BuildingFunMenusUI: the component on a building's pooled function-menu
// bubble. Its contents are the script layer's: natively it only offers
// RewardsTrans, the node reward displays of the building go over; every
// other operation does nothing.
//
// Object template: a child "RewardsTrans".
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Transform;
}

class HomeBuildingDE;
class IHomeUIHost;

class BuildingFunMenusUI final : public LifecycleComp {
 public:
  void SetBuildingBubbleDE(IHomeUIHost* /*homeMapObject*/, HomeBuildingDE* /*homeBuildingDE*/) {}
  void Recover() {}
  void OnChangeBubbleDragStatus(bool /*isDrag*/) {}
  void OnChangeBubbleSelectStatus(bool /*isShow*/, const std::function<void()>& /*viewCallback*/) {}
  void RefreshKitchenInfo(int64_t /*finishTimeMS*/, int32_t /*makeTime*/, int32_t /*rewardItemCid*/) {}
  Platform::Engine::Transform* GetFunctionBtnTrans(int32_t /*functionEnum*/) const { return nullptr; }

  // Taken from the child "RewardsTrans" on creation.
  Platform::Engine::Handle<Platform::Engine::Transform> RewardsTrans;

 protected:
  void OnCreate() override;
};
