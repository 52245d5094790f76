#pragma once

// AllMapSyncViewComp: the map frame's holder of the view-sync task. Map
// objects offer their view-sync job through it each time their view area
// changes; an offer while the task is busy is dropped (the map object
// offers again on a later frame).
//
// A plain class owned by the map frame, made on first use; the render
// thread shares its task. Threading: main thread.

#include <memory>

class IMapRenderThreadSyncView;
class MapRenderTask_SyncView;

class AllMapSyncViewComp {
 public:
  AllMapSyncViewComp();
  AllMapSyncViewComp(const AllMapSyncViewComp&) = delete;
  AllMapSyncViewComp& operator=(const AllMapSyncViewComp&) = delete;

  // Hands `job` over when the task is free; true iff it was taken.
  bool OnSyncMapViewArea(const std::shared_ptr<IMapRenderThreadSyncView>& job);
  bool OnSyncMapMoveToArea(const std::shared_ptr<IMapRenderThreadSyncView>& job);

  const std::shared_ptr<MapRenderTask_SyncView>& SyncViewTask() const noexcept { return syncViewTask; }

 private:
  std::shared_ptr<MapRenderTask_SyncView> syncViewTask;
};
