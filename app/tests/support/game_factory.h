#pragma once

// The battle suites of this program run with the battle classes registered
// and the game's zone factory installed; the program's other tests expect
// the engine's own factory back afterwards.

#include "app/cli/battle_run.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"

namespace tolvane::testing {

inline void InstallGameFactory() {
  RegisterBattleTypes();
  CommonAI::Zone::TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
}

inline void RestoreEngineFactory() {
  using namespace CommonAI::Zone::Instance;
  CommonAI::Zone::TemplateManager::setFactory(InstanceZoneFactory::Create<SimpleInstanceZoneFactory>());
}

}  // namespace tolvane::testing
