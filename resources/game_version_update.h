#pragma once

// GameVersionUpdate: the older pipeline's version task, and the one
// listener of NetError. Made through Create, which registers its error
// callback; finish (and the task's end) unregisters it.
//
// In editor mode (the global ResMain's ResourceModel) Start sets the scene
// up at once (uploading_scene.h) and the task finishes on its first load.
// In bundle mode Start queues it on the uploading panel in model Single,
// and nothing ever finishes it: the queue runs until an error dialog
// restarts it or the player quits. ConnectError shows the dialog of local
// texts 1, 2 and 3 whose OK restarts; DifferentVersion the one of 5, 6
// and 7 whose OK quits; both Cancel buttons (empty labels) quit.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "net/net_error.h"
#include "resources/loading_step.h"

class GameVersionUpdate final : public LegacyLoading::ILoadingTask,
                                public std::enable_shared_from_this<GameVersionUpdate> {
 public:
  // A task with its error callback registered.
  static std::shared_ptr<GameVersionUpdate> Create();
  ~GameVersionUpdate() override;

  void Start();
  // Stops the queue and every unsaved keyed routine, then Start.
  void Restart();
  void NetErrorCallback(NetError::ErrorCode errorCode);
  // Quits the application; it opens no address.
  void GoToAppDownloadUrl();
  // `size` in kilobytes: "512KB", "1.50M", "2.00G".
  static std::string formatSize(int64_t size);
  void finish();
  LoadingStep load() override;

 private:
  GameVersionUpdate() = default;

  LoadingStep step;
};
