/*
 * Carries a message from the level methods to a single output line. LogLevelInternal filters by
 * the mask and builds the text, LogLevel picks the plain or the exception form, and both forms end
 * in the one-argument Print, so a subclass that overrides just that method receives the finished
 * lines.
 */
#include "base/log/logger.h"

#include "base/lang/console.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

Logger::Logger() : mLevel(0xFFFFFFFFu), mName("Log - ") {}

void Logger::LogLevel(uint32_t /*level*/, std::string_view msg, const std::exception* err) {
  if (err == nullptr) {
    Print(msg);
  } else {
    Print(msg, *err);
  }
}

void Logger::LogLevelInternal(uint32_t level, const FormatArg& msg, std::span<const FormatArg> args,
                              const std::exception* exception) {
  // A level made of several bits passes when at least one of them is enabled.
  if ((mLevel.load(std::memory_order_relaxed) & level) == 0) return;
  std::string text = msg.IsNull() ? std::string("null") : msg.Text();
  // Skipping Format without arguments keeps braces in a plain message from being parsed.
  if (!args.empty()) text = Format(text, args);
  LogLevel(level, text, exception);
}

void Logger::Print(std::string_view text) {
  Console::WriteLine(text);
}

void Logger::Print(std::string_view text, const std::exception& err) {
  const std::string_view message = ErrorMessage(err);
  const std::string_view trace = ErrorStackTrace(err);
  std::string line;
  // The 5 counts the three characters of " : " and the two of the line break.
  line.reserve(text.size() + message.size() + trace.size() + 5);
  line.append(text).append(" : ").append(message).append("\r\n").append(trace);
  Print(line);
}

Str Logger::Name() const {
  std::lock_guard<std::mutex> g(mNameLock);
  return mName;
}

void Logger::SetName(Str name) {
  std::lock_guard<std::mutex> g(mNameLock);
  mName = std::move(name);
}

void Logger::Reset() {
  mLevel.store(0xFFFFFFFFu, std::memory_order_relaxed);
  SetName(Str::Empty());
}

std::string Logger::NamedLine(std::string_view text) const {
  std::string line;
  {
    std::lock_guard<std::mutex> g(mNameLock);
    line.reserve(mName.size() + 3 + text.size());
    line.append(mName.view());
  }
  line.append(" - ").append(text);
  return line;
}

}  // namespace CommonLang
