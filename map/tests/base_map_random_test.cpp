// Golden draws from testdata/gen/subtractive_random.py, written from the
// draw rule and the generator's description alone.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "map/tests/test_map.h"
#include "tolvane_paths.h"

namespace {

using MapLogicTesting::TestMap;

// Collects the rows whose first word is kind, with that word left out, so row[0] is the first
// number after it. A file that can't be opened yields no rows, which is why the callers assert on
// the row count before indexing.
std::vector<std::vector<int64_t>> SeedStepRows(const std::string& kind) {
  std::ifstream in(std::string(TOLVANE_TESTDATA) + "/map_logic/seed_step_random.txt");
  std::vector<std::vector<int64_t>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string head;
    cells >> head;
    if (head != kind) continue;
    std::vector<int64_t> row;
    for (int64_t v; cells >> v;) row.push_back(v);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The start must agree with both the literals and the golden row. The two draws depend on their
// order, since a draw from a non-empty range moves the seed.
TEST(BaseMapRandomTest, InitMapGivesTheFixedStart) {
  const auto rows = SeedStepRows("start");
  ASSERT_EQ(rows.size(), 1u);
  TestMap map;
  map.InitMap();
  EXPECT_EQ(map.GetRandomSeed(), 888962161);
  EXPECT_EQ(map.GetRandomStep(), 2161);
  EXPECT_EQ(map.GetRandomSeed(), rows[0][0]);
  EXPECT_EQ(map.GetRandomStep(), rows[0][1]);
  EXPECT_EQ(map.RandomRange(0, 100), 61);
  EXPECT_EQ(map.RandomRange(0, 100), 0);
}

TEST(BaseMapRandomTest, DrawsFromTheStartMatchTheGoldenRows) {
  const auto rows = SeedStepRows("draws");
  ASSERT_FALSE(rows.empty());
  // A row holds the lower end, the upper end, then the expected draws in order. A new map per row
  // restarts the sequence; i - 1 numbers the draws from 1 in messages.
  for (const auto& row : rows) {
    TestMap map;
    map.InitMap();
    const auto lo = static_cast<int32_t>(row[0]);
    const auto hi = static_cast<int32_t>(row[1]);
    for (size_t i = 2; i < row.size(); ++i) EXPECT_EQ(map.RandomRange(lo, hi), row[i]) << lo << ".." << hi << " #" << i - 1;
  }
}

// An empty or reversed range uses up no draw, so later draws are not shifted.
TEST(BaseMapRandomTest, EmptyRangesReturnTheirLowerEndAndKeepTheSeed) {
  TestMap map;
  map.InitMap();
  EXPECT_EQ(map.RandomRange(5, 5), 5);
  EXPECT_EQ(map.RandomRange(7, 3), 7);
  EXPECT_EQ(map.GetRandomSeed(), 888962161);
  EXPECT_EQ(map.GetRandomStep(), 2161);
}

TEST(BaseMapRandomTest, ReseedsFallWhereTheGoldenRowsSay) {
  const auto reseeds = SeedStepRows("reseed");
  const auto around = SeedStepRows("around");
  ASSERT_EQ(reseeds.size(), 4u);
  ASSERT_EQ(around.size(), 1u);
  // A draw lowers the seed by the step: 888962161 - 365091 * 2161 = 100000510 is still in range,
  // and draw 365092 would give 99998349, so that draw reseeds.
  EXPECT_EQ(reseeds[0], (std::vector<int64_t>{365092, 885072558, 2558}));
  TestMap map;
  map.InitMap();
  const int64_t firstAround = around[0][0];
  const auto lo = static_cast<int32_t>(around[0][1]);
  const auto hi = static_cast<int32_t>(around[0][2]);
  size_t next = 0;
  for (int64_t n = 1; next < reseeds.size(); ++n) {
    const int32_t value = map.RandomRange(lo, hi);
    // The "around" row is the number of its first draw, the two range ends, then values from index
    // 3. At n == firstAround this gives 3; draws outside the recorded window are made but not
    // compared.
    const int64_t at = n - firstAround + 3;
    if (at >= 3 && at < static_cast<int64_t>(around[0].size())) {
      EXPECT_EQ(value, around[0][at]) << "draw " << n;
    }
    const bool reseeded = n == reseeds[next][0];
    if (reseeded) {
      EXPECT_EQ(map.GetRandomSeed(), reseeds[next][1]) << "draw " << n;
      EXPECT_EQ(map.GetRandomStep(), reseeds[next][2]) << "draw " << n;
      ++next;
    }
    // Holds after every draw, because a seed that falls below 100000000 is replaced within the
    // same call.
    ASSERT_GE(map.GetRandomSeed(), 100000000) << "draw " << n;
  }
}

TEST(BaseMapRandomTest, ASeedOfExactly99999999ReseedsAndOneOf100000000DoesNot) {
  const auto rows = SeedStepRows("boundary");
  ASSERT_FALSE(rows.empty());
  // Row layout: seed and step before, the two range ends, the drawn value, then seed and step
  // after.
  for (const auto& row : rows) {
    TestMap map;
    map.SetRandom(static_cast<int32_t>(row[0]), static_cast<int32_t>(row[1]));
    EXPECT_EQ(map.RandomRange(static_cast<int32_t>(row[2]), static_cast<int32_t>(row[3])), row[4]) << row[0];
    EXPECT_EQ(map.GetRandomSeed(), row[5]) << row[0];
    EXPECT_EQ(map.GetRandomStep(), row[6]) << row[0];
  }
  TestMap stays;
  // 100002161 - 2161 is exactly 100000000, the lowest seed that is kept.
  stays.SetRandom(100002161, 2161);
  stays.RandomRange(0, 10);
  EXPECT_EQ(stays.GetRandomSeed(), 100000000);
  TestMap moves;
  // 100002160 - 2161 is 99999999, one too low. The first reseed after the start came from 99998349
  // yet gave the same new seed, so the result follows the step and not the seed that ran out.
  moves.SetRandom(100002160, 2161);
  moves.RandomRange(0, 10);
  EXPECT_EQ(moves.GetRandomSeed(), 885072558);  // reseeded from step 2161, as after the start
}

}  // namespace
