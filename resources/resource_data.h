#pragma once

// ResourceData: one loaded asset, counted by its holders; the id is the
// asset's path hash, the type the kind it was loaded as.
//
// Threading: main thread only.

#include <memory>
#include <string>

#include "platform/assets/asset.h"
#include "resources/ref_count_data.h"

class ResourceData : public RefCountData {
 public:
  ResourceData(uint64_t pathHash, Platform::Assets::AssetKind type, std::shared_ptr<Platform::Assets::Asset> asset)
      : RefCountData(pathHash), m_asset(std::move(asset)), m_type(type) {}

  const std::shared_ptr<Platform::Assets::Asset>& asset() const noexcept { return m_asset; }
  Platform::Assets::AssetKind type() const noexcept { return m_type; }
  // The asset's name; empty without an asset.
  std::string Name() const { return m_asset ? m_asset->GetName() : std::string(); }

 private:
  std::shared_ptr<Platform::Assets::Asset> m_asset;
  Platform::Assets::AssetKind m_type;
};
