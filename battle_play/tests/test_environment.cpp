// Battle play tests run with the program's types registered and a game
// factory whose battle scenes are scripted test scenes.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace {

class PlayTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    HalvoCommon::RegisterBattleStackTypes(CommonLang::TypeRegistry::Global());
    CommonAI::Zone::TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::Testing::PlayTestFactory>());
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PlayTypesEnvironment);

}  // namespace
