#pragma once

// The pools that scripts use to reuse the scene objects of repeated
// widgets (list items, icons):
// - LifecycleObjPool and LuaScriptPool: lifecycle caches whose objects
//   come from a load function the script supplies. A newly loaded object
//   that is not the pooled kind (its name not within loadObjPath, or its
//   LuaScript carrying another path) is destroyed through the pool's
//   loader and Get yields nothing; an object without the component is
//   left where the load function put it and Get yields nothing. Neither
//   adds a missing component.
// - ObjectPoolForLua: a handler-driven pool of LuaScript components keyed
//   by script path; what it cannot pool it destroys. A component already
//   idle in it is not queued a second time.
//
// Ownership: idle objects belong to the pool, lent ones to the caller
// until put back. Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/lua_script.h"
#include "game_utils/custom_object_pool.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace FrameScriptPools {

// The load step shared by the two lifecycle caches: the T on the loaded
// object when `accepts` says it is the pooled kind; a rejected object is
// destroyed through `loader`.
template <class T, class Loader, class Accepts>
Platform::Engine::Handle<T> TakeLoadedKind(
    const Platform::Engine::Handle<Platform::Engine::SceneObject>& object, Loader& loader,
    const Accepts& accepts) {
  Platform::Engine::SceneObject* live = object.Get();
  if (live == nullptr) return {};
  Platform::Engine::Handle<T> comp = live->GetComponent<T>();
  if (!comp) return {};
  if (accepts(*comp)) return comp;
  loader.DestroyGameObject(object, GameUtils::DespawnType::Destroy);
  return {};
}

}  // namespace FrameScriptPools

class LifecycleObjPool : public LifecycleCompPool<LifecycleComp> {
 public:
  // Throws as LifecycleCompPool's constructor does.
  static std::shared_ptr<LifecycleObjPool> Create(std::string loadObjPath,
                                                  DelegateCreateObject loadFunc,
                                                  ResetFunc resetFunc,
                                                  Platform::Engine::Transform& cacheTrans,
                                                  int32_t maxCount);

  LifecycleObjPool(std::string loadObjPath, DelegateCreateObject loadFunc, ResetFunc resetFunc,
                   Platform::Engine::Transform& cacheTrans, int32_t maxCount);

  const std::string& LoadObjPath() const noexcept { return loadObjPath; }

 protected:
  // Accepts an object whose name lies within loadObjPath: the load
  // function must give the instance the template's name.
  Item LoadT(Platform::Engine::Transform* parent) override;

 private:
  std::string loadObjPath;
};

class LuaScriptPool : public LifecycleCompPool<LuaScript> {
 public:
  // Throws as LifecycleCompPool's constructor does.
  static std::shared_ptr<LuaScriptPool> Create(std::string scriptPath,
                                               DelegateCreateObject loadFunc, ResetFunc resetFunc,
                                               Platform::Engine::Transform& cacheTrans,
                                               int32_t maxCount);

  LuaScriptPool(std::string scriptPath, DelegateCreateObject loadFunc, ResetFunc resetFunc,
                Platform::Engine::Transform& cacheTrans, int32_t maxCount);

  const std::string& ScriptPath() const noexcept { return scriptPath; }

 protected:
  // Accepts a LuaScript whose LuaScriptPath is exactly scriptPath.
  Item LoadT(Platform::Engine::Transform* parent) override;

 private:
  std::string scriptPath;
};

class ObjectPoolForLua : public CustomObjectPool<Platform::Engine::Handle<LuaScript>> {
 public:
  using Script = Platform::Engine::Handle<LuaScript>;

  // Idle objects wait under `poolParent` (null: as roots). The validity
  // check (component and object alive) and the destroy handler (destroys
  // the object at the end of the frame) are the pool's own.
  ObjectPoolForLua(std::string key, Platform::Engine::Transform* poolParent, CreateHandler create,
                   ResetHandler reset);

  const std::string& Key() const noexcept { return key; }
  // Null once the parent's object is gone.
  Platform::Engine::Transform* PoolParent() const;

  // A dead component is ignored; one with another script path has its
  // object destroyed; otherwise it is reset, moved under PoolParent (local
  // placement kept) and queued, unless it is idle here already. No limit
  // and no quit check. The reset handler is required.
  void Put(Script t) override;

 private:
  static bool IsValid(const Script& t);
  static void DestroyObject(const Script& t);

  std::string key;
  Platform::Engine::Handle<Platform::Engine::Transform> poolParent;
};
