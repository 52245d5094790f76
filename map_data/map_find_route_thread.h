#pragma once

// MapFindRouteThread: the background loop that serves home route missions,
// one a turn, from the task installed in it. Between turns it waits 3 ms on
// its stop event, and 10 ms more when the queue ran dry.
//
// Threading: Start, Stop, the destructor and SetHomeFindRouteTask are for
// the owner's thread; the task's queue calls may come from any thread.
// Missions and the listener run on the route thread.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "map_data/a_map_render_task.h"
#include "map_data/ports/i_home_route_host.h"

class MapFindRouteThread {
 public:
  // Receives each finished mission on the route thread; it hands the
  // answer to the main thread and touches nothing the main thread changes
  // unlocked.
  class IHomeMapFindRouteResult {
   public:
    virtual ~IHomeMapFindRouteResult() = default;
    // `result` is null when the mission failed: its search gave none or
    // threw.
    virtual void OnHomeMapFindRouteFinished(const std::shared_ptr<IHomeRouteMission>& mission,
                                            const std::shared_ptr<IHomeRouteMissionResult>& result) = 0;
  };

  // The missions of one home map, in arrival order, and their listener.
  class MapRenderTask_HomeFindRoute final : public AMapRenderTask {
   public:
    MapRenderTask_HomeFindRoute() = default;

    // Queues `mission`; nothing for null.
    void AppendFindRouteMission(std::shared_ptr<IHomeRouteMission> mission);
    // Drops every waiting mission; one already taken still runs.
    void Clear();
    bool IsMissionsEmpty() const;
    // The listener is held weakly: a listener gone meanwhile hears nothing.
    void SetFindRouteResultListener(std::weak_ptr<IHomeMapFindRouteResult> listener);

    // Runs the first waiting mission, if any, and answers its listener; a
    // mission that throws is logged and answered as a failure.
    void DoTask() override;

   private:
    std::shared_ptr<IHomeRouteMission> TakeMission();

    mutable std::mutex mMissionsLock;
    std::deque<std::shared_ptr<IHomeRouteMission>> allMissions;
    mutable std::mutex mListenerLock;
    std::weak_ptr<IHomeMapFindRouteResult> onFindRouteResult;
  };

  // Makes the stop event; the loop starts with Start.
  MapFindRouteThread() = default;
  // Stops the loop and joins it.
  ~MapFindRouteThread();
  MapFindRouteThread(const MapFindRouteThread&) = delete;
  MapFindRouteThread& operator=(const MapFindRouteThread&) = delete;

  // Starts the loop; nothing while it runs.
  void Start();
  // Sets the stop event and waits for the loop to end: a mission under
  // way finishes and is answered first. Nothing when no loop runs.
  // REQUIRES: not called from the route thread.
  void Stop();
  // Started and not yet joined.
  bool IsRunning() const noexcept { return mRunning.load(); }
  // Stop was asked and the loop has not yet been joined.
  bool IsStopRequested() const { return threadStop.IsSet(); }

  // Installs the task the loop serves (null: none), replacing the last.
  void SetHomeFindRouteTask(std::shared_ptr<MapRenderTask_HomeFindRoute> task);

 private:
  class StopEvent {
   public:
    void Set();
    void Unset();
    bool IsSet() const;
    // Waits at most `ms`; true when the event is set.
    bool WaitFor(int ms);

   private:
    mutable std::mutex mLock;
    std::condition_variable mSignal;
    bool mSet = false;
  };

  void Run();
  std::shared_ptr<MapRenderTask_HomeFindRoute> CurrentTask() const;

  std::mutex mLifeLock;  // Start and Stop
  std::atomic<bool> mRunning{false};
  std::thread m_Thread;
  StopEvent threadStop;
  mutable std::mutex mTaskLock;
  std::shared_ptr<MapRenderTask_HomeFindRoute> homeFindRouteTask;
};
