/*
 * Reads a line's description, copies its state into clones and guards access to its points by
 * index. Described values go through the setters, except for the points, which replace the old
 * list one by one. The closing function enters LineRenderer and PlayableDirector in a component
 * registry.
 */
#include "platform/engine/render/line_renderer.h"

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/described_params.h"
#include "platform/engine/render/material_params.h"
#include "platform/engine/render/playable_director.h"

namespace Platform::Engine {

void LineRenderer::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"positions", "width", "enabled", "materials"});
  float width = GetWidth();
  ReadParam(params, "width", width);
  SetWidth(width);
  bool enabled = IsEnabled();
  ReadParam(params, "enabled", enabled);
  SetEnabled(enabled);
  if (params.contains("materials")) SetSharedMaterials(MaterialsFromParams(params["materials"]));
  // Without the key the present points stay, whereas an empty list removes them.
  if (!params.contains("positions")) return;
  const nlohmann::json& list = params["positions"];
  // Checked before the clear, so a value that is not a list leaves the points untouched.
  if (!list.is_array()) throw CommonLang::FormatException("positions: expected a list");
  mPositions.clear();
  for (const nlohmann::json& p : list) {
    // The size test must come before the indexing, since reading a const JSON array past its end
    // is undefined.
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
      throw CommonLang::FormatException("positions: expected [x, y, z]");
    mPositions.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
  }
}

void LineRenderer::CloneInto(Component& copy) const {
  Renderer::CloneInto(copy);
  auto& other = static_cast<LineRenderer&>(copy);
  other.mPositions = mPositions;
  other.mStartWidth = mStartWidth;
  other.mEndWidth = mEndWidth;
  other.mStartColor = mStartColor;
  other.mEndColor = mEndColor;
  other.mLoop = mLoop;
}

void LineRenderer::SetPositionCount(int32_t count) {
  // A negative count has to be caught before the cast, which would turn it into a huge size.
  mPositions.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

Vector3 LineRenderer::GetPosition(int32_t index) const noexcept {
  // Both bounds are tested as signed numbers before the cast, so -1 gives the zero vector and
  // never reaches the list.
  return index >= 0 && index < PositionCount() ? mPositions[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPosition(int32_t index, const Vector3& position) noexcept {
  if (index >= 0 && index < PositionCount()) mPositions[static_cast<size_t>(index)] = position;
}

void RegisterEffectRenderComponents(ComponentRegistry& registry) {
  registry.Register<LineRenderer, Renderer>("LineRenderer", "Engine.LineRenderer");
  registry.Register<PlayableDirector, Behaviour>("PlayableDirector", "Engine.PlayableDirector");
}

}  // namespace Platform::Engine
