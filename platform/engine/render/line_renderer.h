#pragma once

// LineRenderer: a renderer drawing a polyline through its points, in world
// space, closed back to the first point when it loops. Only the state is
// kept: the points, the widths and colours at the two ends, the loop
// switch and what Renderer keeps. Widths default to 1, colours to white.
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
  // Keeps the first `count` points, adding points at the origin; a
  // negative count empties the line.
  void SetPositionCount(int32_t count);
  // Zero outside 0 <= index < PositionCount(); setting there does nothing.
  Vector3 GetPosition(int32_t index) const noexcept;
  void SetPosition(int32_t index, const Vector3& position) noexcept;

  float GetStartWidth() const noexcept { return mStartWidth; }
  void SetStartWidth(float width) noexcept { mStartWidth = width; }
  float GetEndWidth() const noexcept { return mEndWidth; }
  void SetEndWidth(float width) noexcept { mEndWidth = width; }
  // The start width; setting gives both ends the width.
  float GetWidth() const noexcept { return mStartWidth; }
  void SetWidth(float width) noexcept { mStartWidth = mEndWidth = width; }
  const Color& GetStartColor() const noexcept { return mStartColor; }
  void SetStartColor(const Color& color) noexcept { mStartColor = color; }
  const Color& GetEndColor() const noexcept { return mEndColor; }
  void SetEndColor(const Color& color) noexcept { mEndColor = color; }
  bool GetLoop() const noexcept { return mLoop; }
  void SetLoop(bool loop) noexcept { mLoop = loop; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::vector<Vector3> mPositions;
  float mStartWidth = 1;
  float mEndWidth = 1;
  Color mStartColor{1, 1, 1, 1};
  Color mEndColor{1, 1, 1, 1};
  bool mLoop = false;
};

// Registers LineRenderer ("Engine.LineRenderer") and PlayableDirector
// ("Engine.PlayableDirector").
void RegisterEffectRenderComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
