/*
 * Makes the home UI classes reachable from Lua by describing, for each one, which members scripts
 * may use. Each builder function fills a ClassBinder and returns it by value, and the registration
 * function at the end pairs the builders with their full type names. Most entries point straight
 * at the C++ member; a lambda stands in where a property is read or written or where arguments
 * need adapting. The chest progress bars are bound through static entries alone, so scripts need
 * no instance for them.
 */
#include "home/view/home_ui_lua_types.h"

#include <cstdint>
#include <memory>

#include "home/home_reward_box.h"
#include "home/view/building_info_ui.h"
#include "home/view/construction_menu.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_ui.h"
#include "home/view/ui_home_clean_chest_progress.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;

// The bubble calls and Load are not bound here. The names in braces follow the order of the C++
// parameters.
Platform::Lua::ClassBinder<HomeUI> HuiLuaBinder() {
  using M = HomeUI;
  Platform::Lua::ClassBinder<M> b("HomeUI");
  // Binds the address of the static itself, so a value written by a script applies to every
  // HomeUI.
  b.StaticField("UI_Scale", &M::UI_Scale)
      .Method("Show", &M::Show)
      .Method("Hide", &M::Hide)
      .Method("SyncUIPos", &M::SyncUIPos)
      .Method("OnMapCameraLayerChanged", &M::OnMapCameraLayerChanged, {"layer"})
      .Method("Dispose", &M::Dispose)
      .Method("ChangeCanvasGroupAlpha", &M::ChangeCanvasGroupAlpha, {"alphaValue"})
      .Method("ShowConstructionMenu", &M::ShowConstructionMenu, {"buildingObj", "isLocal"})
      .Method("HideConstructionMenu", &M::HideConstructionMenu)
      .Method("CancelConstruction", &M::CancelConstruction, {"isConstruction"})
      .Property("UITrans", [](const M& m) { return m.UITrans(); })
      .Property(
          "infoUI", [](const M& m) { return m.infoUI; },
          [](M& m, Handle<BuildingInfoUI> panel) { m.infoUI = std::move(panel); })
      .Property(
          "constructionMenu", [](const M& m) { return m.constructionMenu; },
          [](M& m, Handle<ConstructionMenu> menu) { m.constructionMenu = std::move(menu); });
  return b;
}

Platform::Lua::ClassBinder<BuildingInfoUI> BiuLuaBinder() {
  using M = BuildingInfoUI;
  // DoFadeOut takes its callback by value in a lambda and moves it on, which gives scripts a
  // single one-argument form.
  Platform::Lua::ClassBinder<M> b("BuildingInfoUI");
  b.Property("IsShow", [](const M& m) { return m.IsShow(); })
      .Method("Hide", &M::Hide)
      .Method("DoFadeOut", [](M& m, std::function<void()> callBack) { m.DoFadeOut(std::move(callBack)); },
              {"callBack"});
  return b;
}

Platform::Lua::ClassBinder<ConstructionMenu> CmLuaBinder() {
  using M = ConstructionMenu;
  Platform::Lua::ClassBinder<M> b("ConstructionMenu");
  b.Property("ConfirmBtnTrans", [](const M& m) { return m.ConfirmBtnTrans(); })
      .Method("Hide", &M::Hide)
      .Method("CancelConstruction", &M::CancelConstruction, {"isConstruction"});
  return b;
}

Platform::Lua::ClassBinder<UIHomeCleanChestProgress> HccLuaBinder() {
  using M = UIHomeCleanChestProgress;
  Platform::Lua::ClassBinder<M> b("UIHomeCleanChestProgress");
  // The script name Dispose stands for DisposeAll, so one call acts on all bars.
  b.Static("Initlized", &M::Initlized)
      .Static(
          "ShowCleanChestProgress",
          [](const std::shared_ptr<MapBasicData>& basicData, const std::shared_ptr<HomeRewardBox>& rewardBox,
             Transform* parent) {
            // ShowCleanChestProgress takes the map data by reference, so a null pointer must be
            // stopped before it is dereferenced; the call then does nothing. `rewardBox` and
            // `parent` are passed on unchecked.
            if (basicData != nullptr) M::ShowCleanChestProgress(*basicData, rewardBox, parent);
          },
          {"basicData", "rewardBox", "parent"})
      .Static("HideCleanChestProgress", &M::HideCleanChestProgress, {"boxId"})
      .Static("Dispose", &M::DisposeAll)
      .Static("DestroyPool", &M::DestroyPool);
  return b;
}

}  // namespace

void RegisterHomeUILuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Function addresses are handed over, not finished binders. These names start with
  // Game.GameMap.Home, unlike the Game.Map.Home names given to the component registry, so the two
  // sets are not interchangeable.
  registry.AddBinder("Game.GameMap.Home.HomeUI", &HuiLuaBinder);
  registry.AddBinder("Game.GameMap.Home.BuildingInfoUI", &BiuLuaBinder);
  registry.AddBinder("Game.GameMap.Home.ConstructionMenu", &CmLuaBinder);
  registry.AddBinder("Game.GameMap.Home.UIHomeCleanChestProgress", &HccLuaBinder);
}
