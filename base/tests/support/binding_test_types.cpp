#include "base/tests/support/binding_test_types.h"

#include <cstdlib>

namespace BindingTest {

std::string TestData(const std::string& relative) {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::string(env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA) + "/" + relative;
}

int32_t Settings::Port = 80;
Str Settings::Host = "localhost";
float Settings::Ratio = 1;
bool Settings::Verbose = false;
Color Settings::Paint = Color::Red;

CL_TYPE(Config, "BindingTest.Config") { CL_FIELDS(t, count, name, ratio, paint, levels); }

CL_TYPE(Settings, "BindingTest.Settings") {
  t.StaticField("Port", &Settings::Port);
  t.StaticField("Host", &Settings::Host);
  t.StaticField("Ratio", &Settings::Ratio);
  t.StaticField("Verbose", &Settings::Verbose);
  t.StaticField("Paint", &Settings::Paint);
  t.Const("Limit", int32_t{99});
}

void RegisterBindingTestTypes(TypeRegistry& registry) {
  CommonLangTest::RegisterTestTypes(registry);
  registry.AddModule("BindingTest").Add<Config, Settings>();
}

}  // namespace BindingTest
