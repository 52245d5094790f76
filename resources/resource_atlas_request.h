#pragma once

// ResourceAtlasRequest: the asynchronous load of one atlas (the asset with
// all its sub-assets) from its bundle. Without a bundle it starts nothing
// and finishes with no sprites.
//
// Threading: main thread only.

#include <cstdint>
#include <list>
#include <memory>

#include "resources/request_base.h"
#include "resources/resource_atlas_data.h"

namespace Platform::Assets {
class AssetBundle;
class AssetRequest;
}  // namespace Platform::Assets
class ResourceAtlasHandle;

class ResourceAtlasRequest : public RequestBase<ResourceAtlasData> {
 public:
  ResourceAtlasRequest(uint64_t id, int32_t priority);
  ~ResourceAtlasRequest() override;

  // Appends `loadHandle`; nothing for null.
  void AddLoadHandle(std::shared_ptr<ResourceAtlasHandle> loadHandle);

  bool TryLoad() override;
  bool IsDone() override;
  bool LoadDone() override;

 private:
  std::shared_ptr<Platform::Assets::AssetBundle> m_assetBundle;
  std::shared_ptr<Platform::Assets::AssetRequest> m_assetBundleRequest;
  std::list<std::shared_ptr<ResourceAtlasHandle>> m_loadList;
  bool m_dataMade = false;  // LoadDone went past making m_data
};
