/*
 * Sets up what the battle host needs to make render units. It registers the components, stores an
 * object template built in code under RenderUnitPath and installs the maker for feature
 * backgrounds. RegisterRenderUnitComponents therefore has to run before a unit is made from that
 * path or MakeFeatureBgAnimation is called.
 */
#include "battle_view/render_unit_components.h"

#include <memory>
#include <string>
#include <utility>

#include "anim/skeleton/actor_bone_effect.h"
#include "battle_flow/battle_main.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/map_render_unit.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"

namespace {

// Builds one named node without children. A component is given by its type name; null leaves a
// plain node.
Platform::Engine::ObjectDescription Node(std::string name, const char* component = nullptr) {
  Platform::Engine::ObjectDescription node;
  node.name = std::move(name);
  if (component != nullptr) {
    Platform::Engine::ComponentDescription description;
    description.type = component;
    node.components.push_back(std::move(description));
  }
  return node;
}

// The unit object both views make their render units from; the view adds
// the kind's component to the root.
std::shared_ptr<const Platform::Engine::ObjectDescription> UnitTemplate() {
  Platform::Engine::ObjectDescription root = Node("MapRenderUnit");
  Platform::Engine::ObjectDescription panel = Node("PanelUI", "Canvas");
  // A world-space canvas: its bar's 144 units are a fifth of a unit's
  // width in the battle's world, as the unit prefab scales it.
  panel.scale = {0.0015f, 0.0015f, 0.0015f};
  panel.children.push_back(UnitHPSPDescription());
  panel.children.push_back(Node("FloatText"));
  // The panel is moved in once its own children are complete; a change to `panel` after this line
  // would not reach the template.
  root.children.push_back(std::move(panel));
  root.children.push_back(Node("Animation"));
  // Shared as const, so one description can serve many units without any of them altering it.
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(root));
}

}  // namespace

void RegisterRenderUnitComponents(Platform::Engine::ComponentRegistry& registry) {
  RegisterBoneFollowerComponents(registry);
  registry.RegisterOnce<MapRenderUnit>();
  registry.RegisterOnce<NormalRenderUnit>();
  ResourceManager::SetCodeTemplate(NormalBattleObject::RenderUnitPath, UnitTemplate());
  BattleMain::MakeFeatureBgAnimation = [](const std::string& fileName, IBattleView* view,
                                          Platform::Engine::Transform* parent) -> BattleMain::FeatureBgAnimationRef {
    // The cast gives null when the view is not a BaseBattleObject, and that null is passed on as
    // the view.
    auto animation = MakeAnimatorAnimation(fileName, dynamic_cast<BaseBattleObject*>(view), parent);
    // A failed make is handed to the caller as null, before the sorting order would touch it.
    if (animation == nullptr) return nullptr;
    animation->SetSortingOrder(IBattleView::Order_BigSkill_BG);
    return animation;
  };
}
