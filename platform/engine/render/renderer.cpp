/*
 * Manages a renderer's material slots and copies renderer settings into a clone. Slots start out
 * shared; GetMaterials and GetMaterial pass them through OwnSlot, which swaps in a private copy
 * and notes its address in mOwned. Assignments end in SetSharedMaterials, which keeps that list in
 * step with the slots.
 */
#include "platform/engine/render/renderer.h"

#include <algorithm>
#include <utility>

#include "platform/engine/render/material.h"

namespace Platform::Engine {

void Renderer::SetSharedMaterials(MaterialList materials) {
  mMaterials = std::move(materials);
  // Forget copies no slot holds any more, so a freed address is never
  // taken for one of ours.
  std::erase_if(mOwned, [this](const Material* owned) {
    return std::none_of(mMaterials.begin(), mMaterials.end(),
                        [owned](const std::shared_ptr<Material>& m) { return m.get() == owned; });
  });
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
  return mMaterials.empty() ? nullptr : mMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // Works on a copy of the list so that the change goes through SetSharedMaterials and mOwned is
  // pruned as well.
  MaterialList slots = mMaterials;
  if (slots.empty()) {
    slots.push_back(std::move(material));
  } else {
    slots.front() = std::move(material);
  }
  SetSharedMaterials(std::move(slots));
}

void Renderer::OwnSlot(size_t index) {
  std::shared_ptr<Material>& slot = mMaterials[index];
  if (slot == nullptr || std::find(mOwned.begin(), mOwned.end(), slot.get()) != mOwned.end())
    return;
  // Ownership is settled slot by slot: if two slots share one material, each ends up with a
  // separate copy.
  slot = std::make_shared<Material>(*slot);
  mOwned.push_back(slot.get());
}

const MaterialList& Renderer::GetMaterials() {
  for (size_t i = 0; i < mMaterials.size(); ++i) OwnSlot(i);
  return mMaterials;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (mMaterials.empty()) return nullptr;
  OwnSlot(0);
  return mMaterials.front();
}

// mOwned is left out, so the clone's first GetMaterials copies the slots again and its edits do
// not reach the original.
void Renderer::CloneInto(Component& copy) const {
  auto& other = static_cast<Renderer&>(copy);
  other.mEnabled = mEnabled;
  other.mMaterials = mMaterials;
  other.mSortingOrder = mSortingOrder;
  other.mSortingLayerName = mSortingLayerName;
}

void SpriteRenderer::CloneInto(Component& copy) const {
  Renderer::CloneInto(copy);
  auto& other = static_cast<SpriteRenderer&>(copy);
  other.mSprite = mSprite;
  other.mColor = mColor;
  other.mFlipX = mFlipX;
  other.mFlipY = mFlipY;
}

void SkinnedMeshRenderer::CloneInto(Component& copy) const {
  Renderer::CloneInto(copy);
  static_cast<SkinnedMeshRenderer&>(copy).mUpdateWhenOffscreen = mUpdateWhenOffscreen;
}

}  // namespace Platform::Engine
