// Battle flow tests run with the program's types registered, so the zone
// mirror can read its scene data.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "zone/zone_types.h"
#include "zone_client/zone_client_types.h"

namespace {

class FlowTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    HalvoCommon::RegisterBattleRulesTypes(registry);
    CommonAIClient::RegisterZoneClientTypes(registry);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FlowTypesEnvironment);

}  // namespace
