#pragma once

// ClientUIMask: clips the particle effects below it to its rectangle. When
// it starts, and whenever its rectangle's size changes, it writes the
// rectangle's world corners into the shared material of every particle
// system below it: "_MinX"/"_MinY" from the first corner, "_MaxX"/"_MaxY"
// from the third. The engine's rectangular clip itself is the mask
// control's business; this component adds only the effect bounds.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

class ClientUIMask : public Platform::Engine::Behaviour {
 public:
  // Writes the bounds now.
  void ApplyBounds();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  Platform::Engine::Vector2 mSize{-1, -1};
};
