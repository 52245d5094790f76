#include "frame/game_app.h"

#include <utility>

#include "frame/loading_comp.h"
#include "platform/engine/engine_object.h"

// The flags are read from worker threads, the socket reader among them,
// and must never fall back to a lock.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<EnumAppState>::is_always_lock_free);

namespace {

Platform::Engine::Handle<LoadingComp>& GameAppLoadingSlot() {
  static Platform::Engine::Handle<LoadingComp> slot;
  return slot;
}

}  // namespace

void GameApp::SetLoadingComp(LoadingComp* loadingComp) {
  GameAppLoadingSlot() = Platform::Engine::HandleOf(loadingComp);
}

LoadingComp* GameApp::GetLoadingComp() {
  return GameAppLoadingSlot().Get();
}

void GameApp::StartLoading(std::shared_ptr<LoadingProgressList> progressList,
                           std::shared_ptr<LoadingTaskList> loadingTasks, LoadingUIEnum uIEnum,
                           bool isDot) {
  if (LoadingComp* comp = GetLoadingComp())
    comp->StartLoadingTask(std::move(progressList), std::move(loadingTasks), uIEnum, isDot);
}

void GameApp::StartLoading(std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot) {
  if (LoadingComp* comp = GetLoadingComp())
    comp->StartLoadingTask(std::move(loadingTask), uIEnum, isDot);
}

void GameApp::StartLoading(std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot) {
  if (LoadingComp* comp = GetLoadingComp())
    comp->StartLoadingTask(std::move(loadingTask), uIEnum, isDot);
}

void GameApp::StopLoading(const std::shared_ptr<ILoadingTask>& loadingTask, LoadingUIEnum uIEnum) {
  if (LoadingComp* comp = GetLoadingComp()) comp->StopLoadingTask(loadingTask, uIEnum);
}

void GameApp::StopAllLoading() {
  if (LoadingComp* comp = GetLoadingComp()) comp->StopAllLoadingTask();
}
