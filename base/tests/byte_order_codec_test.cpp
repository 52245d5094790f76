// LittleEdian, BigEdian and VLQEdian against the generator's bytes.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/io/big_edian.h"
#include "base/io/little_edian.h"
#include "base/io/memory_stream.h"
#include "base/io/vlq_edian.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

using CommonLang::testing::Golden;

using CommonLang::testing::BytesOf;

// Runs the same checks on both codecs, named by their golden prefix.
template <class Codec>
void CheckCodec(const std::string& p) {
  SCOPED_TRACE(p);
  // Stream form.
  MemoryStream ms;
  Codec::PutS32(ms, 258);
  EXPECT_EQ(BytesOf(ms), Golden(p + "_s32_258"));
  ms.SetLength(0);
  Codec::PutU16(ms, 0x1234);
  EXPECT_EQ(BytesOf(ms), Golden(p + "_u16_1234"));
  ms.SetLength(0);
  Codec::PutS64(ms, 0x0102030405060708);
  EXPECT_EQ(BytesOf(ms), Golden(p + "_s64_0102030405060708"));
  ms.SetLength(0);
  Codec::PutF32(ms, 1.0f);
  EXPECT_EQ(BytesOf(ms), Golden(p + "_f32_one"));
  ms.SetLength(0);
  Codec::PutUTF(ms, "hi");
  EXPECT_EQ(BytesOf(ms), Golden(p + "_utf_hi"));
  ms.SetLength(0);
  Codec::PutUTF(ms, Str());
  Codec::PutUTF(ms, Str::Empty());
  EXPECT_EQ(BytesOf(ms), (std::vector<uint8_t>{0, 0, 0, 0}));

  ms.SetLength(0);
  Codec::PutS32(ms, 258);
  Codec::PutU16(ms, 0x1234);
  Codec::PutS64(ms, 0x0102030405060708);
  Codec::PutF32(ms, 1.0f);
  Codec::PutF64(ms, -2.5);
  Codec::PutUTF(ms, "hi");
  Codec::PutUTF(ms, Str::Empty());
  Codec::PutBool(ms, true);
  Codec::PutS8(ms, -3);
  Codec::PutU32(ms, 0xFEDCBA98u);
  Codec::PutS16(ms, -2);
  Codec::PutU64(ms, ~0ull);
  ms.SetPosition(0);
  EXPECT_EQ(Codec::GetS32(ms), 258);
  EXPECT_EQ(Codec::GetU16(ms), 0x1234);
  EXPECT_EQ(Codec::GetS64(ms), 0x0102030405060708);
  EXPECT_EQ(Codec::GetF32(ms), 1.0f);
  EXPECT_EQ(Codec::GetF64(ms), -2.5);
  EXPECT_EQ(Codec::GetUTF(ms), "hi");
  EXPECT_TRUE(Codec::GetUTF(ms).IsNull());  // the count 0 reads as null
  EXPECT_TRUE(Codec::GetBool(ms));
  EXPECT_EQ(Codec::GetS8(ms), -3);
  EXPECT_EQ(Codec::GetU32(ms), 0xFEDCBA98u);
  EXPECT_EQ(Codec::GetS16(ms), -2);
  EXPECT_EQ(Codec::GetU64(ms), ~0ull);
  EXPECT_THROW(Codec::GetU8(ms), EndOfStreamException);

  // Array form: the position moves past every byte.
  std::vector<uint8_t> data(32);
  int32_t pos = 0;
  Codec::PutS32(data, pos, 258);
  EXPECT_EQ(pos, 4);
  Codec::PutUTF(data, pos, "hi");
  EXPECT_EQ(pos, 8);
  Codec::PutBytes(data, pos, Ref<ByteArray>(new ByteArray{1, 2, 3}));
  EXPECT_EQ(pos, 15);
  Codec::PutBytes(data, pos, nullptr);
  EXPECT_EQ(pos, 19);
  std::vector<uint8_t> expected = Golden(p + "_s32_258");
  for (const auto& part : {Golden(p + "_utf_hi"), Golden(p + "_bytes_123")})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 15), expected);

  pos = 0;
  EXPECT_EQ(Codec::GetS32(data, pos), 258);
  EXPECT_EQ(Codec::GetUTF(data, pos), "hi");
  // What PutBytes writes, GetBytes reads back.
  auto block = Codec::GetBytes(data, pos);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(block->begin(), block->end()), (std::vector<uint8_t>{1, 2, 3}));
  auto none = Codec::GetBytes(data, pos);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(pos, 19);
}

TEST(ByteOrderCodecTest, LittleEdianWritesLowByteFirst) {
  CheckCodec<LittleEdian>("le");
}

TEST(ByteOrderCodecTest, BigEdianWritesHighByteFirstButFloatsLowFirst) {
  CheckCodec<BigEdian>("be");
}

TEST(ByteOrderCodecTest, ArrayFormNeverPassesTheEnds) {
  std::vector<uint8_t> data(3);
  int32_t pos = 0;
  EXPECT_THROW(LittleEdian::PutS32(data, pos, 1), IndexOutOfRangeException);
  EXPECT_THROW(LittleEdian::GetS32(data, pos), IndexOutOfRangeException);
  EXPECT_EQ(pos, 0);
  pos = -1;
  EXPECT_THROW(LittleEdian::GetU8(data, pos), IndexOutOfRangeException);
  pos = 0;
  EXPECT_THROW(LittleEdian::PutUTF(data, pos, "ab"), IndexOutOfRangeException);
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0}));  // nothing touched

  // A count larger than the rest of the data, or negative.
  const std::vector<uint8_t> lying = {0xFF, 0x00, 0x00, 0x00, 1};
  pos = 0;
  EXPECT_THROW(LittleEdian::GetBytes(lying, pos), IndexOutOfRangeException);
  const std::vector<uint8_t> negative = {0xFF, 0xFF, 0xFF, 0xFF};
  pos = 0;
  EXPECT_THROW(LittleEdian::GetBytes(negative, pos), IndexOutOfRangeException);
  const std::vector<uint8_t> shortText = {5, 0, 'a'};
  pos = 0;
  EXPECT_THROW(LittleEdian::GetUTF(shortText, pos), IndexOutOfRangeException);

  std::vector<uint8_t> dst(4);
  const std::vector<uint8_t> src = {1, 2, 3};
  pos = 2;
  LittleEdian::Put(dst, pos, src, 1, 2);
  EXPECT_EQ(dst, (std::vector<uint8_t>{0, 0, 2, 3}));
  EXPECT_EQ(pos, 4);
  EXPECT_THROW(LittleEdian::Put(dst, pos, src, 0, 1), IndexOutOfRangeException);
  pos = 0;
  EXPECT_THROW(LittleEdian::Put(dst, pos, src, 2, 2), ArgumentException);
  std::vector<uint8_t> into(3);
  pos = 1;
  LittleEdian::Get(dst, pos, into, 0, 3);
  EXPECT_EQ(into, (std::vector<uint8_t>{0, 2, 3}));
  EXPECT_THROW(LittleEdian::Get(dst, pos, into, 0, 1), IndexOutOfRangeException);
}

TEST(ByteOrderCodecTest, TextUpTo65535BytesIsTakenAndMoreRefused) {
  MemoryStream ms;
  const std::string longest(65535, 'x');
  LittleEdian::PutUTF(ms, Str(longest));
  EXPECT_EQ(ms.Length(), 2 + 65535);
  ms.SetPosition(0);
  EXPECT_EQ(LittleEdian::GetUTF(ms), Str(longest));

  MemoryStream refused;
  try {
    BigEdian::PutUTF(refused, Str(longest + "y"));
    FAIL() << "no overflow";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "PutUTF overflow : " + longest + "y\nSize=65536");
  }
  EXPECT_EQ(refused.Length(), 0);
  std::vector<uint8_t> data(70000);
  int32_t pos = 0;
  EXPECT_THROW(LittleEdian::PutUTF(data, pos, Str(longest + "y")), IOException);
  EXPECT_EQ(pos, 0);
}

TEST(ByteOrderCodecTest, ArraysAndListsCarryAU16Count) {
  MemoryStream ms;
  LittleEdian::PutArray<int32_t>(ms, nullptr,
                                 [](Stream& s, const int32_t& v) { LittleEdian::PutS32(s, v); });
  auto array = Ref<Array<int32_t>>(new Array<int32_t>{5, -6});
  BigEdian::PutArray(ms, array, [](Stream& s, const int32_t& v) { BigEdian::PutS32(s, v); });
  auto list = Ref<List<Str>>(new List<Str>{Str("a"), Str("bc")});
  LittleEdian::PutList(ms, list, [](Stream& s, const Str& v) { LittleEdian::PutUTF(s, v); });
  EXPECT_EQ(BytesOf(ms), (std::vector<uint8_t>{0,    0, 0, 2, 0, 0,   0, 5, 0xFF, 0xFF, 0xFF,
                                               0xFA, 2, 0, 1, 0, 'a', 2, 0, 'b',  'c'}));
  ms.SetPosition(0);
  auto none = LittleEdian::GetArray<int32_t>(ms, [](Stream& s) { return LittleEdian::GetS32(s); });
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Length(), 0);
  auto back = BigEdian::GetArray<int32_t>(ms, [](Stream& s) { return BigEdian::GetS32(s); });
  EXPECT_EQ(std::vector<int32_t>(back->begin(), back->end()), (std::vector<int32_t>{5, -6}));
  auto texts = LittleEdian::GetList<Str>(ms, [](Stream& s) { return LittleEdian::GetUTF(s); });
  ASSERT_EQ(texts->Count(), 2);
  EXPECT_EQ((*texts)[1], "bc");

  MemoryStream refused;
  auto tooMany = New<Array<uint8_t>>(65536);
  try {
    LittleEdian::PutArray<uint8_t>(refused, tooMany,
                                   [](Stream& s, const uint8_t& v) { LittleEdian::PutU8(s, v); });
    FAIL() << "no overflow";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "PutArray overflow : " + tooMany->ToString().str() + "\nSize=65536");
  }
  EXPECT_EQ(refused.Length(), 0);
}

TEST(ByteOrderCodecTest, EnumsTakeTheirLowByte) {
  MemoryStream ms;
  LittleEdian::PutEnum8(ms, ToDyn(Small::Big));
  LittleEdian::PutEnum8(ms, ToDyn(Color::Minus));
  BigEdian::PutEnum8(ms, Color::Blue);
  EXPECT_THROW(LittleEdian::PutEnum8(ms, Dyn(int32_t{1})), InvalidCastException);
  EXPECT_EQ(BytesOf(ms), (std::vector<uint8_t>{200, 0xFF, 4}));
  ms.SetPosition(0);
  EXPECT_EQ(LittleEdian::GetEnum8<Small>(ms), Small::Big);
}

TEST(ByteOrderCodecTest, StreamFormReadsExactlyFromShortReads) {
  CommonLang::testing::TrickleStream trickle({0x12, 0x34, 0x56, 0x78, 3, 0, 'a', 'b', 'c', 1, 2});
  EXPECT_EQ(BigEdian::GetS32(trickle), 0x12345678);
  EXPECT_EQ(LittleEdian::GetUTF(trickle), "abc");
  try {
    LittleEdian::GetS32(trickle);
    FAIL() << "no end of stream";
  } catch (const IOException& e) {
    EXPECT_EQ(e.Message(), "EOF of stream");
  }
}

TEST(VLQEdianTest, WritesTheGeneratorsBytesAndReadsThemBack) {
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {0, "vlq_0"},
      {126, "vlq_126"},
      {127, "vlq_127"},
      {16382, "vlq_16382"},
      {16383, "vlq_16383"},
      {2097150, "vlq_2097150"},
      {2097151, "vlq_2097151"},
      {(1 << 28) - 1, "vlq_268435455"},
      {-1, "vlq_minus1"},
      {-128, "vlq_minus128"},
  };
  for (const auto& [value, golden] : cases) {
    SCOPED_TRACE(golden);
    std::vector<uint8_t> data(4);
    int32_t p = 0;
    VLQEdian::PutS32(data, p, value);
    data.resize(static_cast<size_t>(p));
    EXPECT_EQ(data, Golden(golden));
    int32_t q = 0;
    EXPECT_EQ(VLQEdian::GetS32(data, q), value);
    EXPECT_EQ(q, p);
  }
}

TEST(VLQEdianTest, RefusesValuesWithoutAFormInsteadOfTruncating) {
  std::vector<uint8_t> data(8);
  int32_t p = 0;
  EXPECT_THROW(VLQEdian::PutS32(data, p, 1 << 28), OverflowException);
  EXPECT_THROW(VLQEdian::PutS32(data, p, -129), OverflowException);
  EXPECT_THROW(VLQEdian::PutS32(data, p, std::numeric_limits<int32_t>::min()), OverflowException);
  EXPECT_EQ(p, 0);
  std::vector<uint8_t> small(1);
  EXPECT_THROW(VLQEdian::PutS32(small, p, 127), IndexOutOfRangeException);
  EXPECT_EQ(small[0], 0);
}

TEST(VLQEdianTest, ReadsASequenceAndTheNegativeFormOnlyAtTheEnd) {
  std::vector<uint8_t> data(16);
  int32_t p = 0;
  for (int32_t v : {127, 5, 2097151, 300}) VLQEdian::PutS32(data, p, v);
  VLQEdian::PutS32(data, p, -5);
  data.resize(static_cast<size_t>(p));
  int32_t q = 0;
  EXPECT_EQ(VLQEdian::GetS32(data, q), 127);
  EXPECT_EQ(VLQEdian::GetS32(data, q), 5);
  EXPECT_EQ(VLQEdian::GetS32(data, q), 2097151);
  EXPECT_EQ(VLQEdian::GetS32(data, q), 300);
  EXPECT_EQ(VLQEdian::GetS32(data, q), -5);
  EXPECT_THROW(VLQEdian::GetS32(data, q), IndexOutOfRangeException);

  // A continuation byte that runs off the data.
  const std::vector<uint8_t> cut = {0xFF, 0xFF};
  q = 0;
  EXPECT_THROW(VLQEdian::GetS32(cut, q), IndexOutOfRangeException);
  EXPECT_EQ(q, 0);
}

}  // namespace
}  // namespace CommonLangStreamTest
