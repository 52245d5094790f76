#pragma once

// The 33 ms frame tasks of the map driver (MapCtrl::UpdateTask33):
// IFrameUpdateTask, one frame step of a map view; FrameUpdateTask, a list
// of them stepped in order; CustomFrameUpdateTask, a task around a hook.
//
// FrameUpdateTask takes additions and removals as requests: they wait in
// queues and take effect at the start of the next pass (additions first,
// in queue order; a task added twice runs twice; a removal takes the
// first occurrence away), so a task may add or remove tasks, itself
// included, from inside its own step. Each task's step runs on its own
// guard: one that throws is logged with Fun::LogErr and the tasks after
// it still run.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class IFrameUpdateTask {
 public:
  virtual ~IFrameUpdateTask() = default;
  // One step; `intervalMS` is the list's interval.
  virtual void FrameUpdate(int32_t intervalMS) = 0;
};

class FrameUpdateTask : public IFrameUpdateTask {
 public:
  explicit FrameUpdateTask(int32_t intervalMS) noexcept : intervalMS(intervalMS) {}

  int32_t IntervalMS() const noexcept { return intervalMS; }
  bool IsStart() const noexcept { return isStart; }
  // Queue a task for the next pass (while started); nothing for null.
  void AppendTask(std::shared_ptr<IFrameUpdateTask> task);
  void RemoveTask(std::shared_ptr<IFrameUpdateTask> task);
  // Empties both queues and the running list; the list stays started.
  void Clear();
  // Does nothing: the list is started from construction.
  void Start() {}
  // One pass: the queued changes, then every running task in order.
  void FrameUpdate(int32_t intervalMS) override;

  // The running tasks, in order.
  const std::vector<std::shared_ptr<IFrameUpdateTask>>& AllTask() const noexcept { return allTask; }

 private:
  int32_t intervalMS;
  bool isStart = true;
  std::vector<std::shared_ptr<IFrameUpdateTask>> allTask;
  std::deque<std::shared_ptr<IFrameUpdateTask>> inserts;
  std::deque<std::shared_ptr<IFrameUpdateTask>> removes;
};

class CustomFrameUpdateTask : public IFrameUpdateTask {
 public:
  using HandlerFrameUpdate = std::function<void(int32_t intervalMS)>;

  static std::shared_ptr<CustomFrameUpdateTask> Create(HandlerFrameUpdate handler);

  // Invokes the hook when set.
  void FrameUpdate(int32_t intervalMS) override;

  HandlerFrameUpdate FrameUpdateHandler;
};
