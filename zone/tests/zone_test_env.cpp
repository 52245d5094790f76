// Registers the described types once per test process.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "zone/zone_types.h"

namespace {

class ZoneTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CommonLang::RegisterCommonLangTypes(CommonLang::TypeRegistry::Global());
    CommonAI::RegisterZoneTypes(CommonLang::TypeRegistry::Global());
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ZoneTypesEnvironment);

}  // namespace
