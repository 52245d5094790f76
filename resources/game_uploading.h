#pragma once

// GameUploading: the older pipeline's start task. Start queues, on the
// uploading panel in model Mutile, the callback copyFiles (bundle mode
// only) and then finish, which sets the scene up (uploading_scene.h) and
// queues the task itself; its load is done at once. The copy, check,
// download and upload callbacks do nothing, so in bundle mode the queue
// waits after copyFiles for a task that never comes.
//
// Threading: main thread only.

#include <memory>

#include "resources/loading_step.h"

class GameUploading final : public LegacyLoading::ILoadingTask,
                            public std::enable_shared_from_this<GameUploading> {
 public:
  static std::shared_ptr<GameUploading> Create();

  void Start();
  void copyFiles() {}
  void checkVersion() {}
  void download() {}
  void upload() {}
  void finish();
  // Progress 100, finished.
  LoadingStep load() override;

 private:
  GameUploading() = default;

  LoadingStep step;
};
