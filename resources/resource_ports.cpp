#include "resources/resource_ports.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "platform/engine/scene_object.h"

namespace Resource {

std::optional<std::string> LuaScriptAssetLoader::LoadText(std::string_view path) {
  const std::shared_ptr<const TextAsset> text = mLoader.LoadSync<TextAsset>(path);
  if (text == nullptr) return std::nullopt;
  return text->Bytes();
}

void InstallResourcePorts(std::shared_ptr<LegacyResourceManager> manager) {
  if (manager == nullptr) throw CommonLang::ArgumentNullException("manager");
  LegacyResourceManager::Install(std::move(manager));
  GameUtils::ResourceDespawnPort::SetDespawnHandler(
      [](Platform::Engine::SceneObject& object, GameUtils::DespawnType type) {
        LegacyResourceManager::Despawn(Platform::Engine::HandleOf(&object), type);
      });
  SetLuaAssetLoaderFactory([] { return std::make_unique<LuaScriptAssetLoader>(); });
}

void UninstallResourcePorts() {
  SetLuaAssetLoaderFactory(nullptr);
  GameUtils::ResourceDespawnPort::SetDespawnHandler(nullptr);
  LegacyResourceManager::Install(nullptr);
}

}  // namespace Resource
