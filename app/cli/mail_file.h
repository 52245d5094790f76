#pragma once

// The mails file of the mail commands (testdata/chat/mails.json): the
// player, the server clock, the config rows, the mail list and the push.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace gamepb {
class NewMailS2C;
}

namespace tolvane {

struct MailFile {
  nlohmann::json doc;
  int64_t player = 0;
  int64_t serverTime = 0;  // milliseconds since 1970
  // True iff the reader took the mails of "push" into a push itself; the
  // document then holds no "push".
  bool pushRead = false;
};

// Reads `file`; throws std::runtime_error with one line that starts with
// "<label>: " and names the file (and the member, for a bad "player" or
// "serverTime": each a decimal text of a 64-bit integer).
MailFile ReadMailFile(const std::filesystem::path& file, const std::string& label);
// The same, and where the file's "push" is in its plain form (see
// MailPushReader) adds its mails to `push` as MailPushOf would, without
// making a document of them (pushRead). Otherwise the document holds them
// as above, for MailPushOf.
MailFile ReadMailFile(const std::filesystem::path& file, const std::string& label, gamepb::NewMailS2C& push);

// Adds the mails of `mails` (a list of mails in the wire's JSON form) to
// `push`; throws std::runtime_error "mails: a mail does not read: ..." for
// one that does not.
void MailPushOf(const nlohmann::json& mails, gamepb::NewMailS2C& push);

}  // namespace tolvane
