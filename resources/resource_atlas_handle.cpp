#include "resources/resource_atlas_handle.h"

#include "resources/resource_manager.h"

void ResourceAtlasHandle::Clear() {
  const AssetList held = std::exchange(m_assets, {});
  for (const std::shared_ptr<Platform::Assets::Asset>& asset : held) ResourceManager::Unload(asset);
  isInterrupt = true;
  isDone = false;
}
