#include "platform/assets/asset.h"

#include <atomic>

#include "platform/engine/render/material.h"
#include "platform/engine/scene_description.h"

namespace Platform::Assets {
namespace {

std::atomic<int32_t> gAssetLastInstanceId{0};

}  // namespace

const char* AssetKindName(AssetKind kind) noexcept {
  switch (kind) {
    case AssetKind::Any: return "Any";
    case AssetKind::Text: return "Text";
    case AssetKind::Texture: return "Texture";
    case AssetKind::Sprite: return "Sprite";
    case AssetKind::Material: return "Material";
    case AssetKind::Timeline: return "Timeline";
    case AssetKind::Template: return "Template";
    case AssetKind::SpriteFont: return "SpriteFont";
  }
  return "?";
}

Asset::Asset(std::string name, AssetKind kind)
    : mName(std::move(name)), mKind(kind), mInstanceId(gAssetLastInstanceId.fetch_sub(1) - 1) {}

std::vector<std::shared_ptr<Asset>> Texture::SubAssets() const { return {mSprites.begin(), mSprites.end()}; }

void Texture::MarkUnloaded() noexcept {
  Asset::MarkUnloaded();
  for (const auto& sprite : mSprites) sprite->MarkUnloaded();
}

MaterialAsset::MaterialAsset(std::shared_ptr<Engine::Material> material)
    : Asset(material->GetName(), AssetKind::Material), mMaterial(std::move(material)) {}

std::shared_ptr<MaterialAsset> MaterialAsset::Copy() const {
  return std::make_shared<MaterialAsset>(std::make_shared<Engine::Material>(*mMaterial));
}

Engine::Handle<Engine::SceneObject> ObjectTemplate::Instantiate(Engine::Runtime& runtime,
                                                                Engine::Transform* parent) const {
  return Engine::BuildObject(runtime, *mDescription, parent);
}

void SpriteFont::MarkUnloaded() noexcept {
  Asset::MarkUnloaded();
  for (const auto& glyph : mGlyphs) glyph->MarkUnloaded();
}

}  // namespace Platform::Assets
