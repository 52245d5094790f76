#pragma once

// ConfigTools: the config layer's class-wide hooks that the utilities read.
// The config tables install them once their language table is loaded; until
// then the language hook answers an empty text, so a text built early is
// empty, never undefined, and the error-code hook answers 0 (no text). The VIP level has no default: its callers do not
// test it, so reading it before the script layer installs it throws.
//
// Threading: the hooks may be read from any thread; installing one while
// another thread reads is safe (the reader sees the old or the new hook).

#include <cstdint>
#include <functional>
#include <string>

class ConfigTools {
 public:
  // Language id to its text in the current language.
  using DelegateGetLanguageValue = std::function<std::string(int32_t id)>;
  // The player's VIP level.
  using DelegateGetVipLv = std::function<int32_t()>;
  // A server result code to the language id of its tip; 0 or less when the
  // code has no text.
  using DelegateGetErrorCodeLanguage = std::function<int32_t(int32_t errorCode)>;

  // The text of `id`; empty while no hook is installed.
  static std::string GetLanguageValue(int32_t id);
  // Installs the hook (an empty one uninstalls it).
  static void SetGetLanguageValue(DelegateGetLanguageValue hook);

  // The player's VIP level. Throws CommonLang::InvalidOperationException
  // while no hook is installed.
  static int32_t GetVipLv();
  // Installs the hook (an empty one uninstalls it).
  static void SetGetVipLv(DelegateGetVipLv hook);

  // The language id of `errorCode`'s tip; 0 (no text) while no hook is
  // installed.
  static int32_t GetErrorCodeLanguage(int32_t errorCode);
  // Installs the hook (an empty one uninstalls it).
  static void SetGetErrorCodeLanguage(DelegateGetErrorCodeLanguage hook);
};
