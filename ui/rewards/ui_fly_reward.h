#pragma once

// UI_FlyReward: the shared reward burst overlay ("Prefabs/UI/Common/UI_FlyReward")
// on the UI manager's top layer. Each reward is a "Level_Burst" effect
// under the overlay's child "effectParent" with its quality frame, icon,
// name and amount; a list is laid out in rows of up to five, the first row
// lowest. The burst callbacks get "effectParent", where the reward fly
// helpers start their icons.
//
// Rows: R = N / 5, rows 0..R at y = -90 R + 180 r. When N is a multiple of
// five the last row is empty and the bursts sit 90 lower than centred;
// scripts place their art against that, so it is kept. An empty list still
// calls back, from the bare burst's timer.
//
// The overlay and its loader live as long as the process (TEST_Reset
// forgets them).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "ui/rewards/item_fly_reward.h"

class AssetLoader;
class LangText;

namespace Platform::Engine {
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class UI_FlyReward {
 public:
  using ParentCallback = std::function<void(Platform::Engine::Transform* effectParent)>;
  using Vector3 = Platform::Engine::Vector3;

  static constexpr const char* kOverlayPath = "Prefabs/UI/Common/UI_FlyReward";
  static constexpr const char* kBurstName = "Level_Burst";
  static constexpr const char* kBurstFolder = "Prefabs/Effect/Level_Burst";
  static constexpr float kBurstScale = 27;
  static constexpr float kBurstTime = 1.05f;

  static UI_FlyReward& Instance();
  static void TEST_Reset();

  void ShowEffect(ParentCallback callback, int32_t id, int64_t num, bool showBg);
  void ShowEffects(ParentCallback callback, const ItemFlyReward::ListRef& list, bool showBg);
  void AsyncShowItemEffect(int32_t itemCid, int64_t num, bool showBg, float x, float y, float z,
                           ParentCallback tweenCallback);

  // The local positions of the bursts of `count` rewards, in list order.
  static std::vector<Vector3> BurstPositions(int32_t count);

  std::shared_ptr<AssetLoader> assetLoader;
  Platform::Engine::Handle<Platform::Engine::SceneObject> uiObj;
  Platform::Engine::Handle<Platform::Engine::Transform> effectTrans;
  EffectCompHandle _showEffectComp;
  std::vector<EffectCompHandle> allShowEffectComps;
  Platform::Engine::TweenHandle _tweener;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> imgBg;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> imgIcon;
  Platform::Engine::Handle<LangText> itemNum;
  Platform::Engine::Handle<LangText> name;

 private:
  UI_FlyReward() = default;
  void Load();
  void BringToTop();
  // Scale, layer and the self-destroying finish handler of a new burst.
  static void DressBurst(IClientEffectComp& burst);
  // Frame, icon and name of item `id` on `burst`.
  void FillBurst(IClientEffectComp& burst, int32_t id, bool showBg);
  void StartTimer(ParentCallback callback);

  static inline std::unique_ptr<UI_FlyReward> instance;
};
