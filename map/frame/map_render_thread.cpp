/*
 * Runs the installed tasks in turn on a background thread until the running flag drops. Setters
 * swap tasks under a lock, while the loop works on a copy taken at the start of each turn, so a
 * swap never waits for a pass. The end of the loop is announced through a condition variable,
 * which lets a caller wait with a time limit instead of joining.
 */
#include "map/frame/map_render_thread.h"

#include <utility>

#include "map/frame/map_render_tasks.h"

namespace {

constexpr std::chrono::milliseconds kRenderThreadPause{1};

// An exception that escaped the thread function would end the process, so each pass is caught on
// its own and the tasks after it still run.
void RenderThreadRunPass(AMapRenderTask* task, const char* where) noexcept {
  if (task == nullptr) return;
  try {
    task->DoTask();
  } catch (...) {
    MapRenderTaskLogFailure(where);
  }
}

}  // namespace

MapRenderThread::MapRenderThread() : m_Thread([this] { Run(); }) {}

MapRenderThread::~MapRenderThread() {
  mIsDestroy.store(true, std::memory_order_release);
  mIsRunning.store(false, std::memory_order_release);
  if (m_Thread.joinable()) m_Thread.join();
}

void MapRenderThread::SetSyncViewTask(std::shared_ptr<MapRenderTask_SyncView> task) {
  std::lock_guard<std::mutex> guard(mTaskLock);
  mTasks.syncViewTask = std::move(task);
}

void MapRenderThread::SetStaticLightsTask(std::shared_ptr<MapRenderTask_Lights> task) {
  std::lock_guard<std::mutex> guard(mTaskLock);
  mTasks.staticLightsTask = std::move(task);
}

void MapRenderThread::SetSkelanTask(std::shared_ptr<MapRenderTask_Skelan> task) {
  std::lock_guard<std::mutex> guard(mTaskLock);
  mTasks.skelanTask = std::move(task);
}

void MapRenderThread::SetCloudTask(std::shared_ptr<MapRenderTask_Cloud> task) {
  std::lock_guard<std::mutex> guard(mTaskLock);
  mTasks.cloudTask = std::move(task);
}

void MapRenderThread::Stop() noexcept { mIsRunning.store(false, std::memory_order_release); }

bool MapRenderThread::WaitUntilEnded(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> guard(mEndLock);
  // The predicate also handles a loop that ended before the call, as well as spurious wake-ups.
  return mEnded.wait_for(guard, timeout, [this] { return mHasEnded; });
}

MapRenderThread::Tasks MapRenderThread::CurrentTasks() const {
  std::lock_guard<std::mutex> guard(mTaskLock);
  return mTasks;
}

void MapRenderThread::Run() {
  while (mIsRunning.load(std::memory_order_acquire)) {
    {
      // These shared copies keep a task alive through the turn even if it is replaced meanwhile.
      // The inner scope drops them before the pause.
      const Tasks tasks = CurrentTasks();
      RenderThreadRunPass(tasks.syncViewTask.get(), "MapRenderThread sync view");
      RenderThreadRunPass(tasks.staticLightsTask.get(), "MapRenderThread lights");
      RenderThreadRunPass(tasks.skelanTask.get(), "MapRenderThread skelan");
      RenderThreadRunPass(tasks.cloudTask.get(), "MapRenderThread cloud");
    }
    mPassCount.fetch_add(1, std::memory_order_acq_rel);
    std::this_thread::sleep_for(kRenderThreadPause);
  }
  {
    // Set under the lock so that a waiter between its check and its sleep cannot miss the
    // notification.
    std::lock_guard<std::mutex> guard(mEndLock);
    mHasEnded = true;
  }
  mEnded.notify_all();
}
