#pragma once

// The bundle container: the bytes of one asset bundle, once any scrambling
// of its file is undone. All integers are little-endian; a text is a u16
// byte count and that many UTF-8 bytes.
//
//   magic     4 bytes, "TVAB"
//   count     u32, the number of entries
//   count entries, each:
//     name    text: a relative path ("UI/Icons/Star"), unique in the bundle
//     kind    u8: an AssetKind tag, 1 (Text) to 7 (SpriteFont)
//     length  u32, then that many payload bytes
//   nothing after the last entry.
//
// Payloads by kind (a count is u32):
//   Text        the bytes as they are
//   Texture     u32 width, u32 height, count, that many sprite names (texts);
//               with sprites the texture is an atlas and they its sub-assets
//   Sprite      the name (text) of the texture it is drawn on: the Texture
//               entry of that name, else a texture of that name that only the
//               bundle's sprites share
//   Material    shader name (text), count, that many (name text, f32 value)
//               with finite values
//   Timeline    u32 duration in milliseconds
//   Template    an object template document (scene_description.h)
//   SpriteFont  texture name (as for Sprite), count, that many glyph sprite
//               names (texts), glyph i drawn by the i-th
// Each payload is read exactly: a payload with bytes left over is damaged.
//
// Every length and count is checked against the bytes that remain before
// anything is allocated, and names are checked as confined paths, so
// damaged bytes end in one BundleFormatException that names the entry and
// the fault; they never crash or allocate more than they hold. Template
// documents are parsed when the asset is loaded, not here.
//
// Threading: any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/assets/asset.h"

namespace Platform::Assets {

inline constexpr std::string_view kBundleMagic = "TVAB";

// Damaged container bytes; the message starts "bundle container: ".
class BundleFormatException : public CommonLang::FormatException {
 public:
  explicit BundleFormatException(const std::string& what) : FormatException("bundle container: " + what) {}
  const char* KindName() const noexcept override { return "BundleFormatException"; }
};

// One entry, its payload decoded (the fields its kind uses).
struct BundleEntry {
  std::string name;
  AssetKind kind = AssetKind::Text;
  std::span<const uint8_t> payload;  // into the parsed bytes
  uint32_t width = 0;                // Texture
  uint32_t height = 0;               // Texture
  uint32_t durationMs = 0;           // Timeline
  std::string textureName;           // Sprite, SpriteFont
  std::string shaderName;            // Material
  std::vector<std::string> spriteNames;                   // Texture sprites, SpriteFont glyphs
  std::vector<std::pair<std::string, float>> properties;  // Material
};

// Parses `bytes`; the entries' payloads point into it. Throws
// BundleFormatException.
std::vector<BundleEntry> ParseBundleContainer(std::span<const uint8_t> bytes);

// Writes containers, for tests, fixtures and tools. Entries keep the order
// added. Throws CommonLang::ArgumentException for a text longer than a
// u16 count holds; names are not checked, so damaged bundles can be made.
class BundleBuilder {
 public:
  BundleBuilder& AddText(std::string_view name, std::string_view bytes);
  BundleBuilder& AddTexture(std::string_view name, uint32_t width, uint32_t height,
                            const std::vector<std::string>& sprites = {});
  BundleBuilder& AddSprite(std::string_view name, std::string_view texture);
  BundleBuilder& AddMaterial(std::string_view name, std::string_view shader,
                             const std::vector<std::pair<std::string, float>>& properties = {});
  BundleBuilder& AddTimeline(std::string_view name, uint32_t durationMs);
  BundleBuilder& AddTemplate(std::string_view name, std::string_view document);
  BundleBuilder& AddSpriteFont(std::string_view name, std::string_view texture,
                               const std::vector<std::string>& glyphs);
  // An entry with any tag and payload.
  BundleBuilder& AddRaw(std::string_view name, uint8_t tag, std::span<const uint8_t> payload);

  std::vector<uint8_t> Build() const;

 private:
  struct Pending {
    std::string name;
    uint8_t tag;
    std::vector<uint8_t> payload;
  };
  std::vector<Pending> mEntries;
};

}  // namespace Platform::Assets
