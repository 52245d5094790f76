/*
 * Publishes the home map controller and its buildings to scripts, and remembers which controllers
 * may be holding script functions. Registration hands the registry two binder functions and the
 * hook signatures. Setting a hook from a script first records the controller in a shared weak
 * list, then stores the hook. When the Lua environment is replaced, that list is walked and the
 * recorded controllers drop their script functions. Binding and forgetting both run over one list
 * of hooks. The marshalling specialization must stay above the binder code, since a specialization
 * has to be declared before the first use that would instantiate it.
 */
#include "home/player_home_map_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/lua_env_manager.h"
#include "frame/script_routine.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/player_home_map.h"
#include "map_view/i_choice_map_item.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

// A tappable map item reaches scripts as the engine object it is (a
// building view, a worker view ...), showing that view's members.
template <>
struct Platform::Lua::Marshal<IChoiceMapItem*> {
  // The cast goes sideways from the interface to the engine object. A null item, or one that is no
  // engine object, gives a null pointer, and that null is what the engine object marshal receives.
  static void Push(lua_State* L, IChoiceMapItem* item) {
    Marshal<Platform::Engine::EngineObject*>::Push(L, dynamic_cast<Platform::Engine::EngineObject*>(item));
  }
  static IChoiceMapItem* Read(lua_State* L, int idx, const ArgContext& ctx) {
    Platform::Engine::EngineObject* object = Marshal<Platform::Engine::EngineObject*>::Read(L, idx, ctx);
    // Null passes through as "no item" and is not an error. Only an object of the wrong kind
    // reaches the error below, which tells the script that a map item was expected.
    if (object == nullptr) return nullptr;
    auto* item = dynamic_cast<IChoiceMapItem*>(object);
    if (item == nullptr) ThrowBadValue(ctx, ExpectedText(L, idx, "map item"));
    return item;
  }
  // Grades a stack value without raising an error: 2 for a boxed object that really is a map item,
  // 1 for nil, 0 for anything else. A box whose handle yields null also scores 0, because a
  // dynamic_cast of null is null.
  static int Match(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return 1;
    const detail::ObjectBox* box = detail::ToObjectBox(L, idx);
    return box != nullptr && dynamic_cast<IChoiceMapItem*>(box->handle.Get()) != nullptr ? 2 : 0;
  }
};

namespace {

using Platform::Lua::ClassBinder;
using CtlLuaMap = PlayerHomeMap;

// The controllers a script set a hook on: the only ones that can hold
// script functions.
std::vector<std::weak_ptr<CtlLuaMap>>& CtlLuaTouchedMaps() {
  // One list for the whole program, built on first use. The entries are weak, so being listed does
  // not keep a controller alive.
  static std::vector<std::weak_ptr<CtlLuaMap>> maps;
  return maps;
}

// Lists a controller once, however many hooks a script sets on it. Expired entries are swept
// first, so controllers that are gone do not pile up as homes come and go.
void CtlLuaTouch(CtlLuaMap& map) {
  auto& maps = CtlLuaTouchedMaps();
  std::erase_if(maps, [](const std::weak_ptr<CtlLuaMap>& weak) { return weak.expired(); });
  // Only a controller owned by a shared_ptr can be locked here. For one that is not, the weak
  // pointer is empty and nothing is recorded.
  std::shared_ptr<CtlLuaMap> self = map.weak_from_this().lock();
  if (self == nullptr) return;
  for (const auto& weak : maps)
    if (weak.lock() == self) return;
  // The shared pointer is turned into a weak entry; the strong reference ends with this function.
  maps.push_back(std::move(self));
}

// Every hook bound below, so forgetting and binding name the same list.
template <class Fn>
void CtlLuaEachHook(Fn&& fn) {
  using M = CtlLuaMap;
  // Each call passes a member pointer of its own type, so fn has to be a generic callable. The
  // string is the property name scripts use. A hook left out of this list would get no script
  // property from it and would not be forgotten when the environment is replaced.
  fn("Delegate_OpenAtmosphere", &M::Delegate_OpenAtmosphere);
  fn("OnAppendBuildingEvent", &M::OnAppendBuildingEvent);
  fn("OnRemoveBuildingEvent", &M::OnRemoveBuildingEvent);
  fn("OnRemoveAllBuildingsEvent", &M::OnRemoveAllBuildingsEvent);
  fn("OnShowConstructionBuilding", &M::OnShowConstructionBuilding);
  fn("OnCancelConstructionBuilding", &M::OnCancelConstructionBuilding);
  fn("OnBuildingValidEvent", &M::OnBuildingValidEvent);
  fn("OnSelectBuildingEvent", &M::OnSelectBuildingEvent);
  fn("OnCancelSelectBuildingEvent", &M::OnCancelSelectBuildingEvent);
  fn("OnWorkerUnitRemoveEvent", &M::OnWorkerUnitRemoveEvent);
  fn("OnWorkerUnitRemoveAllEvent", &M::OnWorkerUnitRemoveAllEvent);
  fn("OnFocusGridEvent", &M::OnFocusGridEvent);
  fn("OnCreateBuildingRewardElementEvent", &M::OnCreateBuildingRewardElementEvent);
  fn("OnAppendFishingSpotEvent", &M::OnAppendFishingSpotEvent);
  fn("OnRemoveFishingSpotEvent", &M::OnRemoveFishingSpotEvent);
  fn("OnRemoveAllFishingSpotEvent", &M::OnRemoveAllFishingSpotEvent);
  fn("OnCameraLayerChanged", &M::OnCameraLayerChanged);
  fn("OnGuideCheckClick", &M::OnGuideCheckClick);
  fn("OnGuideClickTreasureChest", &M::OnGuideClickTreasureChest);
  fn("OnGuideCheckDrag", &M::OnGuideCheckDrag);
  fn("OnGuideConstructionBuilding", &M::OnGuideConstructionBuilding);
  fn("OnGuideCheckFuncUIOpened", &M::OnGuideCheckFuncUIOpened);
  fn("OnGuideCheckFuncUIClosed", &M::OnGuideCheckFuncUIClosed);
  fn("OnGuideCheckBuildingFuncMenu", &M::OnGuideCheckBuildingFuncMenu);
  fn("OnGuideCheckSelectBuildingCloseMenu", &M::OnGuideCheckSelectBuildingCloseMenu);
}

void CtlLuaForgetScriptHooks() {
  for (const auto& weak : CtlLuaTouchedMaps()) {
    // The lock keeps the controller alive while its hooks are worked on. One that has expired is
    // skipped, as its hooks went with it.
    const std::shared_ptr<CtlLuaMap> map = weak.lock();
    if (map == nullptr) continue;
    // Runs over the full hook list, because the record says only that a script touched this
    // controller, not which hook it set.
    CtlLuaEachHook([&map](const char*, auto member) { Platform::Lua::ForgetScriptHook((*map).*member); });
  }
  // Emptied only after the loop, which iterates this same vector. A controller gets back on the
  // list when a script sets a hook on it again.
  CtlLuaTouchedMaps().clear();
}

ClassBinder<CtlLuaMap> CtlLuaMapBinder() {
  using M = CtlLuaMap;
  ClassBinder<M> b("PlayerHomeMap");
  // Field takes the member pointer itself, while Property takes a getter and, for IsLocal, a
  // setter too. The names in braces follow the order of the parameters.
  b.Constant("PrefabPath", std::string(M::PrefabPath))
      .Field("GuideBlockTouch", &M::GuideBlockTouch)
      .Field("GuideBlockClick", &M::GuideBlockClick)
      .Field("GuideBlockDrag", &M::GuideBlockDrag)
      .Field("GuideBlockScale", &M::GuideBlockScale)
      .Field("GuideBlockDragBuilding", &M::GuideBlockDragBuilding)
      .Field("GuideBlockDragWorker", &M::GuideBlockDragWorker)
      .Field("GuideBlockDragMap", &M::GuideBlockDragMap)
      .Property(
          "IsLocal", [](const M& m) { return m.IsLocal(); }, [](M& m, bool value) { m.SetIsLocal(value); })
      .Property("IsLoaded", [](const M& m) { return m.IsLoaded(); })
      .Property("IsMyHome", [](const M& m) { return m.IsMyHome(); })
      .Property("EnterProgress", [](const M& m) { return m.EnterProgress(); })
      .Property("PlayerID", [](const M& m) { return m.PlayerID(); })
      .Property("CameraLayer", [](const M& m) { return m.CameraLayer; })
      .Method("CheckLayer", &M::CheckLayer, {"distance"})
      .Method("PlayBGM", &M::PlayBGM)
      .Method("PlayBuildingAreaSound", &M::PlayBuildingAreaSound, {"areaType"})
      .Method("StartLoadMapFile", &M::StartLoadMapFile, {"loadOver"})
      .Method("StartLoadObject", &M::StartLoadObject, {"finishAction"})
      .Method("StartEnterServerHomeMap", &M::StartEnterServerHomeMap, {"finishAction", "enterProgressAction"})
      .Method(
          "StartEnterLocalHomeMap",
          [](M& m, int32_t cameraPos, std::function<void()> action, M::ProgressAction progress, float scale) {
            // Scripts get no map object back; their callback takes none.
            m.StartEnterLocalHomeMap(
                cameraPos,
                [action = std::move(action)](GameBaseMap&) {
                  // The script may have given no callback, and calling an empty std::function
                  // throws.
                  if (action) action();
                },
                std::move(progress), scale);
          },
          {"cameraPos", "action", "enterProgressAction", "cameraScale"})
      .Method("StartOuterHomeMap", &M::StartOuterHomeMap, {"finishCallback"})
      .Method("LocalShow", &M::LocalShow, {"centerPos", "loadOverAction"})
      .Method("CameraMoveTo", &M::CameraMoveTo, {"col", "row"})
      .Method("ShowConstructionBuilding", &M::ShowConstructionBuilding, {"upgradeId", "col", "row"})
      .Method("CameraMoveToTravelMerchant", &M::CameraMoveToTravelMerchant)
      .Method("CameraMoveToBuilding", &M::CameraMoveToBuilding, {"buildingUid", "isSelect"})
      .Method("CancelConstruction", &M::CancelConstruction)
      .Method("CancelBuilding", &M::CancelBuilding, {"isConstruction"})
      .Method("CancelSelectBuilding", &M::CancelSelectBuilding, {"showCancelEffect"})
      // The script layer makes and drives the player's home: the controller,
      // its view's show and step, its frame phases and the player's edits.
      .Static("Create", [](bool isLocal) { return M::Create(isLocal); }, {"isLocal"})
      .Method("Show", [](M& m, std::function<void()> loadOver) { m.Show(std::move(loadOver)); }, {"loadOverAction"})
      .Method("UpdateView", [](M& m, float waitTime) { return std::make_shared<ScriptRoutine>(m.UpdateView(waitTime)); },
              {"waitTime"})
      .Method("PerUpdate", [](M& m, int64_t now) { m.PerUpdate(now); }, {"currentTime"})
      .Method("Update", [](M& m, int64_t now) { m.Update(now); }, {"currentTime"})
      .Method("LateUpdate", [](M& m, int64_t now) { m.LateUpdate(now); }, {"currentTime"})
      .Method("Dispose", [](M& m) { m.Dispose(); })
      .Method("ToBackGround", [](M& m) { m.ToBackGround(); })
      .Property("Object", [](const M& m) { return dynamic_cast<Platform::Engine::EngineObject*>(m.Object()); })
      .Property("IsEditStatus", [](const M& m) { return m.IsEditStatus(); })
      .Method("BuildingLongPressFinish", &M::BuildingLongPressFinish)
      .Method("ConfirmDrag", &M::ConfirmDrag, {"isConstruction"})
      .Method("CancelDrag", &M::CancelDrag, {"isConstruction"})
      .Method("RequestBuildingCollect",
              [](M& m, int64_t buildingUid, std::function<void()> callback) {
                // The lambda fixes the script signature to a building uid and a callback without
                // arguments.
                m.RequestBuildingCollect(buildingUid, std::move(callback));
              },
              {"buildingUid", "callback"});
  // The binder is captured by reference because this outer lambda runs only during the call. The
  // getter and setter capture the member pointer by value, since they live on inside the returned
  // binder.
  CtlLuaEachHook([&b](const char* name, auto member) {
    using Hook = std::remove_reference_t<decltype(std::declval<M&>().*member)>;
    // The getter returns a copy of the hook, so what the reader holds is not affected by later
    // changes to the member.
    b.Property(
        name, [member](const M& m) { return m.*member; },
        [member](M& m, Hook hook) {
          // The controller is listed before it holds the new hook, so there is no moment when a
          // script function is stored on an unlisted controller. Clearing a hook passes through
          // here as well.
          CtlLuaTouch(m);
          m.*member = std::move(hook);
        });
  });
  return b;
}

// A building of the home as its hooks hand it to scripts.
ClassBinder<HomeBuildingDE> CtlLuaBuildingBinder() {
  using B = HomeBuildingDE;
  ClassBinder<B> b("HomeBuildingDE");
  // The finish time at the end of the chain tests the collect component before asking it, because
  // a building may have none.
  b.Property("InstanceId", &B::InstanceId)
      .Property("BuildingUpgradeCid", &B::BuildingUpgradeCid)
      .Property("BuildingBaseCid", &B::BuildingBaseCid)
      .Property("BuildingSub", [](const B& building) { return building.BuildingSub(); })
      .Property("AreaType", [](const B& building) { return building.AreaType(); })
      .Property("Lv", [](const B& building) { return building.Lv(); })
      .Property("IsProduction", [](const B& building) { return building.IsProduction(); })
      // The end of the running production round (0 without one).
      .Property("ProductFinishTimeMS",
                [](const B& building) { return building.CollectComp() != nullptr ? building.CollectComp()->FinishTimeMS() : 0; });
  return b;
}

}  // namespace

void RegisterPlayerHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static local is initialised once, so the clearing callback is added a single time even if
  // registration runs again for another registry. The calls below it run each time.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&CtlLuaForgetScriptHooks);
  // The binders are passed as function addresses; nothing is bound at this point.
  registry.AddBinder("Game.GameMap.Home.PlayerHomeMap", &CtlLuaMapBinder);
  registry.AddBinder("Game.GameMap.Home.HomeBuildingDE", &CtlLuaBuildingBinder);
  using M = CtlLuaMap;
  // F cannot be deduced from the name, hence the explicit operator() calls below. The name is
  // appended to the class path: "GuideCheckClickHandler" is registered as
  // "Game.GameMap.Home.PlayerHomeMap::GuideCheckClickHandler".
  const auto hook = [&registry]<class F>(const char* name) {
    registry.AddHook<F>(std::string("Game.GameMap.Home.PlayerHomeMap::") + name);
  };
  hook.operator()<M::OpenAtmosphereDelegate>("OpenAtmosphereDelegate");
  hook.operator()<M::GuideCheckClickHandler>("GuideCheckClickHandler");
  hook.operator()<M::GuideCheckDragHandler>("GuideCheckDragHandler");
  hook.operator()<M::GuideClickTreasureChestHandler>("GuideClickTreasureChestHandler");
  hook.operator()<M::GuideConstructionBuildingHandler>("GuideConstructionBuildingHandler");
  hook.operator()<M::GuideCheckBuildingFuncMenuHandler>("GuideCheckBuildingFuncMenuHandler");
  // The string goes into the registered name letter for letter, so a changed spelling here is a
  // different hook name to the registry.
  hook.operator()<M::GuideCheckFuncUIOpendedHandler>("GuideCheckFuncUIOpendedHandler");
  hook.operator()<M::GuideCheckFuncUIClosedHandler>("GuideCheckFuncUIClosedHandler");
  hook.operator()<M::GuideCheckSelectBuildingCloseMenuHandler>("GuideCheckSelectBuildingCloseMenuHandler");
}
