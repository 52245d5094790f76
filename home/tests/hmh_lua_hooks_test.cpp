// The home model's hooks installed from a real script state as scripts
// install them, then reached by the native paths that call them: the data
// store's local-home answers and its class-wide hooks, the home scene's
// hooks, the placement checks, the construction cell check and a worker
// walk's handlers; the renamed and new types under their script paths; and
// every script hook dropped when the script state is replaced.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "account/data_main.h"
#include "account/data_main_lua_types.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/lua_env_manager.h"
#include "game_utils/fun_enums_lua_types.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_host.h"
#include "home/home_selected_building_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home_data.h"
#include "home/player_home_data_lua_types.h"
#include "home/player_home_lua_types.h"
#include "home/player_home_map.h"
#include "home/player_home_map_lua_types.h"
#include "home/scene_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/place_recording_hooks.h"
#include "home/worker_action_lua_types.h"
#include "home/worker_move_status_lua_types.h"
#include "home/worker_unit_location_comp.h"
#include "map/frame/map_ctrl.h"
#include "map/map_logic_lua_types.h"
#include "map/unit_status_comp.h"
#include "map_data/map_value_res.h"
#include "net/net_lua_types.h"
#include "platform/tests/support/lua_hear.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Scripts install functions into hook fields on native objects, native calls then trigger those
// hooks, and the tests compare both what the script was told and what the native side did with its
// answer. The fixture builds one small home with its data store, scene and worker, and publishes
// them to a Lua state as globals. Hooks report their arguments through Hear, and Heard() reads
// that log and empties it between checks. Some hooks are static members shared by the whole
// process, so whoever sets one has to clear it before its Lua state goes away.
constexpr int64_t kHmhKitchen = 11, kHmhFarm = 12;

// Lends the fixture's home to the data store through the host interface. The pointer is not
// owning, so the home has to outlive this object; the fixture ensures that by declaring r before
// host.
class HmhHost final : public IHomeMapHost {
 public:
  explicit HmhHost(PlayerHome* home) : home(home) {}
  PlayerHome* Home() const override { return home; }
  PlayerHome* home;
};

// Fills in only the uid and the upgrade cid; the other fields keep their defaults, so a test that
// reads one of them sees what the code under test wrote.
std::shared_ptr<HomeBuildingInfo> HmhRecord(int64_t uid, int32_t cid) {
  auto info = std::make_shared<HomeBuildingInfo>();
  info->Uid = uid;
  info->UpgradeCid = cid;
  return info;
}

class HmhLuaHooksTest : public ::testing::Test {
 protected:
  // Builds the native side first, then registers the script types, then pushes the globals. A
  // global added here must come after RegisterAll, so that its type is already known to the Lua
  // state.
  HmhLuaHooksTest() {
    MapCtrl::RegisterType(world.engine.Registry());
    world.engine.CreateObject("MapRoot")->AddComponent<MapCtrl>();
    store->SetPlayerHomeMap(&host);
    // The request rows depend on local mode: their answers come from the OnLocal hooks that the
    // scripts install.
    store->SetIsLocal(true);
    // Scripts also reach the store through this static, as DataMain.playerHomeData, so it has to
    // be the same object as the global named data.
    DataMain::playerHomeData = store;
    // Each uid gets both a building in the home and a record in the store. The farm row needs the
    // pair: it passes the building from the home into a request and then reads the result from the
    // record with the same uid.
    for (const auto& [uid, cid, col] : {std::tuple{kHmhKitchen, BldTesting::kKitchen, 1}, std::tuple{kHmhFarm, BldTesting::kFarm, 5}}) {
      auto entity = HomeBuildingDE::CreateExistBuilding(r.h.home, uid, cid, col, 8, false);
      r.h.home.Constrcution()->AppendBuilding(entity, nullptr);
      store->AppendBuilding(HmhRecord(uid, cid));
    }
    auto res = std::make_shared<MapValueRes>();
    res->basicData = HomeTesting::MakeAsciiData(BldTesting::BldLand(12, 6));
    res->basicData->allMapCells.SetBlockArray(*res->basicData);
    scene = std::make_shared<SceneHomeMap>(res, [] { return 7; });
    scene->SetLogicSize();
    // The worker starts on the middle logic cell of map cell (3, 3). The walk row recomputes this
    // index to measure how far the worker got, so the two cells must stay equal.
    const int32_t start = r.h.home.HomeBlockComp()->MapToMiddleLogic(r.Cell(3, 3));
    worker = HomeTesting::PlaceWorkerOnLogic(r.h.home, 9, start);

    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterNetLuaTypes(registry);
    RegisterDataMainLuaTypes(registry);
    RegisterFunEnumsLuaTypes(registry);
    RegisterMapLogicLuaTypes(registry);
    RegisterHomeWorkerActionLuaTypes(registry);
    RegisterWorkerMoveStatusLuaTypes(registry);
    RegisterPlayerHomeDataLuaTypes(registry);
    RegisterSceneHomeMapLuaTypes(registry);
    RegisterPlayerHomeLuaTypes(registry);
    registry.RegisterAll(lua.State());
    Set("data", store);
    Set("home", home);
    Set("scene", scene);
    Set("worker", worker);
    // A reading taken once, not a live clock. The walk row passes it as the walk's start time, and
    // no earlier row ticks the clock.
    Set("Now", clock.Now());
    // Three consecutive logic indices, beginning where the worker already stands.
    Set("Route", std::vector<int32_t>{start, start + 1, start + 2});
    lua.DoString(Platform::Lua::Testing::kLuaHearScript,
                 "hmh");
  }
  // The body runs before the members are destroyed, so the static hooks let go of their script
  // functions while the Lua state still exists. Left set, they would carry over into the next test
  // and refer to a state that is gone.
  ~HmhLuaHooksTest() override {
    GameAllToOneselfManager::Instance()->Stop();
    PlayerHomeData::HomeWorkerNumChange = nullptr;
    PlayerHomeData::KitchenCollectSuccessAction = nullptr;
    DataMain::playerHomeData = nullptr;
  }

  // The lambda holds its own copy of the value. For a shared_ptr that copy is another owner, while
  // a plain number is fixed at the time of the call.
  template <class T>
  void Set(const char* name, const T& value) {
    lua.SetField(lua.Globals(), name, [value](lua_State* L) { Platform::Lua::Push(L, value); });
  }
  // Returns the script's first result as text. The script must return at least one value, since
  // at(0) throws on an empty result list.
  std::string Eval(const std::string& script) { return lua.ToText(lua.DoString(script, "hmh").at(0)); }
  // Joins the reports in call order and starts a new list, so every expectation covers just the
  // calls made since the previous Heard().
  std::string Heard() { return Eval("local all = table.concat(heard, ' | ') heard = {} return all"); }

  // Members are destroyed in reverse order of declaration: the Lua state goes first and the world
  // last, so objects that scripts still hold are released while the home and the engine exist.
  HomeTesting::HomeTestWorld world;
  PlaceTesting::RecordingHomeHooks r{BldTesting::BldLand(12, 12)};
  HomeTesting::WorkerHomeClock clock{world, r.h.home};
  // The fixture owns the home; scripts share this token's life.
  std::shared_ptr<int> homeOwner = std::make_shared<int>(0);
  // An aliasing shared_ptr: it points at the home inside r but counts references on homeOwner.
  // Dropping the last reference frees the int and never the home.
  std::shared_ptr<PlayerHome> home{homeOwner, &r.h.home};
  HmhHost host{&r.h.home};
  std::shared_ptr<PlayerHomeData> store = std::make_shared<PlayerHomeData>();
  std::shared_ptr<SceneHomeMap> scene;
  std::shared_ptr<HomeWorkerUnit> worker;
  Platform::Lua::LuaTypeRegistry registry;
  // The callback answers nullopt for every name, so it supplies no script source; what runs here
  // is the text passed to DoString.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::optional<std::string>(); }};
};

// The rows run in order on one fixture and share its state. Hooks and records from earlier rows
// stay in place, so a new row should use uids that the others don't.
TEST_F(HmhLuaHooksTest, ScriptHooksAreCalledByTheirNativePathsAndTheirAnswersUsed) {
  // A row passes only if both sides agree: heard is what the hooks reported, in call order and
  // joined by " | ", and used is the text that drive must return. The owner string labels a
  // failure.
  struct Row {
    const char* owner;
    const char* install;
    std::function<std::string()> drive;  // what the native side made of it
    const char* heard;
    const char* used;
  };
  Set("GoldTop", BldTesting::kGoldTop);
  const Row rows[] = {
      {"PlayerHomeData: unlocking an area on the local home",
       R"(data.OnLocalUnlockArea = function(area) Hear("unlock", area) end)",
       [this] {
         // Stays empty if the callback never runs, which keeps that case apart from a refusal,
         // "false". The script's hook returns nothing here, yet the request reports true.
         std::string answer;
         store->RequestUnlockArea(3, [&answer](bool ok) { answer = ok ? "true" : "false"; });
         return answer;
       },
       "unlock 3", "true"},
      {"PlayerHomeData: a local merge answers a native list of new records",
       R"(data.OnLocalNewBuildingMerge = function(target, drag)
            Hear("merge", target, drag)
            local list = Game.DataCenter.PlayerHomeData.CreateBuildingInfoList()
            local made = Game.DataCenter.HomeBuildingInfo.New()
            made.Uid, made.UpgradeCid = 30, GoldTop
            list:Add(made)
            return list
          end)",
       [this] {
         // The script's list holds one record, so the callback reports 1. Finding uid 30 in the
         // store afterwards shows that the script's record was taken in, with GoldTop, 103, as its
         // upgrade cid.
         size_t reported = 0;
         store->RequestSynthesiseBuilding(21, 22, [&reported](const auto& list) { reported = list->size(); });
         const auto made = store->GetBuildingInfo(30);
         return std::to_string(reported) + " " + std::to_string(made != nullptr ? made->UpgradeCid : 0);
       },
       "merge 21 22", "1 103"},
      {"PlayerHomeData: a local product, its time, on a farm",
       R"(data.OnLocalSetProduct = function(plant)
            Hear("product", plant)
            return gamepb.HomeBuilding({ plantId = plant, finishTime = 9000, rewardTime = 500 })
          end
          data.OnLocalGetProductTime = function() Hear("time") return 3600 end)",
       [this] {
         // The record ends with 42 from the message's plantId and 9000 from its finishTime. The
         // time hook is heard after the product hook, but its 3600 does not appear in the values
         // compared here.
         int calls = 0;
         store->RequestBuildingSetProduct(r.h.home.Constrcution()->Get(kHmhFarm), 42, [&calls] { ++calls; });
         const auto record = store->GetBuildingInfo(kHmhFarm);
         return std::to_string(calls) + " " + std::to_string(record->ProductCid) + " " +
                std::to_string(record->ProgressFinishTime);
       },
       "product 42 | time", "1 42 9000"},
      {"PlayerHomeData: a local kitchen collect, its foods to the class-wide hook",
       R"(data.OnLocalCollectReward = function(uid)
            Hear("collect", uid)
            return gamepb.HomeBuildingOutputRewardRep({ foodList = { { cid = 4 }, { cid = 5, finishTime = 0 } } })
          end
          Game.DataCenter.PlayerHomeData.KitchenCollectSuccessAction = function(foods)
            Hear("foods", #foods, foods[1].cid, foods[2].cid)
          end)",
       [this] {
         // Counts completions, so a callback that ran twice would fail as surely as one that never
         // ran. The foods reach the class-wide hook as a Lua sequence: length 2, cids 4 and 5 at
         // indices 1 and 2.
         int calls = 0;
         store->RequestBuildingCollect(kHmhKitchen, [&calls] { ++calls; });
         return std::to_string(calls);
       },
       "collect 11 | foods 2 4 5", "1"},
      {"PlayerHomeData: the worker count changes when a record is added",
       R"(Game.DataCenter.PlayerHomeData.HomeWorkerNumChange = function() Hear("workers") end)",
       [this] {
         auto record = std::make_shared<HomeWorkerInfo>();
         record->Uid = 77;
         store->AppendDataWorker(record);
         // to_string on a bool gives "1" or "0", which is how several rows spell their expected
         // answers.
         return std::to_string(store->GetWorkerInfo(77) != nullptr);
       },
       "workers", "1"},
      {"PlayerHomeData: a worker merge the tutorial asks for",
       R"(data.OnLocalWorkerMerge = function(a, b)
            Hear("workerMerge", a, b)
            local merged = Game.DataCenter.HomeWorkerInfo.New()
            merged.Uid = a + b
            return merged
          end)",
       [this] {
         // Calls the hook field itself instead of going through a request, so this checks just the
         // passage of arguments and result: 5 + 6 comes back as uid 11. A null record would read
         // as 0.
         const auto merged = store->OnLocalWorkerMerge(5, 6);
         return std::to_string(merged != nullptr ? merged->Uid : 0);
       },
       "workerMerge 5 6", "11"},
      {"SceneHomeMap: the local enter, the foreground and the movable-cell question",
       R"(scene.EnterLocalMapHandler = function() Hear("enter", tostring(scene.IsLocal)) scene:SetSuccess() end
          scene.HomeMapToForeGroundHandler = function() Hear("front") end
          scene.CanMoveablePointHandler = function(point) Hear("movable", point) return point % 2 == 0 end)",
       [this] {
         // The enter hook calls scene:SetSuccess() itself, which is what EnterSuccess shows
         // afterwards. It also hears IsLocal as true, so the scene is already marked local when
         // the hook runs.
         scene->StartEnterLocalMap({}, {});
         scene->ToForeGround();
         const bool even = scene->CanMoveablePointHandler(4);
         const bool odd = scene->CanMoveablePointHandler(5);
         return std::to_string(scene->EnterSuccess) + " " + std::to_string(even) + std::to_string(odd);
       },
       "enter true | front | movable 4 | movable 5", "1 10"},
      {"HomeSelectedBuildingComp: the panel's count check refuses the placement",
       R"(local selected = home.Selected
          selected.Delegate_CheckBuildingMaxNum = function(base) Hear("max", base) return true end
          selected.Delegate_CheckBuildingCostEnougth = function(cid) Hear("cost", cid) return true end
          selected.Delegate_ReloadBuildingList = function() Hear("reload") end)",
       [this] {
         r.h.home.SetConstructionBuilding(BldTesting::kGoldLv1, r.Cell(2, 2), false);
         HomeSelectedBuildingComp& selected = *r.h.home.Selected();
         // True from the max-count hook means the limit is reached, so the check fails. The cost
         // hook is installed and would be heard if it were asked; its absence from the log shows
         // that the count check ends the matter first.
         const bool passed = selected.CheckConstrcutionBuilding(selected.ConstructionBuildingDE());
         return std::to_string(passed) + " " + std::to_string(selected.IsConstruction());
       },
       "max 1 | reload", "0 0"},
      {"HomeConstructionComp: the drag check decides the cell",
       R"(home.Constrcution:RegistBuildingDragConstructionCheckGridHandler(function(col, row)
            Hear("check", col, row)
            return col == 3
          end))",
       [this] {
         const HomeConstructionComp& construction = *r.h.home.Constrcution();
         // The script's true means refuse: column 3 gives 1 and column 5 gives 0. The first
         // argument, -1, is not handed to the script, which hears only column and row.
         const bool refused = construction.RefuseConstruction(-1, 3, 4);
         const bool taken = construction.RefuseConstruction(-1, 5, 4);
         return std::to_string(refused) + std::to_string(taken);
       },
       "check 3 4 | check 5 4", "10"},
      {"WorkerMoveStatus: a walk a script made tells it its start and its end",
       R"(local M = Game.GameMap.Home
          local walk = M.WorkerMoveStatus.CreateMoveStatus(worker, Now, Route, 300,
            function(id) Hear("start", id, tostring(worker.StatusType == Game.GameMap.UnitStatusEnum.Move)) end,
            function(id) Hear("finish", id, tostring(worker.StatusType == Game.GameMap.UnitStatusEnum.Idle)) end)
          worker:ChangeStatus(walk))",
       [this] {
         // The limit of ten ticks keeps a walk that never ends from hanging the test. The handlers
         // hear the status already changed: Move at the start and Idle at the finish.
         for (int32_t tick = 0; tick < 10 && worker->Status()->IsMove(); ++tick) clock.Tick(300);
         // The difference from the starting index is expected to be 1, although the route's last
         // entry is start + 2.
         return std::to_string(worker->WorkerLocation()->LogicLocation() - r.h.home.HomeBlockComp()->MapToMiddleLogic(r.Cell(3, 3)));
       },
       "start 9 true | finish 9 true", "1"},
  };
  // The target and the dragged building of the merge row. They exist as records only, with no
  // building in the home.
  store->AppendBuilding(HmhRecord(21, BldTesting::kGoldLv1));
  store->AppendBuilding(HmhRecord(22, BldTesting::kGoldLv1));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    lua.DoString(row.install, "hmh");
    // Drive has to run before Heard(), which collects the calls it causes. Calls made during the
    // install script are counted too, because the log is emptied only here.
    EXPECT_EQ(row.drive(), row.used);
    EXPECT_EQ(Heard(), row.heard);
  }
}

TEST_F(HmhLuaHooksTest, ScriptsFindTheRenamedAndNewTypesUnderTheirPaths) {
  // The constructor leaves the controller's types out, so they are added now and RegisterAll runs
  // again on the same state.
  RegisterPlayerHomeMapLuaTypes(registry);
  registry.RegisterAll(lua.State());
  const auto controller = PlayerHomeMap::Create(true);
  // Gives the controller the fixture's home, so that controller.PlayerHome leads to the same model
  // as the global home.
  controller->TEST_SetModel(home);
  Set("controller", controller);
  // The values are joined by position, so a nil would drop out and shift the rest; booleans are
  // turned to text because table.concat rejects them. The pcall checks that reading a field the
  // class lacks raises an error naming both the class and the field, where a plain table would
  // quietly give nil.
  EXPECT_EQ(Eval(R"(
    local G = Game.GameMap
    local out = {}
    for _, name in ipairs({ "WorkerActionSet", "ActionIdle", "ActionPlayAct", "ActionFaceTo",
                            "ActionInBuildingMoveTo", "ActionMapMoveTo", "ActionTalk" }) do
      assert(G.Home[name] ~= nil and G.Home[name] == G[name], name)  -- the older path is the same class
    end
    local set = G.Home.WorkerActionSet.New(worker)
    local idle = G.Home.ActionIdle.New(set)
    out[#out + 1] = idle.idleMS
    out[#out + 1] = G.UnitStatusEnum.Move
    out[#out + 1] = G.UnitStatusEnum.BattleOver
    out[#out + 1] = G.UnitStatusEnum.FullName
    local record = Game.DataCenter.HomeBuildingInfo.New()
    out[#out + 1] = record.Uid
    local ok, err = pcall(function() return record.WorkingPosIndex end)  -- a worker's field
    out[#out + 1] = tostring(not ok and err:find("HomeBuildingInfo") ~= nil and err:find("WorkingPosIndex") ~= nil)
    out[#out + 1] = tostring(DataMain.playerHomeData.isLocal)
    out[#out + 1] = tostring(home.ExploreComp ~= nil and controller.PlayerHome.Selected.IsConstruction == false)
    out[#out + 1] = G.Home.HomeSelectedBuildingComp.kEditForm
    out[#out + 1] = tostring(home.Selected.IsConstruction)
    out[#out + 1] = worker.ID
    for i = 1, #out do out[i] = tostring(out[i]) end
    return table.concat(out, " ")
  )"),
            "1000 2 10 Game.GameMap.UnitStatusEnum 0 true true true UI_HomeEdit false 9");
}

TEST_F(HmhLuaHooksTest, AReplacedScriptStateTakesTheScriptHooksAndLeavesNativeOnes) {
  lua.DoString(R"(
    Game.DataCenter.PlayerHomeData.HomeExpChange = function() end
    data.OnLocalUnlockArea = function() end
    scene.OuterMapHandler = function() end
    home.Selected.Delegate_ReloadBuildingList = function() end
    home.Constrcution:RegistBuildingDragConstructionCheckGridHandler(function() return false end)
  )",
               "hmh");
  // Native functions in the same kinds of place as the script ones, one static and one on the
  // store, to show that the sweep tells them apart by origin.
  PlayerHomeData::HomeLevelChange = [] {};
  store->OnLocalGetProductTime = [] { return 5; };
  // Without this check the later EXPECT_FALSE would also pass if the script had never installed
  // the hook.
  ASSERT_TRUE(PlayerHomeData::HomeExpChange);
  std::unique_ptr<LuaEnvManager> next;
  // The replacement passed in is empty, and the fixture's own Lua state is still alive. The hooks
  // are therefore dropped by Replace itself and not by a state being destroyed.
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(PlayerHomeData::HomeExpChange);
  EXPECT_FALSE(store->OnLocalUnlockArea);
  EXPECT_FALSE(scene->OuterMapHandler);
  EXPECT_FALSE(r.h.home.Selected()->Delegate_ReloadBuildingList);
  EXPECT_FALSE(r.h.home.Constrcution()->CheckConstructionGridHandler());
  EXPECT_TRUE(PlayerHomeData::HomeLevelChange);
  EXPECT_EQ(store->OnLocalGetProductTime(), 5);
  // The fixture's destructor does not clear this static, so the test does it.
  PlayerHomeData::HomeLevelChange = nullptr;
}

TEST_F(HmhLuaHooksTest, TheScriptLayerCooksTheKitchenAndReadsItsBuildings) {
  RegisterPlayerHomeMapLuaTypes(registry);
  registry.RegisterAll(lua.State());
  Set("kitchen", r.h.home.Constrcution()->Get(kHmhKitchen));
  // Replaces the constructor's Now with the home's own time, so the script's offsets and the
  // building's finish time are measured on the same clock.
  const int64_t now = r.h.home.CurrentTimeMS();
  Set("Now", now);
  // A dish every ten minutes; the round ended a minute ago after two.
  EXPECT_EQ(Eval(R"(
    local uid = data:GetKitchenBuildingUid()
    data:ChangeNextKitchenProgress(Now - 1200000 - 60000, Now - 60000, 600000, true, false, 0, 0)
    return table.concat({ uid, kitchen.InstanceId, kitchen.BuildingSub, tostring(kitchen.IsProduction),
                          kitchen.ProductFinishTimeMS - Now }, " ")
  )"),
            "11 11 4 false -60000");
  const BuildingCollectComp* collect = r.h.home.Constrcution()->Get(kHmhKitchen)->CollectComp();
  ASSERT_NE(collect, nullptr);
  // The round is over, so production reads false, yet its dishes are still waiting to be
  // collected.
  EXPECT_TRUE(collect->HasReward());
  // The record keeps the round's start: 1200000 ms for two dishes of 600000 plus the 60000 since
  // the end makes 1260000 before now.
  EXPECT_EQ(store->GetBuildingInfo(kHmhKitchen)->LastReceiveTime, now - 1260000);
  // The controller a script makes is the one it steps and sends behind.
  EXPECT_EQ(Eval(R"(
    local map = Game.GameMap.Home.PlayerHomeMap.Create(true)
    map:PerUpdate(Now)
    map:ToBackGround()
    return tostring(map.IsEditStatus) .. " " .. tostring(map.Object == nil)
  )"),
            "false true");
}

}  // namespace
