#pragma once

// `tolvane mail [--days D] [--mails FILE] [--json]`: the mail model
// headless. It enters the game through the login road at a loopback game
// server in this process, logs into chat (the mail rows live in the chat store, in a temp folder),
// and has the server push the demo's mails (testdata/chat/mails.json: a
// mail list, then a push whose second mail is of type 0) as the script
// layer hands them to the mail model the player data made on the way in.
// It prints every category with its mails and unread count, reads one
// mail and collects another through the server's requests, prints again,
// then sweeps on a server clock D days later (default 30) and prints a
// third time. Its store and preferences live in a MailRunFolder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/cli/command_output.h"

namespace tolvane {

struct MailCommandOptions {
  int32_t days = 30;   // how far the sweep's server clock runs ahead
  std::string mails;   // the mails; empty: the bundled ones
};

inline constexpr int32_t kMaxMailDays = 3650;

// The folder one run of `mail` works in (its chat store and preferences):
// "tolvane-mail-<pid>-<n>" under `base`, removed with everything in it
// when the run ends. A run that is killed cannot remove its own, so each
// run first removes the folders of earlier runs whose process is gone
// (only plain folders of this user; a link of that name is left alone).
class MailRunFolder {
 public:
  static constexpr std::string_view kPrefix = "tolvane-mail-";

  explicit MailRunFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path());
  ~MailRunFolder();
  MailRunFolder(const MailRunFolder&) = delete;
  MailRunFolder& operator=(const MailRunFolder&) = delete;
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

// The number of failures (a step that did not come within its bound).
// Throws std::invalid_argument for days outside 0..kMaxMailDays and
// std::runtime_error for a mails file that does not read.
int32_t RunMailCommand(const MailCommandOptions& options, CommandOutput& out);

}  // namespace tolvane
