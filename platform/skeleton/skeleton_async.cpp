/*
 * Holds callbacks in a queue and runs them from a frame ticker in a later frame. Post stamps each
 * callback with the current frame, and Tick runs those with an older stamp. The queue is a service
 * of the engine runtime, and its ticker is registered for exactly as long as the service lives.
 */
#include "platform/skeleton/skeleton_async.h"

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Skeleton {

SkeletonAsync::SkeletonAsync(Engine::Runtime& runtime) : mRuntime(runtime) {
  mTicker = runtime.AddFrameTicker([this] { Tick(); });
}

// The ticker's callback captures this, so it must be removed before the object goes away.
SkeletonAsync::~SkeletonAsync() { mRuntime.RemoveFrameTicker(mTicker); }

void SkeletonAsync::Post(std::function<void()> answer) {
  Engine::Runtime* runtime = Engine::Runtime::Current();
  if (runtime == nullptr) throw CommonLang::InvalidOperationException("skeleton runtime: no engine runs");
  SkeletonAsync& self = runtime->Service<SkeletonAsync>();
  self.mWaiting.push_back({runtime->FrameCount(), std::move(answer)});
}

int32_t SkeletonAsync::Pending() {
  Engine::Runtime* runtime = Engine::Runtime::Current();
  return runtime == nullptr ? 0 : static_cast<int32_t>(runtime->Service<SkeletonAsync>().mWaiting.size());
}

void SkeletonAsync::Tick() {
  // Answers may post more; those wait for a later frame.
  const int64_t now = mRuntime.FrameCount();
  std::vector<Waiting> due;
  std::vector<Waiting> later;
  // An answer posted in frame 7 is kept in frame 7 and runs in frame 8; order of posting is
  // preserved in both lists.
  for (Waiting& waiting : mWaiting) (waiting.frame < now ? due : later).push_back(std::move(waiting));
  // The queue is replaced before answers run, so one that posts again appends to mWaiting and not
  // to the list being walked.
  mWaiting = std::move(later);
  for (Waiting& waiting : due) {
    // Caught one by one, so an answer that throws does not keep the rest from running.
    try {
      waiting.answer();
    } catch (...) {
      Engine::EngineLog::CurrentException("skeleton runtime answer");
    }
  }
}

}  // namespace Platform::Skeleton
