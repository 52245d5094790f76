/*
 * Finds one route on a loaded map and reports it as text, JSON and a character drawing.
 * RunMapRouteCommand turns both cell texts into indices and picks one of five runners, each
 * bringing its search's own result type down to a RouteCmdAnswer. The two stage searches run as
 * routines on an engine stepped until they finish, the home and grid searches answer within the
 * call, and the world search answers through a locked mailbox. The stage and home searches see the
 * map through RouteCmdHost, whose blocking rule the drawing shares; the grid search and the walk
 * build a RouteCmdMap over the same grid.
 */
#include "app/cli/map_route_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/cli/map_command.h"
#include "frame/coroutine_mgr.h"
#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map/find_route_comp.h"
#include "map/move_ctrl.h"
#include "map/unit_location_comp.h"
#include "map_data/home_find_route_task.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "map_data/ports/i_home_route_host.h"
#include "map_data/ports/i_stage_route_host.h"
#include "map_data/stage_expand_data.h"
#include "map_data/stage_find_route_task.h"
#include "map_data/stage_find_route_task_12.h"
#include "map_data/stage_route_results.h"
#include "map_data/world_map_expand_data.h"
#include "map_data/world_route_queue.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace tolvane {
namespace {

constexpr float kRouteFrame = 1.0f / 30;
// Bounds the wait for a search that doesn't finish: at 1/30 s a frame, 100000 frames are about
// 3333 s of engine time.
constexpr int kRouteMaxFrames = 100000;
constexpr int32_t kRouteWalkStepMS = 200;
// Half of kRouteWalkStepMS, so two updates fall within the 200 ms of a cell.
constexpr int32_t kRouteWalkTickMS = 100;

// Adds nothing to Behaviour; it gives the stage searches a component to call StartRoutine on.
class RouteCmdHostBehaviour : public Platform::Engine::Behaviour {};

// The loaded map as every search's host: "BlockLayer" 1 blocks, all is
// explored and every stage area is open.
class RouteCmdHost final : public IStageRouteHost, public IHomeRouteHost {
 public:
  // Keeps a reference to the data, so the map has to outlive the host; `res` in RunMapRouteCommand
  // holds it for the whole run. The table of eight is built from this map's column count and so
  // belongs to this map's width.
  explicit RouteCmdHost(const MapBasicData& data)
      : mData(data), mOutside(IHomeRouteHost::OutsideLogicPointsOf(data.MaxCols())) {}

  // The bounds test comes first and short-circuits, so the layer is read just for cells on the
  // map, and a cell off the map counts as blocked. IsValidMapPoint, IsOccupied,
  // IsLogicPointBlocked, IsMoveablePoint and the '#' of the drawing rest on this test, so a change
  // here moves them together.
  bool Blocked(int32_t cell) const { return !mData.IsInMap(cell) || mData.GetLayerValue("BlockLayer", cell) == 1; }

  const MapBasicData* BasicData() const override { return &mData; }
  const StageExpandData* ExpandData() const override {
    // Null when the map has no expand block or one of another type, since the pointer cast yields
    // null instead of throwing.
    return dynamic_cast<const StageExpandData*>(mData.ExpandData.get());
  }
  bool IsValidMapPoint(int32_t point, bool) const override { return !Blocked(point); }
  bool IsOpenedStageArea(int32_t) const override { return true; }
  bool IsLock(int32_t) const override { return false; }
  bool IsOccupied(int32_t index) const override { return Blocked(index); }

  const std::array<int32_t, 8>& OutsideLogicPoint_8() const override { return mOutside; }
  int32_t GetOutsideG(int32_t d) const override { return IHomeRouteHost::OutsideGOf(d); }
  bool IsLogicPointBlocked(int32_t logicPoint) const override { return Blocked(logicPoint); }
  // Explored means no more than lying on the map, so a blocked cell counts as explored too;
  // IsLogicPointBlocked tells the two apart.
  bool IsLogicPointExplore(int32_t logicPoint) const override { return mData.IsInMap(logicPoint); }
  bool IsMoveablePoint(int32_t logicPoint) const override { return !Blocked(logicPoint); }

 private:
  const MapBasicData& mData;
  std::array<int32_t, 8> mOutside;
};

// A logic map over the loaded grid, for the route component and the walk.
class RouteCmdMap final : public BaseMap {
 public:
  explicit RouteCmdMap(std::shared_ptr<MapBasicData> data) {
    MapType = MapTypeEnum::PlayerStage;
    SetMapBasicData(std::move(data));
  }
  ExploreComp* GetExploreComp() override { return nullptr; }
  // Reports no unit on any cell, the walking one included, so whoever asks this map finds no cell
  // taken.
  BaseMapUnit* GetUnitByPos(int32_t) override { return nullptr; }
};

// What the five searches have in common. `route` stays empty and `found` false unless a runner
// sets them. `frames` stays 0 for the home search and is computed, not counted, for the grid
// search.
struct RouteCmdAnswer {
  bool found = false;
  std::string status;
  std::vector<int32_t> route;
  int64_t expansions = 0;
  int frames = 0;
};

}  // namespace

// Reads one index, or a pair split at the first comma. A single index is returned without a range
// check, so -5 or 99999 comes back as given; callers have to test IsInMap, which is also how they
// refuse the -1 of a pair off the map.
int32_t ParseMapCell(const std::string& text, const MapBasicData& data, const char* what) {
  if (text.empty()) throw std::runtime_error(std::string("--") + what + " is required");
  const size_t comma = text.find(',');
  try {
    size_t used = 0;
    if (comma == std::string::npos) {
      const int32_t cell = std::stoi(text, &used);
      // stoi stops at the first character it can't read, so the whole text must be used up: "12x"
      // reads 12 with `used` 2 of 3 and falls through to the throw.
      if (used == text.size()) return cell;
    } else {
      size_t usedRow = 0;
      const int32_t col = std::stoi(text.substr(0, comma), &used);
      const int32_t row = std::stoi(text.substr(comma + 1), &usedRow);
      // For "3,14" the comma is at 1, so the column must use 1 character and the row 4 - 1 - 1 =
      // 2. In "3,1,4" the row part uses 1 of 3 characters and is refused.
      if (used == comma && usedRow == text.size() - comma - 1) {
        // Tested before ToIndex, so a pair off the map is never turned into an index that might
        // name some other cell.
        if (!data.IsInMap(col, row)) return -1;
        return data.ToIndex(col, row);
      }
    }
  } catch (const std::logic_error&) {
  }
  // Reached when stoi throws (invalid_argument without digits, out_of_range for too large a
  // number, both of them logic_error) and when characters are left over, so each malformed form
  // gets the same message.
  throw std::runtime_error(fmt::format("--{} \"{}\": expected a cell index or col,row", what, text));
}

namespace {

// Steps the engine until `done`, counting the frames.
int RouteCmdStep(Platform::Engine::Runtime& engine, const std::function<bool()>& done) {
  int frames = 0;
  // `done` is asked before the first step, so a search that finishes as its routine starts counts
  // 0 frames. The cap ends the loop without a throw.
  while (!done() && frames < kRouteMaxFrames) {
    engine.Step(kRouteFrame);
    ++frames;
  }
  return frames;
}

// Takes a task from its pool, starts it as a routine and steps the engine to its end. The callback
// writes into the local `answer` by reference, so it has to fire while this function is still
// stepping.
RouteCmdAnswer RouteCmdStage12(RouteCmdHost& host, Platform::Engine::Runtime& engine,
                               RouteCmdHostBehaviour& routines, int32_t from, int32_t to) {
  RouteCmdAnswer answer;
  auto task = StageFindRouteTask_12::Get();
  task->Set(&host, 1, from, to, [&answer](int64_t, std::shared_ptr<StageFindRouteResult> result) {
    answer.found = result->success;
    answer.route = result->Route();
    // Comes after the route is copied out, as the result is given up here.
    result->Destroy();
  });
  routines.StartRoutine(task->StartAsync());
  answer.frames = RouteCmdStep(engine, [&task] { return task->IsFinished(); });
  answer.status = answer.found ? "Success" : "Failed";
  // Read before Put, which takes the task pointer away.
  answer.expansions = task->ExpandCount();
  StageFindRouteTask_12::Put(std::move(task));
  return answer;
}

// Has no default case, so a value outside the five names leaves the switch and prints as "?".
std::string RouteCmdStatusName(FindRouteResultEnum status) {
  switch (status) {
    case FindRouteResultEnum::None: return "None";
    case FindRouteResultEnum::Success: return "Success";
    case FindRouteResultEnum::ZoneInvalid: return "ZoneInvalid";
    case FindRouteResultEnum::ZoneNotOpen: return "ZoneNotOpen";
    case FindRouteResultEnum::Failed: return "Failed";
  }
  return "?";
}

RouteCmdAnswer RouteCmdStage(RouteCmdHost& host, Platform::Engine::Runtime& engine, RouteCmdHostBehaviour& routines,
                             int32_t from, int32_t to) {
  RouteCmdAnswer answer;
  auto task = StageFindRouteTask::Get();
  task->SetTask(&host, 1, from, to, true);
  task->SetFindCallback([&answer](int64_t, std::shared_ptr<StageMapFindRouteResult> result) {
    // The status keeps the search's own reason, such as ZoneNotOpen, where the stage12 runner can
    // tell just success from failure. A null path leaves the route empty.
    answer.found = result->result == FindRouteResultEnum::Success;
    answer.status = RouteCmdStatusName(result->result);
    if (result->path != nullptr) answer.route.assign(result->path->begin(), result->path->end());
    StageMapFindRouteResult::Put(std::move(result));
  });
  routines.StartRoutine(task->StartFind());
  answer.frames = RouteCmdStep(engine, [&task] { return task->IsFinished(); });
  answer.expansions = task->ExpandCount();
  StageFindRouteTask::Put(std::move(task));
  return answer;
}

// Calls the search directly, with no routine and no engine step. A null result counts as "Failed",
// and the expansion count still comes from the task.
RouteCmdAnswer RouteCmdHome(RouteCmdHost& host, int32_t from, int32_t to) {
  RouteCmdAnswer answer;
  auto task = HomeFindRouteTask::Get();
  task->Set(&host, 1, from, to);
  std::shared_ptr<HomeFindRouteResult> result = task->FindRoute();
  answer.found = result != nullptr && result->result;
  answer.status = answer.found ? "Success" : "Failed";
  if (result != nullptr && result->logicRoutePoints != nullptr)
    answer.route.assign(result->logicRoutePoints->begin(), result->logicRoutePoints->end());
  // The caller waits for it: it answers within the frame.
  answer.expansions = task->ExpandCount();
  // Result and task are given back once their values are copied into the answer; after the moves
  // neither pointer may be read again.
  if (result != nullptr) HomeFindRouteResult::Put(std::move(result));
  HomeFindRouteTask::Put(std::move(task));
  return answer;
}

RouteCmdAnswer RouteCmdGrid(const std::shared_ptr<MapBasicData>& data, int32_t from, int32_t to) {
  RouteCmdAnswer answer;
  // The map owns the route component, so both live just for this call and the route is copied into
  // the answer before they go.
  RouteCmdMap map(data);
  map.InitMap();
  FindRouteComp* comp = map.AddComponent<FindRouteComp>();
  if (comp == nullptr) throw std::runtime_error("the logic map refused its route component");
  const auto route = comp->FindPathNow(from, to, [](int32_t, int32_t) { return false; }, false);
  answer.found = route != nullptr;
  answer.status = answer.found ? "Success" : "NotFound";
  if (route != nullptr) answer.route = *route;
  answer.expansions = comp->LastExpansions();
  // The queued form pauses after every 501st expansion, a frame each.
  answer.frames = static_cast<int>(answer.expansions / FindRouteComp::kExpansionsPerFrame) + 1;
  return answer;
}

std::shared_ptr<WorldMapExpandData> RouteCmdWorldBlock(const std::string& key) {
  // The loaders skip an expand block of any other key, so it is read here.
  std::optional<std::vector<uint8_t>> asset = LoadMapFile::ReadAsset(key);
  if (!asset) return nullptr;
  // A span owns no bytes, so `asset` has to stay alive until LoadSync has read them. A missing
  // asset and an empty block both give null, which RouteCmdWorld turns into a throw.
  const std::span<const uint8_t> expand = LoadMapFile::SplitBlocks(*asset).expand;
  return expand.empty() ? nullptr : WorldMapExpandData::LoadSync(expand);
}

std::string WorldRouteCmdStatus(ResultFindRouteEnum result) {
  switch (result) {
    case ResultFindRouteEnum::Success: return "Success";
    case ResultFindRouteEnum::NotFind: return "NotFind";
    case ResultFindRouteEnum::StartNotInMap: return "StartNotInMap";
    case ResultFindRouteEnum::FinalNotInMap: return "FinalNotInMap";
    default: return "None";
  }
}

RouteCmdAnswer RouteCmdWorld(const std::string& key, const std::shared_ptr<MapBasicData>& data, int32_t from,
                             int32_t to) {
  std::shared_ptr<WorldMapExpandData> world = RouteCmdWorldBlock(key);
  if (world == nullptr) throw std::runtime_error(fmt::format("map \"{}\" carries no world expand block", key));
  // The expand block was read apart from its map, so the grid is attached by hand before the
  // search gets it.
  world->BasicData = data;
  // The search's worker posts and the frames below take, so the mailbox is
  // locked; it is shared, since a search that outlasts the wait still
  // posts after this returns.
  struct Mailbox {
    std::mutex lock;
    std::vector<WorldRouteQueue::Action> actions;
  };
  const auto posted = std::make_shared<Mailbox>();
  WorldRouteQueue queue([posted](WorldRouteQueue::Action action) {
    const std::lock_guard guard(posted->lock);
    posted->actions.push_back(std::move(action));
  });
  RouteCmdAnswer answer;
  bool answered = false;
  // Captures the locals by reference. It runs from the loop below, on this thread, when its posted
  // action is taken from the mailbox.
  queue.FindMapRoute(world, from, to, [&](ResultFindRouteEnum result, const WorldRouteResult& cells) {
    answered = true;
    answer.found = result == ResultFindRouteEnum::Success;
    answer.status = WorldRouteCmdStatus(result);
    if (cells) answer.route = *cells;
  });
  // The search runs on a worker or at once; its answer is posted.
  // Each frame starts what the running limit lets start and delivers
  // what was posted; a thousand frames of a millisecond bound the wait.
  for (int i = 0; i < 1000 && !answered; ++i) {
    queue.RunPathFindingTasks();
    std::vector<WorldRouteQueue::Action> now;
    {
      // The actions are swapped out under the lock and run after it is released. An action that
      // posted again while the lock was held would wait on a mutex its own thread owns, and a
      // worker would be held up for as long as the actions run.
      const std::lock_guard guard(posted->lock);
      now.swap(posted->actions);
    }
    for (auto& action : now) action();
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Counts the frame that brings the answer too: an answer on the first pass gives 1, none at
    // all gives 1000 and the status "NoAnswer".
    ++answer.frames;
  }
  if (!answered) answer.status = "NoAnswer";
  answer.expansions = queue.LastExpansionCount();
  return answer;
}

std::vector<std::string> RouteCmdDrawing(const MapBasicData& data, const RouteCmdHost& host,
                                         const std::vector<int32_t>& route, int32_t from, int32_t to) {
  std::vector<std::string> rows(static_cast<size_t>(data.MaxRows()), std::string(static_cast<size_t>(data.MaxCols()), '.'));
  for (int32_t cell = 0; cell < data.TotalCells(); ++cell)
    if (host.Blocked(cell)) rows[static_cast<size_t>(data.Row(cell))][static_cast<size_t>(data.Col(cell))] = '#';
  const auto mark = [&](int32_t cell, char c) {
    // Cells off the map are passed over, since their row and column would index outside the
    // strings.
    if (data.IsInMap(cell)) rows[static_cast<size_t>(data.Row(cell))][static_cast<size_t>(data.Col(cell))] = c;
  };
  for (const int32_t cell : route) mark(cell, 'o');
  // The ends are drawn over the route's own 'o', and 'F' comes last, so a search from a cell to
  // itself shows F alone.
  mark(from, 'S');
  mark(to, 'F');
  return rows;
}

// Moves a unit along the route on a logic map, one tick each 100 ms.
nlohmann::json RouteCmdWalk(const std::shared_ptr<MapBasicData>& data, const std::vector<int32_t>& route,
                            CommandOutput& out) {
  // Needs a route with at least one cell, as its front and back are read below; the caller checks
  // that.
  RouteCmdMap map(data);
  map.InitMap();
  auto unit = BaseMapUnit::Create<BaseMapUnit>(1, map);
  unit->Location()->SetLocation(route.front(), 0);
  nlohmann::json steps = nlohmann::json::array();
  int64_t now = 0;
  // `now` is captured by reference, so each recorded step carries the time of the tick that caused
  // it.
  MoveCtrl ctrl(unit.get(), [&](int32_t current, int32_t next, int32_t interval, MoveCtrl::ForceEnum force) {
    steps.push_back({{"ms", now}, {"cell", current}, {"next", next}, {"cells", interval},
                     {"facing", static_cast<int32_t>(force)}});
    out.Line(fmt::format("  {} ms: at {} toward {} ({} cell(s) this tick, facing {})", now, current, next, interval,
                         static_cast<int32_t>(force)));
    return false;
  });
  ctrl.StartRoute(route, route.front(), route.back(), now, kRouteWalkStepMS);
  // Leaves room for two cells more than the route: 5 cells give (5 + 2) * 200 = 1400 ms, while the
  // 4 steps between them need 800. The bound ends the loop even when Update doesn't return true.
  const int64_t limit = static_cast<int64_t>(route.size() + 2) * kRouteWalkStepMS;
  while (now <= limit) {
    now += kRouteWalkTickMS;
    if (ctrl.Update(now)) break;
  }
  const int32_t end = unit->Location()->GridIndex();
  out.Line(fmt::format("walked to {} in {} ms", end, now));
  return {{"steps", std::move(steps)}, {"end", end}, {"ms", now}};
}

}  // namespace

int RunMapRouteCommand(const MapRouteOptions& options, CommandOutput& out) {
  const std::filesystem::path folder = MapResourceFolder(options.folder);
  static constexpr std::array<const char*, 5> kSearches{"stage12", "stage", "home", "grid", "world"};
  // Checked before the engine and the map are set up, so a mistyped name fails without loading
  // anything.
  if (std::find(kSearches.begin(), kSearches.end(), options.search) == kSearches.end())
    throw std::runtime_error(fmt::format("unknown search \"{}\" (stage12, stage, home, grid, world)", options.search));

  Platform::Engine::Runtime engine;
  engine.Registry().Register<RouteCmdHostBehaviour, Platform::Engine::Behaviour>("RouteCmdHost", "Tolvane.RouteCmdHost");
  // The engine's object owns the component; the reference holds because `engine` lives to the end
  // of the function.
  auto& routines = *engine.CreateObject("routes")->AddComponent<RouteCmdHostBehaviour>();
  // Has to stay in force past LoadNormalMap, because the world search reads the asset a second
  // time for its expand block.
  MapResourceScope scope(folder);
  const std::shared_ptr<MapValueRes> res = LoadMapFile::LoadNormalMap(options.key);
  if (res == nullptr) {
    out.Fail(fmt::format("map \"{}\" is missing or malformed", options.key));
    return 1;
  }
  const std::shared_ptr<MapBasicData>& data = res->basicData;
  const int32_t from = ParseMapCell(options.from, *data, "from");
  const int32_t to = ParseMapCell(options.to, *data, "to");
  // Named as the user gave them: an off-map col,row has no index.
  for (const auto& [cell, option, text] : {std::tuple{from, "--from", options.from}, std::tuple{to, "--to", options.to}}) {
    // Catches an index out of range as well as the -1 that ParseMapCell returns for a pair off the
    // map.
    if (!data->IsInMap(cell)) {
      out.Fail(fmt::format("{} is not a cell of {} ({} x {}), {}", option, options.key, data->MaxCols(),
                           data->MaxRows(), text));
      return 1;
    }
  }
  RouteCmdHost host(*data);
  RouteCmdAnswer answer;
  if (options.search == "stage12")
    answer = RouteCmdStage12(host, engine, routines, from, to);
  else if (options.search == "stage")
    answer = RouteCmdStage(host, engine, routines, from, to);
  else if (options.search == "home")
    answer = RouteCmdHome(host, from, to);
  else if (options.search == "grid")
    answer = RouteCmdGrid(data, from, to);
  else
    answer = RouteCmdWorld(options.key, data, from, to);

  nlohmann::json& json = out.Json();
  json["key"] = options.key;
  json["search"] = options.search;
  json["from"] = from;
  json["to"] = to;
  json["found"] = answer.found;
  json["status"] = answer.status;
  json["route"] = answer.route;
  json["expansions"] = answer.expansions;
  json["frames"] = answer.frames;
  const std::vector<std::string> drawing = RouteCmdDrawing(*data, host, answer.route, from, to);
  json["drawing"] = drawing;
  out.Line(fmt::format("map \"{}\", {} search from {} ({}, {}) to {} ({}, {})", options.key, options.search, from,
                       data->Col(from), data->Row(from), to, data->Col(to), data->Row(to)));
  out.Line(answer.found ? fmt::format("{}: {} cell(s), {} expansion(s), answered after {} frame(s)", answer.status,
                                      answer.route.size(), answer.expansions, answer.frames)
                        : fmt::format("{}: no route, {} expansion(s), answered after {} frame(s)", answer.status,
                                      answer.expansions, answer.frames));
  if (!answer.route.empty()) out.Line(fmt::format("route {}", fmt::join(answer.route, ", ")));
  for (const std::string& row : drawing) out.Line(row);
  // A walk needs a found route with cells in it, since RouteCmdWalk reads the first and the last
  // one.
  if (options.walk && answer.found && !answer.route.empty()) json["walk"] = RouteCmdWalk(data, answer.route, out);
  return 0;
}

}  // namespace tolvane
