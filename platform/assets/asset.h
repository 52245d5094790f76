#pragma once

// The engine's assets: what a bundle or the built-in resources hand out.
// Every asset has a name and a kind, and an instance id unique in the
// process; asset ids are negative (-1, -2, ...) so they never meet the
// positive ids of scene objects. An asset stays usable while it is held,
// until it is unloaded (AssetBundle::Unload(true), BuiltinResources::
// UnloadAsset): it then reads as unloaded and a later load makes a new
// object. Loading one entry twice while it is loaded gives the same object.
//
// Kinds:
//  - TextAsset: a text and its bytes (the same bytes).
//  - Texture: a picture of a size and a pixel format, with pixels code can
//    paint; an atlas is a texture whose sprites are its sub-assets.
//  - Sprite: a named picture on a texture.
//  - MaterialAsset: an engine material; Copy makes a new instance.
//  - Timeline: a sequence of a duration.
//  - ObjectTemplate: an object template, built into a runtime on request.
//  - SpriteFont: a glyph table, glyph i drawn with sprite i (a sprite named
//    "A_5" is the character 5 of font key A).
//
// Threading: main thread only (ids may be read on any thread).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <utility>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
struct ObjectDescription;
class Material;
class Runtime;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace Platform::Assets {

// Also the kind tags of the bundle container (bundle_container.h); Any
// matches every kind in a load and is never stored.
enum class AssetKind : uint8_t {
  Any = 0,
  Text = 1,
  Texture = 2,
  Sprite = 3,
  Material = 4,
  Timeline = 5,
  Template = 6,
  SpriteFont = 7,
};

// "Text", "Texture", ...; "Any" for Any, "?" for a value outside the enum.
const char* AssetKindName(AssetKind kind) noexcept;
// True iff an asset of `kind` answers a load for `wanted`.
constexpr bool KindMatches(AssetKind kind, AssetKind wanted) noexcept {
  return wanted == AssetKind::Any || kind == wanted;
}

class Asset : public std::enable_shared_from_this<Asset> {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& GetName() const noexcept { return mName; }
  AssetKind Kind() const noexcept { return mKind; }
  int32_t GetInstanceID() const noexcept { return mInstanceId; }
  bool IsUnloaded() const noexcept { return mUnloaded; }
  // The assets that come with this one (an atlas texture's sprites).
  virtual std::vector<std::shared_ptr<Asset>> SubAssets() const { return {}; }

  // Marks this asset (and its sub-assets) unloaded. Engine side only.
  virtual void MarkUnloaded() noexcept { mUnloaded = true; }

 protected:
  Asset(std::string name, AssetKind kind);

 private:
  std::string mName;
  AssetKind mKind;
  int32_t mInstanceId;
  bool mUnloaded = false;
};

// Returns true iff `asset` is present and not unloaded.
inline bool IsAlive(const Asset* asset) noexcept { return asset != nullptr && !asset->IsUnloaded(); }

class TextAsset final : public Asset {
 public:
  TextAsset(std::string name, std::string bytes) : Asset(std::move(name), AssetKind::Text), mBytes(std::move(bytes)) {}
  // The bytes as UTF-8 text, as stored (no check, no conversion).
  const std::string& Text() const noexcept { return mBytes; }
  std::vector<uint8_t> Bytes() const { return {mBytes.begin(), mBytes.end()}; }

 private:
  std::string mBytes;
};

class Sprite;

// How a texture stores its pixels: 8 bits a channel with alpha, 8 bits a
// channel without alpha, or 5-6-5 bits of colour without alpha (formats
// without alpha read alpha 1).
enum class TextureFormat : uint8_t {
  RGB24 = 3,
  RGBA32 = 4,
  RGB565 = 7,
};

// An atlas's sprites are owned by their texture: a sprite handed out keeps
// its texture, and with it every sprite of the atlas, alive.
//
// Pixels: (x, y) with x to the right and y up from the bottom row, as the
// engine counts them; pixel lists run row by row from the bottom. Storage
// is made on the first write (a texture only read, such as a loaded atlas,
// holds none), and a pixel never written reads as zeros (black, with alpha
// 1 in RGB565 and RGB24). Writes are stored converted to the format (channels
// clamped to 0..1, rounded to nearest); Apply stands for the upload to the
// renderer and only counts.
class Texture final : public Asset {
 public:
  Texture(std::string name, uint32_t width, uint32_t height,
          TextureFormat format = TextureFormat::RGBA32, bool mipChain = false)
      : Asset(std::move(name), AssetKind::Texture),
        mWidth(width),
        mHeight(height),
        mFormat(format),
        mMipChain(mipChain) {}
  ~Texture() override;
  uint32_t Width() const noexcept { return mWidth; }
  uint32_t Height() const noexcept { return mHeight; }
  TextureFormat Format() const noexcept { return mFormat; }
  bool MipChain() const noexcept { return mMipChain; }

  // Writes one pixel; nothing outside the texture.
  void SetPixel(int32_t x, int32_t y, const Engine::Color& color);
  // Reads one pixel as stored; zeros outside the texture.
  Engine::Color GetPixel(int32_t x, int32_t y) const;
  // Writes the block of `blockWidth` x `blockHeight` pixels whose lower
  // left corner is (x, y) from `colors` (row by row); pixels of the block
  // outside the texture are skipped. Nothing unless `colors` holds exactly
  // the block's pixels.
  void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                 const std::vector<Engine::Color>& colors);
  // Writes the whole texture; nothing unless `colors` holds Width() x
  // Height() pixels.
  void SetPixels(const std::vector<Engine::Color>& colors);
  // Every pixel as stored, row by row from the bottom.
  std::vector<Engine::Color> GetPixels() const;
  // `color` as this texture's format stores it.
  Engine::Color Quantize(const Engine::Color& color) const noexcept;
  // Counts an upload of the pixels written so far.
  void Apply() noexcept { ++mApplyCount; }
  int32_t ApplyCount() const noexcept { return mApplyCount; }
  // True iff a pixel has been written.
  bool HasPixelData() const noexcept { return !mPixels.empty(); }

  // The atlas sprites, in stored order (none for a plain texture).
  // REQUIRES: this texture is held by a std::shared_ptr.
  std::vector<std::shared_ptr<Sprite>> Sprites() const;
  std::vector<std::shared_ptr<Asset>> SubAssets() const override;
  void MarkUnloaded() noexcept override;

  // Engine side: adds an atlas sprite named `name`.
  // REQUIRES: this texture is held by a std::shared_ptr.
  void AddSprite(std::string name);

 private:
  bool Inside(int32_t x, int32_t y) const noexcept {
    return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < mWidth && static_cast<uint32_t>(y) < mHeight;
  }
  size_t BytesPerPixel() const noexcept {
    return mFormat == TextureFormat::RGB565 ? 2 : mFormat == TextureFormat::RGB24 ? 3 : 4;
  }
  void StorePixel(size_t index, const Engine::Color& color);
  Engine::Color LoadPixel(size_t index) const noexcept;

  uint32_t mWidth;
  uint32_t mHeight;
  TextureFormat mFormat;
  bool mMipChain;
  std::vector<uint8_t> mPixels;  // empty until the first write
  int32_t mApplyCount = 0;
  std::vector<std::unique_ptr<Sprite>> mSprites;
};

class Sprite final : public Asset {
 public:
  // A sprite that keeps `texture` (not null) alive.
  Sprite(std::string name, std::shared_ptr<Texture> texture)
      : Asset(std::move(name), AssetKind::Sprite), mTexture(texture), mKeep(std::move(texture)) {}
  // Never null while the sprite is held through a pointer the engine gave.
  std::shared_ptr<Texture> GetTexture() const { return mTexture.lock(); }

 private:
  friend class Texture;
  struct AtlasPart {};
  // An atlas sprite: its texture owns it.
  Sprite(std::string name, std::weak_ptr<Texture> texture, AtlasPart)
      : Asset(std::move(name), AssetKind::Sprite), mTexture(std::move(texture)) {}

  std::weak_ptr<Texture> mTexture;
  std::shared_ptr<Texture> mKeep;  // null for an atlas sprite
};

class MaterialAsset final : public Asset {
 public:
  // REQUIRES: `material` is not null; the asset takes the material's name.
  explicit MaterialAsset(std::shared_ptr<Engine::Material> material);
  const std::shared_ptr<Engine::Material>& GetMaterial() const noexcept { return mMaterial; }
  // Returns a new instance: the same name, shader and properties, its own
  // id, and changes to it never reach this one.
  std::shared_ptr<MaterialAsset> Copy() const;

 private:
  std::shared_ptr<Engine::Material> mMaterial;
};

class Timeline final : public Asset {
 public:
  Timeline(std::string name, uint32_t durationMs)
      : Asset(std::move(name), AssetKind::Timeline), mDurationMs(durationMs) {}
  uint32_t DurationMs() const noexcept { return mDurationMs; }

 private:
  uint32_t mDurationMs;
};

class ObjectTemplate final : public Asset {
 public:
  // REQUIRES: `description` is not null.
  ObjectTemplate(std::string name, std::shared_ptr<const Engine::ObjectDescription> description)
      : Asset(std::move(name), AssetKind::Template), mDescription(std::move(description)) {}
  // The template a JSON document describes; null, with one error line
  // naming `shownAs`, when the document is malformed.
  static std::shared_ptr<ObjectTemplate> Parse(std::string name, std::string_view document,
                                               std::string_view shownAs);
  const Engine::ObjectDescription& Description() const noexcept { return *mDescription; }
  // Builds a new object from the template under `parent` (a root for null);
  // throws as Engine::BuildObject does.
  Engine::Handle<Engine::SceneObject> Instantiate(Engine::Runtime& runtime,
                                                  Engine::Transform* parent = nullptr) const;

 private:
  std::shared_ptr<const Engine::ObjectDescription> mDescription;
};

class SpriteFont final : public Asset {
 public:
  SpriteFont(std::string name, std::vector<std::shared_ptr<Sprite>> glyphs)
      : Asset(std::move(name), AssetKind::SpriteFont), mGlyphs(std::move(glyphs)) {}
  // Glyph i's sprite is GlyphSprites()[i].
  const std::vector<std::shared_ptr<Sprite>>& GlyphSprites() const noexcept { return mGlyphs; }
  void MarkUnloaded() noexcept override;

 private:
  std::vector<std::shared_ptr<Sprite>> mGlyphs;
};

}  // namespace Platform::Assets
