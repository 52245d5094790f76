#pragma once

// Described types and helpers of the binding tests: settings classes for
// the properties. RegisterBindingTestTypes adds the "BindingTest" module
// after the shared test module.

#include <cstdint>
#include <string>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/lang/array.h"
#include "base/tests/support/test_types.h"

namespace BindingTest {

using namespace CommonLang;
using CommonLangTest::Color;
using CommonLangTest::Point;

// The path of a file under the test data folder (the TOLVANE_TESTDATA
// environment variable, else the folder compiled in).
std::string TestData(const std::string& relative);

// Instance fields for Properties::LoadFields.
class Config : public Object {
  CL_REFLECT(Config)
  int32_t count = 0;
  Str name = "none";
  float ratio = 0;
  Color paint = Color::Red;
  Ref<Array<int32_t>> levels;
};

// Static fields (and a constant) for Properties::LoadStaticFields.
class Settings : public Object {
  CL_REFLECT(Settings)
  static int32_t Port;
  static Str Host;
  static float Ratio;
  static bool Verbose;
  static Color Paint;
};

void RegisterBindingTestTypes(TypeRegistry& registry);

}  // namespace BindingTest
