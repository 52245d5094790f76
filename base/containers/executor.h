#pragma once

// Executor and Future: the interfaces of the background task service. An
// executor runs callbacks off the caller's thread, once or on a timer; the
// future of a task names it and can cancel it.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"

namespace CommonLang {

class Future {
 public:
  virtual ~Future() = default;
  // Returns the task's number.
  virtual int64_t ID() const = 0;
  // Keeps the task from running again; a run in progress finishes.
  virtual bool Cancel() = 0;
  virtual bool IsCancelled() const = 0;
};

class Executor {
 public:
  using Action = std::function<void()>;

  virtual ~Executor() = default;
  // Runs `command` once, as soon as a worker is free.
  virtual Ref<Future> Execute(Action command) = 0;
  // Runs `r` once, `delay` milliseconds from now.
  virtual Ref<Future> Schedule(Action r, int32_t delay) = 0;
  // Runs `r` after `initial` milliseconds, then every `period` milliseconds.
  virtual Ref<Future> ScheduleAtFixedRate(Action r, int32_t initial, int32_t period) = 0;
};

}  // namespace CommonLang
