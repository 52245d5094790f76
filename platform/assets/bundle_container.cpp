/*
 * Reads and writes the binary form of a bundle. ParseBundleContainer walks the entries with a
 * bounds-checked ContainerReader and gives each payload a reader of its own, which
 * DecodeContainerPayload must use up exactly. BundleBuilder goes the other way: its Add functions
 * encode a payload and queue it through AddRaw, and Build writes the queue out. The field order in
 * an Add function and in the matching decode case must stay the same. Bad input to the parser ends
 * in BundleFormatException, and a text too long for the builder in ArgumentException.
 */
#include "platform/assets/bundle_container.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <set>

#include "base/files/confined_folder.h"

namespace Platform::Assets {
namespace {

// The smallest entry: an empty name, the tag and the payload length.
constexpr size_t kContainerMinEntryBytes = 2 + 1 + 4;

// Reads the container's integers and texts, refusing any read past the end.
class ContainerReader {
 public:
  explicit ContainerReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

  // Cannot wrap around, because Take is the only place that moves mPos and it never moves it past
  // the end.
  size_t Remaining() const noexcept { return mBytes.size() - mPos; }
  // Sets the prefix that Fail puts before its messages, naming the part being read.
  void SetWhere(std::string where) { mWhere = std::move(where); }

  // Returns a view, not a copy, so the result is valid only as long as the underlying bytes.
  // Comparing `count` with what remains, rather than adding it to mPos, keeps a huge count from
  // overflowing.
  std::span<const uint8_t> Take(size_t count, std::string_view what) {
    if (count > Remaining())
      Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, " + std::to_string(Remaining()) +
           " remain");
    const auto taken = mBytes.subspan(mPos, count);
    mPos += count;
    return taken;
  }
  uint8_t U8(std::string_view what) { return Take(1, what)[0]; }
  uint16_t U16(std::string_view what) {
    const auto b = Take(2, what);
    // Low byte first: the bytes 34 12 (hex) give 0x1234.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
  }
  uint32_t U32(std::string_view what) {
    const auto b = Take(4, what);
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
  }
  float F32(std::string_view what) { return std::bit_cast<float>(U32(what)); }
  std::string Text(std::string_view what) {
    const uint16_t length = U16(what);
    const auto b = Take(length, what);
    return std::string(b.begin(), b.end());
  }
  // A count of items of at least `itemBytes` each, checked against what
  // remains so no damaged count allocates.
  uint32_t Count(std::string_view what, size_t itemBytes) {
    // Dividing avoids the overflow that count times itemBytes could have. With 20 bytes left and
    // entries of at least 7, 20 / 7 is 2, so a count of 3 is refused. `itemBytes` must not be
    // zero.
    const uint32_t count = U32(what);
    if (count > Remaining() / itemBytes)
      Fail(std::string(what) + " " + std::to_string(count) + " exceeds what " + std::to_string(Remaining()) +
           " remaining bytes hold");
    return count;
  }
  // A count and that many texts.
  std::vector<std::string> Names(std::string_view countWhat, std::string_view nameWhat) {
    // The 2 is the size of an empty name, which is just its length field.
    std::vector<std::string> names(Count(countWhat, 2));
    for (std::string& name : names) name = Text(nameWhat);
    return names;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw BundleFormatException(mWhere.empty() ? what : mWhere + ": " + what);
  }

 private:
  std::span<const uint8_t> mBytes;
  size_t mPos = 0;
  std::string mWhere;
};

// Fills the fields that belong to the entry's kind; `in` must cover this entry's payload and
// nothing more.
void DecodeContainerPayload(BundleEntry& entry, ContainerReader& in) {
  switch (entry.kind) {
    case AssetKind::Text:
    case AssetKind::Template:
      // The caller has already stored the payload view; taking the rest only satisfies the
      // leftover check at the end.
      in.Take(in.Remaining(), "payload");
      break;
    case AssetKind::Texture: {
      entry.width = in.U32("width");
      entry.height = in.U32("height");
      entry.spriteNames = in.Names("sprite count", "sprite name");
      break;
    }
    case AssetKind::Sprite:
      entry.textureName = in.Text("texture name");
      break;
    case AssetKind::Material: {
      entry.shaderName = in.Text("shader name");
      // A property takes at least 6 bytes: the 2-byte length of its name and a 4-byte value.
      const uint32_t properties = in.Count("property count", 2 + 4);
      for (uint32_t i = 0; i < properties; ++i) {
        std::string name = in.Text("property name");
        const float value = in.F32("property value");
        // Any bit pattern can arrive as a float, so NaN and the infinities are stopped here before
        // they reach a material.
        if (!std::isfinite(value)) in.Fail("property '" + name + "' is not a finite number");
        entry.properties.emplace_back(std::move(name), value);
      }
      break;
    }
    case AssetKind::Timeline:
      entry.durationMs = in.U32("duration");
      break;
    case AssetKind::SpriteFont: {
      entry.textureName = in.Text("texture name");
      entry.spriteNames = in.Names("glyph count", "glyph sprite name");
      break;
    }
    case AssetKind::Any:
      break;  // refused before
  }
  // A payload longer than its fields is refused, not ignored, so a mismatch between writer and
  // reader shows up at once.
  if (in.Remaining() != 0) in.Fail("payload has " + std::to_string(in.Remaining()) + " bytes left over");
}

void PutContainerU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutContainerU32(std::vector<uint8_t>& out, uint32_t v) {
  // Low byte first, as U32 reads it: 0x00010203 is written as 03 02 01 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length field has 16 bits; a longer text would be written with a cut-off length and shift
// everything after it.
void CheckContainerText(std::string_view text) {
  if (text.size() > 0xFFFF)
    throw CommonLang::ArgumentException("a bundle text holds at most 65535 bytes, not " + std::to_string(text.size()));
}

void PutContainerText(std::vector<uint8_t>& out, std::string_view text) {
  CheckContainerText(text);
  PutContainerU16(out, static_cast<uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void PutContainerNames(std::vector<uint8_t>& out, const std::vector<std::string>& names) {
  PutContainerU32(out, static_cast<uint32_t>(names.size()));
  for (const std::string& name : names) PutContainerText(out, name);
}

}  // namespace

// The returned entries hold views into `bytes`, so the caller must keep that memory in place for
// as long as it uses them. A container with no entries is valid and gives an empty vector.
std::vector<BundleEntry> ParseBundleContainer(std::span<const uint8_t> bytes) {
  ContainerReader in(bytes);
  const auto magic = in.Take(kBundleMagic.size(), "magic");
  if (std::memcmp(magic.data(), kBundleMagic.data(), kBundleMagic.size()) != 0)
    in.Fail("the magic is not \"TVAB\"");
  const uint32_t count = in.Count("entry count", kContainerMinEntryBytes);
  std::vector<BundleEntry> entries;
  entries.reserve(count);
  std::set<std::string, std::less<>> names;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string index = "entry " + std::to_string(i);
    in.SetWhere(index);
    BundleEntry entry;
    entry.name = in.Text("name");
    // From here on errors can name the entry as well as its position.
    in.SetWhere(index + " ('" + entry.name + "')");
    try {
      CommonLang::CheckConfinedName(entry.name, CommonLang::NameForm::Path, "name", "the bundle");
    } catch (const CommonLang::PathRefusedException& e) {
      // Rethrown as BundleFormatException, the type AssetBundle::Make catches to turn a bad
      // container into null.
      in.Fail(e.what());
    }
    // AssetBundle's name index relies on this: with two entries of one name, the second could
    // never be loaded.
    if (!names.insert(entry.name).second) in.Fail("the name is used twice");
    const uint8_t tag = in.U8("kind");
    if (tag < static_cast<uint8_t>(AssetKind::Text) || tag > static_cast<uint8_t>(AssetKind::SpriteFont))
      in.Fail("unknown kind tag " + std::to_string(tag));
    entry.kind = static_cast<AssetKind>(tag);
    const uint32_t length = in.U32("payload length");
    entry.payload = in.Take(length, "payload");
    // A separate reader keeps a damaged length inside the payload from running on into the next
    // entry.
    ContainerReader payload(entry.payload);
    payload.SetWhere(index + " ('" + entry.name + "') " + AssetKindName(entry.kind));
    DecodeContainerPayload(entry, payload);
    entries.push_back(std::move(entry));
  }
  // Clears the prefix so that trailing bytes are not blamed on the last entry.
  in.SetWhere({});
  if (in.Remaining() != 0) in.Fail(std::to_string(in.Remaining()) + " bytes after the last entry");
  return entries;
}

// Copies the payload and checks only the length of the name. The tag, the form of the name and
// repeated names go through unchecked, so Build can produce a container that ParseBundleContainer
// refuses. A name that is too long throws before anything is queued.
BundleBuilder& BundleBuilder::AddRaw(std::string_view name, uint8_t tag, std::span<const uint8_t> payload) {
  CheckContainerText(name);
  mEntries.push_back({std::string(name), tag, {payload.begin(), payload.end()}});
  return *this;
}

BundleBuilder& BundleBuilder::AddText(std::string_view name, std::string_view bytes) {
  return AddRaw(name, static_cast<uint8_t>(AssetKind::Text),
                {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

BundleBuilder& BundleBuilder::AddTexture(std::string_view name, uint32_t width, uint32_t height,
                                         const std::vector<std::string>& sprites) {
  std::vector<uint8_t> payload;
  PutContainerU32(payload, width);
  PutContainerU32(payload, height);
  PutContainerNames(payload, sprites);
  return AddRaw(name, static_cast<uint8_t>(AssetKind::Texture), payload);
}

BundleBuilder& BundleBuilder::AddSprite(std::string_view name, std::string_view texture) {
  std::vector<uint8_t> payload;
  PutContainerText(payload, texture);
  return AddRaw(name, static_cast<uint8_t>(AssetKind::Sprite), payload);
}

BundleBuilder& BundleBuilder::AddMaterial(std::string_view name, std::string_view shader,
                                          const std::vector<std::pair<std::string, float>>& properties) {
  std::vector<uint8_t> payload;
  PutContainerText(payload, shader);
  PutContainerU32(payload, static_cast<uint32_t>(properties.size()));
  for (const auto& [property, value] : properties) {
    PutContainerText(payload, property);
    // The float's bits are stored unchanged, and F32 turns them back into the same value.
    PutContainerU32(payload, std::bit_cast<uint32_t>(value));
  }
  return AddRaw(name, static_cast<uint8_t>(AssetKind::Material), payload);
}

BundleBuilder& BundleBuilder::AddTimeline(std::string_view name, uint32_t durationMs) {
  std::vector<uint8_t> payload;
  PutContainerU32(payload, durationMs);
  return AddRaw(name, static_cast<uint8_t>(AssetKind::Timeline), payload);
}

BundleBuilder& BundleBuilder::AddTemplate(std::string_view name, std::string_view document) {
  return AddRaw(name, static_cast<uint8_t>(AssetKind::Template),
                {reinterpret_cast<const uint8_t*>(document.data()), document.size()});
}

BundleBuilder& BundleBuilder::AddSpriteFont(std::string_view name, std::string_view texture,
                                            const std::vector<std::string>& glyphs) {
  std::vector<uint8_t> payload;
  PutContainerText(payload, texture);
  PutContainerNames(payload, glyphs);
  return AddRaw(name, static_cast<uint8_t>(AssetKind::SpriteFont), payload);
}

// Leaves the queue as it is, so more entries can be added and Build called again. One text entry
// named "a" holding "hi" takes 14 bytes after the magic: 4 for the count, 3 for the name, 1 for
// the tag, 4 for the payload length and 2 for the payload.
std::vector<uint8_t> BundleBuilder::Build() const {
  std::vector<uint8_t> out(kBundleMagic.begin(), kBundleMagic.end());
  PutContainerU32(out, static_cast<uint32_t>(mEntries.size()));
  for (const Pending& entry : mEntries) {
    PutContainerText(out, entry.name);
    out.push_back(entry.tag);
    PutContainerU32(out, static_cast<uint32_t>(entry.payload.size()));
    out.insert(out.end(), entry.payload.begin(), entry.payload.end());
  }
  return out;
}

}  // namespace Platform::Assets
