#pragma once

// UIHomeCleanChestProgress: the progress bar of an opening clean-event
// chest. Bars are pooled (at most 5 idle) and registered by box id while
// shown; each follows one world point (a tile above its box) every frame
// and fills with the share of the opening time passed, capped at 1.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/render/graphic.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Image;
class Transform;
}  // namespace Platform::Engine

class CleanChestPool;
class HomeRewardBox;
class MapBasicData;

class UIHomeCleanChestProgress final : public LifecycleComp {
 public:
  using BoxRef = std::shared_ptr<HomeRewardBox>;

  static constexpr const char* PrefabPath = "Prefabs/Map/Home/UI_HomeCleanChestProgress";
  static constexpr int32_t kMaxCache = 5;

  // The bars' pool; null before Initlized.
  static CleanChestPool* CleanChestPrgsPool();
  static inline std::map<int64_t, Platform::Engine::Handle<UIHomeCleanChestProgress>> allShowUI;

  // A fresh pool caching under the cache root; nothing without one.
  static void Initlized();
  static void ShowCleanChestProgress(const MapBasicData& basicData, const BoxRef& rewardBox,
                                     Platform::Engine::Transform* parent);
  static void HideCleanChestProgress(int64_t boxId);
  // Puts every shown bar back (reset) and empties the registry.
  static void DisposeAll();
  static void DestroyPool();
  static void ResetCleanChestProgress(const Platform::Engine::Handle<UIHomeCleanChestProgress>& ui,
                                      Platform::Engine::Transform* parent);

  void SetOpenRewardBox(const MapBasicData& basicData, const BoxRef& rewardBox);
  void SyncPos();
  void OnUpdate();
  void Recover();

  const BoxRef& RewardBox() const noexcept { return rewardBox; }
  int32_t Max() const noexcept { return max; }
  int32_t Current() const noexcept { return current; }
  float Prgs() const noexcept { return prgs; }
  const Platform::Engine::Vector3& MyPos() const noexcept { return myPos; }
  Platform::Engine::Image* ImgPrgs() const { return imgPrgs.Get(); }

 protected:
  void OnCreate() override;

 private:
  BoxRef rewardBox;
  Platform::Engine::Handle<Platform::Engine::Image> imgPrgs;
  Platform::Engine::Handle<Platform::Engine::Image> iconImg;
  int32_t max = 0;
  int32_t current = 0;
  float prgs = 0;
  Platform::Engine::Vector3 myPos{0, 0, 0};
  Platform::Engine::TweenHandle updateTweener;
};

// The bars' pool type.
class CleanChestPool final : public LifecycleCompPool<UIHomeCleanChestProgress> {
 public:
  using LifecycleCompPool::LifecycleCompPool;
};
