#pragma once

// CorouineTask: a callback repeated under a key in the keyed-routine
// manager, a number of times at an interval. Run 0 happens inside Start;
// each later run follows one wait (the interval, or one frame without
// one). After the last run the task releases its key, one wait after that
// run. Stop and Destroy end the routine at its next step but keep the key
// held, so a later Start does nothing until the key is stopped.
//
// A task is a shared object: the routine keeps the task alive while it
// runs when the task is owned by a std::shared_ptr (CreateTask gives one).
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/routine.h"

class CorouineTask : public std::enable_shared_from_this<CorouineTask> {
 public:
  using TaskInvokeHandler = std::function<void(int32_t)>;

  // A `loopCount` below 1 means runs without end (2147483647); an
  // `intervalTime` above 0 seconds makes the wait between runs, else each
  // run waits one frame.
  CorouineTask(std::string key, int32_t loopCount, float intervalTime, TaskInvokeHandler handler);
  static std::shared_ptr<CorouineTask> CreateTask(std::string key, int32_t loopCount,
                                                  float intervalTime, TaskInvokeHandler handler);

  // Counts the runs from 0 again and starts the task's routine on
  // CoroutineMgr::Instance() under its key, not saved (nothing more while
  // the key is held). Throws CommonLang::NullReferenceException when no
  // manager exists.
  void Start();
  // Ends the routine at its next step; the key stays held.
  void Stop();
  // Drops the callback; the routine ends at its next step.
  void Destroy();
  // Returns the task's routine.
  Platform::Engine::Routine Do();

  const std::string& TaskKey() const noexcept { return taskKey; }
  int32_t LoopCount() const noexcept { return loopCount; }
  int32_t RunIndex() const noexcept { return runIndex; }

 private:
  // `keep` holds the task for the routine's life; null for a task not
  // owned by a std::shared_ptr (its owner keeps it).
  static Platform::Engine::Routine Run(CorouineTask* task,
                                       [[maybe_unused]] std::shared_ptr<CorouineTask> keep);

  std::string taskKey;
  int32_t loopCount;
  int32_t runIndex = 0;
  std::optional<Platform::Engine::WaitSeconds> waitTime;
  TaskInvokeHandler handlerTaskInvoke;
  bool stop = false;
};
