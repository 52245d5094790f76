#include "game_utils/custom_game_object_pool.h"

#include <utility>
#include <vector>

#include "game_utils/pool_steps_internal.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

// The model's parent, or null for a root model.
Platform::Engine::Transform* ParentOfPoolModel(const Platform::Engine::SceneObject& model) {
  return model.GetTransform().GetParent().Get();
}

}  // namespace

CustomGameObjectPool::CustomGameObjectPool(GameObject moduleObj, CreateHandler createHandler,
                                           ResetHandler resetHandler,
                                           CheckValidHandler checkValidHandler,
                                           DestroyHandler destroyHandler)
    : moduleObj(std::move(moduleObj)) {
  if (!createHandler) createHandler = [this] { return DefaultCreate(); };
  if (!resetHandler) resetHandler = [this](const GameObject& o) { DefaultReset(o); };
  if (!checkValidHandler) checkValidHandler = &CustomGameObjectPool::DefaultCheckValid;
  if (!destroyHandler) destroyHandler = [this](const GameObject& o) { DefaultDestroy(o); };
  SetHandler(std::move(createHandler), std::move(resetHandler), std::move(checkValidHandler),
             std::move(destroyHandler));
}

std::unique_ptr<CustomGameObjectPool> CustomGameObjectPool::Create(
    GameObject moduleObj, CreateHandler createHandler, ResetHandler resetHandler,
    CheckValidHandler checkValidHandler, DestroyHandler destroyHandler) {
  return std::make_unique<CustomGameObjectPool>(
      std::move(moduleObj), std::move(createHandler), std::move(resetHandler),
      std::move(checkValidHandler), std::move(destroyHandler));
}

CustomGameObjectPool::GameObject CustomGameObjectPool::Get() {
  if (std::optional<GameObject> item =
          GameUtils::TakeValidIdle(pool, [this](const GameObject& o) { return CheckTaken(o); }))
    return std::move(*item);
  return handlerCreate();
}

void CustomGameObjectPool::Put(GameObject t) {
  if (mIdleIds.size() != static_cast<size_t>(pool.Count())) ResyncIdle();
  const auto admit = [this](const GameObject& o) {
    return o.InstanceId() != 0 && o != moduleObj && handlerCheckValid(o) &&
           mIdleIds.insert(o.InstanceId()).second;  // false: idle already
  };
  const auto reset = [this](const GameObject& o) {
    try {
      handlerReset(o);
    } catch (...) {
      mIdleIds.erase(o.InstanceId());
      throw;
    }
  };
  GameUtils::PutIdle(pool, admit, reset, std::move(t));
}

void CustomGameObjectPool::Clear() {
  GameUtils::ClearIdle(
      pool, [this](const GameObject& o) { return CheckTaken(o); }, handlerDestroy, false);
}

CustomGameObjectPool::GameObject CustomGameObjectPool::DefaultCreate() {
  Platform::Engine::SceneObject& model = *moduleObj;
  return model.GetRuntime().Instantiate(model, ParentOfPoolModel(model));
}

void CustomGameObjectPool::DefaultReset(const GameObject& object) {
  if (!handlerCheckValid(object)) return;
  Platform::Engine::SceneObject* target = object.Get();
  const Platform::Engine::SceneObject* model = moduleObj.Get();
  if (target == nullptr || model == nullptr) return;
  target->GetTransform().SetParent(ParentOfPoolModel(*model));  // keeps the local values
}

bool CustomGameObjectPool::DefaultCheckValid(const GameObject& object) {
  return static_cast<bool>(object);
}

void CustomGameObjectPool::DefaultDestroy(const GameObject& object) {
  if (!handlerCheckValid(object)) return;
  if (Platform::Engine::SceneObject* target = object.Get()) target->GetRuntime().Destroy(target);
}

bool CustomGameObjectPool::CheckTaken(const GameObject& object) {
  mIdleIds.erase(object.InstanceId());
  return handlerCheckValid(object);
}

void CustomGameObjectPool::ResyncIdle() {
  std::vector<GameObject> items = pool.TakeAll();
  mIdleIds.clear();
  for (GameObject& item : items) {
    mIdleIds.insert(item.InstanceId());
    pool.Commit(std::move(item));
  }
}
