/*
 * Exercises the colour, random, bit and text helpers of Fun, mainly at their edges. The colour
 * cache and the random generator are static state shared between tests, so the tests that depend
 * on them clear the cache or set the seed first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game_utils/fun.h"
#include "game_utils/list_int_pool.h"

namespace {

TEST(FunHelpersColorTest, ParsesWithAndWithoutHashAndCachesByExactText) {
  Fun::gameColor.clear();
  const Platform::Engine::Color expected{255.f / 255.f, 128.f / 255.f, 0.f, 1.f};
  // Four lookups use three distinct spellings, and the repeated "#FF8000" adds no entry, hence a
  // cache size of 3. Case and the hash are part of the key although the colour is the same.
  for (const char* text : {"#FF8000", "FF8000", "#ff8000", "#FF8000"}) {
    EXPECT_EQ(Fun::GetColor(text), expected) << text;
  }
  EXPECT_EQ(Fun::gameColor.size(), 3u);
  // With eight digits the last pair is alpha, so FF gives 1; six digits imply the same alpha.
  EXPECT_EQ(Fun::GetColor("#102030FF"), (Platform::Engine::Color{16 / 255.f, 32 / 255.f, 48 / 255.f, 1.f}));
}

TEST(FunHelpersColorTest, BadTextFailsAndCachesNothing) {
  Fun::gameColor.clear();
  for (const char* text : {"", "#FF80", "FF80G0", "#"}) {
    EXPECT_THROW(Fun::GetColor(text), CommonLang::FormatException) << text;
  }
  EXPECT_TRUE(Fun::gameColor.empty());
}

TEST(FunHelpersColorTest, TeamColoursStartAsGiven) {
  EXPECT_EQ(Fun::Color_Friendly, (Platform::Engine::Color{41 / 255.f, 150 / 255.f, 236 / 255.f, 1.f}));
  EXPECT_EQ(Fun::Color_Enemy, (Platform::Engine::Color{217 / 255.f, 54 / 255.f, 50 / 255.f, 1.f}));
}

TEST(FunHelpersRandomTest, RangesHold) {
  Fun::SetRandomSeed(7);
  for (int i = 0; i < 500; ++i) {
    // rand includes both ends, giving 1 to 6, while the two range calls below exclude the upper
    // bound: -3 to 1, and 10 to 11.
    const int32_t r = Fun::rand(6);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
    const int32_t n = Fun::RandomNex(-3, 2);
    EXPECT_GE(n, -3);
    EXPECT_LT(n, 2);
    const int32_t g = Fun::RandomRange(10, 12);
    EXPECT_GE(g, 10);
    EXPECT_LT(g, 12);
  }
  EXPECT_EQ(Fun::rand(1), 1);
  // Equal bounds leave an empty range, and the lower bound is returned.
  EXPECT_EQ(Fun::RandomNex(4, 4), 4);
}

TEST(FunHelpersRandomTest, CallsInOneInstantDiffer) {
  Fun::SetRandomSeed(11);
  std::set<int32_t> seen;
  for (int i = 0; i < 20; ++i) seen.insert(Fun::rand(1000000));
  // Tolerates a few chance repeats, yet fails if quick successive calls keep returning the same
  // number.
  EXPECT_GT(seen.size(), 15u);
}

TEST(FunHelpersRandomTest, SeedRepeatsTheDraws) {
  Fun::SetRandomSeed(3);
  const int32_t a = Fun::rand(1000000);
  Fun::SetRandomSeed(3);
  EXPECT_EQ(Fun::rand(1000000), a);
}

TEST(FunHelpersRandomTest, WeightedChoiceSkipsZeroWeights) {
  struct Case {
    std::vector<int32_t> weights;
    std::set<int32_t> allowed;
  };
  // Results are indexes into the weights. An empty list or a total of 0 falls back to index 0.
  const Case cases[] = {
      {{0, 5, 5}, {1, 2}}, {{}, {0}}, {{0, 0}, {0}}, {{0, 0, 3}, {2}}, {{1, 0, 1}, {0, 2}},
  };
  Fun::SetRandomSeed(5);
  for (const Case& c : cases) {
    std::set<int32_t> got;
    for (int i = 0; i < 200; ++i) got.insert(Fun::GetRandomByWeight(c.weights));
    // Set equality checks both ways: no forbidden index appears, and each allowed one turns up
    // within the 200 draws.
    EXPECT_EQ(got, c.allowed);
  }
}

TEST(FunHelpersBitTest, TestsAndSetsAtEdges) {
  EXPECT_TRUE(Fun::BitLong(int64_t{1} << 40, 40));
  // 40 modulo 32 is 8, so an index reduced as for a 32-bit value would wrongly report this bit as
  // set.
  EXPECT_FALSE(Fun::BitLong(int64_t{1} << 40, 8));
  EXPECT_TRUE(Fun::BitLong(INT64_MIN, 63));
  EXPECT_TRUE(Fun::BitULong(uint64_t{1} << 63, 63));
  EXPECT_TRUE(Fun::BitULong(1, 64));  // taken modulo 64
  EXPECT_TRUE(Fun::BitInt(-1, 31));
  EXPECT_FALSE(Fun::BitInt(INT32_MAX, 31));
  EXPECT_TRUE(Fun::BitInt(1, 32));  // taken modulo 32
  EXPECT_TRUE(Fun::BitUInt(0x80000000u, 31));
  EXPECT_TRUE(Fun::BitUInt(1, 0));

  // The type of the first argument picks the overload. The 64-bit result must be positive
  // 2147483648; a 32-bit shift widened afterwards would be negative.
  EXPECT_EQ(Fun::Bit(int64_t{0}, 31), int64_t{1} << 31);
  EXPECT_EQ(Fun::Bit(int64_t{0}, 63), INT64_MIN);
  EXPECT_EQ(Fun::Bit(uint64_t{0}, 63), uint64_t{1} << 63);
  EXPECT_EQ(Fun::Bit(int32_t{0}, 31), INT32_MIN);
  EXPECT_EQ(Fun::Bit(uint32_t{0}, 31), 0x80000000u);
  // 33 modulo 32 is 1, and 1 << 1 is 2.
  EXPECT_EQ(Fun::Bit(int32_t{0}, 33), 2);
  EXPECT_EQ(Fun::IntBit(4, 0), 5);
  EXPECT_EQ(Fun::BitRemove(5, 0), 4);
  // Bit 1 of 5 (binary 101) is already clear, so removal clears a bit and does not toggle it.
  EXPECT_EQ(Fun::BitRemove(5, 1), 5);
  EXPECT_EQ(Fun::BitRemove(-1, 31), INT32_MAX);
}

TEST(FunHelpersBitTest, ParseBitIntListsSetBitsAscending) {
  struct Case {
    int32_t value;
    std::vector<int32_t> bits;
  };
  // -2147483647 has the bit pattern 0x80000001, so the sign bit is listed as 31 after bit 0.
  const Case cases[] = {{-2147483647, {0, 31}}, {0, {}}, {6, {1, 2}}};
  for (const Case& c : cases) {
    auto list = Fun::ParseBitInt(c.value);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < list->Count(); ++i) got.push_back((*list)[i]);
    EXPECT_EQ(got, c.bits) << c.value;
    // Returned to the pool only after its values were copied into got, since a pooled list may be
    // reused.
    ListIntPool::Instance().Put(list);
  }
}

TEST(FunHelpersTextTest, LengthSplitAndReplace) {
  // The three escaped bytes and the "a" count as 4, one per byte. The literal is split because "a"
  // is a hex digit and would otherwise extend the last escape.
  EXPECT_EQ(Fun::GetStringLength("\xE4\xB8\xAD" "a"), 4);
  // Empty parts are kept, so n separators give n + 1 parts, and empty text gives one empty part.
  EXPECT_EQ(Fun::GetSplitStr("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Fun::GetSplitStr("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(Fun::GetSplitStr(",", ','), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Fun::GetReplaceStr("aXbXX", "X", "yy"), "ayybyyyy");
  // Matches are taken from the left without overlap: the first two letters become "b" and the last
  // "a" stays.
  EXPECT_EQ(Fun::GetReplaceStr("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Fun::GetReplaceStr("abc", "", "z"), "abc");
}

}  // namespace
