#pragma once

// DebugLog: the log facade of the battle rules, the battle scenes and the
// battle flow. Messages below the set level are dropped; the rest go to the
// installed sink (OnPrint), or to the console when none is installed. With
// a sink, exceptions and errors are also copied to the console while
// EnableConsole is set.
//
// Caller description. With EnableStackTrace each message is prefixed with
// "{0}_{1}_{2}_{3}--": {0} the entry point that was called ("LogFormat",
// "Error", ...), {1} the calling file's name without folder and extension
// (files are named after the class they hold, so it stands for the
// declaring type), {2} the calling line and {3} the calling function's
// name. C++ has no portable stack walk with file information, so every
// entry point takes its caller's site as a defaulted argument (CallerSite,
// filled by the compiler at the call). The text, object and format forms
// describe their own caller; a layer form describes the code that called
// it, whatever its layer: frames further up are not known here.
//
// Threading: the settings are written at set-up and read by battles on any
// thread; the sink is called from any of them, and swapping it while
// others log is safe (each message reads it once).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/lang/composite_format.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace HalvoCommon {

enum class LogLevel : int32_t { Log = 0, Info = 1, Warning = 2, Exception = 3, Error = 4, Notice = 5 };

// Where an entry point was called from.
struct CallerSite {
  const char* file = "";
  int32_t line = 0;
  const char* function = "";

  static constexpr CallerSite Here(const char* file = __builtin_FILE(), int32_t line = __builtin_LINE(),
                                   const char* function = __builtin_FUNCTION()) noexcept {
    return CallerSite{file, line, function};
  }
};

// A message text with the site of the call that passed it.
struct SitedText {
  std::string_view text;
  CallerSite site;

  SitedText(const char* t, CallerSite s = CallerSite::Here()) : text(t == nullptr ? "" : t), site(s) {}
  SitedText(std::string_view t, CallerSite s = CallerSite::Here()) : text(t), site(s) {}
  SitedText(const std::string& t, CallerSite s = CallerSite::Here()) : text(t), site(s) {}
  SitedText(const CommonLang::Str& t, CallerSite s = CallerSite::Here()) : text(t.view()), site(s) {}
};

class DebugLog {
 public:
  using PrintHandler = std::function<void(const std::string& text, LogLevel level)>;

  // Master switch: when off, every entry point returns at once.
  static inline std::atomic<bool> Enable{true};
  // With a sink installed, also copy exceptions and errors to the console.
  static inline std::atomic<bool> EnableConsole{true};
  // Prefix messages with the caller description.
  static inline std::atomic<bool> EnableStackTrace{true};

  // Unused by the battle code; kept for callers that want a per-object hook.
  std::function<void(const std::string& text)> OnLog;

  static void SetLevel(LogLevel level) noexcept;
  static LogLevel Level() noexcept;
  // Installs the sink; an empty one restores the console.
  static void SetOnPrint(PrintHandler sink);

  static void Log(int32_t layer, std::string_view text, CallerSite site = CallerSite::Here());
  static void Log(SitedText text) { Write("Log", LogLevel::Log, text); }
  static void Log(const CommonLang::Object& message, CallerSite site = CallerSite::Here());
  template <class... A>
  static void LogFormat(SitedText format, const A&... args) {
    WriteFormat("LogFormat", LogLevel::Log, format, args...);
  }

  static void Info(int32_t layer, std::string_view text, CallerSite site = CallerSite::Here());
  static void Info(SitedText text) { Write("Info", LogLevel::Info, text); }
  static void Info(const CommonLang::Object& message, CallerSite site = CallerSite::Here());
  template <class... A>
  static void InfoFormat(SitedText format, const A&... args) {
    WriteFormat("InfoFormat", LogLevel::Info, format, args...);
  }

  static void Warning(int32_t layer, std::string_view text, CallerSite site = CallerSite::Here());
  static void Warning(SitedText text) { Write("Warning", LogLevel::Warning, text); }
  template <class... A>
  static void WarningFormat(SitedText format, const A&... args) {
    WriteFormat("WarningFormat", LogLevel::Warning, format, args...);
  }

  static void Exception(int32_t layer, std::string_view text, CallerSite site = CallerSite::Here());
  static void Exception(SitedText text) { Write("Exception", LogLevel::Exception, text); }
  template <class... A>
  static void ExceptionFormat(SitedText format, const A&... args) {
    WriteFormat("ExceptionFormat", LogLevel::Exception, format, args...);
  }

  static void Error(int32_t layer, std::string_view text, CallerSite site = CallerSite::Here());
  static void Error(SitedText text) { Write("Error", LogLevel::Error, text); }
  static void Error(const CommonLang::Object& message, CallerSite site = CallerSite::Here());
  template <class... A>
  static void ErrorFormat(SitedText format, const A&... args) {
    WriteFormat("ErrorFormat", LogLevel::Error, format, args...);
  }

  static void Notice(int32_t layer, std::string_view text, CallerSite site = CallerSite::Here());
  static void Notice(SitedText text) { Write("Notice", LogLevel::Notice, text); }
  static void Notice(const CommonLang::Object& message, CallerSite site = CallerSite::Here());
  template <class... A>
  static void NoticeFormat(SitedText format, const A&... args) {
    WriteFormat("NoticeFormat", LogLevel::Notice, format, args...);
  }

  // The prefix a message from `site` through `entry` gets.
  static std::string CallerDescription(std::string_view entry, const CallerSite& site);

  // Whether a message at `level` would be written at all: callers whose
  // arguments cost a text of their own ask first, so that a battle with
  // its log off builds none of them.
  static bool Passes(LogLevel level) noexcept;

 private:
  static void Write(std::string_view entry, LogLevel level, const SitedText& text);
  static void WriteObject(std::string_view entry, LogLevel level, const CommonLang::Object& message,
                          const CallerSite& site);
  template <class... A>
  static void WriteFormat(std::string_view entry, LogLevel level, const SitedText& format, const A&... args) {
    if (!Passes(level)) return;  // nothing is formatted for a message that is dropped
    const std::string text = CommonLang::FormatOf(format.text, args...);
    Write(entry, level, SitedText(std::string_view(text), format.site));
  }
};

}  // namespace HalvoCommon
