// The home script glue: the worker list reply read into records before
// the request's callback, a server controller's create request on the
// loopback wire with its success and refusal, the older scene's enter with
// and without the glue, and the glue leaving script hooks alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "account/data_main.h"
#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "home/home_building_info.h"
#include "home/home_script_glue.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/scene_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/home_loopback_script.h"
#include "map/frame/map_ctrl.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

using GluParamRef = std::shared_ptr<IPlayerHomeProto::CreateFinishParam>;

// uid, synthesis row, resident row, bound building, work point.
using GluWorker = std::tuple<int64_t, int32_t, int32_t, int64_t, int32_t>;

// Copies the records into plain tuples, in the dictionary's own order, so a snapshot taken inside
// a callback stays comparable after the store has changed.
std::vector<GluWorker> GluWorkers(PlayerHomeData& data) {
  std::vector<GluWorker> all;
  data.AllWorkerDic().ForEach([&all](int64_t, const PlayerHomeData::WorkerRef& w) {
    all.emplace_back(w->Uid, w->WorkerSynsCid, w->ResidentCid, w->BindBuildingUid,
                     w->WorkingPosIndex);
  });
  return all;
}

// Adds one row to the reply. A row stands for num workers of the same kind, so a num of 3 becomes
// three records once the glue has read it.
void GluAddWorker(gamepb::HomeWorkerInfoRep& rep, int32_t cfg, int32_t resident, int32_t num) {
  gamepb::HomeWorkerInfo* w = rep.add_workerlist();
  w->set_cfgid(cfg);
  w->set_residentcfgid(resident);
  w->set_num(num);
}

bool GluLogged(const Platform::Engine::LogCapture& logs, const std::string& part) {
  for (const std::string& line : logs.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A connected world with the shared store made after the connection, and
// no glue or script hook left behind.
class GluWireTest : public ::testing::Test {
 public:
  // The order matters: the script has its basic replies before the connection asks for them, and
  // the store is made on a live connection. The handler count is read last, so that it includes
  // the handlers the store itself added.
  void SetUp() override {
    script.Basic();
    ASSERT_TRUE(world.Connect());
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    // The store's push handlers stay; the one-shot reply handlers come and go.
    pushHandlers = world.server->Game().CallCount();
  }
  // The hooks and the notice level are static and would reach into the next test. One test lowers
  // the level to 2; 4 is put back here.
  void TearDown() override {
    UninstallHomeScriptGlue();
    PlayerHomeData::OnWorkerListReply = nullptr;
    ConfigTools::SetHomelandHandlerPlayerHomeMap = nullptr;
    DataMain::playerHomeData = nullptr;
    Fun::NoticeLv = 4;
  }
  PlayerHomeData& Data() { return *DataMain::playerHomeData; }
  // A request adds a one-shot handler on top of the store's own, so the count is back at the
  // baseline once the replies have been taken. Tests call this before they check that a reply
  // changed nothing.
  bool Settle() {
    return world.StepUntil([&] { return world.server->Game().CallCount() == pushHandlers; });
  }

  FacadeTestWorld world;
  // Built from world's loopback, so it has to be declared after world: members are constructed in
  // declaration order.
  HomeTesting::HomeLoopbackScript script{world.loopback};
  size_t pushHandlers = 0;
};

// Runs the same exchange with and without the glue and compares the records as they stood inside
// the callback, which shows both the result and that it was ready in time.
TEST_F(GluWireTest, TheWorkerListBecomesRecordsBeforeTheCallback) {
  gamepb::HomeWorkerInfoRep workers;
  GluAddWorker(workers, 2001, 5, 3);
  GluAddWorker(workers, 2002, 6, 1);
  script.Reply(gamepb::HomeWorkerInfoReq(), workers);
  // Two buildings on the page held for the replay: 31 names two 2001
  // workers, 32 one 2002 worker.
  gamepb::HomeBuildingInfoS2C page;
  page.set_totalpage(1);
  gamepb::HomeBuilding* b31 = page.add_buildinglist();
  b31->set_id(31);
  b31->add_workerlist(2001);
  b31->add_workerlist(2001);
  gamepb::HomeBuilding* b32 = page.add_buildinglist();
  b32->set_id(32);
  b32->add_workerlist(2002);

  constexpr int64_t base = kHomeGlueWorkerUidBase;
  // Uids count up from the base in reply order. The row of three 2001 workers gives base to base +
  // 2: building 31 names two, which take work points 0 and 1, and the third stays unbound with
  // building 0 and point -1. The 2002 worker is base + 3 and takes point 0 of building 32.
  const std::vector<GluWorker> glued = {{base, 2001, 5, 31, 0},
                                        {base + 1, 2001, 5, 31, 1},
                                        {base + 2, 2001, 5, 0, -1},
                                        {base + 3, 2002, 6, 32, 0}};
  // Without the glue nothing turns the reply into records, so the bare case still holds the stale
  // worker 99 when the callback runs.
  const struct {
    const char* name;
    bool glue;
    std::vector<GluWorker> atCallback;
  } cases[] = {{"glued", true, glued}, {"bare", false, {{99, 2009, 9, 0, -1}}}};
  for (const auto& c : cases) {
    if (c.glue) InstallHomeScriptGlue();
    bool entered = false;
    Data().RequestAllBuildingList([&] { entered = true; });
    ASSERT_TRUE(world.StepUntil([&] { return entered; })) << c.name;
    // The page goes out only after the entry callback, and the wait below makes sure it is in the
    // cache. The worker list needs it there to find which building names which worker.
    ASSERT_TRUE(world.loopback.Push(page)) << c.name;
    ASSERT_TRUE(world.StepUntil([&] {
      return Data().LoadingCacheS2CList() != nullptr && Data().LoadingCacheS2CList()->size() == 1;
    })) << c.name;
    // A record from before the list: the list replaces it.
    auto stale = std::make_shared<HomeWorkerInfo>();
    stale->Uid = 99;
    stale->WorkerSynsCid = 2009;
    stale->ResidentCid = 9;
    Data().AppendWorker(stale);

    std::vector<GluWorker> atCallback;
    bool called = false;
    Data().StartRequestWorkerList([&] {
      // The snapshot is taken here and not after the wait, since records made later than the
      // callback would otherwise pass unnoticed.
      atCallback = GluWorkers(Data());
      called = true;
    });
    ASSERT_TRUE(world.StepUntil([&] { return called; })) << c.name;
    EXPECT_EQ(atCallback, c.atCallback) << c.name;
    // The reply handlers of this case must be gone before the next one starts counting on its own.
    ASSERT_TRUE(Settle()) << c.name;
    UninstallHomeScriptGlue();
    // Empties the held pages, so that the next case again waits for exactly one.
    Data().ClearAllCacheS2C();
  }
}

// Adds a server controller with the glue's create hook. The base SetUp runs first because the hook
// needs the connection and the shared store.
class GluCreateTest : public GluWireTest {
 public:
  void SetUp() override {
    GluWireTest::SetUp();
    map = PlayerHomeMap::Create(false);
    ASSERT_TRUE(GlueHomeController(*map));
  }
  // Runs the controller's create hook and steps until the reply was taken.
  GluParamRef Create(int32_t upgradeCid, int32_t gridIndex, int& calls) {
    auto got = std::make_shared<GluParamRef>();
    EXPECT_TRUE(map->OnGuideConstructionBuilding(upgradeCid, gridIndex,
                                                 [got, &calls](const GluParamRef& param) {
                                                   *got = param;
                                                   ++calls;
                                                 }));
    EXPECT_TRUE(world.StepUntil([&] { return calls > 0; }));
    return *got;
  }

  std::shared_ptr<PlayerHomeMap> map;
};

TEST_F(GluCreateTest, TheRequestCarriesTheUpgradeIdAndTheCellAndTheReplyFilesTheRecord) {
  // A worker already in the store makes 7 the highest uid, so the reply's two workers must become
  // 8 and 9.
  auto kept = std::make_shared<HomeWorkerInfo>();
  kept->Uid = 7;
  Data().AppendWorker(kept);
  gamepb::HomeBuildingBuildRep rep;
  gamepb::HomeBuilding* b = rep.mutable_building();
  b->set_id(41);
  b->set_cfgid(1201);
  b->set_pos(37);
  b->set_plantid(6);
  // The building names the second worker of the reply, not the first, so binding by position in
  // the list would show up as a wrong record.
  b->add_workerlist(2003);
  gamepb::HomeWorkerInfo* w = rep.add_workerlist();
  w->set_cfgid(2001);
  w->set_num(1);
  w = rep.add_workerlist();
  w->set_cfgid(2003);
  w->set_residentcfgid(8);
  w->set_num(1);
  script.Reply(gamepb::HomeBuildingBuildReq(), rep);

  int calls = 0;
  const GluParamRef param = Create(1201, 37, calls);
  gamepb::HomeBuildingBuildReq expected;
  expected.set_buildcfgid(1201);
  expected.set_pos(37);
  const auto sent = script.Requests<gamepb::HomeBuildingBuildReq>();
  ASSERT_EQ(sent.size(), 1u);
  // Comparing the serialized bytes also proves that no field beyond the upgrade id and the cell
  // was set.
  EXPECT_EQ(sent[0].SerializeAsString(), expected.SerializeAsString());

  EXPECT_EQ(calls, 1);
  ASSERT_NE(param, nullptr);
  ASSERT_NE(param->homeBuildingInfo, nullptr);
  // Pointer equality: the callback gets the store's own record, not a copy of it.
  EXPECT_EQ(param->homeBuildingInfo, Data().GetBuildingInfo(41));
  EXPECT_EQ(param->homeBuildingInfo->UpgradeCid, 1201);
  EXPECT_EQ(param->homeBuildingInfo->MapGridIndex, 37);
  EXPECT_EQ(param->homeBuildingInfo->ProductCid, 6);
  // The reply's workers come after the highest uid; the one the building
  // names goes with the answer.
  ASSERT_NE(param->homeWorkerInfo, nullptr);
  // Worker 7 is untouched, 8 is the 2001 worker that no building names, and 9 is the 2003 worker
  // bound to building 41 at point 0.
  EXPECT_EQ(GluWorkers(Data()), (std::vector<GluWorker>{
                                    {7, 0, 0, 0, -1}, {8, 2001, 0, 0, -1}, {9, 2003, 8, 41, 0}}));
  EXPECT_EQ(param->homeWorkerInfo, Data().GetWorkerInfo(9));
  EXPECT_EQ(param->continueUpgradeCid, -1);
  EXPECT_EQ(param->continueGridIndex, -1);
  EXPECT_FALSE(param->isJump);
  EXPECT_TRUE(param->isSelect);
}

TEST_F(GluCreateTest, ARefusalShowsItsTipAndAnswersWithoutARecord) {
  gamepb::HomeBuildingBuildRep rep;
  rep.set_code(gamepb::ResourceNotEnough);
  // The refused reply still carries a building, so the test can tell that the code decides and not
  // the presence of a record.
  rep.mutable_building()->set_id(42);
  script.Reply(gamepb::HomeBuildingBuildReq(), rep);
  Fun::NoticeLv = 2;
  // The capture has to exist before the request goes out, or the line written while the reply is
  // handled would be missed.
  Platform::Engine::LogCapture logs;
  int calls = 0;
  const GluParamRef param = Create(1201, 12, calls);
  EXPECT_TRUE(GluLogged(logs, " >>> ErrorCode : " + std::to_string(gamepb::ResourceNotEnough)));
  EXPECT_EQ(calls, 1);
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->homeBuildingInfo, nullptr);
  EXPECT_EQ(param->homeWorkerInfo, nullptr);
  EXPECT_EQ(Data().GetBuildingInfo(42), nullptr);
  // Looking up uid 42 alone would miss a record filed under another uid, so the whole dictionary
  // is checked too.
  EXPECT_TRUE(Data().AllBuildingDic().empty());
}

TEST_F(GluCreateTest, AReplyAfterTheControllerIsGoneDoesNothing) {
  gamepb::HomeBuildingBuildRep rep;
  rep.mutable_building()->set_id(43);
  script.Reply(gamepb::HomeBuildingBuildReq(), rep);
  int calls = 0;
  EXPECT_TRUE(map->OnGuideConstructionBuilding(1201, 5, [&](const GluParamRef&) { ++calls; }));
  // The controller goes while its request is still under way; no world step has run since the hook
  // was called.
  map.reset();
  // First the server must have seen the request, then Settle waits until the reply was taken.
  // Without both waits the zero count below could simply mean that nothing had arrived yet.
  ASSERT_TRUE(script.WaitRequest<gamepb::HomeBuildingBuildReq>().has_value());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Data().GetBuildingInfo(43), nullptr);
}

// GlueHomeController reports whether it set the hook: it does so for a server controller with an
// empty hook and leaves a local or scripted one as it was.
TEST_F(GluWireTest, OnlyAServerControllerWithoutTheHookIsGlued) {
  int scriptCalls = 0;
  const struct {
    const char* name;
    bool local;
    bool scripted;
    bool glued;
  } cases[] = {{"server", false, false, true},
               {"local", true, false, false},
               {"script hook", false, true, false}};
  for (const auto& c : cases) {
    auto map = PlayerHomeMap::Create(c.local);
    if (c.scripted)
      map->OnGuideConstructionBuilding = [&](int32_t, int32_t, auto) { return ++scriptCalls > 0; };
    EXPECT_EQ(GlueHomeController(*map), c.glued) << c.name;
    EXPECT_EQ(static_cast<bool>(map->OnGuideConstructionBuilding), c.glued || c.scripted)
        << c.name;
    if (c.scripted) {
      // Calling the hook shows that it is still the script's own, which a test for being non-empty
      // could not tell.
      map->OnGuideConstructionBuilding(1, 2, nullptr);
      EXPECT_EQ(scriptCalls, 1) << c.name;
    }
  }
  // A glued controller that has turned local sends nothing.
  auto map = PlayerHomeMap::Create(false);
  ASSERT_TRUE(GlueHomeController(*map));
  // The hook was set while the controller was a server one, so the refusal below shows that it
  // looks at the mode when it is called.
  map->SetIsLocal(true);
  const size_t before = world.loopback.Received().size();
  EXPECT_FALSE(map->OnGuideConstructionBuilding(1, 2, nullptr));
  // A request would need some steps to reach the server; three are given before the counts are
  // compared.
  world.Step(3);
  EXPECT_EQ(world.loopback.Received().size(), before);
}

// Both static hooks are tried twice, first empty and then taken by a script whose handlers only
// count their calls.
TEST_F(GluWireTest, InstallFillsOnlyEmptyHooksAndUninstallClearsOnlyItsOwn) {
  for (const bool scripted : {false, true}) {
    int scriptReads = 0;
    int scriptControllers = 0;
    if (scripted) {
      PlayerHomeData::OnWorkerListReply = [&](PlayerHomeData&, const gamepb::HomeWorkerInfoRep&) {
        ++scriptReads;
      };
      ConfigTools::SetHomelandHandlerPlayerHomeMap =
          [&](CommonLang::Ref<PlayerHomeMap>) { ++scriptControllers; };
    }
    InstallHomeScriptGlue();
    ASSERT_TRUE(PlayerHomeData::OnWorkerListReply) << scripted;
    ASSERT_TRUE(ConfigTools::SetHomelandHandlerPlayerHomeMap) << scripted;

    gamepb::HomeWorkerInfoRep reply;
    GluAddWorker(reply, 2001, 1, 2);
    // The row stands for two workers: the glue makes two records of it, while the script's handler
    // makes none and only raises its counter.
    PlayerHomeData::OnWorkerListReply(Data(), reply);
    // Making a controller hands it to the hook.
    auto map = PlayerHomeMap::Create(false);
    EXPECT_EQ(Data().AllWorkerDic().size(), scripted ? 0u : 2u) << scripted;
    EXPECT_EQ(static_cast<bool>(map->OnGuideConstructionBuilding), !scripted) << scripted;
    EXPECT_EQ(scriptReads, scripted ? 1 : 0);
    EXPECT_EQ(scriptControllers, scripted ? 1 : 0);

    // After this the glue's hooks are empty, but those of a script are still set.
    UninstallHomeScriptGlue();
    EXPECT_EQ(static_cast<bool>(PlayerHomeData::OnWorkerListReply), scripted) << scripted;
    EXPECT_EQ(static_cast<bool>(ConfigTools::SetHomelandHandlerPlayerHomeMap), scripted)
        << scripted;
    // The script handlers refer to this round's counters, which end with the loop body, so they
    // must be emptied here. The workers go as well, because the sizes above are counted from an
    // empty dictionary.
    PlayerHomeData::OnWorkerListReply = nullptr;
    ConfigTools::SetHomelandHandlerPlayerHomeMap = nullptr;
    Data().AllWorkerDic().Clear();
  }
}

// The older scene on the map driver.
class GluSceneTest : public ::testing::Test {
 protected:
  // The component type has to be registered before an object can be given one. The scene's enter
  // is driven by this MapCtrl as the world steps.
  GluSceneTest() {
    MapCtrl::RegisterType(world.engine.Registry());
    world.engine.CreateObject("MapRoot")->AddComponent<MapCtrl>();
  }
  // Builds a fresh scene on an open map of 6 by 3 cells. The block array is filled from the cells
  // before the scene is made, and the logic size is set on the finished scene.
  static std::shared_ptr<SceneHomeMap> MakeScene() {
    auto res = std::make_shared<MapValueRes>();
    res->basicData = HomeTesting::MakeAsciiData({"......", "......", "......"});
    res->basicData->allMapCells.SetBlockArray(*res->basicData);
    auto scene = std::make_shared<SceneHomeMap>(res, [] { return 1; });
    scene->SetLogicSize();
    return scene;
  }

  HomeTesting::HomeTestWorld world;
};

TEST_F(GluSceneTest, TheEnterCompletesWithTheGlueAndGivesUpWithoutIt) {
  const struct {
    const char* name;
    bool glue;
    bool local;
    bool scriptHook;  // a script's own enter hook, which never succeeds
    const char* outcome;
  } cases[] = {
      {"server glued", true, false, false, "done"},
      {"local glued", true, true, false, "done"},
      {"server bare", false, false, false, "failed"},
      {"local bare", false, true, false, "failed"},
      {"script hook kept", true, false, true, "failed"},
  };
  for (const auto& c : cases) {
    auto scene = MakeScene();
    // The limit lies below the 30 steps run later, so a scene that waits in vain has given up by
    // the time the lines are compared.
    scene->EnterWaitMaxFrames = 20;
    std::vector<std::string> lines;
    scene->EnterMapFailHandler = [&] { lines.push_back("failed"); };
    // Set before the glue is applied, so that the glue finds the hook taken and must leave it.
    if (c.scriptHook) scene->EnterServerMapHandler = [&] { lines.push_back("script"); };
    if (c.glue) GlueSceneHomeMap(*scene);
    auto done = [&] { lines.push_back("done"); };
    if (c.local)
      scene->StartEnterLocalMap(done, {});
    else
      scene->StartEnterServerMap(done, {});
    world.Step(30);
    // The whole list is compared, so a scene that reported both outcomes, or one of them twice,
    // would fail. With the script's hook kept, its own line comes first and the failure follows
    // when the wait runs out.
    std::vector<std::string> expected;
    if (c.scriptHook) expected.push_back("script");
    expected.push_back(c.outcome);
    EXPECT_EQ(lines, expected) << c.name;
  }
}

}  // namespace
