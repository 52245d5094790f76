/*
 * Gives the effect kinds their common behaviour: reporting the end of a play, queueing for
 * destruction and giving back the use of the resource. The pool is reached through the resource,
 * so without either of them the last two do nothing.
 */
#include "anim/effects/client_effect_comp.h"

#include "anim/effects/a_client_effect_res.h"
#include "anim/effects/client_effect_res_pool.h"
#include "platform/engine/scene_object.h"

AnimationTypeEnum IClientEffectComp::EffectType() const {
  const std::shared_ptr<AClientEffectRes> res = Res();
  return res != nullptr ? res->AnimationType() : AnimationTypeEnum::Animator;
}

Platform::Engine::Handle<Platform::Engine::SceneObject> IClientEffectComp::Object() const {
  if (IsDestroyed()) return {};
  return Platform::Engine::HandleOf(&GetSceneObject());
}

void IClientEffectComp::CallPlayFinished() {
  if (mPlayFinished) {
    // The handler may replace itself; run the one set now.
    const GameEffectPlay::EffectPlayFinishedHandler handler = mPlayFinished;
    handler(Self());
  }
}

void IClientEffectComp::QueueDestroy() {
  const std::shared_ptr<AClientEffectRes> res = Res();
  if (res == nullptr) return;
  if (ClientEffectResPool* pool = res->ResPool()) pool->DestroyEffectComp(Self());
}

void IClientEffectComp::OnDestroy() {
  MarkEngineDestroyed();
  // True means that the destroy queue has given the use back already; a second release would lower
  // the count for components still playing.
  if (TakeUseRelease()) return;
  const std::shared_ptr<AClientEffectRes> res = Res();
  if (res == nullptr) return;
  if (ClientEffectResPool* pool = res->ResPool()) pool->ReleaseResUse(res);
}
