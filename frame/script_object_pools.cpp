/*
 * Loads, checks and takes back the pooled scene objects that scripts reuse. The two lifecycle
 * caches differ in their test alone: each passes the result of its load function to
 * TakeLoadedKind, which returns the component or destroys a rejected object through the loader.
 * The handler-driven pool does its checking on return instead, in Put, and gives its base class
 * its own validity and destroy handlers.
 */
#include "frame/script_object_pools.h"

#include <utility>

#include "platform/engine/runtime.h"

LifecycleObjPool::LifecycleObjPool(std::string loadObjPath, DelegateCreateObject loadFunc,
                                   ResetFunc resetFunc, Platform::Engine::Transform& cacheTrans,
                                   int32_t maxCount)
    : LifecycleCompPool(std::move(loadFunc), std::move(resetFunc), cacheTrans, maxCount),
      loadObjPath(std::move(loadObjPath)) {}

std::shared_ptr<LifecycleObjPool> LifecycleObjPool::Create(
    std::string loadObjPath, DelegateCreateObject loadFunc, ResetFunc resetFunc,
    Platform::Engine::Transform& cacheTrans, int32_t maxCount) {
  return std::make_shared<LifecycleObjPool>(std::move(loadObjPath), std::move(loadFunc),
                                            std::move(resetFunc), cacheTrans, maxCount);
}

// The lambda captures this safely for its purpose, since TakeLoadedKind calls it before returning
// and does not keep it.
LifecycleObjPool::Item LifecycleObjPool::LoadT(Platform::Engine::Transform* parent) {
  return FrameScriptPools::TakeLoadedKind<LifecycleComp>(
      loadFunc(parent), AssetLoader(), [this](const LifecycleComp& comp) {
        // The object's name is searched for in the path, not the reverse. With loadObjPath
        // "UI/Item/Icon", the name "Icon" is found at position 8 and accepted, while "Icon(Clone)"
        // is not found and the object is destroyed.
        return loadObjPath.find(comp.GetSceneObject().GetName()) != std::string::npos;
      });
}

LuaScriptPool::LuaScriptPool(std::string scriptPath, DelegateCreateObject loadFunc,
                             ResetFunc resetFunc, Platform::Engine::Transform& cacheTrans,
                             int32_t maxCount)
    : LifecycleCompPool(std::move(loadFunc), std::move(resetFunc), cacheTrans, maxCount),
      scriptPath(std::move(scriptPath)) {}

std::shared_ptr<LuaScriptPool> LuaScriptPool::Create(std::string scriptPath,
                                                     DelegateCreateObject loadFunc,
                                                     ResetFunc resetFunc,
                                                     Platform::Engine::Transform& cacheTrans,
                                                     int32_t maxCount) {
  return std::make_shared<LuaScriptPool>(std::move(scriptPath), std::move(loadFunc),
                                         std::move(resetFunc), cacheTrans, maxCount);
}

// The load function must have set LuaScriptPath by the time it returns, because the comparison
// happens straight afterwards.
LuaScriptPool::Item LuaScriptPool::LoadT(Platform::Engine::Transform* parent) {
  return FrameScriptPools::TakeLoadedKind<LuaScript>(
      loadFunc(parent), AssetLoader(),
      [this](const LuaScript& comp) { return comp.LuaScriptPath == scriptPath; });
}

// The parent is kept as a handle, not a pointer, so a destroyed parent later reads as null.
ObjectPoolForLua::ObjectPoolForLua(std::string key, Platform::Engine::Transform* poolParent,
                                   CreateHandler create, ResetHandler reset)
    : key(std::move(key)), poolParent(Platform::Engine::HandleOf(poolParent)) {
  SetHandler(std::move(create), std::move(reset), &ObjectPoolForLua::IsValid,
             &ObjectPoolForLua::DestroyObject);
}

Platform::Engine::Transform* ObjectPoolForLua::PoolParent() const { return poolParent.Get(); }

// Works in the order check, reserve, reset, move, commit; a component is queued only after all the
// earlier steps have succeeded.
void ObjectPoolForLua::Put(Script t) {
  // Must come first, since the next line dereferences the handle.
  if (!IsValid(t)) return;
  if (t->LuaScriptPath != key) {
    DestroyObject(t);
    return;
  }
  // Reserving ahead of the reset keeps a component that is already idle from being reset and moved
  // again.
  if (!pool.Reserve(t)) return;  // idle here already: a second give-back
  try {
    handlerReset(t);
    t->GetTransform().SetParent(poolParent.Get());
  } catch (...) {
    // Undoes the reservation when the reset or the move throws, so the component does not stay
    // marked as held by the pool; the caller still gets the exception.
    pool.Unreserve(t);
    throw;
  }
  // Moves the handle away, so nothing after this may use t.
  pool.Commit(std::move(t));
}

bool ObjectPoolForLua::IsValid(const Script& t) {
  const LuaScript* comp = t.Get();
  // The null test guards the two calls after it. A component marked destroyed is refused even
  // while its scene object is still alive.
  return comp != nullptr && !comp->IsDestroy() &&
         Platform::Engine::IsAlive(&comp->GetSceneObject());
}

// Destroys the whole scene object, not just the component; a dead handle is ignored.
void ObjectPoolForLua::DestroyObject(const Script& t) {
  if (LuaScript* comp = t.Get()) {
    Platform::Engine::SceneObject& object = comp->GetSceneObject();
    object.GetRuntime().Destroy(&object);
  }
}
