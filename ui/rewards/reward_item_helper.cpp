/*
 * Spawns reward icons and runs each through a chain of tweens: DoFly hops and scales it, OnHopEnd
 * sends it to the target, and OnArrive pulses the target and destroys the icon. The static entry
 * points choose the parent and the start position, either inside the UI_FlyReward effect or on the
 * UI manager's top layer. SetAssetLoader has to come first, since ShowReward spawns nothing
 * without a loader. Tween callbacks hold handles, so an icon destroyed midway ends its chain
 * quietly.
 */
#include "ui/rewards/reward_item_helper.h"

#include "base/math/math_wrapper.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/widgets/tab_select_effects.h"
#include "ui/rewards/ui_fly_reward.h"
#include "ui/widgets/fly_target_layer_helper.h"

namespace {

using Platform::Engine::Transform;

constexpr float kRewardHopTime = 0.7f;
// Rise in anchored units. With the 50 unit sidestep in DoFly, an icon at (100, 20) hops to (50,
// 170) or (150, 170).
constexpr float kRewardHopRise = 150;
constexpr float kRewardFlySpeed = 15;  // world units a second

Transform* RewardItemTopLayer() {
  UIManager* manager = UIManager::Existing();
  return manager != nullptr ? manager->TopLayer().Get() : nullptr;
}

const ConstantConfig* RewardItemConstant() { return ConfigMain::constant.get(); }

}  // namespace

// The moment finishCallback runs depends on the route. With the main effect it runs as soon as the
// icon has been spawned; without it, the callback travels with the icon and runs on arrival.
void RewardItemHelper::ShowEffect(Vector3 baseTransPos, RectHandle targetTrans, int64_t num, int32_t itemID,
                                  bool showMainEffect, Action finishCallback, bool showBg, int32_t showQuality) {
  if (showMainEffect) {
    UI_FlyReward::Instance().ShowEffect(
        [=](Transform* effectParent) {
          // Checked here, not before the effect, because the target can disappear until
          // UI_FlyReward calls back. In that case neither icon nor callback follows.
          if (!targetTrans) return;
          ShowReward(itemID, num, baseTransPos, targetTrans, effectParent, true, nullptr, showBg, showQuality);
          if (finishCallback) finishCallback();
        },
        itemID, num, showBg);
    return;
  }
  if (!targetTrans) return;
  ShowReward(itemID, num, baseTransPos, targetTrans, RewardItemTopLayer(), false, std::move(finishCallback), showBg,
             showQuality);
}

// Follows the same two routes as ShowEffect for a whole list, without testing the targets up
// front.
void RewardItemHelper::ShowMoreRewardEffect(ItemFlyReward::ListRef allRewards, bool showMainEffect,
                                            Action finishCallback, bool showBg, int32_t showQuality) {
  if (showMainEffect) {
    UI_FlyReward::Instance().ShowEffects(
        [=](Transform* effectParent) {
          ShowRewards(allRewards, effectParent, true, nullptr, showBg, showQuality);
          if (finishCallback) finishCallback();
        },
        allRewards, showBg);
    return;
  }
  ShowRewards(allRewards, RewardItemTopLayer(), false, std::move(finishCallback), showBg, showQuality);
}

void RewardItemHelper::ShowRewards(const ItemFlyReward::ListRef& rewards, Transform* effectParent,
                                   bool showMainEffect, Action finishCallback, bool showBg, int32_t showQuality) {
  if (rewards == nullptr) return;
  const int32_t count = rewards->Count();
  // Only the last index carries finishCallback, so it runs at most once: with three rewards, index
  // 2 has it and the others get null. It follows that icon's arrival, even if another is still
  // flying. A null or empty list spawns nothing and calls nothing.
  for (int32_t i = 0; i < count; ++i) {
    const CommonLang::Ref<ItemFlyReward>& r = (*rewards)[i];
    if (r == nullptr) continue;
    ShowReward(r->itemCid, r->itemNum, r->pos, r->targetTrans, effectParent, showMainEffect,
               i == count - 1 ? finishCallback : nullptr, showBg, showQuality);
  }
}

// Everything DoFly and its successors read, such as position, scale and target, has to be in place
// before DoFly is called at the end. The early returns come before that, so finishCallback does
// not run when nothing could be spawned.
Platform::Engine::Handle<RewardItemHelper> RewardItemHelper::ShowReward(
    int32_t itemID, int64_t num, Vector3 baseTransPos, RectHandle targetTrans, Transform* effectParent,
    bool showMainEffect, Action finishCallback, bool showBg, int32_t showQuality) {
  if (assetLoader == nullptr) return {};
  const AssetLoader::GameObject obj =
      assetLoader->LoadGameObjectSync(kTemplatePath, Platform::Engine::HandleOf(effectParent));
  if (!obj) return {};
  Platform::Engine::Handle<RewardItemHelper> helper = obj->GetComponent<RewardItemHelper>();
  if (!helper) return {};
  Transform& self = helper->GetTransform();
  if (Platform::Engine::Handle<Transform> cell = self.Find("Item_CommonPrefab")) {
    if (LuaScript* script = cell->GetSceneObject().GetComponent<LuaScript>().Get()) {
      // The cell is for display only, so clicks are turned off and the click callback is emptied.
      // Refresh is raised last so that the script sees the complete set of parameters.
      script->setParam("ItemID", CommonLang::Dyn(itemID));
      script->setParam("ItemNum", CommonLang::Dyn(num));
      script->setParam("CanClick", CommonLang::Dyn(false));
      script->setParam("TargetQuality", CommonLang::Dyn(showQuality));
      script->setParam("ClickCallBack", Platform::Lua::LuaRef());
      script->DoLuaEvent(LuaEventEnum::Refresh);
    }
    if (!showBg)
      if (Platform::Engine::Handle<Transform> quality = TabSelectEffects::FindPath(*cell, "container/QualityImg"))
        quality->GetSceneObject().SetActive(false);
  }
  // Within the main effect the icon starts at its parent's origin and baseTransPos is not used;
  // otherwise it starts at that world position.
  if (showMainEffect)
    self.SetLocalPosition({0, 0, 0});
  else
    self.SetPosition(baseTransPos);
  // Children are searched only when the handle is still empty, so references already set on the
  // prefab win.
  if (!helper->_num)
    if (Platform::Engine::Handle<Transform> numTrans = self.Find("num"))
      helper->_num = numTrans->GetSceneObject().GetComponent<LangText>();
  if (!helper->_icon)
    if (Platform::Engine::Handle<Transform> iconTrans = self.Find("icon"))
      helper->_icon = iconTrans->GetSceneObject().GetComponent<Platform::Engine::Image>();
  if (LangText* text = helper->_num.Get()) text->SetText(CommonLang::Str(FormatTools::formatNumValue(num, true)));
  helper->target = targetTrans;
  // Half size is where the hop's scale tween starts from.
  self.SetLocalScale({0.5f, 0.5f, 0.5f});
  helper->DoFly(std::move(finishCallback));
  return helper;
}

// Starts the scale and the hop together in separate tween slots. Only the end of the hop moves the
// chain on; the scale tween has no callback.
void RewardItemHelper::DoFly(Action finishCallback) {
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform());
  Vector3 local = GetTransform().GetLocalPosition();
  local.z = 0;
  GetTransform().SetLocalPosition(local);
  // Draws divisible by three, such as 0, 3 and 6, hop left and the others right, so a group of
  // icons spreads out with more of them going right.
  const float side = Fun::RandomRange(0, 10) % 3 == 0 ? -50.0f : 50.0f;
  const ConstantConfig* constant = RewardItemConstant();
  // Scales are stored in ten-thousandths: 8000 becomes 0.8. Without a constant table both scale
  // and time fall back to 0.
  const float hopScale = constant != nullptr ? static_cast<float>(constant->RewardToBagScaleTime) / 10000.0f : 0;
  const float hopTime = constant != nullptr ? ConstantReaders::Seconds(constant->RewardToBagStartScale) : 0;
  _tweener_2 = UIAnimationTools::OnDOScale(&GetTransform(), hopScale, hopTime, nullptr, 0);
  if (rect == nullptr) return;
  const Platform::Engine::Vector2 anchored = rect->GetAnchoredPosition();
  Platform::Engine::Handle<RewardItemHelper> self = Platform::Engine::HandleOf(this);
  _tweener_1 = UIAnimationTools::OnDOAnchorPos(
      rect, {anchored.x + side, anchored.y + kRewardHopRise}, kRewardHopTime,
      [self, finishCallback = std::move(finishCallback)] {
        if (RewardItemHelper* helper = self.Get()) helper->OnHopEnd(finishCallback);
      },
      0);
}

// The target may have been destroyed during the hop, so it is resolved again before its position
// is read.
void RewardItemHelper::OnHopEnd(Action finishCallback) {
  Platform::Engine::RectTransform* goal = target.Get();
  if (goal == nullptr) {
    DestroySelf();
    return;
  }
  // The slot is about to be reused for the flight, so the hop's tween is stopped before its handle
  // is overwritten.
  UIAnimationTools::StopAni(_tweener_1);
  const ConstantConfig* constant = RewardItemConstant();
  const float endScale = constant != nullptr ? static_cast<float>(constant->RewardToBagEndScale) / 10000.0f : 0;
  const float endTime = constant != nullptr ? ConstantReaders::Seconds(constant->RewardToBagTime) : 0;
  _tweener_3 = UIAnimationTools::OnDOScale(&GetTransform(), endScale, endTime, nullptr, 0);
  const Vector3 from = GetTransform().GetPosition();
  // The goal's position is taken once, here. A target that moves during the flight is not
  // followed.
  const Vector3 to = goal->GetPosition();
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  const float distance = static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy + dz * dz));
  Platform::Engine::Handle<RewardItemHelper> self = Platform::Engine::HandleOf(this);
  // Dividing by the speed keeps the pace equal for near and far targets: 30 world units take 2
  // seconds, 7.5 take half a second. The shrinking above has its own time from the table and does
  // not depend on distance.
  _tweener_1 = UIAnimationTools::OnDOMove(
      &GetTransform(), to, distance / kRewardFlySpeed,
      [self, finishCallback = std::move(finishCallback)] {
        if (RewardItemHelper* helper = self.Get()) helper->OnArrive(finishCallback);
      },
      UIAnimationTools::GetEase_Liner());
}

// The target is tested once more because it can vanish during the flight. The icon is destroyed
// either way, after the pulse and the callback.
void RewardItemHelper::OnArrive(const Action& finishCallback) {
  if (target) {
    UIAnimationTools::StopAni(_tweener_1);
    CheckMask();
    if (finishCallback) finishCallback();
  }
  DestroySelf();
}

// Pulses the target through a FlyTargetLayerHelper on its object. An existing helper is reused, so
// several icons arriving at one target share it.
void RewardItemHelper::CheckMask() {
  Platform::Engine::RectTransform* goal = target.Get();
  if (goal == nullptr) return;
  Platform::Engine::SceneObject& obj = goal->GetSceneObject();
  Platform::Engine::Handle<FlyTargetLayerHelper> layer = obj.GetComponent<FlyTargetLayerHelper>();
  if (!layer) layer = obj.AddComponent<FlyTargetLayerHelper>();
  const Platform::Engine::Handle<Transform> bag = ConfigTools::OnGetTargetTransform(CommonLang::Str(kBagKey));
  // True only when the target is the very object registered under kBagKey; other targets pulse
  // with `lift` false.
  const bool lift = bag && &bag->GetSceneObject() == &obj;
  const ConstantConfig* constant = RewardItemConstant();
  if (FlyTargetLayerHelper* helper = layer.Get())
    helper->StarAni(constant != nullptr ? ConstantReaders::Seconds(constant->RewardToBagTime) : 0, lift);
}

void RewardItemHelper::Dispose() {
  LifecycleComp::Dispose();
  StopTweens();
}

// Reached from Dispose, OnRemoved and DestroySelf, so it can meet slots that were never started or
// were stopped before.
void RewardItemHelper::StopTweens() {
  UIAnimationTools::StopAni(_tweener_1);
  UIAnimationTools::StopAni(_tweener_2);
  UIAnimationTools::StopAni(_tweener_3);
}

// Destroys the whole spawned object, not just this component. The tweens are stopped first so that
// none goes on driving a transform that is being removed.
void RewardItemHelper::DestroySelf() {
  StopTweens();
  GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
}
