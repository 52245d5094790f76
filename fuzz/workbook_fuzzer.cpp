// Reads arbitrary bytes as a workbook's XML form.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/binding/work_book.h"
#include "base/binding/xml_util.h"
#include "fuzz/fuzz_support.h"

using CommonLang::Ref;
using CommonLang::WorkBook;
using CommonLang::XmlUtil;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Taken before the parse, so that the growth checked below covers both the document and the
  // workbook built from it.
  const tolvane_fuzz::HeapGrowth growth;
  try {
    const auto doc = XmlUtil::LoadXML(std::span<const uint8_t>(data, size));
    const Ref<WorkBook> book = WorkBook::LoadFromXML(*doc);
    growth.Check("workbook", size);
    // The volatile sum keeps the walk over the sheets and rows from being optimised away, so a
    // broken row or cell list is really touched.
    volatile size_t cells = 0;
    for (const auto& sheet : *book->Sheets)
      for (const auto& row : *sheet->Rows) cells = cells + static_cast<size_t>(row->Cells->Count());
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("workbook", e);
  }
  return 0;
}
