/*
 * Gathers the channel file's text and the device's language preferences into locals, where a
 * failure can still throw, then moves the results into the class-wide fields and sets IsLoaded
 * last.
 */
#include "frame/game_setting.h"

#include <algorithm>
#include <optional>

#include "frame/channel_settings.h"
#include "frame/ports/builtin_resources.h"
#include "platform/device/preferences.h"

namespace {

// Folds A to Z alone, whatever the locale, so the bytes of UTF-8 text beyond ASCII pass through
// unchanged.
std::string GameSettingLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return text;
}

}  // namespace

void GameSetting::Load() {
  std::optional<std::string> text;
  try {
    text = BuiltinResources().LoadText(ConfigPath);
  } catch (const CommonLang::Exception& e) {
    // A failed load leaves as the same exception type that a file not found raises below.
    throw ChannelSettingsException(ChannelSettings::ErrorText(ConfigPath, e.Message()));
  }
  if (!text) throw ChannelSettingsException(ChannelSettings::ErrorText(ConfigPath, "not found"));
  ChannelSettings channel = ChannelSettings::Read(*text, ConfigPath);

  const Platform::Device::Preferences& preferences = Platform::Device::CurrentPreferences();
  std::string language = std::move(channel.region);
  if (std::string setting = preferences.GetString("LanguageSetting"); !setting.empty())
    language = std::move(setting);
  if (preferences.HasKey("Language")) language = preferences.GetString("Language");

  // Everything is read; only now are the fields set, all together.
  Language = std::move(language);
  EnvType = std::move(channel.envType);
  ResType = std::move(channel.resType);
  UseHttps = channel.useHttps;
  APKUrl = std::move(channel.apkUrl);
  IP = std::move(channel.dirIp);
  Post = channel.dirPost;
  Country = std::move(channel.country);
  Sid = channel.sid;
  ResUrl = std::move(channel.resUrl);
  // Tests the field, since channel.resType was moved from above: "AB" and "ab" both give true, an
  // empty text false.
  IsAssetBundleRes = !ResType.empty() && GameSettingLower(ResType) == "ab";
  IsLoaded = true;
}
