// Registers the described types once per test process.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"

namespace {

class ZoneTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CommonLang::RegisterCommonLangTypes(CommonLang::TypeRegistry::Global());
    CommonAI::RegisterZoneTypes(CommonLang::TypeRegistry::Global());
    // Installing the engine's factory registers the message type ids that
    // binary forms carry.
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ZoneTypesEnvironment);

}  // namespace
