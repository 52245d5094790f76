// The player data centre as scripts see it: the count hooks a script
// installs drive the load, a script update function registered twice is
// kept once and cleared by itself, the base info reads as a message view,
// reward lists, and the hooks forgotten when the state goes away.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/account_components.h"
#include "account/data_main.h"
#include "account/data_main_lua_types.h"
#include "account/game_data_mgr.h"
#include "frame/frame_components.h"
#include "net/net_lua_types.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/player_base_info.pb.h"

namespace {

// One frame of 1/32 s, a fraction a float holds exactly.
constexpr float kDmLuaFrame = 1.0f / 32;

// Puts a DataMain component on a runtime object and gives a Lua state access to it. Scripts then
// reach the same statics and the same instance that the tests check from C++.
class DataMainLuaTest : public ::testing::Test {
 protected:
  DataMainLuaTest() {
    RegisterFrameComponents(runtime.Registry());
    RegisterAccountComponents(runtime.Registry());
    app = runtime.CreateObject("App");
    main = app->AddComponent<DataMain>().Get();
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    RegisterDataMainLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // The hooks and update functions hold functions of this state. They have to go first, because
  // the state is declared last and so is destroyed before the runtime that owns the component. The
  // statics are emptied because the next test expects nil and 0.
  ~DataMainLuaTest() override {
    ForgetDataMainScriptHooks();
    DataMain::userInfo = nullptr;
    DataMain::lastUserInfo = nullptr;
    DataMain::userID = 0;
    DataMain::playerData = nullptr;
  }

  // A nil value still counts as a result and reads "nil"; only a chunk without results makes at(0)
  // throw, which fails the test.
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "datamain").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "datamain"); }

  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> app;
  DataMain* main = nullptr;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(DataMainLuaTest, ScriptCountHooksDriveTheLoad) {
  // Three calls with nothing loaded bring the load to the script step at 30. With 3 of 4 loaded
  // the progress is 81, which fits 30 plus 69 times 3/4, cut to a whole number. The callback is
  // handed the loaded count, not the progress.
  Run(R"(
Loaded, Told = 0, {}
DataMain.FuncLuaDataTotalLoadCount = function() return 4 end
DataMain.FuncLuaDataLoadProgress = function() return Loaded end
local main = DataMain.Instance
for i = 1, 3 do main:LoadUpdate() end
Loaded = 3
main:LoadUpdate(function(n) Told[#Told + 1] = n end)
)");
  EXPECT_EQ(Eval("DataMain.Instance.Progress"), "81");
  EXPECT_EQ(Eval("Told[1]"), "3");
  EXPECT_EQ(Eval("DataMain.Instance.IsFinished"), "false");
  Run("Loaded = 4; DataMain.Instance:LoadUpdate()");
  EXPECT_EQ(Eval("DataMain.Instance.IsFinished"), "true");
  EXPECT_EQ(main->Progress(), 100);
  // A hook nobody set reads as nil, so a script can test for it.
  EXPECT_EQ(Eval("type(DataMain.FuncLuaClearLoad)"), "nil");
  EXPECT_EQ(Eval("DataMain.Instance.PlayerGuideStamp"), "1");
}

TEST_F(DataMainLuaTest, AScriptUpdateFunctionIsKeptOnceAndClearedByItself) {
  // Tick is the same function value both times and is held once; the inline function makes the
  // second entry. Two frames therefore run Tick twice, not four times.
  Run(R"(
Runs = 0
function Tick() Runs = Runs + 1; return false end
local main = DataMain.Instance
main:ReigstHandlerUpdateFunc(Tick)
main:ReigstHandlerUpdateFunc(Tick)
main:ReigstHandlerUpdateFunc(function() return true end)
)");
  EXPECT_EQ(main->UpdateFuncCount(), 2u);
  runtime.Step(kDmLuaFrame);
  runtime.Step(kDmLuaFrame);
  EXPECT_EQ(Eval("Runs"), "2");
  EXPECT_EQ(main->UpdateFuncCount(), 1u) << "the one that answered true left";
  // A function with the same effect is still another value, so it matches no entry. Clearing needs
  // the very function that was registered.
  Run("DataMain.Instance:ClearHandlerUpdateFunc(function() return false end)");
  EXPECT_EQ(main->UpdateFuncCount(), 1u) << "another function clears nothing";
  Run("DataMain.Instance:ClearHandlerUpdateFunc(Tick)");
  EXPECT_EQ(main->UpdateFuncCount(), 0u);
}

TEST_F(DataMainLuaTest, BaseInfoReadsAsAMessageAndAnswersTheQuestions) {
  EXPECT_EQ(Eval("DataMain.userInfo"), "nil");
  EXPECT_EQ(Eval("DataMain.PlayerID"), "0");
  // One call sets the id and the info and creates the player data, as the checks below show.
  Run("DataMain.SetUserData(gamepb.PersonalBaseInfo({ userID = 42, unionId = 7, homeLevel = 3 }))");
  EXPECT_EQ(DataMain::userID, 42);
  EXPECT_EQ(Eval("DataMain.userInfo.homeLevel"), "3");
  // User 1 is someone else but belongs to union 7 like the player, so isEnemy answers false.
  EXPECT_EQ(Eval("DataMain.isMyUnion(7) and DataMain.isMy(42) and not DataMain.isEnemy(1, 7)"), "true");
  // The assignment writes into the info record itself. lastUserInfo holds the same record and
  // therefore shows 5 as well.
  Run("DataMain.PlayerHomeLv = 5");
  EXPECT_EQ(DataMain::PlayerHomeLv(), 5);
  EXPECT_EQ(Eval("DataMain.lastUserInfo.homeLevel"), "5");
  EXPECT_NE(DataMain::playerData, nullptr);
}

TEST_F(DataMainLuaTest, RewardListsFromScripts) {
  // The IDs are 101 to 105, which add up to 515. The mixed copy comes in random order, so its
  // count and sum are checked instead of its positions.
  Run(R"(
local list = RewardData.CreateRewardDataList()
for i = 1, 5 do
  local r = RewardData.New()
  r.ID, r.Num, r.Uid = 100 + i, i, 1000 + i
  list:Add(r)
end
Copy = RewardData.CopyRewards(list)
Mixed = RewardData.CopyRewardRandomOrder(list)
Sum = 0
for _, r in ipairs(Mixed) do Sum = Sum + r.ID end
)");
  EXPECT_EQ(Eval("Copy.Count .. ' ' .. Copy[2].ID"), "5 102");
  EXPECT_EQ(Eval("Mixed.Count .. ' ' .. Sum"), "5 515");
}

TEST_F(DataMainLuaTest, ScriptHooksAreForgottenWithTheirState) {
  // Sets a native and a script function of both sorts, hooks and update functions, so that
  // forgetting has to tell them apart.
  int32_t nativeTotal = 0;
  DataMain::FuncLuaDataLoadProgress = [&] { return ++nativeTotal; };
  Run(R"(
DataMain.FuncLuaClearLoad = function() end
DataMain.Instance:ReigstHandlerUpdateFunc(function() return false end)
)");
  main->ReigstHandlerUpdateFunc([] { return false; });
  ForgetDataMainScriptHooks();
  EXPECT_FALSE(DataMain::FuncLuaClearLoad);
  EXPECT_TRUE(DataMain::FuncLuaDataLoadProgress) << "native hooks stay";
  EXPECT_EQ(main->UpdateFuncCount(), 1u);
  // Forgetting leaves native hooks in place and the fixture does not clear this one, so it is
  // removed here before the counter it refers to goes out of scope.
  DataMain::FuncLuaDataLoadProgress = nullptr;
}

TEST_F(DataMainLuaTest, GameDataMgrIsReachedThroughItsNamespace) {
  // Instance is looked up at each read: nil without the component, an object once it has been
  // added.
  EXPECT_EQ(Eval("Game.DataCenter.GameDataMgr.Instance"), "nil");
  app->AddComponent<GameDataMgr>();
  EXPECT_EQ(Eval("type(Game.DataCenter.GameDataMgr.Instance.Test)"), "function");
}

}  // namespace
