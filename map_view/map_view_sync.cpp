#include "map_view/map_view_sync.h"

#include "game_utils/loom.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_tasks.h"
#include "map_view/i_suface_map_object.h"

namespace {

// Settles the area's cached ends, so that reads of it write nothing.
void MapViewSyncSettle(::ViewArea& area) {
  area.EndCol();
  area.EndRow();
}

}  // namespace

// The main thread reads MArea while a pass runs, so the area it starts
// with is settled too: the render thread's first check of it writes
// nothing.
MapViewSync::MapViewSync(IMapViewSyncOwner& owner) : mOwner(owner) { MapViewSyncSettle(mArea); }

bool MapViewSync::OnSyncMapViewArea() {
  if (IsFinishWaiting() || InterfaceIsDestroyed() || !mOwner.IsSyncVisible()) return false;
  ::ViewArea* area = mOwner.SyncViewArea();
  if (area == nullptr || !area->IsValid() || area->Equals(mArea)) return false;
  MapMain* frame = MapMain::Instance();
  if (frame == nullptr) return false;
  std::shared_ptr<IMapSufaceLayer> surface = frame->SufaceLayer();
  auto tasks = std::dynamic_pointer_cast<IMapSufaceLayerTasks>(surface);
  if (tasks == nullptr) return false;
  ::AllMapSyncViewComp& holder = frame->AllMapSyncViewComp();
  const auto& task = holder.SyncViewTask();
  // A busy task may be running this job: its areas are not ours to write.
  if (task == nullptr || task->IsLock() || !task->IsFinished()) return false;
  tempArea.Copy(*area);
  MapViewSyncSettle(tempArea);
  // The render thread reaches the layer through this copy, never through
  // the frame.
  mTasks = std::move(tasks);
  ISufaceMapObject* object = mOwner.SufaceMapObject();
  mObjectHandle = object != nullptr ? object->ViewObject() : MapViewObjectHandle{};
  if (mObjectHandle) surface->SetMapObject(mObjectHandle);
  return holder.OnSyncMapViewArea(shared_from_this());
}

void MapViewSync::DoSyncMapMoveAreaByThread() {
  std::lock_guard<std::mutex> pass(mPassLock);
  if (InterfaceIsDestroyed() || !moveToArea.IsValid() || mTasks == nullptr) return;
  mTasks->TaskEnterViewCells(moveToArea.Col, moveToArea.Row, moveToArea.EndCol() + 1,
                             moveToArea.EndRow() + 1);
}

void MapViewSync::DoThreadSyncMapMoveAreaFinished() {
  std::lock_guard<std::mutex> pass(mPassLock);
  if (moveToArea.IsValid()) moveToArea.Reset();
}

void MapViewSync::DoSyncMapViewAreaByThread() {
  std::lock_guard<std::mutex> pass(mPassLock);
  if (InterfaceIsDestroyed()) return;
  mOwner.OnSyncViewAreaByThread(tempArea);
  IMapSufaceLayerTasks* tasks = mTasks.get();
  if (tasks == nullptr) return;
  if (!mArea.IsValid()) {
    tasks->TaskOuterAllCells();
    tasks->TaskEnterViewCells(tempArea.Col, tempArea.Row, tempArea.EndCol() + 1,
                              tempArea.EndRow() + 1);
    return;
  }
  tasks->TaskDiffViewAreas(mArea, tempArea);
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
  std::shared_ptr<IMapSufaceLayerTasks> tasks = std::move(mTasks);
  if (InterfaceIsDestroyed()) return;
  {
    std::lock_guard<std::mutex> pass(mPassLock);
    if (mPendingReset) {
      mPendingReset = false;
    } else {
      mArea.Copy(tempArea);
      MapViewSyncSettle(mArea);
    }
  }
  if (tasks != nullptr) tasks->OnSyncMapViewArea(mObjectHandle);
  mOwner.OnSyncViewAreaFinished();
}

void MapViewSync::ResetMArea() {
  std::lock_guard<std::mutex> pass(mPassLock);
  mArea.Reset();
  MapViewSyncSettle(mArea);
  moveToArea.Reset();
  mPendingReset = IsFinishWaiting();
}

void MapViewSync::SetDestroyed() {
  mDestroyed.store(true, std::memory_order_release);
  std::lock_guard<std::mutex> pass(mPassLock);
  mTasks.reset();
}
