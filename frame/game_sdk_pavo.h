#pragma once

// GameSdk_Pavo: the channel SDK bridge on the publisher's SDK
// (Platform::Device::PublisherSdk). The SDK starts once the player has
// accepted the publisher's user agreement; logins, switches, logouts and
// payments are answered by the SDK later, through the handlers this bridge
// leaves with it. Game points 1 to 3 and the keyed points "CreateRole",
// "EnterGame" and "UpgradeRoleLv" become the SDK's role reports.
//
// Paying and the role reports need a current SDK account and the script
// layer's data hooks (DataTools); without them the call is refused with
// an error line and nothing reaches the SDK (a refused payment answers
// Pay_Faild). The VIP level (ConfigToolsHooks::GetVipLv) reads 0 while
// unset.
//
// Threading: main thread only; the SDK answers on the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/base_game_sdk.h"

class GameSdk_Pavo final : public BaseGameSdk {
 public:
  // Made only by SdkFactory::Create.
  class Token {
    Token() = default;
    friend class SdkFactory;
  };
  explicit GameSdk_Pavo(Token);

  int32_t ChannelType() override { return 3; }
  std::string SdkName() override { return "Pavo"; }
  bool UseInputAccount() override { return false; }
  void OnSDKInit(InitCallback callback) override;
  void OnGameEnable() override;
  void OnGameDisable() override;
  void OnSdkLogin(LoginCallback callback) override;
  void OnSdkLogout(LogoutCallback callback) override;
  // values: [0] server order id, [1] goods config id, [5] extra parameters.
  void OnSdkPay(std::shared_ptr<const gamepb::UserInfo> userInfo, PayCallback callback,
                const SdkValues& values) override;
  void OnShare(const SdkValues& values) override;
  void OnGamePoint(int32_t type, const SdkValues& values) override;
  void OnGameDataPoint(const std::string& key, const SdkPointData& data) override;

 private:
  struct Handlers;
  std::shared_ptr<GameSdk_Pavo> Self();
  std::weak_ptr<GameSdk_Pavo> WeakSelf();
  // Writes SdkName followed by `text` at level 3.
  void Log(const std::string& text);
};

class SdkFactory {
 public:
  // A new GameSdk_Pavo.
  static std::shared_ptr<BaseGameSdk> Create();
};
