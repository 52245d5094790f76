// The road's steps reach the milestones in the road's order, by their
// names: those on the road are the first of the list, each once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/play_road.h"

namespace {

TEST(PlayRoadTest, TheStepsReachTheFirstMilestonesInOrder) {
  const std::vector<std::string>& all = tolvane::PlayMilestoneNames();
  const std::vector<std::string> road = tolvane::PlayRoadMilestones();
  ASSERT_FALSE(road.empty());
  ASSERT_LE(road.size(), all.size());
  for (size_t i = 0; i < road.size(); ++i) EXPECT_EQ(road[i], all[i]) << "step " << i;
  EXPECT_EQ(all.front(), "consent");
  EXPECT_EQ(all.back(), "quit");
}

}  // namespace
