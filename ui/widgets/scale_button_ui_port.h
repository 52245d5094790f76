#pragma once

// ScaleButtonUiPort: the UI framework's side of ScaleButtonPort. A release
// clears UIManager::OnOpening, the UI camera is the form manager's, and a
// button's style component is its ButtonStyleHelper.
//
// Threading: main thread only.

#include "game_utils/ports/scale_button_port.h"

class ScaleButtonUiPort final : public ScaleButtonPort {
 public:
  void ClearOnOpening() override;
  const Platform::Engine::Camera* UICamera() override;
  Platform::Engine::Handle<Platform::Engine::Behaviour> FindStyleHelper(
      Platform::Engine::SceneObject& object) override;
  void SetButtonImageGray(Platform::Engine::Behaviour& styleHelper, bool isGray,
                          Platform::Engine::Image* btnImg) override;
};
