#pragma once

// UploadingControl: the scene component that runs the older version task
// (GameVersionUpdate) from its first frame.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/component.h"

class GameVersionUpdate;

class UploadingControl : public Platform::Engine::Behaviour {
 public:
  std::shared_ptr<GameVersionUpdate> versionUpdate;

 protected:
  void Awake() override;
  void Start() override;
};
