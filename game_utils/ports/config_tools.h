#pragma once

// ConfigTools: the config layer's class-wide hooks that the utilities read.
// The config tables install them once their language table is loaded; until
// then each answers its default (an empty text), so a text built early is
// empty, never undefined.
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

  // The text of `id`; empty while no hook is installed.
  static std::string GetLanguageValue(int32_t id);
  // Installs the hook (an empty one uninstalls it).
  static void SetGetLanguageValue(DelegateGetLanguageValue hook);
};
