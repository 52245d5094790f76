#include "app/cli/chat_login_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

const nlohmann::json& StepOf(const nlohmann::json& j, const std::string& name) {
  for (const auto& step : j["steps"])
    if (step["step"] == name) return step;
  static const nlohmann::json none;
  ADD_FAILURE() << "no step " << name;
  return none;
}

std::vector<int> TypesOf(const nlohmann::json& step) {
  std::vector<int> out;
  for (const auto& e : step["events"]) out.push_back(e["type"].get<int>());
  return out;
}

// The whole road against the bundled scenario in this process: every step
// comes, the receive road's dividers and orders show in the events, and
// the tables hold what the server said.
TEST(ChatLoginCommandTest, TheScenarioRunsFromTheLoginToThePagesBack) {
  CommonLang::testing::TempDir dir;
  ChatLoginOptions options;
  options.data = dir.Path().string();
  CommandOutput out(true);
  ASSERT_EQ(RunChatLoginCommand(options, out), 0) << out.Json().dump(1);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["chatUser"], 4242);
  EXPECT_TRUE(fs::exists(dir.Path() / "IM" / "4242" / "DB" / "IMDataBase"));
  std::vector<std::string> names;
  for (const auto& step : j["steps"]) names.push_back(step["step"]);
  EXPECT_EQ(names, (std::vector<std::string>{"login", "friends and applications", "newest and burst", "offline",
                                             "send", "pages"}));
  EXPECT_EQ(TypesOf(StepOf(j, "login")), (std::vector<int>{0}));

  // A received text: its session's update, then the divider one
  // millisecond before it and the message.
  const nlohmann::json& newest = StepOf(j, "newest and burst")["events"];
  ASSERT_GE(newest.size(), 2u);
  EXPECT_EQ(newest[0]["type"], 202);
  EXPECT_EQ(newest[1]["type"], 302);
  const auto& pair = newest[1]["messages"];
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0]["word"], 5);
  EXPECT_EQ(pair[0]["time"].get<int64_t>() + 1, pair[1]["time"].get<int64_t>());
  EXPECT_EQ(pair[1]["text"], "raid at nine");
  // In the burst: the player's own echo is skipped alone, the message that
  // beat its channel is recorded once the channel is stored, the union
  // join gets its notice and the application its event.
  std::vector<std::string> texts;
  int joinNotices = 0;
  int appended = -1;
  int groupMessage = -1;
  int applications = 0;
  for (size_t i = 0; i < newest.size(); ++i) {
    const auto& e = newest[i];
    if (e["type"] == 200 && e["session"] == "group_8") appended = static_cast<int>(i);
    if (e["type"] == 401) ++applications;
    if (e["type"] != 302) continue;
    for (const auto& m : e["messages"]) {
      if (m.contains("text")) texts.push_back(m["text"]);
      if (m.value("word", 0) == 3) ++joinNotices;
      if (m.value("text", "") == "welcome to the group") groupMessage = static_cast<int>(i);
    }
  }
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "my own line, echoed"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "anyone trading iron?"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "on my way"), 1);
  EXPECT_GE(appended, 0);
  EXPECT_GT(groupMessage, appended);
  EXPECT_EQ(joinNotices, 1);
  EXPECT_EQ(applications, 1);
  EXPECT_EQ(j["acks"], 4);  // three pushed messages, the own one among them, and the late one

  // Offline: two rounds (the second brings nothing new), stored as received.
  EXPECT_EQ(j["offlineRounds"], 2);
  const auto& tables = j["tables"];
  const auto& friendChannel = tables["messages"]["friend_4242_7"];
  EXPECT_EQ(friendChannel["stored"], 2);
  EXPECT_EQ(friendChannel["newest"][0]["status"], 1);
  for (const auto& c : tables["channels"])
    if (c["id"] == "union_3_55") {
      EXPECT_EQ(c["members"], nlohmann::json::array({4242, 7, 9, 11}));
      EXPECT_EQ(c["unread"], 4) << "the round handed out again counts nothing twice";
    }

  // The sent message: double quotes become single ones, confirmed by the reply.
  EXPECT_EQ(j["sent"]["text"], "hello 'country' from Ada");
  EXPECT_EQ(j["sent"]["status"], 1);
  EXPECT_EQ(TypesOf(StepOf(j, "send")), (std::vector<int>{202, 302, 300}));

  // Pages of 30 back through 86 stored rows.
  const nlohmann::json& pages = StepOf(j, "pages")["events"];
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0]["type"], 101);
  EXPECT_EQ(pages[0]["index"], -1);
  EXPECT_EQ(pages[0]["count"], 30);
  EXPECT_EQ(pages[1]["index"], 30);
  EXPECT_EQ(pages[2]["index"], 60);
  EXPECT_EQ(pages[2]["count"], 26);

  // The friend list made Kai a friend and the profile fetch kept it so.
  bool kai = false;
  for (const auto& u : tables["users"])
    if (u["id"] == 7) {
      kai = true;
      EXPECT_EQ(u["name"], "Kai");
      EXPECT_EQ(u["relation"], 1);
    }
  EXPECT_TRUE(kai);
  EXPECT_EQ(tables["applications"].size(), 2u);
}

// A refused chat login is one error event and a failed run.
TEST(ChatLoginCommandTest, ARefusedLoginIsOneErrorEvent) {
  CommonLang::testing::TempDir dir;
  std::ifstream in(fs::path(TOLVANE_TESTDATA) / "chat" / "scenario.json");
  nlohmann::json scenario = nlohmann::json::parse(in);
  scenario["login"]["err"] = 700101020;
  const fs::path file = dir.Path() / "refused.json";
  std::ofstream(file) << scenario.dump();
  ChatLoginOptions options;
  options.data = (dir.Path() / "data").string();
  options.scenario = file.string();
  CommandOutput out(true);
  EXPECT_EQ(RunChatLoginCommand(options, out), 1);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["failed"], "the chat login");
  ASSERT_EQ(j["events"].size(), 1u);
  EXPECT_EQ(j["events"][0]["type"], 9999);
  EXPECT_EQ(j["events"][0]["code"], 8192);
}

TEST(ChatLoginCommandTest, AMalformedServerIsRefused) {
  for (const char* server : {"127.0.0.1", ":80", "host:0", "host:99999", "host:8x"}) {
    ChatLoginOptions options;
    options.data = "unused";
    options.server = server;
    CommandOutput out(true);
    EXPECT_THROW(RunChatLoginCommand(options, out), std::invalid_argument) << server;
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The same scenario through the game-side chat client: its login reloads
// the lists, every received message reaches the screens as its own game
// event (none replaced by a later one), and its lists hold the channels
// pinned first with their names, the friends and the applications.
TEST(ChatLoginCommandTest, TheClientTurnsTheScenarioIntoGameEvents) {
  CommonLang::testing::TempDir dir;
  ChatLoginOptions options;
  options.data = dir.Path().string();
  options.client = true;
  CommandOutput out(true);
  ASSERT_EQ(RunChatLoginCommand(options, out), 0) << out.Json().dump(1);
  const nlohmann::json& j = out.Json();
  const nlohmann::json& login = StepOf(j, "login")["events"];
  ASSERT_FALSE(login.empty());
  EXPECT_EQ(login[0]["event"], "IMLoginSuccess");
  int received = 0;
  int added = 0;
  for (const auto& e : login) {
    if (e["event"] == "IMReceivedNewMessage") ++received;
    if (e["event"] == "IMAddSession") {
      ++added;
      EXPECT_EQ(e["args"][0]["channel"], "group_8");
    }
  }
  // Forty country lines, two union ones, the iron trade, "on my way", the
  // group's welcome and the union join notice.
  EXPECT_EQ(received, 46);
  EXPECT_EQ(added, 1);
  const nlohmann::json& sent = StepOf(j, "send")["events"];
  bool echoed = false;
  for (const auto& e : sent)
    if (e["event"] == "IMReceivedNewMessage")
      echoed = e["args"][0].back()["text"] == "hello 'country' from Ada";
  EXPECT_TRUE(echoed);
  EXPECT_EQ(j["openChannel"]["id"], "country_3");
  EXPECT_EQ(j["openChannel"]["firstLoaded"], true);
  ASSERT_EQ(j["channels"].size(), 4u);
  EXPECT_EQ(j["channels"][0]["name"], "Country");
  EXPECT_EQ(j["channels"][0]["unread"], 0) << "opened";
  EXPECT_EQ(j["channels"][1]["name"], "[LNT] Lantern");
  EXPECT_EQ(j["friends"], nlohmann::json::parse(R"([{"id":7,"name":"Kai"}])"));
  EXPECT_EQ(j["applications"], nlohmann::json::array({11, 12}));
}

}  // namespace
}  // namespace tolvane
