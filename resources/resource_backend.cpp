#include "resources/resource_backend.h"

#include <string>
#include <utility>

namespace Resource {

std::optional<std::string_view> RelativeAssetName(std::string_view name) {
  if (name.size() <= kAssetRoot.size() || name.substr(0, kAssetRoot.size()) != kAssetRoot)
    return std::nullopt;
  return name.substr(kAssetRoot.size());
}

FolderResourceBackend::FolderResourceBackend(std::filesystem::path folder)
    : mRoot(std::move(folder)), mTemplates(mRoot) {}

bool FolderResourceBackend::Has(std::string_view name) {
  try {
    Platform::Engine::ResourceRoot::CheckPath(name);
  } catch (const CommonLang::PathRefusedException&) {
    return false;
  }
  const auto relative = RelativeAssetName(name);
  if (!relative) return false;
  // Refused files (links out of the folder) read as absent too.
  try {
    const std::string base(*relative);
    for (const std::string_view extension : Platform::Engine::ResourceRoot::kTextExtensions)
      if (mRoot.Exists(base + std::string(extension))) return true;
  } catch (const CommonLang::PathRefusedException&) {
  }
  return false;
}

std::shared_ptr<const Asset> FolderResourceBackend::Load(std::string_view name, AssetType type) {
  Platform::Engine::ResourceRoot::CheckPath(name);
  const auto relative = RelativeAssetName(name);
  if (!relative) return nullptr;
  switch (type) {
    case AssetType::Text: {
      auto text = mRoot.LoadText(*relative);
      if (!text) return nullptr;
      return std::make_shared<const TextAsset>(std::string(name), std::move(*text));
    }
    case AssetType::GameObject: {
      auto description = mTemplates.Find(*relative);
      if (description == nullptr) return nullptr;
      return std::make_shared<const GameObjectAsset>(std::string(name), std::move(description));
    }
  }
  return nullptr;
}

std::unique_ptr<IResourceBackend> NewFolderResourceBackend(std::filesystem::path folder) {
  return std::make_unique<FolderResourceBackend>(std::move(folder));
}

}  // namespace Resource
