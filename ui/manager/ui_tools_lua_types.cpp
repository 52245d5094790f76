/*
 * Makes UITools usable from scripts and keeps its hook slots in step with the script state.
 * Registration gives the type registry two binder functions, an extra entry for UIManager and one
 * named signature per hook. The UITools binder is put together from two groups of static functions
 * and then the hook slots as properties. Functions that take an argument array go through small
 * lambdas that turn the script table into a native array, while the others are bound directly.
 * When the script state is replaced, a callback empties the slots that hold functions of the old
 * state.
 */
#include "ui/manager/ui_tools_lua_types.h"

#include <memory>
#include <string>
#include <utility>

#include "account/reward_data.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/lua_env_manager.h"
#include "game_utils/hook_slot_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"

namespace {

using Platform::Lua::ClassBinder;
using T = UITools;
using Str = CommonLang::Str;

// Both directions convert: reading `args` builds a script array from the native one, and writing
// builds a native array from the table. A script that changes the table it has read must therefore
// assign it back, or the native array keeps its old entries.
ClassBinder<UITools::UIParam> UiToolsParamBinder() {
  ClassBinder<UITools::UIParam> b("UIParam");
  b.Constructor().Property(
      "args", [](const UITools::UIParam& p) { return UITools::ArgsToScript(p.args); },
      [](UITools::UIParam& p, Platform::Lua::LuaRef table) { p.args = UITools::ArgsFromScript(table); });
  return b;
}

// Each brace list names the parameters in the order of the bound function or lambda, so a changed
// signature needs its list changed as well.
void UiToolsLuaGotos(ClassBinder<UITools>& b) {
  b.Static("OnShowFormByFunc", &T::OnShowFormByFunc, {"function", "callback"})
      .Static("ShowFuncGoto",
              [](int32_t function, Platform::Lua::LuaRef args, T::Action callback) {
                // A nil table becomes a null array, and the form is then opened without a UIParam.
                T::ShowFuncGoto(function, T::ArgsFromScript(args), std::move(callback));
              },
              {"function", "args", "callback"})
      .Static("ShowBuildingFunctionUI", &T::ShowBuildingFunctionUI, {"function"})
      .Static("ShowCommonFuncDetails",
              [](Platform::Lua::LuaRef args) { T::ShowCommonFuncDetails(T::ArgsFromScript(args)); }, {"args"})
      .Static("PrepareShowCommonFuncDetails",
              [](bool isPlayerHomeMap, Platform::Engine::Vector3 targetPos, Platform::Lua::LuaRef args) {
                // The action that puts the camera back goes into the native array made here, not
                // into the caller's table. It needs three entries: a table {a, b} with n = 3 has
                // room for it, while the same table without "n" counts as two and gets none.
                T::PrepareShowCommonFuncDetails(isPlayerHomeMap, targetPos, T::ArgsFromScript(args));
              },
              {"isPlayerHomeMap", "targetPos", "args"})
      .Static("ShowHomeFishpond", &T::ShowHomeFishpond)
      .Static("ShowBuildingSpeedupUI", &T::ShowBuildingSpeedupUI, {"buildingUid"})
      .Static("ShowHomeEditUI", &T::ShowHomeEditUI, {"isConstruction", "closeCallback"})
      .Static("CloseHomeEditUI", &T::CloseHomeEditUI)
      .Static("ShowHomelandEventRewards", &T::ShowHomelandEventRewards,
              {"homeRndEventsCfgID", "eventmentID", "clickAction"});
}

// None of these functions takes an argument array, so the native functions are bound as they are
// and scripts pass values that match the C++ parameter types.
void UiToolsLuaDialogs(ClassBinder<UITools>& b) {
  b.Static("ShowQuery", &T::ShowQuery,
           {"content", "confirmCallback", "cancelCallback", "title", "showBtnType", "confirmBtnTxt", "cancelBtnTxt",
            "hideClose", "extraData"})
      .Static("ShowTip", &T::ShowTip, {"title", "content", "action", "isTipPanel"})
      .Static("ShowQuery_Maintain", &T::ShowQuery_Maintain, {"confirmCallback", "hideClose"})
      .Static("ShowQuery_GamepbError", &T::ShowQuery_GamepbError, {"errorCode", "confirmCallback", "hideClose"})
      .Static("ShowQuery_LoginpbError", &T::ShowQuery_LoginpbError, {"errorCode", "confirmCallback"})
      .Static("ShowError_Connect", &T::ShowError_Connect,
              {"confirmStr", "cancelStr", "confirmCallback", "cancelCallback", "showClose"})
      .Static("ShowCommonNotice", &T::ShowCommonNotice, {"strTitle", "strDesc"})
      .Static("ShowTextTips", &T::ShowTextTips, {"width", "target", "black", "blod", "medium", "position", "isMult"})
      .Static("ShowVipShopsUI", &T::ShowVipShopsUI)
      .Static("ShowEquipsSyntheticUI", &T::ShowEquipsSyntheticUI, {"selectType"})
      .Static("ShowCommonReward", &T::ShowCommonReward, {"rewards"})
      .Static("ChangeMainPanel", &T::ChangeMainPanel, {"panelKey"})
      .Static("TransformAddRavelScrollerCellView", &T::TransformAddRavelScrollerCellView, {"gameObject"});
}

// A new hook has to be added in three places: here as a property, in UiToolsLuaForgetScriptHooks,
// and as a signature in RegisterUiToolsLuaTypes. If the second is left out, the slot goes on
// holding a function of a script state that has been replaced.
ClassBinder<UITools> UiToolsBinder() {
  ClassBinder<UITools> b("UITools");
  UiToolsLuaGotos(b);
  UiToolsLuaDialogs(b);
  GameUtils::HookSlotProperty(b, "ShowFormByFunc", T::ShowFormByFunc);
  GameUtils::HookSlotProperty(b, "ShowUpgradePanel", T::ShowUpgradePanel);
  GameUtils::HookSlotProperty(b, "CheckTravelMerchantCome", T::CheckTravelMerchantCome);
  GameUtils::HookSlotProperty(b, "GetTravelMerchantAvatarCfgId", T::GetTravelMerchantAvatarCfgId);
  GameUtils::HookSlotProperty(b, "GetTravelMerchantFinishTime", T::GetTravelMerchantFinishTime);
  GameUtils::HookSlotProperty(b, "GetStageAdventureEventVisible", T::GetStageAdventureEventVisible);
  GameUtils::HookSlotProperty(b, "ShowStageEventChoiceReward", T::ShowStageEventChoiceReward);
  return b;
}

// Empties the slot only if its function comes from a script, so a hook installed by native code
// survives a change of script state. R and A are deduced from the slot's type, which gives
// Delegate the matching signature: for CheckTravelMerchantCome that is Delegate<bool()>.
template <class R, class... A>
void UiToolsLuaForget(GameUtils::HookSlot<std::function<R(A...)>>& slot) {
  if (Platform::Lua::Delegate<R(A...)>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;
}

// The hooks a replaced script state installed go with it.
void UiToolsLuaForgetScriptHooks() {
  UiToolsLuaForget(T::ShowFormByFunc);
  UiToolsLuaForget(T::ShowUpgradePanel);
  UiToolsLuaForget(T::CheckTravelMerchantCome);
  UiToolsLuaForget(T::GetTravelMerchantAvatarCfgId);
  UiToolsLuaForget(T::GetTravelMerchantFinishTime);
  UiToolsLuaForget(T::GetStageAdventureEventVisible);
  UiToolsLuaForget(T::ShowStageEventChoiceReward);
}

}  // namespace

void RegisterUiToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static local is initialised once, so registering again does not add the callback a second
  // time. Nothing reads the token.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&UiToolsLuaForgetScriptHooks);
  // Adds a static function to the script class of UIManager, not to UITools.
  registry.AddExtension<UIManager>([](ClassBinder<UIManager>& b) {
    b.Static("ToMainUI", &UIManager::ToMainUI, {"callback"});
  });
  registry.AddBinder("Game.UI.UITools", &UiToolsBinder);
  registry.AddBinder("Game.UI.UITools.UIParam", &UiToolsParamBinder);
  // Aliases with equal signatures are one C++ type: DelegateCheckTravelMerchantCome and
  // DelegateGetStageAdventureEventVisible are both std::function<bool()>, and just the registered
  // name tells them apart.
  registry.AddHook<T::DelegateShowFormByFunction>("Game.UI.UITools::DelegateShowFormByFunction");
  registry.AddHook<T::DelegageShowUpgradePanel>("Game.UI.UITools::DelegageShowUpgradePanel");
  registry.AddHook<T::DelegateCheckTravelMerchantCome>("Game.UI.UITools::DelegateCheckTravelMerchantCome");
  registry.AddHook<T::DelegateGetTravelMerchantAvatarCfgId>("Game.UI.UITools::DelegateGetTravelMerchantAvatarCfgId");
  registry.AddHook<T::DelegateGetTravelMerchantFinishTime>("Game.UI.UITools::DelegateGetTravelMerchantFinishTime");
  registry.AddHook<T::DelegateGetStageAdventureEventVisible>(
      "Game.UI.UITools::DelegateGetStageAdventureEventVisible");
  registry.AddHook<T::StageEventChoiceReward>("Game.UI.UITools::StageEventChoiceReward");
}
