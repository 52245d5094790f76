/*
 * Runs a list of frame tasks in passes: FrameUpdate drains both queues into the running list, then
 * hands each task the step it was itself given, not the list's own interval. CustomFrameUpdateTask
 * ends the chain by calling a stored hook.
 */
#include "map/frame/frame_update_task.h"

#include <algorithm>
#include <utility>

#include "map/frame/map_frame_guard_internal.h"

void FrameUpdateTask::AppendTask(std::shared_ptr<IFrameUpdateTask> task) {
  if (isStart && task != nullptr) inserts.push_back(std::move(task));
}

void FrameUpdateTask::RemoveTask(std::shared_ptr<IFrameUpdateTask> task) {
  if (isStart && task != nullptr) removes.push_back(std::move(task));
}

void FrameUpdateTask::Clear() {
  inserts.clear();
  removes.clear();
  allTask.clear();
}

void FrameUpdateTask::FrameUpdate(int32_t stepMS) {
  if (!isStart) return;
  while (!inserts.empty()) {
    allTask.push_back(std::move(inserts.front()));
    inserts.pop_front();
  }
  // Removals come after additions, so a new task both added and removed between two passes does
  // not run; a task not in the list is passed over.
  while (!removes.empty()) {
    const std::shared_ptr<IFrameUpdateTask> task = std::move(removes.front());
    removes.pop_front();
    if (const auto found = std::find(allTask.begin(), allTask.end(), task); found != allTask.end())
      allTask.erase(found);
  }
  // By index, the list read afresh each step: a Clear inside a step ends
  // the pass.
  for (size_t i = 0; isStart && i < allTask.size(); ++i) {
    // The copy keeps the task alive through its own step, even when that step calls Clear and the
    // list lets go of it.
    const std::shared_ptr<IFrameUpdateTask> task = allTask[i];
    MapFrameInternal::Guarded("FrameUpdateTask", [&] { task->FrameUpdate(stepMS); });
  }
}

std::shared_ptr<CustomFrameUpdateTask> CustomFrameUpdateTask::Create(HandlerFrameUpdate handler) {
  auto task = std::make_shared<CustomFrameUpdateTask>();
  task->FrameUpdateHandler = std::move(handler);
  return task;
}

void CustomFrameUpdateTask::FrameUpdate(int32_t intervalMS) {
  if (FrameUpdateHandler) FrameUpdateHandler(intervalMS);
}
