/*
 * Filters log messages by level, optionally prefixes them with the caller's class, line and
 * method, and hands them to a callback or the console. The entry points all lead to Emit, which
 * applies the filter, builds the text and picks the destination. The prefix comes from parsing the
 * caller's function signature as text, working inward from its parameter list. The callback is
 * shared by all threads and is read and replaced under one lock, but called outside it.
 */
#include "base/log/debuger.h"

#include <mutex>
#include <string>
#include <utility>

#include "base/lang/console.h"
#include "base/log/debuger_internal.h"

namespace CommonLang {

namespace debuger_internal {
namespace {

// '~' counts as part of a name so that a destructor's name stays whole.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '~';
}

// Matches whole words, so "operator" is not found inside "myoperator" or "operators". `i` must not
// exceed the size of `s`, or substr throws.
bool StartsWithWord(std::string_view s, size_t i, std::string_view word) {
  if (s.substr(i, word.size()) != word) return false;
  if (i > 0 && IsNameChar(s[i - 1])) return false;
  return i + word.size() >= s.size() || !IsNameChar(s[i + word.size()]);
}

// Returns the index just past an operator's symbol that starts at `i`.
size_t SkipOperatorSymbol(std::string_view s, size_t i) {
  // The bracket operators are tested first because '(' and '[' are not in the symbol set below;
  // for "operator()(int)" the second '(' is then the one that opens the parameters.
  if (s.substr(i, 2) == "()" || s.substr(i, 2) == "[]") return i + 2;
  while (i < s.size() && std::string_view("<>=!+-*/%^&|~,").find(s[i]) != std::string_view::npos)
    ++i;
  return i;
}

// Returns the index of the '(' that opens the parameter list, or npos.
size_t FindParameterList(std::string_view s) {
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (depth == 0 && c == 'o' && StartsWithWord(s, i, "operator")) {
      size_t j = i + 8;
      while (j < s.size() && s[j] == ' ') ++j;
      const size_t end = SkipOperatorSymbol(s, j);
      if (end < s.size() && s[end] == '(') return end;
      i = end - 1;  // a conversion operator's type reads on as a name
      continue;
    }
    if (c == '<' || c == '[') {
      ++depth;
    } else if (c == '>' || c == ']') {
      if (depth > 0) --depth;
    } else if (c == '(') {
      // A parameter list follows a name or a closing '>' outside all brackets; other parentheses
      // are nested text to step over.
      if (depth == 0 && i > 0 && (IsNameChar(s[i - 1]) || s[i - 1] == '>')) return i;
      ++depth;  // "(anonymous namespace)" and the like
    } else if (c == ')') {
      if (depth > 0) --depth;
    }
  }
  return std::string_view::npos;
}

// Scans from the right, so closing brackets raise the depth and opening ones lower it. Blanks
// inside brackets do not split: "void Foo<A, B>::Bar" gives "Foo<A, B>::Bar".
std::string_view LastToken(std::string_view s) {
  int depth = 0;
  for (size_t i = s.size(); i > 0; --i) {
    const char c = s[i - 1];
    if (c == '>' || c == ')' || c == ']') {
      ++depth;
    } else if (c == '<' || c == '(' || c == '[') {
      if (depth > 0) --depth;
    } else if (c == ' ' && depth == 0) {
      // "operator int" and "operator new" keep their blank.
      const std::string_view before = s.substr(0, i - 1);
      // The size test keeps `i - 9`, where the word would start, from wrapping below zero.
      if (before.size() >= 8 && StartsWithWord(s, i - 9, "operator")) continue;
      return s.substr(i);
    }
  }
  return s;
}

std::string StripTemplateArgs(std::string_view part) {
  // In these names the bracket is part of the name itself; cutting "operator<" at its '<' would
  // lose the symbol.
  if (part.starts_with("operator") || part.starts_with('<') || part.starts_with('('))
    return std::string(part);
  const size_t open = part.find('<');
  return std::string(open == std::string_view::npos ? part : part.substr(0, open));
}

}  // namespace

// "void NS::Box<T>::Put(T) [with T = int]" loses its suffix, then its parameters, then its return
// type, leaving "NS::Box<T>::Put", which gives class "Box" and method "Put". Without a "::" the
// class name is empty.
CallerName ParseCallerName(std::string_view function) {
  if (const size_t with = function.find(" [with "); with != std::string_view::npos)
    function = function.substr(0, with);
  const size_t params = FindParameterList(function);
  const std::string_view qualified = LastToken(function.substr(0, params));

  // Split on "::" outside template arguments and brackets.
  std::string_view previous;
  std::string_view last = qualified;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i + 1 < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<' || c == '(' || c == '[') {
      ++depth;
    } else if ((c == '>' || c == ')' || c == ']') && depth > 0) {
      --depth;
    } else if (depth == 0 && c == ':' && qualified[i + 1] == ':') {
      // Overwritten at each separator, so it ends as the part just before the last one; for a
      // function directly in a namespace that is the namespace.
      previous = qualified.substr(start, i - start);
      start = i + 2;
      last = qualified.substr(start);
      ++i;
    }
  }
  return CallerName{previous.empty() ? std::string() : StripTemplateArgs(previous),
                    StripTemplateArgs(last)};
}

}  // namespace debuger_internal

namespace {

std::mutex& PrintLock() {
  static std::mutex lock;
  return lock;
}

// Hold PrintLock while using the returned reference; OnPrint and SetPrint both do.
Debuger::PrintCallback& PrintSlot() {
  static Debuger::PrintCallback print;
  return print;
}

}  // namespace

Debuger::PrintCallback Debuger::OnPrint() {
  std::lock_guard<std::mutex> g(PrintLock());
  return PrintSlot();
}

void Debuger::SetPrint(PrintCallback print) {
  // Destroying captures can run arbitrary code, and code that came back to OnPrint would block on
  // a lock still held here.
  PrintCallback old;
  {
    std::lock_guard<std::mutex> g(PrintLock());
    old = std::exchange(PrintSlot(), std::move(print));
  }
  // The old callback's captures are released outside the lock.
}

void Debuger::Init(PrintCallback print, int32_t logLevel) {
  SetPrint(std::move(print));
  SetLevel(logLevel);
  // Logged last, so the new callback and level are already in place.
  Info("Debger Init . LogLevel={0}", logLevel);
}

const char* Debuger::LevelName(LogLevel logLevel) noexcept {
  switch (logLevel) {
    case LogLevel::Log:
      return "Log";
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Exception:
      return "Exception";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Notice:
      return "Notice";
  }
  // Reached by a value cast from an integer that matches no level.
  return "";
}

Str Debuger::GetClassMethodDes(int32_t /*layer*/, LogLevel operation, DebugerCaller caller) {
  const auto name =
      debuger_internal::ParseCallerName(caller.function != nullptr ? caller.function : "");
  return Str(FormatOf("{0}_{1}_{2}_{3}--", LevelName(operation), name.className, caller.line,
                      name.methodName));
}

void Debuger::Print(LogLevel logLevel, const Str& msg, int32_t layer, DebugerCaller caller) {
  // There is no default case, so an unknown level is dropped silently; the integer overload below
  // relies on this for its unchecked cast.
  switch (logLevel) {
    case LogLevel::Log:
    case LogLevel::Info:
    case LogLevel::Warning:
    case LogLevel::Exception:
    case LogLevel::Error:
    case LogLevel::Notice:
      Emit(logLevel, layer + 1, msg.view(), caller);
      return;
  }
}

void Debuger::Print(int32_t logLevel, const Str& msg, int32_t layer, DebugerCaller caller) {
  Print(static_cast<LogLevel>(logLevel), msg, layer + 1, caller);
}

bool Debuger::Passes(LogLevel logLevel) noexcept {
  return Enable.load() && static_cast<int32_t>(logLevel) >= level.load();
}

void Debuger::Emit(LogLevel logLevel, int32_t layer, std::string_view msg,
                   const DebugerCaller& caller) {
  if (!Passes(logLevel)) return;
  Str text = EnableStackTrace.load() ? GetClassMethodDes(layer, logLevel, caller) + msg : Str(msg);
  // This is a copy, so the callback may call SetPrint without deadlocking, and one replaced
  // meanwhile can still receive this message.
  const PrintCallback print = OnPrint();
  if (print) {
    print(text);
    if (EnableConsole.load()) Console::WriteLine(text.view());
  } else {
    // With no callback the console is the one destination left, so EnableConsole is not consulted.
    Console::WriteLine(text.view());
  }
}

void Debuger::EmitArg(LogLevel logLevel, const FormatArg& msg, const DebugerCaller& caller) {
  // Emit tests this again; testing here first spares building the text of a message that would be
  // dropped.
  if (!Passes(logLevel)) return;
  Emit(logLevel, 2, msg.Text(), caller);
}

void Debuger::EmitFormat(LogLevel logLevel, const DebugerFormat& format,
                         std::span<const FormatArg> args) {
  if (!Passes(logLevel)) return;
  Emit(logLevel, 2, Format(format.format, args), format.where);
}

}  // namespace CommonLang
