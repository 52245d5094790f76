#pragma once

// GameAppSdk: the application root's SDK side: the bridge made at start,
// the bridge in use once the script layer has started the SDK
// (SDKInterface), the data-point controller, and the root's forwards to
// them. The root owns one and forwards its SDK members here.
//
// Without a bridge in use every forward refuses with an engine error line;
// a forward that carries a callback answers it with failure (false, or
// Pay_Faild) so that its caller never waits for an answer that cannot
// come.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/base_game_sdk.h"
#include "frame/game_data_point_ctrl.h"

class GameApp;

class GameAppSdk {
 public:
  std::shared_ptr<BaseGameSdk> sdk;
  std::shared_ptr<BaseGameSdk> SDKInterface;
  std::shared_ptr<IGameDataPoint> DataPointCtrl;

  // Makes the bridge and the controller, reports OnLoad with the bridge's
  // name and logs "CreateGameSdk SdkName = <name>".
  void CreateGameSdk();
  // Puts `sdk` in use and starts it (Initlized, then OnSDKInit with the
  // callback). Without a bridge or a callback: the error line
  // "SDK或回调为空。", SDKInterface unchanged, the callback not called;
  // returns false.
  bool SetSDKInterface(GameApp* app, BaseGameSdk::InitCallback onInitCallback);

  void SdkLogin(BaseGameSdk::LoginCallback onLoginCallback);
  void SDKLogout(BaseGameSdk::LogoutCallback onLogoutCallback);
  void SDKRealUser(BaseGameSdk::CheckRealNameCallback onCallback);
  void AddGamePoint(int32_t type, const SdkValues& param);
  // Hands the player info of DataTools::PlayerInfo, the callback and the
  // values to the bridge's OnSdkPay; Pay_Faild without a bridge or a
  // player info.
  void SdkPay(BaseGameSdk::PayCallback onPayCallback, const SdkValues& param);
  // The bridge's price type; "CNY" without a bridge in use.
  std::string SdkPayPriceType() const;

  // The application component was enabled or disabled.
  void OnGameEnable();
  void OnGameDisable();
  // The quit step: the bridge's OnExit, then no bridge in use. Repeatable.
  void OnQuit();

  // The controller's OnClientGamePoint, then the bridge's OnGameDataPoint.
  void OnGameDataPoint(const std::string& key, const SdkPointData& reportDatas);
  // A new, empty map for the script layer to fill.
  static SdkPointData GetGameDataPointDic() { return {}; }
};
