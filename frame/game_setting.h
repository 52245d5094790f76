#pragma once

// GameSetting: the channel build's settings, read once at start-up from the
// built-in channel file (ConfigPath, see channel_settings.h for its keys)
// and the device's language preferences into class-wide fields that the
// rest of the client reads. The resource start-up calls Load first thing,
// before anything reads them; until then they hold their initial values.
//
// The language comes from the preference "Language" when that key exists
// (even holding an empty text), else from a non-empty "LanguageSetting",
// else from the channel's "region".
//
// A faulty channel file stops start-up: Load throws
// ChannelSettingsException, one line naming the file (and the key), and
// changes no field.
//
// Threading: Load runs on the main thread before other threads read the
// fields; nothing changes them afterwards.

#include <cstdint>
#include <string>
#include <string_view>

class GameSetting {
 public:
  static constexpr std::string_view ConfigPath = "Config/channel_list";

  static inline std::string Language;
  static inline std::string IP;
  static inline std::string Country;
  static inline int32_t Post = 0;
  static inline int32_t Sid = 0;
  static inline std::string ResUrl;
  static inline std::string EnvType;
  static inline std::string ResType;
  // HTTPS only for exactly "1"; any other text, or no key, is HTTP, as
  // the channel files are written for.
  static inline bool UseHttps = false;
  static inline std::string APKUrl;
  static inline bool IsAssetBundleRes = false;
  static inline bool IsLoaded = false;

  static bool HasApkUrl() noexcept { return !APKUrl.empty(); }

  // Reads the channel file from the built-in resources and the language
  // preferences (see above).
  static void Load();
};
