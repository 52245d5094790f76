#pragma once

// A console that drops every line: suites that load data on purpose
// broken keep the loaders' reports out of the test output.

#include <string_view>

#include "base/lang/console.h"

namespace tolvane::testing {

class QuietSink : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

}  // namespace tolvane::testing
