#include "base/ext/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

std::vector<uint8_t> Base64Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesTheRfcVectors) {
  const char* const vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                    {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(EncodeBase64(Base64Bytes(plain)), coded) << plain;
    EXPECT_EQ(DecodeBase64(coded, Base64Form::Canonical), Base64Bytes(plain)) << coded;
  }
}

TEST(Base64Test, TheTwoFormsDifferOnlyInBlanksAndStrayBits) {
  struct Row {
    const char* text;
    bool lenient, canonical;
  };
  const Row rows[] = {
      {"Zm9v\r\nYmFy", true, false},  // blanks
      {"Zh==", true, false},          // bits under the padding
      {"Zg=", false, false},          // not whole groups
      {"Z===", false, false},         // three '='
      {"Zg==Zg==", false, false},     // '=' inside
      {"Zm9*", false, false},         // outside the alphabet
  };
  for (const Row& r : rows) {
    const auto reads = [&](Base64Form form) {
      try {
        DecodeBase64(r.text, form);
        return true;
      } catch (const FormatException&) {
        return false;
      }
    };
    EXPECT_EQ(reads(Base64Form::Lenient), r.lenient) << r.text;
    EXPECT_EQ(reads(Base64Form::Canonical), r.canonical) << r.text;
  }
}

}  // namespace
}  // namespace CommonLang
