#pragma once

// ListLogger collects the bare text of each line in a list, for callers
// that show or test what was logged, and by default also writes the named
// line to the console (without a flush). Print and PopLogs hold the list's
// lock, so loggers and readers may be on different threads.

#include <atomic>
#include <mutex>

#include "base/lang/list.h"
#include "base/log/logger.h"

namespace CommonLang {

class ListLogger : public Logger {
 public:
  // Process-wide: whether every ListLogger also writes to the console.
  static inline std::atomic<bool> EnableConsole{true};

  explicit ListLogger(Str name);

  using Logger::Print;
  void Print(std::string_view text) override;

  // Appends the collected texts to `input` in logging order and empties
  // the collection.
  void PopLogs(List<Str>& input);

 private:
  std::mutex mOutputLock;
  List<Str> output;
};

}  // namespace CommonLang
