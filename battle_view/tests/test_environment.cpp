// The wrapper tests run with the program's types registered and the client
// mirror's creators installed.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_play/client_editor_mgr.h"
#include "zone/data/template_manager.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone_client/layer/client_mirror.h"

namespace {

class WrapperTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    HalvoCommon::RegisterBattleStackTypes(CommonLang::TypeRegistry::Global());
    CommonAI::Zone::TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
    CommonAIClient::InstallClientMirror();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WrapperTypesEnvironment);

}  // namespace
