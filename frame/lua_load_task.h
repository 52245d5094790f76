#pragma once

// LuaLoadTask: a loading task driven by the script layer. Its action runs
// once per LoadUpdate and writes `progress`, `desc` and finally
// `isFinished`; Start queues the task as a one-task job of its kind (so the
// panel shows `progress` itself, and the job ends at 100 once it is
// finished). To abandon it the script layer calls Stop and then
// GameApp::StopAllLoading, which clears the kind.
//
// Made shared (std::make_shared): Start hands the loading component this
// very object. Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/str.h"
#include "frame/loading_task.h"

class LuaLoadTask final : public ILoadingTask, public std::enable_shared_from_this<LuaLoadTask> {
 public:
  using LoadAction = std::function<void()>;

  LuaLoadTask(LoadAction loadAction, LoadingUIEnum uiEnum);

  bool IsFinished() const override { return isFinished; }
  int32_t Progress() const override { return progress; }
  const CommonLang::Str& LoadDesc() const override { return desc; }
  // Runs the action, when it has not been dropped. The action may stop its
  // own task meanwhile.
  void LoadUpdate() override;
  const CommonLang::Str& BGPath() const override { return mBGPath; }
  void SetBGPath(CommonLang::Str path) { mBGPath = std::move(path); }
  bool IsLocalRes() const override { return mIsLocalRes; }
  void SetIsLocalRes(bool isLocalRes) noexcept { mIsLocalRes = isLocalRes; }

  // GameApp::StartLoading with this task, its kind and isDot set. Throws
  // CommonLang::InvalidOperationException when the task is not held by a
  // std::shared_ptr.
  void Start();
  // GameApp::StopLoading for its kind, then drops the action.
  void Stop();

  LoadingUIEnum UiEnum() const noexcept { return uiEnum; }

  // Written by the script layer.
  int32_t progress = 0;
  CommonLang::Str desc;
  bool isFinished = false;

 private:
  LoadAction loadAction;
  LoadingUIEnum uiEnum;
  CommonLang::Str mBGPath;
  bool mIsLocalRes = false;
  int32_t mStopCount = 0;  // tells LoadUpdate that its action was dropped meanwhile
};
