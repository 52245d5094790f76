#include "app/cli/home_model_command.h"

#include <fmt/format.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/data_folder.h"
#include "app/cli/map_command.h"
#include "config/config_lua_types.h"
#include "config/config_params.h"
#include "config/config_tools_hook_lua_types.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/loom.h"
#include "home/building_location_comp.h"
#include "home/home_area_comp.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_find_route_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_data_fill.h"
#include "map/map_event_dispatch.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_find_route_thread.h"
#include "map_data/map_value_res.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/home_state.pb.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

constexpr float kHomeCmdFrame = 1.0f / 32;
constexpr int kHomeCmdMaxFrames = 600;
constexpr uintmax_t kHomeCmdMaxRecordsBytes = 4u << 20;
constexpr auto kHomeCmdRouteWait = std::chrono::seconds(10);
// The logic time of the demo home; the records' times are near it.
constexpr int64_t kHomeCmdNowMs = 1'700'000'000'000;
// The demo route: across the land row 12, past the farmland.
constexpr int32_t kHomeCmdRouteFrom[2] = {3, 12};
constexpr int32_t kHomeCmdRouteTo[2] = {20, 12};
constexpr int32_t kHomeCmdRouteSpeed = 1;

class HomeCmdHost : public Engine::Behaviour {};

// The server's records as the records file holds them.
struct HomeCmdRecords {
  gamepb::HomeInfo info;
  std::vector<gamepb::HomeBuildingInfoS2C> pages;
  gamepb::HomeWorkerInfoRep workers;
};

void HomeCmdMessage(const nlohmann::json& value, google::protobuf::Message& message,
                    const std::string& file, const std::string& member) {
  if (!value.is_object())
    throw std::runtime_error(fmt::format("{}: member \"{}\" is not an object", file, member));
  const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message);
  if (!status.ok())
    throw std::runtime_error(
        fmt::format("{}: member \"{}\": {}", file, member, std::string(status.message())));
}

HomeCmdRecords HomeCmdReadRecords(const std::string& path) {
  const std::string& file = path;
  const std::string text = ReadBoundedFile(path, kHomeCmdMaxRecordsBytes, "records file");
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error(fmt::format("{}: not JSON", file));
  if (!doc.is_object()) throw std::runtime_error(fmt::format("{}: not a JSON object", file));
  for (const auto& [key, value] : doc.items()) {
    if (key != "homeInfo" && key != "buildingPages" && key != "workers")
      throw std::runtime_error(fmt::format("{}: unknown member \"{}\"", file, key));
  }
  for (const char* member : {"homeInfo", "buildingPages", "workers"}) {
    if (!doc.contains(member))
      throw std::runtime_error(fmt::format("{}: member \"{}\" is missing", file, member));
  }
  HomeCmdRecords records;
  HomeCmdMessage(doc.at("homeInfo"), records.info, file, "homeInfo");
  const nlohmann::json& pages = doc.at("buildingPages");
  if (!pages.is_array())
    throw std::runtime_error(fmt::format("{}: member \"buildingPages\" is not a list", file));
  for (size_t i = 0; i < pages.size(); ++i) {
    HomeCmdMessage(pages[i], records.pages.emplace_back(), file,
                   fmt::format("buildingPages[{}]", i));
  }
  HomeCmdMessage(doc.at("workers"), records.workers, file, "workers");
  return records;
}

std::string HomeCmdReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The main-thread dispatcher is made per run and forgotten after its
// engine has gone.
class HomeCmdLoomScope {
 public:
  HomeCmdLoomScope() { Loom::ResetForTests(); }
  ~HomeCmdLoomScope() { Loom::ResetForTests(); }
  HomeCmdLoomScope(const HomeCmdLoomScope&) = delete;
  HomeCmdLoomScope& operator=(const HomeCmdLoomScope&) = delete;
};

// The config hooks hold functions of the Lua state: they go first.
class HomeCmdHookScope {
 public:
  HomeCmdHookScope() = default;
  ~HomeCmdHookScope() { ForgetConfigToolsScriptHooks(); }
  HomeCmdHookScope(const HomeCmdHookScope&) = delete;
  HomeCmdHookScope& operator=(const HomeCmdHookScope&) = delete;
};

// Stops the route loop before the home it serves goes.
class HomeCmdRouteLoop {
 public:
  explicit HomeCmdRouteLoop(PlayerHome& home) {
    mLoop.SetHomeFindRouteTask(home.FindRouteComp()->HomeFindRouteTask());
    mLoop.Start();
  }
  ~HomeCmdRouteLoop() {
    mLoop.Stop();
    mLoop.SetHomeFindRouteTask(nullptr);
  }
  HomeCmdRouteLoop(const HomeCmdRouteLoop&) = delete;
  HomeCmdRouteLoop& operator=(const HomeCmdRouteLoop&) = delete;

 private:
  MapFindRouteThread mLoop;
};

Engine::Routine HomeCmdLoadAreas(PlayerHome& home, std::vector<int32_t> unlocked, bool& done) {
  co_await home.LoadHomeAllAreaGrids();
  co_await home.SyncHomeAllExploreAreas(std::move(unlocked));
  done = true;
}

void HomeCmdStepUntil(Engine::Runtime& engine, const std::function<bool()>& done,
                      const char* what) {
  for (int frame = 0; !done(); ++frame) {
    if (frame == kHomeCmdMaxFrames) throw std::runtime_error(what);
    engine.Step(kHomeCmdFrame);
  }
}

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

// Files each building record in the registry; a record whose cell is off
// the map or whose rows are missing is skipped and reported.
void HomeCmdBuild(PlayerHome& home, PlayerHomeData& store, nlohmann::json& skipped) {
  HomeConstructionComp& registry = *HomeConstructionComp::Of(home);
  const MapBasicData& map = *home.GetMapBasicData();
  for (const auto& record : store.AllBuildingList()) {
    if (!map.IsInMap(record->MapGridIndex)) {
      Fun::OutputLog(2, "building " + std::to_string(record->Uid) + " skipped: cell " +
                            std::to_string(record->MapGridIndex) + " is off the map");
      skipped.push_back(
          {{"uid", record->Uid}, {"pos", record->MapGridIndex}, {"why", "cell off the map"}});
      continue;
    }
    auto building = HomeBuildingDE::CreateExistBuilding(
        home, record->Uid, record->UpgradeCid, record->Col(map), record->Row(map), store.IsLocal());
    if (!building->IsValid()) {
      skipped.push_back(
          {{"uid", record->Uid}, {"pos", record->MapGridIndex}, {"why", "no config rows"}});
      continue;
    }
    registry.AppendBuilding(building, nullptr);
  }
}

struct HomeCmdRoute {
  bool answered = false;
  bool found = false;
  std::vector<int32_t> logic;
};

HomeCmdRoute HomeCmdFindRoute(Engine::Runtime& engine, PlayerHome& home, int32_t fromLogic,
                              int32_t toLogic) {
  HomeCmdRouteLoop loop(home);
  HomeCmdRoute answer;
  home.FindRouteComp()->RunFindRouteTask(
      fromLogic, toLogic, kHomeCmdRouteSpeed, false,
      [&answer](CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t) {
        answer.answered = true;
        answer.found = route != nullptr;
        if (route != nullptr)
          for (int32_t i = 0; i < route->Count(); ++i) answer.logic.push_back((*route)[i]);
      });
  // The loop polls every few ms; the hand-back lands at a frame.
  const auto until = std::chrono::steady_clock::now() + kHomeCmdRouteWait;
  while (!answer.answered && std::chrono::steady_clock::now() < until) {
    engine.Step(kHomeCmdFrame);
    if (!answer.answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answer;
}

std::string HomeCmdCells(const std::vector<int32_t>& cells) {
  return cells.empty() ? "none" : fmt::format("{}", fmt::join(cells, ", "));
}

}  // namespace

int RunHomeModelCommand(const HomeModelOptions& options, CommandOutput& out) {
  const std::filesystem::path data = TOLVANE_TESTDATA;
  const std::string recordsPath =
      options.records.empty() ? (data / "home" / "home_records.json").string() : options.records;
  const HomeCmdRecords records = HomeCmdReadRecords(recordsPath);

  HomeCmdLoomScope loom;
  Engine::Runtime engine;
  engine.Registry().Register<HomeCmdHost, Engine::Behaviour>("HomeCmdHost", "Tolvane.HomeCmdHost");
  CoroutineMgr::RegisterType(engine.Registry());
  auto host = engine.CreateObject("HomeModel");
  host->AddComponent<HomeCmdHost>();
  CoroutineMgr& routines = *host->AddComponent<CoroutineMgr>().Get();
  Loom::Initialize();

  // The config rows come from the script, as in the game.
  Platform::Lua::LuaTypeRegistry luaTypes;
  RegisterGameUtilsLuaTypes(luaTypes);
  RegisterConfigLuaTypes(luaTypes);
  Platform::Lua::AppLuaState lua(
      [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  luaTypes.RegisterAll(lua.State());
  HomeCmdHookScope hooks;
  lua.DoString(HomeCmdReadText(data / "home" / "HomeConfig.lua"), "HomeConfig");

  std::shared_ptr<MapValueRes> res;
  {
    MapResourceScope scope(data / "home" / "res");
    res = LoadMapFile::LoadNormalMap("Homeland");
  }
  if (res == nullptr) {
    out.Fail("map \"Homeland\" is missing or malformed in testdata/home/res");
    return 1;
  }

  PlayerHomeData store;
  FillPlayerHomeInfo(store, records.info);
  for (const auto& page : records.pages) FillPlayerHomeBuildings(store, page);
  const int32_t workers = FillPlayerHomeWorkers(store, records.workers, records.pages);

  PlayerHome home;
  int64_t events = 0, appends = 0;
  home.SetMapEventDispatch([&events, &appends](const std::shared_ptr<BaseMapEvent>& e) {
    ++events;
    if (dynamic_cast<const HomeMapEvent::AppendBuildingEvent*>(e.get()) != nullptr) ++appends;
  });
  home.SetMapBasicData(res->basicData);
  home.InitMap();
  home.InitMapComp();
  home.InitCurrentTimeMS(kHomeCmdNowMs);

  bool areasDone = false;
  const std::vector<int32_t> unlocked(records.info.unlockblocks().begin(),
                                      records.info.unlockblocks().end());
  routines.StarCor("HomeModelAreas", HomeCmdLoadAreas(home, unlocked, areasDone));
  HomeCmdStepUntil(
      engine, [&areasDone] { return areasDone; }, "the home areas did not load");

  nlohmann::json skipped = nlohmann::json::array();
  HomeCmdBuild(home, store, skipped);
  // What the controller would hear at the map's late update.
  home.GetMapEventDispatch()->DispatchEvents(std::numeric_limits<int64_t>::max());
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
  for (int32_t cell = 0; cell < map.TotalCells(); ++cell)
    if (registry.GetBuildingArea(cell)) occupied.push_back(cell);
  json["occupied"] = occupied;
  out.Line(fmt::format("occupied cells ({}): {}", occupied.size(), HomeCmdCells(occupied)));

  nlohmann::json explored = nlohmann::json::array();
  std::vector<std::string> exploredText;
  for (const auto& [id, cells] : home.HomeAreaComp()->ExploreAreaDic()) {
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
  const HomeCmdRoute route = HomeCmdFindRoute(engine, home, grid.MapToMiddleLogic(fromCell),
                                              grid.MapToMiddleLogic(toCell));
  std::vector<int32_t> routeCells;
  for (const int32_t logic : route.logic) {
    const int32_t cell = grid.LogicToMap(logic);
    if (routeCells.empty() || routeCells.back() != cell) routeCells.push_back(cell);
  }
  json["route"] = {{"search", "route loop"},     {"from", fromCell},     {"to", toCell},
                   {"answered", route.answered}, {"found", route.found}, {"logic", route.logic},
                   {"cells", routeCells}};
  json["events"] = {{"delivered", events}, {"building_appends", appends}};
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
