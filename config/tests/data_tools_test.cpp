// The player-data slots: what an unset slot answers, a script that
// installs slots and the native side calling them, and the function-open
// hook cleared again; the save point that keeps nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config/config_lua_types.h"
#include "config/data_tools_lua_types.h"
#include "config/game_db.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/ports/data_tools.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// A Lua state with the game and config types registered. The types go into the registry first,
// because RegisterAll is what hands them to the state.
struct DataToolsTestWorld {
  DataToolsTestWorld() {
    RegisterGameUtilsLuaTypes(registry);
    RegisterConfigLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // The slots are static and may still hold functions of this state. The destructor body runs
  // before the members are destroyed, so they are dropped while the state is alive.
  ~DataToolsTestWorld() { ForgetDataToolsScriptHooks(); }
  // Returns the first result as text, so the chunk must return at least one value.
  std::string Eval(const std::string& chunk) { return state.ToText(state.DoString(chunk, "data_tools").at(0)); }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// An unset slot can be called, unlike an empty std::function, which throws. It answers zero, false
// or null, and converts to false when tested.
TEST(DataToolsTest, UnsetSlotsAnswerTheDefaultOrDoNothing) {
  EXPECT_EQ(DataTools::PlayerExp(), 0);
  EXPECT_FALSE(DataTools::IsEnoughPlayerLv(3));
  EXPECT_EQ(DataTools::GetCurrencyHaveNumByMoneyIDTypeValue(2), 0);
  EXPECT_EQ(DataTools::GetGameUserMainInfo(7, nullptr), nullptr);
  DataTools::HandlerUpdateData(1000);
  DataTools::FinishBattleInBackgound(5, "md5");
  EXPECT_FALSE(DataTools::HandlerUpdateData);
}

TEST(DataToolsTest, SlotsAScriptInstallsAnswerTheNativeCallersAndGoWithTheScript) {
  DataToolsTestWorld world;
  // Assigning a field of the DataTools table fills the native slot of that name, so the calls
  // below run these Lua functions.
  world.state.DoString(
      "local D = Game.DataCenter.DataTools\n"
      "seen = ''\n"
      "D.PlayerExp = function() return 9007199254740993 end\n"
      "D.GetBattleClientKey = function(team, func, play) return team * 100 + func * 10 + play end\n"
      "D.HandlerUpdateData = function(ms) seen = seen .. ms .. ';' end\n"
      "D.FinishBattleInBackgound = function(key, md5) seen = seen .. key .. md5 end\n"
      "D.IsEnoughPlayerLv = function(lv) return lv <= 12 end\n",
      "install");
  // This is 2^53 + 1, which a double cannot hold, so it arrives intact only if the value stays an
  // integer all the way.
  EXPECT_EQ(DataTools::PlayerExp(), int64_t{9007199254740993});
  // Each argument lands in its own decimal digit, so a swapped order would show.
  EXPECT_EQ(DataTools::GetBattleClientKey(1, 2, 3), 123);
  EXPECT_TRUE(DataTools::IsEnoughPlayerLv(12));
  EXPECT_FALSE(DataTools::IsEnoughPlayerLv(13));
  DataTools::HandlerUpdateData(1700000000123);
  DataTools::FinishBattleInBackgound(42, "ab12");
  EXPECT_EQ(world.Eval("return seen"), "1700000000123;42ab12");
  EXPECT_EQ(world.Eval("return Game.DataCenter.DataTools.PlayerVipLv == nil"), "true");

  // The world's destructor forgets the hooks again, so forgetting twice must do no harm.
  ForgetDataToolsScriptHooks();
  EXPECT_FALSE(DataTools::PlayerExp);
  EXPECT_FALSE(DataTools::HandlerUpdateData);
  EXPECT_EQ(DataTools::GetBattleClientKey(1, 2, 3), 0);
}

TEST(DataToolsTest, ANativeHookOutlivesTheForgettingOfScriptHooks) {
  // Installed from C++, so forgetting the script hooks leaves it in place. The test has to clear
  // it itself, or later tests would see 77.
  DataTools::CreateStageBattleKey = [] { return int64_t{77}; };
  ForgetDataToolsScriptHooks();
  EXPECT_EQ(DataTools::CreateStageBattleKey(), 77);
  DataTools::CreateStageBattleKey = nullptr;
}

TEST(DataToolsTest, WithTheFunctionOpenHookClearedEveryFunctionIsClosed) {
  DataTools::RegistIsFunctionOpenHandler([](int32_t funcId) { return funcId == 4018; });
  // IsFunctionOpen() hands back the handler itself, hence the second pair of parentheses for the
  // call and the plain truth test once it is cleared.
  ASSERT_TRUE(DataTools::IsFunctionOpen());
  EXPECT_TRUE(DataTools::IsFunctionOpen()(4018));
  DataTools::ClearIsFunctionOpenHandler();
  EXPECT_FALSE(DataTools::IsFunctionOpen());
}

}  // namespace

namespace {

TEST(GameDBTest, TheOneInstanceSavesNothingAndStaysTheSame) {
  const std::shared_ptr<GameDB> first = GameDB::Instance();
  ASSERT_NE(first, nullptr);
  first->SaveAccount();
  first->SavePlayer();
  first->SaveGameSetting("MUSIC_VOLUME");
  // The save calls just have to return; the same pointer afterwards shows that they did not
  // replace the instance.
  EXPECT_EQ(GameDB::Instance(), first);
}

}  // namespace
