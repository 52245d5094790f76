#include "app/cli/map_route_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

nlohmann::json MapRoute(const std::string& key, const std::string& search, const std::string& from,
                        const std::string& to, bool walk = false, int failures = 0) {
  CommandOutput out(true);
  MapRouteOptions options;
  options.key = key;
  options.search = search;
  options.from = from;
  options.to = to;
  options.walk = walk;
  EXPECT_EQ(RunMapRouteCommand(options, out), failures) << out.FailReason();
  nlohmann::json json = out.Json();
  json["error"] = out.FailReason();
  return json;
}

// A route found runs from its start to its final cell.
void ExpectRouteBetween(const nlohmann::json& j, int32_t from, int32_t to) {
  ASSERT_TRUE(j["found"].get<bool>()) << j.dump();
  const auto& route = j["route"];
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(route.front(), from);
  EXPECT_EQ(route.back(), to);
}

TEST(MapRouteCommandTest, EverySearchOfTheStageMapFindsItsRouteOrSaysWhyNot) {
  // Column 4 row 1 to column 40 row 40 of the 60 x 60 stage.
  for (const char* search : {"stage12", "home", "grid"}) {
    SCOPED_TRACE(search);
    const nlohmann::json j = MapRoute("PlayerStage", search, "4,1", "40,40");
    ExpectRouteBetween(j, 64, 2440);
    EXPECT_GT(j["expansions"].get<int>(), 0);
  }
  // The live search gives the frame back after every 101st expansion; its
  // first step runs when it starts.
  const nlohmann::json live = MapRoute("PlayerStage", "stage12", "4,1", "40,40");
  EXPECT_EQ(live["frames"], live["expansions"].get<int>() / 101);
  // The loaded stage carries no zone tables: the zone search answers so.
  const nlohmann::json zones = MapRoute("PlayerStage", "stage", "4,1", "40,40");
  EXPECT_EQ(zones["found"], false);
  EXPECT_EQ(zones["status"], "ZoneInvalid");
}

TEST(MapRouteCommandTest, TheWorldSearchRoutesAroundAWallInsideAZone) {
  const nlohmann::json j = MapRoute("DemoWorld", "world", "1,2", "12,10");
  ExpectRouteBetween(j, 121, 612);
  // The wall of column 7 (rows 1 to 11) is walked round below it.
  for (const auto& cell : j["route"]) {
    const int c = cell.get<int>();
    if (c % 60 == 7) {
      EXPECT_TRUE(c / 60 == 0 || c / 60 >= 12) << c;
    }
  }
}

TEST(MapRouteCommandTest, AWorldSearchNeedsAWorldBlock) {
  CommandOutput out(true);
  MapRouteOptions options;
  options.key = "DemoBattle";
  options.search = "world";
  options.from = "1,1";
  options.to = "2,2";
  EXPECT_THROW(RunMapRouteCommand(options, out), std::runtime_error);
}

TEST(MapRouteCommandTest, AWalkMovesTheUnitCellByCellToTheFinalCell) {
  const nlohmann::json j = MapRoute("DemoWorld", "grid", "1,2", "12,10", true);
  const auto& walk = j["walk"];
  EXPECT_EQ(walk["end"], 612);
  const auto& steps = walk["steps"];
  ASSERT_EQ(steps.size(), j["route"].size());
  EXPECT_EQ(steps.front()["cell"], 121);
  EXPECT_EQ(steps.back()["cell"], 612);
  EXPECT_EQ(steps.back()["facing"], 0);
}

TEST(MapRouteCommandTest, CellsOffTheMapAndUnknownSearchesFail) {
  // The cell as the user gave it, not the index it has not got.
  EXPECT_EQ(MapRoute("PlayerStage", "stage12", "0,0", "60,0", false, 1)["error"],
            "--to is not a cell of PlayerStage (60 x 60), 60,0");
  EXPECT_EQ(MapRoute("PlayerStage", "stage12", "4000", "1", false, 1)["error"],
            "--from is not a cell of PlayerStage (60 x 60), 4000");
  CommandOutput out(true);
  MapRouteOptions options;
  options.from = "0";
  options.to = "1";
  options.search = "astar";
  EXPECT_THROW(RunMapRouteCommand(options, out), std::runtime_error);
  options.search = "home";
  options.from = "x,y";
  EXPECT_THROW(RunMapRouteCommand(options, out), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
