#pragma once

// The tasks of the map render thread (map_render_thread.h), one pass each
// per turn of its loop.
//
// View sync and cloud: a task holds at most one job. The main thread hands
// a job over only while the task is idle (not locked, finished); the loop
// runs it once and frees the task, also when the job failed (logged with
// Fun::LogErr), was destroyed or is gone. An offer while the task is busy
// is dropped; the offerer offers again on a later frame.
//
// Lights: the selected renderer is rebuilt on every pass while it is
// started; the main thread then hears of it once. A notice still waiting
// absorbs the passes after it, so the main-thread queue never piles up.
//
// Skeletal: a concurrent queue of skeletal animations, drained 7 a pass
// once its producer locked the task.
//
// Ownership: tasks are shared by their holder and the render thread; they
// keep jobs and renderers weakly, so a task never keeps a view alive. A
// job or renderer whose owner lets go while the loop calls it is freed on
// the render thread when that call returns.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "map/frame/map_render_interfaces.h"
#include "map_data/a_map_render_task.h"

class ClientSkelanComp;

// Writes the exception being handled with Fun::LogErr under `where`; never
// throws.
void MapRenderTaskLogFailure(const char* where) noexcept;

// MapRenderJobTask<Job>: the single-job hand-off shared by the view-sync
// and cloud tasks.
template <class Job>
class MapRenderJobTask : public AMapRenderTask {
 public:
  // Main thread. Hands `job` over when the task is idle: stores it, then
  // locks the task. Returns false, keeping nothing, while the task is busy.
  bool HandOver(std::shared_ptr<Job> job) {
    if (IsLock() || !IsFinished()) return false;
    StoreJob(std::move(job));
    MarkHandedOver();
    return true;
  }

  // Render thread: runs the handed-over job (unless it is destroyed or
  // gone), then forgets it and frees the task.
  void DoTask() final {
    if (!IsLock()) return;
    MarkRunning();
    std::shared_ptr<Job> job;
    {
      std::lock_guard<std::mutex> guard(mJobLock);
      job = mJob.lock();
    }
    try {
      if (job != nullptr && !IsJobDestroyed(*job)) RunJob(*job);
    } catch (...) {
      MapRenderTaskLogFailure(TaskName());
    }
    job.reset();
    StoreJob(nullptr);
    MarkIdle();
  }

 protected:
  MapRenderJobTask() = default;

  // Stores `job` without touching the flags.
  void StoreJob(std::shared_ptr<Job> job) {
    std::lock_guard<std::mutex> guard(mJobLock);
    mJob = job;
  }

  virtual bool IsJobDestroyed(const Job& job) const = 0;
  virtual void RunJob(Job& job) = 0;
  virtual const char* TaskName() const noexcept = 0;

 private:
  std::mutex mJobLock;
  std::weak_ptr<Job> mJob;
};

class MapRenderTask_SyncView final : public MapRenderJobTask<IMapRenderThreadSyncView> {
 public:
  MapRenderTask_SyncView() = default;

  // Main thread: stores `job` without touching the flags (HandOver is the
  // hand-off).
  void SetIMapRenderThreadSyncView(std::shared_ptr<IMapRenderThreadSyncView> job) { StoreJob(std::move(job)); }

 private:
  bool IsJobDestroyed(const IMapRenderThreadSyncView& job) const override { return job.InterfaceIsDestroyed(); }
  void RunJob(IMapRenderThreadSyncView& job) override;
  const char* TaskName() const noexcept override { return "MapRenderTask_SyncView"; }
};

class MapRenderTask_Cloud final : public MapRenderJobTask<IMapRenderThreadCloud> {
 public:
  MapRenderTask_Cloud() = default;

  // Main thread: stores `job` without touching the flags.
  void SetRenderThreadCloud(std::shared_ptr<IMapRenderThreadCloud> job) { StoreJob(std::move(job)); }

 private:
  bool IsJobDestroyed(const IMapRenderThreadCloud& job) const override { return job.CloudInterfaceIsDestroyed(); }
  void RunJob(IMapRenderThreadCloud& job) override { job.DoRenderCloudByThread(); }
  const char* TaskName() const noexcept override { return "MapRenderTask_Cloud"; }
};

// The lights renderers of the map and the one selected. Every access to
// the list and the selection holds the list's lock (reentrant, so a
// renderer's callbacks may select), which the pass keeps while it
// rebuilds: the main thread's selection waits for a running rebuild.
// REQUIRES: held by std::shared_ptr (its notices refer to it weakly).
class MapRenderTask_Lights final : public AMapRenderTask,
                                   public std::enable_shared_from_this<MapRenderTask_Lights> {
 public:
  MapRenderTask_Lights() = default;

  // Main thread. The index of `renderer` in the list, appending it when it
  // is new; -1 for null.
  int32_t AppendMapRenderer(const std::shared_ptr<IMapRenderThreadLights>& renderer);
  // Main thread. Selects the renderer at `index`, or none when `index` is
  // outside the list.
  void PlayRenderer(int32_t index);
  int32_t PlayIndex() const;
  int32_t RendererCount() const;

  // Render thread: when the selected renderer is started, DoThreadUpdate on
  // it, then a finish notice to the main thread unless one is waiting. A
  // failing rebuild is logged and sends no notice.
  void DoTask() override;
  // Main thread: DoThreadUpdateFinished on the renderer selected now, when
  // it is started.
  void OnThreadUpdateFinished();
  // A finish notice is queued and has not run yet.
  bool IsFinishPending() const noexcept { return mFinishPending->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<IMapRenderThreadLights> SelectedLocked() const;
  void PostFinished();

  mutable std::recursive_mutex mLock;
  std::vector<std::weak_ptr<IMapRenderThreadLights>> allMapRenders;
  int32_t playIndex = -1;
  // Shared with the queued notice, which clears it when it runs or is
  // dropped unrun.
  std::shared_ptr<std::atomic<bool>> mFinishPending = std::make_shared<std::atomic<bool>>(false);
};

// Advances queued skeletal animations off the main thread, at most 7 a
// pass, once its producer locked it; idle again when the queue is empty or
// an advance failed (logged).
class MapRenderTask_Skelan final : public AMapRenderTask {
 public:
  static constexpr int32_t kSkelansPerPass = 7;

  MapRenderTask_Skelan() = default;

  // Any thread: queues `comp` (held until its turn); nothing for null.
  void AppendSelfRenderSkelanComp(std::shared_ptr<ClientSkelanComp> comp);
  // Main thread, the producer: sets the time step and locks the task.
  // False, changing nothing, while the task is busy.
  bool StartRenderSkelans(float deltaTime);
  float DeltaTime() const noexcept { return deltaTime.load(std::memory_order_relaxed); }
  int32_t QueuedCount() const;

  void DoTask() override;

 private:
  std::shared_ptr<ClientSkelanComp> TakeSkelan();

  std::atomic<float> deltaTime{0};
  int32_t runCount = 0;  // render thread only
  mutable std::mutex mQueueLock;
  std::deque<std::shared_ptr<ClientSkelanComp>> allSelfRenderSkelans;
};
