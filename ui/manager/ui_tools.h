#pragma once

// UITools: the static entry points that open the game's common dialogs and
// a few fixed forms with their parameters, and that hand requests for the
// form of a game function (a function goto) to the script layer, which
// decides what each function id opens.
//
// Every form is opened with UIManager::ShowForm and filled in its show
// callback: the named parameters go into the form's LuaScript table, then
// the form gets its "OnShow" event. A form without a LuaScript gets
// neither. The callbacks run when the form manager has shown the form, one
// or more frames after the call when its template has to be loaded.
//
// The hooks are installed by the script layer; an unset hook makes its
// entry do nothing. Without a home map the home steps do nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "game_utils/common_query_extra_data.h"
#include "game_utils/ports/hook_slot.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"

class AGameUpgradeParam;
class IUIToolsPort;
class RewardData;
struct UIHomeBuilding;

class UITools {
 public:
  UITools() = delete;

  using Action = std::function<void()>;
  using LuaRef = Platform::Lua::LuaRef;
  // An array of script values (null: none).
  using Args = std::shared_ptr<std::vector<LuaRef>>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using RewardList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<RewardData>>>;

  // The values handed to the form that a function goto opens.
  class UIParam {
   public:
    Args args;
  };

  static constexpr int32_t F_Home = 1;
  static constexpr int32_t F_PersonStage = 4;
  static constexpr int32_t F_Home_GoFish = 35;
  static constexpr int32_t F_CommonFuncDetails = 1007;
  static constexpr int32_t BS_Fishpond = 19;
  static constexpr int32_t kMaintainContentLang = 911020101;
  static constexpr int32_t kNoticeTitleLang = 910030151;
  static constexpr int32_t kConnectErrorLang = 911020011;
  static constexpr int32_t kServerBattleServerUnavailable = 700000000;  // gamepb
  static constexpr int32_t kServerMaintainAccountNoExist = 101400000;   // loginpb

  using DelegateShowFormByFunction =
      std::function<void(int32_t funcValue, std::shared_ptr<UIParam> param, Action callback)>;
  using DelegageShowUpgradePanel = std::function<void(std::shared_ptr<AGameUpgradeParam> param)>;
  using DelegateCheckTravelMerchantCome = std::function<bool()>;
  using DelegateGetTravelMerchantAvatarCfgId = std::function<int32_t()>;
  using DelegateGetTravelMerchantFinishTime = std::function<int64_t()>;
  using DelegateGetStageAdventureEventVisible = std::function<bool()>;
  // The script layer shows the reward of the choice `choiceIndex` of the
  // stage event `stageEventCfgId`. Scripts only.
  using StageEventChoiceReward = std::function<void(int32_t stageEventCfgId, int32_t choiceIndex)>;

  static inline GameUtils::HookSlot<DelegateShowFormByFunction> ShowFormByFunc;
  static inline GameUtils::HookSlot<DelegageShowUpgradePanel> ShowUpgradePanel;
  static inline GameUtils::HookSlot<DelegateCheckTravelMerchantCome> CheckTravelMerchantCome;
  static inline GameUtils::HookSlot<DelegateGetTravelMerchantAvatarCfgId> GetTravelMerchantAvatarCfgId;
  static inline GameUtils::HookSlot<DelegateGetTravelMerchantFinishTime> GetTravelMerchantFinishTime;
  static inline GameUtils::HookSlot<DelegateGetStageAdventureEventVisible> GetStageAdventureEventVisible;
  static inline GameUtils::HookSlot<StageEventChoiceReward> ShowStageEventChoiceReward;

  // --- function gotos ---
  static void OnShowFormByFunc(int32_t function, Action callback);
  // `args` packed as a UIParam; none when `args` is null.
  static void ShowFuncGoto(int32_t function, Args args, Action callback);
  static void ShowBuildingFunctionUI(int32_t function);
  static void ShowCommonFuncDetails(Args args);
  // Opens the function details and moves and zooms the map camera to
  // `targetPos`; entry 2 of an array of at least three gets the action
  // that puts the camera back.
  static void PrepareShowCommonFuncDetails(bool isPlayerHomeMap, Platform::Engine::Vector3 targetPos, Args args);

  // --- home ---
  static void ShowHomeFishpond();
  // `building` is the home map's entity; `buildingValue` its script form,
  // handed to the details.
  static void ShowHomeUI(const std::string& uiKey, const UIHomeBuilding& building, LuaRef buildingValue = {});
  static void ShowBuildingSpeedupUI(int64_t buildingUid);
  static void ShowHomeEditUI(bool isConstruction, Action closeCallback);
  static void CloseHomeEditUI();
  static void ShowHomelandEventRewards(int32_t homeRndEventsCfgID, int64_t eventmentID,
                                       std::function<void(int64_t)> clickAction);

  // --- dialogs ---
  static void ShowQuery(const CommonLang::Str& content, Action confirmCallback, Action cancelCallback,
                        const CommonLang::Str& title, int32_t showBtnType, const CommonLang::Str& confirmBtnTxt,
                        const CommonLang::Str& cancelBtnTxt, bool hideClose,
                        std::shared_ptr<CommonQueryExtraData> extraData);
  // `isTipPanel` changes nothing.
  static void ShowTip(const CommonLang::Str& title, const CommonLang::Str& content, Action action, bool isTipPanel);
  static void ShowQuery_Maintain(Action confirmCallback, bool hideClose);
  // The maintenance notice, close control hidden, for the battle server's
  // absence; nothing for other codes.
  static void ShowQuery_GamepbError(int32_t errorCode, Action confirmCallback, bool hideClose);
  static void ShowQuery_LoginpbError(int32_t errorCode, Action confirmCallback);
  static void ShowError_Connect(const CommonLang::Str& confirmStr, const CommonLang::Str& cancelStr,
                                Action confirmCallback, Action cancelCallback, bool showClose);
  static void ShowCommonNotice(const CommonLang::Str& strTitle, const CommonLang::Str& strDesc);
  static void ShowTextTips(int32_t width, Platform::Engine::Handle<Platform::Engine::Transform> target,
                           const CommonLang::Str& black, const CommonLang::Str& blod, const CommonLang::Str& medium,
                           Platform::Engine::Vector3 position, bool isMult);

  // --- other forms ---
  static void ShowVipShopsUI();
  static void ShowEquipsSyntheticUI(int32_t selectType);
  static void ShowCommonReward(RewardList rewards);
  // `type` is a WriteMailTypeEnum (Person 0, Union 1, Select 2);
  // `receivers` maps player id to name.
  static void ShowWriteMailPanel(int32_t type, std::shared_ptr<std::map<int64_t, std::string>> receivers);

  // --- misc ---
  // Raises "ChangeMainPanel" with `panelKey`, replacing a queued one.
  static void ChangeMainPanel(int32_t panelKey);
  // Adds the recycling list's cell view to `gameObject`; returns it.
  static GameObject TransformAddRavelScrollerCellView(GameObject gameObject);

  // Arrays to and from scripts: a script array (its "n" field, else its
  // length, gives the count) to a native one (nil: null), and back (null:
  // an empty reference); the script array gets "n".
  static Args ArgsFromScript(const LuaRef& table);
  static LuaRef ArgsToScript(const Args& args);

  // The script form of a native value in the client's script state; empty
  // without one.
  template <class T>
  static LuaRef ToScriptValue(const T& value);

  // The tools as the frame reaches them (UIToolsPort::Install it).
  static std::shared_ptr<IUIToolsPort> NewPort();

  // Test only: uninstalls every hook.
  static void TEST_Reset();

 private:
  static lua_State* ScriptState();
};

#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

template <class T>
Platform::Lua::LuaRef UITools::ToScriptValue(const T& value) {
  lua_State* L = ScriptState();
  if (L == nullptr) return {};
  Platform::Lua::Push(L, value);
  LuaRef ref = Platform::Lua::KeepValue(L, -1);
  lua_pop(L, 1);
  return ref;
}
