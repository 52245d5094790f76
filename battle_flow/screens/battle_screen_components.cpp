/*
 * Builds the battle forms in code as trees of object descriptions and registers them, with their
 * component types, under prefab paths. Small helpers turn names and component type strings into UI
 * objects, one function per form assembles the tree, and RegisterBattleScreenComponents hands the
 * finished trees to ResourceManager. The strings are the contract: component types must match the
 * registered names, and child names must match what the screens look up.
 */
#include "battle_flow/screens/battle_screen_components.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "battle_flow/screens/battle_cutscenes_ui.h"
#include "battle_flow/screens/battle_embattle_renderer.h"
#include "battle_flow/screens/item_battle_unit.h"
#include "battle_flow/screens/ui_battle_main.h"
#include "battle_flow/screens/ui_battle_result.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace {

using Platform::Engine::ComponentDescription;
using Platform::Engine::ObjectDescription;

ComponentDescription Component(std::string type, nlohmann::json params = nlohmann::json::object()) {
  ComponentDescription component;
  component.type = std::move(type);
  component.params = std::move(params);
  return component;
}

// `types` takes only components without parameters; one that needs them, such as LangText or
// LuaScript, is appended by the caller afterwards.
ObjectDescription UiObject(std::string name, std::initializer_list<const char*> types,
                           std::vector<ObjectDescription> children = {}) {
  ObjectDescription object;
  object.name = std::move(name);
  object.ui = true;
  for (const char* type : types) object.components.push_back(Component(type));
  object.children = std::move(children);
  return object;
}

ObjectDescription ButtonObject(std::string name, std::vector<ObjectDescription> children = {}) {
  return UiObject(std::move(name), {"Image", "Button"}, std::move(children));
}

// Labels name their font: one left on the text package's default logs an
// error when it starts.
ObjectDescription Label(std::string name) {
  ObjectDescription label = UiObject(std::move(name), {});
  // The doubled braces make a JSON object with one key, {"font": "Demo Sans"}. A single pair of
  // braces would make an array of two strings.
  label.components.push_back(Component("LangText", {{"font", "Demo Sans"}}));
  return label;
}

ObjectDescription Scripted(std::string name, const char* script) {
  ObjectDescription object = UiObject(std::move(name), {});
  object.components.push_back(Component("LuaScript", {{"LuaScriptPath", script}}));
  return object;
}

// Moves the finished tree into shared storage as const, so holders of the pointer share one
// description and cannot alter it through that pointer.
std::shared_ptr<const ObjectDescription> Share(ObjectDescription object) {
  return std::make_shared<const ObjectDescription>(std::move(object));
}

// Every control the display looks up by name.
ObjectDescription BattleMainTemplate() {
  ObjectDescription root = UiObject("UI_BattleMain", {"UI_BattleMain"});
  root.components.push_back(Component("LuaScript", {{"LuaScriptPath", "UI/Battle/UI_BattleMain"}}));
  // lampTrans must stay the last entry, because the line after the list switches off whatever
  // children.back() is. A control added behind it would start hidden in its place, and the lamp
  // group would start visible.
  root.children = {
      Scripted("battleTitle", "UI/Battle/BattleTitle"),
      ButtonObject("_timeBtn", {Label("_timeTitleText"), Label("_timeTitleText2"), Label("_timeValueText")}),
      ButtonObject("_timeBtn_Guide", {Label("_timeBtn_Txt")}),
      ButtonObject("_speedBtn", {Label("_speedBtnText")}),
      ButtonObject("_restrainBtn"),
      ButtonObject("_pauseBtn"),
      ButtonObject("_backBtn"),
      ButtonObject("_pausePanelBtn"),
      ButtonObject("_exitBtn"),
      ButtonObject("_continueBtn"),
      UiObject("homeKillCountTrans", {}, {Label("homeKillCountTxt")}),
      Label("homePassText"),
      UiObject("lampTrans", {}, {UiObject("lampParent", {}), UiObject("lampSkillMask", {"Image"}), Label("timeTxt_lamp")}),
  };
  // The lamp group shows only once a lamp effect is made.
  root.children.back().active = false;
  return root;
}

ObjectDescription BattleResultTemplate() {
  ObjectDescription root = UiObject("UI_BattleResult", {"UI_BattleResult"});
  root.components.push_back(Component("LuaScript", {{"LuaScriptPath", "UI/Battle/UI_BattleResult"}}));
  return root;
}

ObjectDescription BattleUnitTemplate() {
  // Item_BattleUnit finds these four children by name and component type. Renaming one, or giving
  // it another component, leaves that handle empty.
  return UiObject("Item_BattleUnit", {"Item_BattleUnit"},
                  {UiObject("IconImg", {"Image"}), Label("NameText"), UiObject("HPSlider", {"Slider"}),
                   UiObject("MPSlider", {"Slider"})});
}

ObjectDescription EmbattleRendererTemplate() {
  // The script and the renderer share the root because BindScript looks for LuaScript on the
  // renderer's own object.
  ObjectDescription root = UiObject("BattleEmbattleRenderer", {});
  root.components.push_back(Component("LuaScript", {{"LuaScriptPath", "UI/Battle/BattleEmbattleRenderer"}}));
  root.components.push_back(Component("BattleEmbattleRenderer"));
  return root;
}

ObjectDescription CutscenesTemplate() {
  // Image belongs on the root too: the cut-scene's Awake takes it from its own object, not from a
  // child.
  ObjectDescription root = UiObject("CutscenesUI", {"Image", "BattleCutscenesUI"});
  root.sizeDelta = {1080, 1920};
  return root;
}

}  // namespace

// Types and templates belong together: a template names its components only by string, so each
// type used here needs its registration before an object is built from the template.
void RegisterBattleScreenComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<UI_BattleMain>();
  registry.RegisterOnce<UI_BattleResult>();
  registry.RegisterOnce<Item_BattleUnit>();
  registry.RegisterOnce<BattleEmbattleRenderer>();
  registry.RegisterOnce<BattleCutscenesUI>();
  ResourceManager::SetCodeTemplate("Prefabs/UI/Battle/UI_BattleMain", Share(BattleMainTemplate()));
  ResourceManager::SetCodeTemplate("Prefabs/UI/Battle/UI_BattleResult", Share(BattleResultTemplate()));
  ResourceManager::SetCodeTemplate("Prefabs/UI/Battle/Item_BattleUnit", Share(BattleUnitTemplate()));
  // These two paths come from the classes' constants; BattleCutscenesUI::Instance loads by the
  // same constant, so key and request cannot drift apart.
  ResourceManager::SetCodeTemplate(BattleEmbattleRenderer::TemplatePath, Share(EmbattleRendererTemplate()));
  ResourceManager::SetCodeTemplate(BattleCutscenesUI::TemplatePath, Share(CutscenesTemplate()));
}
