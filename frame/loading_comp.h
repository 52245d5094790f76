#pragma once

// LoadingComp: the loading component of the application object. It queues
// loading jobs per kind of loading panel, shows the kind's panel when the
// kind's first job arrives, steps the jobs one after another in a keyed
// routine of the kind ("Loading_" + the kind's name) on the keyed-routine
// manager, feeds the full-screen panel with the job's progress and text,
// and closes the panel once the kind's queue is empty. Kinds run apart:
// each has its own queue, routine and panel.
//
// A step of a routine steps its job once (so the current task's LoadUpdate
// runs once) and then waits 0.025 s, so at most one step runs a frame. The
// first step runs inside the start that began the routine. When a job has
// finished, the next step starts the next job and steps it at once, or
// closes the panel; the finished job's last value is never shown.
//
// StopLoadingTask stops a kind's routine but leaves the kind running: its
// queue, flag and panel stay, and later starts of the kind only queue their
// jobs until StopAllLoadingTask clears everything. A task whose LoadUpdate
// throws ends its routine the same way (the engine logs the failure). The
// routines are not started with the save mark, so the return to the login
// panel stops them.
//
// Panels are reached through the UI shell port (frame/ports/ui_shell_port.h).
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/loading_task.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class LoadingComp : public Platform::Engine::Behaviour {
 public:
  LoadingComp() = default;

  // Registers the component as "LoadingComp" (short and full name).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // "Loading_" followed by the kind's name (the number for a value outside
  // the kinds): the key of the kind's routine.
  static std::string FormatTaskName(LoadingUIEnum uIEnum);

  // Queue a job for the kind `uIEnum` (made of the two lists, recording the
  // kind; the given job; or a job of one task) with `isDot` set, and start
  // the kind when it is idle: its panel is shown and its routine begins.
  // Throws CommonLang::ArgumentNullException for a missing job or task, and
  // CommonLang::NullReferenceException when the kind is idle and no
  // keyed-routine manager exists; nothing is changed then.
  void StartLoadingTask(std::shared_ptr<LoadingProgressList> progressList,
                        std::shared_ptr<LoadingTaskList> loadingTasks, LoadingUIEnum uIEnum,
                        bool isDot);
  void StartLoadingTask(std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum, bool isDot);
  void StartLoadingTask(std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum,
                        bool isDot);
  // Stops the kind's routine, whichever job it steps; `loadingTask` is not
  // used.
  void StopLoadingTask(const std::shared_ptr<ILoadingTask>& loadingTask, LoadingUIEnum uIEnum);
  // Stops the routines of the FullScreen and Simple kinds, forgets every
  // queue and flag, and closes both panels.
  void StopAllLoadingTask();

  // True while the kind runs (from its start until its queue is found
  // empty or everything is stopped).
  bool IsLoading(LoadingUIEnum uIEnum) const;
  // The number of jobs waiting in the kind's queue (the job being stepped
  // is off the queue).
  int32_t WaitingCount(LoadingUIEnum uIEnum) const;

 protected:
  void OnDestroy() override;

 private:
  using JobQueue = std::deque<std::shared_ptr<LoadingTask>>;
  struct RoutineMark;

  void Enqueue(std::shared_ptr<LoadingTask> job, LoadingUIEnum uIEnum, bool isDot);
  static void ShowPanel(LoadingUIEnum uIEnum, const std::shared_ptr<ILoadingTask>& first);
  static void ClosePanel(LoadingUIEnum uIEnum);
  Platform::Engine::Routine LoadingRoutine(LoadingUIEnum uIEnum);

  // Made once; every step of every routine ends with it.
  const Platform::Engine::WaitSeconds waitSeconds{0.025f};
  std::map<LoadingUIEnum, JobQueue> allWaitTasks;
  std::map<LoadingUIEnum, bool> allLoading;
  // The kinds whose routines are alive (one entry a routine), so that the
  // component stops them when it goes.
  std::vector<LoadingUIEnum> mRoutineKinds;
};
