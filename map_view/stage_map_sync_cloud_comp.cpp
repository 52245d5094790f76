/*
 * Passes cloud renders to the task held in cloudTask, whose HandOver result is returned unchanged
 * to the caller.
 */
#include "map_view/stage_map_sync_cloud_comp.h"

#include "map/frame/map_frame_threads.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_tasks.h"

StageMapSyncCloudComp::StageMapSyncCloudComp(std::shared_ptr<MapRenderTask_Cloud> task)
    : cloudTask(task != nullptr ? std::move(task) : std::make_shared<MapRenderTask_Cloud>()) {}

bool StageMapSyncCloudComp::OnRenderMapCloud(const std::shared_ptr<IMapRenderThreadCloud>& threadRenderCloud) {
  return cloudTask->HandOver(threadRenderCloud);
}

void InstallStageMapSyncCloudSlot() {
  MapMainSlots::MakeSyncCloudComp = []() -> std::shared_ptr<IStageMapSyncCloudComp> {
    // Looked up when the slot is called, not when it is installed, so a frame created in between
    // is still found.
    MapMain* frame = MapMain::Instance();
    return std::make_shared<StageMapSyncCloudComp>(frame != nullptr ? frame->Threads().CloudTask() : nullptr);
  };
}
