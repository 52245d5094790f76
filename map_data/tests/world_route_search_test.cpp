// World route search: door routes between zones, stretches inside a zone
// over cells or search blocks, the request queue with its running limit,
// and answers that always come, also from a failing search.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map_data/task_map_route_path_finding.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_data/testing/expand_block_builder.h"
#include "map_data/world_map_expand_data.h"
#include "map_data/world_route_queue.h"
#include "map_data/world_zone_finding.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Cells = std::vector<int32_t>;
using MapTesting::RouteEntry;
using MapTesting::WorldExpandBuilder;

// A map drawn one string a row: a digit is a cell of that zone, '#' a
// blocked cell. Words carry "BlockLayer" in bit 0, "ZoneLayer" above it.
std::shared_ptr<MapBasicData> WorldRouteTestMap(const std::vector<std::string>& rows, bool staggered) {
  // The width is taken from the first row, so there must be at least one row and the later ones
  // must be as long.
  const auto width = static_cast<int32_t>(rows.front().size());
  const auto height = static_cast<int32_t>(rows.size());
  MapTesting::BasicBlockBuilder builder(width, height);
  builder.Staggered(staggered).Layer("BlockLayer", 0, 1).Layer("ZoneLayer", 1, 255);
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t col = 0; col < width; ++col) {
      const char c = rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
      // '3' becomes word 6, free in zone 3. '#' becomes word 1, whose zone bits are 0, so a
      // blocked cell belongs to none of the drawn zones.
      builder.Word(col + row * width, c == '#' ? 1 : (c - '0') << 1);
    }
  }
  return MapBasicData::LoadSync(builder.Build());
}

// Holds the map next to the expand data linked to it, so a test computes its cells on the same map
// the search reads.
struct WorldRouteTestWorld {
  std::shared_ptr<MapBasicData> map;
  std::shared_ptr<WorldMapExpandData> world;
};

WorldRouteTestWorld WorldRouteLink(std::shared_ptr<MapBasicData> map, const WorldExpandBuilder& builder) {
  const std::vector<uint8_t> bytes = builder.Build();
  std::shared_ptr<WorldMapExpandData> world = WorldMapExpandData::LoadSync(bytes);
  // The copy has to come before the return line, which moves `map` away; in the other order the
  // world would be linked to a null map.
  world->BasicData = map;
  return {std::move(map), std::move(world)};
}

// Answers posted to the "main thread", run when the test pumps them.
class WorldRoutePosts {
 public:
  // The returned function keeps a pointer to this object, so the object must outlive the queue and
  // stay where it is. The tests get this by declaring it before the queue. The list has no lock,
  // as it is meant for queues that search on the calling thread.
  WorldRouteQueue::PostFunc Post() {
    return [this](WorldRouteQueue::Action action) { mActions.push_back(std::move(action)); };
  }
  size_t Pending() const { return mActions.size(); }
  // Runs the oldest `count` posted actions (all by default).
  void Pump(size_t count = SIZE_MAX) {
    for (size_t i = 0; i < count && !mActions.empty(); ++i) {
      // The action leaves the list before it runs, so it may post further actions without
      // disturbing the one being run. With the default count those new actions are run as well.
      WorldRouteQueue::Action action = std::move(mActions.front());
      mActions.erase(mActions.begin());
      action();
    }
  }

 private:
  std::vector<WorldRouteQueue::Action> mActions;
};

// `cells` has a value when a route was found; NotFind and the answers for cells outside the map
// come with none.
struct WorldRouteAnswer {
  ResultFindRouteEnum result;
  WorldRouteResult cells;
};

WorldRouteQueue::FindRouteCallback WorldRouteRecord(std::vector<WorldRouteAnswer>& answers) {
  // The callback writes through a reference, so the vector must stay alive until the last answer
  // has been delivered.
  return [&answers](ResultFindRouteEnum result, const WorldRouteResult& cells) { answers.push_back({result, cells}); };
}

// Asks one cell to cell route of a fresh queue and pumps its answer.
struct WorldRouteOnce {
  std::vector<WorldRouteAnswer> answers;
  // Starts at -1 so that an unset count cannot be mistaken for a real count of 0.
  int32_t runningAfter = -1;
};

WorldRouteOnce WorldRouteAskOnce(const std::shared_ptr<WorldMapExpandData>& world, int32_t start, int32_t final) {
  WorldRoutePosts posts;
  WorldRouteQueue queue(posts.Post());
  WorldRouteOnce once;
  // The order matters: the request is queued, then searched, then answered by the pump. The
  // running count is read last because a task gives up its place when it is answered, not when its
  // search ends.
  queue.FindMapRoute(world, start, final, WorldRouteRecord(once.answers));
  queue.RunPathFindingTasks();
  posts.Pump();
  once.runningAfter = queue.RunningTaskCount();
  return once;
}

// ---- three zones side by side, 12 x 5, on a plain grid ----
// Start 24 (0,2) walks to door 27 (3,2) of zone 1; routes from 27 cross
// zone 2 to door 20 (8,1) or 44 (8,3) of zone 3, each one cell from the
// final cell 32 (8,2).
constexpr int32_t kWorldDoorStart = 24, kWorldDoor12 = 27, kWorldDoorA = 20, kWorldDoorB = 44, kWorldDoorFinal = 32;

const std::vector<std::string> kWorldThreeZones = {
    "111122223333", "111122223333", "111122223333", "111122223333", "111122223333",
};

// A route from door `from` to door `to` of `count` cells; the search
// trusts a route's cells, so the middle ones are one zone-2 cell over and
// over.
RouteEntry WorldDoorRoute(int32_t from, int32_t to, int32_t count, int32_t finalToZone = 3) {
  // `count` includes both doors: 30 gives 28 middle cells and 3 gives just one. Pass at least 2,
  // since the two ends are added in any case.
  Cells path{from};
  for (int32_t i = 0; i < count - 2; ++i) path.push_back(29);
  path.push_back(to);
  return {2, from, 1, to, finalToZone, path};
}

WorldRouteTestWorld WorldThreeZones(std::vector<RouteEntry> from27,
                                    std::vector<std::pair<int32_t, std::vector<RouteEntry>>> more = {}) {
  WorldExpandBuilder builder;
  builder.Zone({1, {2}, {}, {kWorldDoor12}}).Zone({2, {1, 3}, {}, {}}).Zone({3, {2}, {}, {kWorldDoorA, kWorldDoorB}});
  // Door 27 gets its routes here, so `more` must list other doors; a door listed twice makes the
  // block fail to load.
  builder.DoorRoutes(kWorldDoor12, std::move(from27));
  for (auto& [door, routes] : more) builder.DoorRoutes(door, std::move(routes));
  return WorldRouteLink(WorldRouteTestMap(kWorldThreeZones, false), builder);
}

// ---- one zone with a wall, on a plain grid ----
// From 11 (1,2) to 13 (3,2) the way leads over the top of the wall; the
// zone-2 cell under the wall is no way through.
const std::vector<std::string> kWorldWalledZone = {"11111", "11#11", "11#11", "11211"};
// Without the zone rule the way below the wall would win: 11, 16, 17, 18, 13 has five cells
// against seven here, but 17 belongs to zone 2.
const Cells kWorldWalledRoute = {11, 6, 1, 2, 3, 8, 13};

WorldRouteTestWorld WorldWalledZone() {
  WorldExpandBuilder builder;
  // Neither zone has neighbours or doors, so no door route can help and the way has to be found
  // inside zone 1.
  builder.Zone({1, {}, {}, {}}).Zone({2, {}, {}, {}});
  return WorldRouteLink(WorldRouteTestMap(kWorldWalledZone, false), builder);
}

TEST(WorldRouteSearchTest, SameZoneIsOneStretchInsideTheZone) {
  WorldRoutePosts posts;
  WorldRouteQueue queue(posts.Post());
  const WorldRouteTestWorld w = WorldWalledZone();
  std::vector<WorldRouteAnswer> answers;
  queue.FindMapRoute(w.world, 11, 13, WorldRouteRecord(answers));
  // The search has ended when this call returns, since the test runs without an engine; what
  // remains is the posted answer.
  queue.RunPathFindingTasks();
  EXPECT_TRUE(answers.empty());  // answers wait for the main thread
  posts.Pump();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].result, ResultFindRouteEnum::Success);
  EXPECT_EQ(answers[0].cells, kWorldWalledRoute);
  // The route alone needs six expansions, one for each cell before the final one. A search ordered
  // by cost also opens cells beside it, so the count must be higher.
  EXPECT_GT(queue.LastExpansionCount(), 6);
}

TEST(WorldRouteSearchTest, DoorLevelTakesTheShortestEndingAndTheFirstOfEqualOnes) {
  struct DoorCase {
    const char* name;
    std::vector<RouteEntry> from27;
    std::vector<std::pair<int32_t, std::vector<RouteEntry>>> more;
    RouteEntry expected;  // the route the answer follows
  };
  const RouteEntry a30 = WorldDoorRoute(kWorldDoor12, kWorldDoorA, 30), a31 = WorldDoorRoute(kWorldDoor12, kWorldDoorA, 31);
  const RouteEntry b30 = WorldDoorRoute(kWorldDoor12, kWorldDoorB, 30), b31 = WorldDoorRoute(kWorldDoor12, kWorldDoorB, 31);
  // Three cells back into zone 1, to a door with a four-cell way on.
  const RouteEntry back = WorldDoorRoute(kWorldDoor12, 13, 3, 1);
  // Doors 20 and 44 both lie one step from the final cell, so the length of the door route
  // decides. With equal lengths the order in the list does, which is why the pair is tried both
  // ways round.
  const std::vector<DoorCase> cases = {
      {"30 before 31", {a30, b31}, {}, a30},
      {"31 before 30", {a31, b30}, {}, b30},
      {"equal endings: the first", {a30, b30}, {}, a30},
      {"equal endings listed the other way", {b30, a30}, {}, b30},
      {"a route back into its zone is not followed", {back, a30}, {{13, {WorldDoorRoute(13, kWorldDoorB, 4)}}}, a30},
  };
  for (const DoorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WorldRouteTestWorld w = WorldThreeZones(c.from27, c.more);
    const WorldRouteOnce once = WorldRouteAskOnce(w.world, kWorldDoorStart, kWorldDoorFinal);
    ASSERT_EQ(once.answers.size(), 1u);
    ASSERT_EQ(once.answers[0].result, ResultFindRouteEnum::Success);
    // The walk to the door, the route's cells, then the step to the final cell.
    Cells expected = {24, 25, 26};
    // The path itself begins with door 27, so the walk above stops at 26 and the door appears
    // once. With a route of 30 cells the answer has 3 + 30 + 1 = 34.
    expected.insert(expected.end(), c.expected.path.begin(), c.expected.path.end());
    expected.push_back(kWorldDoorFinal);
    EXPECT_EQ(once.answers[0].cells, expected);
  }
}

TEST(WorldRouteSearchTest, CellsOutsideTheMapAnswerAtOnceAndQueueNothing) {
  struct OutsideCase {
    const char* name;
    std::function<void(WorldRouteQueue&, const WorldRouteTestWorld&, WorldRouteQueue::FindRouteCallback)> ask;
    ResultFindRouteEnum expected;
  };
  // The map has 12 * 5 = 60 cells, so 59 is the last valid one and 60 the first beyond it. In a
  // list of points a bad cell counts as a bad start wherever it stands, even at the end.
  const std::vector<OutsideCase> cases = {
      {"start before the first cell", [](auto& q, auto& w, auto cb) { q.FindMapRoute(w.world, -1, 32, cb); },
       ResultFindRouteEnum::StartNotInMap},
      {"start past the last cell", [](auto& q, auto& w, auto cb) { q.FindMapRoute(w.world, 60, 32, cb); },
       ResultFindRouteEnum::StartNotInMap},
      {"final past the last cell", [](auto& q, auto& w, auto cb) { q.FindMapRoute(w.world, 24, 60, cb); },
       ResultFindRouteEnum::FinalNotInMap},
      {"a point of the list", [](auto& q, auto& w, auto cb) { q.FindMapRoute(w.world, Cells{24, 25, 99}, cb); },
       ResultFindRouteEnum::StartNotInMap},
  };
  for (const OutsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    WorldRoutePosts posts;
    WorldRouteQueue queue(posts.Post());
    const WorldRouteTestWorld w = WorldThreeZones({WorldDoorRoute(kWorldDoor12, kWorldDoorA, 30)});
    std::vector<WorldRouteAnswer> answers;
    // Nothing is run or pumped after this, so the answer must come from inside FindMapRoute
    // itself.
    c.ask(queue, w, WorldRouteRecord(answers));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, c.expected);
    EXPECT_FALSE(answers[0].cells.has_value());
    EXPECT_EQ(queue.QueuedTaskCount(), 0);
  }
}

TEST(WorldRouteSearchTest, FiveRunAtOnceAndTheSixthStartsOnceOneIsAnswered) {
  WorldRoutePosts posts;
  WorldRouteQueue queue(posts.Post());
  const WorldRouteTestWorld w = WorldWalledZone();
  std::vector<WorldRouteAnswer> answers;
  // The six requests are identical and still count as six tasks, each with its own answer.
  for (int i = 0; i < 6; ++i) queue.FindMapRoute(w.world, 11, 13, WorldRouteRecord(answers));

  queue.RunPathFindingTasks();
  EXPECT_EQ(queue.RunningTaskCount(), 5);
  EXPECT_EQ(queue.QueuedTaskCount(), 1);
  queue.RunPathFindingTasks();  // searched, but not answered on the main thread yet
  EXPECT_EQ(queue.QueuedTaskCount(), 1);

  // One delivered answer frees one place, so the running count goes from 5 to 4, and the next run
  // fills it with the waiting sixth task.
  posts.Pump(1);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(queue.RunningTaskCount(), 4);
  queue.RunPathFindingTasks();
  EXPECT_EQ(queue.RunningTaskCount(), 5);
  EXPECT_EQ(queue.QueuedTaskCount(), 0);

  // Delivers the remaining five answers, which makes six in all and empties the running count.
  posts.Pump();
  ASSERT_EQ(answers.size(), 6u);
  for (const WorldRouteAnswer& answer : answers) EXPECT_EQ(answer.cells, kWorldWalledRoute);
  EXPECT_EQ(queue.RunningTaskCount(), 0);
}

TEST(WorldRouteSearchTest, AFailingSearchAnswersNotFindAndFreesItsPlace) {
  struct FailCase {
    const char* name;
    std::function<void(WorldMapExpandData&)> breakIt;
  };
  const std::vector<FailCase> cases = {
      {"grid check throws", [](WorldMapExpandData& d) { d.CheckGridValid = [](int32_t) -> bool { throw std::runtime_error("grid"); }; }},
      {"door check throws", [](WorldMapExpandData& d) { d.CheckDoorValid = [](int32_t) -> bool { throw std::runtime_error("door"); }; }},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to exist before the search runs in order to catch the line that the failure logs.
    Platform::Engine::LogCapture log;
    const WorldRouteTestWorld w = WorldThreeZones({WorldDoorRoute(kWorldDoor12, kWorldDoorA, 30)});
    c.breakIt(*w.world);
    const WorldRouteOnce once = WorldRouteAskOnce(w.world, kWorldDoorStart, kWorldDoorFinal);
    ASSERT_EQ(once.answers.size(), 1u);
    EXPECT_EQ(once.answers[0].result, ResultFindRouteEnum::NotFind);
    // A failed search must give its place back like any other; with a limit of five, five failures
    // would otherwise block the queue for good.
    EXPECT_EQ(once.runningAfter, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("TaskMapRoutePathFinding"), std::string::npos);
  }
}

TEST(WorldRouteSearchTest, WithAnEngineSearchesOnAWorkerAndAnswersThroughTheDispatcher) {
  // The state of Loom outlives a single test, so it is reset before the engine is created and
  // again after the inner scope has destroyed it.
  Loom::ResetForTests();
  {
    Platform::Engine::LogCapture log;
    Platform::Engine::Runtime engine;
    ASSERT_NE(Loom::Current(), nullptr);
    const std::thread::id mainThread = std::this_thread::get_id();
    const WorldRouteTestWorld good = WorldWalledZone();
    // Atomic because a worker thread writes it while the test thread reads it.
    std::atomic<bool> onWorker{false};
    // Does the same block test as the map's own layer and also notes the thread it runs on. The
    // map pointer is borrowed from `good`, which is declared before the queue and so outlives it.
    good.world->CheckGridValid = [&, map = good.map.get()](int32_t cell) {
      if (std::this_thread::get_id() != mainThread) onWorker = true;
      return map->GetLayerValue("BlockLayer", cell) == 0;
    };
    const WorldRouteTestWorld bad = WorldWalledZone();
    bad.world->CheckGridValid = [](int32_t) -> bool { throw std::runtime_error("grid"); };

    // Built without a post function, unlike the queues above, so answers go through the engine and
    // arrive during Step.
    WorldRouteQueue queue;
    std::vector<WorldRouteAnswer> answers;
    queue.FindMapRoute(good.world, 11, 13, WorldRouteRecord(answers));
    queue.FindMapRoute(bad.world, 11, 13, WorldRouteRecord(answers));
    queue.RunPathFindingTasks();
    // Up to 10000 turns of at least one millisecond give the workers about ten seconds or more
    // before the size check below fails. The callbacks run inside Step on this thread, so
    // `answers` needs no lock.
    for (int i = 0; i < 10000 && answers.size() < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.Step(1.0f / 32);
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(onWorker);
    // The two searches may finish in either order, so the answers are told apart by their result
    // and not by their position.
    const bool goodFirst = answers[0].result == ResultFindRouteEnum::Success;
    EXPECT_EQ(answers[goodFirst ? 0 : 1].cells, kWorldWalledRoute);
    EXPECT_EQ(answers[goodFirst ? 1 : 0].result, ResultFindRouteEnum::NotFind);
    EXPECT_EQ(queue.RunningTaskCount(), 0);
  }
  Loom::ResetForTests();
}

TEST(WorldRouteSearchTest, PointListJoinsDoorRoutesAndStretchesAndOneCellIsItsOwnRoute) {
  struct ListCase {
    const char* name;
    Cells points;
    ResultFindRouteEnum result;
    WorldRouteResult cells;
  };
  const RouteEntry a30 = WorldDoorRoute(kWorldDoor12, kWorldDoorA, 30);
  // Points 24, 27, 20 and 32 make three parts: a walk, the door route and one last step. Cells
  // where two parts meet appear once, which gives 34 cells.
  Cells joined = {24, 25, 26};
  joined.insert(joined.end(), a30.path.begin(), a30.path.end());
  joined.push_back(kWorldDoorFinal);
  // Cell 8 lies in zone 3, and no door route joins it to 24 in zone 1, so that list has no answer.
  // An empty list is answered too, with NotFind, instead of being dropped.
  const std::vector<ListCase> cases = {
      {"walk, door route, walk", {kWorldDoorStart, kWorldDoor12, kWorldDoorA, kWorldDoorFinal}, ResultFindRouteEnum::Success, joined},
      {"one cell", {kWorldDoorStart}, ResultFindRouteEnum::Success, Cells{kWorldDoorStart}},
      {"no cells", {}, ResultFindRouteEnum::NotFind, std::nullopt},
      {"a stretch with no way", {kWorldDoorStart, 8}, ResultFindRouteEnum::NotFind, std::nullopt},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    WorldRoutePosts posts;
    WorldRouteQueue queue(posts.Post());
    const WorldRouteTestWorld w = WorldThreeZones({a30});
    std::vector<WorldRouteAnswer> answers;
    queue.FindMapRoute(w.world, c.points, WorldRouteRecord(answers));
    queue.RunPathFindingTasks();
    posts.Pump();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, c.result);
    EXPECT_EQ(answers[0].cells, c.cells);
    EXPECT_EQ(queue.RunningTaskCount(), 0);
  }
}

// ---- one open zone, 70 x 16, staggered, with four search blocks ----
// Blocks 0 to 3 sit on row 7 every 15 columns; the zone holds them all.
WorldRouteTestWorld WorldBlockZone() {
  WorldExpandBuilder builder;
  // Each base is the middle of its block: block i spans columns 15 * i to 15 * i + 14, so block 1
  // covers 15 to 29 with its base at 22.
  builder.Zone({1, {}, {0, 1, 2, 3}, {}})
      .Block(0, 7, 7)
      .Block(1, 22, 7)
      .Block(2, 37, 7)
      .Block(3, 52, 7);
  return WorldRouteLink(WorldRouteTestMap(std::vector<std::string>(16, std::string(70, '1')), true), builder);
}

// The cells run from start to final, one neighbour at a time, inside zone 1.
void ExpectWorldWalk(const MapBasicData& map, const Cells& cells, int32_t start, int32_t final) {
  // The assertion leaves just this helper, not the calling test, but it keeps front() and back()
  // away from an empty list.
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front(), start);
  EXPECT_EQ(cells.back(), final);
  // Writing i + 1 < size() avoids subtracting from an unsigned size. Zones are compared for the
  // cells before the last one.
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    EXPECT_TRUE(map.IsAdjacent(cells[i], cells[i + 1])) << "step " << i;
    EXPECT_EQ(map.GetLayerValue("ZoneLayer", cells[i]), 1);
  }
}

TEST(WorldRouteSearchTest, AStretchLongerThanThirtyCellsGoesOverSearchBlocks) {
  const WorldRouteTestWorld w = WorldBlockZone();
  const auto check = WorldResolveGridCheck(*w.world);
  const int32_t start = w.map->ToIndex(5, 7);
  struct SpanCase {
    int32_t finalCol;
    bool usesBlocks;
  };
  // From column 5 to column 35 is a distance of 30, which is still searched cell by cell; column
  // 36 makes it 31 and switches to blocks. The two cases pin both sides of the limit.
  for (const SpanCase c : {SpanCase{35, false}, SpanCase{36, true}}) {
    SCOPED_TRACE(c.finalCol);
    const int32_t final = w.map->ToIndex(c.finalCol, 7);
    TaskZoneFinding stretch(w.world, check, 1, start, final);
    // Used directly, without the queue, the search runs to its end inside Start, so the result can
    // be read on the next line.
    stretch.Start();
    EXPECT_TRUE(stretch.IsFinished());
    EXPECT_EQ(stretch.UsedBlocks(), c.usesBlocks);
    ASSERT_TRUE(stretch.Result().has_value());
    ExpectWorldWalk(*w.map, *stretch.Result(), start, final);
  }

  TaskZoneBlockFinding blocks(w.world, check, 1, start, w.map->ToIndex(36, 7));
  blocks.Start();
  // Column 5 lies in block 0 and column 36 in block 36 / 15 = 2, so the chain has to pass through
  // block 1.
  EXPECT_EQ(blocks.Blocks(), (Cells{0, 1, 2}));
  ASSERT_TRUE(blocks.Result().has_value());
  // The stretches meet at block 1's base cell.
  EXPECT_NE(std::find(blocks.Result()->begin(), blocks.Result()->end(), w.map->ToIndex(22, 7)),
            blocks.Result()->end());
}

TEST(WorldRouteSearchTest, BlockPathWalksThroughTheBaseOfEachBlock) {
  const WorldRouteTestWorld w = WorldBlockZone();
  const int32_t start = w.map->ToIndex(5, 7), final = w.map->ToIndex(50, 8);
  struct PathCase {
    const char* name;
    Cells blocks;
    bool found;
  };
  // Block 9 is not in the data, and one missing block fails the whole path. An empty list fails as
  // well, although start and final lie in the same open zone.
  for (const PathCase& c : {PathCase{"blocks 1 and 2", {1, 2}, true}, PathCase{"an absent block", {1, 9}, false},
                            PathCase{"no blocks", {}, false}}) {
    SCOPED_TRACE(c.name);
    WorldRoutePosts posts;
    WorldRouteQueue queue(posts.Post());
    std::vector<WorldRouteAnswer> answers;
    queue.FindMapRoute(w.world, std::make_shared<const BigBlockPath>(BigBlockPath{start, final, c.blocks}),
                       WorldRouteRecord(answers));
    queue.RunPathFindingTasks();
    posts.Pump();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(queue.RunningTaskCount(), 0);
    if (!c.found) {
      EXPECT_EQ(answers[0].result, ResultFindRouteEnum::NotFind);
      continue;
    }
    ASSERT_EQ(answers[0].result, ResultFindRouteEnum::Success);
    const Cells& cells = *answers[0].cells;
    ExpectWorldWalk(*w.map, cells, start, final);
    const auto base1 = std::find(cells.begin(), cells.end(), w.map->ToIndex(22, 7));
    const auto base2 = std::find(cells.begin(), cells.end(), w.map->ToIndex(37, 7));
    // The walk must reach column 22 before column 37. Together with the next line this also proves
    // that both bases were found, as a missing one would compare as the end.
    EXPECT_LT(base1, base2);
    EXPECT_NE(base2, cells.end());
  }
}

TEST(WorldRouteSearchTest, AStartBlockHoldingTheFinalCellAnswersTheDirectStretch) {
  const WorldRouteTestWorld w = WorldBlockZone();
  const int32_t start = w.map->ToIndex(5, 7), final = w.map->ToIndex(9, 8);
  // Two optionals are nested: the outer one tells whether the callback ran, the inner one whether
  // it was given a route.
  std::optional<WorldRouteResult> called;
  TaskZoneBlockFinding blocks(w.world, WorldResolveGridCheck(*w.world), 1, start, final,
                              [&](const WorldRouteResult& result) { called = result; });
  blocks.Start();
  EXPECT_TRUE(blocks.IsFinished());
  // Columns 5 and 9 with rows 7 and 8 all fall into block 0, so the chain is that single block and
  // there is no base cell to walk through.
  EXPECT_EQ(blocks.Blocks(), (Cells{0}));
  ASSERT_TRUE(called.has_value());
  ASSERT_TRUE(called->has_value());
  ExpectWorldWalk(*w.map, **called, start, final);
}

// The cell search as plain lists: the cheapest open cell, the first of
// equals in list order, is taken; a cell reached again at a higher cost
// moves to the end of the list.
WorldRouteResult WorldListCellSearch(const MapBasicData& map, int32_t zone, int32_t start, int32_t final) {
  // `father` is an index into `nodes`, with -1 for the start. `d` is the direction value of the
  // step that led here and `g` the cost so far.
  struct Node {
    int32_t cell, g, d, father;
  };
  // Nodes are added but not removed, so an index stays valid as a father even after its entry has
  // left `open`.
  std::vector<Node> nodes{{start, 0, 0, -1}};
  std::vector<int32_t> open{0};
  std::vector<bool> closed(static_cast<size_t>(map.TotalCells()), false);
  for (;;) {
    // The final cell is appended last and ends the neighbour loop, so looking at the back of the
    // list is enough to see it. With start equal to final this already holds on the first turn and
    // answers that one cell.
    if (!open.empty() && nodes[static_cast<size_t>(open.back())].cell == final) {
      Cells cells;
      for (int32_t at = open.back(); at != -1; at = nodes[static_cast<size_t>(at)].father)
        cells.insert(cells.begin(), nodes[static_cast<size_t>(at)].cell);
      return cells;
    }
    if (open.empty()) return std::nullopt;
    // The strict comparison below keeps the earliest of equally cheap entries, which is the order
    // this test is about.
    size_t best = 0;
    for (size_t i = 1; i < open.size(); ++i)
      if (nodes[static_cast<size_t>(open[i])].g < nodes[static_cast<size_t>(open[best])].g) best = i;
    // A copy, not a reference: the push_back calls below can move the storage of `nodes`.
    const Node p = nodes[static_cast<size_t>(open[best])];
    const int32_t at = open[best];
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    closed[static_cast<size_t>(p.cell)] = true;
    const int32_t col = map.Col(p.cell), row = map.Row(p.cell);
    const bool even = col % 2 == 0;
    for (const auto& step : *MapBasicData::GetGridsOutside(1, map.UseStaggered(), even)) {
      if (!map.IsInMap(col + step.x, row + step.y)) continue;
      const int32_t n = map.ToIndex(col + step.x, row + step.y);
      // Tested before zone, block and closed, so the final cell is reached even when it is blocked
      // or in another zone. The first cell to touch it ends the search.
      if (n == final) {
        nodes.push_back({n, 0, 0, at});
        open.push_back(static_cast<int32_t>(nodes.size() - 1));
        break;
      }
      if (map.GetLayerValue("ZoneLayer", n) != zone) continue;
      const int32_t d =
          map.UseStaggered() ? static_cast<int32_t>(MapBasicData::GetForce(step.x, step.y, true, even)) : 0;
      // On a plain grid `d` stays 0, so each step costs 10. On a staggered grid keeping the
      // direction costs 10 and changing it 15, so one step straight on and one turn add 25.
      const int32_t g = p.g + (d == p.d ? 10 : 15);
      if (map.GetLayerValue("BlockLayer", n) != 0 || closed[static_cast<size_t>(n)]) continue;
      auto known = std::find_if(open.rbegin(), open.rend(),
                                [&](int32_t i) { return nodes[static_cast<size_t>(i)].cell == n; });
      if (known != open.rend()) {
        // Just the place in the list changes; the node keeps its first cost and father. Moving it
        // back lets other entries of equal cost go first.
        if (g > nodes[static_cast<size_t>(*known)].g) {
          const int32_t moved = *known;
          // For a reverse iterator, std::next(known).base() is the forward iterator to the same
          // element. The index is saved first because the erase invalidates `known`.
          open.erase(std::next(known).base());
          open.push_back(moved);
        }
        continue;
      }
      nodes.push_back({n, g, d, at});
      open.push_back(static_cast<int32_t>(nodes.size() - 1));
    }
  }
}

TEST(WorldRouteSearchTest, CellSearchPicksTheRoutesOfThePlainListOrder) {
  // Seeded grids with a quarter of the cells blocked and a second zone;
  // equal costs abound, so the order of the open list decides.
  for (const bool staggered : {true, false}) {
    uint32_t seed = staggered ? 7u : 11u;
    // Fixed seeds give the same grids on each run. The shift drops the low bits, which repeat
    // quickly in this kind of generator.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<std::string> rows(14, std::string(20, '1'));
    for (std::string& row : rows) {
      for (char& c : row) {
        const uint32_t roll = next() % 8;
        // Of eight rolls, 0 and 1 block the cell, 2 puts it in zone 2, and 3 to 7 leave it in zone
        // 1.
        c = roll < 2 ? '#' : (roll == 2 ? '2' : '1');
      }
    }
    const WorldRouteTestWorld w = WorldRouteLink(WorldRouteTestMap(rows, staggered), WorldExpandBuilder());
    const auto check = WorldResolveGridCheck(*w.world);
    int found = 0;
    for (int pair = 0; pair < 40; ++pair) {
      // 20 * 14 = 280 cells. Either end may land on a blocked cell or in zone 2, and both searches
      // must agree there too.
      const auto start = static_cast<int32_t>(next() % 280), final = static_cast<int32_t>(next() % 280);
      SCOPED_TRACE(testing::Message() << "staggered " << staggered << ", " << start << " to " << final);
      TaskZonePathFinding search(w.world, check, 1, start, final);
      search.Start();
      const WorldRouteResult expected = WorldListCellSearch(*w.map, 1, start, final);
      // Two missing routes compare equal, so pairs without a way are checked as well.
      EXPECT_EQ(search.Result(), expected);
      found += expected.has_value() ? 1 : 0;
    }
    EXPECT_GT(found, 10);  // the grids leave ways to compare
  }
}

}  // namespace
