/*
 * Builds the script binding of the home map view and hands it to the Lua type registry. One
 * function describes the class in a single chained expression on top of the map object binding;
 * the public function registers that function under the class's script name and then adds the hook
 * types by name. At run time control goes both ways: scripts call the view through the bound
 * members, and the view calls the scripts through the hooks they have stored in it. Some members
 * are bound directly, others through small lambdas that adapt arguments or results. No state is
 * kept here.
 */
#include "home/view/home_map_object_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "home/home_building_de.h"
#include "home/home_worker_unit.h"
#include "home/reward_evt_order.h"
#include "home/travel_merchant_order.h"
#include "home/view/atmosphere_unit_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_map_object.h"
#include "map_view/map_object_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Two kinds of names meet in this function. The member pointers are checked by the compiler, so
// renaming a member in the view breaks the build here. The strings are what scripts write and the
// C++ compiler does not check them, so changing one, odd spelling included, breaks the scripts
// that use it without any error in this code.
Platform::Lua::ClassBinder<HomeMapObject> HmoLuaBinder() {
  using M = HomeMapObject;
  // The brace lists name the script-side arguments in order and leave out the view reference a
  // lambda takes first: the lambda for OnAppendUnit has three parameters and two names. That
  // lambda also takes the worker as a shared pointer and lends the view a raw one, so the pointer
  // it passes is held by the lambda's argument only until the call returns.
  Platform::Lua::ClassBinder<M> b("HomeMapObject");
  // A Field exposes the member itself: a hook that a script writes there is the one the view
  // copies and calls next time. Delegate_CancelBuild is a Property because its setter also
  // registers or unregisters the UI manager's delegate, which writing to the member directly would
  // skip. A Property given only a getter, such as HomeUI or CameraOrthoSize, offers scripts no
  // setter. Lambdas such as the one for ToForeGround call the member by name and let the compiler
  // choose the overload and fill in default arguments, which a bare member pointer cannot do.
  b.Base(MapObjectLuaBinder())
      .Field("HandlerSetBuildingSkinParam", &M::HandlerSetBuildingSkinParam)
      .Field("HandlerBuildingLvUpSuccess", &M::HandlerBuildingLvUpSuccess)
      .Field("Delegate_CheckBuildingCostEnougth", &M::Delegate_CheckBuildingCostEnougth)
      .Field("Delegate_CameraLayerChanged", &M::Delegate_CameraLayerChanged)
      .Field("Delegate_VisibleBuildingInfoUI", &M::Delegate_VisibleBuildingInfoUI)
      .Field("Delegate_VisibleBuildingMenusUI", &M::Delegate_VisibleBuildingMenusUI)
      .Field("Delegate_VisibleBuildingLongPressUI", &M::Delegate_VisibleBuildingLongPressUI)
      .Field("Delegate_ShowConstructionBuilding", &M::Delegate_ShowConstructionBuilding)
      .Field("Delegate_AppendRealBuilding", &M::Delegate_AppendRealBuilding)
      .Field("Delegate_PushSelectBuilding", &M::Delegate_PushSelectBuilding)
      .Field("Delegate_ShowBuildingRewardElement", &M::Delegate_ShowBuildingRewardElement)
      .Property(
          "Delegate_CancelBuild", [](const M& m) { return m.Delegate_CancelBuild(); },
          [](M& m, M::CancelBuildHandler hook) { m.Delegate_CancelBuild(std::move(hook)); })
      .Property(
          "IsMoveToFisherman", [](const M& m) { return m.IsMoveToFisherman(); },
          [](M& m, bool moving) { m.IsMoveToFisherman(moving); })
      .Field("Delegate_CreateFishingSpotEffect", &M::Delegate_CreateFishingSpotEffect)
      .Field("Delegate_CreateFishingSpotWorker", &M::Delegate_CreateFishingSpotWorker)
      .Field("Delegate_CreateDefaultBonfireEffectComp", &M::Delegate_CreateDefaultBonfireEffectComp)
      .Field("Delegate_CreateBonfireEffectComp", &M::Delegate_CreateBonfireEffectComp)
      .Field("Delegate_CameraMoveToFishingSpot", &M::Delegate_CameraMoveToFishingSpot)
      .Property("HomeUI", [](const M& m) { return m.HomeUIRef(); })
      .Method("ToForeGround", [](M& m) { m.ToForeGround(); })
      .Field("workerUnitObjAlpha", &M::workerUnitObjAlpha)
      .Property("CameraOrthoSize", [](const M& m) { return m.CameraOrthoSize(); })
      .Property("ConstructionBuildingObj", [](const M& m) { return m.ConstructionBuildingObj(); })
      .Property("BuildingAreaOccupyIsShow", [](const M& m) { return m.BuildingAreaOccupyIsShow(); })
      .Method("GetHomeBuildingObj", [](M& m, int64_t uid) { return m.GetHomeBuildingObj(uid); }, {"uid"})
      .Method(
          "GetTypeBuildings",
          [](M& m, int32_t type) {
            // The view answers with a pointer to a list, and the lambda returns a copy by value. A
            // script can therefore call RemoveTypeBuilding while it walks the result: with ids 4,
            // 7 and 9, removing 4 leaves all three in the copy.
            const std::vector<int64_t>* ids = m.GetTypeBuildings(type);
            // A null pointer becomes an empty list, so the script can loop over the result without
            // testing for nil; it cannot tell a type without a list from one whose list is empty.
            return ids != nullptr ? *ids : std::vector<int64_t>{};
          },
          {"type"})
      .Method("AppendTypeBuilding", &M::AppendTypeBuilding, {"type", "id"})
      .Method("RemoveTypeBuilding", &M::RemoveTypeBuilding, {"type", "id"})
      .Method(
          "OnAppendBuilding",
          [](M& m, const std::shared_ptr<HomeBuildingDE>& building, std::function<void()> finish) {
            // Leads to the same OnAppendBuilding that the controller's append event reaches, so a
            // building added by a script takes the same path as one added by the model. The
            // callback parameter is this call's own copy, and moving it on avoids another.
            m.OnAppendBuilding(building, std::move(finish));
          },
          {"homeBuildingDE", "finishCallback"})
      .Method("OnRemoveBuilding", &M::OnRemoveBuilding, {"buildingUid", "showEffect"})
      .Method("OnRemoveAllBuildings", &M::OnRemoveAllBuildings)
      .Method("VisibleBuildingOccupyArea", &M::VisibleBuildingOccupyArea, {"isVisible", "homeBuildingDE"})
      .Method("HideMapEffectBuildingSelect", [](M& m) { m.HideMapEffectBuildingSelect(); })
      .Method("ShowBuildingSelectEffect", [](M& m, int64_t uid) { m.ShowBuildingSelectEffect(uid); }, {"uid"})
      .Method("ShowMapEffectBuildingUnselect", &M::ShowMapEffectBuildingUnselect, {"uid"})
      .Method("ShowMapEffectBuildingRuin", &M::ShowMapEffectBuildingRuin, {"uid"})
      .Method("ShowMapEffectBuildingUpgrade", &M::ShowMapEffectBuildingUpgrade, {"uid"})
      .Method("ShowBuildingUpgradeEffect", [](M& m, int64_t uid) { m.ShowBuildingUpgradeEffect(uid); }, {"uid"})
      .Method("ShowTravelMerchantBuildingEffect", &M::ShowTravelMerchantBuildingEffect)
      .Method("HideTravelMerchantBuildingEffect", &M::HideTravelMerchantBuildingEffect)
      .Method("ShowAllBuilding", &M::ShowAllBuilding)
      .Method("HideAllBuilding", &M::HideAllBuilding)
      .Method("HideConstructionBuildingObj", &M::HideConstructionBuildingObj)
      .Method("OnCameraLayerChanged", [](M& m) { m.OnCameraLayerChanged(); })
      .Method("OnVisibleBuildingInfoUI", &M::OnVisibleBuildingInfoUI)
      .Method("OnVisibleBuildingMenusUI", &M::OnVisibleBuildingMenusUI)
      .Method("OnVisibleBuildingLongPressUI", &M::OnVisibleBuildingLongPressUI, {"isVisible", "buildingObj"})
      .Method("OnShowConstructionBuilding", &M::OnShowConstructionBuilding, {"buildingUpgradeCid"})
      .Method("OnAppendRealBuilding", &M::OnAppendRealBuilding, {"buildingObj"})
      .Method(
          "OnPushSelectBuilding", [](M& m, HomeBuildingObj* buildingObj) { m.OnPushSelectBuilding(buildingObj); },
          {"buildingObj"})
      .Method(
          "CancelSelectBuilding", [](M& m, bool showCancelEffect) { m.CancelSelectBuilding(showCancelEffect); },
          {"showCancelEffect"})
      .Method("CancelChoice", [](M& m, int64_t uid) { m.CancelChoice(uid); }, {"buildingUid"})
      .Method("OnOperateWorkerByBuildingUid", &M::OnOperateWorkerByBuildingUid, {"buildingUid", "operateType"})
      .Method("OnFocusGrid", &M::OnFocusGrid, {"col", "row"})
      .Method(
          "CameraMoveToBuilding", [](M& m, int64_t uid, bool isSelect) { m.CameraMoveToBuilding(uid, isSelect); },
          {"buildingUid", "isSelect"})
      .Method("CameraMoveToFuncDetails", &M::CameraMoveToFuncDetails, {"buildingUid"})
      .Method("BindCameraFollowUnit", &M::BindCameraFollowUnit, {"unitUid"})
      .Method("MerchantShipMove", &M::MerchantShipMove, {"buildingUid"})
      .Method("RandomRange", &M::RandomRange, {"min", "max"})
      // Workers.
      .Field("Delegate_VisibleRewardEvtBubbleUI", &M::Delegate_VisibleRewardEvtBubbleUI)
      .Field("Delegate_VisibleTravelMerchantBubbleUI", &M::Delegate_VisibleTravelMerchantBubbleUI)
      .Method(
          "OnAppendUnit",
          [](M& m, const std::shared_ptr<HomeWorkerUnit>& worker, bool isValid) { m.OnAppendUnit(worker.get(), isValid); },
          {"workerUnit", "isValid"})
      .Method("OnRemoveUnit", &M::OnRemoveUnit, {"workerUnitUid"})
      .Method("OnRemoveWorkerUnitList", &M::OnRemoveWorkerUnitList, {"workerUnitUids"})
      .Method("OnRemoveAllWorkers", &M::OnRemoveAllWorkers)
      .Method("GetWorkUnitObj", [](M& m, int64_t uid) { return m.GetWorkUnitObj(uid); }, {"uid"})
      .Method("GetWorkerUnitObjListByBuildingUid", &M::GetWorkerUnitObjListByBuildingUid, {"buildingUid"})
      .Method("ChangeAllWorkerAlpha", &M::ChangeAllWorkerAlpha, {"alpha"})
      .Method("ChangeWorkerUnitObjAlpha", &M::ChangeWorkerUnitObjAlpha, {"workerUnitUidList", "alphaValue"})
      .Method("ShowBuildingWorker", &M::ShowBuildingWorker, {"buildingID"})
      .Method("HideBuildingWorker", &M::HideBuildingWorker, {"buildingID"})
      .Method("DispatchFisherman", &M::DispatchFisherman, {"workerUnitCid", "mapGridIndex"})
      .Method(
          "OnWorkerUnitPlayAct",
          [](M& m, int64_t uid, const std::string& act, bool loop, std::function<void()> finish) {
            // The unit is named by uid, so a script need not hold its view object to play an
            // action. The action name is only borrowed for the length of this call, while the
            // callback is given away.
            m.OnWorkerUnitPlayAct(uid, act, loop, std::move(finish));
          },
          {"unitUid", "actName", "isLoop", "finishFunc"})
      .Method("GetTravelMerchantWorkerUnitObj", &M::GetTravelMerchantWorkerUnitObj)
      .Method("TravelMerchantVisible", &M::TravelMerchantVisible, {"isVisible"})
      .Method("TravelMerchantLeave", [](M& m) { m.TravelMerchantLeave(); })
      .Method("CameraMoveToTravelMerchant", [](M& m) { m.CameraMoveToTravelMerchant(); })
      .Method("UpdateAnimator", &M::UpdateAnimator, {"deltaTime"})
      // The tutorial home.
      .Method(
          "AppendHomeGuideUnitObj",
          [](M& m, int64_t id, int32_t unitCid, int32_t mapLocation, std::function<void()> callback) {
            // Tutorial units have their own set of entries. The id comes from the script, which
            // passes the same kind of id to the move, play and remove entries below to name the
            // unit.
            m.AppendHomeGuideUnitObj(id, unitCid, mapLocation, std::move(callback));
          },
          {"workerUnitId", "unitCid", "mapLocation", "callback"})
      .Method("GetGuideHomeUnitObj", &M::GetGuideHomeUnitObj, {"workerUnitId"})
      .Method(
          "GuideHomeUnitObjMoveTo",
          [](M& m, int64_t id, int32_t to, int32_t speed, std::function<void()> done) {
            // The target location and the speed are both int32_t, so swapping them here, or
            // swapping their names in the list below, would compile without complaint.
            m.GuideHomeUnitObjMoveTo(id, to, speed, std::move(done));
          },
          {"workerUnitId", "toMapLocation", "moveSpeed", "completeCallback"})
      .Method("SetGuideHomeUnitObjMapLocation", &M::SetGuideHomeUnitObjMapLocation, {"workerUnitId", "mapLocation"})
      .Method(
          "GuideHomeUnitObjPlayAct",
          [](M& m, int64_t id, const std::string& act, bool loop, std::function<void()> finish) {
            // Takes its arguments in the same order as OnWorkerUnitPlayAct, but goes to the
            // tutorial units. The argument list calls the id workerUid where the neighbouring
            // entries say workerUnitId.
            m.GuideHomeUnitObjPlayAct(id, act, loop, std::move(finish));
          },
          {"workerUid", "actName", "isLoop", "finishFunc"})
      .Method("RemoveGuideUnit", &M::RemoveGuideUnit, {"workerUnitId"})
      .Method("RemoveHomeGuideUnitObj", &M::RemoveHomeGuideUnitObj, {"workerUnitId"})
      .Method("UpdateGuideHomeUnitObjs", &M::UpdateGuideHomeUnitObjs)
      .Method("RemoveAllGuideUnitObj", &M::RemoveAllGuideUnitObj)
      .Method("CreateGuideBonfireObject", &M::CreateGuideBonfireObject, {"bonfireId", "mapLocation", "radio"})
      .Method("GetGuideBonfireObject", &M::GetGuideBonfireObject, {"bonfireId"})
      .Method("RemoveAllGuideBonfireObj", &M::RemoveAllGuideBonfireObj)
      .Method("GuideCreateMapEffect", &M::GuideCreateMapEffect,
              {"effectName", "mapGridPos", "effectScaleX", "effectScaleY", "effectOrder"})
      .Method(
          "GuideDestroyMapEffect",
          [](M& m, const std::string& name, std::function<void()> callback) {
            // The effect is addressed by name, the same argument GuideCreateMapEffect takes first,
            // so a script has to keep the name it created the effect with.
            m.GuideDestroyMapEffect(name, std::move(callback));
          },
          {"effectName", "callback"})
      // Atmosphere.
      .Method(
          "CreateAtmosphereUnitObj",
          [](M& m, int32_t templateId, Platform::Engine::Transform* parent,
             std::function<void(AtmosphereUnitObj*)> callback) {
            // The new object reaches the script as the callback's argument. The lambda itself
            // returns nothing, so whatever a script wants to do with the unit belongs in the
            // callback.
            m.CreateAtmosphereUnitObj(templateId, parent, std::move(callback));
          },
          {"unitTemplateId", "parent", "callback"})
      .Method("CreateAtmosphereDecorateObject", &M::CreateAtmosphereDecorateObject, {"res", "logicPoint"})
      .Method("CreateAtmosphereMessObject", &M::CreateAtmosphereMessObject, {"res", "filePath", "logicPoint"})
      .Method("DestroyHomeAtmosphereObject", &M::DestroyHomeAtmosphereObject, {"obj"})
      .Method("GetLogicDistance", &M::GetLogicDistance, {"pos", "logicPoint"})
      .Method("LogicPointToPosition", &M::LogicPointToPosition, {"logicPoint"})
      .Method("ShakeObjectRotation", &M::ShakeObjectRotation, {"transform", "range", "rate"})
      .Method("ShakeObjectPos", &M::ShakeObjectPos, {"transform", "offX", "offY", "offZ", "rate"});
  // The result of the chain above is discarded, so the entries have to be recorded in b itself,
  // and b is what the caller receives.
  return b;
}

}  // namespace

// The registry is borrowed for this call: the helper lambda below captures it by reference but is
// a local that ends with the function.
void RegisterHomeMapObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  using M = HomeMapObject;
  // Passes the address of the function, not a finished binder, so the binding is built when the
  // registry calls it. The dotted name here and the prefix in the helper below are separate
  // literals and have to be changed together.
  registry.AddBinder("Game.GameMap.Home.HomeMapObject", &HmoLuaBinder);
  // The hook type appears only as a template parameter and cannot be deduced from the argument,
  // which is why the calls below spell out operator() with the type.
  const auto hook = [&registry]<class F>(const char* name) {
    // Two colons join the class name to the hook name: CancelBuildHandler is added as
    // Game.GameMap.Home.HomeMapObject::CancelBuildHandler. The joined string is a temporary, so it
    // does not outlive the AddHook call.
    registry.AddHook<F>(std::string("Game.GameMap.Home.HomeMapObject::") + name);
  };
  // The type and its name are given separately and nothing checks that they agree, so each of
  // these lines has to carry the same identifier twice.
  hook.operator()<M::ShowBuildingRewardElementDelegate>("ShowBuildingRewardElementDelegate");
  hook.operator()<M::SetBuildingSkinParamHandler>("SetBuildingSkinParamHandler");
  hook.operator()<M::BuildingLvUpSuccessHandler>("BuildingLvUpSuccessHandler");
  hook.operator()<M::CreateDefaultBonfireEffectCompHandler>("CreateDefaultBonfireEffectCompHandler");
  hook.operator()<M::CreateBonfireEffectCompHandler>("CreateBonfireEffectCompHandler");
  hook.operator()<M::CheckBuildingCostEnougthHandler>("CheckBuildingCostEnougthHandler");
  // The type taken by the setter of the Delegate_CancelBuild property; the view's method moves it
  // into place and then updates the UI manager.
  hook.operator()<M::CancelBuildHandler>("CancelBuildHandler");
  hook.operator()<M::CreateFishingSpotEffectHandler>("CreateFishingSpotEffectHandler");
  hook.operator()<M::CreateFishingSpotWorkerHandler>("CreateFishingSpotWorkerHandler");
  hook.operator()<M::CameraMoveToFishingSpotHandler>("CameraMoveToFishingSpotHandler");
  hook.operator()<M::CameraLayerChangedDelegate>("CameraLayerChangedDelegate");
  hook.operator()<M::VisibleBuildingInfoUIDelegate>("VisibleBuildingInfoUIDelegate");
  hook.operator()<M::VisibleBuildingMenusUIDelegate>("VisibleBuildingMenusUIDelegate");
  hook.operator()<M::VisibleBuildingLongPressUIDelegate>("VisibleBuildingLongPressUIDelegate");
  hook.operator()<M::VisibleRewardEvtBubbleUIDelegate>("VisibleRewardEvtBubbleUIDelegate");
  hook.operator()<M::VisibleTravelMerchantBubbleUIDelegate>("VisibleTravelMerchantBubbleUIDelegate");
  // The On prefix is part of the C++ type name, which these strings copy; they do not follow the
  // field names used in the binder.
  hook.operator()<M::OnShowConstructionBuildingHandler>("OnShowConstructionBuildingHandler");
  hook.operator()<M::AppendRealBuildingDelegate>("AppendRealBuildingDelegate");
  hook.operator()<M::PushSelectBuildingDelegate>("PushSelectBuildingDelegate");
}
