#pragma once

// AssetRequest: an asynchronous asset load (from a bundle or the built-in
// resources). A request is started while a runtime runs and is done after
// the frame-ticker phase of the next frame that runs (Runtime::Step): the
// load itself happens then, so a bundle unloaded in between gives nothing.
// Requests started during that phase wait for the following frame. Once
// done, the result stays; the priority is recorded only.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/assets/asset.h"

namespace Platform::Assets {

class AssetRequest {
 public:
  using Load = std::function<std::vector<std::shared_ptr<Asset>>()>;

  // Queues `load` on the running runtime's next frame. Throws
  // CommonLang::InvalidOperationException when no runtime runs.
  static std::shared_ptr<AssetRequest> Start(Load load);

  bool IsDone() const noexcept { return mDone; }
  // 0 until done, then 1.
  float GetProgress() const noexcept { return mDone ? 1.0f : 0.0f; }
  int32_t GetPriority() const noexcept { return mPriority; }
  void SetPriority(int32_t priority) noexcept { mPriority = priority; }
  // The first asset loaded; null before done or when nothing loaded.
  std::shared_ptr<Asset> GetAsset() const { return mAssets.empty() ? nullptr : mAssets.front(); }
  // Every asset loaded (a load with sub-assets), in order.
  const std::vector<std::shared_ptr<Asset>>& GetAllAssets() const noexcept { return mAssets; }

  // Engine side: runs the load (an error is logged and loads nothing).
  void Finish();

 private:
  Load mLoad;
  std::vector<std::shared_ptr<Asset>> mAssets;
  int32_t mPriority = 0;
  bool mDone = false;
};

}  // namespace Platform::Assets
