#pragma once

// MapRenderThread: the map's one background loop for engine-free view
// work. Each turn runs one pass of the view-sync, lights, skeletal and
// cloud tasks, those installed, in that order, then pauses 1 ms. A task's
// failure is logged and the loop goes on.
//
// Lifecycle: the loop starts with construction and runs until Stop (it
// ends after its current turn) or destruction (which also waits for it).
// REQUIRES: destroyed on another thread than the loop's own.
// Threading: construction, Stop, destruction and the Set…Task calls on the
// owner's (main) thread; the rest on any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class MapRenderTask_Cloud;
class MapRenderTask_Lights;
class MapRenderTask_Skelan;
class MapRenderTask_SyncView;

class MapRenderThread {
 public:
  // Starts the loop.
  MapRenderThread();
  // Stops the loop and waits for it to end.
  ~MapRenderThread();
  MapRenderThread(const MapRenderThread&) = delete;
  MapRenderThread& operator=(const MapRenderThread&) = delete;

  // Install a task, replacing the last one (null: none); the loop takes it
  // from its next turn.
  void SetSyncViewTask(std::shared_ptr<MapRenderTask_SyncView> task);
  void SetStaticLightsTask(std::shared_ptr<MapRenderTask_Lights> task);
  void SetSkelanTask(std::shared_ptr<MapRenderTask_Skelan> task);
  void SetCloudTask(std::shared_ptr<MapRenderTask_Cloud> task);

  // Asks the loop to end after its current turn; does not wait.
  void Stop() noexcept;
  // Waits at most `timeout` for the loop to end; true once it has.
  bool WaitUntilEnded(std::chrono::milliseconds timeout);

  bool IsRunning() const noexcept { return mIsRunning.load(std::memory_order_acquire); }
  bool IsDestroy() const noexcept { return mIsDestroy.load(std::memory_order_acquire); }
  // Turns completed so far.
  int64_t PassCount() const noexcept { return mPassCount.load(std::memory_order_acquire); }

 private:
  struct Tasks {
    std::shared_ptr<MapRenderTask_SyncView> syncViewTask;
    std::shared_ptr<MapRenderTask_Lights> staticLightsTask;
    std::shared_ptr<MapRenderTask_Skelan> skelanTask;
    std::shared_ptr<MapRenderTask_Cloud> cloudTask;
  };

  void Run();
  Tasks CurrentTasks() const;

  std::atomic<bool> mIsDestroy{false};
  std::atomic<bool> mIsRunning{true};
  std::atomic<int64_t> mPassCount{0};
  mutable std::mutex mTaskLock;
  Tasks mTasks;
  std::mutex mEndLock;
  std::condition_variable mEnded;
  bool mHasEnded = false;
  std::thread m_Thread;  // last: the loop starts once the rest exists
};
