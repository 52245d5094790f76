// Parses arbitrary text as a properties file and copies the entries into
// the fields of a settings record, the statics of a settings class and
// back out.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/binding/properties.h"
#include "base/lang/utf.h"
#include "fuzz/binding_types.h"
#include "fuzz/fuzz_support.h"

using CommonLang::Properties;
using CommonLang::Str;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallBindingTestTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Str text = tolvane_fuzz::AsText(data, size);
  const tolvane_fuzz::HeapGrowth growth;
  Properties props;
  props.ParseText(text, "=");
  growth.Check("parse", size);
  Properties colons;
  colons.ParseText(text, "::");
  try {
    BindingTest::Config config;
    props.LoadFields(config);
    props.SaveFields(config);
    props.LoadStaticFields(BindingTest::Settings::StaticType());
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("fields", e);
  }
  Properties again;
  again.ParseText(props.ToParseString("="), "=");
  (void)props.SubProperties("a");
  return 0;
}
