/*
 * Repeats a callback through a coroutine that CoroutineMgr runs under the task's key. Start resets
 * the count and hands over the routine from Do; the loop in Run then ends on the count, the stop
 * flag or a dropped callback, each tested once per pass.
 */
#include "frame/corouine_task.h"

#include <limits>
#include <utility>

#include "frame/coroutine_mgr.h"

CorouineTask::CorouineTask(std::string key, int32_t loopCount, float intervalTime,
                           TaskInvokeHandler handler)
    : taskKey(std::move(key)),
      loopCount(loopCount < 1 ? std::numeric_limits<int32_t>::max() : loopCount),
      handlerTaskInvoke(std::move(handler)) {
  if (intervalTime > 0) waitTime.emplace(intervalTime);
}

std::shared_ptr<CorouineTask> CorouineTask::CreateTask(std::string key, int32_t loopCount,
                                                       float intervalTime,
                                                       TaskInvokeHandler handler) {
  return std::make_shared<CorouineTask>(std::move(key), loopCount, intervalTime,
                                        std::move(handler));
}

void CorouineTask::Start() {
  // Comes first, so a missing manager throws before the count is touched.
  CoroutineMgr& manager = CoroutineMgr::CheckedInstance();
  runIndex = 0;
  manager.StarCor(taskKey, Do(), false);
}

void CorouineTask::Stop() {
  stop = true;
}

void CorouineTask::Destroy() {
  handlerTaskInvoke = nullptr;
}

Platform::Engine::Routine CorouineTask::Do() {
  // Locking the weak pointer gives null for a task no shared_ptr owns, where shared_from_this
  // would throw.
  return Run(this, weak_from_this().lock());
}

Platform::Engine::Routine CorouineTask::Run(CorouineTask* task,
                                            [[maybe_unused]] std::shared_ptr<CorouineTask> keep) {
  for (;;) {
    // Tested before the stop flag, so a finished task frees its key even if stopped during the
    // last wait. With loopCount 2, runs 0 and 1 happen and the third pass ends here.
    if (task->runIndex >= task->loopCount) {
      if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(task->taskKey);
      task->handlerTaskInvoke = nullptr;
      co_return;
    }
    if (task->stop || !task->handlerTaskInvoke) co_return;
    // A copy, so the callback may destroy the task's own callback.
    const TaskInvokeHandler handler = task->handlerTaskInvoke;
    handler(task->runIndex);
    ++task->runIndex;
    if (task->waitTime)
      co_await *task->waitTime;
    else
      co_await Platform::Engine::NextFrame{};
  }
}
