#include "app/cli/mail_write_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

// Through the compose screen: a known nickname is checked, the send
// button enables once title and content are in, the mail goes to that
// player alone as a personal mail, the form closes, and the server's copy
// is filed among the sent mails and stored.
TEST(MailWriteCommandTest, AKnownNicknameGetsTheMailAndTheCopyIsFiled) {
  MailWriteOptions options;
  options.to = "Bo";
  options.title = "Supper";
  CommandOutput out(true);
  ASSERT_EQ(RunMailWriteCommand(options, out), 0) << out.Json().dump(1);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["opened"], true);
  EXPECT_EQ(j["checked"], 6);
  EXPECT_EQ(j["title"], "Supper");
  EXPECT_EQ(j["sendEnabled"], true);
  EXPECT_EQ(j["closed"], true);
  EXPECT_EQ(j["receivers"], nlohmann::json::array({6}));
  EXPECT_EQ(j["sendType"], 1);
  const int64_t mail = j["mail"];
  const auto& sent = j["sentMails"];
  EXPECT_NE(std::find(sent.begin(), sent.end(), mail), sent.end()) << sent.dump();
  EXPECT_EQ(j["stored"], true);
}

// An unknown nickname is a failure and nothing is sent.
TEST(MailWriteCommandTest, AnUnknownNicknameSendsNothing) {
  MailWriteOptions options;
  options.to = "Nobody";
  CommandOutput out(true);
  EXPECT_EQ(RunMailWriteCommand(options, out), 1);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["checked"], 0);
  EXPECT_EQ(j["failed"], "--to names no player the server knows, Nobody");
  EXPECT_EQ(out.FailReason(), "--to names no player the server knows, Nobody");  // not a count of checks
  EXPECT_FALSE(j.contains("mail"));
}

// A word of the built-in censored list masks on the screen; the screen
// warns and nothing reaches the server. A censored nickname is refused
// before the check is asked.
TEST(MailWriteCommandTest, CensoredWordsAreRefusedWithAWarning) {
  const struct {
    MailWriteOptions options;
    const char* failed;
  } cases[] = {{{"Bo", "you fool", "text"}, "the screen refused the mail"},
               {{"Bo", "Hi", "坏蛋 indeed"}, "the screen refused the mail"},
               {{"fool", "Hi", "text"}, "--to is a censored nickname, fool"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.to + " / " + c.options.title + " / " + c.options.content);
    CommandOutput out(true);
    EXPECT_EQ(RunMailWriteCommand(c.options, out), 1);
    const nlohmann::json& j = out.Json();
    EXPECT_EQ(j["warning"], 940713031);
    EXPECT_EQ(j["failed"], c.failed);
    EXPECT_FALSE(j.contains("mail"));
    if (j.contains("checked")) {
      EXPECT_EQ(j["title"].get<std::string>().find("fool"), std::string::npos);  // shown masked
      EXPECT_EQ(j["serverSends"], 0);
      EXPECT_EQ(j["closed"], false);
    }
  }
}

TEST(MailWriteCommandTest, EmptyOrOverlongFieldsAreRefused) {
  const struct {
    std::string to, title, content;
  } cases[] = {{"", "t", "c"},
               {std::string(kMaxMailNickBytes + 1, 'n'), "t", "c"},
               {"Bo", "", "c"},
               {"Bo", std::string(kMaxMailTitleBytes + 1, 't'), "c"},
               {"Bo", "t", std::string(kMaxMailContentBytes + 1, 'c')}};
  for (const auto& c : cases) {
    MailWriteOptions options{c.to, c.title, c.content};
    CommandOutput out(true);
    EXPECT_THROW(RunMailWriteCommand(options, out), std::invalid_argument) << c.to.size() << " " << c.title.size();
  }
}

}  // namespace
}  // namespace tolvane
