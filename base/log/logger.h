#pragma once

// Logger: a named line logger with a mask of enabled levels. Callers keep
// one per class (from LoggerFactory::GetLogger) and log through the level
// methods; an enabled message becomes one finished line that the virtual
// Print writes to the logger's destination.
//
// Threading: loggers are used from any thread. The mask is atomic and the
// name is guarded, so SetLevel/SetName may race with logging; destinations
// that need more (files, lists) lock in their own Print.
//
// Cost: a disabled level costs one AND of the mask; the message is neither
// converted to text nor formatted.

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "base/lang/composite_format.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

// The level bits of a logger's mask.
struct LoggerLevel {
  static constexpr uint32_t FINE = 0x01;
  static constexpr uint32_t DEBUG = 0x02;
  static constexpr uint32_t TRACE = 0x04;
  static constexpr uint32_t LOG = 0x08;
  static constexpr uint32_t INFO = 0x10;
  static constexpr uint32_t WARNNING = 0x20;
  static constexpr uint32_t ERROR = 0x40;
  static constexpr uint32_t FATAL = 0x80;
};

class Logger : public Object {
 public:
  ~Logger() override = default;
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Level methods. `message` is any object: a text, number, bool, Object or
  // Ref; null logs as "null".
  void Fine(const FormatArg& message) { LogLevelInternal(LoggerLevel::FINE, message, {}, nullptr); }
  void Trace(const FormatArg& message) {
    LogLevelInternal(LoggerLevel::TRACE, message, {}, nullptr);
  }
  void Log(const FormatArg& message) { LogLevelInternal(LoggerLevel::LOG, message, {}, nullptr); }

  void Debug(const FormatArg& message) {
    LogLevelInternal(LoggerLevel::DEBUG, message, {}, nullptr);
  }
  void Debug(const FormatArg& message, const std::exception& exception) {
    LogLevelInternal(LoggerLevel::DEBUG, message, {}, &exception);
  }
  void Info(const FormatArg& message) { LogLevelInternal(LoggerLevel::INFO, message, {}, nullptr); }
  void Info(const FormatArg& message, const std::exception& exception) {
    LogLevelInternal(LoggerLevel::INFO, message, {}, &exception);
  }
  void Warn(const FormatArg& message) {
    LogLevelInternal(LoggerLevel::WARNNING, message, {}, nullptr);
  }
  void Warn(const FormatArg& message, const std::exception& exception) {
    LogLevelInternal(LoggerLevel::WARNNING, message, {}, &exception);
  }
  void Error(const FormatArg& message) {
    LogLevelInternal(LoggerLevel::ERROR, message, {}, nullptr);
  }
  void Error(const FormatArg& message, const std::exception& exception) {
    LogLevelInternal(LoggerLevel::ERROR, message, {}, &exception);
  }
  void Fatal(const FormatArg& message) {
    LogLevelInternal(LoggerLevel::FATAL, message, {}, nullptr);
  }
  void Fatal(const FormatArg& message, const std::exception& exception) {
    LogLevelInternal(LoggerLevel::FATAL, message, {}, &exception);
  }

  // Composite-format forms ("{0}", "{0:X8}", "{{"). With no arguments the
  // format text is logged unchanged; a malformed format with arguments
  // throws FormatException.
  template <class... A>
  void DebugFormat(const FormatArg& format, const A&... args) {
    LogFormat(LoggerLevel::DEBUG, format, args...);
  }
  template <class... A>
  void InfoFormat(const FormatArg& format, const A&... args) {
    LogFormat(LoggerLevel::INFO, format, args...);
  }
  template <class... A>
  void WarnFormat(const FormatArg& format, const A&... args) {
    LogFormat(LoggerLevel::WARNNING, format, args...);
  }
  template <class... A>
  void ErrorFormat(const FormatArg& format, const A&... args) {
    LogFormat(LoggerLevel::ERROR, format, args...);
  }
  template <class... A>
  void FatalFormat(const FormatArg& format, const A&... args) {
    LogFormat(LoggerLevel::FATAL, format, args...);
  }

  // Prints `msg` (the level itself is not printed), with the error's
  // message and stack text when `err` is non-null.
  virtual void LogLevel(uint32_t level, std::string_view msg, const std::exception* err);
  // Returns at once when `level` is masked off; otherwise turns `msg` into
  // text, fills it with `args` when there are any, and calls LogLevel.
  virtual void LogLevelInternal(uint32_t level, const FormatArg& msg,
                                std::span<const FormatArg> args, const std::exception* exception);
  // Writes one finished line. The base writes `text` alone to the console,
  // without a flush.
  virtual void Print(std::string_view text);
  // Prints `text`, " : ", the error's message, "\r\n" and its stack text as
  // one line.
  void Print(std::string_view text, const std::exception& err);

  uint32_t Level() const noexcept { return mLevel.load(std::memory_order_relaxed); }
  // Replaces the whole mask.
  void SetLevel(uint32_t level) noexcept { mLevel.store(level, std::memory_order_relaxed); }
  bool IsLevelEnable(uint32_t level) const noexcept { return (Level() & level) != 0; }
  bool IsDebugEnabled() const noexcept { return IsLevelEnable(LoggerLevel::DEBUG); }
  bool IsInfoEnabled() const noexcept { return IsLevelEnable(LoggerLevel::INFO); }
  bool IsWarnEnabled() const noexcept { return IsLevelEnable(LoggerLevel::WARNNING); }
  bool IsErrorEnabled() const noexcept { return IsLevelEnable(LoggerLevel::ERROR); }
  bool IsFatalEnabled() const noexcept { return IsLevelEnable(LoggerLevel::FATAL); }

  // Returns a copy of the name.
  Str Name() const;
  void SetName(Str name);
  // Enables every level and empties the name.
  void Reset();

 protected:
  // Starts with every level enabled and the name "Log - ".
  Logger();
  // Returns the name, " - " and `text`.
  std::string NamedLine(std::string_view text) const;

 private:
  template <class... A>
  void LogFormat(uint32_t level, const FormatArg& format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    LogLevelInternal(level, format, std::span<const FormatArg>(list, sizeof...(A)), nullptr);
  }

  std::atomic<uint32_t> mLevel;
  mutable std::mutex mNameLock;
  Str mName;
};

}  // namespace CommonLang
