// The resource boot's local tables over built-in resources: the language
// picked at start-up names the local text file, the censored words come
// from one file whatever the language, and a table that is missing, does
// not read or holds a key twice is logged and handled as the loader says.

#include "config/local_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "config/censore_word_tools.h"
#include "config/config_censor_word_tools.h"
#include "frame/game_setting.h"
#include "frame/ports/builtin_resources.h"
#include "frame/ports/ui_shell_port.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/resource_root.h"
#include "resources/ports/local_tables_port.h"
#include "resources/res_main.h"

namespace {

using CommonLang::Str;
using Platform::Engine::LogCapture;
using Platform::Engine::LogType;
using Resource::LanguageType;
using Resource::ResMain;

// Built-in files by path; none removes one.
using LtFiles = std::map<std::string, std::optional<std::string>>;

// Built on first use and shared by the tests, so it stays constant and Root works on a copy. Text
// 1 differs in each of the language files, so reading it back shows which file was loaded. Text 2
// is in the CN file alone.
const LtFiles& LtBaseFiles() {
  static const LtFiles files = {
      {"Config/channel_list.json", R"({"region": "en", "env_type": "release", "dir_ip": "d", "dir_post": "1",
                                     "country": "intl", "sid": "1", "res_url": "https://r/"})"},
      {"Config/Json/LocalLanguageCN.json", R"([{"ID": 1, "Value": "一"}, {"ID": 2, "Value": "二"}])"},
      {"Config/Json/LocalLanguageCN-HK.json", R"([{"ID": 1, "Value": "壹"}])"},
      {"Config/Json/LocalLanguageEN.json", R"([{"ID": 1, "Value": "one"}])"},
      {"Config/Json/LocalLanguage.json", R"([{"ID": 1, "Value": "no suffix"}])"},
      {"Config/Json/CensorWords.json", R"([{"ID": 1, "CensorWords": "ab"}, {"ID": 2, "CensorWords": "abc"}])"},
  };
  return files;
}

// Stands in for the UI shell and notes only the opening and closing of the waiting panel. The
// uploading calls do nothing, so a test comparing `calls` sees just the waiting ones, in order.
class RecordingShell final : public IUiShell {
 public:
  void CreatePanelUploading(std::string_view) override {}
  void ShowPanelUploading(const Str&, bool, bool) override {}
  bool HasPanelUploading() const override { return false; }
  void SetPanelUploadingProgress(int32_t, const Str&, bool) override {}
  void DestroyPanelUploading() override {}
  void CreatePanelWaitingUI() override { calls.push_back("waiting open"); }
  void ClosePanelWaitingUI() override { calls.push_back("waiting close"); }
  std::vector<std::string> calls;
};

// Swaps the process-wide preferences, resource root, table port and UI shell for test ones, and
// puts the state back afterwards so that one test can't colour the next.
class LocalTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The install calls return what was there before. Both results must be kept, since TearDown
    // hands them back.
    mOldPreferences = Platform::Device::InstallPreferences(preferences);
    mOldRoot = SetBuiltinResources(Root({}));
    Resource::LocalTablesPort::Install(std::make_shared<LocalTables>());
    SetUiShell(shell);
    Reset();
  }
  // Undoes SetUp in the opposite order, starting with the static tables and ending with the
  // preferences.
  void TearDown() override {
    Reset();
    ResetUiShell();
    Resource::LocalTablesPort::Install(nullptr);
    SetBuiltinResources(mOldRoot);
    Platform::Device::InstallPreferences(mOldPreferences);
  }
  // The tables, the word characters and the language are static or singleton state, so they
  // outlive a test. The language fields are written directly because SetLanguageType would also
  // store a preference and open the waiting panel.
  static void Reset() {
    LocalTables::Clear();
    CensoreWordTools::allConsoreChars.clear();
    ResMain::LanguageSuffix = "CN";
    ResMain::Instance().language = LanguageType::CN;
  }
  // The base files with `changes` applied.
  static std::shared_ptr<Platform::Engine::MemoryResourceRoot> Root(const LtFiles& changes) {
    LtFiles files = LtBaseFiles();
    // A change replaces a base file of the same path or adds a new one. A none value overwrites
    // the text here and is then skipped below, which is how a case makes a file missing.
    for (const auto& [path, text] : changes) files[path] = text;
    auto root = std::make_shared<Platform::Engine::MemoryResourceRoot>();
    for (const auto& [path, text] : files)
      if (text) root->Add(path, *text);
    return root;
  }
  // Returns what the callback was given, so it relies on FormatCensorWord calling back before it
  // returns. Without a call the result would be an empty string.
  static std::string Masked(const Str& text) {
    std::string got;
    ConfigCensorWordTools::FormatCensorWord(text, [&got](const Str& masked) { got = masked.str(); });
    return got;
  }
  // Leaves out plain log lines and puts the type before the text, as in "Warning: ...", so one
  // comparison checks severity, wording and count together.
  static std::vector<std::string> Problems(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& e : log.Entries())
      if (e.type != LogType::Log) lines.push_back(std::string(Platform::Engine::LogTypeName(e.type)) + ": " + e.text);
    return lines;
  }

  std::shared_ptr<Platform::Device::Preferences> preferences{Platform::Device::NewMemoryPreferences()};
  std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();

 private:
  std::shared_ptr<Platform::Device::Preferences> mOldPreferences;
  std::shared_ptr<const Platform::Engine::ResourceRoot> mOldRoot;
};

TEST_F(LocalTablesTest, TheStoredLanguageNamesTheLocalTextFileAtTheNextStart) {
  // The stored form has an underscore while the file suffix has a hyphen, so this also covers the
  // mapping from CN_HK to CN-HK.
  preferences->SetString("Language", "CN_HK");
  GameSetting::Load();
  ResMain::Instance().InitLanguage(GameSetting::Language);
  EXPECT_EQ(ResMain::Instance().GetLanguageType(), LanguageType::CN_HK);
  EXPECT_EQ(ResMain::LanguageSuffix, "CN-HK");
  // The path carries no ".json", although the built-in files are named with it.
  EXPECT_EQ(LocalTables::PathOf<LocalLanguageConfig>(), "Config/Json/LocalLanguageCN-HK");
  EXPECT_EQ(ResMain::LocalLanguage(1), "壹");
}

TEST_F(LocalTablesTest, TheLanguageTextPicksTheTablesAndTheWordsComeFromOneFile) {
  // Empty text falls back to CN. Letter case doesn't matter, and hyphen and underscore both lead
  // to CN-HK.
  const struct {
    const char* text;
    const char* suffix;
    const char* first;
  } cases[] = {{"", "CN", "一"}, {"cn-hk", "CN-HK", "壹"}, {"CN_HK", "CN-HK", "壹"}, {"en", "EN", "one"}};
  for (const auto& c : cases) {
    // Clears the previous case's tables, so the counts and texts below can come only from this
    // InitLanguage call.
    Reset();
    LogCapture log;
    ResMain::Instance().InitLanguage(c.text);
    EXPECT_EQ(ResMain::LanguageSuffix, c.suffix) << c.text;
    EXPECT_EQ(ResMain::LocalLanguage(1), c.first) << c.text;
    EXPECT_EQ(LocalTables::censorWordsList->Count(), 2) << c.text;
    // "ab" is a listed word and is masked letter for letter. "abc" does not match because y
    // follows, so x and y stay.
    EXPECT_EQ(Masked("xaby"), "x**y") << c.text;
    EXPECT_EQ(Problems(log), std::vector<std::string>()) << c.text;
  }
  EXPECT_EQ(LocalTables::PathOf<CensorWordsConfig>(), "Config/Json/CensorWords");
}

TEST_F(LocalTablesTest, AMissingTextIsNoneWithOneWarningALookup) {
  ResMain::Instance().InitLanguage("CN");
  // Capturing begins after the tables are loaded, so the expected list holds the lookups' messages
  // alone.
  LogCapture log;
  EXPECT_EQ(ResMain::LocalLanguage(2), "二");
  EXPECT_TRUE(ResMain::LocalLanguage(77).IsNull());
  // The repeat is deliberate: a miss is not remembered, so asking twice for 77 gives two equal
  // warnings.
  EXPECT_TRUE(ResMain::LocalLanguage(77).IsNull());
  EXPECT_EQ(Problems(log), std::vector<std::string>(
                               2, "Warning: Language ID 77 not found in local language dictionary."));
}

TEST_F(LocalTablesTest, AnotherLanguageReadsItsTableAndOutOfRangeOnesTheUnsuffixedOne) {
  ResMain& main = ResMain::Instance();
  main.InitLanguage("CN");
  main.SetLanguageType(LanguageType::EN);
  EXPECT_EQ(ResMain::LocalLanguage(1), "one");
  EXPECT_EQ(preferences->GetString("Language"), "EN");
  // 7 stands for a value outside the named languages. The suffix becomes empty, LocalLanguage.json
  // is read, and the preference holds the number as text instead of a name.
  main.SetLanguageType(static_cast<LanguageType>(7));
  EXPECT_EQ(ResMain::LanguageSuffix, "");
  EXPECT_EQ(ResMain::LocalLanguage(1), "no suffix");
  EXPECT_EQ(preferences->GetString("Language"), "7");
  EXPECT_EQ(LocalTables::censorWordsList->Count(), 2);
  // Each of the two SetLanguageType calls opens the panel once. InitLanguage opens none, and
  // nothing closes it here.
  EXPECT_EQ(shell->calls, (std::vector<std::string>{"waiting open", "waiting open"}))
      << "with no application root the return to login never ends";
}

TEST_F(LocalTablesTest, TablesThatAreMissingBrokenOrKeyedTwice) {
  const std::string hk = "Error parsing JSON from Config/Json/LocalLanguageCN: ";
  const std::string cw = "Error parsing JSON from Config/Json/CensorWords: ";
  // The cases show two outcomes. Text that doesn't parse or repeats a key leaves the earlier rows
  // in place, while a missing file or a JSON null empties that table. A failure in one table
  // leaves the other's rows alone.
  const struct {
    const char* what;
    LtFiles changes;
    std::optional<std::string> first;  // local text 1 afterwards
    int32_t words;                     // rows in the list
    std::vector<int32_t> dicKeys;      // keys of the map
    std::string error;                 // the one error line
    const char* masked;                // "zzq" afterwards: every letter without the word table
  } cases[] = {
      {"local texts do not read", {{"Config/Json/LocalLanguageCN.json", R"([{"ID": 1,)"}}, "一", 2, {1, 2}, hk,
       "zzq"},
      {"a local text id twice",
       {{"Config/Json/LocalLanguageCN.json", R"([{"ID": 1, "Value": "x"}, {"ID": 1, "Value": "y"}])"}}, "一", 2,
       {1, 2}, hk + "An item with the same key has already been added.", "zzq"},
      {"a censored word id twice",
       {{"Config/Json/CensorWords.json", R"([{"ID": 5, "CensorWords": "zz"}, {"ID": 5, "CensorWords": "zy"}])"}},
       "一", 2, {1, 2}, cw + "An item with the same key has already been added.", "***"},
      {"a censored word of the wrong kind", {{"Config/Json/CensorWords.json", R"([{"ID": "5"}])"}}, "一", 2,
       {1, 2}, cw, "***"},
      {"no local texts", {{"Config/Json/LocalLanguageCN.json", std::nullopt}}, std::nullopt, 2, {1, 2},
       hk + "no such built-in resource", "zzq"},
      {"local texts null", {{"Config/Json/LocalLanguageCN.json", "null"}}, std::nullopt, 2, {1, 2},
       hk + "the text is null", "zzq"},
      {"no censored words", {{"Config/Json/CensorWords.json", std::nullopt}}, "一", 0, {},
       cw + "no such built-in resource", "***"},
      {"censored words null", {{"Config/Json/CensorWords.json", "null"}}, "一", 0, {}, cw + "the text is null", "***"},
  };
  for (const auto& c : cases) {
    Reset();
    SetBuiltinResources(Root({}));
    // Loads the good base files first, so that the second load shows whether old rows survive a
    // failure. The log is captured only after this load.
    ResMain::LoadLocalConfig();
    SetBuiltinResources(Root(c.changes));
    LogCapture log;
    ResMain::LoadLocalConfig();
    const std::vector<std::string> problems = Problems(log);
    // An assertion that stops the test, because problems[0] is read just below.
    ASSERT_EQ(problems.size(), 1u) << c.what;
    // Compares only the start of the line, since the cases whose error ends at the prefix leave
    // the parser's own wording open.
    EXPECT_EQ(problems[0].rfind("Error: " + c.error, 0), 0u) << c.what << ": " << problems[0];
    // Turns an absent text into a null Str and then into none, so that a missing text can't pass
    // for an empty one.
    const Str first = LocalTables().FindLocalLanguage(1).value_or(Str());
    EXPECT_EQ(first.IsNull() ? std::nullopt : std::optional<std::string>(first.str()), c.first) << c.what;
    EXPECT_EQ(LocalTables::censorWordsList->Count(), c.words) << c.what;
    std::vector<int32_t> keys;
    for (const auto& entry : *LocalTables::censorWordsDic) keys.push_back(entry.Key);
    EXPECT_EQ(keys, c.dicKeys) << c.what;
    // A failed word table masks every letter, even where the old rows remain: "zzq" gives "***"
    // though the list still counts 2. A failed text table leaves the masking alone.
    EXPECT_EQ(Masked("zzq"), c.masked) << c.what;
    EXPECT_EQ(Masked("ab"), "**") << c.what << ": the trie only grows";
    // The censored-word table's own failure is kept for the start and the
    // commands, naming its file.
    EXPECT_EQ(LocalTables::censorWordsError, c.error.starts_with(cw) ? problems[0].substr(7) : "") << c.what;
  }
  // The last case ends with a word-table error, so there is something for this Reset to clear.
  Reset();
  EXPECT_EQ(LocalTables::censorWordsError, "") << "Clear forgets it";
}

}  // namespace
