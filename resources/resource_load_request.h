#pragma once

// ResourceLoadRequest: the asynchronous load of one asset by path hash,
// from its bundle, or from the built-in resources when the manifest names
// no bundle for it. At LoadDone every handle not interrupted gets the
// asset (or nothing), in the order added; the record made counts the
// handles served.
//
// Threading: main thread only.

#include <cstdint>
#include <list>
#include <memory>

#include "platform/assets/asset.h"
#include "resources/request_base.h"
#include "resources/resource_data.h"

namespace Platform::Assets {
class AssetBundle;
class AssetRequest;
}  // namespace Platform::Assets
class ResourceLoadHandle;

class ResourceLoadRequest : public RequestBase<ResourceData> {
 public:
  ResourceLoadRequest(uint64_t id, Platform::Assets::AssetKind type, int32_t priority);
  ~ResourceLoadRequest() override;

  // Appends `loadHandle`; nothing for null.
  void AddLoadHandle(std::shared_ptr<ResourceLoadHandle> loadHandle);

  bool TryLoad() override;
  bool IsDone() override;
  bool LoadDone() override;

  Platform::Assets::AssetKind type() const noexcept { return m_type; }

 private:
  Platform::Assets::AssetKind m_type;
  std::shared_ptr<Platform::Assets::AssetBundle> m_assetBundle;
  std::shared_ptr<Platform::Assets::AssetRequest> m_assetBundleRequest;
  std::shared_ptr<Platform::Assets::AssetRequest> m_resourceRequest;
  std::list<std::shared_ptr<ResourceLoadHandle>> m_loadList;
  bool m_dataMade = false;  // LoadDone went past making m_data
};
