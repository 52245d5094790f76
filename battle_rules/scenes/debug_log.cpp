/*
 * Filters, prefixes and delivers log messages. The entry points pass their name, level and call
 * site to Write, which checks Passes, builds the text and gives it to the sink or the console. The
 * level and the sink are process-wide state shared by all threads: the level is atomic, the
 * handler is guarded by a mutex.
 */
#include "battle_rules/scenes/debug_log.h"

#include <mutex>
#include <utility>

#include "base/lang/console.h"

namespace HalvoCommon {
namespace {

// Starts at the lowest level, so no message is dropped for its level until SetLevel raises it.
std::atomic<int32_t> gLevel{static_cast<int32_t>(LogLevel::Log)};

struct Sink {
  std::mutex lock;
  DebugLog::PrintHandler handler;
  // Read without the lock, so battles on many threads that log with no
  // handler installed never meet on it.
  std::atomic<bool> installed{false};
};

// Built on first use, so logging from another file's static initialiser finds it ready.
Sink& TheSink() {
  static Sink sink;
  return sink;
}

DebugLog::PrintHandler CurrentSink() {
  Sink& sink = TheSink();
  if (!sink.installed.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard guard(sink.lock);
  // Returns a copy, so the handler runs outside the lock and may itself log or call SetOnPrint
  // without deadlock. If the sink was removed after the flag was read, the copy is empty and the
  // console is used.
  return sink.handler;
}

// The file's name without its folders and its extension.
std::string_view FileStem(std::string_view path) {
  // Folders go first, so a dot in a folder name cannot cut the result. The name then ends at its
  // first dot: "../rules/unit.test.cpp" gives "unit".
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.find('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return path;
}

}  // namespace

void DebugLog::SetLevel(LogLevel level) noexcept { gLevel.store(static_cast<int32_t>(level)); }

LogLevel DebugLog::Level() noexcept { return static_cast<LogLevel>(gLevel.load()); }

void DebugLog::SetOnPrint(PrintHandler sink) {
  // Declared outside the block to outlive the guard: a captured object that logs while being
  // destroyed would otherwise lock the mutex twice.
  PrintHandler old;
  {
    Sink& s = TheSink();
    std::lock_guard guard(s.lock);
    old = std::exchange(s.handler, std::move(sink));
    s.installed.store(s.handler != nullptr, std::memory_order_release);
  }
  // `old` and what it captured are released outside the lock.
}

bool DebugLog::Passes(LogLevel level) noexcept {
  // At level Warning (2), Log (0) and Info (1) are dropped and Notice (5) passes.
  return Enable.load() && static_cast<int32_t>(level) >= gLevel.load();
}

std::string DebugLog::CallerDescription(std::string_view entry, const CallerSite& site) {
  return CommonLang::FormatOf("{0}_{1}_{2}_{3}--", entry, FileStem(site.file), site.line,
                              std::string_view(site.function));
}

void DebugLog::Write(std::string_view entry, LogLevel level, const SitedText& text) {
  if (!Passes(level)) return;
  std::string message;
  if (EnableStackTrace.load()) {
    message = CallerDescription(entry, text.site);
    message.append(text.text);
  } else {
    message.assign(text.text);
  }
  if (PrintHandler sink = CurrentSink()) {
    sink(message, level);
    // Tested by equality, so Notice is not copied although it ranks above Error.
    if (EnableConsole.load() && (level == LogLevel::Exception || level == LogLevel::Error))
      CommonLang::Console::WriteLine(message);
    return;
  }
  CommonLang::Console::WriteLine(message);
}

void DebugLog::WriteObject(std::string_view entry, LogLevel level, const CommonLang::Object& message,
                           const CallerSite& site) {
  if (!Passes(level)) return;
  // Built after the level check, so a dropped message costs no ToString. The local must live until
  // Write returns, because SitedText only views it.
  const CommonLang::Str text = message.ToString();
  Write(entry, level, SitedText(text, site));
}

// The layer forms describe their direct caller: no frame above it is known.
void DebugLog::Log(int32_t, std::string_view text, CallerSite site) {
  // The site is passed on explicitly; SitedText's default would describe this line instead of the
  // caller.
  Write("Log", LogLevel::Log, SitedText(text, site));
}
void DebugLog::Info(int32_t, std::string_view text, CallerSite site) {
  Write("Info", LogLevel::Info, SitedText(text, site));
}
void DebugLog::Warning(int32_t, std::string_view text, CallerSite site) {
  Write("Warning", LogLevel::Warning, SitedText(text, site));
}
void DebugLog::Exception(int32_t, std::string_view text, CallerSite site) {
  Write("Exception", LogLevel::Exception, SitedText(text, site));
}
void DebugLog::Error(int32_t, std::string_view text, CallerSite site) {
  Write("Error", LogLevel::Error, SitedText(text, site));
}
void DebugLog::Notice(int32_t, std::string_view text, CallerSite site) {
  Write("Notice", LogLevel::Notice, SitedText(text, site));
}

void DebugLog::Log(const CommonLang::Object& message, CallerSite site) {
  WriteObject("Log", LogLevel::Log, message, site);
}
void DebugLog::Info(const CommonLang::Object& message, CallerSite site) {
  WriteObject("Info", LogLevel::Info, message, site);
}
void DebugLog::Error(const CommonLang::Object& message, CallerSite site) {
  WriteObject("Error", LogLevel::Error, message, site);
}
void DebugLog::Notice(const CommonLang::Object& message, CallerSite site) {
  WriteObject("Notice", LogLevel::Notice, message, site);
}

}  // namespace HalvoCommon
