/*
 * Passes a counted record's asset on to ResourceManager, stopping null here.
 */
#include "resources/counted_asset_res.h"

#include "platform/assets/asset.h"
#include "resources/resource_manager.h"

void ReleaseCountedAsset(const std::shared_ptr<Platform::Assets::Asset>& asset) {
  if (asset != nullptr) ResourceManager::Unload(asset);
}
