#pragma once

// ParticleMask: confines the particle and mesh effects under an object (a
// scroll view's content, a panel) to a rectangle. Their materials switch
// to the masked variant of their shader (the shader's name followed by
// "Mask") and get the rectangle's world corners as "_Area" (left, bottom,
// right, top). Every material switched is kept, and each clip writes the
// rectangle into all of them, those of earlier clips included.
//
// A particle system whose material already uses a masked shader is passed
// over, trail included.
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class Material;
class RectTransform;
class SceneObject;
}  // namespace Platform::Engine

class ParticleMask : public Platform::Engine::Behaviour {
 public:
  Platform::Engine::Handle<Platform::Engine::RectTransform> m_rectTrans;
  std::vector<std::shared_ptr<Platform::Engine::Material>> m_materialList;
  bool isStart = false;
  bool isEnable = false;
  bool isDelay = false;
  float delayTime = 0.5f;

  // Clips `obj`'s hierarchy (an effect added under the rectangle later).
  void AddNewItem(Platform::Engine::SceneObject& obj);
  void InitParticleMask(Platform::Engine::SceneObject& parent);
  // Clips the own object.
  void Delay();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void AddMaterial(const std::shared_ptr<Platform::Engine::Material>& material);
  void ClipLater();
};
