/*
 * Supplies the model-based default handlers for a pool of scene objects. The constructor fills
 * each empty handler slot with a default and installs all four through SetHandler, after which the
 * inherited Get, Put and Clear drive them. Copies come from the model while it exists, and both
 * creation and reset look up its parent anew, so moving the model also changes where later objects
 * go.
 */
#include "game_utils/custom_game_object_pool.h"

#include <utility>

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
  // The defaults capture this, so they are valid only while the pool stays at its address; the
  // base's mutex already rules out copying and moving.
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

void CustomGameObjectPool::Put(GameObject t) {
  // Lending the model out would let Clear destroy the object that every later copy is made from.
  if (t.InstanceId() == 0 || t == moduleObj) return;  // the model is never lent
  CustomObjectPool::Put(std::move(t));
}

CustomGameObjectPool::GameObject CustomGameObjectPool::DefaultCreate() {
  Platform::Engine::SceneObject& model = *moduleObj;
  return model.GetRuntime().Instantiate(model, ParentOfPoolModel(model));
}

void CustomGameObjectPool::DefaultReset(const GameObject& object) {
  // Asks the installed handler, not DefaultCheckValid, so a custom validity rule also governs the
  // default reset and destroy.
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
  // Get is tested again because a custom validity handler may accept a handle whose object is
  // gone.
  if (Platform::Engine::SceneObject* target = object.Get()) target->GetRuntime().Destroy(target);
}
