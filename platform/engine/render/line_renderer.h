#pragma once

// LineRenderer: a renderer drawing a polyline through its points. Only the
// state is kept: the points, the width and what Renderer keeps.
//
// Described params: "positions" (a list of [x, y, z]), "width", "enabled",
// and "materials" as material_params.h reads them.
//
// Threading: main thread only.

#include <vector>

#include "platform/engine/described_component.h"
#include "platform/engine/render/renderer.h"

namespace Platform::Engine {

class ComponentRegistry;

class LineRenderer final : public Renderer, public IDescribedComponent {
 public:
  const std::vector<Vector3>& GetPositions() const noexcept { return mPositions; }
  void SetPositions(std::vector<Vector3> positions) { mPositions = std::move(positions); }
  int32_t PositionCount() const noexcept { return static_cast<int32_t>(mPositions.size()); }
  // 1 by default.
  float GetWidth() const noexcept { return mWidth; }
  void SetWidth(float width) noexcept { mWidth = width; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::vector<Vector3> mPositions;
  float mWidth = 1;
};

// Registers LineRenderer ("Engine.LineRenderer") and PlayableDirector
// ("Engine.PlayableDirector").
void RegisterEffectRenderComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
