/*
 * Connects four ports to the resource layer: starting the update, despawning, loading script text
 * and loading materials. A call through a port ends in GameResUploading, ResourceManager or an
 * AssetLoader. The two loader ports receive factories, which make a new object at each call, so no
 * two loaders share an AssetLoader. Installing replaces what the ports held, and uninstalling
 * passes null to each of them.
 */
#include "resources/resource_ports.h"

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "frame/ports/res_update_port.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "platform/assets/asset.h"
#include "platform/engine/scene_object.h"
#include "resources/game_res_uploading.h"
#include "resources/resource_manager.h"

namespace Resource {

namespace {

// Turns the exception of the confinement check into a result, for callers that answer rather than
// throw. Any other exception type still passes through.
bool ResourcePortsRefused(std::string_view path) {
  try {
    CommonLang::CheckConfinedName(path, CommonLang::NameForm::Path, "script path", "the resources");
    return false;
  } catch (const CommonLang::PathRefusedException&) {
    return true;
  }
}

}  // namespace

bool LuaScriptAssetLoader::IsExist(std::string_view path) {
  if (ResourcePortsRefused(path)) return false;
  // Stream mode asks the loader; every other value of ResourceType falls through to the local
  // lookup.
  if (ResourceManager::ResourceType == ::ResourceType::Stream) return mLoader.IsExist(path);
  return !ResourceManager::FindLocalFullPath(path).IsNull();
}

std::optional<std::string> LuaScriptAssetLoader::LoadText(std::string_view path) {
  // Throws before the loader is reached, so a refused path never counts as a missing script.
  CommonLang::CheckConfinedName(path, CommonLang::NameForm::Path, "script path", "the resources");
  const std::shared_ptr<Platform::Assets::TextAsset> text = mLoader.LoadSync<Platform::Assets::TextAsset>(path);
  // No asset gives nullopt, which callers can tell apart from a script whose text is empty.
  if (text == nullptr) return std::nullopt;
  return text->Text();
}

std::shared_ptr<Platform::Engine::Material> MaterialAssetLoaderOverAssets::LoadSync(std::string_view path) {
  const std::shared_ptr<Platform::Assets::MaterialAsset> material =
      mLoader.LoadSync<Platform::Assets::MaterialAsset>(path);
  return material != nullptr ? material->GetMaterial() : nullptr;
}

namespace {

// The consent gate starts the update behind its progress panel.
class ResUpdateOverUploading final : public IResUpdate {
 public:
  void StartWithProgressUI() override { GameResUploading::Instance().StartWithProgressUI(); }
};

}  // namespace

void InstallResourcePorts() {
  SetResUpdate(std::make_shared<ResUpdateOverUploading>());
  GameUtils::ResourceDespawnPort::SetDespawnHandler(
      [](Platform::Engine::SceneObject& object, GameUtils::DespawnType type) {
        ResourceManager::Despawn(Platform::Engine::HandleOf(&object), type);
      });
  SetLuaAssetLoaderFactory([] { return std::make_unique<LuaScriptAssetLoader>(); });
  GameUtils::MaterialAssetLoader::InstallFactory([] { return std::make_shared<MaterialAssetLoaderOverAssets>(); });
}

void InstallResourcePorts(const std::filesystem::path& folder) {
  // Mode and folder are set before the ports go in, so the first call through a port already runs
  // in local mode.
  ResourceManager::ResourceType = ::ResourceType::Local;
  ResourceManager::SetLocalFolder(folder);
  InstallResourcePorts();
}

void UninstallResourcePorts() {
  SetResUpdate(nullptr);
  GameUtils::MaterialAssetLoader::InstallFactory(nullptr);
  SetLuaAssetLoaderFactory(nullptr);
  GameUtils::ResourceDespawnPort::SetDespawnHandler(nullptr);
  ResourceManager::LocalResFullPaths.clear();
}

}  // namespace Resource
