// Every battle test runs with the program's types registered and the
// game's zone factory installed, as the client does before it loads
// templates.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/zone_types.h"

namespace {

class BattleTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    HalvoCommon::RegisterBattleRulesTypes(registry);
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BattleTypesEnvironment);

}  // namespace
