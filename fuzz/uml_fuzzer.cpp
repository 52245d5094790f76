// Builds the value-model tree of whatever record arbitrary XML binds to,
// lists and compares it, and balances the record against a new one of its
// class and against its own deep copy, as the editor's table tools do.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/binding/reflection_util.h"
#include "base/binding/uml_document.h"
#include "base/binding/uml_utils.h"
#include "base/binding/xml_util.h"
#include "fuzz/binding_types.h"
#include "fuzz/fuzz_support.h"
#include "zone/zone_types.h"

using CommonLang::Dyn;
using CommonLang::Ref;
using CommonLang::UmlDocument;
using CommonLang::UmlUtils;
using CommonLang::XmlDocument;
using CommonLang::XmlUtil;

namespace {

const XmlUtil::ErrorHandler kCheck = [](const std::exception& e) {
  tolvane_fuzz::CheckRefusal("read", e);
};

void Tree(const Dyn& value) {
  const UmlDocument doc(value);
  const auto listed = UmlUtils::ListElements(doc);
  if (!UmlUtils::StructEquals(*listed, *listed)) tolvane_fuzz::Fail("uml", "tree unlike itself");
}

// Array slots the document's "ranges" ask for. The binding lets a read
// ask for up to 65535 slots beyond the items given; the tree and the
// balancer then work on every slot, linearly but slowly in this build,
// so such documents are left to the binding's own fuzzer.
int64_t AskedSlots(const XmlDocument& doc) {
  int64_t total = 0;
  for (const pugi::xpath_node& e : doc.select_nodes("//*[@ranges]")) {
    int64_t slots = 1;
    for (const char* p = e.node().attribute("ranges").value(); *p != '\0';) {
      char* end = nullptr;
      const long long n = std::strtoll(p, &end, 10);
      if (end == p) break;
      slots = std::min<int64_t>(slots * std::clamp<long long>(n, 0, 1 << 20), int64_t{1} << 40);
      p = *end == ',' ? end + 1 : end;
    }
    total = std::min<int64_t>(total + slots, int64_t{1} << 40);
  }
  return total;
}

void Balance(const Dyn& a, const Dyn& b) {
  try {
    UmlUtils::StructEquationBalancer(a, b);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("balance", e);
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
  if (AskedSlots(*doc) > 1024 + 16 * static_cast<int64_t>(size)) return 0;
  const Dyn value = XmlUtil::XmlToObject(doc, kCheck);
  if (value.IsNull() || value.ObjectRef() == nullptr) return 0;
  try {
    Tree(value);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("tree", e);
    return 0;
  }
  Dyn copy;
  try {
    copy = XmlUtil::CloneObject(value);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("copy", e);
  }
  if (!copy.IsNull()) Balance(value, copy);
  Dyn fresh;
  try {
    fresh = CommonLang::ReflectionUtil::CreateInstance(value.Type());
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("create", e);
    return 0;
  }
  Balance(fresh, value);
  growth.Check("balance", size);
  try {
    Tree(fresh);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("tree", e);
  }
  return 0;
}
