/*
 * Checks that a null text and an empty one stay distinct, that lengths are counted in both bytes
 * and UTF-16 units, and that malformed UTF-8 or UTF-16 turns into U+FFFD.
 */
#include "base/lang/str.h"

#include <gtest/gtest.h>

#include "base/lang/utf.h"

namespace CommonLang {
namespace {

TEST(StrTest, NullAndEmptyDiffer) {
  Str null;
  Str empty("");
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.IsNullOrEmpty());
  EXPECT_TRUE(empty.IsNullOrEmpty());
  EXPECT_NE(null, empty);
  EXPECT_EQ(null, Str::Null());
  EXPECT_EQ(Str(static_cast<const char*>(nullptr)), null);
  // Null acts as empty text when joined, yet it sorts before the empty text.
  EXPECT_EQ(null + "a", Str("a"));
  EXPECT_LT(null, empty);
}

TEST(StrTest, CountsUtf16Units) {
  // h, e-acute (2 bytes), a smiling face outside the BMP (4 bytes, 2 units).
  const Str s("h\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(s.size(), 7u);
  // One unit each for h and e-acute and two for the face make 4, against 1 + 2 + 4 = 7 bytes.
  EXPECT_EQ(s.Length(), 4);
  EXPECT_EQ(s.ToUtf16(), std::u16string(u"h\u00E9\U0001F600"));
  EXPECT_EQ(Str::FromUtf16(s.ToUtf16()), s);
}

struct Utf8Case {
  const char* input;
  const char* sanitized;
};

TEST(UtfTest, ReplacesMalformedSequences) {
  const Utf8Case cases[] = {
      {"abc", "abc"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"a\xC3", "a\xEF\xBF\xBD"},                      // truncated two-byte form
      {"\xE2\x82", "\xEF\xBF\xBD"},                    // truncated three-byte form: one U+FFFD
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong: each byte replaced
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                // a real U+FFFD stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SanitizeUtf8(c.input), c.sanitized) << c.input;
    // Input counts as valid exactly when sanitizing leaves it unchanged, so each row checks both
    // functions, including the real U+FFFD.
    EXPECT_EQ(IsValidUtf8(c.input), std::string(c.input) == c.sanitized) << c.input;
  }
}

TEST(UtfTest, LoneSurrogateBecomesReplacement) {
  // 0xD800 is a high surrogate with no low one after it. It is cast from a number because a
  // literal may not name a surrogate.
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD800), u'b'};
  EXPECT_EQ(Utf16ToUtf8(lone), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace CommonLang
