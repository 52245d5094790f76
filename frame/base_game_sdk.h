#pragma once

// BaseGameSdk: the channel SDK bridge, the one way the client reaches the
// publisher's channel SDK (login and account switch, logout, payment,
// sharing, role reports, the exit notice). This base works with no SDK at
// all: channel type 1, every login succeeds at once, and payment goes to
// the game server as a test request (only while the developer setting
// SdkBuildSettings::allowTestPayment is on; otherwise it answers
// Pay_Faild). GameSdk_Pavo implements the operations on the SDK.
//
// A bridge is always held by a shared pointer (made by Create or
// SdkFactory::Create); the callbacks it leaves with the SDK or the network
// hold it weakly, so an answer that comes after the bridge is gone does
// nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

class BaseGameSdk : public std::enable_shared_from_this<BaseGameSdk> {
 public:
  static constexpr int32_t PointType_Create = 1;
  static constexpr int32_t PointType_EnterGame = 2;
  static constexpr int32_t PointType_ActorLvUp = 3;
  static constexpr int32_t PointType_ReadyPay = 4;
  static constexpr int32_t PointType_PaySuccess = 5;
  static constexpr int32_t PointType_UnlockAreaSubRange = 6;
  static constexpr int32_t PointType_PassArea = 7;
  static constexpr int32_t PointType_FirstGuideStep = 8;
  static constexpr int32_t PointType_JJCBattle = 9;
  static constexpr int32_t PointType_FBBattle = 10;

  static constexpr int32_t Pay_Success = 1;
  static constexpr int32_t Pay_Faild = 2;
  static constexpr int32_t Pay_Cancel = 3;

  using CheckRealNameCallback = std::function<void(bool)>;
  using InitCallback = std::function<void(bool)>;
  using LoginCallback = std::function<void(bool, std::shared_ptr<SdkAccountInfo>)>;
  using LogoutCallback = std::function<void(bool)>;
  using PayCallback = std::function<void(int32_t, std::shared_ptr<ClientPayInfo>)>;

  // The bridge without SDK.
  static std::shared_ptr<BaseGameSdk> Create();

  virtual ~BaseGameSdk() = default;
  BaseGameSdk(const BaseGameSdk&) = delete;
  BaseGameSdk& operator=(const BaseGameSdk&) = delete;

  bool isInitlized = false;
  bool isLogined = false;
  std::string sdkUserId;
  CheckRealNameCallback onCheckRealName;
  InitCallback onInitCallback;
  LoginCallback onLoginCallback;
  LogoutCallback onLogoutCallback;
  // The pending test payment.
  PayCallback onPayCallback;

  virtual int32_t ChannelType() { return 1; }
  virtual std::shared_ptr<SdkAccountInfo> GetSdkAccountInfo() { return mSdkAccountInfo; }
  virtual void SetSdkAccountInfo(std::shared_ptr<SdkAccountInfo> info) {
    mSdkAccountInfo = std::move(info);
  }
  virtual std::shared_ptr<SdkExpandInfo> GetSdkExpandInfo() { return mSdkExpandInfo; }
  virtual void SetSdkExpandInfo(std::shared_ptr<SdkExpandInfo> info) {
    mSdkExpandInfo = std::move(info);
  }
  virtual std::string SdkName() { return "Marlosk"; }
  virtual std::string SdkUserID() { return sdkUserId; }
  virtual int32_t UserAge() { return 18; }
  virtual bool IsRealName() { return true; }
  virtual bool UseInputAccount() { return true; }
  // Stores `callback`, then answers true through OnCheckRealNameResult.
  virtual void OnCheckRealName(CheckRealNameCallback callback);
  virtual void OnCheckRealNameResult(bool result);
  // Marks the bridge initialised and sets the price type to "CNY".
  virtual void Initlized(GameApp* app);
  virtual void OnExit() {}
  // Answers true at once.
  virtual void OnSDKInit(InitCallback callback);
  virtual void OnSDKInitResult(bool result);
  virtual void OnGameEnable() {}
  virtual void OnGameDisable() {}
  // Clears the account and answers (true, none) at once.
  virtual void OnSdkLogin(LoginCallback callback);
  virtual void OnSdkLoginResult(bool result, std::shared_ptr<SdkAccountInfo> info);
  virtual bool NeedRealUser() { return false; }
  virtual void OnSdkLogout(LogoutCallback callback);
  // On success: onLogoutCallback(true) and the connection state CONNECT_STOP.
  virtual void OnSdkLogoutResult(bool result);
  virtual void OnSwitchSdkAccount() {}
  // The test payment: values[0] the server order id, values[1] the goods
  // config id. Answers Pay_Faild when the developer setting is off, the
  // values do not hold both ids, or the request cannot be sent; a new
  // payment answers a pending one Pay_Faild first.
  virtual void OnSdkPay(std::shared_ptr<const gamepb::UserInfo> userInfo, PayCallback callback,
                        const SdkValues& values);
  // Hands the result to the pending payment and clears it; nothing when
  // none is pending.
  virtual void OnSdkPayResult(int32_t result, std::shared_ptr<ClientPayInfo> info);
  // Hands Pay_Cancel to the pending payment and leaves it pending.
  virtual void OnSdkPayCancel(std::shared_ptr<ClientPayInfo> info);
  virtual void OnShare(const SdkValues&) {}
  virtual void OnGamePoint(int32_t, const SdkValues&) {}
  virtual void OnGameDataPoint(const std::string&, const SdkPointData&) {}

  int32_t ChannelToGamePb() { return ChannelType(); }
  int32_t ChannelToLoginPb() { return ChannelType(); }
  bool IsInitlized() const { return isInitlized; }
  bool IsLogined() const { return isLogined; }
  void SetSdkUserId(std::string userId) { sdkUserId = std::move(userId); }
  const std::string& GetPriceType() const { return mPriceType; }
  void SetPriceType(std::string priceType) { mPriceType = std::move(priceType); }

 protected:
  BaseGameSdk() = default;

  // Reads the server order id (values[0]) and goods config id (values[1]).
  // When `values` has fewer than `needed` elements or an id is not an
  // integer: writes an error line, answers `callback` Pay_Faild and
  // returns false.
  static bool ReadPayValues(const SdkValues& values, size_t needed, const PayCallback& callback,
                            int64_t& orderId, int32_t& goodsId);
  // Answers `callback` (when set) with Pay_Faild and `errorMsg`.
  static void AnswerPayFailed(const PayCallback& callback, int64_t orderId, int32_t goodsId,
                              std::string errorMsg);

 private:
  std::shared_ptr<SdkAccountInfo> mSdkAccountInfo;
  std::shared_ptr<SdkExpandInfo> mSdkExpandInfo;
  std::string mPriceType;
  // Counts test payments, so a reply to a superseded one ends its wait
  // without answering the current one.
  uint64_t mPaySeq = 0;
};
