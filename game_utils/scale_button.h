#pragma once

// ScaleButton: the client's button that scales when pressed. Its core here
// is its gray look; the UI layer grows it.
//
// Threading: main thread only.

#include "platform/engine/render/selectable.h"

class ScaleButton : public Platform::Engine::Button {
 public:
  // Grays (`isGray`) or restores the button: every image on it and its
  // active descendants through Fun::SetImageGray (useGray set), then every
  // LangTextBase there through Fun::SetLangTextGray.
  void SetButtonGray(bool isGray);
};
