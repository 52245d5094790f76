#pragma once

// The fuzz targets of the generic formats bind to the base library's types
// and the binding tests' own.

#include "base/binding/type_registry.h"
#include "base/tests/support/binding_test_types.h"

namespace tolvane_fuzz {

inline CommonLang::TypeRegistry& InstallBindingTestTypes() {
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  BindingTest::RegisterBindingTestTypes(registry);
  return registry;
}

}  // namespace tolvane_fuzz
