#include "platform/engine/render/graphic.h"

#include <cmath>
#include <utility>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

float ClampUnit(float value) noexcept {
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

std::shared_ptr<Material> Graphic::GetDefaultMaterial() const {
  // Shared by every graphic, as the engine's built-in one is.
  static const std::shared_ptr<Material> kDefault =
      std::make_shared<Material>(Shader::Find("UI/Default"), "Default UI Material");
  return kDefault;
}

RectTransform* Graphic::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
  return Canvas::Of(GetSceneObject());
}

int32_t Graphic::GetDrawSortingOrder() const {
  const Canvas* canvas = GetCanvas();
  return canvas != nullptr ? canvas->GetSortingCanvas().GetSortingOrder() : 0;
}

void Graphic::CloneInto(Component& copy) const {
  auto& other = static_cast<Graphic&>(copy);
  other.mColor = mColor;
  other.mMaterial = mMaterial;
  other.mRaycastTarget = mRaycastTarget;
}

void Image::SetFillAmount(float amount) noexcept {
  mFillAmount = ClampUnit(amount);
}

void Image::CloneInto(Component& copy) const {
  Graphic::CloneInto(copy);
  auto& other = static_cast<Image&>(copy);
  other.mSprite = mSprite;
  other.mType = mType;
  other.mFillAmount = mFillAmount;
}

}  // namespace Platform::Engine
