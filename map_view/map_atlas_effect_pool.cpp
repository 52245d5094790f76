/*
 * Hands out atlas effects by name, first from a queue of parked ones and otherwise through the
 * shared client effect pool, and takes them back hidden for the next request. Taking and giving
 * back meet in QueueOf, which finds or makes a name's queue under the lock. The asynchronous path
 * tries the same queue, then starts a load and looks at a shared record once per frame until the
 * answer, the frame limit or the end of the pool.
 */
#include "map_view/map_atlas_effect_pool.h"

#include <utility>

#include "anim/effects/client_effect_res_pool.h"
#include "game_utils/string_builder_pool.h"
#include "map/frame/map_main.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// Gives null both for a handle that no longer resolves and for an effect that reports itself
// destroyed, so callers need a single test.
IClientEffectComp* AtlasPoolLiveEffect(const EffectCompHandle& comp) {
  IClientEffectComp* effect = comp.Get();
  return effect != nullptr && !effect->IsDestroy() ? effect : nullptr;
}

// What one asynchronous load shares with the loader's callback; the
// routine owns it, so an answer after the routine has ended finds nothing.
struct AtlasPoolLoad {
  EffectCompHandle effect;
  // Kept apart from the handle because a load may answer with an empty one; that answer then ends
  // the wait at once instead of running to the frame limit.
  bool arrived = false;
};

}  // namespace

void MapAtlasEffectPool::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapAtlasEffectPool, Platform::Engine::Behaviour>(
      "MapAtlasEffectPool", "Game.Map.MapAtlasEffectPool");
}

void MapAtlasEffectPool::InstallSlot() {
  MapMainSlots::MakeAtlasEffectPool =
      [](Platform::Engine::SceneObject& cacheRoot) -> std::shared_ptr<IMapAtlasEffectPool> {
    const Handle<MapAtlasEffectPool> pool = cacheRoot.AddComponent<MapAtlasEffectPool>();
    MapAtlasEffectPool* comp = pool.Get();
    if (comp == nullptr) return nullptr;
    // The frame holds the component's memory; a destroyed pool reads as
    // gone through Current().
    return std::shared_ptr<IMapAtlasEffectPool>(comp->shared_from_this(), comp);
  };
}

MapAtlasEffectPool* MapAtlasEffectPool::Current() {
  const MapMain* frame = MapMain::Instance();
  if (frame == nullptr) return nullptr;
  // The frame stores only the interface, so a pool of another type, or none, also comes out as
  // null here.
  auto* pool = dynamic_cast<MapAtlasEffectPool*>(frame->AtlasEffectPool().get());
  return pool != nullptr && !pool->IsDestroyed() ? pool : nullptr;
}

std::string MapAtlasEffectPool::EffectPath(const std::string& effectName) {
  StringBuilderPool& builders = StringBuilderPool::Instance();
  const StringBuilder builder = builders.Get();
  builder->append(AtlasEffectBasePath).append("/").append(effectName);
  // The text is copied out before Put, since the builder may be reused as soon as it is back in
  // its pool.
  std::string path = *builder;
  builders.Put(builder);
  return path;
}

std::shared_ptr<MapAtlasEffectPool::EffectQueue> MapAtlasEffectPool::QueueOf(
    const std::string& effectName, bool make) {
  // One lock covers the search and the insertion, so two callers cannot make two queues for one
  // name. The returned shared pointer keeps the queue usable after the lock is gone.
  const std::lock_guard<std::mutex> lock(mPoolLock);
  const auto it = allEffectCompPool.find(effectName);
  if (it != allEffectCompPool.end()) return it->second;
  if (!make) return nullptr;
  auto queue = std::make_shared<EffectQueue>();
  allEffectCompPool.emplace(effectName, queue);
  return queue;
}

int32_t MapAtlasEffectPool::PooledCount(const std::string& effectName) const {
  const std::lock_guard<std::mutex> lock(mPoolLock);
  const auto it = allEffectCompPool.find(effectName);
  return it != allEffectCompPool.end() ? it->second->Count() : -1;
}

EffectCompHandle MapAtlasEffectPool::TakeParked(const std::string& effectName) {
  // Only one parked effect is tried: a destroyed one means a new load.
  const std::shared_ptr<EffectQueue> queue = QueueOf(effectName, false);
  if (queue == nullptr) return {};
  // The entry leaves the queue even when its effect proves destroyed. With a destroyed effect
  // ahead of a live one, this call returns empty and the next returns the live one.
  const std::optional<EffectCompHandle> parked = queue->TryTake();
  IClientEffectComp* effect = parked ? AtlasPoolLiveEffect(*parked) : nullptr;
  if (effect == nullptr) return {};
  effect->Play(true);
  return *parked;
}

EffectCompHandle MapAtlasEffectPool::GetEffectComp(const std::string& effectName,
                                                   int32_t effectType) {
  if (EffectCompHandle parked = TakeParked(effectName)) return parked;
  return CreateEffectComp(effectName, effectType);
}

EffectCompHandle MapAtlasEffectPool::CreateEffectComp(const std::string& effectName,
                                                      int32_t effectType) {
  ClientEffectResPool* shared = ClientEffectResPool::Shared();
  if (shared == nullptr) return {};
  // The loader's kind is one below the caller's: effectType 3 asks for kind 2.
  return shared->PlayerEffectByLocalPath(effectName, EffectPath(effectName), effectType - 1,
                                         HandleOf(&GetTransform()), true);
}

// Name and callback are taken by value because the routine can outlive the call that started it,
// and references to the caller's variables would dangle.
Routine MapAtlasEffectPool::GetEffectCompAsync(std::string effectName, int32_t effectType,
                                               EffectCallback callback) {
  if (EffectCompHandle parked = TakeParked(effectName)) {
    if (callback) callback(parked);
    co_return;
  }
  co_await CreateEffectCompAsync(std::move(effectName), effectType, std::move(callback));
}

Routine MapAtlasEffectPool::CreateEffectCompAsync(std::string effectName, int32_t effectType,
                                                  EffectCallback callback) {
  // The wait below uses just locals and parameter copies, no members, so it can still resume after
  // the pool is gone and learn that from this handle.
  const Handle<MapAtlasEffectPool> self = HandleOf(this);
  const auto load = std::make_shared<AtlasPoolLoad>();
  if (ClientEffectResPool* shared = ClientEffectResPool::Shared()) {
    std::weak_ptr<AtlasPoolLoad> weak = load;
    shared->ASyncPlayEffectByLocalPath(
        effectName, EffectPath(effectName), effectType - 1, HandleOf(&GetTransform()), true,
        [weak](const EffectCompHandle& effect) {
          if (const std::shared_ptr<AtlasPoolLoad> waiting = weak.lock()) {
            waiting->effect = effect;
            waiting->arrived = true;
          }
        });
  }
  for (int32_t frames = 0;; ++frames) {
    // Tested before the first wait, so a loader that answers within the call above costs no frame.
    if (load->arrived) {
      if (callback) callback(load->effect);
      co_return;
    }
    // Comes after the arrival test, so an effect that arrives on the last frame still counts. With
    // a limit of 100, the empty answer follows 100 waits. Without a shared pool no load starts,
    // and the same limit ends the routine.
    if (frames >= kLoadWaitFrames || !self) {
      if (callback) callback({});
      co_return;
    }
    co_await NextFrame{};
  }
}

void MapAtlasEffectPool::RecoverEffectComp(const std::string& effectName,
                                           const EffectCompHandle& comp) {
  // Made before the effect is checked, so giving back a destroyed effect moves PooledCount from -1
  // to 0.
  const std::shared_ptr<EffectQueue> queue = QueueOf(effectName, true);
  IClientEffectComp* effect = AtlasPoolLiveEffect(comp);
  if (effect == nullptr) return;
  effect->Stop();
  effect->GetTransform().SetLocalScale({0, 0, 0});
  effect->EnableRender(false);
  // Queued last, when the effect is already stopped and hidden, so nobody can take it half parked.
  // When Reserve declines, the effect stays hidden but is not queued.
  if (queue->Reserve(comp)) queue->Commit(comp);
}
