// Reads arbitrary text as one of tolvane's JSON input files; the first
// byte picks which: a chat store seed (imported into a fresh store), a chat
// scenario, a mails file (with its mail list and push), home records, a
// touch script or a language table. No text may crash a reader; a refusal
// is one line, and a number that does not read is named, never a bare
// "stoll".

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/cli/chat_scenario_server.h"
#include "app/cli/chat_store_command.h"
#include "app/cli/clock_command.h"
#include "app/cli/command_output.h"
#include "app/cli/home_demo.h"
#include "app/cli/mail_file.h"
#include "base/files/json_reader.h"
#include "fuzz/fuzz_support.h"
#include "map_view/touch_script.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace {

namespace fs = std::filesystem;

const fs::path& CliJsonFolder() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / ("tolvane-cli-json-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

fs::path CliJsonFile(std::string_view text) {
  const fs::path file = CliJsonFolder() / "input.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
  return file;
}

void CliJsonCheckRefusal(std::string_view reader, const std::exception& e) {
  const std::string_view what = e.what();
  if (what.empty()) tolvane_fuzz::Fail(reader, "an empty refusal");
  if (what.find('\n') != std::string_view::npos) tolvane_fuzz::Fail(reader, "a refusal of two lines");
  for (const std::string_view bare : {"stoi", "stol", "stoll", "stoul", "stoull", "stod", "stof"})
    if (what == bare) tolvane_fuzz::Fail(reader, "a number that does not read is not named");
}

void CliJsonRead(uint8_t pick, std::string_view text) {
  switch (pick % 6) {
    case 0: {
      const fs::path store = CliJsonFolder() / "store";
      std::error_code ignored;
      fs::remove_all(store, ignored);
      tolvane::ChatStoreOptions options;
      options.data = store.string();
      options.user = 42;
      options.import = CliJsonFile(text).string();
      tolvane::CommandOutput out(true);
      tolvane::RunChatStoreCommand(options, out);
      break;
    }
    case 1:
      tolvane::ChatScenarioServer::FromFile(CliJsonFile(text).string());
      break;
    case 2: {
      // The push read straight from the text is the push of the document,
      // and either road refuses what the other refuses, in the same words.
      const fs::path file = CliJsonFile(text);
      std::string straightError;
      gamepb::NewMailS2C straight;
      nlohmann::json straightDoc;
      try {
        tolvane::MailFile read = tolvane::ReadMailFile(file, "mails", straight);
        if (!read.pushRead) tolvane::MailPushOf(CommonLang::JsonReader::Member(read.doc, "push"), straight);
        read.doc.erase("push");
        straightDoc = std::move(read.doc);
      } catch (const std::exception& e) {
        straightError = e.what();
      }
      const tolvane::MailFile mails = [&] {
        try {
          return tolvane::ReadMailFile(file, "mails");
        } catch (const std::exception& e) {
          if (e.what() != straightError) tolvane_fuzz::Fail("mails file", "the straight push refuses otherwise");
          throw;
        }
      }();
      gamepb::NewMailS2C push;
      try {
        tolvane::MailPushOf(CommonLang::JsonReader::Member(mails.doc, "push"), push);
      } catch (const std::exception& e) {
        if (e.what() != straightError) tolvane_fuzz::Fail("mails file", "the straight push refuses otherwise");
        throw;
      }
      if (!straightError.empty()) tolvane_fuzz::Fail("mails file", "the straight push refuses a readable file");
      nlohmann::json doc = mails.doc;
      doc.erase("push");
      if (doc != straightDoc || push.SerializeAsString() != straight.SerializeAsString())
        tolvane_fuzz::Fail("mails file", "the straight push differs from the document's");
      tolvane::MailPushOf(CommonLang::JsonReader::Member(mails.doc, "mails"), push);
      break;
    }
    case 3:
      tolvane::ReadDemoHomeRecords(CliJsonFile(text).string());
      break;
    case 4: {
      std::string error;
      if (!TouchScript::Parse(text, &error) && error.empty()) tolvane_fuzz::Fail("touch script", "a refusal without a line");
      break;
    }
    default: {
      tolvane::ClockCommandOptions options;
      options.lang = CliJsonFile(text);
      tolvane::CommandOutput out(true);
      tolvane::RunClockCommand(options, out);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    CliJsonRead(data[0], text);
  } catch (const std::exception& e) {
    CliJsonCheckRefusal("cli json", e);
  }
  return 0;
}
