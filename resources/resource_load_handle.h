#pragma once

// ResourceLoadHandle: the handle of an asynchronous asset load.
//
// Threading: main thread only.

#include <functional>
#include <memory>

#include "platform/assets/asset.h"
#include "resources/resource_handle_base.h"

class ResourceLoadHandle : public ResourceHandleBase {
 public:
  using Callback = std::function<void(std::shared_ptr<Platform::Assets::Asset> asset)>;

  // Returns the asset and clears the field.
  std::shared_ptr<Platform::Assets::Asset> asset() { return std::move(m_asset); }
  // Unloads the asset held (ResourceManager::Unload), then interrupted and
  // not done.
  void Clear() override;

  bool isAtlas = false;
  std::shared_ptr<Platform::Assets::Asset> m_asset;
  // Run once with the asset (or null) when the result arrives.
  Callback callback;
};
