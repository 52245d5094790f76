#include "base/math/bit_set.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/math/bit_mask.h"

namespace CommonLang {
namespace {

template <class Set>
void CheckSetAndClear(int width) {
  Set bits;
  EXPECT_EQ(bits.Mask(), 0);
  for (int i = 0; i < width; ++i) {
    bits.Set(i, true);
    bits.Set(i, true);  // twice is once
    EXPECT_TRUE(bits.Get(i)) << i;
  }
  EXPECT_EQ(bits.Mask(), static_cast<decltype(bits.Mask())>(-1));
  bits.Set(1, false);
  bits.Set(1, false);
  EXPECT_FALSE(bits.Get(1));
  EXPECT_TRUE(bits.Get(0));
  EXPECT_TRUE(bits.Get(2));
  const auto before = bits.Mask();
  // Indices outside the word are ignored.
  bits.Set(width, false);
  bits.Set(-1, false);
  EXPECT_EQ(bits.Mask(), before);
  EXPECT_FALSE(bits.Get(width));
  EXPECT_FALSE(bits.Get(-1));
}

TEST(BitSetTest, SetsAndClearsOneBitAtATime) {
  CheckSetAndClear<BitSet8>(8);
  CheckSetAndClear<BitSet16>(16);
  CheckSetAndClear<BitSet32>(32);
  CheckSetAndClear<BitSet64>(64);
}

TEST(BitSetTest, ValuesCopyAndCompareByWord) {
  BitSet32 a(0x21);
  BitSet32 b = a;
  b.Set(0, false);
  EXPECT_TRUE(a.Get(0));
  EXPECT_NE(a, b);
  b.SetMask(0x21);
  EXPECT_EQ(a, b);
}

TEST(BitSetTest, WideSetsRoundTripTheirTopBit) {
  MemoryStream ms;
  OutputStream output(&ms, nullptr);
  BitSet64 top;
  top.Set(63, true);
  top.WriteExternal(output);
  BitSet16 high;
  high.Set(15, true);
  high.WriteExternal(output);
  EXPECT_EQ(ms.Length(), 10);
  EXPECT_EQ(ms.Bytes()[7], 0x80);
  ms.SetPosition(0);
  InputStream input(&ms, nullptr);
  BitSet64 back64(5);
  back64.ReadExternal(input);
  EXPECT_EQ(back64, top);
  BitSet16 back16;
  back16.ReadExternal(input);
  EXPECT_EQ(back16.Mask(), -32768);
}

TEST(BitMaskTest, TestsAndChangesOneBitOfEachWidth) {
  EXPECT_TRUE(BitMask::BitGetMask(uint8_t{0x01}, 0));
  EXPECT_FALSE(BitMask::BitGetMask(uint8_t{0x01}, 1));
  uint8_t b = 0;
  BitMask::BitSetMask(b, 7, true);
  EXPECT_EQ(b, 0x80);
  int16_t s = 0;
  BitMask::BitSetMask(s, 15, true);
  EXPECT_EQ(s, -32768);
  int32_t i = -1;
  BitMask::BitSetMask(i, 31, false);
  EXPECT_EQ(i, 0x7FFFFFFF);
  int64_t l = 0;
  BitMask::BitSetMask(l, 63, true);
  EXPECT_TRUE(BitMask::BitGetMask(l, 63));
  EXPECT_FALSE(BitMask::BitGetMask(l, 64));
  BitMask::BitSetMask(l, 64, true);
  EXPECT_EQ(l, INT64_MIN);
  [[maybe_unused]] BitMask helper;
}

}  // namespace
}  // namespace CommonLang
