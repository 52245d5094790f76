// Resource::ResMain's small loaders over the built-in resources, and the
// art-key hook.

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "game_utils/ports/sprite_path_port.h"
#include "platform/assets/asset.h"
#include "platform/assets/asset_request.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"

namespace Resource {
namespace {

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// The hook as installed here; SpritePathPort holds the copy that answers.
ResMain::GetSpritePathHandler& RmlSpritePathHook() {
  static ResMain::GetSpritePathHandler hook;
  return hook;
}

// Starts a request of `kind` at `path`; null (logged) without built-in
// resources.
std::shared_ptr<Platform::Assets::AssetRequest> RmlRequest(const std::string& path, Platform::Assets::AssetKind kind) {
  const std::shared_ptr<Platform::Assets::BuiltinResources>& builtins = ResourceManager::GetBuiltinResources();
  if (builtins == nullptr) {
    Platform::Engine::EngineLog::Error("[ResMain]No built-in resources to load " + path + " from");
    return nullptr;
  }
  return builtins->LoadAsync(path, kind);
}

// Runs the load, then gives the key back so the path can load again.
Routine RmlLoadAndRelease(std::string key, std::string path, Platform::Engine::Transform* parent,
                          ResMain::GameObjectCallback callback, std::shared_ptr<bool> ended) {
  try {
    co_await ResMain::LoadResGameObjectAsync(std::move(path), parent, std::move(callback));
  } catch (const std::exception&) {
    Platform::Engine::EngineLog::CurrentException("ResMain.ResourceLoadGameObjectAsync");
  }
  *ended = true;
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(key);
}

Routine RmlLoadSprite(std::string path, ResMain::SpriteCallback callback) {
  const std::shared_ptr<Platform::Assets::AssetRequest> request = RmlRequest(path, Platform::Assets::AssetKind::Sprite);
  while (request != nullptr && !request->IsDone()) co_await NextFrame{};
  auto sprite = request != nullptr ? std::dynamic_pointer_cast<Platform::Assets::Sprite>(request->GetAsset()) : nullptr;
  if (sprite == nullptr) Platform::Engine::EngineLog::Error("[ResMain]No sprite at " + path);
  if (callback) callback(std::move(sprite));
}

}  // namespace

void ResMain::ResourceLoadGameObjectAsync(const std::string& path, Platform::Engine::Transform* parent,
                                          GameObjectCallback callback) {
  CoroutineMgr& manager = CoroutineMgr::CheckedInstance();
  const std::string key = "LoadGameObj_" + path;
  auto ended = std::make_shared<bool>(false);
  manager.StarCor(key, RmlLoadAndRelease(key, path, parent, std::move(callback), ended), false);
  // A load that ended in its first step released the key before the
  // manager recorded it.
  if (*ended) manager.StopKeyCor(key);
}

Routine ResMain::LoadResGameObjectAsync(std::string path, Platform::Engine::Transform* parent,
                                        GameObjectCallback callback) {
  // The parent is kept weakly: it may be destroyed while the request runs.
  const Platform::Engine::Handle<Platform::Engine::Transform> parentHandle = Platform::Engine::HandleOf(parent);
  const std::shared_ptr<Platform::Assets::AssetRequest> request =
      RmlRequest(path, Platform::Assets::AssetKind::Template);
  while (request != nullptr && !request->IsDone()) co_await NextFrame{};
  const auto model =
      request != nullptr ? std::dynamic_pointer_cast<Platform::Assets::ObjectTemplate>(request->GetAsset()) : nullptr;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  Platform::Engine::Handle<Platform::Engine::SceneObject> copy;
  if (model == nullptr) {
    Platform::Engine::EngineLog::Error("[ResMain]No object template at " + path);
  } else if (parent != nullptr && parentHandle.Get() == nullptr) {
    Platform::Engine::EngineLog::Error("[ResMain]The parent of " + path + " was destroyed during its load");
  } else if (runtime != nullptr) {
    copy = model->Instantiate(*runtime, parentHandle.Get());
  }
  if (callback) callback(std::move(copy));
}

void ResMain::ResourceLoadSpriteAsync(const std::string& path, SpriteCallback callback) {
  CoroutineMgr::CheckedInstance().StarCor({}, RmlLoadSprite(path, std::move(callback)));
}

ResMain::GetSpritePathHandler ResMain::GetHandlerGetSpritePath() { return RmlSpritePathHook(); }

void ResMain::SetHandlerGetSpritePath(GetSpritePathHandler handler) {
  RmlSpritePathHook() = handler;
  SpritePathPort::SetHandlerGetSpritePath(std::move(handler));
}

}  // namespace Resource
