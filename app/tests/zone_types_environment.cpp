// The zone's types and the plain zone factory, registered once for every
// test of this program that reads zone data.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"

namespace tolvane {
namespace {

class ZoneTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ZoneTypesEnvironment);

}  // namespace
}  // namespace tolvane
