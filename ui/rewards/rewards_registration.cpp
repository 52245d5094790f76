/*
 * Makes the reward displays known to the engine and to scripts. One function registers the
 * component types with their base classes; the other hands the Lua registry one binder function
 * per class, plus hooks for two delegate types. Each binder builds a table of the fields, statics
 * and methods scripts may use, so a member left out of its binder has no entry there. The name
 * lists beside the functions follow the order of the C++ parameters and have to change with them.
 */
#include "ui/rewards/rewards_registration.h"

#include <string>

#include "frame/ports/ui_base.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "ui/rewards/panel_rewards_comp.h"
#include "ui/rewards/reward_item_helper.h"
#include "ui/rewards/reward_particle_helper.h"
#include "ui/rewards/ui_effect_fly_helper.h"
#include "ui/rewards/ui_reward_item_fly_effect_comp.h"

namespace {

using Platform::Lua::ClassBinder;
using RewardsRect = Platform::Engine::Handle<Platform::Engine::RectTransform>;
using RewardsAction = std::function<void()>;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// A plain data record, so it has a constructor and no base binder, unlike the component classes
// below. Scripts can fill one field by field or use the two static factories.
ClassBinder<ItemFlyReward> RewardsFlyRewardBinder() {
  ClassBinder<ItemFlyReward> b("ItemFlyReward");
  b.Constructor<>()
      .Field("pos", &ItemFlyReward::pos)
      .Field("itemCid", &ItemFlyReward::itemCid)
      .Field("itemNum", &ItemFlyReward::itemNum)
      .Field("targetTrans", &ItemFlyReward::targetTrans)
      .Static("CreateItemFlyReward", &ItemFlyReward::CreateItemFlyReward)
      .Static("CreateItemFlyRewardList", &ItemFlyReward::CreateItemFlyRewardList);
  return b;
}

ClassBinder<RewardItemHelper> RewardsItemHelperBinder() {
  ClassBinder<RewardItemHelper> b("RewardItemHelper");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("SetAssetLoader", &RewardItemHelper::SetAssetLoader, {"loader"})
      .Static("ShowEffect", &RewardItemHelper::ShowEffect,
              {"baseTransPos", "targetTrans", "num", "itemID", "showMainEffect", "finishCallback", "showBg",
               "showQuality"})
      .Static("ShowMoreRewardEffect", &RewardItemHelper::ShowMoreRewardEffect,
              {"allRewards", "showMainEffect", "finishCallback", "showBg", "showQuality"})
      .Method("Dispose", [](RewardItemHelper& h) { h.Dispose(); });
  return b;
}

// Scripts start an effect through the static ShowEffect; StartShow, SetTarget and Play are not
// bound. The three fields are read when Update builds a route, so a change affects particles that
// have no route yet and leaves finished routes as they are.
ClassBinder<RewardParticleHelper> RewardsParticleHelperBinder() {
  ClassBinder<RewardParticleHelper> b("RewardParticleHelper");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("waitTime", &RewardParticleHelper::waitTime)
      .Field("paddingDown", &RewardParticleHelper::paddingDown)
      .Field("paddingUp", &RewardParticleHelper::paddingUp)
      .Static("SetAssetLoader", &RewardParticleHelper::SetAssetLoader, {"loader"})
      .Static("ShowEffect", &RewardParticleHelper::ShowEffect,
              {"baseTransPos", "targetTrans", "num", "effectName", "showMainEffect", "id", "finishCallback"})
      .Method("CheckMask", &RewardParticleHelper::CheckMask);
  return b;
}

// This class derives from UIBase, so its table extends the UIBase binder rather than the engine
// behaviour one. flyTime is read by StartFly and showTime by the two ShowEffect methods at the
// moment of the call, so a new value applies from the next call and not to a running tween.
ClassBinder<UIEffectFlyHelper> RewardsEffectFlyBinder() {
  ClassBinder<UIEffectFlyHelper> b("UIEffectFlyHelper");
  b.Base(UIBaseClassBinder())
      .Field("flyTime", &UIEffectFlyHelper::flyTime)
      .Field("showTime", &UIEffectFlyHelper::showTime)
      .Method("StartFly", &UIEffectFlyHelper::StartFly,
              {"starTrans", "endTrans", "effect", "scale", "sortOrder", "finishCallback", "flyEndWait"})
      .Method("ShowEffect", &UIEffectFlyHelper::ShowEffect, {"showTrans", "effect", "finisCallback"})
      .Method("ShowEffect_OnShow", &UIEffectFlyHelper::ShowEffect_OnShow, {"effect", "finishCallback"})
      .Method("StopEffect", &UIEffectFlyHelper::StopEffect)
      .Method("HideEffect", &UIEffectFlyHelper::HideEffect);
  return b;
}

// CreateFlyItem has to come first: it sets flyObj, and both methods return at once while that
// handle is empty.
ClassBinder<Item_UIEffectFly> RewardsEffectFlyItemBinder() {
  ClassBinder<Item_UIEffectFly> b("Item_UIEffectFly");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("CreateFlyItem", &Item_UIEffectFly::CreateFlyItem, {"parent", "effect", "layer", "scale"})
      .Method("StartFly", &Item_UIEffectFly::StartFly, {"targetTrans", "flyTime", "sortOrder", "callback"})
      .Method("FlyEndWait", &Item_UIEffectFly::FlyEndWait, {"waitTime", "callback"});
  return b;
}

// The two static entries take the same first six arguments and differ in the last: one takes a map
// object, the other a check action. CheckRewardShow is bound as a field, and its delegate type
// needs the hook added in RegisterUiRewardsLuaTypes.
ClassBinder<UIRewardItemFlyEffectComp> RewardsDropFlightBinder() {
  using F = UIRewardItemFlyEffectComp;
  ClassBinder<F> b("UIRewardItemFlyEffectComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("PlayUIRewardItemFlyEffectComp", &F::PlayUIRewardItemFlyEffectComp,
              {"quality", "targetTrans", "x", "y", "z", "useTargetTransAni", "mapObject"})
      .Static("PlayUIRewardItemFlyEffectCompLua", &F::PlayUIRewardItemFlyEffectCompLua,
              {"quality", "targetTrans", "x", "y", "z", "useTargetTransAni", "checkShowAction"})
      .Field("CheckRewardShow", &F::CheckRewardShow)
      .Field("quality", &F::quality)
      .Field("IsActive", &F::IsActive);
  return b;
}

// SetRefreshRewardsHandler takes a delegate as well, whose type is hooked at the end of
// RegisterUiRewardsLuaTypes.
ClassBinder<Panel_RewardsComp> RewardsPanelBinder() {
  ClassBinder<Panel_RewardsComp> b("Panel_RewardsComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("preCell", &Panel_RewardsComp::preCell)
      .Field("cellSize", &Panel_RewardsComp::cellSize)
      .Method("SetRefreshRewardsHandler", &Panel_RewardsComp::SetRefreshRewardsHandler, {"handler"})
      .Method("ShowRewards", &Panel_RewardsComp::ShowRewards,
              {"rewards", "callback", "isCsharpList", "scaleType", "flyCallback"})
      .Method("RefreshRewards", &Panel_RewardsComp::RefreshRewards, {"rewards"});
  return b;
}

}  // namespace

// The second template argument names the base type, which must already be registered:
// LifecycleComp and UIBase for two of the classes, the engine's Behaviour for the others.
void RegisterUiRewardsComponents(Platform::Engine::ComponentRegistry& registry) {
  // RewardItemHelper stands for the whole set here, so a type added below is skipped too whenever
  // this one is already present.
  if (registry.Of<RewardItemHelper>() != nullptr) return;  // the UI's registration ran already
  registry.Register<RewardItemHelper, LifecycleComp>("RewardItemHelper", "RewardItemHelper");
  registry.Register<RewardParticleHelper, Platform::Engine::Behaviour>("RewardParticleHelper", "RewardParticleHelper");
  registry.Register<UIEffectFlyHelper, UIBase>("UIEffectFlyHelper", "UIEffectFlyHelper");
  registry.Register<Item_UIEffectFly, Platform::Engine::Behaviour>("Item_UIEffectFly", "Item_UIEffectFly");
  // The second name carries the Game.UI prefix, matching the name its Lua binder is added under;
  // the other components use one plain name for both.
  registry.Register<UIRewardItemFlyEffectComp, Platform::Engine::Behaviour>("UIRewardItemFlyEffectComp",
                                                                           "Game.UI.UIRewardItemFlyEffectComp");
  registry.Register<Panel_RewardsComp, Platform::Engine::Behaviour>("Panel_RewardsComp", "Panel_RewardsComp");
}

// The binders are passed by address and not called here. Unlike the component registration, this
// function has no guard against a second run.
void RegisterUiRewardsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("ItemFlyReward", &RewardsFlyRewardBinder);
  registry.AddBinder("RewardItemHelper", &RewardsItemHelperBinder);
  registry.AddBinder("RewardParticleHelper", &RewardsParticleHelperBinder);
  registry.AddBinder("UIEffectFlyHelper", &RewardsEffectFlyBinder);
  registry.AddBinder("Item_UIEffectFly", &RewardsEffectFlyItemBinder);
  registry.AddBinder("Game.UI.UIRewardItemFlyEffectComp", &RewardsDropFlightBinder);
  registry.AddBinder("Panel_RewardsComp", &RewardsPanelBinder);
  // The two hooks cover the delegate types used by the drop flight's check and the rewards panel's
  // refresh handler.
  registry.AddHook<UIRewardItemFlyEffectComp::DelegateCheckRewardShow>(
      "Game.UI.UIRewardItemFlyEffectComp::DelegateCheckRewardShow");
  registry.AddHook<Panel_RewardsComp::RefreshRewardsHandler>("Panel_RewardsComp::RefreshRewardsHandler");
}
