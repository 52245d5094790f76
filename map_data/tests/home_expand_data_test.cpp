/*
 * Builds home map blocks in memory, decodes them and checks lookups of unlock areas and terrain
 * cells, along with the handling of broken blocks. A block lists terrains first and unlock areas
 * after them, and the decoder derives the smallest and largest cell of each area. The synchronous
 * load reports a malformed block by throwing, while the callback load answers with null instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <future>

#include "map_data/home_expand_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/testing/expand_block_builder.h"

namespace {

using MapTesting::HomeExpandBuilder;

// The byte buffer ends with this function while the tests go on using the result, so the loaded
// data must not point into it.
std::shared_ptr<HomeExpandData> HomeTestLoad(const HomeExpandBuilder& builder) {
  const std::vector<uint8_t> bytes = builder.Build();
  return HomeExpandData::LoadSync(bytes);
}

TEST(HomeExpandDataTest, UnlockAreasRecordTheirCellsAndCorners) {
  // The corners are the smallest and largest cell index: 27, 5, 130 gives 5 and 130, whatever the
  // file order. The empty area 8 keeps its starting values, so its smallest is above its largest
  // and no cell can lie between them.
  const auto home = HomeTestLoad(HomeExpandBuilder().Unlock(7, {27, 5, 130}).Unlock(8, {}).Unlock(9, {130, 131}));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(*home->allDeblockLTPoint.Find(7), 5);
  EXPECT_EQ(*home->allDeblockRBPoint.Find(7), 130);
  EXPECT_EQ(*home->allDeblockLTPoint.Find(8), INT32_MAX);
  EXPECT_EQ(*home->allDeblockRBPoint.Find(8), INT32_MIN);

  struct Case {
    int32_t area, point;
    bool in;
  } cases[] = {{7, 27, true}, {7, 5, true}, {7, 6, false}, {8, 5, false}, {42, 5, false}, {9, 131, true}};
  for (const Case& c : cases) EXPECT_EQ(home->IsInDeblockArea(c.area, c.point), c.in) << c.area << "/" << c.point;

  // Cell 130 lies in areas 7 and 9: the one read first answers.
  EXPECT_EQ(home->GetDelockByMapPoint(130), 7);
  EXPECT_EQ(home->GetDelockByMapPoint(131), 9);
  // A cell that no area holds gives -1.
  EXPECT_EQ(home->GetDelockByMapPoint(1000), -1);
}

TEST(HomeExpandDataTest, ForeachTerrainsWalksFileOrderUntilTrue) {
  const auto home = HomeTestLoad(HomeExpandBuilder().Terrain(2, {9, 3, 9, 7, 1}).Terrain(4, {5}));
  std::vector<int32_t> seen;
  // Returning true ends the walk, so cell 1 is not reached. The second 9 is passed over because a
  // repeated cell is reported once, at its first place.
  home->ForeachTerrains(2, [&](int32_t cell) {
    seen.push_back(cell);
    return cell == 7;
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{9, 3, 7}));
  seen.clear();
  // A terrain id that is not in the block leads to no callback at all.
  home->ForeachTerrains(3, [&](int32_t cell) {
    seen.push_back(cell);
    return false;
  });
  EXPECT_TRUE(seen.empty());
}

TEST(HomeExpandDataTest, MalformedBlocksFailTheDecode) {
  std::vector<uint8_t> truncated = HomeExpandBuilder().Terrain(1, {1, 2, 3}).Unlock(2, {4}).Build();
  // Cuts into the last number of the block, so only the final read can notice it.
  truncated.pop_back();
  std::vector<uint8_t> noUnlockCount = HomeExpandBuilder().Terrain(1, {1}).Build();
  // With no unlock areas the block ends in their four-byte count, and this removes exactly that.
  noUnlockCount.resize(noUnlockCount.size() - 4);
  MapByteWriter huge;
  huge.WriteI32(1);
  huge.WriteI32(5);
  huge.WriteI32(1000000);  // more cells than the block holds
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty block", {}},
      {"no unlock count", noUnlockCount},
      {"truncated", truncated},
      {"repeated terrain", HomeExpandBuilder().Terrain(1, {1}).Terrain(1, {2}).Build()},
      {"repeated unlock area", HomeExpandBuilder().Unlock(3, {1}).Unlock(3, {2}).Build()},
      {"count past the end", huge.Take()},
  };
  for (const auto& [name, bytes] : cases) EXPECT_THROW(HomeExpandData::LoadSync(bytes), MapDataError) << name;
}

TEST(HomeExpandDataTest, LoadCallsBackOnceWithDataOrNull) {
  for (const bool good : {true, false}) {
    // Two bytes are too short even for the first four-byte count.
    std::vector<uint8_t> bytes = good ? HomeExpandBuilder().Unlock(1, {2}).Build() : std::vector<uint8_t>{1, 2};
    // The answer may arrive on another thread. The counter is raised before the promise is set, so
    // reading it after the future has delivered needs no lock; a second answer would make
    // set_value throw.
    std::promise<std::shared_ptr<HomeExpandData>> done;
    auto answer = done.get_future();
    int calls = 0;
    HomeExpandData::Load(std::move(bytes), [&](std::shared_ptr<HomeExpandData> data) {
      ++calls;
      done.set_value(std::move(data));
    });
    // Asserts instead of expecting, because get would block without limit if no answer came.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto data = answer.get();
    EXPECT_EQ(data != nullptr, good);
    if (good) {
      EXPECT_TRUE(data->IsInDeblockArea(1, 2));
    }
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
