#include "app/cli/map_show_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/support/picture_checks.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

MapShowOptions MapShowOf(const std::string& key, const std::string& at, float zoom,
                         const std::string& pan = "", int32_t frames = -1) {
  MapShowOptions o;
  o.key = key;
  o.at = at;
  o.zoom = zoom;
  o.pan = pan;
  o.frames = frames;
  return o;
}

// A map smaller than the view area shows all of its scenery at once: as
// many nodes per layer as the view data has sprites (Homeland: 30 beach,
// 256 ground squares, 59, 10 and 2 up items, 17 sort sprites), each made
// new, the stage's ground only on the middle cells of its squares.
TEST(MapShowCommandTest, ASmallMapShowsAllOfItsSceneryInTheFirstSync) {
  struct Case {
    const char* key;
    int32_t cells;
    std::array<int32_t, 5> nodes;  // beach, ground, up 1..3
    int32_t sortingObjs;
    int32_t zoomLayer;
  };
  const Case cases[] = {
      {"Homeland", 48 * 48, {30, 256, 59, 10, 2}, 17, 2},
      {"PlayerStage", 60 * 60, {0, 400, 24, 0, 0}, 24, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const MapShowResult r = RunMapShow(MapShowOf(c.key, "", 12));
    EXPECT_EQ(r.errors, 0) << r.firstError;
    EXPECT_EQ(r.first.passes, 1);
    EXPECT_EQ(r.first.cellsEntered, c.cells);
    EXPECT_EQ(r.first.cellsLeft, 0);
    EXPECT_EQ((std::array<int32_t, 5>{r.first.beach, r.first.ground, r.first.up1, r.first.up2, r.first.up3}),
              c.nodes);
    int32_t nodes = 0;
    for (int32_t n : c.nodes) nodes += n;
    EXPECT_EQ(r.first.nodesMade, nodes);
    EXPECT_EQ(r.first.nodesReused, 0);
    EXPECT_EQ(r.first.sortingObjs, c.sortingObjs);
    EXPECT_EQ(r.first.sortingObjsMade, c.sortingObjs);
    EXPECT_EQ(r.first.sortItems, 0);
    EXPECT_EQ(r.zoomLayer, c.zoomLayer);
    EXPECT_EQ(r.cameraSize, 12 * r.zoomFactor);
    EXPECT_GE(r.drawn, nodes + c.sortingObjs);
  }
}

// On a map wider than the view area a pan syncs only the strip it moves
// over: a one-column step reads the new column (as tall as the area) and
// releases the old one, whose nodes serve the new; a standing camera, and
// one pressed against the map's edge, offer no sync at all.
TEST(MapShowCommandTest, APanSyncsOnlyTheStripItMovesOver) {
  struct Case {
    const char* name;
    std::string at;
    float zoom;
    std::string pan;
    int32_t frames;
    int32_t passes;
    int64_t cellsPerPass;  // entering, and leaving
  };
  const Case cases[] = {
      {"one column a frame, zoom layer 0 (64 cells)", "60,60", 4, "1,0", 3, 3, 65},
      {"one row a frame, zoom layer 2 (96 cells)", "80,80", 12, "0,1", 2, 2, 97},
      {"a standing camera", "80,80", 12, "", 4, 0, 0},
      {"against the edge", "159,80", 4, "1,0", 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapShowResult r = RunMapShow(MapShowOf("DemoLand", c.at, c.zoom, c.pan, c.frames));
    EXPECT_EQ(r.errors, 0) << r.firstError;
    EXPECT_EQ(r.panFrames, c.frames);
    EXPECT_EQ(r.pan.passes, c.passes);
    EXPECT_EQ(r.pan.cellsEntered, c.passes * c.cellsPerPass);
    EXPECT_EQ(r.pan.cellsLeft, c.passes * c.cellsPerPass);
    // What was given back serves what came in; nothing piles up.
    EXPECT_EQ(r.pan.nodesReused + r.pan.nodesMade - r.pan.nodesReleased,
              (r.pan.beach + r.pan.ground + r.pan.up1 + r.pan.up2 + r.pan.up3) -
                  (r.first.beach + r.first.ground + r.first.up1 + r.first.up2 + r.first.up3));
    EXPECT_LE(r.pan.nodesReused, r.pan.nodesReleased);
    if (c.passes == 0) {
      EXPECT_EQ(r.pan.nodesReleased, 0);
    }
  }
}

TEST(MapShowCommandTest, ThePngIsWhatTheMapCameraSees) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("map_show_test_" + std::to_string(::getpid()));
  const std::filesystem::path file = folder / "01-end.png";
  MapShowOptions o = MapShowOf("DemoLand", "80,80", 20);
  o.png = folder.string();
  const MapShowResult r = RunMapShow(o);
  EXPECT_EQ(r.errors, 0) << r.firstError;
  EXPECT_EQ(r.pictures, std::vector<std::string>{file.string()});
  {
    // The ground's tiles fill the frame, each in its sprite's colour.
    const auto image = testing::ReadPicture(file);
    EXPECT_GT(testing::PictureColours(image), 16u);
    std::vector<std::string> ground;
    for (int n = 1; n <= 6; ++n) ground.push_back("HomeGround_" + std::to_string(n));
    EXPECT_GT(testing::NamesShare(image, ground), 0.3);
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  const auto be32 = [&bytes](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
  };
  EXPECT_EQ(be32(16), 1080u);  // the IHDR's width and height
  EXPECT_EQ(be32(20), 1920u);
}

std::string MapShowTouchesFile() {
  return (std::filesystem::path(TOLVANE_TESTDATA) / "app" / "map_touches.json").string();
}

// The bundled touch script on DemoLand: a drag moves the camera against
// the finger, a tap clicks its cell and sends the unit there along open
// cells, a pinch zooms in step by step to the smallest size; the same
// script gives the same trace again.
TEST(MapShowCommandTest, ATouchScriptDragsTapsAndPinchesTheMap) {
  MapShowOptions o = MapShowOf("DemoLand", "60,60", 12);
  o.touches = MapShowTouchesFile();
  const MapShowResult r = RunMapShow(o);
  EXPECT_EQ(r.errors, 0) << r.firstError;
  const std::vector<std::string> expected = {
      "t0000 unit 1 stands on 60,60",
      "t0001 touch on 60,60",
      "t0002 drag starts",
      "t0010 touch ends on 60,60 after a drag of 0; camera on 61,59",
      "t0023 touch on 65,61",
      "t0024 click 65,61 at (7.333333, -110.75)",
      "t0024 unit 1 walks 6 cell(s) from 60,60 to 65,61",
      "t0024 touch ends on 65,61 after a drag of 0; camera on 61,59",
      "t0031 pinch starts",
      "t0033 camera size 8.6",
      "t0034 camera size 5.4000006",
      "t0035 camera size 2.0000005",
      "t0036 camera size 1.5",
      "t0038 pinch ends",
      "t0065 unit 1 stands on 65,61",
  };
  EXPECT_EQ(r.trace, expected);
  EXPECT_EQ(r.touchFrames, 40);
  EXPECT_EQ(r.unitStart, 60 + 60 * 160);
  EXPECT_EQ(r.unitEnd, 65 + 61 * 160);
  EXPECT_EQ(r.unitWalked, 6);
  EXPECT_EQ(r.cameraSize, 1.5f);
  EXPECT_EQ(r.zoomLayer, 0);
  EXPECT_EQ(r.pan.sortItems, 1);  // the unit
  EXPECT_EQ(RunMapShow(o).trace, expected);
}

TEST(MapShowCommandTest, BadOptionsAreRefusedWithTheirReason) {
  const std::filesystem::path broken =
      std::filesystem::temp_directory_path() / ("map_show_broken_" + std::to_string(::getpid()) + ".json");
  std::ofstream(broken) << R"({"frames": [[{"id": 0, "phase": "lifted", "x": 1, "y": 2}]]})";
  struct Case {
    MapShowOptions options;
    std::string reason;
  };
  const Case cases[] = {
      {MapShowOf("NoSuchMap", "", 12), "map \"NoSuchMap\" did not load with a view"},
      {MapShowOf("Homeland", "48,0", 12), "--at \"48,0\" is not a cell of Homeland (48 x 48)"},
      {MapShowOf("Homeland", "two", 12), "--at \"two\": expected a cell index or col,row"},
      {MapShowOf("Homeland", "", 30), "--zoom must be within 1.5 and 20"},
      {MapShowOf("Homeland", "", 12, "101,0"), "--pan moves at most 100 cells a frame each way"},
      {MapShowOf("Homeland", "", 12, "1"), "expected a cell as X,Y (two integers), got '1'"},
      {MapShowOf("Homeland", "", 12, "", 2001), "--frames must be at most 2000"},
      {[] {
         MapShowOptions o = MapShowOf("Homeland", "", 12);
         o.png = "x.png";
         o.pngEvery = 5;
         return o;
       }(),
       "--png-every needs --png and --touches"},
      {[] {
         MapShowOptions o = MapShowOf("Homeland", "", 12);
         o.touches = "/nonexistent/touches.json";
         return o;
       }(),
       "no such --touches script, /nonexistent/touches.json"},
      // A folder given as the script is named, not read.
      {[] {
         MapShowOptions o = MapShowOf("Homeland", "", 12);
         o.touches = TOLVANE_TESTDATA;
         return o;
       }(),
       std::string("the --touches script is a folder, not a file, ") + TOLVANE_TESTDATA},
      // --png names a folder.
      {[&broken] {
         MapShowOptions o = MapShowOf("Homeland", "", 12);
         o.png = broken.string();
         return o;
       }(),
       "--png names a folder, not a file, " + broken.string()},
      {[&broken] {
         MapShowOptions o = MapShowOf("Homeland", "", 12);
         o.touches = broken.string();
         return o;
       }(),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      RunMapShow(c.options);
      ADD_FAILURE() << "not refused";
    } catch (const std::exception& e) {
      if (!c.reason.empty()) {
        EXPECT_EQ(std::string(e.what()), c.reason);
      } else {  // the script's own fault, after its file
        EXPECT_EQ(std::string(e.what()),
                  c.options.touches +
                      ": touch script: frame 0, touch 0: member \"phase\" must be began, moved, "
                      "stationary, ended or canceled");
      }
    }
    // Nothing of the run stays behind.
    EXPECT_EQ(MapMain::Instance(), nullptr);
    EXPECT_FALSE(MapMainSlots::MakeSufaceLayer);
  }
  std::filesystem::remove(broken);
}

}  // namespace
}  // namespace tolvane
