// Every milestone of the road is reached by one of its steps, in the
// road's order, each once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/play_road.h"

namespace {

TEST(PlayRoadTest, EveryMilestoneHasItsStepInTheRoadsOrder) {
  EXPECT_EQ(tolvane::PlayRoadMilestones(), tolvane::PlayMilestoneNames());
  EXPECT_EQ(tolvane::PlayMilestoneNames().front(), "consent");
  EXPECT_EQ(tolvane::PlayMilestoneNames().back(), "quit");
}

}  // namespace
