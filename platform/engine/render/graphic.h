#pragma once

// Graphic: a UI behaviour that draws inside its object's RectTransform
// (images, texts). It keeps its colour, its own material (none: it draws
// with its default material), whether pointer ray casts hit it, and how
// often it was asked to refresh its material.
//
// Image: a graphic showing a sprite (by name). Sprites carry no pixel size
// here, so SetNativeSize only counts the requests.
//
// The default material is one shared UI material for the whole process
// ("Default UI Material" on the shader "UI/Default"); a kind of graphic
// with a different default overrides GetDefaultMaterial.
//
// A description's params: "color" ([r, g, b] or [r, g, b, a], 0 to 1) and
// "raycastTarget"; an image also "sprite", a text "text" and "fontSize".
//
// A copy made by Runtime::Instantiate takes the colour, own material (the
// same object), ray cast switch and the kind's settings; its refresh
// and native-size counts start at zero.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

class Canvas;
class Material;
class RectTransform;
class RenderTexture;

class Graphic : public Behaviour, public IDescribedComponent {
 public:
  void ApplyParams(const nlohmann::json& params) override;

  // White by default.
  const Color& GetColor() const noexcept { return mColor; }
  void SetColor(const Color& color) noexcept { mColor = color; }

  // The own material, else the default one.
  std::shared_ptr<Material> GetMaterial() const;
  // Gives the graphic `material` as its own (null: back to the default)
  // and marks the material dirty.
  void SetMaterial(std::shared_ptr<Material> material);
  // True iff the graphic has a material of its own.
  bool HasOwnMaterial() const noexcept { return mMaterial != nullptr; }
  virtual std::shared_ptr<Material> GetDefaultMaterial() const;
  // The material the graphic draws with: GetMaterial (no mask or effect
  // changes it here).
  std::shared_ptr<Material> GetMaterialForRendering() const { return GetMaterial(); }

  bool GetRaycastTarget() const noexcept { return mRaycastTarget; }
  void SetRaycastTarget(bool target) noexcept { mRaycastTarget = target; }

  // Asks for the material to be sent again before the next draw; counted.
  void SetMaterialDirty() noexcept { ++mMaterialDirtyCount; }
  int32_t MaterialDirtyCount() const noexcept { return mMaterialDirtyCount; }

  // The object's RectTransform; null when the object is no UI object.
  RectTransform* GetRectTransform() const;
  // The nearest enabled canvas on the object or its ancestors; null for
  // none.
  Canvas* GetCanvas() const;
  // The sorting order the graphic draws with (Canvas::GetSortingCanvas of
  // its canvas); 0 without a canvas.
  int32_t GetDrawSortingOrder() const;

 protected:
  Graphic() = default;
  void CloneInto(Component& copy) const override;
  // Reads the graphic's own params; the caller has checked the keys.
  void ReadGraphicParams(const nlohmann::json& params);

 private:
  Color mColor{1, 1, 1, 1};
  std::shared_ptr<Material> mMaterial;
  bool mRaycastTarget = true;
  int32_t mMaterialDirtyCount = 0;
};

class Image : public Graphic {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  void ApplyParams(const nlohmann::json& params) override;

  // The sprite by name; empty for none.
  const std::string& GetSprite() const noexcept { return mSprite; }
  void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
  Type GetType() const noexcept { return mType; }
  void SetType(Type type) noexcept { mType = type; }
  // 0 to 1 (clamped; NaN gives 0); 1 by default.
  float GetFillAmount() const noexcept { return mFillAmount; }
  void SetFillAmount(float amount) noexcept;
  // Asks for the rectangle to take the sprite's own size; counted.
  void SetNativeSize() noexcept { ++mNativeSizeCount; }
  int32_t NativeSizeCount() const noexcept { return mNativeSizeCount; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::string mSprite;
  Type mType = Type::Simple;
  float mFillAmount = 1;
  int32_t mNativeSizeCount = 0;
};

// RawImage: a graphic that shows a whole texture, here an off-screen
// image a camera draws into.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<RenderTexture>& GetTexture() const noexcept { return mTexture; }
  void SetTexture(std::shared_ptr<RenderTexture> texture) noexcept { mTexture = std::move(texture); }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::shared_ptr<RenderTexture> mTexture;
};

// Returns `value` within 0 to 1; NaN gives 0.
float ClampUnit(float value) noexcept;

}  // namespace Platform::Engine
