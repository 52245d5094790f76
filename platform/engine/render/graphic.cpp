/*
 * Implements the state shared by UI graphics and what Image and RawImage add to it. Material
 * lookup falls back from the graphic's own to the virtual default, and canvas and sorting order
 * are looked up through Canvas at each call. Derived kinds extend parameter reading and cloning by
 * calling the base helpers first.
 */
#include "platform/engine/render/graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/described_params.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

float ClampUnit(float value) noexcept {
  // NaN needs its own test: it compares false with both bounds and would otherwise be returned
  // unchanged.
  if (std::isnan(value) || value < 0) return 0;
  return value > 1 ? 1 : value;
}

std::shared_ptr<Material> Graphic::GetMaterial() const {
  return mMaterial != nullptr ? mMaterial : GetDefaultMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  mMaterial = std::move(material);
  SetMaterialDirty();
}

// Built at the first call and then kept, so a change made to it through one graphic shows on each
// graphic that falls back to it.
std::shared_ptr<Material> Graphic::GetDefaultMaterial() const {
  // Shared by every graphic, as the engine's built-in one is.
  static const std::shared_ptr<Material> kDefault =
      std::make_shared<Material>(Shader::Find("UI/Default"), "Default UI Material");
  return kDefault;
}

RectTransform* Graphic::GetRectTransform() const {
  // The pointer form of dynamic_cast gives null for a plain Transform instead of throwing.
  return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
  return Canvas::Of(GetSceneObject());
}

int32_t Graphic::GetDrawSortingOrder() const {
  const Canvas* canvas = GetCanvas();
  return canvas != nullptr ? canvas->GetSortingCanvas().GetSortingOrder() : 0;
}

void Graphic::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"color", "raycastTarget"});
  ReadGraphicParams(params);
}

void Graphic::ReadGraphicParams(const nlohmann::json& params) {
  ReadParam(params, "raycastTarget", mRaycastTarget);
  const auto found = params.find("color");
  if (found == params.end()) return;
  const nlohmann::json& c = *found;
  const bool numbers = c.is_array() && (c.size() == 3 || c.size() == 4) &&
                       std::all_of(c.begin(), c.end(), [](const nlohmann::json& v) { return v.is_number(); });
  // Thrown before mColor is assigned, so a malformed colour leaves the old one in place.
  if (!numbers) throw CommonLang::FormatException("\"color\" must be an array of 3 or 4 numbers");
  // A three-number colour is opaque: [1, 0.5, 0] is stored with alpha 1.
  mColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f};
}

void Graphic::CloneInto(Component& copy) const {
  auto& other = static_cast<Graphic&>(copy);
  other.mColor = mColor;
  // Assigned directly because SetMaterial would raise the copy's dirty count.
  other.mMaterial = mMaterial;
  other.mRaycastTarget = mRaycastTarget;
}

void Image::SetFillAmount(float amount) noexcept {
  mFillAmount = ClampUnit(amount);
}

void Image::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"color", "raycastTarget", "sprite"});
  // Calls the shared reader and not Graphic::ApplyParams, whose list of known keys lacks "sprite".
  ReadGraphicParams(params);
  ReadParam(params, "sprite", mSprite);
}

void Image::CloneInto(Component& copy) const {
  Graphic::CloneInto(copy);
  auto& other = static_cast<Image&>(copy);
  other.mSprite = mSprite;
  other.mType = mType;
  other.mFillAmount = mFillAmount;
}

void RawImage::CloneInto(Component& copy) const {
  Graphic::CloneInto(copy);
  // Only the pointer is copied, so both graphics show the same RenderTexture.
  static_cast<RawImage&>(copy).mTexture = mTexture;
}

}  // namespace Platform::Engine
