#pragma once

// Resource::ResMain: the resource boot, seeded with what the config
// loader needs: the language suffix of the table paths, the script layer's
// load-to-script hook and the config-load-success notice. The boot's
// component grows around these; until then the process-wide instance is a
// plain object made on first use.
//
// The success notice is a multicast: the user interface, the script layer
// and the game modules subscribe to it; it carries nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/str.h"

namespace Resource {

class ResMain {
 public:
  // File name of the table and its text; no text when the loader only
  // announces the table.
  using HandlerLoadConfigToLua = std::function<void(const std::string& fileName, const CommonLang::Str& text)>;
  using ConfigLoadSuccessListener = std::function<void()>;

  // The suffix of the current language ("CN", "CN-HK" or "EN"), appended to
  // the language tables' file names.
  static inline std::string LanguageSuffix = "CN";
  // Installed by the script layer; unset does nothing.
  static inline HandlerLoadConfigToLua LoadConfigToLuaHandler;

  static void RegistLoadConfigToLuaHandler(HandlerLoadConfigToLua handler) {
    LoadConfigToLuaHandler = std::move(handler);
  }
  // Calls the hook when one is installed.
  static void LoadConfigToLua(const std::string& fileName, const CommonLang::Str& text);

  // The process-wide instance.
  static ResMain& Instance();

  // Raises the config-load-success notice to every listener, in the order
  // they subscribed. A listener added or removed meanwhile takes effect
  // from the next notice.
  void OnConfigLoadSuccess();
  // Returns a token for RemoveConfigLoadSuccessListener (never 0).
  int64_t AddConfigLoadSuccessListener(ConfigLoadSuccessListener listener);
  // Nothing for an unknown token.
  void RemoveConfigLoadSuccessListener(int64_t token);
  int32_t ConfigLoadSuccessCount() const noexcept { return mConfigLoadSuccessCount; }

 private:
  std::vector<std::pair<int64_t, ConfigLoadSuccessListener>> mConfigLoadSuccess;
  int64_t mNextListenerToken = 1;
  int32_t mConfigLoadSuccessCount = 0;
};

}  // namespace Resource
