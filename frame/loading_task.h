#pragma once

// Loading tasks: long operations that hold the player behind a loading
// panel. ILoadingTask is one such operation, stepped once per step of the
// loading routine; LoadingTask is one job of the loading component: a list
// of tasks run one after another, with cumulative progress marks.
//
// A job holds the lists it is given (they are shared, not copied), so
// changes that their owner makes meanwhile are seen at the next step.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lang/str.h"

// The kind of loading panel a job is shown behind: FullScreen shows the
// full-screen progress panel, Simple the small waiting panel; None and UI
// show nothing.
enum class LoadingUIEnum : int32_t { None = 0, FullScreen = 1, Simple = 2, UI = 3 };

class ILoadingTask {
 public:
  virtual ~ILoadingTask() = default;

  virtual bool IsFinished() const = 0;
  // The task's own progress value.
  virtual int32_t Progress() const = 0;
  // The text under the progress bar.
  virtual const CommonLang::Str& LoadDesc() const = 0;
  // Advances the task; called once per step while the task is current.
  virtual void LoadUpdate() = 0;
  // The full-screen panel's background; empty means the default.
  virtual const CommonLang::Str& BGPath() const = 0;
  // The background is a built-in resource rather than an asset.
  virtual bool IsLocalRes() const = 0;
};

using LoadingTaskList = std::vector<std::shared_ptr<ILoadingTask>>;
using LoadingProgressList = std::vector<int32_t>;

class LoadingTask {
 public:
  // A job on the given lists; mark i is the job's progress once task i has
  // finished. Either list may be missing.
  LoadingTask(std::shared_ptr<LoadingProgressList> progressList,
              std::shared_ptr<LoadingTaskList> taskList);
  // A job of one task, with the mark 100.
  explicit LoadingTask(std::shared_ptr<ILoadingTask> task);

  // The first task, or null when the list is missing or empty.
  std::shared_ptr<ILoadingTask> First() const;
  // Makes the first task current with progress 0; nothing for an empty list.
  void Start();
  // Steps the current task once. Returns true iff the job is finished (also
  // when it has no current task). A progress mark missing for a task that
  // needs one throws CommonLang::ArgumentOutOfRangeException; the failure
  // of a task's LoadUpdate passes through.
  bool Update();
  // Moves to the task at loadingIndex; returns true iff there is none left.
  bool LoadNext();
  // Does nothing: a job owns nothing to release.
  void Stop() {}

  int32_t Progress() const noexcept { return progress; }
  // The current task's text, or null.
  const CommonLang::Str& LoadDesc() const;

  // Handed to the full-screen panel with each progress value.
  bool isDot = false;
  // The panel kind, recorded by the list-based start.
  LoadingUIEnum UIEnum = LoadingUIEnum::None;

 private:
  int32_t Mark(int32_t index) const;
  int32_t TaskCount() const noexcept;

  std::shared_ptr<LoadingTaskList> taskList;
  std::shared_ptr<LoadingProgressList> progressList;
  std::shared_ptr<ILoadingTask> currentTask;
  int32_t loadingIndex = 0;
  int32_t progress = 0;
};
