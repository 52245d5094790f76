#include "app/cli/self_check.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "base/lang/composite_format.h"
#include "base/lang/str.h"

namespace tolvane {
namespace {

using namespace CommonLang;

struct Check {
  const char* name;
  std::function<std::string()> run;  // returns the observed result
  std::string expected;
};

std::vector<Check> AllChecks() {
  return {
      {"format.composite", [] { return Format("{0}-{1:X8}-{2:F2}", {7, -1, 2.5}); },
       "7-FFFFFFFF-2.50"},
      {"str.utf16_length", [] { return std::to_string(Str("h\xC3\xA9\xF0\x9F\x98\x80").Length()); },
       "4"},
  };
}

}  // namespace

int RunSelfCheck(CommandOutput& out) {
  int failures = 0;
  auto& results = out.Json()["checks"] = nlohmann::json::array();
  for (const auto& check : AllChecks()) {
    std::string got;
    try {
      got = check.run();
    } catch (const std::exception& e) {
      got = std::string("error: ") + e.what();
    }
    const bool ok = got == check.expected;
    if (!ok) ++failures;
    out.Line(fmt::format("{:<28} {}  {}", check.name, ok ? "ok  " : "FAIL", got));
    results.push_back({{"name", check.name}, {"ok", ok}, {"result", got}, {"expected", check.expected}});
  }
  out.Json()["failures"] = failures;
  out.Line(fmt::format("{} checks, {} failed", results.size(), failures));
  return failures;
}

}  // namespace tolvane
