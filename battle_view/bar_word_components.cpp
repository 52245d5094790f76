/*
 * Registers the components of unit bars, buff icons and fly words, and builds object descriptions
 * in code for the buff icon and the unit bar. Small helpers fill in the nodes, and each finished
 * child is moved into its parent. The icon template goes to the resource manager under its prefab
 * path, while the bar description is returned by value for callers to place in their own
 * templates.
 */
#include "battle_view/bar_word_components.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "battle_flow/battle_main.h"
#include "battle_view/fly_word_object.h"
#include "battle_view/fly_words.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace {

// Without a second argument, enabled stays unset and the description says nothing about the
// component's state. The icon parts pass false to begin switched off.
Platform::Engine::ComponentDescription Component(const char* type, std::optional<bool> enabled = std::nullopt) {
  Platform::Engine::ComponentDescription component;
  component.type = type;
  component.enabled = enabled;
  return component;
}

// An icon: its picture, the life mask over it and the overlay digits; the
// picture, mask and digits stay off until the icon is set.
std::shared_ptr<const Platform::Engine::ObjectDescription> BuffIconStateTemplate() {
  Platform::Engine::ObjectDescription icon;
  icon.name = "BuffIconState";
  icon.ui = true;
  icon.sizeDelta = {48, 48};
  icon.components.push_back(Component("Image", false));
  icon.components.push_back(Component("UI_BuffState"));

  Platform::Engine::ObjectDescription mask;
  mask.name = "maskImg";
  mask.ui = true;
  mask.sizeDelta = {48, 48};
  mask.components.push_back(Component("Image", false));
  icon.children.push_back(std::move(mask));

  Platform::Engine::ObjectDescription overlay;
  overlay.name = "OverlayText";
  overlay.ui = true;
  overlay.sizeDelta = {48, 20};
  overlay.anchoredPosition = Platform::Engine::Vector2{12, -14};
  overlay.components.push_back(Component("LangText", false));
  icon.children.push_back(std::move(overlay));
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(icon));
}

// Builds an interface node whose components carry no enabled state. Nodes that need one, such as
// the icon's parts, use Component directly.
Platform::Engine::ObjectDescription UiNode(const char* name, Platform::Engine::Vector2 size,
                                           std::initializer_list<const char*> components = {}) {
  Platform::Engine::ObjectDescription node;
  node.name = name;
  node.ui = true;
  node.sizeDelta = size;
  for (const char* type : components) node.components.push_back(Component(type));
  return node;
}

}  // namespace

Platform::Engine::ObjectDescription UnitHPSPDescription() {
  Platform::Engine::ObjectDescription bar = UiNode("PanelProgress", {144, 40}, {"UI_UnitHP_SP"});

  Platform::Engine::ObjectDescription hp = UiNode("SliderHP", {100, 12}, {"Slider"});
  hp.children.push_back(UiNode("FillArea", {100, 12}));
  hp.children.push_back(UiNode("Image", {100, 12}, {"Image"}));
  // A node must be complete before it is moved into its parent; changes made to hp after this line
  // would not reach the bar.
  bar.children.push_back(std::move(hp));

  Platform::Engine::ObjectDescription sp = UiNode("SliderSP", {100, 6}, {"Slider"});
  sp.anchoredPosition = Platform::Engine::Vector2{0, -10};
  bar.children.push_back(std::move(sp));

  Platform::Engine::ObjectDescription cd = UiNode("SliderCD", {100, 6}, {"Slider"});
  cd.children.push_back(UiNode("Background", {100, 6}, {"Image"}));
  // Spelled with a space here and without one under SliderHP. The bar finds its parts by name, so
  // both spellings have to stay.
  cd.children.push_back(UiNode("Fill Area", {96, 6}));
  bar.children.push_back(std::move(cd));

  Platform::Engine::ObjectDescription race = UiNode("RaceImg", {20, 20}, {"Image"});
  // With centred pivots the 20 wide picture spans -72 to -52: it begins at the left edge of the
  // 144 wide bar and ends 2 short of the slider, which starts at -50.
  race.anchoredPosition = Platform::Engine::Vector2{-62, 0};
  bar.children.push_back(std::move(race));

  // Not built with UiNode, because that would mark it as an interface node and give it a size; the
  // glow is drawn by a SpriteRenderer.
  Platform::Engine::ObjectDescription glow;
  glow.name = "SkillEnergyBar";
  glow.components.push_back(Component("SpriteRenderer"));
  glow.components.push_back(Component("ParticelsOrderSet"));
  bar.children.push_back(std::move(glow));

  Platform::Engine::ObjectDescription buffs = UiNode("PanelBuffIcon", {144, 0});
  buffs.anchoredPosition = Platform::Engine::Vector2{0, 30};
  bar.children.push_back(std::move(buffs));
  return bar;
}

void RegisterBarWordComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<UI_UnitHP_SP>();
  registry.RegisterOnce<UI_BuffState>();
  registry.RegisterOnce<FlyWords>();
  registry.RegisterOnce<FlyWordObject>();
  registry.RegisterOnce<FlyBaseTextWord>();
  registry.RegisterOnce<FlyUDTextWord>();
  registry.RegisterOnce<RenderUnitHPMP>();
  registry.RegisterOnce<RenderUnitName>();
  ResourceManager::SetCodeTemplate(std::string(kBuffIconStatePrefab), BuffIconStateTemplate());
  // Sets a static hook on the host, so it holds for all battles and not for one view; registering
  // again assigns the same function.
  BattleMain::LoadAllSpriteAssets = &FlyWords::LoadAllSpriteAssets;
}
