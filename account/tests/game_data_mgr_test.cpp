// The script data centre: a field read by tag and name through the data
// centre's own function, converted to the type asked for; the defaults
// before the component has started and when the data centre offers no
// such function; and the test line scripts can ask for.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "account/account_components.h"
#include "account/game_data_mgr.h"
#include "base/lang/str.h"
#include "base/tests/support/temp_dir.h"
#include "platform/engine/engine_log.h"
#include "frame/frame_components.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/lua/lua_error.h"

namespace {

// A power of two, so the frame time is exact as a float.
constexpr float kDataMgrFrame = 1.0f / 32;

// The data centre reads what the test puts in the global Values.
constexpr const char* kDataMgrCentre = R"(
function TryGetValue(tag, field)
  local group = Values[tag]
  return group and group[field]
end
)";

// Runs the component against a real script file in a temporary folder, so each test can choose
// what the data centre offers.
class GameDataMgrTest : public ::testing::Test {
 protected:
  // Puts the script on disk and installs the manager before the component is created. The
  // component is not started here: that takes the first runtime step, which each test does itself.
  void Boot(const std::string& centre) {
    const std::filesystem::path folder = dir.Path() / "LuaScripts" / "Data";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before a script is loaded.
    std::ofstream(folder / "DataCenter.lua", std::ios::binary) << centre;
    manager = std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(dir.Path()));
    LuaScript::SetLuaEnvManager(manager.get());
    RegisterFrameComponents(runtime.Registry());
    RegisterAccountComponents(runtime.Registry());
    app = runtime.CreateObject("App");
    mgr = app->AddComponent<GameDataMgr>().Get();
  }
  // This body runs before the members are destroyed, so the global pointer is cleared while the
  // manager still exists. The notice level is reset here for tests that lower it.
  ~GameDataMgrTest() override {
    LuaScript::SetLuaEnvManager(nullptr);
    Fun::NoticeLv = 4;
  }

  CommonLang::testing::TempDir dir;
  std::unique_ptr<LuaEnvManager> manager;  // outlives the scripted objects
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> app;
  GameDataMgr* mgr = nullptr;
};

TEST_F(GameDataMgrTest, ReadsAFieldAsTextOrNumberOnceStarted) {
  Boot(kDataMgrCentre);
  // The script looks up Values at each call, so a change made after the start is seen by the next
  // read.
  manager->DoString("Values = { PlayerData = { FAccountID = 'A-7' } }");
  EXPECT_EQ(GameDataMgr::Instance(), mgr);
  // Starts with a text so that the read before the start can be seen to overwrite it, not leave it
  // alone.
  CommonLang::Str text = "before";
  mgr->TryGetValue("PlayerData", "FAccountID", text);
  EXPECT_TRUE(text.IsNull()) << "not started: the type's default";

  // The first step starts the component, and from then on it has the script's function.
  runtime.Step(kDataMgrFrame);
  ASSERT_TRUE(mgr->HasGetFunc());
  EXPECT_TRUE(mgr->luaTable().IsValid());
  mgr->TryGetValue("PlayerData", "FAccountID", text);
  EXPECT_EQ(text, "A-7");
  std::string plain;
  mgr->TryGetValue("PlayerData", "FAccountID", plain);
  EXPECT_EQ(plain, "A-7");

  // The same field now holds a number, which converts to both number types but not to text.
  manager->DoString("Values.PlayerData.FAccountID = 10086");
  int64_t number = 0;
  mgr->TryGetValue("PlayerData", "FAccountID", number);
  EXPECT_EQ(number, 10086);
  double real = 0;
  mgr->TryGetValue("PlayerData", "FAccountID", real);
  EXPECT_EQ(real, 10086.0);
  {
    // Captures only this one read, so the single entry must come from the failed conversion.
    const Platform::Engine::LogCapture log;
    mgr->TryGetValue("PlayerData", "FAccountID", plain);
    EXPECT_EQ(plain, "") << "a number is no text: logged, and the type's default";
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("'TryGetValue'"), std::string::npos) << log.Entries()[0].text;
  }

  // The whole group is absent, so the script returns nil before it would index the field.
  mgr->TryGetValue("HomeData", "FLevel", text);
  EXPECT_TRUE(text.IsNull()) << "a missing field reads nil";
}

TEST_F(GameDataMgrTest, TestLogsTheAccountId) {
  Boot(kDataMgrCentre);
  manager->DoString("Values = { PlayerData = { FAccountID = 'A-7' } }");
  runtime.Step(kDataMgrFrame);
  // Lowered so that the line Test writes is let through and captured.
  Fun::NoticeLv = 1;
  Platform::Engine::LogCapture logs;
  mgr->Test();
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_NE(logs.Lines()[0].find("GameDataMgr Test AccountId =   A-7"), std::string::npos) << logs.Lines()[0];
}

TEST_F(GameDataMgrTest, ADataCentreWithoutTryGetValueGivesDefaults) {
  // This script loads and gives a valid table but defines no function, so a valid table does not
  // imply HasGetFunc().
  Boot("Values = {}\n");
  runtime.Step(kDataMgrFrame);
  EXPECT_TRUE(mgr->luaTable().IsValid());
  EXPECT_FALSE(mgr->HasGetFunc());
  // Non-default start values show that the read writes 0 and false, not that it leaves the
  // variables untouched.
  int32_t number = 5;
  mgr->TryGetValue("PlayerData", "FAccountID", number);
  EXPECT_EQ(number, 0);
  bool flag = true;
  mgr->TryGetValue("PlayerData", "FAccountID", flag);
  EXPECT_FALSE(flag);
}

}  // namespace
