/*
 * Runs the version step before the uploading scene and turns network errors into dialogs. Start
 * reads the resource model: editor mode goes straight to finish, while bundle mode queues the task
 * with LoadingManager. From Create until finish or destruction, NetError may call back into the
 * task, and a connection error can lead through Restart to Start again.
 */
#include "resources/game_version_update.h"

#include <fmt/format.h>

#include "frame/coroutine_mgr.h"
#include "platform/device/app_lifecycle.h"
#include "resources/game_res_uploading.h"
#include "resources/global_res_main.h"
#include "resources/loading_manager.h"
#include "resources/res_main.h"
#include "resources/ports/update_ui_port.h"
#include "resources/uploading_scene.h"

std::shared_ptr<GameVersionUpdate> GameVersionUpdate::Create() {
  std::shared_ptr<GameVersionUpdate> made(new GameVersionUpdate());
  const std::weak_ptr<GameVersionUpdate> weak = made;
  // The callback holds a weak pointer because a shared one would keep the task alive, and its
  // destructor would never unregister it. The raw pointer is the key UnRegist(this) must match.
  NetError::Instance().Regist(
      [weak](NetError::ErrorCode code) {
        if (const std::shared_ptr<GameVersionUpdate> task = weak.lock()) task->NetErrorCallback(code);
      },
      made.get());
  return made;
}

// A task dropped while registered must not leave its callback behind.
GameVersionUpdate::~GameVersionUpdate() { NetError::Instance().UnRegist(this); }

void GameVersionUpdate::Start() {
  if (ResMain::CurrentResourceModel() == ResMain::ResourceModelEnum::Editor) {
    finish();
    return;
  }
  LoadingManager& manager = LoadingManager::Instance();
  manager.SetStyle(LoadingStyleEnum::UI_Uploading);
  manager.SetModel(LoadingModelEnum::Single);
  manager.AddLoadingTask(shared_from_this());
}

void GameVersionUpdate::Restart() {
  LoadingManager::Instance().Stop();
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopAllUnSaveCor();
  Start();
}

void GameVersionUpdate::NetErrorCallback(NetError::ErrorCode errorCode) {
  int32_t title = 0;
  std::function<void()> ok;
  // The dialog may outlive the task; OK then does nothing.
  const std::weak_ptr<GameVersionUpdate> weak = weak_from_this();
  switch (errorCode) {
    case NetError::ErrorCode::DifferentVersion:
      title = 5;
      ok = [weak] {
        if (const auto task = weak.lock()) task->GoToAppDownloadUrl();
      };
      break;
    case NetError::ErrorCode::ConnectError:
      title = 1;
      ok = [weak] {
        if (const auto task = weak.lock()) task->Restart();
      };
      break;
    default:
      return;
  }
  using Resource::ResMain;
  // The using declaration above makes ResMain mean the resource boot class here, not the global
  // component that Start and load query.
  Resource::UpdateUiPort::Get().ShowNetError(ResMain::LocalLanguage(title), ResMain::LocalLanguage(title + 1),
                                             ResMain::LocalLanguage(title + 2), std::move(ok), CommonLang::Str(""),
                                             [] { GameResUploading::CloseGame(); }, false);
}

void GameVersionUpdate::GoToAppDownloadUrl() { Platform::Device::CurrentAppLifecycle().Quit(); }

std::string GameVersionUpdate::formatSize(int64_t size) {
  if (size < 1024) return fmt::format("{}KB", size);
  // Sizes are already in kilobytes, so 1536 gives 1536 / 1024 = "1.50M".
  if (size < 1048576) return fmt::format("{:.2f}M", static_cast<double>(size) / 1024.0);
  return fmt::format("{:.2f}G", static_cast<double>(size) / 1048576.0);
}

void GameVersionUpdate::finish() {
  SetUpUploadingScene(shared_from_this());
  // From here on, network errors no longer reach this task.
  NetError::Instance().UnRegist(this);
}

LoadingStep GameVersionUpdate::load() {
  if (ResMain::CurrentResourceModel() == ResMain::ResourceModelEnum::Editor) {
    step.progress = 100;
    step.isFinished = true;
  }
  return step;
}
