#include "ui/animation/once_animator_comp.h"

#include "platform/engine/render/animator.h"
#include "platform/engine/scene_object.h"

void OnceAnimatorComp::Awake() {
  animator = GetSceneObject().GetComponent<Platform::Engine::Animator>();
  Platform::Engine::Animator* a = animator.Get();
  if (a == nullptr) return;
  animationNameHash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
  a->SetEnabled(false);
}

void OnceAnimatorComp::Play() {
  Platform::Engine::Animator* a = animator.Get();
  if (a == nullptr) return;
  a->SetEnabled(true);
  a->Play(animationNameHash, -1, 0);
}

void OnceAnimatorComp::Close() {
  Platform::Engine::Animator* a = animator.Get();
  if (a == nullptr) return;
  a->SetEnabled(false);
  HandlerPlayFinish = nullptr;
}

void OnceAnimatorComp::SetTimeScale(float timeScale) {
  if (Platform::Engine::Animator* a = animator.Get()) a->SetSpeed(timeScale);
}

void OnceAnimatorComp::Update() {
  Platform::Engine::Animator* a = animator.Get();
  if (a == nullptr || !a->IsEnabled()) return;
  if (a->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
  // A copy: the handler may replace itself while it runs.
  if (const PlayFinishHandler handler = HandlerPlayFinish) handler();
  // Kept as the scripts know it: the handler runs first, so a replay from
  // inside it is switched off again here.
  if (Platform::Engine::Animator* still = animator.Get()) still->SetEnabled(false);
  HandlerPlayFinish = nullptr;
}
