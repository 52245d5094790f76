#pragma once

// `tolvane mail write --to NAME [--title T] [--content C] [--json]`: writes
// a mail headless through the compose-mail screen, as a player would. It
// enters the game through the login road at a loopback game server in
// this process, logs into chat (sent mails are filed in the chat store, in a temp folder), opens
// the form "UI_WriteMail" through the form manager for a receiver to be
// chosen, types NAME into the receiver input (the screen asks the server
// whether it names a player), types the title and the content, presses
// send, and once the reply closes the form prints the server's copy filed
// among the sent mails. The censored words are the built-in resources'
// (testdata/app/res); the server knows the players of the demo's mails
// (testdata/chat/mails.json). Each step is printed.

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

// The number of failures: a step that did not come within its bound, a
// nickname the server does not know, or a censored nickname, title or
// content the screen refuses with a warning (nothing is sent then). Throws
// std::invalid_argument for an empty or over-long nickname, title or
// content.
int32_t RunMailWriteCommand(const MailWriteOptions& options, CommandOutput& out);

}  // namespace tolvane
