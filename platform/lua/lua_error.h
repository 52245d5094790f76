#pragma once

// LuaError: a failure inside a script, or a use of a script state that is
// no longer there. The message is the script's own error text; the
// traceback is the script stack at the point of failure (empty when the
// failure was not raised by running code, e.g. a syntax error).

#include <string>

#include "base/lang/exceptions.h"

namespace Platform::Lua {

class LuaError : public CommonLang::Exception {
 public:
  explicit LuaError(std::string message, std::string traceback = {})
      : CommonLang::Exception(std::move(message)), mTraceback(std::move(traceback)) {}
  const std::string& Traceback() const noexcept { return mTraceback; }
  const char* KindName() const noexcept override { return "LuaError"; }

 private:
  std::string mTraceback;
};

}  // namespace Platform::Lua
