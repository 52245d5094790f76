#pragma once

// FloatText: the floating tips of the presentation layer. The UI subsystem
// installs the real one with FloatText::Install; until then (and after
// FloatText::Reset) Show does nothing, as in a client without a UI.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/str.h"

class IFloatTextPort {
 public:
  virtual ~IFloatTextPort() = default;
  // Queues a tip: the language text of `lang` when `str` is empty or null,
  // else `str`, for `time` seconds ("Warning" `showTextType`: the warning
  // style).
  virtual void Show(int32_t lang, const CommonLang::Str& str, float time,
                    const std::string& showTextType) = 0;
};

class FloatText {
 public:
  static void Show(int32_t lang, const CommonLang::Str& str, float time,
                   const std::string& showTextType);
  // The installed port, or the default.
  static std::shared_ptr<IFloatTextPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<IFloatTextPort> port);
  static void Reset() { Install(nullptr); }
};
