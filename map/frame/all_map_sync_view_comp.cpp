/*
 * Both kinds of offer go to the one task's HandOver, so a job taken through either entry can make
 * the other refuse meanwhile.
 */
#include "map/frame/all_map_sync_view_comp.h"

#include "map/frame/map_render_tasks.h"

AllMapSyncViewComp::AllMapSyncViewComp() : syncViewTask(std::make_shared<MapRenderTask_SyncView>()) {}

bool AllMapSyncViewComp::OnSyncMapViewArea(const std::shared_ptr<IMapRenderThreadSyncView>& job) {
  return syncViewTask->HandOver(job);
}

bool AllMapSyncViewComp::OnSyncMapMoveToArea(const std::shared_ptr<IMapRenderThreadSyncView>& job) {
  return syncViewTask->HandOver(job);
}
