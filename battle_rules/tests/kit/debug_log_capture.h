#pragma once

// DebugLogCapture: while it lives, the battle debug log writes its lines
// (without caller descriptions, at every level) to this capture instead of
// the console; the process-wide settings come back when it goes.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "battle_rules/scenes/debug_log.h"

namespace HalvoCommon::Testing {

class DebugLogCapture {
 public:
  struct Line {
    std::string text;
    LogLevel level;
  };

  DebugLogCapture() : mStackTrace(DebugLog::EnableStackTrace.load()), mLevel(DebugLog::Level()) {
    DebugLog::EnableStackTrace = false;
    DebugLog::SetLevel(LogLevel::Log);
    DebugLog::SetOnPrint([this](const std::string& text, LogLevel level) {
      std::lock_guard guard(mLock);
      mLines.push_back({text, level});
    });
  }
  ~DebugLogCapture() {
    DebugLog::SetOnPrint(nullptr);
    DebugLog::SetLevel(mLevel);
    DebugLog::EnableStackTrace = mStackTrace;
  }
  DebugLogCapture(const DebugLogCapture&) = delete;
  DebugLogCapture& operator=(const DebugLogCapture&) = delete;

  // The texts written so far at `level` or above.
  std::vector<std::string> Texts(LogLevel atLeast = LogLevel::Log) const {
    std::lock_guard guard(mLock);
    std::vector<std::string> out;
    for (const Line& l : mLines)
      if (l.level >= atLeast) out.push_back(l.text);
    return out;
  }

 private:
  mutable std::mutex mLock;
  std::vector<Line> mLines;
  bool mStackTrace;
  LogLevel mLevel;
};

}  // namespace HalvoCommon::Testing
