// The start over damaged resource files: a channel list that does not read
// and a censored-word table that does not load each end the start with one
// line naming the file and the cause. The first used to wait out its frames
// and end in "the login panel did not open within 2000 frames".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/start_command.h"
#include "app/tests/support/quiet_sink.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "config/censore_word_tools.h"
#include "config/local_tables.h"
#include "resources/res_main.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

class StartDamagedFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CommonLang::Console::SetSink(std::make_shared<testing::QuietSink>()); }
  static void TearDownTestSuite() { CommonLang::Console::SetSink(nullptr); }

  StartDamagedFilesTest() {
    fs::copy(fs::path(TOLVANE_TESTDATA) / "app" / "res", res, fs::copy_options::recursive);
  }
  // A start that fails leaves the language and the tables it read behind.
  ~StartDamagedFilesTest() override {
    Resource::ResMain::LanguageSuffix = mSuffix;
    Resource::ResMain::Instance().language = mLanguage;
    LocalTables::Clear();
    CensoreWordTools::allConsoreChars.clear();
  }

  // The start's one failure line: what it threw, or the reason it gave.
  std::string StartLine() {
    StartOptions o;
    o.resources = res;
    CommandOutput out(true);
    try {
      if (RunStartCommand(o, out) == 0) return {};
    } catch (const std::exception& e) {
      return e.what();
    }
    return out.FailReason();
  }

  CommonLang::testing::TempDir dir;
  const fs::path res = dir.Path() / "res";

 private:
  std::string mSuffix = Resource::ResMain::LanguageSuffix;
  Resource::LanguageType mLanguage = Resource::ResMain::Instance().language;
};

TEST_F(StartDamagedFilesTest, ADamagedFileEndsTheStartNamingItAndTheCause) {
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const struct {
    const char* name;
    fs::path file;
    std::string text;
    std::vector<std::string> said;  // parts of the one line
  } cases[] = {
      {"a channel list cut off", "Config/channel_list.json", "{\"region\": ",
       {"channel file 'Config/channel_list'", "not JSON (at byte"}},
      {"a channel list nested too deep", "Config/channel_list.json", deep,
       {"channel file 'Config/channel_list'", "nested deeper than 256 levels"}},
      {"a channel list without its region", "Config/channel_list.json", "{}",
       {"channel file 'Config/channel_list'", "key \"region\" is missing"}},
      {"a censored-word table cut off", "Config/Json/CensorWords.json", "[{\"ID\": 1, ",
       {"Config/Json/CensorWords", "malformed JSON"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = res / c.file;
    std::string kept;
    {
      std::ifstream in(file, std::ios::binary);
      kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const std::string line = StartLine();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find("did not open within"), std::string::npos) << line;
    for (const std::string& part : c.said) EXPECT_NE(line.find(part), std::string::npos) << line;
  }
  EXPECT_EQ(StartLine(), "") << "the files put back start again";
}

}  // namespace
}  // namespace tolvane
