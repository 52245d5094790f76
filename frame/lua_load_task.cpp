#include "frame/lua_load_task.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "frame/game_app.h"

LuaLoadTask::LuaLoadTask(LoadAction loadAction, LoadingUIEnum uiEnum)
    : loadAction(std::move(loadAction)), uiEnum(uiEnum) {}

void LuaLoadTask::LoadUpdate() {
  if (!loadAction) return;
  // The action runs from here, so that a Stop inside it cannot destroy it
  // while it runs; it goes back unless it was dropped meanwhile.
  struct PutBack {
    LuaLoadTask& task;
    LoadAction action;
    int32_t stopCount;
    ~PutBack() {
      if (task.mStopCount == stopCount) task.loadAction = std::move(action);
    }
  } running{*this, std::exchange(loadAction, nullptr), mStopCount};
  running.action();
}

void LuaLoadTask::Start() {
  std::shared_ptr<LuaLoadTask> self = weak_from_this().lock();
  if (self == nullptr)
    throw CommonLang::InvalidOperationException(
        "A LuaLoadTask is started only when held by a shared pointer.");
  GameApp::StartLoading(std::shared_ptr<ILoadingTask>(std::move(self)), uiEnum, true);
}

void LuaLoadTask::Stop() {
  GameApp::StopLoading(weak_from_this().lock(), uiEnum);
  loadAction = nullptr;
  mStopCount += 1;
}
