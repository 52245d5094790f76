#pragma once

// StageMapSyncCloudComp: the holder through which the stage map hands a
// cloud render to the map render thread. An offer while the cloud task is
// busy (locked, or its last job unfinished) is dropped; the render thread
// frees the task once it has run the job.
//
// Threading: OnRenderMapCloud on the main thread; the job runs on the
// render thread.

#include <memory>

#include "map/frame/map_main_slots.h"

class IMapRenderThreadCloud;
class MapRenderTask_Cloud;

class StageMapSyncCloudComp : public IStageMapSyncCloudComp {
 public:
  // Shares `task` (the cloud task the render loop runs); null makes a
  // task of its own.
  explicit StageMapSyncCloudComp(std::shared_ptr<MapRenderTask_Cloud> task = nullptr);

  const std::shared_ptr<MapRenderTask_Cloud>& CloudTask() const noexcept { return cloudTask; }
  // Returns whether the job was handed over.
  bool OnRenderMapCloud(const std::shared_ptr<IMapRenderThreadCloud>& threadRenderCloud);

 private:
  std::shared_ptr<MapRenderTask_Cloud> cloudTask;
};

// Fills the map frame's cloud-holder slot: a holder sharing the frame's
// cloud task.
void InstallStageMapSyncCloudSlot();
