#pragma once

// MapViewSync: a map object's view sync with the map render thread. When
// the camera's view area differs from the one synced last (MArea), the
// main thread copies it and hands this job to the frame's view-sync task;
// the render thread runs the owner's own step, then compares the two areas
// and tells the surface layer (IMapSufaceLayerTasks) which cells leave and
// enter (only those outside the overlap, or all of them after a reset);
// the finish is posted to the main thread, which makes the new area the
// synced one, has the surface layer apply its queues, then the owner.
//
// A pass that fails on the render thread posts no finish: MArea stays as
// it was, so the next pass compares against it again. No pass is offered
// while the task is busy or a finish of this job still waits to be
// applied, so the two areas are never written by one thread while the
// other reads them; a reset while a finish waits holds over that finish.
// A finish the main-thread dispatcher drops unrun (it closed) clears the
// waiting mark, as a failed pass would.
//
// Ownership: the map object owns the job through std::shared_ptr (the
// task keeps it weakly) and its owner interface.
// REQUIRES: the owner outlives the job, or calls SetDestroyed before it
// goes (which waits out a running pass; the owner is not called after).
// Threading: each operation says where it runs.

#include <atomic>
#include <memory>
#include <mutex>

#include "map/frame/map_main_slots.h"
#include "map/frame/map_render_interfaces.h"
#include "map_data/view_area.h"
#include "map_view/i_map_suface_layer_tasks.h"

class ISufaceMapObject;

// What the view sync reads of its map object.
class IMapViewSyncOwner {
 public:
  virtual ~IMapViewSyncOwner() = default;
  // Main thread: the map is shown.
  virtual bool IsSyncVisible() = 0;
  // Main thread: the camera layer's current view area; null without one.
  virtual ::ViewArea* SyncViewArea() = 0;
  // The map object as the surface layer reads it.
  virtual ISufaceMapObject* SufaceMapObject() = 0;
  // Render thread, before the cells are compared: the owner's own work
  // against the new area (its sort items, its scene effects).
  virtual void OnSyncViewAreaByThread(::ViewArea& /*tempArea*/) {}
  // Main thread, after the surface layer applied a finish.
  virtual void OnSyncViewAreaFinished() {}
};

class MapViewSync final : public IMapRenderThreadSyncView,
                          public std::enable_shared_from_this<MapViewSync> {
 public:
  explicit MapViewSync(IMapViewSyncOwner& owner);
  MapViewSync(const MapViewSync&) = delete;
  MapViewSync& operator=(const MapViewSync&) = delete;

  // Main thread: starts a pass when the map is shown, the view area is
  // valid and differs from MArea, the frame's surface layer takes the
  // tasks, the
  // task is free and no finish of this job waits. True iff handed over.
  bool OnSyncMapViewArea();
  // Main thread: applies a finished pass (posted by the render thread).
  void OnSyncViewThreadFinished();
  // Main thread: the next pass starts from nothing (all cells leave, the
  // whole view area enters).
  void ResetMArea();
  // Main thread: the owner goes; waits out a running pass.
  void SetDestroyed();

  // ---- render thread ----
  bool InterfaceIsDestroyed() const override { return mDestroyed.load(std::memory_order_acquire); }
  void DoSyncMapViewAreaByThread() override;
  void DoThreadSyncMapViewAreaFinished() override;
  void DoSyncMapMoveAreaByThread() override;
  void DoThreadSyncMapMoveAreaFinished() override;

  // ---- main thread, while no pass runs ----
  ::ViewArea& MArea() noexcept { return mArea; }
  ::ViewArea& MoveToArea() noexcept { return moveToArea; }
  bool IsFinishWaiting() const noexcept { return mFinishWaiting->load(std::memory_order_acquire); }

 private:
  IMapViewSyncOwner& mOwner;
  ::ViewArea mArea;
  ::ViewArea tempArea;
  ::ViewArea moveToArea;
  // Taken on the main thread when a pass is offered, for the render thread.
  std::shared_ptr<IMapSufaceLayerTasks> mTasks;
  MapViewObjectHandle mObjectHandle;
  std::atomic<bool> mDestroyed{false};
  bool mPendingReset = false;
  // Held by the render-thread operations, so the owner's going and a
  // reset wait for a running pass.
  std::mutex mPassLock;
  // Shared with the queued finish, which clears it when dropped unrun.
  std::shared_ptr<std::atomic<bool>> mFinishWaiting = std::make_shared<std::atomic<bool>>(false);
};
