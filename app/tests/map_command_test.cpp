/*
 * Runs the map info command on several maps and checks the JSON it reports for the grid, the
 * expand data and a single cell, and the reason it gives on failure. Most checks go through
 * MapInfo, which runs the command and returns its JSON with the failure reason added under
 * "error". The damaged asset is run by hand because it needs its own folder.
 */
#include "app/cli/map_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "map_data/load_map_file.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

nlohmann::json MapInfo(const std::string& key, std::optional<int32_t> cell = std::nullopt, int expectFailures = 0) {
  CommandOutput out(true);
  MapCommandOptions options;
  options.key = key;
  options.cell = cell;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; the
  // JSON is returned even when the result differs.
  EXPECT_EQ(RunMapInfoCommand(options, out), expectFailures) << out.FailReason();
  nlohmann::json json = out.Json();
  json["error"] = out.FailReason();
  return json;
}

TEST(MapCommandTest, TheHomeMapCarriesItsExpandDataAndBlockBits) {
  const nlohmann::json j = MapInfo("Homeland");
  EXPECT_EQ(j["grid"]["width"], 48);
  EXPECT_EQ(j["grid"]["staggered"], false);
  EXPECT_EQ(j["grid"]["zoomFactor"], 1.0);
  EXPECT_EQ(j["grid"]["blockArray"], true);
  EXPECT_EQ(j["layers"][0]["name"], "BlockLayer");
  EXPECT_EQ(j["expand"]["kind"], "home");
  EXPECT_EQ(j["expand"]["unlockAreas"], 4);
  EXPECT_EQ(j["events"].size(), 2u);
  EXPECT_EQ(j["areaGrids"].size(), 0u);
  const auto& atlases = j["atlasList"];
  EXPECT_NE(std::find(atlases.begin(), atlases.end(), "MapObject_Atlas"), atlases.end());
  // The command leaves no map cached behind it.
  EXPECT_EQ(LoadMapFile::GetMapValueRes("Homeland"), nullptr);
}

TEST(MapCommandTest, TheStageMapIsTenTimesLargerAndReadsItsAreaGrids) {
  const nlohmann::json j = MapInfo("PlayerStage");
  EXPECT_EQ(j["grid"]["staggered"], true);
  EXPECT_EQ(j["grid"]["zoomFactor"], 10.0);
  EXPECT_EQ(j["grid"]["viewTiledW"], 35.0);
  EXPECT_EQ(j["areaGrids"].size(), 4u);
  EXPECT_EQ(j["expand"]["kind"], "stage");
  // The battle map is the contrast: no expand block, and a zoom of 1, so the factor of 10 is not
  // common to all maps.
  const nlohmann::json battle = MapInfo("DemoBattle");
  EXPECT_TRUE(battle["expand"].is_null());
  EXPECT_EQ(battle["grid"]["zoomFactor"], 1.0);
}

TEST(MapCommandTest, ACellShowsItsPlaceLayersNeighboursAndSprites) {
  // Column 4, row 1 of the 60-column staggered stage: a ground tile's centre.
  const nlohmann::json j = MapInfo("PlayerStage", 64)["cell"];
  // Cells are numbered row by row: 64 = 1 * 60 + 4.
  EXPECT_EQ(j["col"], 4);
  EXPECT_EQ(j["row"], 1);
  EXPECT_EQ(j["pos"][0], 52.5);
  EXPECT_EQ(j["pos"][1], -43.75);
  EXPECT_EQ(j["sortingOrder"], 50000);
  // In order: above (4), below (124), the two side cells of row 0 (3, 5) and those of row 1 (63,
  // 65). With staggered columns, column 4 touches its side columns in its own row and the row
  // above, not the one below.
  EXPECT_EQ(j["neighbours"], nlohmann::json::array({4, 124, 3, 5, 63, 65}));
  EXPECT_EQ(j["sprites"]["surface"]["entry"], "StageGround_Atlas");
  EXPECT_EQ(j["sprites"]["surface"]["registered"], true);
}

TEST(MapCommandTest, MissingMapsCellsOffTheMapAndDamagedAssetsFail) {
  EXPECT_NE(MapInfo("NoSuchMap", std::nullopt, 1)["error"].get<std::string>().find("\"NoSuchMap\""), std::string::npos);
  // 48 * 48 = 2304 is the first index past the end; the last cell is 2303.
  EXPECT_NE(MapInfo("Homeland", 48 * 48, 1)["error"].get<std::string>().find("outside the 48 x 48 map"),
            std::string::npos);

  CommonLang::testing::TempDir folder;
  const std::filesystem::path bad = std::filesystem::path(TOLVANE_TESTDATA) / "map/bad/cell_count_mismatch.bytes";
  std::filesystem::create_directories(folder.Path() / "GameMap");
  // The key "Broken" is looked up as GameMap/Broken.bytes under options.folder, so the copy needs
  // both that subfolder and that name.
  std::filesystem::copy_file(bad, folder.Path() / "GameMap/Broken.bytes");
  CommandOutput out(true);
  MapCommandOptions options;
  options.key = "Broken";
  options.folder = folder.Path().string();
  EXPECT_EQ(RunMapInfoCommand(options, out), 1);
  EXPECT_NE(out.FailReason().find("cell count"), std::string::npos) << out.FailReason();
}

}  // namespace
}  // namespace tolvane
