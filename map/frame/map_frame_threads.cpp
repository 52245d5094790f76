/*
 * Owns the frame's render task holders and its two loops, and connects them at construction.
 */
#include "map/frame/map_frame_threads.h"

#include <chrono>

#include "map/frame/all_map_lights_comp.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map/frame/map_render_thread.h"
#include "map_data/map_find_route_thread.h"
#include "platform/engine/engine_log.h"

MapFrameThreads::MapFrameThreads()
    : mSkelan(std::make_unique<AllMapSkelanComp>()),
      mSyncView(std::make_unique<AllMapSyncViewComp>()),
      mLights(std::make_unique<AllMapLightsComp>()),
      mCloudTask(std::make_shared<MapRenderTask_Cloud>()),
      mFindRoute(std::make_unique<MapFindRouteThread>()),
      mRender(std::make_unique<MapRenderThread>()) {
  // The loops are declared after the task holders, so they are built later and destroyed earlier,
  // and the holders outlive them.
  mRender->SetSyncViewTask(mSyncView->SyncViewTask());
  mRender->SetStaticLightsTask(mLights->LightsTask());
  mRender->SetSkelanTask(mSkelan->RenderSkelanTask());
  mRender->SetCloudTask(mCloudTask);
  mFindRoute->Start();
}

MapFrameThreads::~MapFrameThreads() {
  Stop();
}

void MapFrameThreads::Stop() {
  // Both loops are told to stop before the wait, so they wind down side by side. The wait covers
  // the render loop for up to ten seconds, then logs an error and returns.
  mFindRoute->Stop();
  mRender->Stop();
  // A task under way finishes its turn first; the end joins in any case.
  if (!mRender->WaitUntilEnded(std::chrono::seconds(10)))
    Platform::Engine::EngineLog::Error("MapFrameThreads: the render loop is still busy");
}
