#pragma once

// Panel_RewardsComp: the native side of a reward list panel. It hands the
// panel's script its recycling list, cell template and sizes, and feeds
// it the rewards one frame after the panel is shown. The feed runs on the
// UI manager's object, so it arrives whether or not the panel is active.
// The script always hears "isCsharpList" true.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "account/reward_data.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class LuaScript;

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Scroller {
class Scroller;
}

class Panel_RewardsComp : public Platform::Engine::Behaviour {
 public:
  using RefreshRewardsHandler = std::function<void(RewardData::RewardList rewards)>;
  using FlyCallback = std::function<void(Platform::Engine::Transform* trans, int32_t index)>;

  void SetRefreshRewardsHandler(RefreshRewardsHandler handler) { refreshRewardsHandler = std::move(handler); }
  void ShowRewards(RewardData::RewardList rewards, std::function<void()> callback, bool isCsharpList,
                   int32_t scaleType, FlyCallback flyCallback);
  void RefreshRewards(RewardData::RewardList rewards);

  Platform::Engine::Handle<Platform::Scroller::Scroller> _scroller;
  Platform::Engine::Handle<Platform::Engine::SceneObject> _prefab;
  int32_t preCell = 4;
  int32_t cellSize = 360;
  RewardData::RewardList showRewards;
  Platform::Engine::Handle<LuaScript> _luaScript;
  RefreshRewardsHandler refreshRewardsHandler;
  std::function<void()> showRewardsCallback;

 protected:
  void Awake() override;
  void Start() override;
};
