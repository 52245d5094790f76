#pragma once

// UIResLoading: the first load behind the progress panel, once the update
// has installed or downloaded something. It starts the boot's UI-resource
// load, shows each of its progress values on the panel with text 202, and
// ends the update driver when the load is done.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

class GameResUploading;

class UIResLoading : public std::enable_shared_from_this<UIResLoading> {
 public:
  explicit UIResLoading(std::weak_ptr<GameResUploading> owner) : mOwner(std::move(owner)) {}

  void Start();
  void UIResLoadingProgress(int32_t progress);
  void UIResLoadingCompleted();

 private:
  std::weak_ptr<GameResUploading> mOwner;
};
