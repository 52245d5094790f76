/*
 * Checks the binary form, text form and cloning of a formation record. Written bytes are compared
 * with stored golden samples, and the same samples are read back into a record, so writer and
 * reader are held to one layout. The clone test compares copy and source through their bytes.
 */
#include "zone/data/team_formation.h"

#include <gtest/gtest.h>

#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone {
namespace {

using testing::BytesOf;
using testing::ReadInto;
using testing::SceneGolden;

TEST(TeamFormationTest, FormationIsOneByte) {
  TeamFormation plain;
  EXPECT_EQ(BytesOf(plain), SceneGolden("team_formation_default"));
  EXPECT_EQ(plain.ToString(), "阵型:Random");

  TeamFormation hive;
  hive.TFormation = TeamFormation::Formation::Beehive;
  hive.SpacingSize = 2.5f;
  hive.SquareEachRowCount = 3;
  EXPECT_EQ(BytesOf(hive), SceneGolden("team_formation_beehive"));
  // The formation leads the record as a single byte; Beehive is number 4.
  EXPECT_EQ(BytesOf(hive)[0], 4);
  EXPECT_EQ(hive.ToString(), "阵型:Beehive");

  TeamFormation read;
  EXPECT_EQ(ReadInto(read, SceneGolden("team_formation_beehive")), 0);
  EXPECT_EQ(read.TFormation, TeamFormation::Formation::Beehive);
  EXPECT_EQ(read.SpacingSize, 2.5f);
  EXPECT_EQ(read.SquareEachRowCount, 3);

  auto bytes = SceneGolden("team_formation_beehive");
  // The first byte is changed from 4 to 9. The reader keeps the number as it finds it, and writing
  // the record again gives the same bytes.
  bytes[0] = 9;
  EXPECT_EQ(ReadInto(read, bytes), 0);
  EXPECT_EQ(static_cast<int>(read.TFormation), 9);
  EXPECT_EQ(BytesOf(read), bytes);
}

TEST(TeamFormationTest, CloneCopiesAllFields) {
  TeamFormation square;
  square.TFormation = TeamFormation::Formation::Square;
  square.SquareEachRowCount = 4;
  EXPECT_TRUE(square.IsSquare());
  const auto copy = square.CloneTeamFormation();
  EXPECT_EQ(BytesOf(*copy), BytesOf(square));
  // Changing the copy must leave the source a square, which shows they are separate records.
  copy->TFormation = TeamFormation::Formation::Cycle;
  EXPECT_TRUE(square.IsSquare());
}

}  // namespace
}  // namespace CommonAI::Zone
