/*
 * Puts four account component types into the engine's registry by calling the RegisterType of each
 * with the same registry.
 */
#include "account/account_components.h"

#include "account/damage_stage.h"
#include "account/data_main.h"
#include "account/game_data_mgr.h"
#include "account/local_data_manager.h"

void RegisterAccountComponents(Platform::Engine::ComponentRegistry& registry) {
  DataMain::RegisterType(registry);
  GameDataMgr::RegisterType(registry);
  LocalDataManager::RegisterType(registry);
  DamageStage::RegisterType(registry);
}
