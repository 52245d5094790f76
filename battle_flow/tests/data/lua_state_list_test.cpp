// The list of battle data scripts read as outside bytes.
#include "battle_flow/data/battle_lua_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"

namespace {

using ListBytes = std::vector<uint8_t>;

// Low byte first, whatever the byte order of the host. A negative count is passed as its unsigned
// bit pattern, so 0xFFFFFFFF stands for -1.
ListBytes ListS32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Puts the length in front as seven bits per byte, low group first, with the high bit set while
// more bytes follow. The loop tests at its end, so an empty string still gets its one 0 byte. A
// length of 220 gives 0x5C with the flag, 0xDC, and then 0x01.
ListBytes ListText(const std::string& s) {
  ListBytes out;
  size_t n = s.size();
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out.push_back(b);
  } while (n != 0);
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

ListBytes ListCat(std::initializer_list<ListBytes> parts) {
  ListBytes out;
  for (const ListBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(LuaStateListTest, ReadsPairsInOrder) {
  const std::string longPath = "GameEditor/data/lua/" + std::string(200, 'p');  // a two-byte length
  // "9001" comes twice with different paths and both pairs must come back in place, so choosing
  // between duplicates is left to the caller. The 0xEE after the third pair lies beyond the count
  // and must not disturb the result.
  const ListBytes bytes = ListCat({ListS32(3), ListText("9001"), ListText("GameEditor/data/lua/Scene/9001"), ListText("技能"),
                           ListText(longPath), ListText("9001"), ListText("GameEditor/data/lua/again"), {0xEE}});
  const std::vector<BattleLuaListEntry> got = ParseBattleLuaList(bytes);
  const std::vector<BattleLuaListEntry> want = {
      {"9001", "GameEditor/data/lua/Scene/9001"}, {"技能", longPath}, {"9001", "GameEditor/data/lua/again"}};
  EXPECT_EQ(got, want);
  EXPECT_TRUE(ParseBattleLuaList(ListS32(0)).empty());
}

TEST(LuaStateListTest, RefusesWhatTheBytesCannotHold) {
  struct Case {
    const char* what;
    ListBytes bytes;
  };
  // The length rows sit around the s32 limit: FF FF FF FF 07 decodes to 0x7FFFFFFF, far more than
  // the bytes that follow, while 80 80 80 80 08 is 0x80000000 and no longer fits. 81 80 80 80 80
  // 00 is only 1, but spread over six bytes.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"truncated count", {1, 0, 0}},
      {"negative count", ListS32(0xFFFFFFFF)},
      {"count past the bytes", ListCat({ListS32(0x7FFFFFFF), ListText("a"), ListText("b")})},
      {"one pair short", ListCat({ListS32(2), ListText("a"), ListText("b")})},
      {"truncated name", ListCat({ListS32(1), {5, 'a', 'b'}, ListText("p")})},
      {"truncated path", ListCat({ListS32(1), ListText("a"), {9, 'p'}})},
      {"length cut short", ListCat({ListS32(1), {0x80}})},
      {"huge length", ListCat({ListS32(1), {0xFF, 0xFF, 0xFF, 0xFF, 0x07}, ListText("p")})},
      {"length over 5 bytes", ListCat({ListS32(1), {0x81, 0x80, 0x80, 0x80, 0x80, 0x00}, ListText("p")})},
      {"length past s32", ListCat({ListS32(1), {0x80, 0x80, 0x80, 0x80, 0x08}, ListText("p")})},
      {"empty name", ListCat({ListS32(1), ListText(""), ListText("p")})},
      {"parent segment", ListCat({ListS32(1), ListText("a"), ListText("GameEditor/../../etc/passwd")})},
      {"absolute path", ListCat({ListS32(1), ListText("a"), ListText("/etc/passwd")})},
      {"backslash", ListCat({ListS32(1), ListText("a\\b"), ListText("p")})},
      {"drive prefix", ListCat({ListS32(1), ListText("a"), ListText("C:/x")})},
      {"NUL", ListCat({ListS32(1), ListText(std::string("a\0b", 3)), ListText("p")})},
      {"not UTF-8", ListCat({ListS32(1), ListText("a\xff"), ListText("p")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(ParseBattleLuaList(c.bytes), CommonLang::FormatException);
  }
}

}  // namespace
