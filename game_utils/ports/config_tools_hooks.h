#pragma once

// ConfigToolsHooks: the config layer's script-installed hooks that the
// layers below the config tables call (the utilities, the frame, the
// network). The script layer fills them once its language table is
// loaded; config/config_tools.h adds the rest of the catalogue on top of
// this class, so ConfigTools::GetLanguageValue is this slot.
//
// Every slot is a GameUtils::HookSlot: unset, a call gives the default
// (no text, 0), so a text built early is null, never undefined.
//
// Threading: the slots may be read and replaced from any thread.

#include <cstdint>
#include <functional>

#include "base/lang/str.h"
#include "game_utils/ports/hook_slot.h"

class ConfigToolsHooks {
 public:
  ConfigToolsHooks() = delete;

  // A language id to its text in the current language.
  using DelegateGetLanguageValue = std::function<CommonLang::Str(int32_t)>;
  // A server result code to the language id of its tip; 0 or less when the
  // code has no text.
  using DelegateGetErrorCodeLanguage = std::function<int32_t(int32_t)>;
  // The player's VIP level.
  using DelegateGetVipLv = std::function<int32_t()>;

  static inline GameUtils::HookSlot<DelegateGetLanguageValue> GetLanguageValue;
  static inline GameUtils::HookSlot<DelegateGetErrorCodeLanguage> GetErrorCodeLanguage;
  static inline GameUtils::HookSlot<DelegateGetVipLv> GetVipLv;
};
