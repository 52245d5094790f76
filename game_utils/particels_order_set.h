#pragma once

// ParticelsOrderSet: moves every renderer of an effect to a new sorting
// order while keeping their authored orders relative to one another (each
// renderer keeps its offset from BaseRendererOrder); it also sets their
// sorting layer, object layer, local scale and visibility.
//
// The renderers (of the object and its active descendants, in hierarchy
// order) are collected once, when the component first becomes live, so
// renderers added to the effect later are left out. SetSortingLayer,
// SetSortingOrder and SetLayer collect first when that has not happened;
// SetRenderScale and EnableRender then do nothing.
//
// A description's params: "BaseRendererOrder".
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Renderer;
class Transform;
}  // namespace Platform::Engine

class ParticelsOrderSet : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  // The transform's component, added when missing; null for no transform.
  static Platform::Engine::Handle<ParticelsOrderSet> AddParticelsOrderSet(
      Platform::Engine::Transform* transform);

  void ApplyParams(const nlohmann::json& params) override;

  // Makes `order` the reference of the offsets, taken from the renderers'
  // current orders.
  void SetBaseRenderOrder(int32_t order);
  void SetSortingLayer(const std::string& layerName);
  // Renderer i gets `order` + its offset (`order` alone past the offsets).
  void SetSortingOrder(int32_t order);
  void SetLayer(int32_t layer);
  // Leaves the component's own renderer alone.
  void SetRenderScale(float scaleX, float scaleY, float scaleZ);
  void EnableRender(bool enable);

  bool IsCollected() const noexcept { return mCollected; }

  int32_t BaseRendererOrder = 0;
  std::vector<Platform::Engine::Handle<Platform::Engine::Renderer>> allRenderers;
  std::vector<int32_t> orderPass;
  Platform::Engine::Handle<Platform::Engine::Renderer> baseRenderer;

 protected:
  void OnEnable() override;

 private:
  void CollectRenderers();

  bool mCollected = false;
};
