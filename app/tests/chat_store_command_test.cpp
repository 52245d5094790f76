#include "app/cli/chat_store_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

nlohmann::json ShowStore(const ChatStoreOptions& options) {
  CommandOutput out(true);
  EXPECT_EQ(RunChatStoreCommand(options, out), 0) << out.FailReason();
  return out.Json();
}

fs::path Seed() { return fs::path(TOLVANE_TESTDATA) / "chat" / "seed.json"; }

// The seed goes into the user's store; the channels come back newest first
// with the summaries their messages left, and a second run finds it all
// again without importing.
TEST(ChatStoreCommandTest, TheImportedSeedIsShownNewestFirstAndKeptForTheNextRun) {
  CommonLang::testing::TempDir dir;
  ChatStoreOptions options;
  options.data = dir.Path().string();
  options.user = 42;
  options.import = Seed().string();
  const nlohmann::json first = ShowStore(options);
  EXPECT_EQ(first["store"], (dir.Path() / "IM" / "42" / "DB" / "IMDataBase").string());
  EXPECT_EQ(first["imported"]["messages"], 4);

  options.import.clear();
  const nlohmann::json j = ShowStore(options);
  ASSERT_EQ(j["channels"].size(), 3u);
  EXPECT_EQ(j["channels"][0]["sessionId"], "country_3");
  EXPECT_EQ(j["channels"][1]["sessionId"], "union_3_55");
  EXPECT_EQ(j["channels"][2]["sessionId"], "friend_42_7");
  // The player's own message is the country's last and counts as read.
  EXPECT_EQ(j["channels"][0]["lastMessage"]["messageDesc"], "hi \"all\" \\o/");
  EXPECT_EQ(j["channels"][0]["unreadCount"], 1);
  // The union message names the player.
  EXPECT_EQ(j["channels"][1]["mentioned"], true);
  EXPECT_EQ(j["channels"][1]["aitMessage"]["messageTime"], 1200);
  const auto& country = j["channels"][0]["messages"];
  ASSERT_EQ(country.size(), 2u);
  EXPECT_EQ(country[0]["time"], 1300);
  EXPECT_EQ(country[1]["text"], "hello, country");
  EXPECT_EQ(j["channels"][2]["messages"][0]["text"], "gg 👍");
  EXPECT_EQ(j["friends"], nlohmann::json::array({"Kai"}));
  EXPECT_EQ(j["blacks"], nlohmann::json::array({"Zed \"the quiet\""}));
  ASSERT_EQ(j["mails"].size(), 2u);
  EXPECT_EQ(j["mails"][0]["mailId"], 5001);
  EXPECT_EQ(j["mails"][0]["content"], "{\"title\":\"Welcome\"}");
}

// A store an earlier build left is opened in place: its rows stay, except
// the session that does not list the player, which the session list drops
// with its messages.
TEST(ChatStoreCommandTest, ALegacyStoreKeepsItsRowsButTheSessionsWithoutThePlayer) {
  CommonLang::testing::TempDir dir;
  const fs::path db = dir.Path() / "IM" / "42" / "DB";
  fs::create_directories(db);
  fs::copy_file(fs::path(TOLVANE_TESTDATA) / "chat" / "legacy" / "IMDataBase", db / "IMDataBase");
  ChatStoreOptions options;
  options.data = dir.Path().string();
  options.user = 42;
  options.page = 5;
  const nlohmann::json j = ShowStore(options);
  ASSERT_EQ(j["channels"].size(), 2u);
  EXPECT_EQ(j["channels"][0]["sessionId"], "country_1");
  EXPECT_EQ(j["channels"][0]["messages"].size(), 3u);
  EXPECT_EQ(j["channels"][0]["lastMessage"]["messageDesc"], "bye");
  EXPECT_EQ(j["channels"][1]["sessionId"], "friend_42_7");
  EXPECT_EQ(j["friends"], nlohmann::json::array({"Kai"}));
  EXPECT_EQ(j["blacks"], nlohmann::json::array({"Zed"}));
  EXPECT_EQ(j["mails"].size(), 2u);
}

TEST(ChatStoreCommandTest, AMissingSeedOrUserIsAClearError) {
  CommonLang::testing::TempDir dir;
  CommandOutput out(true);
  ChatStoreOptions options;
  options.data = dir.Path().string();
  EXPECT_THROW(RunChatStoreCommand(options, out), std::invalid_argument);
  options.user = 42;
  options.import = (dir.Path() / "none.json").string();
  EXPECT_THROW(RunChatStoreCommand(options, out), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
