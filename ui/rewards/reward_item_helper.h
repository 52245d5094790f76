#pragma once

// RewardItemHelper: the reward icon ("Prefabs/UI/Reward/Item_RewardFlyAnimation")
// that hops out of a point and flies into its target, usually the bag
// button, which then pulses. The icon's children "icon" (Image) and "num"
// (LangText) show it; its child "Item_CommonPrefab" carries the item cell
// script.
//
// The constant table's RewardToBagScaleTime gives the hop's scale and
// RewardToBagStartScale its time: the names are crossed, and scripts and
// data are tuned to that, so it is kept.
//
// A target gone when a move ends destroys the icon without pulse or
// callback.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "ui/rewards/item_fly_reward.h"

class AssetLoader;
class LangText;

namespace Platform::Engine {
class Image;
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class RewardItemHelper : public LifecycleComp {
 public:
  using Action = std::function<void()>;
  using RectHandle = Platform::Engine::Handle<Platform::Engine::RectTransform>;
  using Vector3 = Platform::Engine::Vector3;

  static constexpr const char* kTemplatePath = "Prefabs/UI/Reward/Item_RewardFlyAnimation";
  static constexpr const char* kBagKey = "MainUI_bagTrans";

  static void SetAssetLoader(std::shared_ptr<AssetLoader> loader) { assetLoader = std::move(loader); }
  static void ShowEffect(Vector3 baseTransPos, RectHandle targetTrans, int64_t num, int32_t itemID,
                         bool showMainEffect, Action finishCallback, bool showBg, int32_t showQuality);
  static void ShowMoreRewardEffect(ItemFlyReward::ListRef allRewards, bool showMainEffect, Action finishCallback,
                                   bool showBg, int32_t showQuality);
  static void ShowRewards(const ItemFlyReward::ListRef& rewards, Platform::Engine::Transform* effectParent,
                          bool showMainEffect, Action finishCallback, bool showBg, int32_t showQuality);
  // The spawned icon; empty when nothing could be spawned.
  static Platform::Engine::Handle<RewardItemHelper> ShowReward(int32_t itemID, int64_t num, Vector3 baseTransPos,
                                                               RectHandle targetTrans,
                                                               Platform::Engine::Transform* effectParent,
                                                               bool showMainEffect, Action finishCallback,
                                                               bool showBg, int32_t showQuality);

  void Dispose() override;
  void CheckMask();

  static inline std::shared_ptr<AssetLoader> assetLoader;
  Platform::Engine::Handle<Platform::Engine::Image> _icon;
  Platform::Engine::Handle<LangText> _num;
  Platform::Engine::TweenHandle _tweener_1;
  RectHandle target;
  Platform::Engine::TweenHandle _tweener_2;
  Platform::Engine::TweenHandle _tweener_3;

 protected:
  // The icon's own destruction only stops its tweens.
  void OnRemoved() override { StopTweens(); }

 private:
  void DoFly(Action finishCallback);
  void OnHopEnd(Action finishCallback);
  void OnArrive(const Action& finishCallback);
  void StopTweens();
  void DestroySelf();
};
