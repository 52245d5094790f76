#pragma once

// MapProgressTip: a pooled progress tip over a map unit (a chest being
// cleared, say) whose content its script draws; at most one tip per unit
// id is shown. The pool keeps up to 5 idle tips under the cache root.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "resources/asset_loader.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class LuaScript;

class MapProgressTip : public LifecycleComp {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using TipHandle = Platform::Engine::Handle<MapProgressTip>;

  static constexpr const char* PrefabPath = "Prefabs/Map/PlayerStage/MapProgressTip";
  static constexpr int32_t kMaxIdle = 5;

  // Registers "MapProgressTip" ("Game.Map.MapProgressTip").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Serves PrefabPath from code: "MapProgressTip" with a script component.
  static void RegisterTemplate();

  // Makes the pool (idle tips under the cache root).
  static void Initlized();
  // The template under `parent` with a tip added; empty when it does not
  // load.
  static TipHandle LoadSceneObject(Platform::Engine::Transform* parent);
  static void ResetCleanChestProgress(const TipHandle& ui, Platform::Engine::Transform* parent);
  // Nothing while a tip shows for `unitID` (or without a pool).
  static void ShowProgressTip(int64_t unitID, Platform::Engine::Transform* parent, float totalTime,
                              const Vector3& offsetPos, bool changeFroce, const std::string& type,
                              int32_t typeValue);
  static void HideCleanChestProgress(int64_t unitID);
  // Every shown tip back to the pool; the record emptied. Scripts call it
  // "Dispose" (the component's own Dispose is the engine clean-up).
  static void DisposeAll();
  static void DestroyPool();
  // The idle tips; -1 without a pool.
  static int32_t IdleCount();
  static TipHandle ShownTip(int64_t unitID);
  static size_t ShownCount() { return allShowUI.size(); }
  // Drops the pool and the record without touching any object.
  static void TEST_Reset();

  // Fills the script's parameters and fires its show event; nothing
  // without a script. `changeForce` is not used.
  void SetProgressData(int64_t unitId, float showTime, const Vector3& offsetPos, bool changeForce,
                       const std::string& type, int32_t typeValue);
  void OnFinish() { HideCleanChestProgress(showUnitID); }
  void Recover() {}

  int64_t showUnitID = 0;

 protected:
  void OnCreate() override;

 private:
  static inline std::map<int64_t, TipHandle> allShowUI;

  Platform::Engine::Handle<LuaScript> luaScript;
};

// The pool of idle tips (MapProgressTip::Initlized makes it).
using MapProgressTipPool = LifecycleCompPool<MapProgressTip, AssetLoader>;
