/*
 * Hands out map effect components and reuses parked ones where it can. Get takes the oldest live
 * component queued under the file name, or falls back to LoadMapEffectAnimation, which plays
 * through the shared pool and records the file name on the component. Put needs that name as its
 * key to park the component again, so loading and parking depend on each other. The wrapper
 * classes stand apart from this cycle and steer one renderer, animator or particle system through
 * handles that are checked on use.
 */
#include "anim/effects/map_effect_animation.h"

#include <deque>
#include <map>
#include <mutex>

#include "anim/effects/client_effect_res_pool.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;

// A function-local static is built on first use, so the lock exists before other static objects
// that may need it. It guards the map and its queues, not the components inside them.
std::mutex& MapFxPoolLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::deque<EffectCompHandle>>& MapFxPool() {
  static std::map<std::string, std::deque<EffectCompHandle>> pool;
  return pool;
}

// The handle may outlast what it points to, so the null test has to come before the destroyed flag
// and the object are read.
bool MapFxCompValid(const EffectCompHandle& comp) {
  IClientEffectComp* c = comp.Get();
  return c != nullptr && !c->IsDestroy() && c->Object();
}

}  // namespace

AnimationTypeEnum MapEffectAnimation::KindOf(int32_t effectType) {
  switch (static_cast<SpellEffectTypeEnum>(effectType)) {
    case SpellEffectTypeEnum::SpellEffectType_Particels:
      return AnimationTypeEnum::Particels;
    case SpellEffectTypeEnum::SpellEffectType_Line:
      return AnimationTypeEnum::Line;
    default:
      return AnimationTypeEnum::Animator;
  }
}

EffectCompHandle MapEffectAnimation::LoadMapEffectAnimation(const std::string& fileName,
                                                            const std::string& filePath, int32_t effectType,
                                                            const Parent& parent, const MapObjectRef& /*mapObject*/,
                                                            bool isLoop) {
  ClientEffectResPool* shared = ClientEffectResPool::Shared();
  if (shared == nullptr) return {};
  EffectCompHandle comp = shared->PlayerEffectByLocalPath(fileName, filePath,
                                                          static_cast<int32_t>(KindOf(effectType)), parent, isLoop);
  IClientEffectComp* c = comp.Get();
  if (c == nullptr) return {};
  // Put refuses a nameless component and uses the name as its pool key, so without this the
  // component could not be parked.
  c->SetFileName(fileName);
  if (const auto obj = c->Object()) obj->SetActive(true);
  return comp;
}

// The pool is searched by file name alone; the path, effect type and loop flag matter only when
// nothing usable is parked and a new component is loaded.
EffectCompHandle MapEffectAnimation::Get(const std::string& fileName, const std::string& filePath,
                                         int32_t effectType, const Parent& parent, const MapObjectRef& mapObject,
                                         bool isLoop) {
  EffectCompHandle found;
  {
    std::lock_guard<std::mutex> lock(MapFxPoolLock());
    auto& pool = MapFxPool();
    if (const auto it = pool.find(fileName); it != pool.end()) {
      // Dead entries are dropped on the way: with a destroyed component in front of a live one,
      // the first pass discards the former and the second returns the latter. The parked mark is
      // cleared on both.
      while (!found && !it->second.empty()) {
        EffectCompHandle next = std::move(it->second.front());
        it->second.pop_front();
        if (IClientEffectComp* c = next.Get()) c->SetParked(false);
        if (MapFxCompValid(next)) found = std::move(next);
      }
    }
  }
  // By now the lock is released, so activating and reparenting the object, or the fallback load
  // below, does not run while the pool is held.
  if (IClientEffectComp* comp = found.Get()) {
    const auto obj = comp->Object();
    obj->SetActive(true);
    obj->GetTransform().SetParent(parent.Get());
    return found;
  }
  return LoadMapEffectAnimation(fileName, filePath, effectType, parent, mapObject, isLoop);
}

void MapEffectAnimation::Put(const EffectCompHandle& effectComp) {
  IClientEffectComp* comp = effectComp.Get();
  if (comp == nullptr || comp->IsDestroy() || comp->FileName().empty() || GameUtils::AppQuitState::IsQuitting())
    return;
  if (comp->IsParked()) return;  // parked twice it would serve two owners
  // The reset comes before the component is queued, so the next owner gets it in its reset state.
  comp->ResetEffectComp();
  comp->SetParked(true);
  std::lock_guard<std::mutex> lock(MapFxPoolLock());
  MapFxPool()[comp->FileName()].push_back(effectComp);
}

// Passes only the wrapped component to the shared pool; the wrapper itself is not deleted here.
void MapEffectAnimation::DisposeMapEffectAnimation(const MapEffectAnimation* effectAnimation) {
  if (effectAnimation == nullptr) return;
  if (ClientEffectResPool* shared = ClientEffectResPool::Shared()) shared->DestroyEffectComp(effectAnimation->effectComp);
}

size_t MapEffectAnimation::ParkedCount(const std::string& fileName) {
  std::lock_guard<std::mutex> lock(MapFxPoolLock());
  const auto it = MapFxPool().find(fileName);
  return it != MapFxPool().end() ? it->second.size() : 0;
}

void MapEffectAnimation::ClearPool() {
  std::lock_guard<std::mutex> lock(MapFxPoolLock());
  MapFxPool().clear();
}

MapEffectAnimation::MapEffectAnimation(std::string name, MapObjectRef map)
    : mapObject(std::move(map)), fileName(std::move(name)) {}

// A wrapper whose component was never set also counts as destroyed.
bool MapEffectAnimation::IsDestroy() const {
  const IClientEffectComp* comp = effectComp.Get();
  return comp == nullptr || comp->IsDestroy();
}

void MapEffectAnimation::SetRenderer(const Handle<Platform::Engine::Renderer>& newRenderer) {
  renderer = newRenderer;
  if (Platform::Engine::Renderer* r = renderer.Get()) r->SetSortingLayerName(MapEffectObject::kSortingLayer);
}

void MapEffectAnimation::SetSortingOrder(int32_t order) {
  if (Platform::Engine::Renderer* r = renderer.Get()) r->SetSortingOrder(order);
}

// The suffix is added to the base class member, which is already initialised, because the name
// parameter has been moved from by then. A file name "fire" gives the state name "fire_Anim".
MapEffectAnimatorAnimation::MapEffectAnimatorAnimation(std::string name, MapObjectRef map)
    : MapEffectAnimation(std::move(name), std::move(map)), animationName(fileName + "_Anim") {}

Handle<Platform::Engine::SceneObject> MapEffectAnimatorAnimation::Object() const {
  Platform::Engine::Renderer* r = renderer.Get();
  return r != nullptr ? Platform::Engine::HandleOf(&r->GetSceneObject()) : nullptr;
}

void MapEffectAnimatorAnimation::Update() {
  Platform::Engine::Animator* a = animator.Get();
  if (!isLoop || a == nullptr) return;
  // Normalized time counts runs through the state: 0.98 is left alone, 1.02 restarts it on layer 0
  // at time 0.
  if (a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f)
    a->Play(Platform::Engine::Animator::StringToHash(animationName), 0, 0);
}

void MapEffectAnimatorAnimation::SetAnimation(const Handle<Platform::Engine::Animator>& newAnimator) {
  animator = newAnimator;
  IsValid = true;
}

float MapEffectAnimatorAnimation::AnimationLifeTime() const {
  const Platform::Engine::Animator* a = animator.Get();
  return a != nullptr ? a->GetCurrentAnimatorStateInfo(0).length : 0;
}

Handle<Platform::Engine::SceneObject> MapEffectParticelsAnimation::Object() const {
  const IClientEffectComp* comp = effectComp.Get();
  return comp != nullptr ? comp->Object() : nullptr;
}

// Replaces the base version, which goes through the renderer: here the order set applies both
// layer and order.
void MapEffectParticelsAnimation::SetSortingOrder(int32_t order) {
  ParticelsOrderSet* orderSet = OrderSet.Get();
  if (orderSet == nullptr) return;
  orderSet->SetSortingLayer(MapEffectObject::kSortingLayer);
  orderSet->SetSortingOrder(order);
}

// The order is added, not set, so calls accumulate: a renderer at 10 given 5 goes to 15, and a
// second call takes it to 20.
void MapEffectParticelsAnimation::SetParticelsOrder(int32_t order) {
  Platform::Engine::ParticleSystem* system = ps.Get();
  if (system == nullptr) return;
  for (const auto& p : system->GetSceneObject().GetComponentsInChildren<Platform::Engine::ParticleSystem>(true))
    if (Platform::Engine::ParticleSystemRenderer* r = p->GetRenderer())
      r->SetSortingOrder(r->GetSortingOrder() + order);
}
