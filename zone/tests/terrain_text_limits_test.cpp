#include <gtest/gtest.h>

#include <string>

#include "base/lang/exceptions.h"
#include "zone/editor/terrain_data.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

std::string RefusalOf(int32_t xcount, int32_t ycount, const char* text) {
  TerrainData terrain;
  terrain.XCount = xcount;
  terrain.YCount = ycount;
  terrain.TerrainTextData = text;
  try {
    terrain.ToZoneData();
  } catch (const CommonLang::FormatException& e) {
    return e.what();
  }
  return "accepted";
}

// A few bytes of text used to make a matrix of up to 64 MiB for their
// counts before the first row failed to read.
TEST(TerrainTextLimitsTest, CountsTheTextCannotHoldFailBeforeTheMatrixIsMade) {
  EXPECT_EQ(RefusalOf(4096, 4096, "\n{0},\n"), "Terrain text: 6 bytes cannot hold 4096 x 4096 cells");
  EXPECT_EQ(RefusalOf(1, 65535, "\n{0},\n"), "Terrain text: 6 bytes cannot hold 1 x 65535 cells");
  EXPECT_EQ(RefusalOf(0, 9, "\n{},\n"), "Terrain text: 5 bytes cannot hold 0 x 9 cells");
  // Rows of empty cells are the shortest text the counts allow.
  EXPECT_EQ(RefusalOf(3, 2, "\n{,,}{,,}"), "accepted");
  EXPECT_EQ(RefusalOf(3, 0, "\n"), "accepted");
  // Long enough but a cell short, the rows' own check speaks.
  EXPECT_EQ(RefusalOf(3, 2, "\n{,,}{,}"), "Terrain text: row 1 has 2 cells, expected 3");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
