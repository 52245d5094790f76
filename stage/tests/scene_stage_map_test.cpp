// The stage map model: its cell bits, the server and local entries with
// their progress and refusals, the venture time-out, leaving, the tick,
// the random and the load of the generated map with its view.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game_utils/long_bit_array.h"
#include "map/stage_base_logic.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "platform/engine/engine_log.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/scene_stage_map_lua_types.h"
#include "stage/tests/stage_model_world.h"
#include "stage/tests/view/stage_view_world.h"

namespace {

using StageModelTesting::Cell;
using StageModelTesting::kH;
using StageModelTesting::kW;
using StageModelTesting::kWallCol;

// Looks for part as a substring, and counts only entries logged as errors: a warning or plain
// message with the same words does not satisfy it.
bool SmHasError(const Platform::Engine::LogCapture& log, const std::string& part) {
  for (const auto& entry : log.Entries())
    if (entry.type == Platform::Engine::LogType::Error &&
        entry.text.find(part) != std::string::npos)
      return true;
  return false;
}

// Gives each test a new model made by the world, still outside the map and with nothing explored.
// The model's routines move only when a test calls world.Step(n), so the tests can state what has
// happened after each frame.
class SceneStageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map = world.MakeModel();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use map without a
    // null check of their own.
    ASSERT_NE(map, nullptr) << "testdata/stage/GameMap/PlayerStage.bytes did not load";
  }
  // Declared before map, because members are destroyed in reverse order: the fixture lets go of
  // its model before the world goes away.
  StageModelTesting::StageModelWorld world;
  std::shared_ptr<SceneStageMap> map;
};

// Checks the generated data the other tests lean on: the size, the staggered layout, two areas on
// either side of the wall column, and the one door in that wall. If this fails, failures elsewhere
// probably come from the data and not from the model.
TEST_F(SceneStageMapTest, TheLoaderReadsTheGeneratedStageMap) {
  const MapBasicData& basic = *map->BasicData();
  EXPECT_EQ(basic.MaxCols(), kW);
  EXPECT_EQ(basic.MaxRows(), kH);
  EXPECT_TRUE(basic.UseStaggered());
  ASSERT_NE(map->ExpandData(), nullptr);
  EXPECT_NE(map->ExpandData()->GetMapData(1), nullptr);
  EXPECT_NE(map->ExpandData()->GetMapData(2), nullptr);
  // Column 3 lies left of the wall column and column 30 right of it, so the two reads must give
  // different areas.
  EXPECT_EQ(basic.GetLayerValue("AreaLayer", Cell(3, 3)), 1);
  EXPECT_EQ(basic.GetLayerValue("AreaLayer", Cell(30, 3)), 2);
  ASSERT_NE(map->ViewData(), nullptr);
  // The view checks ask only that the cell holds some tile, not which one.
  EXPECT_NE(map->ViewData()->GetTiledValue(8, Cell(22, 2)), 0) << "a hole-surface cell";
  EXPECT_NE(map->ViewData()->GetTiledValue(4, Cell(28, 14)), 0) << "a sort-layer tree";
  // The wall blocks every row but the door's.
  for (int32_t row = 0; row < kH; ++row)
    EXPECT_EQ(map->IsOccupied(kWallCol, row), row != StageModelTesting::kDoorRow) << row;
}

TEST_F(SceneStageMapTest, CellBitsOutsideTheMapAndTheColumnWrap) {
  // Valid indices run from 0 to total - 1, so total itself is the first one outside the map.
  const int32_t total = kW * kH;
  struct Case {
    int32_t index;
    bool explore, occupied, lock;
  };
  // Nothing explored yet: inside the map, explore false and lock true;
  // outside, explore and occupied read true, lock false.
  for (const Case c : {Case{-1, true, true, false},
                       {total, true, true, false},
                       {total + 64, true, true, false},
                       {Cell(0, 0), false, false, true},
                       {Cell(kWallCol, 0), false, true, true}}) {
    EXPECT_EQ(map->IsExplore(c.index), c.explore) << c.index;
    EXPECT_EQ(map->IsOccupied(c.index), c.occupied) << c.index;
    EXPECT_EQ(map->IsLock(c.index), c.lock) << c.index;
  }
  // A column past the edge addresses the next row's cell.
  const std::vector<int32_t> cells = {Cell(0, 1)};
  // This one cell is then read under two addresses. (kW, 0) and (0, 1) give the same index,
  // because a column is added to the row's start without a check against the width; (kW - 1, 0) is
  // the cell just before it and stays unexplored.
  map->ViewSetExploreGrids(&cells);
  EXPECT_TRUE(map->IsExplore(kW, 0));
  EXPECT_FALSE(map->IsLock(kW, 0));
  EXPECT_TRUE(map->IsExplore(0, 1));
  EXPECT_FALSE(map->IsExplore(kW - 1, 0));
  EXPECT_TRUE(map->IsOccupied(kWallCol + kW, 0)) << "(19, 1) is wall";
  EXPECT_FALSE(map->IsOccupied(kWallCol + kW, StageModelTesting::kDoorRow - 1))
      << "(19, 12) is the door";
  // Column 0 of row kH gives index kW * kH, which is outside the map and so reads as occupied.
  EXPECT_TRUE(map->IsOccupied(0, kH)) << "past the last row";
}

// The three setters differ only in the container they take. They add to the explored cells and do
// not replace them, so the cells of the earlier calls must still be set after the later ones; only
// leaving the map clears them.
TEST_F(SceneStageMapTest, ExploreUpdatesAndLeavingClearsThem) {
  // A null container and an empty one are both accepted and leave every cell unexplored.
  map->ViewSetExploreGrids(nullptr);
  map->ViewSetExploreGridsByArray(nullptr);
  map->ViewSetExploreGridsByHashSet(nullptr);
  const std::unordered_set<int32_t> none;
  map->ViewSetExploreGridsByHashSet(&none);
  for (int32_t cell = 0; cell < kW * kH; ++cell) ASSERT_FALSE(map->IsExplore(cell)) << cell;

  // Holds a duplicate and two indices outside the map, -5 and kW * kH. These must be skipped
  // without stopping the valid cells from being set.
  const std::vector<int32_t> list = {Cell(1, 1), Cell(1, 1), Cell(2, 1), -5, kW * kH};
  const std::vector<int32_t> array = {Cell(3, 1)};
  const std::unordered_set<int32_t> set = {Cell(4, 1), Cell(5, 1)};
  map->ViewSetExploreGrids(&list);
  map->ViewSetExploreGridsByArray(&array);
  map->ViewSetExploreGridsByHashSet(&set);
  map->ViewSetExploreGrids(&list);  // again: stays set
  for (const int32_t cell : {Cell(1, 1), Cell(2, 1), Cell(3, 1), Cell(4, 1), Cell(5, 1)})
    EXPECT_TRUE(map->IsExplore(cell)) << cell;
  EXPECT_FALSE(map->IsExplore(Cell(6, 1)));
  // For a list of cells one explored cell is enough: (6, 1) is not explored but (5, 1) is. An
  // empty list has no such cell and gives false.
  EXPECT_TRUE(map->IsExplore(std::vector<int32_t>{Cell(6, 1), Cell(5, 1)}));
  EXPECT_FALSE(map->IsExplore(std::vector<int32_t>{Cell(6, 1), Cell(7, 1)}));
  EXPECT_FALSE(map->IsExplore(std::vector<int32_t>{}));
  // The cell must be both free and explored; (6, 1) fails because it is not explored.
  EXPECT_TRUE(map->IsNotBlockAndExploreMapPoint(Cell(1, 1)));
  EXPECT_FALSE(map->IsNotBlockAndExploreMapPoint(Cell(6, 1)));

  // Leaving resets the bits as well as the state, so a later entry starts with nothing explored.
  map->OuterMapLogic();
  for (int32_t cell = 0; cell < kW * kH; ++cell) ASSERT_FALSE(map->IsExplore(cell)) << cell;
  EXPECT_TRUE(map->BaseLogic().IsOuter());
}

TEST_F(SceneStageMapTest, ValidMapPoints) {
  // One free cell and one wall cell are explored, to show that exploring a wall does not make it a
  // valid point.
  const std::vector<int32_t> cells = {Cell(2, 2), Cell(kWallCol, 0)};
  map->ViewSetExploreGrids(&cells);
  // ignoral drops only the demand that the cell be explored. So (3, 2), free but unexplored, turns
  // from invalid to valid with it, while wall cells and indices outside the map stay invalid
  // either way.
  struct Case {
    int32_t point;
    bool ignoral, valid;
  };
  for (const Case c : {Case{-1, true, false},
                       {-1, false, false},
                       {kW * kH, true, false},
                       {kW * kH, false, false},
                       {Cell(2, 2), false, true},
                       {Cell(3, 2), false, false},
                       {Cell(3, 2), true, true},
                       {Cell(kWallCol, 0), true, false},
                       {Cell(kWallCol, 0), false, false}})
    EXPECT_EQ(map->IsValidMapPoint(c.point, c.ignoral), c.valid) << c.point << " " << c.ignoral;
}

TEST_F(SceneStageMapTest, RandomRangeOfEqualBoundsDrawsNothing) {
  // The step counts the draws. Equal bounds, and bounds the wrong way round such as (9, 2), return
  // the first argument and must not advance it, or every later draw would shift.
  const int32_t step = map->BaseLogic().GetRandomStep();
  EXPECT_EQ(map->RandomRange(5, 5), 5);
  EXPECT_EQ(map->RandomRange(9, 2), 9);
  EXPECT_EQ(map->BaseLogic().GetRandomStep(), step);
  // The same seed source gives the same draws.
  auto twin = world.MakeModel();
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(map->RandomRange(0, 1000), twin->RandomRange(0, 1000)) << i;
}

// A venture request that answers only when the test says so.
struct HeldReply {
  // The continuation of the latest request. A new request overwrites it, so a test that wants to
  // answer an older one must call it before the next entry starts.
  std::function<void()> received;
  // Counts the requests, which shows whether a start was accepted or ignored.
  int32_t asked = 0;
};

// Adds what the entry tests share: a replaced venture request, and callbacks that write progress
// and finishes into the fixture. The callbacks run in later frames, so they write to members,
// which outlive the call that handed them over.
class StageEntryTest : public SceneStageMapTest {
 protected:
  void Hold() {
    // The hook is static, so it serves every model, also those a test makes for itself.
    SceneStageMap::RequestVentureInfo = [this](PlayerPersonalStageData&,
                                               std::function<void()> done) {
      ++reply.asked;
      reply.received = std::move(done);
    };
  }
  // The venture state comes at once, as a local one (the chain over the
  // game server is the stage data's own test).
  void AnswerAtOnce() {
    SceneStageMap::RequestVentureInfo = [this](PlayerPersonalStageData& data, std::function<void()> done) {
      ++reply.asked;
      // The user is stored before done() runs, because the entry goes on from done() and then
      // reads the user from the stage data.
      data.SetLocalVentureUser(PlayerPersonalStageData::CreateLocalVentureUser());
      done();
    };
  }
  // Keeps every report in order, repeats included, so a test can compare the whole sequence frame
  // by frame.
  IStageSceneMap::Progress Record() {
    return [this](int32_t p) { progress.push_back(p); };
  }
  IStageSceneMap::Action Finish() {
    return [this] { ++finished; };
  }
  HeldReply reply;
  std::vector<int32_t> progress;
  int32_t finished = 0;
};

// Follows one server entry through its two waits. Progress climbs by 3 up to 15 and holds there
// until the venture info arrives, then climbs by 3 again for each false answer of the step hook,
// and jumps to 100 when the hook answers true.
TEST_F(StageEntryTest, ServerEntryProgressWaitsForTheVentureInfoThenTheStepHook) {
  Hold();
  int32_t steps = 0;
  // False for the first three calls and true on the fourth, which gives 18, 21 and 24 before the
  // 100.
  map->EnterServerMapStepHandler = [&steps] { return ++steps > 3; };
  // Stays empty if the handler is never called, which keeps that case apart from a call with a
  // null user.
  std::optional<bool> gotUser;
  map->EnterServerMapHandler = [&gotUser](const std::shared_ptr<gamepb::VentureUser>& user) {
    gotUser = user != nullptr;
  };
  map->StartEnterServerMap(Finish(), Record());
  EXPECT_TRUE(map->IsEnterServerMap);
  EXPECT_FALSE(map->IsLocal);
  world.Step(7);
  // The start itself reports 3 and each of the seven frames adds one report, eight in all. The
  // fifth reaches 15, and the rest repeat it while the reply is held.
  EXPECT_EQ(progress, (std::vector<int32_t>{3, 6, 9, 12, 15, 15, 15, 15}));
  ASSERT_EQ(reply.asked, 1);
  ASSERT_NE(DataMain::PlayerPersonalStageData, nullptr);
  EXPECT_EQ(DataMain::PlayerPersonalStageData->StageMap(), map.get());
  EXPECT_FALSE(map->BaseLogic().IsOuter());
  // A second start while one runs is ignored.
  map->StartEnterServerMap(Finish(), Record());
  // Drops the reports made so far, so the next comparison holds only those that follow the reply.
  progress.clear();
  reply.received();
  world.Step(8);
  EXPECT_EQ(progress, (std::vector<int32_t>{15, 18, 21, 24, 100}));
  EXPECT_EQ(gotUser, std::optional<bool>(false)) << "the held reply filled no venture user";
  EXPECT_TRUE(map->EnterSuccess);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(map->IsEnterServerMap);
  // Still one request and one finish, so the second start above neither asked again nor queued
  // another entry.
  EXPECT_EQ(reply.asked, 1);
}

// With the reply given inside the start and a step hook that is ready at once, both waits fall
// away and only the reports 15 and 100 remain.
TEST_F(StageEntryTest, ServerEntryThroughTheStageDataHandsOnItsVentureUser) {
  AnswerAtOnce();
  map->EnterServerMapStepHandler = [] { return true; };
  std::shared_ptr<gamepb::VentureUser> user;
  map->EnterServerMapHandler = [&user](const std::shared_ptr<gamepb::VentureUser>& u) { user = u; };
  map->StartEnterServerMap(Finish(), Record());
  world.Step(4);
  EXPECT_EQ(progress, (std::vector<int32_t>{15, 100}));
  EXPECT_EQ(finished, 1);
  ASSERT_NE(DataMain::PlayerPersonalStageData, nullptr);
  // The handler must get the very user object the stage data holds, not an equal copy.
  EXPECT_EQ(user, DataMain::PlayerPersonalStageData->StageInfo());
  EXPECT_NE(user, nullptr);
  // An existing stage data is kept.
  const auto kept = DataMain::PlayerPersonalStageData;
  // An empty progress callback is allowed, unlike an empty finish action, which refuses the entry.
  map->StartEnterServerMap(Finish(), {});
  world.Step(4);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(DataMain::PlayerPersonalStageData, kept);
  // The map module's notice after the entry: the held pushes go on (the
  // stage data's routine), and without stage data nothing happens.
  map->ServerEnterFinished();
  world.Step(2);
  DataMain::PlayerPersonalStageData = nullptr;
  map->ServerEnterFinished();
  world.Step(1);
}

TEST_F(StageEntryTest, EntriesWithoutTheirRequiredHooksAreRefused) {
  // The flags say what the model is given. Each row leaves out one thing its kind of entry needs,
  // and logged is the part of the error that must name it.
  struct Case {
    const char* name;
    bool server, stepHook, localHook, finish;
    const char* logged;
  };
  for (const Case c :
       {Case{"server, no step hook", true, false, true, true, "EnterServerMapStepHandler"},
        {"server, no finish", true, true, true, false, "no finish action"},
        {"local, no enter hook", false, true, false, true, "EnterLocalMapHandler"},
        {"local, no finish", false, true, true, false, "no finish action"}}) {
    // A new model for each row, so no hook set for an earlier row can let a later one through.
    auto fresh = world.MakeModel();
    if (c.stepHook) fresh->EnterServerMapStepHandler = [] { return true; };
    if (c.localHook) fresh->EnterLocalMapHandler = [] {};
    progress.clear();
    Platform::Engine::LogCapture log;
    if (c.server)
      fresh->StartEnterServerMap(c.finish ? Finish() : nullptr, Record());
    else
      fresh->StartEnterLocalMap(c.finish ? Finish() : nullptr, Record());
    world.Step(3);
    EXPECT_TRUE(SmHasError(log, c.logged)) << c.name;
    EXPECT_FALSE(fresh->IsEnterServerMap) << c.name;
    // An accepted entry reports within the start call itself, so an empty list shows that the
    // refusal came before any of the entry ran. The model also stays outside the map.
    EXPECT_TRUE(progress.empty()) << c.name;
    EXPECT_TRUE(fresh->BaseLogic().IsOuter()) << c.name;
  }
  EXPECT_EQ(finished, 0);
}

// The entry must give up by itself when no reply comes. If its flag stayed set, every later start
// would be ignored as a second one.
TEST_F(StageEntryTest, ALostVentureReplyEndsTheEntryAfterTheTimeOut) {
  Hold();
  SceneStageMap::EnterVentureTimeOutSeconds = 0.2f;  // under seven frames
  map->EnterServerMapStepHandler = [] { return true; };
  Platform::Engine::LogCapture log;
  map->StartEnterServerMap(Finish(), Record());
  world.Step(12);
  EXPECT_TRUE(SmHasError(log, "no venture info")) << "time-out logged";
  EXPECT_FALSE(map->IsEnterServerMap);
  EXPECT_EQ(finished, 0);
  ASSERT_FALSE(progress.empty());
  // The entry got as far as the wait for the venture info and no further.
  EXPECT_EQ(progress.back(), 15);
  // The reply coming late changes nothing; a new entry is accepted.
  reply.received();
  world.Step(3);
  EXPECT_EQ(finished, 0);
  // The new start replaces reply.received with its own continuation, so the next call answers this
  // entry and not the one that timed out.
  map->StartEnterServerMap(Finish(), {});
  EXPECT_TRUE(map->IsEnterServerMap);
  ASSERT_EQ(reply.asked, 2);
  reply.received();
  world.Step(4);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(map->IsEnterServerMap);
}

// The reply comes at once so that the entry gets as far as the hook. An exception there ends the
// entry without a finish, yet the flag must be cleared, or no later start would be accepted.
TEST_F(StageEntryTest, AStepHookThatThrowsStillClearsTheServerFlag) {
  AnswerAtOnce();
  map->EnterServerMapStepHandler = []() -> bool { throw std::runtime_error("script failed"); };
  Platform::Engine::LogCapture log;
  map->StartEnterServerMap(Finish(), {});
  world.Step(4);
  EXPECT_FALSE(map->IsEnterServerMap);
  EXPECT_EQ(finished, 0);
}

// A local entry asks for no venture info. It calls the enter hook once, then climbs by 1 a frame
// to 100 and waits there, without a limit in this test, until EnterSuccess is set.
TEST_F(StageEntryTest, LocalEntryClimbsByOneUntilTheScriptReportsSuccess) {
  int32_t entered = 0;
  map->EnterLocalMapHandler = [&entered] { ++entered; };
  map->StartEnterLocalMap(Finish(), Record());
  EXPECT_TRUE(map->IsLocal);
  EXPECT_FALSE(map->IsEnterServerMap);
  world.Step(102);
  EXPECT_EQ(entered, 1);
  // One report from the start and one for each of the 102 frames. The values run from 1 to 100 at
  // indices 0 to 99, and the last three repeat 100.
  ASSERT_EQ(progress.size(), 103u);
  for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(progress[i], i + 1) << i;
  EXPECT_EQ(progress[100], 100);
  EXPECT_EQ(progress[102], 100);
  EXPECT_EQ(finished, 0);
  // Stands in for the script's report. Reaching 100 was not enough to finish; this flag is what
  // releases the entry.
  map->EnterSuccess = true;
  progress.clear();
  StageMapObject* view = world.AddView(*map);
  (void)view;
  world.Step(1);
  EXPECT_TRUE(progress.empty()) << "the view enters first (one frame)";
  world.Step(3);
  EXPECT_EQ(progress, (std::vector<int32_t>{100}));
  EXPECT_EQ(finished, 1);
}

// Leaving has a part that runs inside the call and a part spread over frames: the model's own
// state first, the map hook one frame later, then the view's hook and the caller's callback in the
// frame after that.
TEST_F(StageEntryTest, LeavingRunsItsStepsAcrossFrames) {
  StageMapObject* view = world.AddView(*map);
  int32_t outerHook = 0, viewOuter = 0, done = 0;
  map->OuterMapHandler = [&outerHook] { ++outerHook; };
  view->HandlerOuterMap = [&viewOuter] { ++viewOuter; };
  // Puts the model inside the map first, so that the later IsOuter check shows a real change.
  map->BaseLogic().EnterMap();
  const std::vector<int32_t> cells = {Cell(1, 1)};
  map->ViewSetExploreGrids(&cells);
  map->IsEnterServerMap = true;
  map->StartOuterStageMap([&done] { ++done; });
  // No frame has run yet, so the explored cells, the entry flag and the inner state were all reset
  // by the call itself.
  EXPECT_FALSE(map->IsExplore(Cell(1, 1)));
  EXPECT_FALSE(map->IsEnterServerMap);
  EXPECT_TRUE(map->BaseLogic().IsOuter());
  EXPECT_EQ(outerHook, 0);
  world.Step(1);
  EXPECT_EQ(outerHook, 1);
  EXPECT_EQ(viewOuter, 0);
  world.Step(1);
  EXPECT_EQ(viewOuter, 1);
  EXPECT_EQ(done, 1);
  // Without a callback the leave still runs.
  map->StartOuterStageMap({});
  world.Step(3);
  EXPECT_EQ(viewOuter, 2);
}

TEST_F(StageEntryTest, TheTickReachesTheViewAndTheRequiredHooksThrowWhenUnset) {
  StageMapObject* view = world.AddView(*map);
  std::vector<std::string> calls;
  view->HandlerUpdateSyncViewArea = [&calls] { calls.push_back("sync"); };
  view->HandlerStageMapFrameUpdate = [&calls](int64_t ms) {
    calls.push_back("frame " + std::to_string(ms));
  };
  // The sync hook must come before the frame hook, and the 250 milliseconds must arrive unchanged.
  world.Tick(*map, 250);
  EXPECT_EQ(calls, (std::vector<std::string>{"sync", "frame 250"}));
  ASSERT_EQ(map->MapObject(), view);
  // These hooks are called without a check for being set, so an unset one throws
  // std::bad_function_call. Whoever drives the map must set them first.
  EXPECT_THROW(map->MapObject()->UpdateAways(0.1f), std::bad_function_call);
  EXPECT_THROW(map->MapObject()->EnterGameSuccess(), std::bad_function_call);
  EXPECT_THROW(map->ToForeGround(), std::bad_function_call);
  EXPECT_THROW(map->ConfigLoadSuccess(), std::bad_function_call);
  float interval = 0;
  view->HandlerStageMapUpdateAways = [&interval](float t) { interval = t; };
  map->MapObject()->UpdateAways(0.25f);
  EXPECT_FLOAT_EQ(interval, 0.25f);
  int32_t fore = 0, back = 0;
  map->StageMapToForeGroundHandler = [&fore] { ++fore; };
  map->StageMapToBackGroundHandler = [&back] { ++back; };
  map->ToForeGround();
  map->ToBackGround();
  EXPECT_EQ(fore, 1);
  EXPECT_EQ(back, 1);
}

// Runs the whole load: the file is read, a model is made, and a view is created under the cache
// root and bound to it.
TEST_F(SceneStageMapTest, LoadingMakesTheModelAndItsViewUnderTheCacheRoot) {
  LoadMapFile::ClearForTests();  // read afresh, with its progress
  StageMapObject::RegisterTemplate();
  auto cache = world.engine.CreateObject("CacheRoot");
  // A layer chosen so that the view shows below whether it took over the layer of its parent.
  cache->SetLayer(9);
  MapMain::CacheRoot = cache;
  int32_t created = 0;
  GameModuleMap::StageMapObjectCreatedHandler = [&created](GameModuleMap::MapObjectHandle) {
    ++created;
  };
  std::shared_ptr<SceneStageMap> loaded;
  std::atomic<int32_t> lastProgress{-1};
  SceneStageMap::LoadSceneStageMap(
      [&lastProgress](int32_t p) { lastProgress = p; },
      [&loaded](std::shared_ptr<SceneStageMap> m) { loaded = std::move(m); });
  // The load takes an unknown number of frames; the limit turns one that never ends into a failed
  // assertion instead of a hang.
  for (int32_t frame = 0; frame < 200 && loaded == nullptr; ++frame) world.Step(1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(lastProgress.load(), 100);
  EXPECT_EQ(created, 1);
  StageMapObject* view = loaded->StageObject();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StageMap(), loaded);
  EXPECT_NE(view->GetBasicLayer(), nullptr);
  EXPECT_EQ(view->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(&view->GetTransform().GetParent()->GetSceneObject(), cache.Get());
  // The load routine must remove its key when it ends.
  EXPECT_FALSE(world.routines->HasKey(SceneStageMap::kLoadObjectRoutine));
  const auto cached = LoadMapFile::GetMapValueRes(std::string(LoadMapFile::StageKey));
  ASSERT_NE(cached, nullptr);
  // The model shares the cached map data by pointer and does not hold a copy, so a change to that
  // data would show in every model that uses it.
  EXPECT_EQ(loaded->SharedBasicData(), cached->basicData) << "one shared map";
  EXPECT_TRUE(loaded->BaseLogic().IsOuter());
}

// Drives the same entry, explore, route and tick paths from Lua. The script sets the hooks and
// starts the work, native code steps the frames, and a second script reads the results back
// through the same globals.
TEST_F(StageEntryTest, AScriptDrivesTheModelAndItsView) {
  world.AddView(*map);
  Platform::Lua::LuaTypeRegistry registry;
  RegisterSceneStageMapLuaTypes(registry);
  // The loader finds no script files, so the chunks below must bring all they need.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "map", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<SceneStageMap>>::Push(L, map);
  });
  lua.DoString(R"(
    entered, frames, answers = 0, 0, {}
    map.EnterLocalMapHandler = function() entered = entered + 1 end
    map.ChapterAreaIsOpendHandler = function(area) return area == 1 end
    local view = map.MapObject
    view.HandlerStageMapFrameUpdate = function(ms) frames = frames + ms end
    map:ViewSetExploreGrids({ 45, 46 })
    map:ViewSetExploreGrids(nil)
    map:ViewSetExploreGridsByHashSet({ 47 })
    map:StartEnterLocalMap(function() done = true end, function(p) last = p end)
    map:ClientFindRoute_12Async(7, 45, 46, function(unit, r)
      answers[#answers + 1] = unit .. ":" .. tostring(r.success) .. ":" .. #r.Route
    end)
  )",
               "stage map lua test");
  world.Step(2);
  EXPECT_TRUE(map->IsExplore(45));
  EXPECT_TRUE(map->IsExplore(47));
  EXPECT_TRUE(map->IsOpenedStageArea(1));
  EXPECT_FALSE(map->IsOpenedStageArea(2));
  // Set from native code after the first frames; the local entry then ends and calls the script's
  // finish function.
  map->EnterSuccess = true;
  world.Step(4);
  world.Tick(*map, 40);
  const auto out = lua.DoString(R"(
    return entered, tostring(done), last, frames, answers[1], map:RandomRange(5, 5),
           tostring(map:IsExplore(-1)), tostring(map:IsLock(-1)), map:GetNearestPointInListArea(44, { 46, 45 }),
           tostring(map:IsValidMapPoint(-1, true)), map.enterProgress
  )",
                                "stage map lua check");
  ASSERT_EQ(out.size(), 11u);
  std::vector<std::string> got;
  for (const auto& value : out) got.push_back(lua.ToText(value));
  // In order: one enter call, finished, last progress 100, 40 ms of ticks, and unit 7's route
  // found with two entries. Then come a draw of equal bounds, index -1 reading as explored but not
  // locked, 45 as the cell nearest to 44, -1 as no valid point, and the stored progress.
  EXPECT_EQ(got, (std::vector<std::string>{"1", "true", "100", "40", "7:true:2", "5", "true",
                                           "false", "45", "false", "100"}));
}

TEST_F(SceneStageMapTest, TheViewsSetUpBindsTheModelAndItsCameraLayer) {
  const StageViewTesting::ScopedStageConstant constant;  // the set-up reads the zoom layers
  StageMapObject* view = world.AddView(*map);
  int32_t created = 0, loaded = 0;
  GameModuleMap::StageMapObjectCreatedHandler = [&created,
                                                 view](GameModuleMap::MapObjectHandle object) {
    // The sum is 1 only after exactly one call with this view; any call with another object adds
    // 100 and fails the check.
    created += object.Get() == view ? 1 : 100;
  };
  view->HandlerLoadMapSuccess = [&loaded] { ++loaded; };
  // The routine runs up to its first wait inside this call, so the model and the camera layer are
  // bound before any frame, while the load hook comes later.
  world.routines->StarCor("StageViewSetUp", view->SetSceneStageMap(map));
  EXPECT_EQ(created, 1);
  EXPECT_EQ(view->StageMap(), map);
  BasicLayer* layer = view->GetBasicLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(view->GetSceneObject().GetComponent<BasicLayer>().Get(), layer)
      << "on the view's object";
  EXPECT_EQ(loaded, 0) << "one frame first";
  for (int32_t frame = 0; frame < 30 && loaded == 0; ++frame) world.Step(1);
  EXPECT_EQ(loaded, 1);

  // The camera layer's view syncs reach the view and its hook.
  std::vector<int32_t> synced;
  view->HandlerSyncViewArea = [&synced](const ViewArea&, int32_t zoomLayer) {
    synced.push_back(zoomLayer);
  };
  ViewArea area;
  ASSERT_TRUE(static_cast<bool>(layer->BasicLayerSyncViewHandler));
  layer->BasicLayerSyncViewHandler(area, 3);
  EXPECT_EQ(view->CameraZoomLayer(), 3);
  EXPECT_EQ(synced, (std::vector<int32_t>{3}));
  world.routines->StarCor("StageViewOuter", view->OuterMapAsync());
  // Leaving sets the zoom layer back to 0, already in the part of the routine that runs before its
  // first wait.
  EXPECT_EQ(view->CameraZoomLayer(), 0);

  view->ToBackGround();
  EXPECT_TRUE(view->IsBackGround);
  // The view passes the background state on to its camera layer.
  EXPECT_TRUE(layer->IsBackGround);
  view->ToForeGround();
  EXPECT_FALSE(view->IsBackGround);

  std::vector<std::string> calls;
  view->HandlerEnterMapSuccess = [&calls](bool fore) {
    calls.push_back(fore ? "map fore" : "map back");
  };
  view->HandlerEnterLocalMapSuccess = [&calls](bool fore) {
    calls.push_back(fore ? "local fore" : "local back");
  };
  view->HandlerEnterGameSuccess = [&calls] { calls.push_back("game"); };
  // The model knows its view only through this interface, so the calls go the same way here and
  // the fore flag must reach each hook unchanged.
  IStageSceneMapObject& port = *map->MapObject();
  port.EnterMapSuccess(true);
  port.EnterLocalMapSuccess(false);
  port.EnterGameSuccess();
  EXPECT_EQ(calls, (std::vector<std::string>{"map fore", "local back", "game"}));
}

// Without the driver nothing would step the routine. The start must therefore log and clear its
// own flag before it returns, and no frame is run here.
TEST_F(StageEntryTest, AServerEntryWithoutAMapDriverIsLoggedAndKeepsNoLaterEntryOut) {
  map->EnterServerMapStepHandler = [] { return true; };
  world.engine.DestroyImmediate(world.ctrl);
  ASSERT_EQ(MapCtrl::Instance(), nullptr);
  Platform::Engine::LogCapture log;
  map->StartEnterServerMap(Finish(), Record());
  EXPECT_TRUE(SmHasError(log, "no map driver"));
  EXPECT_FALSE(map->IsEnterServerMap) << "a later entry is not ignored";
}

}  // namespace
