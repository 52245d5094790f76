// The typed config binder over any text, as a downloaded table bundle may
// hold it. The first line names the row type ("ConstantConfig" for the
// Constant table; a name that is no table still picks one); the rest is
// the table's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/log/debuger.h"
#include "config/config_binder.h"
#include "config/config_tables.h"
#include "config/constant_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CommonLang::Debuger::Enable = false;  // the skipped-member lines would drown the run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, newline);
  const std::string_view text = input.substr(newline + 1);
  ConfigBindOptions options;
  options.maxDepth = 16;
  if (name == "ConstantConfig") {
    ConstantConfig constant;
    const ConfigBindResult result = BindConfigObject("Constant", text, constant, options);
    if (!result.ok && result.error.empty()) std::abort();
    return 0;
  }
  const auto tables = ConfigRowTables();
  const ConfigTypeInfo* type = FindConfigRowType(name);
  if (type == nullptr) {
    std::size_t sum = 0;
    for (char c : name) sum += static_cast<unsigned char>(c);
    type = tables[sum % tables.size()].type;
  }
  std::vector<std::shared_ptr<void>> rows;
  const ConfigBindResult result = BindConfigRows(name, *type, text, rows, options);
  // A sound bind keeps every row it counted; a failed one keeps none.
  if (result.ok ? rows.size() != static_cast<std::size_t>(result.rows) : (!rows.empty() || result.error.empty()))
    std::abort();
  return 0;
}
