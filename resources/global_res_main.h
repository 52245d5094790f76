#pragma once

// ResMain (global; Resource::ResMain is the resource boot, another class):
// the engine component of the first scene that fronts one process-wide
// AssetLoader for user-interface objects and other assets, and hands
// finished asynchronous requests to their callbacks once a frame.
//
// When created it sets the frame-rate target to 60 and the resource
// manager's mode from its scene setting ResourceModel (Editor: local,
// AssetsBundle: bundles); a description's params set ResourceModel and
// UseNetUpdate and set the mode again. Its loader is made on first use and
// again when the component is created, and is given back whole
// (AssetLoader::Destroy) and dropped when the component is destroyed; a
// static load after that makes a new one.
//
// The callback queue runs after the frame's updates (LateUpdate): every
// queued handle that is done has its callback run once, with the loaded
// asset for a load handle, the spawned object for a spawn handle, nothing
// for another kind, and leaves the queue; a handle not done stays. A
// callback that throws is logged and does not hold up the others.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "resources/asset_loader.h"

class ResourceHandleBase;
namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class ResMain final : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  enum class ResourceModelEnum : int32_t { Editor = 0, AssetsBundle = 1 };

  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using GameObjectCallback = std::function<void(GameObject)>;
  // What a finished request hands over: the asset of a load, or the object
  // of a spawn (the other one empty).
  using ObjectCallback = std::function<void(std::shared_ptr<Platform::Assets::Asset> asset, GameObject gameObject)>;

  // The component made last; empty once it is destroyed.
  static inline Platform::Engine::Handle<ResMain> instance;
  // Set when a component is created.
  static inline bool ready = false;
  // The process-wide loader; null until first use and after the
  // component's end. Use Loader() to reach it.
  static inline std::shared_ptr<AssetLoader> assetLoader;

  // Registers the component as "ResMain" (short and full name).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The loader, made when there is none.
  static AssetLoader& Loader();
  // The live component's ResourceModel; Editor when there is none.
  static ResourceModelEnum CurrentResourceModel();

  // LoadGameObject of "UI/" + name.
  static void LoadUI(const std::string& name, Platform::Engine::Transform* parent, GameObjectCallback callback);
  static void LoadUI(const std::string& name, GameObjectCallback callback);
  // LoadGameObject of "UI/Stage/" + name.
  static void LoadStageUI(const std::string& name, GameObjectCallback callback);
  // The template at "UI/Stage/" + name itself (no instance), or null.
  static std::shared_ptr<Platform::Assets::ObjectTemplate> LoadStageUISync(const std::string& name);

  // Spawns an instance of `path` (AssetLoader::LoadGameObjectSync): placed
  // under `parent` (SetGameObjectTransform) and handed to `callback`; a
  // failed spawn runs no callback.
  static void LoadGameObject(std::string_view path, Platform::Engine::Transform* parent, GameObjectCallback callback);
  // Spawns and runs `callback` with the result, empty on failure too.
  static void LoadGameObject(std::string_view path, GameObjectCallback callback);
  // Spawns; empty on failure.
  static GameObject LoadGameObject(std::string_view path);
  // Spawns and places under `parent`; empty on failure.
  static GameObject LoadGameObject(std::string_view path, Platform::Engine::Transform* parent);
  // Makes `parent` the parent (a root for null) without keeping the world
  // placement, then local position zero, scale one and no rotation.
  static void SetGameObjectTransform(Platform::Engine::SceneObject& gameObject, Platform::Engine::Transform* parent);
  // AssetLoader::LoadGameObjectASync with the same arguments.
  static void LoadGameObjectASync(std::string_view path, GameObjectCallback callback);
  static void LoadGameObjectASync(std::string_view path, Platform::Engine::Transform* parent,
                                  GameObjectCallback callback);

  // AssetLoader::LoadAsync.
  template <class T>
  static void Load(std::string_view path, std::function<void(std::shared_ptr<T>)> callback) {
    Loader().LoadAsync<T>(path, std::move(callback));
  }
  // AssetLoader::LoadSync, both.
  template <class T>
  static std::shared_ptr<T> LoadSync(std::string_view path) {
    return Loader().LoadSync<T>(path);
  }
  template <class T>
  static std::shared_ptr<T> LoadJson(std::string_view path) {
    return Loader().LoadSync<T>(path);
  }

  // Queues `callback` for `handle`; a handle queued already keeps its
  // first callback. Nothing for a null handle.
  void AddResourceHandleBase(std::shared_ptr<ResourceHandleBase> handle, ObjectCallback callback);

  void ApplyParams(const nlohmann::json& params) override;

  // Scene settings.
  ResourceModelEnum ResourceModel = ResourceModelEnum::Editor;
  bool UseNetUpdate = false;
  // The queue, in the order queued, and the handles served in the current
  // pass.
  std::vector<std::pair<std::shared_ptr<ResourceHandleBase>, ObjectCallback>> asyncLoadCallbacks;
  std::vector<std::shared_ptr<ResourceHandleBase>> invokedList;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyResourceModel() const;
};
