#pragma once

// The jobs the map render thread runs for the map views. A view hands
// itself over to a task (see map_render_tasks.h) through shared ownership;
// the task keeps only a weak reference, so a job whose owner is gone reads
// as destroyed and is never called.
//
// Threading: each operation says on which thread the render loop calls it.
// Anything a render-thread operation reads that the main thread writes is
// the implementation's to keep atomic or locked.

// The view sync of one map object: which cells enter and leave its view.
class IMapRenderThreadSyncView {
 public:
  virtual ~IMapRenderThreadSyncView() = default;

  // Render thread. True once the owner went away; the job is then dropped
  // unrun.
  virtual bool InterfaceIsDestroyed() const = 0;
  // Render thread, in this order within one pass: DoSyncMapMoveAreaByThread,
  // DoThreadSyncMapMoveAreaFinished, DoSyncMapViewAreaByThread,
  // DoThreadSyncMapViewAreaFinished. A job posts its results to the main
  // thread itself and never waits for them here.
  virtual void DoSyncMapViewAreaByThread() = 0;
  virtual void DoThreadSyncMapViewAreaFinished() = 0;
  virtual void DoSyncMapMoveAreaByThread() = 0;
  virtual void DoThreadSyncMapMoveAreaFinished() = 0;
};

// The light arrays of one map renderer, rebuilt on every render pass while
// it is selected and started.
class IMapRenderThreadLights {
 public:
  virtual ~IMapRenderThreadLights() = default;

  // Read on the render thread and the main thread.
  virtual bool IsStart() const = 0;
  virtual void SetIsStart(bool start) = 0;
  // Render thread, under the lights task's lock.
  virtual void DoThreadUpdate() = 0;
  // Main thread, under the lights task's lock: the rebuilt arrays may be
  // pushed now.
  virtual void DoThreadUpdateFinished() = 0;
};

// One render of a stage map's cloud texture.
class IMapRenderThreadCloud {
 public:
  virtual ~IMapRenderThreadCloud() = default;

  // Render thread. True once the owner went away.
  virtual bool CloudInterfaceIsDestroyed() const = 0;
  // Render thread; posts its result to the main thread itself.
  virtual void DoRenderCloudByThread() = 0;
};
