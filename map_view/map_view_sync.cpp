#include "map_view/map_view_sync.h"

#include "game_utils/loom.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_tasks.h"
#include "map_view/i_suface_map_object.h"
#include "map_view/map_suface_layer.h"

bool MapViewSync::OnSyncMapViewArea() {
  if (IsFinishWaiting() || InterfaceIsDestroyed() || !mOwner.IsSyncVisible()) return false;
  ::ViewArea* area = mOwner.SyncViewArea();
  if (area == nullptr || !area->IsValid() || area->Equals(mArea)) return false;
  MapMain* frame = MapMain::Instance();
  if (frame == nullptr || MapSufaceLayer::Current() == nullptr) return false;
  ::AllMapSyncViewComp& holder = frame->AllMapSyncViewComp();
  const MapRenderTask_SyncView& task = *holder.SyncViewTask();
  // A busy task may be running this job: its areas are not ours to write.
  if (task.IsLock() || !task.IsFinished()) return false;
  tempArea.Copy(*area);
  // The render thread reaches the layer through this copy, never through
  // the frame.
  mLayer = std::dynamic_pointer_cast<MapSufaceLayer>(frame->SufaceLayer());
  mObject = mOwner.SufaceMapObject();
  mObjectHandle = mObject != nullptr ? mObject->ViewObject() : MapViewObjectHandle{};
  return holder.OnSyncMapViewArea(shared_from_this());
}

void MapViewSync::DoSyncMapMoveAreaByThread() {
  if (!moveToArea.IsValid()) return;
  MapSufaceLayer* layer = mLayer.get();
  if (layer == nullptr || mObject == nullptr) return;
  layer->TaskBindMapObject(mObject, mObjectHandle);
  layer->TaskEnterViewCells(moveToArea.Col, moveToArea.Row, moveToArea.EndCol() + 1,
                            moveToArea.EndRow() + 1);
}

void MapViewSync::DoThreadSyncMapMoveAreaFinished() {
  if (moveToArea.IsValid()) moveToArea.Reset();
}

void MapViewSync::DoSyncMapViewAreaByThread() {
  mOwner.OnSyncViewAreaByThread(tempArea);
  MapSufaceLayer* layer = mLayer.get();
  if (layer == nullptr || mObject == nullptr) return;
  if (!mArea.IsValid()) {
    layer->TaskBindMapObject(mObject, mObjectHandle);
    layer->TaskOuterAllCells();
    layer->TaskEnterViewCells(tempArea.Col, tempArea.Row, tempArea.EndCol() + 1,
                              tempArea.EndRow() + 1);
    return;
  }
  layer->TaskDoSizeArea(mObject, mArea, tempArea);
}

namespace {

// The queued finish. One the dispatcher drops unrun (it closed) clears
// the waiting mark, so the job is offered again instead of never.
struct MapViewSyncNotice {
  std::weak_ptr<MapViewSync> job;
  std::shared_ptr<std::atomic<bool>> waiting;
  bool ran = false;
  ~MapViewSyncNotice() {
    if (!ran) waiting->store(false, std::memory_order_release);
  }
};

}  // namespace

void MapViewSync::DoThreadSyncMapViewAreaFinished() {
  mFinishWaiting->store(true, std::memory_order_release);
  auto notice = std::make_shared<MapViewSyncNotice>();
  notice->job = weak_from_this();
  notice->waiting = mFinishWaiting;
  Loom::QueueOnMainThread([notice] {
    notice->ran = true;
    if (const std::shared_ptr<MapViewSync> job = notice->job.lock()) job->OnSyncViewThreadFinished();
  });
}

void MapViewSync::OnSyncViewThreadFinished() {
  struct ClearWaiting {
    std::atomic<bool>& flag;
    ~ClearWaiting() { flag.store(false, std::memory_order_release); }
  } clear{*mFinishWaiting};
  mArea.Copy(tempArea);
  mLayer = nullptr;
  if (MapSufaceLayer* layer = MapSufaceLayer::Current()) layer->OnSyncMapViewArea(mOwner.SufaceMapObject());
  mOwner.OnSyncViewAreaFinished();
}

void MapViewSync::ResetMArea() {
  mArea.Reset();
  tempArea.Reset();
  moveToArea.Reset();
}
