/*
 * Queues the start-up callbacks on the loading manager and ends by handing this task to the scene
 * setup.
 */
#include "resources/game_uploading.h"

#include "resources/global_res_main.h"
#include "resources/loading_manager.h"
#include "resources/uploading_scene.h"

std::shared_ptr<GameUploading> GameUploading::Create() {
  return std::shared_ptr<GameUploading>(new GameUploading());
}

void GameUploading::Start() {
  LoadingManager& manager = LoadingManager::Instance();
  manager.SetStyle(LoadingStyleEnum::UI_Uploading);
  manager.SetModel(LoadingModelEnum::Mutile);
  // The lambdas capture this shared pointer, so the task lives as long as a queued callback does;
  // shared_from_this needs an owner already in place, which Create provides.
  const std::shared_ptr<GameUploading> self = shared_from_this();
  if (ResMain::CurrentResourceModel() == ResMain::ResourceModelEnum::AssetsBundle)
    manager.AddLoadingTaskDelegate({this, "copyFiles", [self] { self->copyFiles(); }});
  manager.AddLoadingTaskDelegate({this, "finish", [self] { self->finish(); }});
}

void GameUploading::finish() { SetUpUploadingScene(shared_from_this()); }

LoadingStep GameUploading::load() {
  step.progress = 100;
  step.isFinished = true;
  return step;
}
