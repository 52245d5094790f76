#pragma once

// EngineLogPrinter: the engine log of a tolvane run. While it lives it
// counts the error-level entries (error, assert and exception entries,
// and the client's levelled "ERR:" lines, which are info entries) and,
// when asked to print, copies every entry to standard error as one line:
// "error: TEXT" for an error-level entry, "warning: TEXT" and "log: TEXT"
// for the others, colour mark-up and trailing blanks removed.
//
// Thread-safe: the engine log hands entries out one at a time.

#include <atomic>
#include <cstdint>
#include <string>

namespace Platform::Engine {
struct LogEntry;
}

namespace tolvane {

// Whether `entry` is an error-level line.
bool IsErrorLevelEntry(const Platform::Engine::LogEntry& entry);
// The line EngineLogPrinter prints for `entry`.
std::string EngineLogLine(const Platform::Engine::LogEntry& entry);

class EngineLogPrinter {
 public:
  explicit EngineLogPrinter(bool print);
  ~EngineLogPrinter();
  EngineLogPrinter(const EngineLogPrinter&) = delete;
  EngineLogPrinter& operator=(const EngineLogPrinter&) = delete;

  int64_t ErrorCount() const { return mErrors.load(); }

 private:
  std::atomic<int64_t> mErrors{0};
  int64_t mToken = 0;
};

}  // namespace tolvane
