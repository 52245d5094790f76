#pragma once

// MapFrameThreads: the map frame's background loops and the render tasks
// they serve: the home route loop (MapFindRouteThread) and the render loop
// (MapRenderThread) with the view-sync, lights, skeletal and cloud tasks
// installed. Making one makes the task holders and starts both loops;
// Stop (and the end) stops both and waits for them, so no loop outlives
// the frame.
//
// Threading: made, stopped and destroyed on the main thread.

#include <memory>

class AllMapLightsComp;
class AllMapSkelanComp;
class AllMapSyncViewComp;
class MapFindRouteThread;
class MapRenderTask_Cloud;
class MapRenderThread;

class MapFrameThreads {
 public:
  MapFrameThreads();
  ~MapFrameThreads();
  MapFrameThreads(const MapFrameThreads&) = delete;
  MapFrameThreads& operator=(const MapFrameThreads&) = delete;

  MapFindRouteThread& FindRoute() const noexcept { return *mFindRoute; }
  MapRenderThread& Render() const noexcept { return *mRender; }
  AllMapSkelanComp& Skelan() const noexcept { return *mSkelan; }
  AllMapSyncViewComp& SyncView() const noexcept { return *mSyncView; }
  AllMapLightsComp& Lights() const noexcept { return *mLights; }
  // The cloud task, for the stage map's cloud holder.
  const std::shared_ptr<MapRenderTask_Cloud>& CloudTask() const noexcept { return mCloudTask; }
  // Stops both loops and waits for them to end; nothing for a loop
  // already stopped.
  void Stop();

 private:
  std::unique_ptr<AllMapSkelanComp> mSkelan;
  std::unique_ptr<AllMapSyncViewComp> mSyncView;
  std::unique_ptr<AllMapLightsComp> mLights;
  std::shared_ptr<MapRenderTask_Cloud> mCloudTask;
  std::unique_ptr<MapFindRouteThread> mFindRoute;
  std::unique_ptr<MapRenderThread> mRender;
};
