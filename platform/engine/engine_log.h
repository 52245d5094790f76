#pragma once

// EngineLog: the engine's process-wide log. Entries carry a type, a text
// and a stack trace (often empty). The log has no output of its own: every
// entry goes to the subscribers, on the thread that wrote it, in
// subscription order; the host subscribes a printer, tests a LogCapture.
//
// Threading: every member may be called from any thread. Entries are
// handed out one at a time (a lock is held while subscribers run), so a
// subscriber sees each thread's entries in that thread's order and no two
// calls overlap. A subscriber may write to the log itself (the nested
// entry is handed out at once) and may unsubscribe; after Unsubscribe
// returns its subscriber is never called again. A subscriber must not wait
// for another thread that writes to the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

// Returns "Log", "Warning", "Error", "Assert" or "Exception".
const char* LogTypeName(LogType type) noexcept;

struct LogEntry {
  LogType type = LogType::Log;
  std::string text;
  std::string stackTrace;

  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

class EngineLog {
 public:
  using Subscriber = std::function<void(const LogEntry&)>;

  static void Info(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Exception(std::string_view text, std::string_view stackTrace = {}) {
    Write(LogType::Exception, text, stackTrace);
  }
  // Writes the exception being handled as an exception entry, with `where`
  // as its stack trace: "Kind: message" for a CommonLang::Exception, the
  // message for another std::exception, "unknown exception" otherwise.
  // REQUIRES: called inside a catch block.
  static void CurrentException(std::string_view where);
  static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

  // Returns a token for Unsubscribe (never 0).
  static int64_t Subscribe(Subscriber subscriber);
  // Nothing for an unknown token.
  static void Unsubscribe(int64_t token);
};

// Records every entry written while it lives. Thread-safe.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // The entries as "Type: text", one a line.
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  struct Store;
  std::shared_ptr<Store> mStore;
  int64_t mToken;
};

}  // namespace Platform::Engine
