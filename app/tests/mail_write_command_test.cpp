#include "app/cli/mail_write_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

// A known nickname is checked, the mail goes to that player alone as a
// personal mail, and the server's copy is filed among the sent mails and
// stored.
TEST(MailWriteCommandTest, AKnownNicknameGetsTheMailAndTheCopyIsFiled) {
  MailWriteOptions options;
  options.to = "Bo";
  options.title = "Supper";
  CommandOutput out(true);
  ASSERT_EQ(RunMailWriteCommand(options, out), 0) << out.Json().dump(1);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["checked"], 6);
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
  EXPECT_EQ(j["failed"], "unknown nickname");
  EXPECT_FALSE(j.contains("mail"));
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
