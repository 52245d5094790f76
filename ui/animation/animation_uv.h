#pragma once

// AnimationUV: scrolls the main texture of the object's renderer at a
// constant speed, through the renderer's own material instance. The
// offset is written every frame, also when neither axis moves, and grows
// without bound (the texture repeats). The main texture's scale and
// offset live in the material's "_MainTex_ST" vector (scale in x and y,
// offset in z and w), as the engine keeps them.
//
// Params: "moveX", "moveY" (bools), "speedX", "speedY" (texture units a
// second).
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"

class AnimationUV : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  static constexpr const char* kMainTextureProperty = "_MainTex_ST";

  float offx = 0;  // the current texture offset
  float offy = 0;
  bool moveX = false;
  float speedX = 0.1f;
  bool moveY = false;
  float speedY = 0.1f;

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Start() override;
  void Update() override;
  void CloneInto(Platform::Engine::Component& copy) const override;
};
