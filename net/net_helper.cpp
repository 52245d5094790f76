/*
 * Turns connection states into a reconnect or a return to the login panel. InvokeNetStateChanged
 * picks the route; DoReConnect and DoBackLogin each claim the change with one atomic step on
 * netState, so repeated states do not start the work twice, and queue the main-thread part. The
 * return itself is the coroutine ToLoginView, which takes the game down in stages and finishes in
 * the callback of the login form. ServerMain::ClientBlock mutes the router from the queued
 * reconnect step until that callback clears it.
 */
#include "net/net_helper.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/str.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/game_module_mgr.h"
#include "frame/game_re_loading.h"
#include "frame/lua_script.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/net_neighbour_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "net/server_main.h"

namespace {

// Lets the raising thread finish before the main thread acts.
constexpr float kNetHelperDelay = 0.2f;
constexpr const char* kNetHelperLoginForm = "UI_LoginPanelNew";

void NetHelperCloseChat() {
  ChatPort::Get()->CloseIMConnection();
  NetNeighbourPort::Get()->IMSDKCenterOuter();
}

}  // namespace

NetHelper& NetHelper::Instance() {
  static NetHelper helper;
  return helper;
}

const char* NetHelper::NetStateName(NetState state) noexcept {
  switch (state) {
    case NetState::Block:
      return "Block";
    case NetState::Success:
      return "Success";
    case NetState::ReConnect:
      return "ReConnect";
  }
  // Reached just by a value outside the enum; the switch has no default.
  return "";
}

void NetHelper::ResetForTests() {
  NetHelper& h = Instance();
  // ServerMain's delegate, ClientBlock and OnBackToLoginFinish are left as they are; a test that
  // changes them has to restore them itself.
  h.netState = NetState::Block;
  h.isToLoginView = false;
  ToReConnectHandler = nullptr;
  ToBackLoginHandler = nullptr;
}

void NetHelper::RegistNetDelegate() {
  ServerMain::SetNetStateChangedDelegate(
      [this](NetStateEnum state) { InvokeNetStateChanged(state); });
}

void NetHelper::InvokeNetStateChanged(NetStateEnum state) {
  enum class Route { BackLogin, ReConnect };
  struct Row {
    NetStateEnum state;
    const char* notice;
    Route route;
  };
  static constexpr Row kRoutes[] = {
      {NetStateEnum::SOCKET_CONNECT_ERROR, "NetStateEnum.SOCKET_CONNECT_ERROR", Route::BackLogin},
      {NetStateEnum::CONNECT_STOP, "NetStateEnum.CONNECT_STOP", Route::BackLogin},
      {NetStateEnum::CONNECT_LOST, "NetStateEnum.CONNECT_LOST  1", Route::ReConnect},
      {NetStateEnum::CONNECT_TRY_MORE, "NetStateEnum.CONNECT_TRY_MORE", Route::ReConnect},
      {NetStateEnum::CONNECT_MY_ERROR, "NetStateEnum.CONNECT_MY_ERROR", Route::ReConnect},
      {NetStateEnum::CONNECT_TRY, "NetStateEnum.CONNECT_TRY", Route::ReConnect},
  };
  // Tested before CONNECT_SUCCESS too, so a success that arrives while the block is set does not
  // move netState to Success.
  if (ServerMain::ClientBlock) return;
  if (state == NetStateEnum::CONNECT_SUCCESS) {
    netState = NetState::Success;
    return;
  }
  // HTTP_CONNECT_ERROR and values outside the enum go nowhere.
  for (const Row& row : kRoutes) {
    if (row.state != state) continue;
    Fun::OutputLog(3, row.notice);
    if (row.route == Route::BackLogin)
      DoBackLogin();
    else
      DoReConnect();
    return;
  }
}

void NetHelper::DoReConnect() {
  Fun::OutputLog(3, "DoReConnect  netState = ", std::string(NetStateName(netState.load())));
  // Only one reconnect a loss: the exchange lets a second raising thread
  // find ReConnect already.
  NetState expected = NetState::Success;
  // From Block or ReConnect this returns before anything is closed. Example: CONNECT_LOST moves
  // Success to ReConnect, and a CONNECT_TRY_MORE right after it finds ReConnect and stops here.
  if (!netState.compare_exchange_strong(expected, NetState::ReConnect)) return;
  GameApp::InGame = false;
  ServerMain::CloseNet();
  TimeHelper::ClearServerTime();
  Loom::QueueOnMainThread(
      [] {
        NetHelperCloseChat();
        // Set before the handler runs, so states raised while the script reconnects are ignored.
        ServerMain::ClientBlock = true;
        if (ToReConnectHandler) ToReConnectHandler();
      },
      kNetHelperDelay);
}

void NetHelper::DoBackLogin() {
  TimeHelper::ClearServerTime();
  // The exchange gives the previous state: Success and ReConnect both go on, so a stop during a
  // reconnect still leads to login, while a second call finds Block and queues nothing.
  if (netState.exchange(NetState::Block) == NetState::Block) return;
  Loom::QueueOnMainThread([] { ServerMain::BackToLogin(); }, kNetHelperDelay);
}

void NetHelper::BackToLogin() {
  GameApp::InGame = false;
  StartToLoginView(false, nullptr);
}

void NetHelper::BackToLoginAndAutoLogin(std::function<void()> callback) {
  GameApp::InGame = false;
  // ToLoginView sets this flag whatever its autoLogin is, so a running plain return also turns
  // this call away, and its callback is dropped.
  if (isToLoginView) return;
  StartToLoginView(true, std::move(callback));
}

void NetHelper::StartToLoginView(bool autoLogin, std::function<void()> callback) {
  GameApp* app = GameApp::Instance();
  if (app == nullptr) return;
  app->StartRoutine(ToLoginView(autoLogin, std::move(callback)), "ToLoginView");
}

Platform::Engine::Routine NetHelper::ToLoginView(bool autoLogin, std::function<void()> callback) {
  // The shared pointer lives in the coroutine frame and keeps the port alive across every
  // suspension below.
  const std::shared_ptr<INetNeighbourPort> port = NetNeighbourPort::Get();
  if (ToBackLoginHandler) ToBackLoginHandler();
  isToLoginView = true;
  GameReLoading::Destroy();
  if (GameModuleMgr* modules = GameModuleMgr::Instance()) modules->OnStartOuterGame(true);
  port->StopAllAudio();
  NetHelperCloseChat();
  port->SetCurrentShowMapNone();

  {
    // Each map stage has its own scope and is awaited to its end, so its Routine object is gone
    // before the next stage begins.
    Platform::Engine::Routine stage = port->StageMapOuterMap();
    co_await std::move(stage);
  }
  {
    Platform::Engine::Routine home = port->HomeMapOuterMap();
    co_await std::move(home);
  }
  if (port->HasGuideAllMap()) {
    Platform::Engine::Routine guide = port->GuideAllMapOuterMap();
    co_await std::move(guide);
  }

  port->CloseAllUI(std::vector<std::string>{kNetHelperLoginForm}, true);
  port->DestroyGuideAllUI();
  port->DestroyGuideFinger();
  co_await Platform::Engine::NextFrame{};

  if (port->HasDataMain()) {
    port->ResetAllData();
    co_await Platform::Engine::NextFrame{};
  }

  if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StopAllUnSaveCor();
  port->CutscenesCloseImm();
  co_await Platform::Engine::NextFrame{};

  port->SetUIPauseUpdate(false);
  // The routine ends after this call; the return counts as finished once the callback runs. The
  // callback does its clean-up even when the form is null, otherwise ClientBlock and isToLoginView
  // would stay set.
  port->ShowForm(kNetHelperLoginForm, false,
                 [this, autoLogin, callback = std::move(callback)](LuaScript* form) {
                   ServerMain::ClientBlock = false;
                   isToLoginView = false;
                   if (form != nullptr) {
                     // Set before the Refresh event, so the form's handler can already read it.
                     form->setParam("AutoLogin", CommonLang::Dyn(autoLogin));
                     form->DoLuaEvent(LuaEventEnum::Refresh);
                   }
                   if (callback) callback();
                   // The slot is emptied before the call, so the function runs once, and one that
                   // it installs itself waits for the next return. As `callback` ran first, a
                   // function it stored here still runs in this return.
                   if (auto finish = std::exchange(ServerMain::OnBackToLoginFinish, nullptr))
                     finish();
                   GameApp::StopAllLoading();
                 });
}

void NetHelper::DoEnterGameError(int32_t errorCode) {
  switch (errorCode) {
    case 700000000:  // Server_BattleServer_Unavailable: shown on the login panel
      // Stored first, then CONNECT_STOP below starts the return; the login form's callback in
      // ToLoginView takes the function out and shows the notice. The code is captured by value
      // because this call is long over by then.
      ServerMain::OnBackToLoginFinish = [errorCode] {
        NetNeighbourPort::Get()->ShowQueryGamepbError(errorCode);
      };
      break;
    case 700101020:  // Verify_Token_Expired
    case 700101030:  // Verify_AccountBan
    case 700200000:  // GameSessionError
      FloatText::Show(errorCode, CommonLang::Str(), 1.0f, "Warning");
      break;
    case 700201200:  // WaitStatusType_Full
      NetNeighbourPort::Get()->SetEnterGameServerIsFull(true);
      break;
    default:
      break;
  }
  ServerMain::SendNetStateChanged(NetStateEnum::CONNECT_STOP);
}

void NetHelper::ShowConnentErrorFloat(int32_t /*value*/) {
  Loom::QueueOnMainThread([] {
    FloatText::Show(0, ConfigToolsHooks::GetLanguageValue(941010041), 3.0f, "Warning");
  });
}
