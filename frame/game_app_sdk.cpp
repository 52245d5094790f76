/*
 * Makes the SDK bridge and the data-point controller, then passes the application root's calls on
 * to them. CreateGameSdk has to run first, since SetSDKInterface can only put in use the bridge
 * made there; until both have run, and again after OnQuit, SDKInterface is null. Login, logout and
 * the real-name check share one guard, AppSdkReady, while payment makes its own checks because its
 * failure answer carries a reason text.
 */
#include "frame/game_app_sdk.h"

#include <exception>
#include <utility>

#include "frame/game_sdk_pavo.h"
#include "game_utils/fun.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/engine_log.h"

namespace {

// One text for a missing bridge and for an empty callback, so the log line alone does not tell
// which it was.
constexpr const char* kAppSdkNotReady = "SDK接口未初始化或回调为空。";

void AppSdkPayFailed(const BaseGameSdk::PayCallback& callback, const char* errorMsg) {
  if (!callback) return;
  auto info = std::make_shared<ClientPayInfo>();
  info->errorMsg = errorMsg;
  callback(BaseGameSdk::Pay_Faild, std::move(info));
}

// True when `bridge` and `callback` are there; otherwise writes the error
// line and answers `callback` (when set) with `failure`.
template <class Callback, class... Failure>
bool AppSdkReady(const std::shared_ptr<BaseGameSdk>& bridge, const Callback& callback,
                 Failure... failure) {
  // An empty callback refuses too, even with a bridge in use: SdkLogin without one never reaches
  // the bridge.
  if (bridge != nullptr && callback) return true;
  Platform::Engine::EngineLog::Error(kAppSdkNotReady);
  if (callback) callback(failure...);
  return false;
}

}  // namespace

void GameAppSdk::CreateGameSdk() {
  sdk = SdkFactory::Create();
  DataPointCtrl = DataPointFactory::Create();
  const std::string name = sdk->SdkName();
  DataPointCtrl->OnLoad(name);
  Fun::OutputLog(3, "CreateGameSdk SdkName = " + name);
}

bool GameAppSdk::SetSDKInterface(GameApp* app, BaseGameSdk::InitCallback onInitCallback) {
  if (sdk == nullptr || !onInitCallback) {
    Platform::Engine::EngineLog::Error("SDK或回调为空。");
    return false;
  }
  Fun::OutputLog(3, "SDKInterface.OnSDKInit");
  // Put in use before the two start calls, so an init callback that already runs inside OnSDKInit
  // finds the bridge. The true returned below means only that the start was made; its outcome
  // comes through the callback.
  SDKInterface = sdk;
  SDKInterface->Initlized(app);
  SDKInterface->OnSDKInit(std::move(onInitCallback));
  return true;
}

void GameAppSdk::SdkLogin(BaseGameSdk::LoginCallback onLoginCallback) {
  if (!AppSdkReady(SDKInterface, onLoginCallback, false, nullptr)) return;
  SDKInterface->OnSdkLogin(std::move(onLoginCallback));
}

void GameAppSdk::SDKLogout(BaseGameSdk::LogoutCallback onLogoutCallback) {
  if (!AppSdkReady(SDKInterface, onLogoutCallback, false)) return;
  SDKInterface->OnSdkLogout(std::move(onLogoutCallback));
}

void GameAppSdk::SDKRealUser(BaseGameSdk::CheckRealNameCallback onCallback) {
  if (!AppSdkReady(SDKInterface, onCallback, false)) return;
  SDKInterface->OnCheckRealName(std::move(onCallback));
}

void GameAppSdk::AddGamePoint(int32_t type, const SdkValues& param) {
  if (SDKInterface == nullptr) {
    Platform::Engine::EngineLog::Error("SDK接口未初始化。");
    return;
  }
  SDKInterface->OnGamePoint(type, param);
}

void GameAppSdk::SdkPay(BaseGameSdk::PayCallback onPayCallback, const SdkValues& param) {
  if (SDKInterface == nullptr) {
    Platform::Engine::EngineLog::Error("SDK接口未初始化。");
    AppSdkPayFailed(onPayCallback, "NoSdk");
    return;
  }
  if (!DataTools::HasPlayerInfo()) {
    Fun::LogErr("SdkPay refused: no player info");
    AppSdkPayFailed(onPayCallback, "NoPlayerInfo");
    return;
  }
  std::shared_ptr<const gamepb::UserInfo> player;
  // The test above and this fetch are separate calls; a fetch that throws is still answered as
  // "NoPlayerInfo".
  try {
    player = DataTools::PlayerInfo();
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("SdkPay refused: ") + e.what());
    AppSdkPayFailed(onPayCallback, "NoPlayerInfo");
    return;
  }
  SDKInterface->OnSdkPay(std::move(player), std::move(onPayCallback), param);
}

std::string GameAppSdk::SdkPayPriceType() const {
  return SDKInterface != nullptr ? SDKInterface->GetPriceType() : "CNY";
}

void GameAppSdk::OnGameEnable() {
  if (SDKInterface != nullptr) SDKInterface->OnGameEnable();
}

void GameAppSdk::OnGameDisable() {
  if (SDKInterface != nullptr) SDKInterface->OnGameDisable();
}

void GameAppSdk::OnQuit() {
  // OnExit comes first because the reset may drop a reference. sdk keeps its own, and a second
  // quit finds null and skips the exit.
  if (SDKInterface != nullptr) SDKInterface->OnExit();
  SDKInterface = nullptr;
}

void GameAppSdk::OnGameDataPoint(const std::string& key, const SdkPointData& reportDatas) {
  // The two receivers are tested separately, so points raised before the bridge is in use still
  // reach the controller.
  if (DataPointCtrl != nullptr) DataPointCtrl->OnClientGamePoint(key, reportDatas);
  if (SDKInterface != nullptr) SDKInterface->OnGameDataPoint(key, reportDatas);
}
