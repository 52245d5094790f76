#include "platform/assets/asset_request.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Assets {
namespace {

// The runtime's pending requests, finished in start order by its frame
// ticker.
class AssetRequestQueue {
 public:
  explicit AssetRequestQueue(Engine::Runtime& runtime) {
    // The queue dies with the runtime, so the ticker never outlives it.
    runtime.AddFrameTicker([this] { FinishPending(); });
  }
  void Add(std::shared_ptr<AssetRequest> request) { mPending.push_back(std::move(request)); }

 private:
  void FinishPending() {
    std::vector<std::shared_ptr<AssetRequest>> due;
    due.swap(mPending);  // those a finishing load starts wait a frame
    for (const auto& request : due) request->Finish();
  }
  std::vector<std::shared_ptr<AssetRequest>> mPending;
};

}  // namespace

std::shared_ptr<AssetRequest> AssetRequest::Start(Load load) {
  Engine::Runtime* runtime = Engine::Runtime::Current();
  if (runtime == nullptr || !runtime->IsPlaying())
    throw CommonLang::InvalidOperationException("An asynchronous asset load needs a running engine.");
  auto request = std::make_shared<AssetRequest>();
  request->mLoad = std::move(load);
  runtime->Service<AssetRequestQueue>().Add(request);
  return request;
}

void AssetRequest::Finish() {
  if (mDone) return;
  try {
    if (mLoad) mAssets = mLoad();
  } catch (...) {
    Engine::EngineLog::CurrentException("AssetRequest::Finish");
    mAssets.clear();
  }
  mLoad = nullptr;
  mDone = true;
}

}  // namespace Platform::Assets
