// Parses arbitrary bytes as XML and binds the document through the type
// registry (the zone's templates and records, the binding test types),
// the way template and editor files are read. A value that reads is
// written back and read again until its text settles: a null record item
// reads back as a new instance and an untyped item takes the type of the
// one before, so the first writing may change once, never a second time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/binding/xml_util.h"
#include "fuzz/binding_types.h"
#include "fuzz/fuzz_support.h"
#include "zone/zone_types.h"

using CommonLang::Dyn;
using CommonLang::Ref;
using CommonLang::XmlDocument;
using CommonLang::XmlUtil;

namespace {

const XmlUtil::ErrorHandler kCheck = [](const std::exception& e) {
  tolvane_fuzz::CheckRefusal("read", e);
};

// The text of the value's document; empty when the writer refuses it.
std::string Written(const Dyn& value) {
  try {
    return XmlUtil::ToString(*XmlUtil::ObjectToXml(value));
  } catch (const std::exception& e) {
    // A read value may hold what the writer cannot give a type (a null
    // item of an untyped list).
    tolvane_fuzz::CheckRefusal("write", e);
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  CommonAI::RegisterZoneTypes(tolvane_fuzz::InstallBindingTestTypes());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tolvane_fuzz::HeapGrowth growth;
  const Ref<XmlDocument> doc = tolvane_fuzz::ParsedXml(data, size);
  if (doc == nullptr) return 0;
  const Dyn value = XmlUtil::XmlToObject(doc, kCheck);
  growth.Check("read", size);
  if (value.IsNull() || value.ObjectRef() == nullptr) return 0;
  std::string text = Written(value);
  if (text.empty()) return 0;
  for (int round = 0;; ++round) {
    const Dyn again = XmlUtil::XmlToObject(XmlUtil::FromString(text), kCheck);
    if (again.IsNull()) tolvane_fuzz::Fail("written text reads as null", text);
    std::string next = Written(again);
    if (next == text) return 0;
    if (round == 1) tolvane_fuzz::Fail("writing does not settle", text + "\n----\n" + next);
    text = std::move(next);
  }
}
