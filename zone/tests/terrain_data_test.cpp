/*
 * Checks that a terrain's cells survive the trip through hex text, the binary form and XML.
 * SetTerrain turns a ZoneInfo into counts, cell size and text; ToZoneData parses the text into a
 * new ZoneInfo at each call, while ZoneData hands out one shared record. Text and count fields
 * belong together: the parser holds the rows and cells it finds against XCount and YCount and
 * throws FormatException when they differ. Records are compared through their serialized bytes.
 */
#include "zone/editor/terrain_data.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/binding/xml_util.h"
#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::New;
using Zone::testing::BytesOf;
using Zone::testing::ReadInto;
using Zone::testing::SceneGolden;

// Row 0 holds 0, 1; row 1 holds 255, -1 (cells are [x, y]).
Ref<ZoneInfo> TwoByTwo() {
  auto info = New<ZoneInfo>(2, 2, 16, 16);
  info->mTerrainMatrix->At(0, 0) = 0;
  info->mTerrainMatrix->At(1, 0) = 1;
  info->mTerrainMatrix->At(0, 1) = 255;
  info->mTerrainMatrix->At(1, 1) = -1;
  return info;
}

// Cells are written as unsigned 32-bit hex in upper case without padding, so 255 becomes FF and -1
// becomes FFFFFFFF. The line break before the first row is part of the format.
constexpr const char* kTwoByTwoText = "\n{0,1},\n{FF,FFFFFFFF},\n";

TEST(TerrainDataTest, TextOfTwoByTwoReadsBack) {
  TerrainData terrain;
  terrain.SetTerrain(TwoByTwo());
  EXPECT_EQ(terrain.TerrainTextData, kTwoByTwoText);
  EXPECT_EQ(terrain.XCount, 2);
  EXPECT_EQ(terrain.YCount, 2);
  EXPECT_EQ(terrain.GridCellW, 16);

  const auto read = terrain.ToZoneData();
  ASSERT_NE(read, terrain.ZoneData());  // a new record each time
  EXPECT_EQ(BytesOf(*read), BytesOf(*TwoByTwo()));
}

TEST(TerrainDataTest, AnyLineBreaksAndSpacesReadBack) {
  TerrainData terrain;
  terrain.XCount = 2;
  terrain.YCount = 2;
  terrain.GridCellW = terrain.GridCellH = 16;
  // Reading is looser than writing: lower case, spaces around a cell and a missing last comma are
  // accepted. The limit is on the value and not on the digits, so sixteen digits with leading
  // zeros still give -1.
  terrain.TerrainTextData = "\r\n{ 0 , 1 } ,\r\n  {ff,00000000FFFFFFFF}";
  EXPECT_EQ(BytesOf(*terrain.ToZoneData()), BytesOf(*TwoByTwo()));
}

TEST(TerrainDataTest, EmptyCellKeepsItsValue) {
  TerrainData terrain;
  terrain.XCount = 3;
  terrain.YCount = 1;
  // Two commas make three cells: empty, A and empty. An empty cell leaves the zero of the new
  // matrix in place.
  terrain.TerrainTextData = "\n{,A,},\n";
  const auto info = terrain.ToZoneData();
  // Starts at a value no cell holds, so a call that left it untouched would be noticed.
  int32_t flag = -1;
  EXPECT_TRUE(info->TryGetFlag(0, 0, flag));
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(info->TryGetFlag(1, 0, flag));
  EXPECT_EQ(flag, 10);
  EXPECT_TRUE(info->TryGetFlag(2, 0, flag));
  EXPECT_EQ(flag, 0);
}

TEST(TerrainDataTest, RefusesMalformedText) {
  struct Case {
    const char* what;
    int32_t xcount, ycount;
    const char* text;
  };
  // Each row breaks one rule. A sign is refused because negative cells are written as their 32-bit
  // pattern, and a row whose brace is the very first character is not accepted. In the last row
  // both counts pass on their own but their product is too large.
  const Case cases[] = {
      {"too few rows", 2, 2, "\n{0,1},\n"},
      {"too many rows", 2, 1, "\n{0,1},\n{2,3},\n"},
      {"too few cells", 2, 2, "\n{0,1},\n{2},\n"},
      {"too many cells", 2, 2, "\n{0,1,2},\n{2,3},\n"},
      {"unclosed row", 2, 2, "\n{0,1},\n{2,3"},
      {"row running into the next", 2, 2, "\n{0,1,\n{2,3},\n"},
      {"bad hex", 2, 1, "\n{0,G1},\n"},
      {"inner space", 2, 1, "\n{0,F F},\n"},
      {"more than 32 bits", 1, 1, "\n{1FFFFFFFF},\n"},
      {"sign", 1, 1, "\n{-1},\n"},
      {"first row at the very start", 1, 1, "{1},"},
      {"no rows at all", 1, 1, "\nnone"},
      {"negative count", -1, 1, "\n{1},\n"},
      {"too large", 70000, 1, "\n"},
      {"too many cells in all", 65535, 65535, "\n"},
  };
  for (const Case& c : cases) {
    TerrainData terrain;
    terrain.XCount = c.xcount;
    terrain.YCount = c.ycount;
    terrain.TerrainTextData = c.text;
    EXPECT_THROW(terrain.ToZoneData(), CommonLang::FormatException) << c.what;
    // The shared record must fail the same way, even after the earlier attempt has failed.
    EXPECT_THROW(terrain.ZoneData(), CommonLang::FormatException) << c.what;
  }
}

TEST(TerrainDataTest, MissingTextGivesAZeroMatrixOfTheCounts) {
  TerrainData terrain;
  const auto info = terrain.ToZoneData();
  EXPECT_EQ(info->XCount(), 1);
  EXPECT_EQ(info->YCount(), 1);
  EXPECT_EQ(info->GridCellW(), 32);
  terrain.TerrainTextData = "";
  EXPECT_EQ(terrain.ToZoneData()->XCount(), 1);
}

TEST(TerrainDataTest, ZeroSizedTerrainReadsBack) {
  TerrainData terrain;
  // Two rows without cells are still written as two pairs of braces. With no rows the text is a
  // lone line break, so the width of 3 below can come from XCount alone.
  terrain.SetTerrain(New<ZoneInfo>(0, 2, 8, 8));
  EXPECT_EQ(terrain.TerrainTextData, "\n{},\n{},\n");
  EXPECT_EQ(terrain.ToZoneData()->YCount(), 2);
  terrain.SetTerrain(New<ZoneInfo>(3, 0, 8, 8));
  EXPECT_EQ(terrain.TerrainTextData, "\n");
  EXPECT_EQ(terrain.ToZoneData()->XCount(), 3);
}

TEST(TerrainDataTest, BinaryFormCarriesTheZoneInfo) {
  TerrainData terrain;
  terrain.SetTerrain(TwoByTwo());
  EXPECT_EQ(BytesOf(terrain), SceneGolden("terrain_2x2"));

  // Counts and cell size come from the zone info, not the integers before it.
  TerrainData read;
  EXPECT_EQ(ReadInto(read, SceneGolden("terrain_counts_differ")), 0);
  EXPECT_EQ(read.XCount, 3);
  EXPECT_EQ(read.YCount, 1);
  EXPECT_EQ(read.GridCellW, 8);
  EXPECT_EQ(read.GridCellH, 4);
  EXPECT_EQ(read.TerrainTextData, "\n{1,2,3},\n");
  int32_t flag = 0;
  EXPECT_TRUE(read.ZoneData()->TryGetFlag(2, 0, flag));
  EXPECT_EQ(flag, 3);

  // Without a zone info in the stream the integers count after all, and ZoneData builds its matrix
  // from them.
  TerrainData none;
  EXPECT_EQ(ReadInto(none, SceneGolden("terrain_no_info")), 0);
  EXPECT_EQ(none.XCount, 4);
  EXPECT_EQ(none.YCount, 3);
  EXPECT_EQ(none.ZoneData()->XCount(), 4);
}

TEST(TerrainDataTest, XmlFormCarriesTheText) {
  auto terrain = New<TerrainData>();
  terrain->SetTerrain(TwoByTwo());
  const auto copy = CommonLang::XmlUtil::CloneObject(terrain);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TerrainTextData, kTwoByTwoText);
  EXPECT_EQ(BytesOf(*copy->ZoneData()), BytesOf(*TwoByTwo()));
}

TEST(TerrainDataTest, ThreadsShareOneZoneInfo) {
  TerrainData terrain;
  terrain.XCount = 64;
  terrain.YCount = 64;
  // Sized before the threads start, so each one writes its own element and the vector never moves.
  // The final comparison is by reference: racing first calls must agree on one object.
  std::vector<Ref<ZoneInfo>> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = terrain.ZoneData(); });
  for (auto& t : threads) t.join();
  for (const auto& info : seen) EXPECT_EQ(info, seen[0]);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
