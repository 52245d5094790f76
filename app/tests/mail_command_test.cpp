#include "app/cli/mail_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tolvane {
namespace {

// The demo's mails through the mail model: the push's type-0 mail is the
// only one lost, the categories fill, reading and collecting move the
// counts, and the sweep thirty days on hides what has run out.
TEST(MailCommandTest, TheDemoMailsAreFiledReadCollectedAndSwept) {
  MailCommandOptions options;
  CommandOutput out(true);
  ASSERT_EQ(RunMailCommand(options, out), 0) << out.Json().dump(1);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["stored"], 14) << "twelve listed, two of the three pushed";
  EXPECT_EQ(j["acks"], 2);
  const auto& received = j["received"];
  EXPECT_EQ(received["MBMes"]["unread"], 2);
  EXPECT_EQ(received["MBBattle"]["mails"].size(), 2u);
  EXPECT_EQ(received["MBSent"]["mails"].size(), 1u);
  EXPECT_EQ(received["MBSave"]["mails"].size(), 1u);

  const int64_t read = j["read"];
  const int64_t collected = j["collected"];
  const auto& after = j["after"];
  EXPECT_EQ(after["MBMes"]["unread"], 1);
  const auto& saved = after["MBSave"]["mails"];
  EXPECT_NE(std::find(saved.begin(), saved.end(), collected), saved.end());
  const auto& inbox = after["MBMes"]["mails"];
  EXPECT_EQ(std::find(inbox.begin(), inbox.end(), collected), inbox.end());
  EXPECT_NE(std::find(inbox.begin(), inbox.end(), read), inbox.end());
  EXPECT_EQ(j["collectedStored"], 1) << "the collect bit reaches the stored row";

  // Thirty days on: the battle reports' thirty-day expiry has passed.
  const auto& swept = j["swept"];
  EXPECT_EQ(swept["MBBattle"]["mails"].size(), 0u);
  EXPECT_EQ(swept["MBBattle"]["outOfTime"], 2);
  EXPECT_EQ(swept["MBBattle"]["unread"], 0);
  EXPECT_GE(j["events"]["MailUpdate"].get<int>(), 2);
  EXPECT_EQ(j["events"]["NotifyNewMail"], 1);
}

TEST(MailCommandTest, ADayCountOutOfRangeIsRefused) {
  for (int32_t days : {-1, kMaxMailDays + 1}) {
    MailCommandOptions options;
    options.days = days;
    CommandOutput out(true);
    EXPECT_THROW(RunMailCommand(options, out), std::invalid_argument) << days;
  }
}

}  // namespace
}  // namespace tolvane
