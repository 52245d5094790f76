#pragma once

// `tolvane chat store --data DIR --user ID [--import FILE] [--page N]
// [--json]`: opens chat user ID's store under DIR ("IM/<ID>/DB/
// IMDataBase", made when missing) as a chat login does, imports the
// channels, users, messages and mails of a seed file (testdata/chat/
// seed.json is one: messages reach their channels' summaries the way a
// received message does), and prints the channels newest first, with their
// summaries and their newest page of messages (N, default 10), the users by
// relation and the mails. No server.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

// Most messages shown per channel.
inline constexpr int32_t kMaxChatStorePage = 1000;

struct ChatStoreOptions {
  std::string data;     // the persistent data folder
  int64_t user = 0;     // the chat user id
  std::string import;   // a seed file; empty: nothing imported
  int32_t page = 10;    // messages shown per channel
};

// The number of failures: a store that does not open, a seed file that
// does not read.
int32_t RunChatStoreCommand(const ChatStoreOptions& options, CommandOutput& out);

}  // namespace tolvane
