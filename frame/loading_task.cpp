/*
 * Runs the tasks of one job in list order and turns their separate progress values into one number
 * for the job. Start picks the first task; Update then steps the current task and, when that task
 * has finished, advances through LoadNext. Both lists are read anew at each use, because their
 * owner may change them between steps.
 */
#include "frame/loading_task.h"

#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"

LoadingTask::LoadingTask(std::shared_ptr<LoadingProgressList> progressList,
                         std::shared_ptr<LoadingTaskList> taskList)
    : taskList(std::move(taskList)), progressList(std::move(progressList)) {}

LoadingTask::LoadingTask(std::shared_ptr<ILoadingTask> task)
    : taskList(std::make_shared<LoadingTaskList>(LoadingTaskList{std::move(task)})),
      progressList(std::make_shared<LoadingProgressList>(LoadingProgressList{100})) {}

std::shared_ptr<ILoadingTask> LoadingTask::First() const {
  if (TaskCount() == 0) return nullptr;
  return taskList->front();
}

void LoadingTask::Start() {
  if (TaskCount() == 0) return;  // finished at the first Update
  loadingIndex = 0;
  progress = 0;
  currentTask = taskList->front();
}

bool LoadingTask::Update() {
  // Also the way out for a job whose list was missing or empty at Start: no task was made current,
  // so it reports finished without touching the marks.
  if (currentTask == nullptr) return true;
  // Held for the call: the task may drop itself from the lists meanwhile.
  const std::shared_ptr<ILoadingTask> task = currentTask;
  task->LoadUpdate();
  if (task->IsFinished()) {
    // With marks {40, 100}, finishing task 0 sets progress to 40 and returns false, so task 1 gets
    // its first LoadUpdate at the next Update; finishing task 1 sets 100 and returns true.
    progress = Mark(loadingIndex);
    loadingIndex += 1;
    return LoadNext();
  }
  // 32-bit arithmetic that wraps and a zero mark that gives 0, so any
  // value a script writes is safe.
  const int32_t own = task->Progress();
  const int32_t scaled = CommonLang::DivNoTrap(CommonLang::WrapMul(own, 100), Mark(loadingIndex));
  progress = loadingIndex == 0 ? scaled : CommonLang::WrapAdd(Mark(loadingIndex - 1), scaled);
  return false;
}

bool LoadingTask::LoadNext() {
  if (loadingIndex < TaskCount()) {
    currentTask = (*taskList)[static_cast<size_t>(loadingIndex)];
    return false;
  }
  // currentTask stays on the last task, so LoadDesc still gives its text. The caller must stop
  // here: a further Update would step that finished task again.
  return true;
}

const CommonLang::Str& LoadingTask::LoadDesc() const {
  static const CommonLang::Str kNoLoadDesc;
  return currentTask != nullptr ? currentTask->LoadDesc() : kNoLoadDesc;
}

int32_t LoadingTask::Mark(int32_t index) const {
  if (progressList == nullptr || index < 0 || static_cast<size_t>(index) >= progressList->size())
    throw CommonLang::ArgumentOutOfRangeException(
        "progressList",
        "The loading job has no progress mark for its task " + std::to_string(index) + ".");
  return (*progressList)[static_cast<size_t>(index)];
}

int32_t LoadingTask::TaskCount() const noexcept {
  return taskList == nullptr ? 0 : static_cast<int32_t>(taskList->size());
}
