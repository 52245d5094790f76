// The player-data hooks that callers read without a test: missing ones
// throw a clear error instead of calling an empty function.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/lang/exceptions.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/data_tools.h"

namespace {

TEST(DataHooksTest, MissingHooksThrowNamingTheHook) {
  struct Row {
    const char* name;
    std::function<void()> read;
  };
  const Row rows[] = {
      {"DataTools.PlayerInfo", [] { DataTools::PlayerInfo(); }},
      {"DataTools.PlayerLv", [] { DataTools::PlayerLv(); }},
      {"DataTools.PlayerPower", [] { DataTools::PlayerPower(); }},
      {"DataTools.GetItemCount", [] { DataTools::GetItemCount(1994); }},
  };
  EXPECT_FALSE(DataTools::HasPlayerInfo());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      row.read();
      ADD_FAILURE() << "no error";
    } catch (const CommonLang::InvalidOperationException& e) {
      EXPECT_NE(std::string(e.what()).find(row.name), std::string::npos) << e.what();
    }
  }
}

// The VIP level is a config hook: unset, it reads as level 0.
TEST(DataHooksTest, MissingVipLevelReadsAsZero) {
  ConfigToolsHooks::GetVipLv = nullptr;
  EXPECT_FALSE(ConfigToolsHooks::GetVipLv);
  EXPECT_EQ(ConfigToolsHooks::GetVipLv(), 0);
}

TEST(DataHooksTest, InstalledHooksAnswerUntilUninstalled) {
  ConfigToolsHooks::GetVipLv = [] { return 6; };
  DataTools::SetPlayerLv([] { return 31; });
  DataTools::SetPlayerPower([] { return 9000; });
  DataTools::SetGetItemCount([](int32_t item) { return item + 1; });
  EXPECT_EQ(ConfigToolsHooks::GetVipLv(), 6);
  EXPECT_EQ(DataTools::PlayerLv(), 31);
  EXPECT_EQ(DataTools::PlayerPower(), 9000);
  EXPECT_EQ(DataTools::GetItemCount(1993), 1994);

  // A hook that answers no player info counts as missing.
  DataTools::SetPlayerInfo([] { return std::shared_ptr<const gamepb::UserInfo>(); });
  EXPECT_TRUE(DataTools::HasPlayerInfo());
  EXPECT_THROW(DataTools::PlayerInfo(), CommonLang::InvalidOperationException);

  ConfigToolsHooks::GetVipLv = nullptr;
  DataTools::SetPlayerLv(nullptr);
  DataTools::SetPlayerPower(nullptr);
  DataTools::SetGetItemCount(nullptr);
  DataTools::SetPlayerInfo(nullptr);
  EXPECT_EQ(ConfigToolsHooks::GetVipLv(), 0);
  EXPECT_THROW(DataTools::GetItemCount(1), CommonLang::InvalidOperationException);
  EXPECT_FALSE(DataTools::HasPlayerInfo());
}

}  // namespace
