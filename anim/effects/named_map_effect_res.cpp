/*
 * Shows a particle effect on a scene object handed in from outside and hides it again when a
 * non-looping play runs out. SetGameObject has to come before Play, because it collects the
 * particle systems and reads the wait time from the child at particleName. Play activates the
 * object and starts the NamedFxTimer routine, which ends in Close. The handles are resolved again
 * in each call, since the engine may destroy the object in between.
 */
#include "anim/effects/named_map_effect_res.h"

#include "anim/ports/map_effect_ports.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;

// Holds the effect weakly so that a pending wait does not keep it alive: the first lock ends with
// its if statement, and a second one follows the wait. With waitSeconds at 1.5 the check for
// closing comes after 1.5 seconds, without a value on the next frame.
Platform::Engine::Routine NamedFxTimer(std::weak_ptr<EffectRes> weak) {
  std::optional<float> wait;
  if (const auto res = weak.lock()) wait = res->waitSeconds;
  if (wait)
    co_await Platform::Engine::WaitSeconds(*wait);
  else
    co_await Platform::Engine::NextFrame{};
  const auto res = weak.lock();
  if (res == nullptr) co_return;
  // A missing particle, or one set to loop, leaves the effect shown.
  if (Platform::Engine::ParticleSystem* p = res->particle.Get(); p != nullptr && !p->GetLoop()) res->Close();
}

// The descendant at the "/"-separated `path`, empty when a step is missing.
Handle<Platform::Engine::Transform> NamedFxFindPath(Platform::Engine::Transform& root, std::string_view path) {
  Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&root);
  while (at && !path.empty()) {
    // For "a/b" the first pass looks up "a" and keeps "b", the second looks up "b" and keeps
    // nothing. An empty path gives the root itself.
    const size_t cut = path.find('/');
    at = at->Find(path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  }
  return at;
}

}  // namespace

// The effect must be owned by a shared_ptr: shared_from_this throws without an owner, and the
// timer would get an empty weak pointer.
void EffectRes::Play(bool isLoop) {
  // Close also stops the timer of the earlier play, which could otherwise hide the new one too
  // soon.
  if (Platform::Engine::ParticleSystem* p = particle.Get(); p != nullptr && p->IsPlaying()) Close();
  Platform::Engine::SceneObject* object = gameObject.Get();
  if (object == nullptr) {
    Fun::OutputLog(1, "Effect Null .... 3333");
    return;
  }
  object->SetActive(true);
  SetLayer(object->GetTransform(), MapMainPort::Current().Layer());
  object->GetTransform().SetLocalPosition({posX, posY, posZ});
  // scaleX and scaleY start at 0, so the effect is flat until both are set.
  object->GetTransform().SetLocalScale({scaleX, scaleY, scaleZ});
  if (particles.empty()) {
    Fun::OutputLog(1, "Effect Null .... 222");
  } else {
    for (const auto& system : particles)
      if (Platform::Engine::ParticleSystem* s = system.Get()) s->Play();
  }
  if (!isLoop) {
    // Without a routine host the effect stays shown until hidden.
    if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StarCor(RoutineKey(), NamedFxTimer(weak_from_this()));
  }
  if (onPlay) {
    // Moved out and cleared before the call, so it runs for one play, and a callback registered
    // from inside it is kept for the next.
    const OnPlay action = std::move(onPlay);
    onPlay = nullptr;
    action(shared_from_this());
  }
}

bool EffectRes::Close() {
  // Stopped before the object is checked, so the timer ends even when the object is gone.
  if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopKeyCor(RoutineKey());
  LifecycleComp* life = lifeComp.Get();
  Platform::Engine::SceneObject* object = gameObject.Get();
  if (life == nullptr || life->IsDestroy() || object == nullptr) {
    lifeComp = {};
    gameObject = {};
    return false;
  }
  object->SetActive(false);
  SetLayer(object->GetTransform(), MapMainPort::Current().CacheRootLayer());
  if (Platform::Engine::ParticleSystem* p = particle.Get()) p->Stop(true);
  return true;
}

void EffectRes::ChangeOrder(int32_t order) {
  for (const auto& system : particles)
    if (Platform::Engine::ParticleSystem* s = system.Get())
      if (Platform::Engine::ParticleSystemRenderer* r = s->GetRenderer()) r->SetSortingOrder(order);
}

void EffectRes::SetGameObject(const Handle<Platform::Engine::SceneObject>& newObject,
                              const std::string& sortingLayerName, int32_t sortingOrder) {
  gameObject = newObject;
  Platform::Engine::SceneObject* object = gameObject.Get();
  if (object == nullptr) return;
  lifeComp = object->GetComponent<LifecycleComp>();
  // Close asks this component whether the object was destroyed, and treats a missing one as
  // destroyed.
  if (!lifeComp) lifeComp = object->AddComponent<LifecycleComp>();
  particles.clear();
  for (auto& system : object->GetComponentsInChildren<Platform::Engine::ParticleSystem>()) {
    if (Platform::Engine::ParticleSystemRenderer* r = system->GetRenderer()) {
      r->SetSortingOrder(sortingOrder);
      r->SetSortingLayerName(sortingLayerName);
    }
    particles.push_back(std::move(system));
  }
  if (particleName.empty()) return;
  const auto child = NamedFxFindPath(object->GetTransform(), particleName);
  if (!child) return;
  particle = child->GetSceneObject().GetComponent<Platform::Engine::ParticleSystem>();
  if (Platform::Engine::ParticleSystem* p = particle.Get()) waitSeconds = p->GetDuration();
}

void EffectRes::SetLayer(Platform::Engine::Transform& transform, int32_t layer) {
  transform.GetSceneObject().SetLayer(layer);
  for (int32_t i = 0; i < transform.ChildCount(); ++i)
    if (const auto child = transform.GetChild(i)) SetLayer(*child, layer);
}
