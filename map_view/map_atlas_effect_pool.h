#pragma once

// MapAtlasEffectPool: the map frame's one store of atlas effects (the
// effects an atlas entry plays wherever its sprite is drawn). It sits on
// the frame's cache root, keeps released effects by effect name for reuse
// and loads new ones from "Prefabs/Effect/MapAtlas/<name>" through the
// shared client effect pool (ClientEffectResPool::Shared()).
//
// Effects are never destroyed here: a released one is stopped, hidden,
// scaled to zero and parked until an effect of the same name is asked for.
// A load that has not answered after kLoadWaitFrames frames answers none.
//
// Threading: the operations change engine objects and run on the main
// thread; the parking queues themselves are safe from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "anim/effects/client_effect_comp.h"
#include "game_utils/idle_queue.h"
#include "map/frame/map_main_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class MapAtlasEffectPool final : public Platform::Engine::Behaviour, public IMapAtlasEffectPool {
 public:
  using EffectCallback = std::function<void(const EffectCompHandle& effect)>;

  static constexpr std::string_view AtlasEffectBasePath = "Prefabs/Effect/MapAtlas";
  static constexpr int32_t kLoadWaitFrames = 100;

  // Registers the component as "MapAtlasEffectPool" ("Game.Map.MapAtlasEffectPool").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Sets MapMainSlots::MakeAtlasEffectPool so that the map frame adds a
  // pool to its cache root when it initialises.
  static void InstallSlot();
  // The map frame's pool; null without a frame or before it initialised.
  static MapAtlasEffectPool* Current();

  // Takes one parked effect of the name; a live one is played looped and
  // returned, otherwise a new one is made at once (CreateEffectComp).
  EffectCompHandle GetEffectComp(const std::string& effectName, int32_t effectType);
  // Plays a new looped effect of kind `effectType` - 1 under this pool's
  // object; empty when it cannot be loaded.
  EffectCompHandle CreateEffectComp(const std::string& effectName, int32_t effectType);
  // Frame-stepped GetEffectComp: a parked effect goes to `callback` at
  // once, a new one through CreateEffectCompAsync.
  Platform::Engine::Routine GetEffectCompAsync(std::string effectName, int32_t effectType,
                                               EffectCallback callback);
  // Starts an asynchronous load and calls `callback` once: with the effect
  // as soon as it is there, with none after kLoadWaitFrames frames.
  Platform::Engine::Routine CreateEffectCompAsync(std::string effectName, int32_t effectType,
                                                  EffectCallback callback);
  // Parks `comp` under `effectName` (stopped, scaled to zero, hidden); a
  // destroyed effect is dropped. The name's queue is made either way.
  void RecoverEffectComp(const std::string& effectName, const EffectCompHandle& comp);

  // Parked effects of the name; -1 when the name has no queue yet.
  int32_t PooledCount(const std::string& effectName) const;

 private:
  using EffectQueue = GameUtils::IdleQueue<EffectCompHandle>;

  // The name's queue; made when `make`, else null when missing.
  std::shared_ptr<EffectQueue> QueueOf(const std::string& effectName, bool make);
  // The oldest parked effect of the name, played looped; empty when there
  // is none or it was destroyed.
  EffectCompHandle TakeParked(const std::string& effectName);
  // The loading path of an effect, built with a pooled builder.
  static std::string EffectPath(const std::string& effectName);

  mutable std::mutex mPoolLock;  // guards the map; each queue guards itself
  std::map<std::string, std::shared_ptr<EffectQueue>> allEffectCompPool;
};
