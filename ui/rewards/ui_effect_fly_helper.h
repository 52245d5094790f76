#pragma once

// UIEffectFlyHelper flies and shows small UI effects for the scripts;
// Item_UIEffectFly sits on a flown effect object. Timers are tweens of a
// scale to its own value, so they die with that object.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "frame/ports/ui_base.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class Item_UIEffectFly : public Platform::Engine::Behaviour {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using ObjectCallback = std::function<void(ObjectHandle effect)>;

  static Platform::Engine::Handle<Item_UIEffectFly> CreateFlyItem(Platform::Engine::Transform* parent,
                                                                  Platform::Engine::SceneObject* effect,
                                                                  int32_t layer, float scale);
  void StartFly(Platform::Engine::Transform* targetTrans, float flyTime, int32_t sortOrder, ObjectCallback callback);
  void FlyEndWait(float waitTime, ObjectCallback callback);

  ObjectHandle flyObj;
};

class UIEffectFlyHelper : public UIBase {
 public:
  using Action = std::function<void()>;
  static constexpr int32_t kFlyLayer = 5;

  void StartFly(Platform::Engine::Transform* starTrans, Platform::Engine::Transform* endTrans,
                Platform::Engine::SceneObject* effect, float scale, int32_t sortOrder,
                Item_UIEffectFly::ObjectCallback finishCallback, float flyEndWait);
  void ShowEffect(Platform::Engine::Transform* showTrans, Platform::Engine::SceneObject* effect,
                  Action finisCallback);
  void ShowEffect_OnShow(Platform::Engine::SceneObject* effect, Action finishCallback);
  void StopEffect();
  void HideEffect();

  float flyTime = 0.2f;
  float flyEnd_waitTime = 0.2f;
  float showTime = 0.2f;
  Platform::Engine::TweenHandle _tweener;
  Platform::Engine::Handle<Platform::Engine::SceneObject> showEffect;
};
