#include "battle_view/render_spell_components.h"

#include <functional>
#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_view/map_render_spell.h"
#include "battle_view/normal_render_spell.h"
#include "platform/engine/component_registry.h"

namespace {

// The host's view warm-up with the formation spells' pool chained after
// whatever was installed before; a named type so a second registration
// finds it and does not chain again.
struct PreloadRenderSpells {
  std::function<void()> previous;
  void operator()() const {
    if (previous) previous();
    NormalRenderSpell::Preload();
  }
};

}  // namespace

void RegisterRenderSpellComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<MapRenderSpell>();
  registry.RegisterOnce<NormalRenderSpell>();
  if (BattleMain::PreloadViews.target<PreloadRenderSpells>() == nullptr)
    BattleMain::PreloadViews = PreloadRenderSpells{std::move(BattleMain::PreloadViews)};
}
