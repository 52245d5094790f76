// Splits arbitrary text into a CSV grid and loads it as records of the
// binding test types (every member kind a cell can fill), as a list and as
// a map keyed by a column.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/binding/csv_parser.h"
#include "base/binding/csv_table.h"
#include "base/lang/utf.h"
#include "fuzz/binding_types.h"
#include "fuzz/fuzz_support.h"

using CommonLang::CsvParser;
using CommonLang::Str;

namespace {

template <class F>
void Checked(const char* what, F&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal(what, e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallBindingTestTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Files reach the parser as text with malformed UTF-8 replaced.
  const Str text = tolvane_fuzz::AsText(data, size);

  const tolvane_fuzz::HeapGrowth growth;
  CommonLang::CsvTable table;
  table.LoadFromText(text);
  growth.Check("table", size);
  for (int32_t r = -1; r <= table.MaxRow && r < 64; ++r) {
    volatile int32_t n = table.GetColumnCount(r);
    (void)n;
    (void)table.GetCell(0, r);
    (void)table.IsEmptyRow(r);
  }

  using BindingTest::CsvRecord;
  using BindingTest::Holder;
  Checked("list", [&] {
    const auto list = CsvParser::LoadCSVObjectList<CsvRecord>(text, 0, 0, u';', u'|');
    growth.Check("list", size);
  });
  Checked("map", [&] {
    const auto map = CsvParser::LoadCSVObjectMap<int32_t, CsvRecord>(text, "id", 0, 0, u';', u'|');
    growth.Check("map", size);
  });
  Checked("moved header", [&] {
    const auto list = CsvParser::LoadCSVObjectList<Holder>(text, 1, 1, u',', u'|');
    growth.Check("moved header", size);
  });
  return 0;
}
