#pragma once

// CustomGameObjectPool: a CustomObjectPool of scene objects that makes its
// objects as copies of a model object (`moduleObj`). Each handler not given
// is the pool's default:
// - DefaultCreate: a copy of the model (Runtime::Instantiate) under the
//   model's parent at that moment, with the model's local placement;
// - DefaultReset: moves the object back under the model's parent, keeping
//   its local placement values;
// - DefaultCheckValid: the object exists and is not destroyed;
// - DefaultDestroy: destroys the object at the end of the frame
//   (Runtime::Destroy).
// Reset and destroy act only on objects the pool's current validity
// handler accepts.
//
// The model is never handed out: a Put of the model, or of an empty
// handle, is ignored. As in the other pools, an object idle already is not
// taken back a second time.
//
// Threading: main thread only (the handlers touch scene objects).

#include <memory>

#include "game_utils/custom_object_pool.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
}

class CustomGameObjectPool
    : public CustomObjectPool<Platform::Engine::Handle<Platform::Engine::SceneObject>> {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // Stores the model and the handlers, each absent one replaced by the
  // default.
  explicit CustomGameObjectPool(GameObject moduleObj, CreateHandler createHandler = nullptr,
                                ResetHandler resetHandler = nullptr,
                                CheckValidHandler checkValidHandler = nullptr,
                                DestroyHandler destroyHandler = nullptr);

  static std::unique_ptr<CustomGameObjectPool> Create(GameObject moduleObj,
                                                      CreateHandler createHandler = nullptr,
                                                      ResetHandler resetHandler = nullptr,
                                                      CheckValidHandler checkValidHandler = nullptr,
                                                      DestroyHandler destroyHandler = nullptr);

  void Put(GameObject t) override;

  // Throws CommonLang::NullReferenceException once the model is destroyed.
  GameObject DefaultCreate();
  // Leaves the object where it is once the model is destroyed.
  void DefaultReset(const GameObject& object);
  static bool DefaultCheckValid(const GameObject& object);
  void DefaultDestroy(const GameObject& object);

 protected:
  GameObject moduleObj;
};
