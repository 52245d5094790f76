#pragma once

// ISDKInterface: the operations of the channel SDK bridge, in slot order,
// as the application root and the script layer call them. BaseGameSdk
// gives each a default that works without an SDK; GameSdk_Pavo implements
// them on the publisher's SDK. Scripts reach the bridge through this
// interface's members (GameApp.SDKInterface).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gamepb {
class UserInfo;
}
class GameApp;

// The current SDK account: user id, user name and access token.
struct SdkAccountInfo {
  std::string sdkAccountId;
  std::string sdkAccountName;
  std::string sdkAccountToken;
};

// Extra login data of the current account, copied from the SDK's user
// record.
struct SdkExpandInfo {
  std::string plat;
  std::string channelToken;
  std::string extendParams;
  std::string isFristLogin;
  std::string serverMessage;
  std::string accessCode;
};

struct ClientPayInfo {
  int64_t serverOrderId = 0;
  std::string sdkOrderId;
  int32_t goodsConfigId = 0;
  std::string errorMsg;
};

// The script layer's values of a payment or a game point, as texts.
using SdkValues = std::vector<std::string>;
// The values of a keyed data point.
using SdkPointData = std::map<std::string, std::string>;

class ISDKInterface {
 public:
  using CheckRealNameCallback = std::function<void(bool)>;
  using InitCallback = std::function<void(bool)>;
  using LoginCallback = std::function<void(bool, std::shared_ptr<SdkAccountInfo>)>;
  using LogoutCallback = std::function<void(bool)>;
  using PayCallback = std::function<void(int32_t, std::shared_ptr<ClientPayInfo>)>;

  virtual ~ISDKInterface() = default;

  virtual int32_t ChannelType() = 0;
  virtual std::shared_ptr<SdkAccountInfo> GetSdkAccountInfo() = 0;
  virtual void SetSdkAccountInfo(std::shared_ptr<SdkAccountInfo> info) = 0;
  virtual std::shared_ptr<SdkExpandInfo> GetSdkExpandInfo() = 0;
  virtual void SetSdkExpandInfo(std::shared_ptr<SdkExpandInfo> info) = 0;
  virtual std::string SdkName() = 0;
  virtual std::string SdkUserID() = 0;
  virtual int32_t UserAge() = 0;
  virtual bool IsRealName() = 0;
  virtual bool UseInputAccount() = 0;
  virtual void OnCheckRealName(CheckRealNameCallback callback) = 0;
  virtual void OnCheckRealNameResult(bool result) = 0;
  virtual void Initlized(GameApp* app) = 0;
  virtual void OnExit() = 0;
  virtual void OnSDKInit(InitCallback callback) = 0;
  virtual void OnSDKInitResult(bool result) = 0;
  virtual void OnGameEnable() = 0;
  virtual void OnGameDisable() = 0;
  virtual void OnSdkLogin(LoginCallback callback) = 0;
  virtual void OnSdkLoginResult(bool result, std::shared_ptr<SdkAccountInfo> info) = 0;
  virtual bool NeedRealUser() = 0;
  virtual void OnSdkLogout(LogoutCallback callback) = 0;
  virtual void OnSdkLogoutResult(bool result) = 0;
  virtual void OnSwitchSdkAccount() = 0;
  virtual void OnSdkPay(std::shared_ptr<const gamepb::UserInfo> userInfo, PayCallback callback,
                        const SdkValues& values) = 0;
  virtual void OnSdkPayResult(int32_t result, std::shared_ptr<ClientPayInfo> info) = 0;
  virtual void OnSdkPayCancel(std::shared_ptr<ClientPayInfo> info) = 0;
  virtual void OnShare(const SdkValues& values) = 0;
  virtual void OnGamePoint(int32_t type, const SdkValues& values) = 0;
  virtual void OnGameDataPoint(const std::string& key, const SdkPointData& data) = 0;

 protected:
  ISDKInterface() = default;
  ISDKInterface(const ISDKInterface&) = default;
  ISDKInterface& operator=(const ISDKInterface&) = default;
};
