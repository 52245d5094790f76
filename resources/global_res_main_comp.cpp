/*
 * Gives callers path-based loading of game objects and delivers the results of finished
 * asynchronous handles. Every load goes through one AssetLoader, made on demand or in Awake and
 * torn down in OnDestroy; the UI helpers only put a folder in front of the name. Handles queued by
 * AddResourceHandleBase are polled in LateUpdate, which runs a finished handle's callback once and
 * then drops the entry. The configured model reaches other code through the static
 * ResourceManager::ResourceType, written in Awake and again whenever parameters are applied.
 */
#include "resources/global_res_main.h"
// (Not global_res_main.cpp: the module glob leaves out files ending in _main.cpp.)

#include <algorithm>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/described_params.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_handle_base.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_manager.h"
#include "resources/resource_spawn_handle.h"

void ResMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ResMain, Platform::Engine::Behaviour>("ResMain", "ResMain");
}

AssetLoader& ResMain::Loader() {
  // Made on demand, so a load that comes while the pointer is null, as before Awake, still finds a
  // loader.
  if (assetLoader == nullptr) assetLoader = std::make_shared<AssetLoader>();
  return *assetLoader;
}

ResMain::ResourceModelEnum ResMain::CurrentResourceModel() {
  const ResMain* live = instance.Get();
  // With no live component the answer is Editor, so a caller gets a usable value without checking
  // for one.
  return live != nullptr ? live->ResourceModel : ResourceModelEnum::Editor;
}

// --- instances ---

void ResMain::LoadUI(const std::string& name, Platform::Engine::Transform* parent, GameObjectCallback callback) {
  LoadGameObject("UI/" + name, parent, std::move(callback));
}

void ResMain::LoadUI(const std::string& name, GameObjectCallback callback) {
  LoadGameObject("UI/" + name, std::move(callback));
}

void ResMain::LoadStageUI(const std::string& name, GameObjectCallback callback) {
  LoadGameObject("UI/Stage/" + name, std::move(callback));
}

std::shared_ptr<Platform::Assets::ObjectTemplate> ResMain::LoadStageUISync(const std::string& name) {
  return LoadSync<Platform::Assets::ObjectTemplate>("UI/Stage/" + name);
}

void ResMain::LoadGameObject(std::string_view path, Platform::Engine::Transform* parent, GameObjectCallback callback) {
  const GameObject obj = LoadGameObject(path, parent);
  // A failed load is silent here: the callback does not run. The overload without a parent
  // differs, as it passes the empty handle on to its callback.
  if (obj && callback) callback(obj);
}

void ResMain::LoadGameObject(std::string_view path, GameObjectCallback callback) {
  const GameObject obj = LoadGameObject(path);
  if (callback) callback(obj);
}

ResMain::GameObject ResMain::LoadGameObject(std::string_view path) { return Loader().LoadGameObjectSync(path); }

ResMain::GameObject ResMain::LoadGameObject(std::string_view path, Platform::Engine::Transform* parent) {
  GameObject obj = LoadGameObject(path);
  // An empty handle skips the placement and is returned as it is, so the caller has to test the
  // result.
  if (Platform::Engine::SceneObject* object = obj.Get()) SetGameObjectTransform(*object, parent);
  return obj;
}

void ResMain::SetGameObjectTransform(Platform::Engine::SceneObject& gameObject, Platform::Engine::Transform* parent) {
  Platform::Engine::Transform& transform = gameObject.GetTransform();
  transform.SetParent(parent);  // local values kept, so the world placement is not
  // The resets put the object at the parent's origin with unit scale and the default rotation,
  // whatever values it was created with.
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalScale({1, 1, 1});
  transform.SetLocalRotation(Platform::Engine::Quaternion{});
}

void ResMain::LoadGameObjectASync(std::string_view path, GameObjectCallback callback) {
  Loader().LoadGameObjectASync(path, std::move(callback));
}

void ResMain::LoadGameObjectASync(std::string_view path, Platform::Engine::Transform* parent,
                                  GameObjectCallback callback) {
  // The parent travels as a handle, not as a raw pointer, because it may be destroyed before the
  // load finishes.
  Loader().LoadGameObjectASync(path, Platform::Engine::HandleOf(parent), std::move(callback));
}

// --- the callback queue ---

void ResMain::AddResourceHandleBase(std::shared_ptr<ResourceHandleBase> handle, ObjectCallback callback) {
  if (handle == nullptr) return;
  // Entries are matched by handle identity. Adding a queued handle again keeps the first callback
  // and drops the second.
  const bool queued = std::any_of(asyncLoadCallbacks.begin(), asyncLoadCallbacks.end(),
                                  [&](const auto& entry) { return entry.first == handle; });
  if (!queued) asyncLoadCallbacks.emplace_back(std::move(handle), std::move(callback));
}

void ResMain::LateUpdate() {
  if (asyncLoadCallbacks.empty()) return;
  // A callback may queue more; those wait for the next pass.
  const auto walk = asyncLoadCallbacks;
  // The walk runs over a copy because a callback that adds to the member list could invalidate
  // iterators into it. With A done and B pending, a callback of A that adds C leaves this pass at
  // A and B; afterwards the queue holds B and C.
  for (const auto& [handle, callback] : walk) {
    if (!handle->isDone) continue;
    try {
      // The handle's dynamic type decides which argument carries the result: a load fills the
      // asset, a spawn the object, and the other stays empty. A finished handle of neither type is
      // removed without a call.
      if (auto* load = dynamic_cast<ResourceLoadHandle*>(handle.get())) {
        if (callback) callback(load->asset(), {});
      } else if (auto* spawn = dynamic_cast<ResourceSpawnHandle*>(handle.get())) {
        if (callback) callback(nullptr, spawn->gameObject());
      }
    } catch (const std::exception&) {
      // Still leaves the queue: a failing callback must not run every frame.
      Platform::Engine::EngineLog::CurrentException("ResMain async load callback");
    }
    // Reached after a caught exception too. The entry stays in the queue until the walk ends, so a
    // callback that adds its own handle again is treated as a duplicate.
    invokedList.push_back(handle);
  }
  for (const std::shared_ptr<ResourceHandleBase>& done : invokedList)
    std::erase_if(asyncLoadCallbacks, [&](const auto& entry) { return entry.first == done; });
  invokedList.clear();
}

// --- life cycle ---

void ResMain::Awake() {
  // Set first, so that CurrentResourceModel answers from this component from here on.
  instance = Platform::Engine::HandleOf(this);
  ready = true;
  assetLoader = std::make_shared<AssetLoader>();
  GetSceneObject().GetRuntime().SetTargetFrameRate(60);
  ApplyResourceModel();
}

void ResMain::ApplyParams(const nlohmann::json& params) {
  Platform::Engine::RequireKnownParams(params, {"ResourceModel", "UseNetUpdate"});
  // Starts from the present value, and the range check runs before the member is written: a 2
  // throws and leaves ResourceModel as it was.
  int32_t model = static_cast<int32_t>(ResourceModel);
  Platform::Engine::ReadParam(params, "ResourceModel", model);
  if (model != 0 && model != 1)
    throw CommonLang::FormatException("ResourceModel must be 0 (Editor) or 1 (AssetsBundle), not " +
                                      std::to_string(model));
  ResourceModel = static_cast<ResourceModelEnum>(model);
  Platform::Engine::ReadParam(params, "UseNetUpdate", UseNetUpdate);
  ApplyResourceModel();
}

void ResMain::ApplyResourceModel() const {
  // The target is static, so the setting holds for the whole process and the last component to
  // apply its model wins.
  ResourceManager::ResourceType =
      ResourceModel == ResourceModelEnum::AssetsBundle ? ::ResourceType::Stream : ::ResourceType::Local;
}

void ResMain::OnDestroy() {
  // The pointer is null when no loader was made, and again after the reset, so a repeated call
  // does nothing.
  if (assetLoader != nullptr) {
    assetLoader->Destroy();
    assetLoader.reset();
  }
}
