/*
 * Holds the cloning and registration of the mask and trail components, and two lookup tables for
 * sprite rectangles and material textures. Both tables are statics inside functions, built on
 * first use and shared by the whole process, so what is set under one runtime is seen under
 * another. Setters fill them; getters only look up, with a fallback for a missing entry.
 */
#include "platform/engine/render/ui_mask_package.h"

#include <functional>
#include <map>
#include <memory>

#include "platform/engine/component_registry.h"

namespace Platform::Engine {

namespace {

std::map<std::string, Vector4, std::less<>>& SpriteUVTable() {
  static std::map<std::string, Vector4, std::less<>> table;
  return table;
}

using MaterialTextureTable =
    std::map<std::weak_ptr<Material>, std::map<std::string, std::shared_ptr<Assets::Texture>, std::less<>>,
             std::owner_less<std::weak_ptr<Material>>>;

// Keys are weak and ordered by owner, so the table keeps no material alive and the order holds
// even after a material expires.
MaterialTextureTable& MaterialTextureTableOfProcess() {
  static MaterialTextureTable table;
  return table;
}

}  // namespace

std::shared_ptr<Assets::Texture> MaterialTextures::Get(const std::shared_ptr<Material>& material,
                                                       std::string_view name) {
  if (material == nullptr) return nullptr;
  const auto& table = MaterialTextureTableOfProcess();
  const auto entry = table.find(material);
  if (entry == table.end()) return nullptr;
  const auto found = entry->second.find(name);
  return found != entry->second.end() ? found->second : nullptr;
}

void MaterialTextures::Set(const std::shared_ptr<Material>& material, std::string name,
                           std::shared_ptr<Assets::Texture> texture) {
  if (material == nullptr) return;
  auto& table = MaterialTextureTableOfProcess();
  // Entries of expired materials are dropped here, on the next Set with a non-null material; until
  // then their textures stay referenced.
  std::erase_if(table, [](const auto& entry) { return entry.first.expired(); });
  table[material][std::move(name)] = std::move(texture);
}

// The copy shares the texture object with the original. The cast relies on `copy` being a UIMask.
void UIMask::CloneInto(Component& copy) const {
  static_cast<UIMask&>(copy).mMainTexture = mMainTexture;
}

Rect UIMask::GetClipRect() const {
  const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
  return rect != nullptr ? rect->GetRect() : Rect{};
}

// The clear count is not carried over; the time and the emitting flag are.
void TrailRenderer::CloneInto(Component& copy) const {
  Renderer::CloneInto(copy);
  auto& other = static_cast<TrailRenderer&>(copy);
  other.mTime = mTime;
  other.mEmitting = mEmitting;
}

Vector4 SpriteUV::GetOuterUV(std::string_view sprite) {
  const auto& table = SpriteUVTable();
  const auto found = table.find(sprite);
  return found != table.end() ? found->second : Vector4{0, 0, 1, 1};
}

void SpriteUV::SetOuterUV(std::string sprite, const Vector4& uv) { SpriteUVTable()[std::move(sprite)] = uv; }

void SpriteUV::Reset() { SpriteUVTable().clear(); }

void RegisterUiMaskPackageComponents(ComponentRegistry& registry) {
  // Each type is looked up first, so a second call with the same registry registers nothing again.
  if (registry.Of<UIMask>() == nullptr)
    registry.Register<UIMask, Behaviour>("UIMask", "Engine.UIMask");
  if (registry.Of<UIMaskMaterialModifier>() == nullptr)
    registry.Register<UIMaskMaterialModifier, Behaviour>("UIMaskMaterialModifier",
                                                         "Engine.UIMaskMaterialModifier");
  if (registry.Of<TrailRenderer>() == nullptr)
    registry.Register<TrailRenderer, Renderer>("TrailRenderer", "Engine.TrailRenderer");
}

}  // namespace Platform::Engine
