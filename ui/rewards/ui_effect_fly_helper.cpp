/*
 * Flies an effect object to a target, or shows one for a fixed time, and reports back through a
 * callback. For a flight, UIEffectFlyHelper attaches an Item_UIEffectFly to the effect, and that
 * item runs the move tween. For a show, the helper keeps the effect and a single timer tween in
 * its own fields, which StopEffect and HideEffect then act on.
 */
#include "ui/rewards/ui_effect_fly_helper.h"

#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// A timer on `on`'s own scale.
Platform::Engine::TweenHandle EffectFlyTimer(Transform& on, float seconds, std::function<void()> done) {
  // The target is the object's current scale because a fixed value such as 1 would visibly resize
  // an object scaled to anything else.
  const Platform::Engine::Vector3 scale = on.GetLocalScale();
  return UIAnimationTools::OnDOScale(&on, scale, seconds, std::move(done), 0);
}

}  // namespace

Platform::Engine::Handle<Item_UIEffectFly> Item_UIEffectFly::CreateFlyItem(Transform* parent, SceneObject* effect,
                                                                           int32_t layer, float scale) {
  if (effect == nullptr) return {};
  Platform::Engine::Handle<Item_UIEffectFly> item = effect->AddComponent<Item_UIEffectFly>();
  item->flyObj = Platform::Engine::HandleOf(effect);
  Transform& trans = effect->GetTransform();
  // The parent is set first, since the local position and scale that follow are relative to it.
  trans.SetParent(parent);
  trans.SetLocalPosition({0, 0, 0});
  trans.SetLocalScale({scale, scale, scale});
  TransformHelper::SetLayer(trans, layer);
  return item;
}

void Item_UIEffectFly::StartFly(Transform* targetTrans, float flyTime, int32_t sortOrder, ObjectCallback callback) {
  SceneObject* obj = flyObj.Get();
  if (obj == nullptr) return;
  if (ParticelsOrderSet* order = obj->GetComponent<ParticelsOrderSet>().Get()) order->SetSortingOrder(sortOrder);
  if (targetTrans == nullptr) return;
  // The tween keeps a handle to the object and not this component, so the callback does not depend
  // on the component still existing. The target's position is read once, so a target that moves
  // during the flight is not followed.
  ObjectHandle fly = flyObj;
  UIAnimationTools::OnDOMove(
      &obj->GetTransform(), targetTrans->GetPosition(), flyTime,
      [fly, callback = std::move(callback)] {
        if (callback) callback(fly);
      },
      0);
}

void Item_UIEffectFly::FlyEndWait(float waitTime, ObjectCallback callback) {
  SceneObject* obj = flyObj.Get();
  if (obj == nullptr) return;
  ObjectHandle fly = flyObj;
  EffectFlyTimer(obj->GetTransform(), waitTime, [fly, callback = std::move(callback)] {
    if (callback) callback(fly);
  });
}

void UIEffectFlyHelper::StartFly(Transform* starTrans, Transform* endTrans, SceneObject* effect, float scale,
                                 int32_t sortOrder, Item_UIEffectFly::ObjectCallback finishCallback, float) {
  Platform::Engine::Handle<Item_UIEffectFly> item = Item_UIEffectFly::CreateFlyItem(starTrans, effect, kFlyLayer, scale);
  if (Item_UIEffectFly* fly = item.Get()) fly->StartFly(endTrans, flyTime, sortOrder, std::move(finishCallback));
}

// The timer runs on showTrans, so the callback comes after showTime even when effect is null.
// ShowEffect_OnShow has no such transform and times on the effect itself.
void UIEffectFlyHelper::ShowEffect(Transform* showTrans, SceneObject* effect, Action finisCallback) {
  UIAnimationTools::StopAni(_tweener);
  showEffect = Platform::Engine::HandleOf(effect);
  if (showTrans == nullptr) return;
  if (effect != nullptr) effect->GetTransform().SetPosition(showTrans->GetPosition());
  _tweener = EffectFlyTimer(*showTrans, showTime, std::move(finisCallback));
}

void UIEffectFlyHelper::ShowEffect_OnShow(SceneObject* effect, Action finishCallback) {
  UIAnimationTools::StopAni(_tweener);
  showEffect = Platform::Engine::HandleOf(effect);
  if (effect != nullptr) _tweener = EffectFlyTimer(effect->GetTransform(), showTime, std::move(finishCallback));
}

void UIEffectFlyHelper::StopEffect() {
  // The tween may be running on the effect's own transform, so it is stopped before the object is
  // destroyed.
  UIAnimationTools::StopAni(_tweener);
  if (SceneObject* effect = showEffect.Get()) effect->GetRuntime().DestroyImmediate(effect);
}

void UIEffectFlyHelper::HideEffect() {
  UIAnimationTools::StopAni(_tweener);
  // The handle is kept, so a hidden effect can still be destroyed by StopEffect.
  if (SceneObject* effect = showEffect.Get()) effect->SetActive(false);
}
