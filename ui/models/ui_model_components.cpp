/*
 * Passes one registry to the RegisterType of each of the three components in turn, so callers need
 * a single call.
 */
#include "ui/models/ui_model_components.h"

#include "ui/models/effect_render_manager.h"
#include "ui/models/role_model_manager.h"
#include "ui/models/stage_map_helper.h"

void RegisterUiModelComponents(Platform::Engine::ComponentRegistry& registry) {
  RoleModelManager::RegisterType(registry);
  EffectRenderManager::RegisterType(registry);
  StageMapHelper::RegisterType(registry);
}
