#include "resources/counted_asset_res.h"

#include "platform/assets/asset.h"

void ReleaseCountedAsset(const std::shared_ptr<Platform::Assets::Asset>& asset) {
  if (asset == nullptr) return;
  // Given back through the resource manager once it lands.
}
