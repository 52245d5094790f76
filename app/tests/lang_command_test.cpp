/*
 * Runs RunLangCommand on the language data and checks its exit code, its JSON report and the
 * process-wide language state it leaves. A missing text still gives a full report, with exit code
 * 1 and a reason, whereas a folder that does not exist throws instead of returning a code. A
 * language named in the options picks the table; without one, the first test expects EN.
 */
#include "app/cli/lang_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "config/censore_word_tools.h"
#include "config/local_tables.h"
#include "resources/res_main.h"

namespace tolvane {
namespace {

TEST(LangCommandTest, TheChannelRegionPicksTheLanguageAndTheWordsAreMasked) {
  CommandOutput out(true);
  LangCommandOptions options;
  options.id = 202;
  options.mask = "a-b, 坏x蛋 and xaby";
  ASSERT_EQ(RunLangCommand(options, out), 0);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["language"], "EN");
  EXPECT_EQ(j["table"], "Config/Json/LocalLanguageEN");
  EXPECT_EQ(j["texts"], 24);
  EXPECT_EQ(j["words"], 5);
  EXPECT_EQ(j["text"], "Loading");
  // Matching skips separators and stars only the word's own characters: a-b gives *-*, and 坏x蛋
  // gives *x*, one star per character and not per byte.
  EXPECT_EQ(j["mask"]["masked"], "*-*, *x* and x**y");
  EXPECT_EQ(j["mask"]["censored"], true);
  EXPECT_EQ(j["log"], nlohmann::json::array());
  // What the run installed and filled is gone again.
  EXPECT_EQ(Resource::ResMain::LanguageSuffix, "CN");
  EXPECT_EQ(LocalTables::localLanguageDic->Count(), 0);
  EXPECT_TRUE(CensoreWordTools::allConsoreChars.empty());
}

TEST(LangCommandTest, TheStoredLanguageWinsAndAMissingTextFails) {
  CommandOutput out(true);
  LangCommandOptions options;
  options.language = "CN_HK";
  options.id = 99;
  options.mask = "";
  EXPECT_EQ(RunLangCommand(options, out), 1);
  const nlohmann::json& j = out.Json();
  // The underscore of CN_HK becomes a hyphen in both the suffix and the table name.
  EXPECT_EQ(j["suffix"], "CN-HK");
  EXPECT_EQ(j["table"], "Config/Json/LocalLanguageCN-HK");
  EXPECT_TRUE(j["text"].is_null());
  EXPECT_TRUE(j["mask"]["masked"].is_null()) << "an empty text is not masked";
  EXPECT_EQ(j["log"], nlohmann::json::array({"Warning: Language ID 99 not found in local language dictionary."}));
  EXPECT_EQ(out.FailReason(), "no local text 99");
}

TEST(LangCommandTest, AFolderThatIsNotThereIsRefused) {
  CommandOutput out(false);
  LangCommandOptions options;
  options.folder = std::filesystem::path(DefaultLangFolder()) / "no-such-folder";
  EXPECT_THROW(RunLangCommand(options, out), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
