#pragma once

// HomeMapFindRouteComp: the home's route component. It packs each request
// into a pooled TaskHomeMapFindRoute and queues it on this home's mission
// queue, which the route loop serves (MapFindRouteThread::
// SetHomeFindRouteTask with HomeFindRouteTask()); the answer comes back to
// the requester's callback on the main thread through Loom.
//
// A request is queued, then searching (route thread), then posted (the
// hand-back waits in the main-thread queue), then delivered. Reset drops
// only queued requests, without callbacks. The queue's listener is held
// weakly, so a result that finishes after the component is gone still
// reaches its requester (the hand-back needs nothing of the component).
//
// Threading: requests on the main thread; results arrive on the route
// thread and are handed to the main thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "home/task_home_map_find_route.h"
#include "map/map_component.h"
#include "map_data/map_find_route_thread.h"

class HomeAreaComp;
class HomeMapBlockComp;
class PlayerHome;

class HomeMapFindRouteComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeMapFindRouteComp";
  static constexpr int64_t kFirstTaskId = 110000000;
  static inline std::atomic<int64_t> TaskId{kFirstTaskId};

  explicit HomeMapFindRouteComp(BaseMap& map);
  ~HomeMapFindRouteComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::HomeFindRouteComp; }
  void Init() override {}
  // Drops every queued mission; their callbacks are never called.
  void Reset() override;

  // Queues a search from `startLogicIndex` to `finalLogicIndex`.
  void RunFindRouteTask(int32_t startLogicIndex, int32_t finalLogicIndex, int32_t moveSpeed, bool ignoralBlock,
                        TaskHomeMapFindRoute::Callback callback);

  // This home's mission queue, for the route loop.
  const std::shared_ptr<MapFindRouteThread::MapRenderTask_HomeFindRoute>& HomeFindRouteTask() const noexcept {
    return task_HomeFindRoute;
  }

  // Route thread: posts the hand-back to the main thread.
  static void OnHomeMapFindRouteFinished(const std::shared_ptr<IHomeRouteMission>& mission,
                                         const std::shared_ptr<IHomeRouteMissionResult>& result);
  // Main thread: calls the callback for a success or a failure (nothing for
  // Result_None), then pools the task and the result.
  static void HandBack(const std::shared_ptr<TaskHomeMapFindRoute>& task,
                       const std::shared_ptr<TaskHomeMapFindRouteResult>& result);

 private:
  class ResultRelay;

  PlayerHome* playerHome = nullptr;
  HomeMapBlockComp* blockComp = nullptr;
  HomeAreaComp* areaComp = nullptr;
  std::shared_ptr<MapFindRouteThread::MapRenderTask_HomeFindRoute> task_HomeFindRoute;
  std::shared_ptr<ResultRelay> mRelay;
};
