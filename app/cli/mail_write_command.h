#pragma once

// `tolvane mail write --to NAME [--title T] [--content C] [--json]`: writes
// a mail headless as the compose-mail screen does. It enters the game at a
// loopback game server in this process, logs into chat (sent mails are
// filed in the chat store, in a temp folder), asks the server whether the
// nickname NAME names a player, and when it does sends the mail to that
// player alone and files the server's copy among the sent mails. The
// server knows the players of the demo's mails (testdata/chat/mails.json).
// Each step is printed.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct MailWriteOptions {
  std::string to;                         // the receiver's nickname
  std::string title = "Hello";
  std::string content = "A letter from the headless client";
};

// Bytes a nickname, title or content may have.
inline constexpr size_t kMaxMailNickBytes = 64;
inline constexpr size_t kMaxMailTitleBytes = 256;
inline constexpr size_t kMaxMailContentBytes = 4096;

// The number of failures: a step that did not come within its bound, or
// a nickname the server does not know (nothing is sent then). Throws
// std::invalid_argument for an empty or over-long nickname, title or
// content.
int32_t RunMailWriteCommand(const MailWriteOptions& options, CommandOutput& out);

}  // namespace tolvane
