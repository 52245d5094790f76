#pragma once

// IMDebug: the chat core's switchable log. While `isDebug` is set (it is
// from the start) both members write the text at log level 1; otherwise
// nothing. Any thread.

#include <atomic>
#include <string_view>

class IMDebug {
 public:
  static inline std::atomic<bool> isDebug{true};

  static void Log(std::string_view text);
  // The same level as Log.
  static void LogError(std::string_view text);
  static void ResetForTests() { isDebug = true; }
};
