// Hostile JSON files through every reader of the program: a file nested a
// hundred thousand deep is refused by each, naming the file, and never
// reaches code that would recurse over it; and the damaged files that used
// to end in a crash, a silent pass or a line hiding the cause now end in
// one line that names the file and what is wrong (the start's own cases
// are in start_damaged_files_test.cpp).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/server_data.h"
#include "anim/frame_sprite_data.h"
#include "app/battle/formation_file.h"
#include "app/cli/chat_scenario_server.h"
#include "app/cli/chat_store_command.h"
#include "app/cli/clock_command.h"
#include "app/cli/home_demo.h"
#include "app/cli/lang_command.h"
#include "app/cli/mail_command.h"
#include "app/tests/support/quiet_sink.h"
#include "base/files/json_reader.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "chat/ui/chat_ui_templates.h"
#include "frame/channel_settings.h"
#include "map_view/touch_script.h"
#include "tolvane_paths.h"
#include "ui/panels/chat_custom_data.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// An object whose one member nests 100,000 arrays deep: readers that want
// an object at the top still meet the depth first.
std::string HjDeepText() {
  constexpr size_t kLevels = 100000;
  return "{\"a\":" + std::string(kLevels, '[') + std::string(kLevels, ']') + "}";
}

void HjWrite(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// What `run` threw; empty when it returned.
std::string HjThrown(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

class HostileJsonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CommonLang::Console::SetSink(std::make_shared<testing::QuietSink>()); }
  static void TearDownTestSuite() { CommonLang::Console::SetSink(nullptr); }

  CommonLang::testing::TempDir dir;
};

TEST_F(HostileJsonTest, EveryReaderRefusesAFileNestedAHundredThousandDeepNamingIt) {
  const std::string deep = HjDeepText();
  const std::string cause = CommonLang::JsonReader::TooDeepCause();
  struct Reader {
    const char* name;
    const char* file;  // under the temp folder
    std::function<std::string(const fs::path&)> read;  // the refusal's line
  } readers[] = {
      {"chat store seed", "seed.json",
       [this](const fs::path& f) {
         ChatStoreOptions o;
         o.data = (dir.Path() / "store").string();
         o.user = 42;
         o.import = f.string();
         CommandOutput out(true);
         return HjThrown([&] { RunChatStoreCommand(o, out); });
       }},
      {"chat scenario", "scenario.json",
       [](const fs::path& f) { return HjThrown([&] { ChatScenarioServer::FromFile(f.string()); }); }},
      {"mails", "mails.json",
       [](const fs::path& f) {
         MailCommandOptions o;
         o.mails = f.string();
         CommandOutput out(true);
         return HjThrown([&] { RunMailCommand(o, out); });
       }},
      {"home records", "records.json",
       [](const fs::path& f) { return HjThrown([&] { ReadDemoHomeRecords(f.string()); }); }},
      {"language table", "lang.json",
       [](const fs::path& f) {
         ClockCommandOptions o;
         o.lang = f;
         CommandOutput out(true);
         return HjThrown([&] { RunClockCommand(o, out); });
       }},
      {"formation", "formation.json",
       [](const fs::path& f) { return HjThrown([&] { ReadFormationFile(f, nullptr); }); }},
      {"channel file", "channel_list.json",
       [&deep](const fs::path& f) { return HjThrown([&] { ChannelSettings::Read(deep, f.string()); }); }},
      {"touch script", "touches.json",
       [&deep](const fs::path& f) {
         std::string error;
         return TouchScript::Parse(deep, &error) ? std::string() : f.string() + ": " + error;
       }},
      {"frame table", "frames.json",
       [&deep](const fs::path& f) {
         const std::vector<uint8_t> bytes(deep.begin(), deep.end());
         return HjThrown([&] { UnitFramesData::Read(bytes, "unit", f.string()); });
       }},
      {"chat template", "templates/Deep.json",
       [](const fs::path& f) { return HjThrown([&] { ComposeChatTemplate(f.parent_path(), "Deep"); }); }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    const fs::path file = dir.Path() / r.file;
    HjWrite(file, deep);
    const std::string line = r.read(file);
    EXPECT_NE(line.find(file.filename().string()), std::string::npos) << line;
    EXPECT_NE(line.find(cause), std::string::npos) << line;
  }
  // Texts from the wire have no file: they read as nothing.
  EXPECT_EQ(ChatCustomData::parseCustomData(deep), nullptr);
  EXPECT_FALSE(DataCenter::ServerData::Instance().ParseServerDirListStr(deep));
}

// Each case failed before: a crash, a line that hid the cause, or a filter
// that let every word through.
TEST_F(HostileJsonTest, DamagedFilesEndInOneLineNamingTheFileAndTheCause) {
  const fs::path res = dir.Path() / "res";
  fs::copy(fs::path(TOLVANE_TESTDATA) / "app" / "res", res, fs::copy_options::recursive);
  const fs::path censor = res / "Config" / "Json" / "CensorWords.json";
  const auto lang = [&res] {
    LangCommandOptions o;
    o.folder = res;
    CommandOutput out(true);
    return HjThrown([&] { RunLangCommand(o, out); });
  };
  const auto mails = [this](const std::string& text) {
    const fs::path file = dir.Path() / "mails.json";
    HjWrite(file, text);
    MailCommandOptions o;
    o.mails = file.string();
    CommandOutput out(true);
    return HjThrown([&] { RunMailCommand(o, out); });
  };
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::vector<std::string> said;  // parts of the one line
  } cases[] = {
      {"a censored-word table cut off",
       [&] {
         HjWrite(censor, "[{\"ID\": 1, ");
         return lang();
       },
       {"Config/Json/CensorWords", "malformed JSON"}},
      {"a censored-word table that is null",
       [&] {
         HjWrite(censor, "null");
         return lang();
       },
       {"Config/Json/CensorWords", "the text is null"}},
      {"a server time out of range",
       [&mails] { return mails(R"({"player":"77","serverTime":"99999999999999999999","mails":[]})"); },
       {"mails.json", "\"serverTime\"", "out of the 64-bit range"}},
      {"a player that is no number",
       [&mails] { return mails(R"({"player":"7x","serverTime":"1","mails":[]})"); },
       {"mails.json", "\"player\"", "not a decimal integer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = c.run();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const std::string& part : c.said) EXPECT_NE(line.find(part), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace tolvane
