#pragma once

// The fuzz targets that decode what the battle client reads see every
// module's types and the game's zone factory, as the client does.

#include "base/binding/type_registry.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/zone_types.h"

namespace tolvane_fuzz {

inline void InstallGameTypes() {
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  HalvoCommon::RegisterBattleRulesTypes(registry);
  HalvoCommon::RegisterBattlePlayTypes(registry);
  CommonAI::Zone::TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
}

}  // namespace tolvane_fuzz
