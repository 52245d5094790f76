#pragma once

// FloatTextFlyAnimation: the rise-and-fade of a tip. The reward motion
// starts higher and rises further than the tip motion; both move
// linearly, then fade out, then switch the object off and run the
// callback. Distances in UI units, times in seconds.
//
// Threading: main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
}  // namespace Platform::Engine

class FloatTextFlyAnimation : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  Vector3 basePos{0, 0, 0};
  float upY = 0;
  Platform::Engine::TweenHandle tweener;
  std::function<void()> finishCallback;
  Vector3 startPos_reward{0, 510, 0};
  Vector3 startPos_tips{0, 250, 0};
  float flyDis_reward = 220;
  float flyDis_tips = 95;
  float flyTime_reward = 1;
  float flyTime_tips = 1;
  float hideTime_reward = 1;
  float hideTime_tips = 0.1f;
  float flyDis = 0;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Starts the reward motion (`playAni`) or the tip motion from its start
  // point; a running motion is killed first.
  void ResetAni(std::function<void()> callback, bool playAni);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RunMotion(float flyTime, float hideTime);
};
