// Channel settings: one row a channel file under testdata/app/channel
// (what each field becomes, or the one line a faulty file fails with), the
// language's precedence over the preferences, and a failed load that
// leaves every field as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/channel_settings.h"
#include "frame/game_setting.h"
#include "frame/ports/builtin_resources.h"
#include "platform/device/preferences.h"
#include "platform/engine/resource_root.h"
#include "tolvane_paths.h"

namespace {

// Binary mode keeps the bytes as they are on disk, which matters for the byte offset quoted in the
// truncated file's error line. A file that does not open is reported with its path and then read
// as "". EXPECT_TRUE is used since the ASSERT macros return void and cannot stand in a function
// that returns a string.
std::string ChannelFixture(const std::string& name) {
  const std::string path = std::string(TOLVANE_TESTDATA) + "/app/channel/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every field of GameSetting, to compare whole.
struct GameSettingFields {
  std::string language, ip, country;
  int32_t post = 0, sid = 0;
  std::string resUrl, envType, resType;
  bool useHttps = false;
  std::string apkUrl;
  bool hasApkUrl = false, isAssetBundleRes = false, isLoaded = false;

  // The values are matched to the members by position, so this list must follow the declaration
  // order above; swapping two neighbours of one type, such as ip and country, would still compile.
  // HasApkUrl() is a call, while the others are static members read directly.
  static GameSettingFields Now() {
    return {GameSetting::Language, GameSetting::IP,          GameSetting::Country,
            GameSetting::Post,     GameSetting::Sid,         GameSetting::ResUrl,
            GameSetting::EnvType,  GameSetting::ResType,     GameSetting::UseHttps,
            GameSetting::APKUrl,   GameSetting::HasApkUrl(), GameSetting::IsAssetBundleRes,
            GameSetting::IsLoaded};
  }
  // A member added to the struct joins this comparison by itself, but Now, SetFields and PrintTo
  // must be extended by hand.
  bool operator==(const GameSettingFields&) const = default;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. A failed comparison then prints named fields.
void PrintTo(const GameSettingFields& f, std::ostream* os) {
  *os << "{lang=" << f.language << " ip=" << f.ip << " country=" << f.country << " post=" << f.post
      << " sid=" << f.sid << " res=" << f.resUrl << " env=" << f.envType << " type=" << f.resType
      << " https=" << f.useHttps << " apk=" << f.apkUrl << " hasApk=" << f.hasApkUrl
      << " ab=" << f.isAssetBundleRes << " loaded=" << f.isLoaded << "}";
}

// A fresh preference store and built-in resources holding `channel` (none:
// no channel file), with GameSetting back at its initial values; the
// process-wide ones are put back afterwards.
class GameSettingWorld {
 public:
  // Each install call returns the object it replaces, and the constructor keeps both for the
  // destructor. Worlds that overlap must therefore end in reverse order of creation, as local
  // variables do.
  explicit GameSettingWorld(const std::optional<std::string>& channel) {
    auto root = std::make_shared<Platform::Engine::MemoryResourceRoot>();
    // The optional separates "no file" from "an empty file": nullopt adds nothing, "" would add a
    // file of zero bytes. The stored name carries ".json", while the error lines quote it without
    // the extension.
    if (channel) root->Add("Config/channel_list.json", *channel);
    mOldRoot = SetBuiltinResources(root);
    mPreferences =
        std::shared_ptr<Platform::Device::Preferences>(Platform::Device::NewMemoryPreferences());
    mOldPreferences = Platform::Device::InstallPreferences(mPreferences);
    // The fields are static and may still hold what an earlier test loaded, so they are reset
    // before the test body runs.
    SetFields(GameSettingFields{});
  }
  ~GameSettingWorld() {
    SetBuiltinResources(mOldRoot);
    Platform::Device::InstallPreferences(mOldPreferences);
    SetFields(GameSettingFields{});
  }
  // A copy would put the old root and preferences back a second time, possibly over a newer
  // world's.
  GameSettingWorld(const GameSettingWorld&) = delete;
  GameSettingWorld& operator=(const GameSettingWorld&) = delete;

  Platform::Device::Preferences& Preferences() { return *mPreferences; }

  // hasApkUrl is the one member not written back, because GameSetting exposes it as a function and
  // not as a variable.
  static void SetFields(const GameSettingFields& f) {
    GameSetting::Language = f.language;
    GameSetting::IP = f.ip;
    GameSetting::Country = f.country;
    GameSetting::Post = f.post;
    GameSetting::Sid = f.sid;
    GameSetting::ResUrl = f.resUrl;
    GameSetting::EnvType = f.envType;
    GameSetting::ResType = f.resType;
    GameSetting::UseHttps = f.useHttps;
    GameSetting::APKUrl = f.apkUrl;
    GameSetting::IsAssetBundleRes = f.isAssetBundleRes;
    GameSetting::IsLoaded = f.isLoaded;
  }

 private:
  std::shared_ptr<const Platform::Engine::ResourceRoot> mOldRoot;
  std::shared_ptr<Platform::Device::Preferences> mPreferences;
  std::shared_ptr<Platform::Device::Preferences> mOldPreferences;
};

// Returns the error line of GameSetting::Load, or "" when it loads.
std::string GameSettingLoadError() {
  // Only the channel file's own exception becomes a string. Another type passes through, and
  // GoogleTest reports it as a failure of the running test.
  try {
    GameSetting::Load();
    return "";
  } catch (const ChannelSettingsException& e) {
    return e.Message();
  }
}

struct ChannelFileCase {
  const char* file;
  GameSettingFields expected;  // when `error` is empty
  const char* error;
};

TEST(GameSettingTest, ChannelFilesLoadOrFailWithOneLineNamingFileAndKey) {
  // The expected values are positional, in the member order of GameSettingFields, so the last
  // three flags are hasApkUrl, isAssetBundleRes and isLoaded. The smallest 32-bit value is written
  // as -2147483647 - 1 because 2147483648 on its own does not fit a 32-bit int.
  const ChannelFileCase cases[] = {
      {"channel_ok.json",
       {"en", "dir.channel.test", "intl", 8080, 3, "https://res.channel.test/cdn/", "release", "",
        false, "", false, false, true},
       ""},
      // "AB" in any case selects bundles; "1" selects HTTPS; the integers'
      // 32-bit ends and a sign are decimal text.
      {"channel_ab_https.json",
       {"zh", "10.0.0.7", "cn", -1, 2147483647, "https://res.channel.test/ab/", "test", "AB", true,
        "https://dl.channel.test/client.apk", true, true, true},
       ""},
      // "true" is not "1"; empty "res_type" and "apk_url" count as absent;
      // leading zeros are decimal; unknown keys are not read.
      {"channel_optional_fallbacks.json",
       {"ko", "dir.channel.test", "kr", 443, -2147483647 - 1, "", "dev", "", false, "", false,
        false, true},
       ""},
      {"channel_bad_port_number.json",
       {},
       "channel file 'Config/channel_list': key \"dir_post\" is not a JSON string"},
      {"channel_bad_port_text.json",
       {},
       "channel file 'Config/channel_list': key \"dir_post\" is not a decimal 32-bit integer"},
      {"channel_bad_sid_range.json",
       {},
       "channel file 'Config/channel_list': key \"sid\" is not a decimal 32-bit integer"},
      {"channel_missing_sid.json",
       {},
       "channel file 'Config/channel_list': key \"sid\" is missing"},
      {"channel_bad_https_number.json",
       {},
       "channel file 'Config/channel_list': key \"use_https\" is not a JSON string"},
      {"channel_bad_region_null.json",
       {},
       "channel file 'Config/channel_list': key \"region\" is not a JSON string"},
      {"channel_bad_truncated.json",
       {},
       "channel file 'Config/channel_list': not JSON (at byte 78)"},
      {"channel_bad_not_object.json", {}, "channel file 'Config/channel_list': not a JSON object"},
  };
  for (const ChannelFileCase& c : cases) {
    SCOPED_TRACE(c.file);
    // A new world for each row keeps one row's settings from passing for the next row's result.
    // The variable is used only for its lifetime.
    const GameSettingWorld world(ChannelFixture(c.file));
    EXPECT_EQ(GameSettingLoadError(), c.error);
    // For a faulty row the fields must equal the initial values the world has just set, so a load
    // that stored some keys before failing is caught too.
    EXPECT_EQ(GameSettingFields::Now(),
              std::string(c.error).empty() ? c.expected : GameSettingFields{});
  }
}

TEST(GameSettingTest, MissingChannelFileFailsTheLoad) {
  const GameSettingWorld world(std::nullopt);
  EXPECT_EQ(GameSettingLoadError(), "channel file 'Config/channel_list': not found");
  EXPECT_FALSE(GameSetting::IsLoaded);
}

TEST(GameSettingTest, FailedLoadLeavesEveryFieldAsItWas) {
  GameSettingWorld world(ChannelFixture("channel_ab_https.json"));
  // Gives the loaded language a source other than the file, so the snapshot below holds "de" and
  // not the file's "zh".
  world.Preferences().SetString("Language", "de");
  // Fatal on purpose: if the first load failed, the later comparison would only match initial
  // values with initial values.
  ASSERT_EQ(GameSettingLoadError(), "");
  const GameSettingFields loaded = GameSettingFields::Now();

  // The faulty key comes late in the file: the earlier keys were read.
  SetBuiltinResources([] {
    // Replaces the root that the world installed. The returned one is dropped, which does no harm
    // to the clean-up, as the world kept the earlier root in mOldRoot.
    auto root = std::make_shared<Platform::Engine::MemoryResourceRoot>();
    root->Add("Config/channel_list.json", ChannelFixture("channel_bad_sid_range.json"));
    return root;
  }());
  // With the preference changed as well, a language stored before the failure would read "fr" and
  // differ from the snapshot.
  world.Preferences().SetString("Language", "fr");
  EXPECT_NE(GameSettingLoadError(), "");
  EXPECT_EQ(GameSettingFields::Now(), loaded);
}

struct ChannelLanguageCase {
  std::optional<std::string> languageSetting;  // none: no key
  std::optional<std::string> language;         // none: no key
  const char* expected;
};

TEST(GameSettingTest, LanguageKeyThenNonEmptyLanguageSettingThenRegion) {
  const ChannelLanguageCase cases[] = {
      {std::nullopt, std::nullopt, "en"},  // the channel's "region"
      {"", std::nullopt, "en"},            // an empty setting does not count
      {"fr", std::nullopt, "fr"},
      {"fr", "de", "de"},
      {std::nullopt, "de", "de"},
      {"fr", "", ""},  // an existing "Language" wins even when empty
      {std::nullopt, "", ""},
  };
  for (const ChannelLanguageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "LanguageSetting=" << c.languageSetting.value_or("<none>")
                                    << " Language=" << c.language.value_or("<none>"));
    GameSettingWorld world(ChannelFixture("channel_ok.json"));
    // An absent optional writes no key at all, whereas "" writes a key with an empty value. The
    // rows depend on that difference: {"fr", none} gives "fr", but {"fr", ""} gives "".
    if (c.languageSetting) world.Preferences().SetString("LanguageSetting", *c.languageSetting);
    if (c.language) world.Preferences().SetString("Language", *c.language);
    ASSERT_EQ(GameSettingLoadError(), "");
    EXPECT_EQ(GameSetting::Language, c.expected);
  }
}

TEST(GameSettingTest, LanguageKeyHoldingAnIntReadsAsEmpty) {
  GameSettingWorld world(ChannelFixture("channel_ok.json"));
  // Serves as the tempting fallback: the result must be neither this "fr" nor the file's region
  // "en", since the "Language" key exists even though it holds no string.
  world.Preferences().SetString("LanguageSetting", "fr");
  world.Preferences().SetInt("Language", 2);
  ASSERT_EQ(GameSettingLoadError(), "");
  EXPECT_EQ(GameSetting::Language, "");
}

// A channel file with every required key and `port` as "dir_post".
std::string ChannelWithPort(const std::string& port) {
  // The text is pasted between quotes without escaping, so it must hold no quote or backslash. It
  // is a JSON string in each case, which leaves only the decimal check to refuse it.
  return R"({"region":"en","env_type":"e","dir_ip":"h","dir_post":")" + port +
         R"(","country":"c","sid":"1","res_url":"r"})";
}

TEST(ChannelSettingsTest, DecimalIntegersAreASignAndDigitsInRange) {
  const struct {
    const char* text;
    std::optional<int32_t> value;  // none: refused
  } cases[] = {
      {"8080", 8080},
      {"0", 0},
      {"-0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"99999999999", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // Comparing with an optional covers both outcomes: if a text that should be refused is read,
      // its number is unequal to the empty optional and the row fails.
      EXPECT_EQ(ChannelSettings::Read(ChannelWithPort(c.text), "t").dirPost, c.value);
    } catch (const ChannelSettingsException& e) {
      // Reached when the read was refused; a row that expects a number fails at this point.
      EXPECT_FALSE(c.value.has_value());
      EXPECT_EQ(e.Message(), "channel file 't': key \"dir_post\" is not a decimal 32-bit integer");
    }
  }
}

TEST(ChannelSettingsTest, ErrorsNeverCarryTheValues) {
  const std::string secret = "secret-host-9f3";
  // Three ways to fail with the marker in the text: not a decimal, not a string, and JSON cut off
  // inside a string. The rows spell the marker out, so they must change together with the constant
  // above, or the search below would find nothing whatever the message held.
  const std::string texts[] = {
      R"({"region":"en","env_type":"e","dir_ip":"h","dir_post":"secret-host-9f3","country":"c","sid":"1","res_url":"r"})",
      R"({"region":"en","env_type":"e","dir_ip":"h","dir_post":"1","country":"c","sid":"1","res_url":["secret-host-9f3"]})",
      R"({"region":"secret-host-9f3)",
  };
  for (const std::string& text : texts) {
    try {
      ChannelSettings::Read(text, "t");
      // Without this a text that was read successfully would pass unnoticed, as the checks sit in
      // the handler.
      ADD_FAILURE() << text;
    } catch (const ChannelSettingsException& e) {
      EXPECT_EQ(e.Message().find(secret), std::string::npos) << e.Message();
      EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
