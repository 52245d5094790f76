#include "battle_view/audio_feature_components.h"

#include "battle_view/battle_audio_comp.h"
#include "battle_view/panel_feature_skill.h"
#include "battle_view/panel_feature_unit.h"
#include "platform/engine/component_registry.h"

void RegisterAudioFeatureComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BattleAudioComp>();
  registry.RegisterOnce<PanelFeatureSkill>();
  registry.RegisterOnce<PanelFeatureUnit>();
}
