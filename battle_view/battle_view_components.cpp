#include "battle_view/battle_view_components.h"

#include <memory>

#include "battle_flow/screens/battle_screen_components.h"
#include "battle_view/audio_feature_components.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/battle_map_components.h"
#include "battle_view/effect_pool_components.h"
#include "battle_view/render_spell_components.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/view_host_components.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace {

constexpr const char* kGameBattlePath = "Prefabs/Battle/GameBattle";

// The battle host's scene: the map battles' root, the shown battles' root
// (its canvas size is the battle screen's), the hidden battles' root and
// the battle camera.
constexpr const char* kGameBattleTemplate = R"({
  "name": "GameBattle",
  "children": [
    {"name": "MapRoot"},
    {"name": "BattleRoot", "ui": true, "sizeDelta": [1080, 1920]},
    {"name": "BattleBack"},
    {"name": "BattleCamera", "components": [{"type": "Engine.Camera"}]}
  ]
})";

}  // namespace

void RegisterBattleViewComponents(Platform::Engine::ComponentRegistry& registry) {
  ResourceManager::SetCodeTemplate(kGameBattlePath, std::make_shared<const Platform::Engine::ObjectDescription>(
                                                        Platform::Engine::ParseObjectTemplate(kGameBattleTemplate)));
  // The units' kinds derive from the view host's render base.
  RegisterViewHostComponents(registry);
  RegisterRenderUnitComponents(registry);
  RegisterRenderSpellComponents(registry);
  RegisterEffectPoolComponents(registry);
  RegisterBattleMapComponents(registry);
  RegisterBarWordComponents(registry);
  RegisterAudioFeatureComponents(registry);
  RegisterBattleScreenComponents(registry);
}
