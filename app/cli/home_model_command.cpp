/*
 * Builds the demo home from a records file and reports it twice, as text lines and as one JSON
 * object filled alongside them. RunHomeModelCommand drives it in a fixed order: the buildings are
 * built, the map events delivered, and after that the registry, the store and the area and fishing
 * data are read. The route comes last: HomeCmdFindRoute runs the home's route task on a loop of
 * its own and steps the engine until the answer lands. Only a route loop that stays silent gives a
 * nonzero return; unreadable records leave as an exception.
 */
#include "app/cli/home_model_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/home_demo.h"
#include "home/building_location_comp.h"
#include "home/home_area_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_find_route_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_find_route_thread.h"
#include "platform/engine/runtime.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// Wall time rather than a frame count, since the search runs on its own thread and does not keep
// pace with the engine's frames.
constexpr auto kHomeCmdRouteWait = std::chrono::seconds(10);
// The demo route: across the land row 12, past the farmland.
constexpr int32_t kHomeCmdRouteFrom[2] = {3, 12};
// Each pair is {column, row}, the order in which ToIndex is given them below: the route runs from
// column 3 to column 20.
constexpr int32_t kHomeCmdRouteTo[2] = {20, 12};
constexpr int32_t kHomeCmdRouteSpeed = 1;

// Stops the route loop before the home it serves goes.
class HomeCmdRouteLoop {
 public:
  // The task is set before Start, so the loop has it from its first pass. It belongs to `home`,
  // which must outlive this object.
  explicit HomeCmdRouteLoop(PlayerHome& home) {
    mLoop.SetHomeFindRouteTask(home.FindRouteComp()->HomeFindRouteTask());
    mLoop.Start();
  }
  // Stop comes first: clearing the task under a running loop could take it away in the middle of a
  // search.
  ~HomeCmdRouteLoop() {
    mLoop.Stop();
    mLoop.SetHomeFindRouteTask(nullptr);
  }
  // One object stands for one running loop, which its destructor stops once, so there are no
  // copies.
  HomeCmdRouteLoop(const HomeCmdRouteLoop&) = delete;
  HomeCmdRouteLoop& operator=(const HomeCmdRouteLoop&) = delete;

 private:
  MapFindRouteThread mLoop;
};

// The building must have a location, as it is dereferenced unchecked. RunHomeModelCommand adds
// `kind` and reads col, row, cols and rows back from this object for its text, so those keys must
// keep their names.
nlohmann::json HomeCmdBuildingJson(int32_t area, const HomeBuildingDE& b) {
  const BuildingLocationComp& at = *b.Location();
  return {{"area", area},
          {"uid", b.InstanceId()},
          {"upgrade", b.BuildingUpgradeCid()},
          {"base", b.BuildingBaseCid()},
          {"sub", b.BuildingSub()},
          {"lv", b.Lv()},
          {"col", at.PivotCol()},
          {"row", at.PivotRow()},
          {"cols", at.AreaCols()},
          {"rows", at.AreaRows()}};
}

// Keeps a timeout apart from a search that found nothing: `answered` false fails the command,
// while `answered` true with `found` false prints "none".
struct HomeCmdRoute {
  bool answered = false;
  bool found = false;
  std::vector<int32_t> logic;
};

// The callback runs inside engine.Step on this thread, which is why `answered` can be a plain bool
// that the wait below reads.
HomeCmdRoute HomeCmdFindRoute(Engine::Runtime& engine, PlayerHome& home, int32_t fromLogic,
                              int32_t toLogic) {
  HomeCmdRouteLoop loop(home);
  HomeCmdRoute answer;
  home.FindRouteComp()->RunFindRouteTask(
      fromLogic, toLogic, kHomeCmdRouteSpeed, false,
      [&answer](CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t) {
        answer.answered = true;
        // A null route is still an answer: the search ended without a way through, and `logic`
        // stays empty.
        answer.found = route != nullptr;
        if (route != nullptr)
          for (int32_t i = 0; i < route->Count(); ++i) answer.logic.push_back((*route)[i]);
      });
  // The loop polls every few ms; the hand-back lands at a frame.
  const auto until = std::chrono::steady_clock::now() + kHomeCmdRouteWait;
  while (!answer.answered && std::chrono::steady_clock::now() < until) {
    engine.Step(DemoHome::kFrame);
    // Gives the loop's thread time to work instead of spinning through frames; skipped once the
    // answer is there.
    if (!answer.answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answer;
}

// {3, 4} gives "3, 4"; an empty list gives "none", so a line does not end in a bare colon.
std::string HomeCmdCells(const std::vector<int32_t>& cells) {
  return cells.empty() ? "none" : fmt::format("{}", fmt::join(cells, ", "));
}

}  // namespace

int RunHomeModelCommand(const HomeModelOptions& options, CommandOutput& out) {
  const std::filesystem::path data = TOLVANE_TESTDATA;
  const std::string recordsPath =
      options.records.empty() ? (data / "home" / "home_records.json").string() : options.records;
  const DemoHomeRecords records = ReadDemoHomeRecords(recordsPath);

  // The handler below counts into these by reference, so they are declared before `demo` and
  // outlive it.
  int64_t events = 0, appends = 0;
  DemoHome demo(records, [&events, &appends](const std::shared_ptr<BaseMapEvent>& e) {
    ++events;
    // An append raises both counters, so `appends` is a part of `events` and not an addition to
    // it.
    if (dynamic_cast<const HomeMapEvent::AppendBuildingEvent*>(e.get()) != nullptr) ++appends;
  });
  PlayerHome& home = demo.Home();
  PlayerHomeData& store = demo.Store();
  Engine::Runtime& engine = demo.Engine();
  const int32_t workers = demo.WorkerRecords();

  // Gives the records that did not become buildings, each with `uid`, `why` and `pos`. They are
  // reported below and do not fail the command.
  const nlohmann::json skipped = demo.BuildBuildings();
  // What the controller would hear at the map's late update.
  demo.DeliverEvents();
  const MapBasicData& map = *home.GetMapBasicData();
  HomeConstructionComp& registry = *home.Constrcution();

  nlohmann::json& json = out.Json();
  json["records"] = std::filesystem::path(recordsPath).filename().string();
  json["map"] = {{"key", "Homeland"}, {"cols", map.MaxCols()}, {"rows", map.MaxRows()}};
  json["home"] = {{"level", store.HomelandLevel()},
                  {"prosperity", store.HomelandBoom()},
                  {"building_records", store.AllBuildingDic().size()}};
  out.Line(fmt::format(
      "home \"Homeland\" {} x {}, level {}, prosperity {}, {} building record(s) from {}",
      map.MaxCols(), map.MaxRows(), store.HomelandLevel(), store.HomelandBoom(),
      store.AllBuildingDic().size(), json["records"].get<std::string>()));

  nlohmann::json buildings = nlohmann::json::array();
  // Serves both dictionaries: every building goes into the one JSON array, and each area gets one
  // text line. An empty dictionary prints nothing.
  const auto list = [&](const HomeConstructionComp::AreaDic& dic, const char* kind) {
    for (const auto& [area, filed] : dic) {
      std::vector<std::string> items;
      for (const auto& b : filed) {
        nlohmann::json one = HomeCmdBuildingJson(area, *b);
        one["kind"] = kind;
        items.push_back(fmt::format("#{} upgrade {} (base {}, lv {}) at ({}, {}) {} x {}",
                                    b->InstanceId(), b->BuildingUpgradeCid(), b->BuildingBaseCid(),
                                    b->Lv(), one["col"].get<int>(), one["row"].get<int>(),
                                    one["cols"].get<int>(), one["rows"].get<int>()));
        // Moved last, because the text item above still reads from `one`.
        buildings.push_back(std::move(one));
      }
      out.Line(fmt::format("{}s of area type {}: {}", kind, area, fmt::join(items, "; ")));
    }
  };
  list(registry.AreaBuildingDic(), "building");
  list(registry.DecorateBuildingDic(), "decoration");
  json["buildings"] = buildings;
  json["skipped"] = skipped;
  for (const auto& s : skipped)
    out.Line(fmt::format("record #{} skipped: {} (cell {})", s["uid"].get<int64_t>(),
                         s["why"].get<std::string>(), s["pos"].get<int>()));
  out.Line(fmt::format("map events delivered: {}, {} building append(s)", events, appends));

  std::vector<int32_t> occupied;
  // Asks the registry about every cell instead of adding up the footprints listed above, so this
  // shows the occupancy it really answers with, in ascending cell order.
  for (int32_t cell = 0; cell < map.TotalCells(); ++cell)
    if (registry.GetBuildingArea(cell)) occupied.push_back(cell);
  json["occupied"] = occupied;
  out.Line(fmt::format("occupied cells ({}): {}", occupied.size(), HomeCmdCells(occupied)));

  nlohmann::json explored = nlohmann::json::array();
  std::vector<std::string> exploredText;
  for (const auto& [id, cells] : home.HomeAreaComp()->ExploreAreaDic()) {
    // An area with a null cell list is still listed, with 0 cells.
    const size_t count = cells != nullptr ? cells->size() : 0;
    explored.push_back({{"area", id}, {"cells", count}});
    exploredText.push_back(fmt::format("{} ({} cells)", id, count));
  }
  std::vector<int32_t> unexplored;
  for (const auto& [id, cells] : home.HomeAreaComp()->UnExploreAreaDic()) unexplored.push_back(id);
  json["explored_areas"] = explored;
  json["unexplored_areas"] = unexplored;
  out.Line(
      fmt::format("explored areas: {}; unexplored: {}",
                  exploredText.empty() ? "none" : fmt::format("{}", fmt::join(exploredText, ", ")),
                  HomeCmdCells(unexplored)));

  json["fishing"] = {{"points", home.AllFishingPoints()}, {"shores", home.AllAroundFishPoints()}};
  out.Line(fmt::format("fishing points: {}; shore cells: {}", HomeCmdCells(home.AllFishingPoints()),
                       HomeCmdCells(home.AllAroundFishPoints())));

  const int32_t withJob = static_cast<int32_t>(store.AllJobWorkerList().size());
  json["workers"] = {{"records", workers}, {"with_job", withJob}};
  out.Line(fmt::format("worker records: {}, {} with a job", workers, withJob));

  HomeMapBlockComp& grid = *home.HomeBlockComp();
  const int32_t fromCell = map.ToIndex(kHomeCmdRouteFrom[0], kHomeCmdRouteFrom[1]);
  const int32_t toCell = map.ToIndex(kHomeCmdRouteTo[0], kHomeCmdRouteTo[1]);
  // The search works on logic cells, so both ends are converted first; LogicToMap turns the answer
  // back into map cells.
  const HomeCmdRoute route = HomeCmdFindRoute(engine, home, grid.MapToMiddleLogic(fromCell),
                                              grid.MapToMiddleLogic(toCell));
  std::vector<int32_t> routeCells;
  for (const int32_t logic : route.logic) {
    // Neighbouring logic cells can share a map cell, so only a change is kept: map cells 291, 291,
    // 292 become 291, 292. A cell the route comes back to later is listed again.
    const int32_t cell = grid.LogicToMap(logic);
    if (routeCells.empty() || routeCells.back() != cell) routeCells.push_back(cell);
  }
  json["route"] = {{"search", "route loop"},     {"from", fromCell},     {"to", toCell},
                   {"answered", route.answered}, {"found", route.found}, {"logic", route.logic},
                   {"cells", routeCells}};
  json["events"] = {{"delivered", events}, {"building_appends", appends}};
  // Checked after the JSON is filled, so a failed run still carries its route entry with
  // `answered` false.
  if (!route.answered) {
    out.Fail("the home route loop gave no answer");
    return 1;
  }
  out.Line(fmt::format("route on the route loop from cell {} to {}: {}", fromCell, toCell,
                       route.found ? fmt::format("{} logic cell(s) over cells {}",
                                                 route.logic.size(), HomeCmdCells(routeCells))
                                   : std::string("none")));
  return 0;
}

}  // namespace tolvane
