#pragma once

// LoadingManager: the older start-up pipeline's loading queue. It runs
// loading tasks (LegacyLoading::ILoadingTask) one after another, one load
// call a pass, passes 0.03 s apart, in the keyed routine "LoadingManager"
// (saved, on CoroutineMgr), and shows each step on a progress display:
// the uploading panel (IUiShell) for the style UI_Uploading, a form named
// after the style (UpdateUiPort) for UI_LoadingSingle, MutileProgress and
// Custom, nothing for Shadow and None.
//
// Model Single runs the listed tasks until none is left. Model Mutile runs
// the task callbacks in turn, each followed by the tasks it queued; a
// callback that queues none keeps the queue waiting, and the queue ends as
// soon as no callback is left, even with tasks still listed. Either way
// the end closes the display and puts model and style back to Single and
// UI_LoadingSingle.
//
// One manager serves the process (Instance), from first use on.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "resources/loading_step.h"
#include "resources/resource_updater.h"

class LuaScript;

enum class LoadingStyleEnum : int32_t {
  UI_LoadingSingle = 0,
  MutileProgress = 1,
  Custom = 2,
  Shadow = 3,
  None = 4,
  UI_Uploading = 5,
};
enum class LoadingModelEnum : int32_t { Single = 0, Mutile = 1 };

// "UI_LoadingSingle", "MutileProgress", ...; the form name of styles 0 to 2.
std::string_view LoadingStyleName(LoadingStyleEnum style) noexcept;

class LoadingManager {
 public:
  // A callback without arguments, known by its (target, method) identity:
  // the same kind of delegate the resource updater keeps.
  using LoadingTaskDelegate = ResourceUpdater::UpdaterDelegate;
  using TaskPtr = std::shared_ptr<LegacyLoading::ILoadingTask>;

  static constexpr std::string_view kRoutineKey = "LoadingManager";

  static LoadingManager& Instance();

  void SetModel(LoadingModelEnum modelEnum) noexcept { loadingModel = modelEnum; }
  void SetStyle(LoadingStyleEnum styleEnum) noexcept { this->styleEnum = styleEnum; }
  // Adds the callback (the task) unless an equal one is listed, then Start.
  void AddLoadingTaskDelegate(LoadingTaskDelegate taskDelegate);
  void AddLoadingTask(TaskPtr loadingTask);
  // Nothing while a display is open; otherwise opens it (openUI) and
  // starts the routine unless it runs.
  void Start();
  // Forgets the current callback and task, empties both lists, stops the
  // routine and clears the open flag; display, model and style stay.
  void Stop();

  LoadingModelEnum Model() const noexcept { return loadingModel; }
  LoadingStyleEnum Style() const noexcept { return styleEnum; }
  bool IsStartLoading() const noexcept { return isStartLoading; }
  const std::vector<TaskPtr>& LoadingList() const noexcept { return loadingList; }
  size_t TaskDelegateCount() const noexcept { return taskDelegates.size(); }

  // Test hook: Stop, then every field as on first use.
  void TEST_Reset();

 private:
  LoadingManager() = default;

  void openUI();
  Platform::Engine::Routine loading();
  void setProgress(const LoadingStep& step);
  void finish();
  void RemoveTask(const TaskPtr& task);
  void StopRoutine();

  LoadingModelEnum loadingModel = LoadingModelEnum::Single;
  std::vector<LoadingTaskDelegate> taskDelegates;
  LoadingTaskDelegate currentTaskDelegate;
  std::vector<TaskPtr> loadingList;
  LoadingStyleEnum styleEnum = LoadingStyleEnum::UI_LoadingSingle;
  bool isStartLoading = false;
  TaskPtr currentLoadingTask;
  Platform::Engine::Handle<LuaScript> loadingUIScript;
};
