#pragma once

// ConfigTools: the config layer's class-wide hooks that the utilities read.
// The config tables install them once their language table is loaded; until
// then the language hook answers an empty text, so a text built early is
// empty, never undefined. The VIP level has no default: its callers do not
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

  // The text of `id`; empty while no hook is installed.
  static std::string GetLanguageValue(int32_t id);
  // Installs the hook (an empty one uninstalls it).
  static void SetGetLanguageValue(DelegateGetLanguageValue hook);

  // The player's VIP level. Throws CommonLang::InvalidOperationException
  // while no hook is installed.
  static int32_t GetVipLv();
  // Installs the hook (an empty one uninstalls it).
  static void SetGetVipLv(DelegateGetVipLv hook);
};
