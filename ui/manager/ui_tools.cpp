/*
 * Opens the game's forms and dialogs and hands them their parameters. Most openers go through
 * ToolsShowFilled, which sets named parameters on the form's LuaScript and then fires its show
 * event. The function gotos instead wrap a list of Lua values in a UIParam and call the
 * ShowFormByFunc hook, which has to be set beforehand. ToScriptValue turns C++ callbacks and
 * objects into values a script can hold. For detail forms, PrepareShowCommonFuncDetails also moves
 * the map camera and places a callback in the list that undoes the zoom.
 */
#include "ui/manager/ui_tools.h"

#include <algorithm>
#include <utility>

#include "account/reward_data.h"
#include "config/config_tools.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/game_event_manager.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/ui_tools_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/camera_ports.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/scroller/scroller.h"
#include "resources/ports/update_ui_port.h"
#include "ui/manager/ui_manager.h"
#include "ui/ports/ui_screen_ports.h"

namespace {

using Platform::Engine::Vector3;
using ToolsFill = std::function<void(LuaScript& script)>;

constexpr lua_Integer kMaxArgs = 64;  // a goto hands a handful of values
constexpr float kToolsCameraTime = 0.35f;
constexpr float kToolsHomeZoom = 0.7f;
constexpr float kToolsOtherZoom = 11.5f;

// Opens `formKey`; once shown, `fill` sets the script's parameters and the
// form gets its show event.
void ToolsShowFilled(const std::string& formKey, bool useMask, ToolsFill fill,
                     std::function<void(UITools::GameObject)> after = {}) {
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr) return;
  // The lambda owns `fill` and `after`, so both stay valid however late the form manager runs it.
  manager->ShowForm(formKey, useMask, [fill = std::move(fill), after = std::move(after)](UITools::GameObject obj) {
    if (!obj) return;
    // A form without a LuaScript gets neither parameters nor the show event, but `after` still
    // runs on it.
    if (LuaScript* script = obj->GetComponent<LuaScript>().Get()) {
      if (fill) fill(*script);
      // Fired after `fill`, so the script's OnShow handler can already read its parameters.
      script->DoLuaEvent(LuaEventEnum::OnShow);
    }
    if (after) after(obj);
  });
}

void ToolsSetAction(LuaScript& script, const std::string& key, UITools::Action action) {
  // An empty action is still written, as an empty LuaRef, instead of leaving whatever the key held
  // before.
  script.setParam(key, action ? UITools::ToScriptValue(action) : Platform::Lua::LuaRef());
}

void ToolsSetText(LuaScript& script, const std::string& key, const CommonLang::Str& text) {
  script.setParam(key, CommonLang::Dyn(text));
}

std::shared_ptr<UITools::UIParam> ToolsPack(UITools::Args args) {
  // A null list stays a null param, so the receiver can tell "no arguments" from an empty list.
  if (args == nullptr) return nullptr;
  auto param = std::make_shared<UITools::UIParam>();
  param->args = std::move(args);
  return param;
}

void ToolsTween(Platform::Engine::TweenHandle tween) {
  if (tween != nullptr) tween->SetEase(Platform::Engine::Ease::Linear);
}

// Zooms the map camera back and, by the map, unblocks the home map and
// drops its building selection.
void ToolsRestoreCamera(bool isPlayerHomeMap, float zoom) {
  const std::shared_ptr<IUIHomeMapPort> home = UIHomeMapPort::Get();
  const bool hasHome = home->HasHomeMap();
  // A home restore touches the zoom only while the home map is still the one shown. If the player
  // has moved to another map, its camera is left alone, but the guide blocks and the selection
  // below are still cleared.
  if (!isPlayerHomeMap || MapPort::Get()->CurrentShowMap() == MapTypeEnum::PlayerHome) {
    if (Platform::Engine::Camera* camera = MapCameraPort::MapCamera.Get()) {
      // The tween outlives this call, so it holds a handle and tests it at each step. A camera
      // destroyed midway reads as 0 and is no longer written to.
      auto handle = MapCameraPort::MapCamera;
      ToolsTween(Platform::Engine::Tweens::To(
          [handle] { return handle ? handle->GetOrthographicSize() : 0.0f; },
          [handle](float v) {
            if (handle) handle->SetOrthographicSize(v);
          },
          zoom, kToolsCameraTime));
      (void)camera;
    }
    if (!isPlayerHomeMap || !hasHome) return;
    // A local home never had its guide blocks set by PrepareShowCommonFuncDetails, so only the
    // selection is dropped.
    if (home->IsLocalHome()) {
      home->CancelChoice(false, true);
      return;
    }
  }
  if (!hasHome) return;
  home->SetGuideBlocks(false);
  home->CancelChoice(false, true);
}

// Stateless adapter that lets code knowing only IUIToolsPort reach the static UITools functions.
class ToolsPort final : public IUIToolsPort {
 public:
  void ShowQuery(const CommonLang::Str& content, std::function<void()> confirmCallback,
                 std::function<void()> cancelCallback, const CommonLang::Str& title, int32_t showBtnType,
                 const CommonLang::Str& confirmBtnTxt, const CommonLang::Str& cancelBtnTxt, bool hideClose,
                 std::shared_ptr<CommonQueryExtraData> extraData) override {
    UITools::ShowQuery(content, std::move(confirmCallback), std::move(cancelCallback), title, showBtnType,
                       confirmBtnTxt, cancelBtnTxt, hideClose, std::move(extraData));
  }
  // ShowUpgradePanel is a replaceable hook and the forward below calls it untested, so callers ask
  // here first.
  bool HasShowUpgradePanel() const override { return static_cast<bool>(UITools::ShowUpgradePanel); }
  void ShowUpgradePanel(std::shared_ptr<AGameUpgradeParam> param) override { UITools::ShowUpgradePanel(std::move(param)); }
};

}  // namespace

std::shared_ptr<IUIToolsPort> UITools::NewPort() { return std::make_shared<ToolsPort>(); }

// Null before the Lua manager exists and after it is disposed, so callers must test the result
// before touching the stack.
lua_State* UITools::ScriptState() {
  LuaEnvManager* manager = LuaScript::GetLuaEnvManager();
  if (manager == nullptr || manager->IsDisposed()) return nullptr;
  return manager->LuaEnv().State().Raw();
}

// Turns a Lua table into an argument list. Anything but a table gives null, an empty table gives
// an empty list, and each path leaves the Lua stack as it found it.
UITools::Args UITools::ArgsFromScript(const LuaRef& table) {
  if (!table.IsValid()) return nullptr;
  lua_State* L = table.Push();
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  // The raw length is unreliable when the table has nil holes, so an integer field "n" may raise
  // the count. A table with only slot 1 filled and n = 3 has raw length 1 but yields three
  // entries, the last two empty.
  lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
  if (lua_getfield(L, -1, "n") == LUA_TNUMBER && lua_isinteger(L, -1)) count = std::max(count, lua_tointeger(L, -1));
  lua_pop(L, 1);
  auto args = std::make_shared<std::vector<LuaRef>>();
  // The cap also bounds a wild "n": with n = 1000 the loop stops after 64 entries.
  for (lua_Integer i = 1; i <= count && i <= kMaxArgs; ++i) {
    lua_rawgeti(L, -1, i);
    // A nil becomes an empty LuaRef and is not skipped, so later arguments keep their positions.
    args->push_back(lua_isnil(L, -1) ? LuaRef() : Platform::Lua::KeepValue(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return args;
}

// The reverse of ArgsFromScript. Null arguments or a missing Lua state give an empty ref.
UITools::LuaRef UITools::ArgsToScript(const Args& args) {
  lua_State* L = ScriptState();
  if (args == nullptr || L == nullptr) return {};
  // Sized for the list plus one named field, the "n" set below.
  lua_createtable(L, static_cast<int>(args->size()), 1);
  for (size_t i = 0; i < args->size(); ++i) {
    const LuaRef& value = (*args)[i];
    // Push leaves the value on its own state's stack, so it can be stored only if that state is L.
    // Empty refs and values of another state become nil, and lua_rawseti finds one item to pop in
    // both cases.
    if (value.IsEmpty() || value.Push() != L) lua_pushnil(L);
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  // Storing the size keeps trailing nils countable. ShowHomeUI's list of four ends in an empty
  // slot, which the raw length alone could miss.
  lua_pushinteger(L, static_cast<lua_Integer>(args->size()));
  lua_setfield(L, -2, "n");
  // The reference is taken while the table is still on the stack. The pop after it then removes
  // the table without losing it.
  LuaRef table = Platform::Lua::KeepValue(L, -1);
  lua_pop(L, 1);
  return table;
}

// The hooks are static and outlive a single test, so each one is emptied here. A hook has to be
// set again before code that calls it runs.
void UITools::TEST_Reset() {
  ShowFormByFunc = nullptr;
  ShowUpgradePanel = nullptr;
  CheckTravelMerchantCome = nullptr;
  GetTravelMerchantAvatarCfgId = nullptr;
  GetTravelMerchantFinishTime = nullptr;
  GetStageAdventureEventVisible = nullptr;
}

// --- function gotos ---

void UITools::OnShowFormByFunc(int32_t function, Action callback) { ShowFormByFunc(function, nullptr, std::move(callback)); }

void UITools::ShowFuncGoto(int32_t function, Args args, Action callback) {
  ShowFormByFunc(function, ToolsPack(std::move(args)), std::move(callback));
}

void UITools::ShowBuildingFunctionUI(int32_t function) { ShowFormByFunc(function, nullptr, nullptr); }

void UITools::ShowCommonFuncDetails(Args args) { ShowFormByFunc(F_CommonFuncDetails, ToolsPack(std::move(args)), nullptr); }

// Opens the details form and glides the map camera to `targetPos` with a new zoom.
// ToolsRestoreCamera is the counterpart that runs when the form calls the planted callback.
void UITools::PrepareShowCommonFuncDetails(bool isPlayerHomeMap, Vector3 targetPos, Args args) {
  const Platform::Engine::Handle<Platform::Engine::Camera> camera = MapCameraPort::MapCamera;
  float zoom = 0;
  const std::shared_ptr<IUIHomeMapPort> home = UIHomeMapPort::Get();
  // Blocks the home map while the form is open, under the same local-home exception that
  // ToolsRestoreCamera applies when unblocking.
  if (isPlayerHomeMap && home->HasHomeMap() && !home->IsLocalHome()) home->SetGuideBlocks(true);
  // Read before the zoom tween starts, since a later reading would give a size already on its way
  // to the new one.
  if (camera) zoom = camera->GetOrthographicSize();
  const float remembered = zoom;
  Action restore = [isPlayerHomeMap, remembered] { ToolsRestoreCamera(isPlayerHomeMap, remembered); };
  // The third entry, slot 3 on the Lua side, is reserved for the restore callback and is
  // overwritten in the caller's shared list. A list shorter than three gets no callback, so the
  // form then has nothing to call for the restore.
  if (args != nullptr && args->size() >= 3) (*args)[2] = ToScriptValue(restore);
  ShowCommonFuncDetails(args);
  // Without a map camera the form has still been opened; only the movement is left out.
  if (!camera) return;
  Platform::Engine::Transform& trans = camera->GetSceneObject().GetTransform();
  const Vector3 at = trans.GetPosition();
  const float dx = at.x - targetPos.x, dy = at.y - targetPos.y, dz = at.z - targetPos.z;
  // Compares squared distances to avoid a root: 1e-10 stands for a distance of 0.00001. Closer
  // than that, the camera counts as already there and no move is started.
  if (dx * dx + dy * dy + dz * dz >= 1e-10f) {
    auto handle = Platform::Engine::HandleOf(&trans);
    ToolsTween(Platform::Engine::Tweens::To(
        [handle] { return handle ? handle->GetPosition() : Vector3{0, 0, 0}; },
        [handle](Vector3 v) {
          if (handle) handle->SetPosition(v);
        },
        targetPos, kToolsCameraTime));
  }
  if (zoom == 0) return;
  ToolsTween(Platform::Engine::Tweens::To(
      [camera] { return camera ? camera->GetOrthographicSize() : 0.0f; },
      [camera](float v) {
        if (camera) camera->SetOrthographicSize(v);
      },
      isPlayerHomeMap ? kToolsHomeZoom : kToolsOtherZoom, kToolsCameraTime));
}

// --- home ---

void UITools::ShowHomeFishpond() {
  const std::shared_ptr<IUIHomeMapPort> home = UIHomeMapPort::Get();
  const int64_t uid = home->GetBuildingUidByType(BS_Fishpond);
  // Uids start at 1, so a smaller one means that no fishpond was found.
  if (uid < 1) {
    Fun::OutputLog(1, "Home Fishpond Not Found");
    return;
  }
  if (!home->HasHomeMap()) return;
  UIHomeBuilding building;
  if (!home->FindConstruction(uid, building)) {
    Fun::OutputLog(1, "Home Fishpond DE Not Found ID: " + std::to_string(uid));
    return;
  }
  ShowHomeUI("HomeFishpond", building);
}

void UITools::ShowHomeUI(const std::string& uiKey, const UIHomeBuilding& building, LuaRef buildingValue) {
  const std::shared_ptr<IUIHomeMapPort> home = UIHomeMapPort::Get();
  if (!home->HasHomeMap()) return;
  // Selecting a different building drops the old selection first. If this building is already the
  // chosen one, its selection is kept.
  if (home->ChoiceBuildingUid() != building.instanceId) home->CancelChoice(false, true);
  // A local home only gets a camera move; no details form is opened from here.
  if (home->IsLocalHome()) {
    home->CameraMoveToFuncDetails(building.instanceId);
    return;
  }
  // Four slots: the form key, the building value, the slot for the restore callback and one left
  // empty. The third must exist, because PrepareShowCommonFuncDetails fills it only in lists of
  // three or more.
  auto args = std::make_shared<std::vector<LuaRef>>();
  args->push_back(ToScriptValue(uiKey));
  args->push_back(std::move(buildingValue));
  args->emplace_back();
  args->emplace_back();
  // Aims below the building's centre, so the building appears in the upper part of the view. With
  // a centre y of 10 and a tile height of 0.5, the target y is 10 - 2.8 * 0.5 = 8.6.
  const Vector3 target{building.centerPos.x, building.centerPos.y - 2.8f * home->ViewTiledH(), 0};
  PrepareShowCommonFuncDetails(true, target, std::move(args));
}

void UITools::ShowBuildingSpeedupUI(int64_t buildingUid) { ConfigTools::ShowBuildingSpeedUp(buildingUid, false, nullptr); }

void UITools::ShowHomeEditUI(bool isConstruction, Action closeCallback) {
  ToolsShowFilled("UI_HomeEdit", false, [isConstruction, closeCallback = std::move(closeCallback)](LuaScript& s) {
    ToolsSetAction(s, "CloseCallback", closeCallback);
    s.setParam("IsConstruction", CommonLang::Dyn(isConstruction));
  });
}

void UITools::CloseHomeEditUI() {
  if (UIManager* manager = UIManager::Instance()) manager->CloseForm("UI_HomeEdit");
}

void UITools::ShowHomelandEventRewards(int32_t homeRndEventsCfgID, int64_t eventmentID,
                                       std::function<void(int64_t)> clickAction) {
  ToolsShowFilled("UI_HomeEventRewards", true,
                  [homeRndEventsCfgID, eventmentID, clickAction = std::move(clickAction)](LuaScript& s) {
                    s.setParam("HomeRndEventsCfgID", CommonLang::Dyn(homeRndEventsCfgID));
                    s.setParam("EventmentID", CommonLang::Dyn(eventmentID));
                    s.setParam("ClickAction", clickAction ? ToScriptValue(clickAction) : LuaRef());
                  });
}

// --- dialogs ---

void UITools::ShowQuery(const CommonLang::Str& content, Action confirmCallback, Action cancelCallback,
                        const CommonLang::Str& title, int32_t showBtnType, const CommonLang::Str& confirmBtnTxt,
                        const CommonLang::Str& cancelBtnTxt, bool hideClose,
                        std::shared_ptr<CommonQueryExtraData> extraData) {
  // Captures by value, which copies the texts passed by reference too; they may be gone by the
  // time the form is shown.
  ToolsFill fill = [=](LuaScript& s) {
    ToolsSetText(s, "Content", content);
    ToolsSetAction(s, "ConfirmCallback", confirmCallback);
    ToolsSetAction(s, "CancelCallback", cancelCallback);
    ToolsSetText(s, "Title", title);
    s.setParam("ShowBtnType", CommonLang::Dyn(showBtnType));
    ToolsSetText(s, "ConfirmTxt", confirmBtnTxt);
    ToolsSetText(s, "CancelTxt", cancelBtnTxt);
    s.setParam("HideClose", CommonLang::Dyn(hideClose));
    s.setParam("ExtraData", extraData != nullptr ? ToScriptValue(extraData) : LuaRef());
  };
  std::function<void(GameObject)> rewire;
  // Only a query with a cancel action has its close button rewired. Otherwise the button keeps the
  // behaviour the form gave it.
  if (cancelCallback) {
    rewire = [cancelCallback](GameObject obj) {
      Platform::Engine::Handle<Platform::Engine::Transform> container = obj->GetTransform().Find("Container");
      Platform::Engine::Handle<Platform::Engine::Transform> close = container ? container->Find("closebtn") : nullptr;
      if (!close) return;
      Platform::Engine::Button* button = close->GetSceneObject().GetComponent<Platform::Engine::Button>().Get();
      if (button == nullptr) return;
      // This runs after OnShow, so it also removes a listener the script has attached by then. One
      // press therefore leads to a single cancel and a single close.
      button->OnClick().RemoveAllListeners();
      button->OnClick().AddListener([cancelCallback] {
        // The cancel action runs before the close request, while the form is still open.
        cancelCallback();
        if (UIManager* manager = UIManager::Instance()) manager->CloseForm("UI_CommonQuery");
      });
    };
  }
  ToolsShowFilled("UI_CommonQuery", true, std::move(fill), std::move(rewire));
}

void UITools::ShowTip(const CommonLang::Str& title, const CommonLang::Str& content, Action action, bool /*isTipPanel*/) {
  ShowQuery(content, std::move(action), nullptr, title, 1, CommonLang::Str(""), CommonLang::Str(""), false, nullptr);
}

void UITools::ShowQuery_Maintain(Action confirmCallback, bool hideClose) {
  // The wrapper is never empty, so the script gets a callable ConfirmCallback even when the caller
  // passed none.
  Action confirm = [confirmCallback = std::move(confirmCallback)] {
    if (confirmCallback) confirmCallback();
  };
  ShowQuery(ConfigTools::GetLanguageValue(kMaintainContentLang), std::move(confirm), nullptr,
            ConfigTools::GetLanguageValue(kNoticeTitleLang), 1, CommonLang::Str(""), CommonLang::Str(""), hideClose,
            nullptr);
}

void UITools::ShowQuery_GamepbError(int32_t errorCode, Action confirmCallback, bool /*hideClose*/) {
  // Other error codes open no dialog and never run confirmCallback, so the caller has to deal with
  // them itself.
  if (errorCode == kServerBattleServerUnavailable) ShowQuery_Maintain(std::move(confirmCallback), true);
}

void UITools::ShowQuery_LoginpbError(int32_t errorCode, Action confirmCallback) {
  // As with the game errors, a code other than this one is ignored and its callback dropped.
  if (errorCode == kServerMaintainAccountNoExist) ShowQuery_Maintain(std::move(confirmCallback), true);
}

void UITools::ShowError_Connect(const CommonLang::Str& confirmStr, const CommonLang::Str& cancelStr,
                                Action confirmCallback, Action cancelCallback, bool showClose) {
  // Goes through the update UI port instead of ShowForm, so this dialog does not need a running
  // UIManager here.
  Resource::UpdateUiPort::Get().ShowNetError(ConfigTools::GetLanguageValue(kNoticeTitleLang),
                                             ConfigTools::GetLanguageValue(kConnectErrorLang), confirmStr,
                                             std::move(confirmCallback), cancelStr, std::move(cancelCallback),
                                             showClose);
}

void UITools::ShowCommonNotice(const CommonLang::Str& strTitle, const CommonLang::Str& strDesc) {
  ToolsShowFilled("UI_CommonNotice", false, [strTitle, strDesc](LuaScript& s) {
    ToolsSetText(s, "Title", strTitle);
    ToolsSetText(s, "Desc", strDesc);
  });
}

void UITools::ShowTextTips(int32_t width, Platform::Engine::Handle<Platform::Engine::Transform> target,
                           const CommonLang::Str& black, const CommonLang::Str& blod, const CommonLang::Str& medium,
                           Vector3 position, bool isMult) {
  ToolsShowFilled("UI_TextTips", false, [=](LuaScript& s) {
    s.setParam("IsMulti", CommonLang::Dyn(isMult));
    s.setParam("Width", CommonLang::Dyn(width));
    s.setParam("TargetTrans", ToScriptValue(target));
    ToolsSetText(s, "Black", black);
    ToolsSetText(s, "Blod", blod);
    ToolsSetText(s, "Medium", medium);
    s.setParam("Position", ToScriptValue(position));
  });
}

// --- other forms ---

void UITools::ShowVipShopsUI() {
  ToolsShowFilled("UI_HomeShops", true, [](LuaScript& s) { s.setParam("SelectType", CommonLang::Dyn(int32_t{1})); });
}

void UITools::ShowEquipsSyntheticUI(int32_t selectType) {
  ToolsShowFilled("UI_EquipsSynthetic", false,
                  [selectType](LuaScript& s) { s.setParam("SelectType", CommonLang::Dyn(selectType)); });
}

void UITools::ShowCommonReward(RewardList rewards) {
  ToolsShowFilled("Panel_CommonRewards", false, [rewards = std::move(rewards)](LuaScript& s) {
    s.setParam("Rewards", rewards != nullptr ? ToScriptValue(rewards) : LuaRef());
    s.setParam("IsCSharpList", CommonLang::Dyn(true));
    s.setParam("IsNotPlayAudio", CommonLang::Dyn(false));
    // An explicit empty value replaces a callback that another opener may have stored under this
    // key.
    s.setParam("CloseCallback", LuaRef());
  });
}

// Does not use ToolsShowFilled: the mail port receives the form object and does the filling, and
// no parameters or show event are sent from here.
void UITools::ShowWriteMailPanel(int32_t type, std::shared_ptr<std::map<int64_t, std::string>> receivers) {
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr) return;
  manager->ShowForm("UI_WriteMail", true, [type, receivers = std::move(receivers)](GameObject obj) {
    if (obj) UIWriteMailPort::Get()->Show(obj, type, receivers);
  });
}

// --- misc ---

void UITools::ChangeMainPanel(int32_t panelKey) {
  auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(1);
  (*args)[0] = CommonLang::Dyn(panelKey);
  // The true flag replaces a queued event, so of two changes made before delivery the later panel
  // wins.
  GameEventManager::CallEvent("ChangeMainPanel", true, args);
}

// Adds the cell component and returns the same object, so the call can be chained. Nothing checks
// for an existing component, so it is meant to run once per cell object.
UITools::GameObject UITools::TransformAddRavelScrollerCellView(GameObject gameObject) {
  if (!gameObject) return {};
  gameObject->AddComponent<Platform::Scroller::ScrollerCellView>();
  return gameObject;
}
