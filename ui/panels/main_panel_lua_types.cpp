/*
 * Describes the main-screen panels twice: as script types with named members, and as components
 * that can be attached to objects. Each binder function builds one ClassBinder, and
 * RegisterMainPanelLuaTypes adds those functions to the registry under full "Game.UI." names.
 * RegisterMainPanelComponents then registers the classes under their short names and repeats the
 * full name, so a rename has to be made in both functions. The two register functions also pass
 * their registry on to the effect parameter types.
 */
#include "ui/panels/main_panel_lua_types.h"

#include <string>
#include <vector>

#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/client_ui_mask.h"
#include "ui/panels/effect_params.h"
#include "ui/panels/panel_cutscenes_ui.h"
#include "ui/panels/panel_main_bottom.h"
#include "ui/panels/prayer_altar_renderer.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/panels/ui_player_base_info.h"
#include "ui/panels/ui_player_economy.h"
#include "ui/ports/ui_bars_port.h"

namespace {

using Platform::Lua::ClassBinder;

// Binds static members only, so scripts use this type without holding a panel object. The names in
// braces stand in the parameter order of the C++ function, so a changed signature needs its list
// changed too. catchLayers goes through a getter that returns it by value and has no setter, while
// the other statics are bound by address.
ClassBinder<UI_MainPanel> MainPanelBinder() {
  using M = UI_MainPanel;
  ClassBinder<UI_MainPanel> b("UI_MainPanel");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticField("CanShow", &M::CanShow)
      .StaticField("startLoad", &M::startLoad)
      .StaticField("IsShow", &M::IsShow)
      .StaticField("mainPanel", &M::mainPanel)
      .StaticField("playerStagePanel", &M::playerStagePanel)
      .StaticField("playerHomePanel", &M::playerHomePanel)
      .StaticField("hideScale", &M::hideScale)
      .StaticField("showScale", &M::showScale)
      .StaticField("CurrentBottomSelect", &M::CurrentBottomSelect)
      .StaticField("horseRaceLampPanel", &M::horseRaceLampPanel)
      .StaticProperty("catchLayers", [] { return M::catchLayers; })
      .Static("Show", &M::Show, {"skipBattle", "uiName", "loadFinishCallback"})
      .Static("Hide", &M::Hide, {"uiName"})
      .Static("OnReloadData", &M::OnReloadData)
      .Static("ResetMainUI", &M::ResetMainUI)
      .Static("OnPlayHorseRaceLamp", &M::OnPlayHorseRaceLamp)
      .Static("SetPlayerStagePanel", &M::SetPlayerStagePanel, {"luaScript"})
      .Static("SetPlayerHomePanel", &M::SetPlayerHomePanel, {"luaScript"})
      .Static("DestroyMainPanel", &M::DestroyMainPanel)
      .Static("ClearCatchLayers", &M::ClearCatchLayers);
  return b;
}

// The bar's static is an engine handle, so "instance" is a getter that resolves it on each read
// instead of a bound field; scripts get null while there is no bar. SortingOrder is a plain field:
// writing it does not move the canvases, whose orders ChangeParent and ResetParent set from fixed
// numbers.
ClassBinder<Panel_MainBottom> MainBottomBinder() {
  using B = Panel_MainBottom;
  ClassBinder<Panel_MainBottom> b("Panel_MainBottom");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("instance", [] { return B::instance.Get(); })
      .Field("SortingOrder", &B::SortingOrder)
      .Method("ChangeParent", &B::ChangeParent, {"parent", "hideMask", "isBattle"})
      .Method("ResetParent", &B::ResetParent)
      .Method("GetLua", &B::GetLua);
  return b;
}

// ChangeParent takes a parent and isMain here, three arguments on the bottom bar and one on the
// economy bar. Only ResetParent has the same form on all three, so script code cannot swap one bar
// for another when it borrows them.
ClassBinder<UI_PlayerBaseInfo> BaseInfoBinder() {
  using B = UI_PlayerBaseInfo;
  ClassBinder<UI_PlayerBaseInfo> b("UI_PlayerBaseInfo");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("instance", [] { return B::instance.Get(); })
      .Method("ChangeParent", &B::ChangeParent, {"parent", "isMain"})
      .Method("ResetParent", &B::ResetParent);
  return b;
}

// The four callback methods each take a single action, one for click and one for close on both
// gold and diamond. The script base is the plain behaviour binder, although the component is
// registered below with LifecycleComp as its base.
ClassBinder<UI_PlayerEconomy> EconomyBinder() {
  using B = UI_PlayerEconomy;
  ClassBinder<UI_PlayerEconomy> b("UI_PlayerEconomy");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("instance", [] { return B::instance.Get(); })
      .Method("ChangeParent", &B::ChangeParent, {"parent"})
      .Method("ResetParent", &B::ResetParent)
      .Method("RegistGoldClickCallback", &B::RegistGoldClickCallback, {"action"})
      .Method("RegistDiamondClickCallback", &B::RegistDiamondClickCallback, {"action"})
      .Method("RegistGoldCloseCallback", &B::RegistGoldCloseCallback, {"action"})
      .Method("RegistDiamondCloseCallback", &B::RegistDiamondCloseCallback, {"action"});
  return b;
}

// Scripts drive the transition through these statics alone; the instance, its stored callback and
// the ReStart and CloseUI steps are not bound. IsShow stays true while the panel plays its closing
// animation and turns false only when the panel is finished or closed at once.
ClassBinder<PanelCutscenesUI> CutscenesBinder() {
  using C = PanelCutscenesUI;
  ClassBinder<PanelCutscenesUI> b("PanelCutscenesUI");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticField("ScaleMax", &C::ScaleMax)
      .Static("Show", &C::Show, {"callback"})
      .Static("Close", &C::Close)
      .Static("CloseImm", &C::CloseImm)
      .Static("IsShow", &C::IsShow);
  return b;
}

// LuaScript has a getter and no setter, so scripts can read the renderer's script through this
// property but are given no way to replace it.
ClassBinder<PrayerAltarRenderer> PrayerAltarBinder() {
  ClassBinder<PrayerAltarRenderer> b("PrayerAltarRenderer");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("instance", [] { return PrayerAltarRenderer::instance.Get(); })
      .Property("LuaScript", &PrayerAltarRenderer::GetLuaScript);
  return b;
}

}  // namespace

void RegisterMainPanelLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The bars' home nodes, as the form manager's members.
  registry.AddExtension<UIManager>([](ClassBinder<UIManager>& b) {
    using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
    // The nodes are statics of UIBarsHome, which is why both accessors ignore the UIManager they
    // are given. Panel_MainBottom::ResetParent reads baseBottomTrans: until a script sets it, a
    // reset restores the bar's look but leaves it under its current parent.
    b.Property(
         "baseBottomTrans", [](const UIManager&) { return UIBarsHome::baseBottomTrans; },
         [](UIManager&, TransformHandle t) { UIBarsHome::baseBottomTrans = t; })
        .Property(
            "baseInfoParent", [](const UIManager&) { return UIBarsHome::baseInfoParent; },
            [](UIManager&, TransformHandle t) { UIBarsHome::baseInfoParent = t; });
  });
  // The registry receives the address of each binder function, not a finished binder.
  registry.AddBinder("Game.UI.UI_MainPanel", &MainPanelBinder);
  registry.AddBinder("Game.UI.Panel_MainBottom", &MainBottomBinder);
  registry.AddBinder("Game.UI.UI_PlayerBaseInfo", &BaseInfoBinder);
  registry.AddBinder("Game.UI.UI_PlayerEconomy", &EconomyBinder);
  registry.AddBinder("Game.UI.PanelCutscenesUI", &CutscenesBinder);
  registry.AddBinder("Game.UI.PrayerAltarRenderer", &PrayerAltarBinder);
  RegisterEffectParamLuaTypes(registry);
}

void RegisterMainPanelComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  registry.Register<UI_MainPanel, Behaviour>("UI_MainPanel", "Game.UI.UI_MainPanel");
  registry.Register<Panel_MainBottom, Behaviour>("Panel_MainBottom", "Game.UI.Panel_MainBottom");
  registry.Register<UI_PlayerBaseInfo, Behaviour>("UI_PlayerBaseInfo", "Game.UI.UI_PlayerBaseInfo");
  // The one class in this list whose base is LifecycleComp; the others name Behaviour directly.
  registry.Register<UI_PlayerEconomy, LifecycleComp>("UI_PlayerEconomy", "Game.UI.UI_PlayerEconomy");
  registry.Register<PanelCutscenesUI, Behaviour>("PanelCutscenesUI", "Game.UI.PanelCutscenesUI");
  registry.Register<PrayerAltarRenderer, Behaviour>("PrayerAltarRenderer", "Game.UI.PrayerAltarRenderer");
  // None of the binders above covers this class; it is registered here as a component only.
  registry.Register<ClientUIMask, Behaviour>("ClientUIMask", "Game.UI.ClientUIMask");
  RegisterEffectParamComponents(registry);
}
