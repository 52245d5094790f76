/*
 * Carries out the render loop's passes: the ordered calls of a view-sync job, the rebuild of the
 * selected lights renderer and the draining of queued animations. A finished lights rebuild
 * returns to the main thread as a posted notice, and a shared pending flag admits one such notice
 * at a time. The animation task spreads its queue over several passes and stays locked until a
 * pass finds the queue empty or an advance throws.
 */
#include "map/frame/map_render_tasks.h"

#include <exception>

#include "anim/skeleton/client_skelan_comp.h"
#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"

// Call it from inside a catch block, because std::current_exception yields null elsewhere. The
// inner catch swallows whatever building or writing the message throws; leaving a noexcept
// function that way would end the process.
void MapRenderTaskLogFailure(const char* where) noexcept {
  try {
    Fun::LogErr(where, CommonLang::ErrorTextWithCauses(std::current_exception()));
  } catch (...) {
  }
}

// --- view sync ---

void MapRenderTask_SyncView::RunJob(IMapRenderThreadSyncView& job) {
  job.DoSyncMapMoveAreaByThread();
  job.DoThreadSyncMapMoveAreaFinished();
  job.DoSyncMapViewAreaByThread();
  job.DoThreadSyncMapViewAreaFinished();
}

// --- lights ---

int32_t MapRenderTask_Lights::AppendMapRenderer(const std::shared_ptr<IMapRenderThreadLights>& renderer) {
  if (renderer == nullptr) return -1;
  std::lock_guard<std::recursive_mutex> guard(mLock);
  // An expired entry locks to null, so it never matches, and it keeps its place so that indexes
  // already handed out stay valid. With one expired and one live entry in the list, a new renderer
  // gets index 2.
  for (size_t i = 0; i < allMapRenders.size(); ++i)
    if (allMapRenders[i].lock() == renderer) return static_cast<int32_t>(i);
  allMapRenders.push_back(renderer);
  return static_cast<int32_t>(allMapRenders.size()) - 1;
}

void MapRenderTask_Lights::PlayRenderer(int32_t index) {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  // Every index outside the list becomes -1, the one value SelectedLocked tests before it indexes.
  // With 3 renderers, both 3 and -2 select none.
  playIndex = index >= 0 && index < static_cast<int32_t>(allMapRenders.size()) ? index : -1;
}

int32_t MapRenderTask_Lights::PlayIndex() const {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  return playIndex;
}

int32_t MapRenderTask_Lights::RendererCount() const {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  return static_cast<int32_t>(allMapRenders.size());
}

// Call with mLock held. The list never shrinks, so a stored playIndex stays in range. Null covers
// three cases: nothing selected, the owner gone, or the renderer not started.
std::shared_ptr<IMapRenderThreadLights> MapRenderTask_Lights::SelectedLocked() const {
  if (playIndex == -1) return nullptr;
  std::shared_ptr<IMapRenderThreadLights> renderer = allMapRenders[static_cast<size_t>(playIndex)].lock();
  return renderer != nullptr && renderer->IsStart() ? renderer : nullptr;
}

void MapRenderTask_Lights::DoTask() {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  try {
    const std::shared_ptr<IMapRenderThreadLights> renderer = SelectedLocked();
    if (renderer == nullptr) return;
    renderer->DoThreadUpdate();
  } catch (...) {
    MapRenderTaskLogFailure("MapRenderTask_Lights");
    return;
  }
  PostFinished();
}

namespace {

// Clears the lights task's pending mark once its notice is handled, or
// when the notice is dropped unrun (a closed dispatcher drops what it is
// given). Cleared once only: a later notice owns the mark by then.
class LightsFinishMark {
 public:
  explicit LightsFinishMark(std::shared_ptr<std::atomic<bool>> pending) : mPending(std::move(pending)) {}
  LightsFinishMark(const LightsFinishMark&) = delete;
  LightsFinishMark& operator=(const LightsFinishMark&) = delete;
  ~LightsFinishMark() { Clear(); }

  void Clear() noexcept {
    if (!mCleared.exchange(true)) mPending->store(false, std::memory_order_release);
  }

 private:
  std::shared_ptr<std::atomic<bool>> mPending;
  std::atomic<bool> mCleared{false};
};

}  // namespace

void MapRenderTask_Lights::PostFinished() {
  // A true result means an earlier notice has yet to run; it will cover this rebuild too, so
  // nothing is posted.
  if (mFinishPending->exchange(true, std::memory_order_acq_rel)) return;
  try {
    auto mark = std::make_shared<LightsFinishMark>(mFinishPending);
    Loom::QueueOnMainThread([self = weak_from_this(), mark = std::move(mark)] {
      // Cleared first: a rebuild finishing while this one is handled posts
      // the next notice.
      mark->Clear();
      if (const std::shared_ptr<MapRenderTask_Lights> task = self.lock()) task->OnThreadUpdateFinished();
    });
  } catch (...) {
    // Needed when make_shared itself throws: no mark exists then to clear the flag, and each later
    // pass would return early without posting.
    mFinishPending->store(false, std::memory_order_release);
    MapRenderTaskLogFailure("MapRenderTask_Lights");
  }
}

void MapRenderTask_Lights::OnThreadUpdateFinished() {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  if (const std::shared_ptr<IMapRenderThreadLights> renderer = SelectedLocked()) renderer->DoThreadUpdateFinished();
}

// --- skeletal animations ---

void MapRenderTask_Skelan::AppendSelfRenderSkelanComp(std::shared_ptr<ClientSkelanComp> comp) {
  if (comp == nullptr) return;
  std::lock_guard<std::mutex> guard(mQueueLock);
  allSelfRenderSkelans.push_back(std::move(comp));
}

bool MapRenderTask_Skelan::StartRenderSkelans(float time) {
  if (IsLock() || !IsFinished()) return false;
  // The time step goes in before the hand-over, because DoTask reads it once as soon as it sees
  // the task locked.
  deltaTime.store(time, std::memory_order_relaxed);
  MarkHandedOver();
  return true;
}

int32_t MapRenderTask_Skelan::QueuedCount() const {
  std::lock_guard<std::mutex> guard(mQueueLock);
  return static_cast<int32_t>(allSelfRenderSkelans.size());
}

// The lock covers the removal alone, so animations advance outside it and other threads can keep
// queuing meanwhile.
std::shared_ptr<ClientSkelanComp> MapRenderTask_Skelan::TakeSkelan() {
  std::lock_guard<std::mutex> guard(mQueueLock);
  if (allSelfRenderSkelans.empty()) return nullptr;
  std::shared_ptr<ClientSkelanComp> comp = std::move(allSelfRenderSkelans.front());
  allSelfRenderSkelans.pop_front();
  return comp;
}

void MapRenderTask_Skelan::DoTask() {
  if (!IsLock()) return;
  MarkRunning();
  const float time = DeltaTime();
  try {
    while (std::shared_ptr<ClientSkelanComp> comp = TakeSkelan()) {
      if (!comp->IsDestroy()) comp->UpdateSkelanAnimation(time);
      // Destroyed components count towards the limit too. With 10 queued, one pass takes 7 and the
      // next takes 3 and goes idle; with exactly 7, a second pass is needed to find the queue
      // empty.
      if (++runCount == kSkelansPerPass) {
        runCount = 0;
        return;  // still locked: the rest waits for the next pass
      }
    }
  } catch (...) {
    MapRenderTaskLogFailure("MapRenderTask_Skelan");
  }
  // Also reached after a failure. The component that threw has already left the queue, so it is
  // not retried; those behind it wait for the next StartRenderSkelans.
  runCount = 0;
  MarkIdle();
}
