#pragma once

// Debuger: the small process-wide debug log of the extension helpers. Six
// levels, one minimum level, an optional output callback, the console, and
// an optional description of the calling code in front of every line:
// "<operation>_<class>_<line>_<method>--<message>".
//
// The calling code is the call site of the level operation, taken from
// std::source_location (class and method from its function name). C++ has
// no portable stack walk, so the `layer` arguments are accepted for
// compatibility and do not move the description up the stack. Where the
// compiler lacks std::source_location, only the method and line are known
// and the class part is empty.
//
// Threading: the settings are atomics and the callback is swapped under a
// lock; the callback itself is called outside that lock, from the logging
// thread.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "base/lang/composite_format.h"
#include "base/lang/str.h"

namespace CommonLang {

// The calling site of a level operation, captured by default arguments.
struct DebugerCaller {
  const char* function = "";  // static storage
  uint32_t line = 0;

#if defined(__cpp_lib_source_location)
  static constexpr bool kKnowsClass = true;
  static constexpr DebugerCaller Current(
      std::source_location loc = std::source_location::current()) noexcept {
    return {loc.function_name(), loc.line()};
  }
#else
  static constexpr bool kKnowsClass = false;
  static constexpr DebugerCaller Current(const char* function = __builtin_FUNCTION(),
                                         unsigned line = __builtin_LINE()) noexcept {
    return {function, line};
  }
#endif
};

// A message of the one-argument forms: any text, number, bool or object,
// plus the calling site.
struct DebugerMessage {
  template <class T>
    requires std::constructible_from<FormatArg, const T&>
  DebugerMessage(const T& value, DebugerCaller caller = DebugerCaller::Current())
      : arg(value), where(caller) {}

  FormatArg arg;
  DebugerCaller where;
};

// A format text of the format forms, plus the calling site.
struct DebugerFormat {
  template <class T>
    requires std::convertible_to<const T&, std::string_view>
  DebugerFormat(const T& text, DebugerCaller caller = DebugerCaller::Current())
      : format(text), where(caller) {}
  DebugerFormat(const Str& text, DebugerCaller caller = DebugerCaller::Current())
      : format(text.view()), where(caller) {}

  std::string_view format;
  DebugerCaller where;
};

class Debuger {
 public:
  enum class LogLevel : int32_t {
    Log = 0,
    Info = 1,
    Warning = 2,
    Exception = 3,
    Error = 4,
    Notice = 5
  };
  using PrintCallback = std::function<void(const Str&)>;

  // Master switch: when false every operation returns at once.
  static inline std::atomic<bool> Enable{true};
  // Also write to the console when a callback is set.
  static inline std::atomic<bool> EnableConsole{true};
  // Put the caller description in front of each message.
  static inline std::atomic<bool> EnableStackTrace{true};
  // Messages below this level are dropped.
  static inline std::atomic<int32_t> level{0};

  // Returns a copy of the output callback (empty when none is set).
  static PrintCallback OnPrint();

  // Sets the callback and the level, then logs "Debger Init . LogLevel=<n>"
  // at Info.
  static void Init(PrintCallback print, int32_t logLevel);
  static void SetPrint(PrintCallback print);
  static void SetLevel(int32_t levelChange) { level.store(levelChange); }
  static void SetLevel(LogLevel logLevel) { level.store(static_cast<int32_t>(logLevel)); }

#define CL_DEBUGER_LEVEL_OPERATION(X)                                                             \
  static void X(int32_t layer, const Str& msg, DebugerCaller caller = DebugerCaller::Current()) { \
    Emit(LogLevel::X, layer, msg.view(), caller);                                                 \
  }                                                                                               \
  static void X(const DebugerMessage& msg) {                                                      \
    EmitArg(LogLevel::X, msg.arg, msg.where);                                                     \
  }                                                                                               \
  template <class... A>                                                                           \
    requires(sizeof...(A) > 0)                                                                    \
  static void X(const DebugerFormat& format, const A&... args) {                                  \
    const FormatArg list[] = {FormatArg(args)...};                                                \
    EmitFormat(LogLevel::X, format, list);                                                        \
  }

  CL_DEBUGER_LEVEL_OPERATION(Log)
  CL_DEBUGER_LEVEL_OPERATION(Info)
  CL_DEBUGER_LEVEL_OPERATION(Warning)
  CL_DEBUGER_LEVEL_OPERATION(Exception)
  CL_DEBUGER_LEVEL_OPERATION(Error)
  CL_DEBUGER_LEVEL_OPERATION(Notice)
#undef CL_DEBUGER_LEVEL_OPERATION

  // Prints `msg` at `logLevel`; a number outside the six levels prints
  // nothing.
  static void Print(LogLevel logLevel, const Str& msg, int32_t layer,
                    DebugerCaller caller = DebugerCaller::Current());
  static void Print(int32_t logLevel, const Str& msg, int32_t layer,
                    DebugerCaller caller = DebugerCaller::Current());

  // Returns "<operation>_<class>_<line>_<method>--" for `caller`. `layer`
  // is accepted for compatibility only.
  static Str GetClassMethodDes(int32_t layer, LogLevel operation,
                               DebugerCaller caller = DebugerCaller::Current());

  // Returns the name of the level operation of `logLevel` ("Info", ...).
  static const char* LevelName(LogLevel logLevel) noexcept;

 private:
  static bool Passes(LogLevel logLevel) noexcept;
  static void Emit(LogLevel logLevel, int32_t layer, std::string_view msg,
                   const DebugerCaller& caller);
  static void EmitArg(LogLevel logLevel, const FormatArg& msg, const DebugerCaller& caller);
  static void EmitFormat(LogLevel logLevel, const DebugerFormat& format,
                         std::span<const FormatArg> args);
};

}  // namespace CommonLang
