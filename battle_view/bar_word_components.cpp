#include "battle_view/bar_word_components.h"

#include "battle_view/fly_word_object.h"
#include "battle_view/fly_words.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "platform/engine/component_registry.h"

void RegisterBarWordComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<UI_UnitHP_SP>();
  registry.RegisterOnce<UI_BuffState>();
  registry.RegisterOnce<FlyWords>();
  registry.RegisterOnce<FlyWordObject>();
}
