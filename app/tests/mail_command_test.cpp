#include "app/cli/mail_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/tests/support/temp_dir.h"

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
  // The list and the push come as two new-mail messages: one notice for
  // each frame they arrive in (notices of one frame merge), so one or two.
  const int notices = j["events"]["NotifyNewMail"].get<int>();
  EXPECT_GE(notices, 1);
  EXPECT_LE(notices, 2);
}

// A run that is killed leaves its folder; the next run removes it, and
// leaves alone what is no dead run's: a live run's folder, another name, a
// link of a run's name (never followed).
TEST(MailCommandTest, TheFolderOfAKilledRunIsRemovedByTheNextRun) {
  namespace fs = std::filesystem;
  const CommonLang::testing::TempDir base;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TMPDIR", base.Path().c_str(), 1);
    MailCommandOptions options;
    CommandOutput out(true);
    try {
      for (;;) RunMailCommand(options, out);  // until killed
    } catch (...) {
    }
    _exit(1);
  }
  const std::string killedPrefix = std::string(MailRunFolder::kPrefix) + std::to_string(child) + "-";
  const auto killedFolder = [&]() -> fs::path {
    for (const auto& entry : fs::directory_iterator(base.Path()))
      if (entry.path().filename().string().rfind(killedPrefix, 0) == 0) return entry.path();
    return {};
  };
  for (int i = 0; i < 2000 && killedFolder().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const fs::path killed = killedFolder();
  ASSERT_FALSE(killed.empty()) << "the run made no folder";

  const fs::path live = base.Path() / (std::string(MailRunFolder::kPrefix) + std::to_string(getppid()) + "-0");
  const fs::path other = base.Path() / "tolvane-mail-notarun";
  const fs::path outside = base.Path() / "outside";
  fs::create_directories(live);
  fs::create_directories(other);
  fs::create_directories(outside / "keep");
  const fs::path link = base.Path() / (killedPrefix + "99");
  fs::create_directory_symlink(outside, link);
  {
    const MailRunFolder next(base.Path());
    EXPECT_TRUE(fs::is_directory(next.Path()));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(outside / "keep"));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(base.Path()), fs::directory_iterator()), 4);  // its own is gone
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
