// The bit array: word counts, bits at word edges, reads and writes outside
// the array, column-and-row addressing, the default value through Copy and
// Clear, and readers on several threads at once.

#include "game_utils/long_bit_array.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"

namespace {

// The indexes whose bit is set, by Foreach.
std::vector<int32_t> LongBitArraySetBits(const LongBitArray& bits) {
  std::vector<int32_t> set;
  int32_t expected = 0;
  bits.Foreach([&](int32_t index, bool value) {
    EXPECT_EQ(index, expected++);  // every index once, rising
    if (value) set.push_back(index);
  });
  EXPECT_EQ(expected, bits.TotalCount());
  return set;
}

TEST(LongBitArrayTest, WordCountIsTotalOver64PlusOne) {
  const struct {
    int32_t total;
    int32_t words;
  } rows[] = {{0, 1}, {1, 1}, {63, 1}, {64, 2}, {65, 2}, {127, 2}, {128, 3}, {1000, 16}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.total);
    const LongBitArray bits(row.total, 8);
    EXPECT_EQ(bits.WordCount(), row.words);
    EXPECT_EQ(bits.TotalCount(), row.total);
    EXPECT_EQ(bits.MaxCol(), 8);
    EXPECT_TRUE(LongBitArraySetBits(bits).empty());
  }
}

TEST(LongBitArrayTest, EmptyArrayCallsNothingAndReadsTrue) {
  const LongBitArray bits(0, 4);
  int calls = 0;
  bits.Foreach([&](int32_t, bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(bits.Item(0));
}

TEST(LongBitArrayTest, NegativeSizeIsRefused) {
  EXPECT_THROW(LongBitArray(-1, 4), CommonLang::ArgumentOutOfRangeException);
}

TEST(LongBitArrayTest, BitsAtWordEdgesAreIndependent) {
  LongBitArray bits(200, 10);
  for (const int32_t index : {0, 1, 62, 63, 64, 65, 127, 128, 191, 192, 199}) {
    SCOPED_TRACE(index);
    bits.SetItem(index, true);
    EXPECT_TRUE(bits.Item(index));
    EXPECT_EQ(LongBitArraySetBits(bits), std::vector<int32_t>{index});
    bits.SetItem(index, true);  // setting twice keeps it set
    EXPECT_TRUE(bits.Item(index));
    bits.SetItem(index, false);
    EXPECT_FALSE(bits.Item(index));
    EXPECT_TRUE(LongBitArraySetBits(bits).empty());
  }
}

TEST(LongBitArrayTest, ReadsOutsideAnswerTrueAndWritesThereDoNothing) {
  for (const int32_t total : {64, 65, 100}) {
    SCOPED_TRACE(total);
    LongBitArray bits(total, 10);
    for (const int32_t index : {-1, total, total + 1, -64, INT32_MIN, INT32_MAX}) {
      EXPECT_TRUE(bits.Item(index)) << index;
      bits.SetItem(index, true);
      bits.SetItem(index, false);
      bits.SetItem(index, true);
    }
    EXPECT_TRUE(LongBitArraySetBits(bits).empty());
    EXPECT_FALSE(bits.Item(total - 1));  // the last bit inside is a real bit
  }
}

TEST(LongBitArrayTest, ColumnAndRowCheckOnlyTheCombinedIndex) {
  LongBitArray bits(100, 10);
  bits.SetItem(9, true);
  EXPECT_TRUE(bits.Item(-1, 1));  // index 9, last cell of row 0
  EXPECT_TRUE(bits.Item(9, 0));
  EXPECT_FALSE(bits.Item(0, 1));
  EXPECT_TRUE(bits.Item(0, -1));  // index -10: outside
  EXPECT_TRUE(bits.Item(0, 10));  // index 100: outside
  EXPECT_FALSE(bits.Item(9, 9));  // index 99: inside, clear
  bits.SetItem(10, 0, true);      // column 10 lands on (0, 1)
  EXPECT_TRUE(bits.Item(0, 1));
  EXPECT_TRUE(bits.Item(10));
  bits.SetItem(3, -1, true);  // index -7: nothing
  bits.SetItem(0, 10, true);  // index 100: nothing
  EXPECT_EQ(LongBitArraySetBits(bits), (std::vector<int32_t>{9, 10}));
  // Products past 32 bits wrap instead of being undefined.
  EXPECT_TRUE(bits.Item(INT32_MAX, INT32_MAX));
  bits.SetItem(INT32_MAX, INT32_MAX, false);
  EXPECT_EQ(LongBitArraySetBits(bits), (std::vector<int32_t>{9, 10}));
}

TEST(LongBitArrayTest, DefaultTrueSetsEveryBitAndClearRestoresIt) {
  LongBitArray bits(70, 7, true);
  EXPECT_EQ(LongBitArraySetBits(bits).size(), 70u);
  bits.SetItem(0, false);
  bits.SetItem(63, false);
  bits.SetItem(69, false);
  EXPECT_EQ(LongBitArraySetBits(bits).size(), 67u);
  bits.Clear();
  EXPECT_EQ(LongBitArraySetBits(bits).size(), 70u);

  LongBitArray zero(70, 7, false);
  zero.SetItem(5, true);
  zero.Clear();
  EXPECT_TRUE(LongBitArraySetBits(zero).empty());
}

TEST(LongBitArrayTest, CopyKeepsBitsButNotTheDefault) {
  LongBitArray bits(130, 13, true);
  bits.SetItem(64, false);
  LongBitArray copy = bits.Copy();
  EXPECT_EQ(copy.TotalCount(), 130);
  EXPECT_EQ(copy.MaxCol(), 13);
  EXPECT_EQ(copy.WordCount(), 3);
  EXPECT_FALSE(copy.Item(64));
  EXPECT_EQ(LongBitArraySetBits(copy).size(), 129u);

  copy.SetItem(1, false);  // the copy owns its words
  EXPECT_TRUE(bits.Item(1));

  copy.Clear();  // made with defaultV false
  EXPECT_TRUE(LongBitArraySetBits(copy).empty());
  bits.Clear();
  EXPECT_EQ(LongBitArraySetBits(bits).size(), 130u);
}

// Readers share one array with no lock; each checks every bit against the
// pattern it was filled with, by index, by cell and through Foreach.
TEST(LongBitArrayTest, ConcurrentReadersSeeTheSameBits) {
  constexpr int32_t kCols = 37;
  constexpr int32_t kRows = 53;
  LongBitArray bits(kCols * kRows, kCols);
  const auto pattern = [](int32_t i) { return (i * 7919) % 5 < 2; };
  for (int32_t i = 0; i < kCols * kRows; ++i) bits.SetItem(i, pattern(i));

  std::atomic<int> mismatches{0};
  std::atomic<int> ready{0};
  constexpr int kReaders = 4;
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < kReaders) std::this_thread::yield();
      for (int round = 0; round < 50; ++round) {
        for (int32_t row = 0; row < kRows; ++row)
          for (int32_t col = 0; col < kCols; ++col) {
            const int32_t i = col + row * kCols;
            if (bits.Item(i) != pattern(i) || bits.Item(col, row) != pattern(i))
              mismatches.fetch_add(1);
          }
        bits.Foreach([&](int32_t i, bool v) {
          if (v != pattern(i)) mismatches.fetch_add(1);
        });
        if (!bits.Item(-1) || !bits.Item(kCols * kRows)) mismatches.fetch_add(1);
      }
    });
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
