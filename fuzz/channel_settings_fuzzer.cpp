// Reads arbitrary bytes as a channel file, through the reader and through
// GameSetting::Load over built-in resources holding them. A faulty file
// must end in one ChannelSettingsException whose message is one line
// naming the file and a known cause, never a crash or another error, and
// a failed load must change no field. What reads must read again alike
// once written back, and the load must set exactly what the reader found.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"
#include "frame/channel_settings.h"
#include "frame/game_setting.h"
#include "frame/ports/builtin_resources.h"
#include "fuzz/fuzz_support.h"
#include "platform/device/preferences.h"
#include "platform/engine/resource_root.h"

namespace {

// Passed to the reader as the file's name, so a refusal of a direct read is checked against this
// name, while a refusal from the load is checked against GameSetting::ConfigPath.
constexpr std::string_view kFuzzChannelFile = "fuzz";

// A field added to ChannelSettings has to be added here, in WriteChannelFile and in
// GameSettingHolds, or a change to it passes unnoticed.
bool SameChannelSettings(const ChannelSettings& a, const ChannelSettings& b) {
  return a.region == b.region && a.envType == b.envType && a.resType == b.resType &&
         a.useHttps == b.useHttps && a.apkUrl == b.apkUrl && a.dirIp == b.dirIp &&
         a.dirPost == b.dirPost && a.country == b.country && a.sid == b.sid && a.resUrl == b.resUrl;
}

// The error must be one line: the file, then a cause of the reader's own.
void CheckChannelError(const ChannelSettingsException& e, std::string_view file) {
  const std::string& message = e.Message();
  // An empty cause leaves just the part of the message that comes before it, so the wording around
  // the file name stays defined in ErrorText alone.
  const std::string prefix = ChannelSettings::ErrorText(file, "");
  if (message.rfind(prefix, 0) != 0)
    tolvane_fuzz::Fail("channel settings", "an error not naming the file: " + message);
  if (message.find('\n') != std::string::npos)
    tolvane_fuzz::Fail("channel settings", "an error of two lines");
  // The view points into the exception's own message and holds only while e lives.
  const std::string_view cause = std::string_view(message).substr(prefix.size());
  // Causes that carry a byte offset or a key name are matched by their fixed ends, so key "sid" is
  // not a decimal 32-bit integer passes whatever the key is. A new cause in the reader must be
  // added here, or the first input to reach it fails.
  const bool known =
      cause == "not a JSON object" || cause == "not found" || cause == CommonLang::JsonReader::TooDeepCause() ||
      cause.starts_with("not JSON (at byte ") ||
      (cause.starts_with("key \"") &&
       (cause.ends_with("\" is missing") || cause.ends_with("\" is not a JSON string") ||
        cause.ends_with("\" is not a decimal 32-bit integer")));
  if (!known) tolvane_fuzz::Fail("channel settings", "an unknown cause: " + message);
}

// Numbers and the flag are written as JSON strings, since the reader refuses a value that is not
// one: a dirPost of 8080 becomes "8080" and a true useHttps becomes "1".
std::string WriteChannelFile(const ChannelSettings& s) {
  const nlohmann::json document = {{"region", s.region},
                                   {"env_type", s.envType},
                                   {"res_type", s.resType},
                                   {"use_https", s.useHttps ? "1" : "0"},
                                   {"apk_url", s.apkUrl},
                                   {"dir_ip", s.dirIp},
                                   {"dir_post", std::to_string(s.dirPost)},
                                   {"country", s.country},
                                   {"sid", std::to_string(s.sid)},
                                   {"res_url", s.resUrl}};
  // dump throws on a string that is not valid UTF-8, and nothing here catches that, so it would
  // end the run.
  return document.dump();
}

// Puts a recognisable value in each field before a load. The flags start as true, so a failed load
// that clears one shows up.
void SetGameSettingSentinels() {
  GameSetting::Language = GameSetting::IP = GameSetting::Country = GameSetting::ResUrl =
      GameSetting::EnvType = GameSetting::ResType = GameSetting::APKUrl = "\x01sentinel";
  GameSetting::Post = GameSetting::Sid = -7;
  GameSetting::UseHttps = GameSetting::IsAssetBundleRes = GameSetting::IsLoaded = true;
}

// Must test the same fields and values that SetGameSettingSentinels writes.
bool GameSettingAtSentinels() {
  const std::string s = "\x01sentinel";
  return GameSetting::Language == s && GameSetting::IP == s && GameSetting::Country == s &&
         GameSetting::ResUrl == s && GameSetting::EnvType == s && GameSetting::ResType == s &&
         GameSetting::APKUrl == s && GameSetting::Post == -7 && GameSetting::Sid == -7 &&
         GameSetting::UseHttps && GameSetting::IsAssetBundleRes && GameSetting::IsLoaded;
}

// Language equals the region only while no stored language preference overrides it, so the caller
// removes the preferences first.
bool GameSettingHolds(const ChannelSettings& s) {
  return GameSetting::Language == s.region && GameSetting::EnvType == s.envType &&
         GameSetting::ResType == s.resType && GameSetting::UseHttps == s.useHttps &&
         GameSetting::APKUrl == s.apkUrl && GameSetting::IP == s.dirIp &&
         GameSetting::Post == s.dirPost && GameSetting::Country == s.country &&
         GameSetting::Sid == s.sid && GameSetting::ResUrl == s.resUrl && GameSetting::IsLoaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built with an explicit length, so zero bytes in the input stay part of the text.
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Keeps the reader's verdict, which the load further down must share.
  bool read = false;
  ChannelSettings settings;
  try {
    settings = ChannelSettings::Read(text, kFuzzChannelFile);
    read = true;
  } catch (const ChannelSettingsException& e) {
    CheckChannelError(e, kFuzzChannelFile);
  }
  if (read) {
    // Stands outside the try block: a refusal of text written from accepted settings escapes and
    // ends the run.
    const ChannelSettings again =
        ChannelSettings::Read(WriteChannelFile(settings), kFuzzChannelFile);
    if (!SameChannelSettings(settings, again))
      tolvane_fuzz::Fail("channel settings", "written back, it reads otherwise");
  }

  // No language preferences: the language is the channel's region.
  Platform::Device::InstallPreferences(nullptr);
  auto root = std::make_shared<Platform::Engine::MemoryResourceRoot>();
  root->Add("Config/channel_list.json", text);
  SetBuiltinResources(root);
  // GameSetting's fields are static and keep the previous input's values, so they are reset for
  // each input, right before the load.
  SetGameSettingSentinels();
  try {
    GameSetting::Load();
    if (!read) tolvane_fuzz::Fail("channel settings", "the load took a file the reader refused");
    if (!GameSettingHolds(settings))
      tolvane_fuzz::Fail("channel settings", "the load set other values than were read");
  } catch (const ChannelSettingsException& e) {
    if (read)
      tolvane_fuzz::Fail("channel settings",
                         "the load refused a file the reader took: " + e.Message());
    CheckChannelError(e, GameSetting::ConfigPath);
    if (!GameSettingAtSentinels())
      tolvane_fuzz::Fail("channel settings", "a failed load changed a field");
  }
  return 0;
}
