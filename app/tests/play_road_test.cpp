// The road's steps reach the milestones in the road's order, by their
// names, each once; the milestones no step reaches are the rest of the
// list, wherever they stand on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/play/play_road.h"

namespace {

TEST(PlayRoadTest, TheStepsReachMilestonesInTheRoadsOrder) {
  const std::vector<std::string>& all = tolvane::PlayMilestoneNames();
  const std::vector<std::string> road = tolvane::PlayRoadMilestones();
  ASSERT_FALSE(road.empty());
  ASSERT_LE(road.size(), all.size());
  EXPECT_EQ(road.front(), all.front());
  // Each step's milestone comes after the one before it on the list.
  auto from = all.begin();
  for (const std::string& name : road) {
    const auto at = std::find(from, all.end(), name);
    ASSERT_NE(at, all.end()) << name << " is not after the milestone before it";
    from = at + 1;
  }
  const std::vector<std::string> ahead = tolvane::PlayMilestonesNotOnRoad();
  EXPECT_EQ(road.size() + ahead.size(), all.size());
  for (const std::string& name : ahead) EXPECT_EQ(std::count(road.begin(), road.end(), name), 0) << name;
  EXPECT_EQ(all.front(), "consent");
  EXPECT_EQ(all.back(), "quit");
}

}  // namespace
