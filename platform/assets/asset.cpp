#include "platform/assets/asset.h"

#include <atomic>

#include "platform/engine/engine_log.h"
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

Texture::~Texture() = default;

std::vector<std::shared_ptr<Sprite>> Texture::Sprites() const {
  // Each pointer shares the texture's ownership, so no sprite outlives it
  // and no texture and sprite hold each other.
  const std::shared_ptr<const Asset> self = shared_from_this();
  std::vector<std::shared_ptr<Sprite>> sprites;
  sprites.reserve(mSprites.size());
  for (const auto& sprite : mSprites) sprites.emplace_back(std::const_pointer_cast<Asset>(self), sprite.get());
  return sprites;
}

std::vector<std::shared_ptr<Asset>> Texture::SubAssets() const {
  const auto sprites = Sprites();
  return {sprites.begin(), sprites.end()};
}

void Texture::AddSprite(std::string name) {
  auto self = std::static_pointer_cast<Texture>(shared_from_this());
  mSprites.push_back(std::unique_ptr<Sprite>(new Sprite(std::move(name), self, Sprite::AtlasPart{})));
}

void Texture::MarkUnloaded() noexcept {
  Asset::MarkUnloaded();
  for (const auto& sprite : mSprites) sprite->MarkUnloaded();
}

MaterialAsset::MaterialAsset(std::shared_ptr<Engine::Material> material)
    : Asset(material->GetName(), AssetKind::Material), mMaterial(std::move(material)) {}

std::shared_ptr<MaterialAsset> MaterialAsset::Copy() const {
  return std::make_shared<MaterialAsset>(std::make_shared<Engine::Material>(*mMaterial));
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string name, std::string_view document,
                                                      std::string_view shownAs) {
  try {
    return std::make_shared<ObjectTemplate>(
        std::move(name), std::make_shared<const Engine::ObjectDescription>(Engine::ParseObjectTemplate(document)));
  } catch (const Engine::SceneDescriptionException& e) {
    Engine::EngineLog::Error(std::string(shownAs) + " is malformed: " + e.what());
    return nullptr;
  }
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
