// The reward list helpers: a copy keeps the entries and their order, a
// random-order copy holds each entry exactly once, in an order the seed
// fixes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "account/reward_data.h"

namespace {

// Fills all three fields from the index, so entries can be told apart: entry 0 is {100, 1, 1000},
// entry 2 is {102, 3, 1002}. A count of 0 skips the loop and gives an empty list, not null.
RewardData::RewardList RewardTestList(int32_t count) {
  RewardData::RewardList list = RewardData::CreateRewardDataList();
  for (int32_t i = 0; i < count; ++i)
    list->Add(std::make_shared<RewardData>(RewardData{100 + i, i + 1, 1000 + i}));
  return list;
}

// Returns the entries' addresses in list order, so comparing two results compares identity, not
// field values. The pointers own nothing: a list that holds the entries must outlive them.
std::vector<RewardData*> RewardTestEntries(const RewardData::RewardList& list) {
  std::vector<RewardData*> out;
  for (const auto& entry : *list) out.push_back(entry.get());
  return out;
}

TEST(RewardDataTest, CopiesAreNewListsOfTheSameEntries) {
  const RewardData::RewardList list = RewardTestList(3);
  const RewardData::RewardList copy = RewardData::CopyRewards(list);
  EXPECT_NE(copy, list);
  EXPECT_EQ(RewardTestEntries(copy), RewardTestEntries(list));
  EXPECT_EQ(RewardData::CreateRewardDataList()->Count(), 0);
  EXPECT_EQ(RewardData::CopyRewards(nullptr)->Count(), 0);
}

TEST(RewardDataTest, RandomOrderHoldsEveryEntryOnceInASeededOrder) {
  for (const int32_t count : {0, 1, 2, 7, 40}) {
    const RewardData::RewardList list = RewardTestList(count);
    RewardData::SetRandomSeed(11);
    const RewardData::RewardList shuffled = RewardData::CopyRewardRandomOrder(list);
    std::vector<RewardData*> got = RewardTestEntries(shuffled);
    // The first draw has moved the generator on, so the seed is set again before the second.
    RewardData::SetRandomSeed(11);
    EXPECT_EQ(RewardTestEntries(RewardData::CopyRewardRandomOrder(list)), got) << count;
    std::vector<RewardData*> want = RewardTestEntries(list);
    // Sorting by address drops the order; a lost or doubled entry still shows.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << count;
    EXPECT_EQ(list->Count(), count) << "the source stays as it was";
  }
  // Forty entries in their own order would be a broken draw.
  const RewardData::RewardList list = RewardTestList(40);
  // No new seed: the draw goes on from the state the loop's last pass left.
  EXPECT_NE(RewardTestEntries(RewardData::CopyRewardRandomOrder(list)), RewardTestEntries(list));
  EXPECT_EQ(RewardData::CopyRewardRandomOrder(nullptr)->Count(), 0);
}

}  // namespace
