/*
 * Decodes the script list in one forward pass. ParseBattleLuaList drives a ListReader, whose
 * cursor moves past each count, length and text, and puts each name and path through CheckKey
 * before the entry is kept. Refusals end in Fail, whose throw drops the entries gathered so far.
 */
#include "battle_flow/data/battle_lua_list.h"

#include <string_view>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "base/lang/utf.h"

namespace {

// Keeps a view, not a copy, so the bytes must outlive the reader.
class ListReader {
 public:
  explicit ListReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

  // Cannot wrap below zero, because mPos advances only after a check against this value.
  size_t Left() const noexcept { return mBytes.size() - mPos; }

  // Builds the value by shifts, so the host's byte order does not matter: 2C 01 00 00 gives 44 +
  // 256 = 300.
  int32_t ReadS32() {
    if (Left() < 4) Fail("the count is cut short");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{mBytes[mPos++]} << (8 * i);
    return static_cast<int32_t>(v);
  }

  // Each length byte adds its low 7 bits: AC 02 gives 44 + (2 << 7) = 300.
  std::string ReadText(std::string_view what) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift == 35) Fail(std::string("the length of a ") + std::string(what) + " has more than 5 bytes");
      if (Left() == 0) Fail(std::string("the length of a ") + std::string(what) + " is cut short");
      const uint8_t b = mBytes[mPos++];
      // In the fifth byte, mask 0x78 covers bits 31 to 34 of the length, so the result stays at or
      // below 0x7FFFFFFF. A set top bit passes here and is refused at shift 35.
      if (shift == 28 && (b & 0x78) != 0) Fail(std::string("the length of a ") + std::string(what) + " is out of range");
      length |= uint32_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Left())
      Fail(std::string("a ") + std::string(what) + " of " + std::to_string(length) + " bytes runs past the end");
    std::string text(reinterpret_cast<const char*>(mBytes.data() + mPos), length);
    mPos += length;
    return text;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    throw CommonLang::FormatException("battle script list: " + why + " (at byte " + std::to_string(mPos) + ")");
  }

 private:
  std::span<const uint8_t> mBytes;
  size_t mPos = 0;
};

// The reader already stands past the text, so the reported position is the text's end, not its
// start.
void CheckKey(const ListReader& reader, const std::string& text, std::string_view what) {
  if (!CommonLang::IsValidUtf8(text)) reader.Fail(std::string(what) + " is not UTF-8");
  try {
    CommonLang::CheckConfinedName(text, CommonLang::NameForm::Path, what, "the resource root");
  } catch (const CommonLang::ArgumentException& e) {
    reader.Fail(e.what());
  }
}

}  // namespace

std::vector<BattleLuaListEntry> ParseBattleLuaList(std::span<const uint8_t> bytes) {
  ListReader reader(bytes);
  const int32_t count = reader.ReadS32();
  if (count < 0) reader.Fail("negative count " + std::to_string(count));
  // Each pair takes two length bytes at least.
  if (static_cast<uint64_t>(count) * 2 > reader.Left())
    reader.Fail("count " + std::to_string(count) + " is more than the bytes left can hold");
  std::vector<BattleLuaListEntry> entries;
  // The check above bounds this allocation: with 10 bytes left, a count of 5 passes and 6 is
  // refused.
  entries.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    BattleLuaListEntry entry;
    entry.name = reader.ReadText("script name");
    CheckKey(reader, entry.name, "script name");
    entry.path = reader.ReadText("script path");
    CheckKey(reader, entry.path, "script path");
    entries.push_back(std::move(entry));
  }
  return entries;
}
