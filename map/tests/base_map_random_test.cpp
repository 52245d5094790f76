#include <gtest/gtest.h>

#include "map/tests/test_map.h"

TEST(BaseMapRandomTest, InitMapGivesTheFixedStart) {
  TestMap map;
  map.InitMap();
  EXPECT_EQ(map.GetRandomSeed(), 888962161);
  EXPECT_EQ(map.GetRandomStep(), 2161);
  EXPECT_EQ(map.RandomRange(0, 100), 61);
  EXPECT_EQ(map.RandomRange(0, 100), 0);
}
