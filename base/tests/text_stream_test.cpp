// TextOutputStream and TextInputStream: one comma-ended field per
// primitive.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/io/text_input_stream.h"
#include "base/io/text_output_stream.h"
#include "base/math/bit_set.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/stream_records.h"

namespace CommonLangStreamTest {
namespace {

std::string GoldenText(std::string_view name) {
  const auto bytes = CommonLang::testing::Golden(name);
  return std::string(bytes.begin(), bytes.end());
}

TEST(TextStreamTest, WritesTheGeneratorsTextAndReadsItBack) {
  std::string text;
  TextOutputStream output(text, nullptr);
  output.PutS32(-5);
  output.PutUTF("a,b");
  output.PutBool(true);
  EXPECT_EQ(text, GoldenText("text_sample"));
  EXPECT_EQ(text, "-5,3,a,b,True,");

  TextInputStream input(text, nullptr);
  EXPECT_EQ(input.GetS32(), -5);
  EXPECT_EQ(input.GetUTF(), "a,b");
  EXPECT_TRUE(input.GetBool());
  EXPECT_EQ(input.GetNext(), "");  // past the end
}

TEST(TextStreamTest, TextLengthCountsUtf16Units) {
  std::string text;
  TextOutputStream output(text, nullptr);
  output.PutUTF("\u00e9\U0001F600");
  EXPECT_EQ(text, GoldenText("text_utf_astral"));
  TextInputStream input(text, nullptr);
  EXPECT_EQ(input.GetUTF(), "\u00e9\U0001F600");
}

TEST(TextStreamTest, NullAndEmptyTextBothReadAsEmpty) {
  std::string text;
  TextOutputStream output(text, nullptr);
  output.PutUTF(Str());
  output.PutUTF(Str::Empty());
  EXPECT_EQ(text, GoldenText("text_utf_null") + "0,,");
  TextInputStream input(text, nullptr);
  for (int i = 0; i < 2; ++i) {
    const Str s = input.GetUTF();
    EXPECT_FALSE(s.IsNull());
    EXPECT_EQ(s, "");
  }
}

TEST(TextStreamTest, BytesAreOneTextFieldOfDecimals) {
  std::string text;
  TextOutputStream output(text, nullptr);
  output.PutBytes(Ref<ByteArray>(new ByteArray{1, 2, 255}));
  EXPECT_EQ(text, GoldenText("text_bytes_1_2_255"));
  output.PutBytes(New<ByteArray>(0));
  output.PutBytes(nullptr);
  output.PutS32(8);
  EXPECT_EQ(text, "3,7,1,2,255,0,-1,8,");

  TextInputStream input(text, nullptr);
  auto three = input.GetBytes();
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(three->begin(), three->end()), (std::vector<uint8_t>{1, 2, 255}));
  auto empty = input.GetBytes();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Length(), 0);
  EXPECT_EQ(input.GetBytes(), nullptr);
  EXPECT_EQ(input.GetS32(), 8);  // the empty array left the next field unread
}

TEST(TextStreamTest, ByteFieldMustHoldAsManyValuesAsItsLength) {
  for (const char* bad : {"3,3,1,2,", "1,3,1,2,", "2,3,1,x,", "1,3,256,"}) {
    SCOPED_TRACE(bad);
    TextInputStream input(bad, nullptr);
    EXPECT_ANY_THROW(input.GetBytes());
  }
}

TEST(TextStreamTest, EveryPrimitiveRoundTrips) {
  std::string text;
  TextOutputStream output(text, nullptr);
  output.PutU8(255);
  output.PutS8(-128);
  output.PutU16(65535);
  output.PutS16(-32768);
  output.PutU32(4294967295u);
  output.PutS32(std::numeric_limits<int32_t>::min());
  output.PutU64(std::numeric_limits<uint64_t>::max());
  output.PutS64(std::numeric_limits<int64_t>::min());
  output.PutF32(0.1f);
  output.PutF32(1e20f);
  output.PutF32(-std::numeric_limits<float>::infinity());
  output.PutF64(1.0 / 3.0);
  output.PutF64(std::nan(""));
  output.PutUnicode(u'Z');
  output.PutBool(false);
  output.PutVS32(-64);  // derived operations go through the primitives
  BitSet16(-32768).WriteExternal(output);

  TextInputStream input(text, nullptr);
  EXPECT_EQ(input.GetU8(), 255);
  EXPECT_EQ(input.GetS8(), -128);
  EXPECT_EQ(input.GetU16(), 65535);
  EXPECT_EQ(input.GetS16(), -32768);
  EXPECT_EQ(input.GetU32(), 4294967295u);
  EXPECT_EQ(input.GetS32(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(input.GetU64(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(input.GetS64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(input.GetF32(), 0.1f);
  EXPECT_EQ(input.GetF32(), 1e20f);
  EXPECT_EQ(input.GetF32(), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(input.GetF64(), 1.0 / 3.0);
  EXPECT_TRUE(std::isnan(input.GetF64()));
  EXPECT_EQ(input.GetUnicode(), u'Z');
  EXPECT_FALSE(input.GetBool());
  EXPECT_EQ(input.GetVS32(), -64);
  BitSet16 bits;
  bits.ReadExternal(input);
  EXPECT_TRUE(bits.Get(15));
  EXPECT_EQ(input.GetNext(), "");
}

TEST(TextStreamTest, ParsesTheFieldFormsOfThePlatform) {
  TextInputStream input("1,0,tRuE, false ,+7, -8 ,1.5e3,.25,", nullptr);
  EXPECT_TRUE(input.GetBool());
  EXPECT_FALSE(input.GetBool());
  EXPECT_TRUE(input.GetBool());
  EXPECT_FALSE(input.GetBool());
  EXPECT_EQ(input.GetS32(), 7);
  EXPECT_EQ(input.GetS64(), -8);
  EXPECT_EQ(input.GetF64(), 1500.0);
  EXPECT_EQ(input.GetF32(), 0.25f);
}

TEST(TextStreamTest, BadFieldsFailWithParseErrors) {
  struct Bad {
    const char* text;
    std::function<void(TextInputStream&)> read;
    bool overflow;
  };
  const std::vector<Bad> cases = {
      {"yes,", [](auto& i) { i.GetBool(); }, false},
      {"", [](auto& i) { i.GetS32(); }, false},  // past the end: an empty field
      {"1x,", [](auto& i) { i.GetS32(); }, false},
      {"-,", [](auto& i) { i.GetS32(); }, false},
      {"2147483648,", [](auto& i) { i.GetS32(); }, true},
      {"-1,", [](auto& i) { i.GetU32(); }, true},
      {"256,", [](auto& i) { i.GetU8(); }, true},
      {"99999999999999999999,", [](auto& i) { i.GetU64(); }, true},
      {"1.5.5,", [](auto& i) { i.GetF64(); }, false},
      {",", [](auto& i) { i.GetF32(); }, false},
      {"ab,", [](auto& i) { i.GetUnicode(); }, false},
      {",", [](auto& i) { i.GetUnicode(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextInputStream input(c.text, nullptr);
    if (c.overflow) {
      EXPECT_THROW(c.read(input), OverflowException);
    } else {
      EXPECT_THROW(c.read(input), FormatException);
    }
  }
}

TEST(TextStreamTest, ShortTextFailsAtTheEnd) {
  TextInputStream input("5,abc", nullptr);
  EXPECT_THROW(input.GetUTF(), EndOfStreamException);
}

TEST(TextStreamTest, RawDataIsNotSupported) {
  std::string text;
  TextOutputStream output(text, nullptr);
  uint8_t raw[2] = {1, 2};
  EXPECT_THROW(output.PutRawData(raw), NotImplementedException);
  TextInputStream input("1,2,", nullptr);
  EXPECT_THROW(input.GetRawData(raw), NotImplementedException);
  EXPECT_EQ(text, "");
}

TEST(TextStreamTest, RecordsTravelWithTheirTypeId) {
  TestFactory factory;
  factory.Add(Sample::StaticType(), kSampleId);
  std::string text;
  TextOutputStream output(text, &factory);
  output.PutExt(New<Sample>(7, Str("u,v"), 1.5f, -3));
  EXPECT_EQ(text, "4660,7,3,u,v,1.5,7,0,");
  TextInputStream input(text, &factory);
  auto back = input.GetExt<Sample>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, "u,v");
  EXPECT_EQ(back->Delta, -3);
}

}  // namespace
}  // namespace CommonLangStreamTest
