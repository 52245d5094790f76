#pragma once

// Renderer: the component that draws an object with materials, and its
// kinds (sprite, mesh, skinned mesh, particle system). Only the state is
// kept.
//
// Materials: `sharedMaterials` are the slots as assigned, usually assets
// shared with other renderers. The first read of `materials` (and of
// `material`, for the first slot) gives this renderer its own copies
// (Material's copy constructor) of the slots it does not own yet, puts
// them in the slots and returns them; later reads return the same copies,
// so changes to them touch this renderer only. A material assigned
// afterwards is shared again until the next such read. Empty slots stay
// empty.
//
// Property block: values this renderer draws with over its materials,
// kept apart from them so the materials stay shared. GetPropertyBlock
// fills a block with a copy of the renderer's (empty when none was set),
// SetPropertyBlock replaces it with a copy of the one given.
//
// A copy made by Runtime::Instantiate takes the slots as they are (it
// points at the same materials, the original's own copies included, and
// owns none of them), the sorting and the enabled switch; its property
// block starts empty.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/material_property_block.h"

namespace Platform::Engine {

class Material;

using MaterialList = std::vector<std::shared_ptr<Material>>;

class Renderer : public Component {
 public:
  bool IsEnabled() const noexcept { return mEnabled; }
  void SetEnabled(bool enabled) noexcept { mEnabled = enabled; }

  const MaterialList& GetSharedMaterials() const noexcept { return mMaterials; }
  void SetSharedMaterials(MaterialList materials);
  // The first slot; null when there is none.
  std::shared_ptr<Material> GetSharedMaterial() const;
  // Puts `material` in the first slot (making one when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own materials, copied on first read (see above).
  const MaterialList& GetMaterials();
  void SetMaterials(MaterialList materials) { SetSharedMaterials(std::move(materials)); }
  // The first slot as this renderer's own copy; null when there is none.
  std::shared_ptr<Material> GetMaterial();
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  int32_t GetSortingOrder() const noexcept { return mSortingOrder; }
  void SetSortingOrder(int32_t order) noexcept { mSortingOrder = order; }
  const std::string& GetSortingLayerName() const noexcept { return mSortingLayerName; }
  void SetSortingLayerName(std::string name) { mSortingLayerName = std::move(name); }

  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = mPropertyBlock; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { mPropertyBlock = block; }
  // True iff the block set last holds any value.
  bool HasPropertyBlock() const noexcept { return !mPropertyBlock.IsEmpty(); }

 protected:
  Renderer() = default;
  void CloneInto(Component& copy) const override;

 private:
  // Makes slot `index` this renderer's own copy when it is not yet.
  void OwnSlot(size_t index);

  bool mEnabled = true;
  MaterialList mMaterials;
  std::vector<const Material*> mOwned;  // the copies this renderer made, still in its slots or not
  int32_t mSortingOrder = 0;
  std::string mSortingLayerName = "Default";
  MaterialPropertyBlock mPropertyBlock;
};

class SpriteRenderer final : public Renderer {
 public:
  // The sprite by name; empty for none.
  const std::string& GetSprite() const noexcept { return mSprite; }
  void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
  // Tints the sprite; white by default.
  const Color& GetColor() const noexcept { return mColor; }
  void SetColor(const Color& color) noexcept { mColor = color; }
  bool GetFlipX() const noexcept { return mFlipX; }
  void SetFlipX(bool flip) noexcept { mFlipX = flip; }
  bool GetFlipY() const noexcept { return mFlipY; }
  void SetFlipY(bool flip) noexcept { mFlipY = flip; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::string mSprite;
  Color mColor{1, 1, 1, 1};
  bool mFlipX = false;
  bool mFlipY = false;
};

class MeshRenderer final : public Renderer {};

class ParticleSystemRenderer final : public Renderer {};

// A mesh bent by bones; only the switch that keeps it updating while no
// camera sees it is kept (false by default).
class SkinnedMeshRenderer final : public Renderer {
 public:
  bool GetUpdateWhenOffscreen() const noexcept { return mUpdateWhenOffscreen; }
  void SetUpdateWhenOffscreen(bool update) noexcept { mUpdateWhenOffscreen = update; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  bool mUpdateWhenOffscreen = false;
};

}  // namespace Platform::Engine
