/*
 * Runs the config command in process and checks how it loads the tables, looks up rows and answers
 * for UI forms. A row that is not there is counted in the return value, while a request that
 * cannot be carried out throws. The loader and the resource manager keep static state, so a
 * fixture resets them around each test, and the table-driven tests do so again for each case.
 */
#include "app/cli/config_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "config/config_main.h"
#include "config/config_tools.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"

namespace tolvane {
namespace {

class ConfigCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Static state outlives a test, so it is cleared both before and after. The language suffix is
  // set by hand because the two reset calls belong to other classes.
  static void Reset() {
    ResourceManager::TEST_Reset();
    ConfigMain::TEST_ResetLoader();
    Resource::ResMain::LanguageSuffix = "CN";
  }
};

TEST_F(ConfigCommandTest, TheScriptEntryShapesTheLoad) {
  CommandOutput out(true);
  // The fields in order are the config folder, the table, the row's id and the UI form; an empty
  // one is not asked for.
  ASSERT_EQ(RunConfigCommand({{}, "Drop", "7", {}}, out), 0);
  const nlohmann::json& j = out.Json();
  // The stub holds Honour and loads PlayerLv itself.
  EXPECT_EQ(j["registered"], 151);
  EXPECT_EQ(j["held"], 1);
  EXPECT_EQ(j["requested"], 151);
  EXPECT_EQ(j["declined"], nlohmann::json::array({"PlayerLv"}));
  EXPECT_EQ(j["first"], nlohmann::json::parse(R"(["BattleMonster","Language","Stage","VPGloryWayMonster","Drop"])"));
  EXPECT_EQ(j["last"], nlohmann::json::parse(R"(["ChatLook","UnionBoss","UnionIcon","EquipSuccinct","NewCensorWords"])"));
  EXPECT_EQ(j["progress"], nlohmann::json::parse(R"({"start":99,"end":0})"));
  EXPECT_EQ(j["notices"], 1);
  EXPECT_EQ(j["ready"], true);
  EXPECT_EQ(j["constant"], true);
  EXPECT_EQ(j["row"]["DropBagID"], 7);
  // Read before TearDown resets anything, so these are the values the command itself leaves.
  EXPECT_EQ(ResourceManager::ResourceType, ResourceType::Local);
  EXPECT_FALSE(ConfigMain::UseNativeConfigLoad);
  EXPECT_FALSE(Resource::ResMain::LoadConfigToLuaHandler);
}

TEST_F(ConfigCommandTest, RowsByTextAndEnumKeysAndMissingOnes) {
  struct Case {
    const char* table;
    const char* id;
    int failures;
    const char* line;  // a line of the text output
  };
  // The keys are a text and a number. Drop has a row 7 but no row 8, so the last case returns 1
  // and says so in its line.
  const Case cases[] = {
      {"SoundRes", "click", 0, R"(SoundResConfig click: {"ID":"click","IsCache":false,"IsLoop":false,)"},
      {"FunctionConfig", "1001", 0, R"("ID":1001,"Icon":"build")"},
      {"Drop", "8", 1, "DropConfig 8: no such row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // SetUp runs once for the whole test, so each case needs its own reset to load from the start.
    Reset();
    CommandOutput out(false);
    EXPECT_EQ(RunConfigCommand({{}, c.table, c.id, {}}, out), c.failures);
    std::ostringstream text;
    out.Write(text);
    EXPECT_NE(text.str().find(c.line), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("requested 151 over"), std::string::npos) << text.str();
  }
}

// A present row is filled once and cached; a missing one is asked again.
TEST_F(ConfigCommandTest, UIFormRowsComeFromTheScriptsThroughConfigTools) {
  struct Case {
    const char* ui;
    int failures;
    int asked;
    const char* path;  // null: no row
  };
  const Case cases[] = {{"Panel_Shop", 0, 1, "UI/Panel_Shop"}, {"Panel_None", 1, 2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ui);
    Reset();
    CommandOutput out(true);
    ConfigCommandOptions options;
    options.ui = c.ui;
    EXPECT_EQ(RunConfigCommand(options, out), c.failures);
    const nlohmann::json& ui = out.Json()["ui"];
    EXPECT_EQ(ui["asked"], c.asked);
    if (c.path != nullptr) {
      EXPECT_EQ(ui["row"]["UIPath"], c.path);
      EXPECT_EQ(ui["row"]["MaskValue"], 60);
      EXPECT_EQ(ui["row"]["UIName"], c.ui);
    } else {
      // The row is present as null when nothing was found, not left out.
      EXPECT_TRUE(ui["row"].is_null());
    }
  }
  // The last case is the one without a row, so the hook is shown to be empty after a failed lookup
  // too.
  EXPECT_FALSE(ConfigTools::SetUIResourceParam);
}

TEST_F(ConfigCommandTest, RefusesWhatItCannotAnswer) {
  CommandOutput out(true);
  // In turn: a table that does not exist, a table without an id, and a folder that is not there.
  EXPECT_THROW(RunConfigCommand({{}, "NoSuchTable", "1", {}}, out), std::runtime_error);
  EXPECT_THROW(RunConfigCommand({{}, "Drop", "", {}}, out), std::runtime_error);
  EXPECT_THROW(RunConfigCommand({"/nonexistent-config-folder", "", "", {}}, out), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
