// Builds the value-model tree of whatever record arbitrary XML binds to,
// lists and compares it, and balances the record against a new one of its
// class and against its own deep copy, as the editor's table tools do.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/binding/reflection_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/uml_document.h"
#include "base/binding/uml_utils.h"
#include "base/binding/xml_util.h"
#include "base/tests/support/binding_test_types.h"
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
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  BindingTest::RegisterBindingTestTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ref<XmlDocument> doc;
  try {
    doc = XmlUtil::LoadXML(std::span<const uint8_t>(data, size));
  } catch (const CommonLang::XmlException&) {
    return 0;
  }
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
  try {
    Tree(fresh);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("tree", e);
  }
  return 0;
}
