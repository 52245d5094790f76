#pragma once

// BlankLogger: a logger that prints nothing, for callers that must hold one.

#include "base/log/logger.h"

namespace CommonLang {

class BlankLogger : public Logger {
 public:
  BlankLogger() = default;

  using Logger::Print;
  void Print(std::string_view /*text*/) override {}
};

}  // namespace CommonLang
