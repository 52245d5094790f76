#pragma once

// Splitting of compiler function names into the class and method parts of
// Debuger's caller description. Exposed for tests.

#include <string>
#include <string_view>

namespace CommonLang::debuger_internal {

struct CallerName {
  std::string className;  // innermost enclosing scope; empty for a bare name
  std::string methodName;
};

// Splits a function name as std::source_location or __builtin_FUNCTION
// gives it ("static void N::GameApp::Start(int) const", "N::A::B()::<lambda()>",
// "Start") into "GameApp" and "Start". Template arguments are dropped from
// both parts. Never reads past `function`.
CallerName ParseCallerName(std::string_view function);

}  // namespace CommonLang::debuger_internal
