#pragma once

// The UI mask package: a mask that hides what lies under it outside its
// mask texture (within its object's rectangle), and the material modifier
// that a masked object carries so its materials take part. Headless: both
// only record their state.
//
// Also the few render records the masks and effects read that the engine
// keeps elsewhere: a particle system's trail renderer, and each sprite's
// outer texture rectangle.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Assets {
class Texture;
}

namespace Platform::Engine {

class ComponentRegistry;
class Material;

class UIMask final : public Behaviour {
 public:
  // The texture whose alpha shapes the mask; null for none.
  const std::shared_ptr<Assets::Texture>& GetMainTexture() const noexcept { return mMainTexture; }
  void SetMainTexture(std::shared_ptr<Assets::Texture> texture) { mMainTexture = std::move(texture); }
  // The rectangle it clips to: its object's RectTransform rectangle, zero
  // on an object that is no UI object.
  Rect GetClipRect() const;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::shared_ptr<Assets::Texture> mMainTexture;
};

class UIMaskMaterialModifier final : public Behaviour {};

// The trail drawn behind a particle system's particles, on its object: how
// long a point of it lasts (5 s by default), whether it adds points (on by
// default) and how often it was cleared.
class TrailRenderer final : public Renderer {
 public:
  float GetTime() const noexcept { return mTime; }
  void SetTime(float seconds) noexcept { mTime = seconds; }
  bool GetEmitting() const noexcept { return mEmitting; }
  void SetEmitting(bool emitting) noexcept { mEmitting = emitting; }
  // Drops the points drawn so far; counted.
  void Clear() noexcept { ++mClearCount; }
  int32_t ClearCount() const noexcept { return mClearCount; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  float mTime = 5;
  bool mEmitting = true;
  int32_t mClearCount = 0;
};

class SpriteUV {
 public:
  SpriteUV() = delete;

  // The sprite's rectangle on its texture as (x min, y min, x max, y max)
  // fractions; the whole texture, (0, 0, 1, 1), unless set.
  static Vector4 GetOuterUV(std::string_view sprite);
  static void SetOuterUV(std::string sprite, const Vector4& uv);
  static void Reset();
};

// Named texture properties of materials ("_Mask"), kept beside the
// materials: an entry lives as long as its material.
class MaterialTextures {
 public:
  MaterialTextures() = delete;

  // Null for a name never set or a null material.
  static std::shared_ptr<Assets::Texture> Get(const std::shared_ptr<Material>& material,
                                              std::string_view name);
  static void Set(const std::shared_ptr<Material>& material, std::string name,
                  std::shared_ptr<Assets::Texture> texture);
};

// Registers UIMask ("Engine.UIMask"), UIMaskMaterialModifier
// ("Engine.UIMaskMaterialModifier") and TrailRenderer
// ("Engine.TrailRenderer"); nothing for a type registered already.
void RegisterUiMaskPackageComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
