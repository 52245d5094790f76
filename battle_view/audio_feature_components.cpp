/*
 * Makes the battle sound component and the two feature panels known to the engine, and supplies
 * the panels' objects from JSON held in the code. Each template is parsed at registration and
 * stored under its panel's Path, the key used to load it.
 */
#include "battle_view/audio_feature_components.h"

#include <memory>
#include <string>

#include "battle_view/battle_audio_comp.h"
#include "battle_view/panel_feature_skill.h"
#include "battle_view/panel_feature_unit.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace {

// The skill panel: its script draws it.
constexpr const char* kPanelFeatureSkillTemplate = R"({
  "name": "PanelFeatureSkill",
  "ui": true,
  "components": [
    {"type": "LuaScript", "params": {"LuaScriptPath": "UI/Battle/PanelFeatureSkill"}},
    {"type": "PanelFeatureSkill"}
  ]
})";

// The unit cut-in: one animation played through, the portrait on "bian/tu".
constexpr const char* kPanelFeatureUnitTemplate = R"({
  "name": "BigSkill_Astral_1",
  "components": [
    {"type": "Animator", "params": {"states": [{"name": "BigSkill_Astral_1_Anim", "length": 1.5}]}},
    {"type": "PanelFeatureUnit"}
  ],
  "children": [
    {"name": "bian", "children": [
      {"name": "tu", "ui": true, "components": [{"type": "Image"}]}
    ]}
  ]
})";

// The parsed description is shared and const, so the objects made from it cannot alter the
// template. Parsing happens here, before any panel is asked for.
void ServeTemplate(std::string_view path, const char* text) {
  ResourceManager::SetCodeTemplate(std::string(path),
                                   std::make_shared<const Platform::Engine::ObjectDescription>(
                                       Platform::Engine::ParseObjectTemplate(text)));
}

}  // namespace

// The type strings in the JSON have to match the names under which these components are
// registered. A repeated call sets both templates again.
void RegisterAudioFeatureComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BattleAudioComp>();
  registry.RegisterOnce<PanelFeatureSkill>();
  registry.RegisterOnce<PanelFeatureUnit>();
  ServeTemplate(PanelFeatureSkill::Path, kPanelFeatureSkillTemplate);
  ServeTemplate(PanelFeatureUnit::Path, kPanelFeatureUnitTemplate);
}
