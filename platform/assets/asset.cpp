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

namespace {

uint32_t AssetTextureChannel(float value, uint32_t top) noexcept {
  const float clamped = value > 0 ? (value < 1 ? value : 1.0f) : 0.0f;  // NaN reads as 0
  const float scaled = clamped * static_cast<float>(top) + 0.5f;
  const auto whole = static_cast<uint32_t>(scaled);
  return whole > top ? top : whole;
}

}  // namespace

void Texture::StorePixel(size_t index, const Engine::Color& color) {
  if (mPixels.empty()) mPixels.assign(static_cast<size_t>(mWidth) * mHeight * BytesPerPixel(), 0);
  uint8_t* at = mPixels.data() + index * BytesPerPixel();
  if (mFormat == TextureFormat::RGB565) {
    const uint32_t packed = AssetTextureChannel(color.r, 31) << 11 | AssetTextureChannel(color.g, 63) << 5 |
                            AssetTextureChannel(color.b, 31);
    at[0] = static_cast<uint8_t>(packed & 0xFF);
    at[1] = static_cast<uint8_t>(packed >> 8);
    return;
  }
  at[0] = static_cast<uint8_t>(AssetTextureChannel(color.r, 255));
  at[1] = static_cast<uint8_t>(AssetTextureChannel(color.g, 255));
  at[2] = static_cast<uint8_t>(AssetTextureChannel(color.b, 255));
  if (mFormat == TextureFormat::RGB24) return;
  at[3] = static_cast<uint8_t>(AssetTextureChannel(color.a, 255));
}

Engine::Color Texture::LoadPixel(size_t index) const noexcept {
  if (mPixels.empty())
    return mFormat == TextureFormat::RGBA32 ? Engine::Color{} : Engine::Color{0, 0, 0, 1};
  const uint8_t* at = mPixels.data() + index * BytesPerPixel();
  if (mFormat == TextureFormat::RGB565) {
    const uint32_t packed = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
    return {static_cast<float>(packed >> 11) / 31.0f, static_cast<float>(packed >> 5 & 63) / 63.0f,
            static_cast<float>(packed & 31) / 31.0f, 1.0f};
  }
  const float alpha = mFormat == TextureFormat::RGB24 ? 1.0f : at[3] / 255.0f;
  return {at[0] / 255.0f, at[1] / 255.0f, at[2] / 255.0f, alpha};
}

void Texture::SetPixel(int32_t x, int32_t y, const Engine::Color& color) {
  if (!Inside(x, y)) return;
  StorePixel(static_cast<size_t>(y) * mWidth + static_cast<size_t>(x), color);
}

Engine::Color Texture::GetPixel(int32_t x, int32_t y) const {
  if (!Inside(x, y)) return {};
  return LoadPixel(static_cast<size_t>(y) * mWidth + static_cast<size_t>(x));
}

void Texture::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                        const std::vector<Engine::Color>& colors) {
  if (blockWidth < 0 || blockHeight < 0 ||
      colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
    return;
  size_t next = 0;
  for (int32_t j = 0; j < blockHeight; ++j)
    for (int32_t i = 0; i < blockWidth; ++i) SetPixel(x + i, y + j, colors[next++]);
}

void Texture::SetPixels(const std::vector<Engine::Color>& colors) {
  if (colors.size() != static_cast<size_t>(mWidth) * mHeight) return;
  for (size_t i = 0; i < colors.size(); ++i) StorePixel(i, colors[i]);
}

std::vector<Engine::Color> Texture::GetPixels() const {
  const size_t count = static_cast<size_t>(mWidth) * mHeight;
  std::vector<Engine::Color> colors;
  colors.reserve(count);
  for (size_t i = 0; i < count; ++i) colors.push_back(LoadPixel(i));
  return colors;
}

Engine::Color Texture::Quantize(const Engine::Color& color) const noexcept {
  if (mFormat == TextureFormat::RGB565)
    return {static_cast<float>(AssetTextureChannel(color.r, 31)) / 31.0f,
            static_cast<float>(AssetTextureChannel(color.g, 63)) / 63.0f,
            static_cast<float>(AssetTextureChannel(color.b, 31)) / 31.0f, 1.0f};
  return {static_cast<float>(AssetTextureChannel(color.r, 255)) / 255.0f,
          static_cast<float>(AssetTextureChannel(color.g, 255)) / 255.0f,
          static_cast<float>(AssetTextureChannel(color.b, 255)) / 255.0f,
          mFormat == TextureFormat::RGB24 ? 1.0f : static_cast<float>(AssetTextureChannel(color.a, 255)) / 255.0f};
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
