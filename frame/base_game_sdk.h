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
// The operations are ISDKInterface's.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "frame/sdk_interface.h"

class BaseGameSdk : public std::enable_shared_from_this<BaseGameSdk>, public ISDKInterface {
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

  // The bridge without SDK.
  static std::shared_ptr<BaseGameSdk> Create();

  ~BaseGameSdk() override = default;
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

  int32_t ChannelType() override { return 1; }
  std::shared_ptr<SdkAccountInfo> GetSdkAccountInfo() override { return mSdkAccountInfo; }
  void SetSdkAccountInfo(std::shared_ptr<SdkAccountInfo> info) override {
    mSdkAccountInfo = std::move(info);
  }
  std::shared_ptr<SdkExpandInfo> GetSdkExpandInfo() override { return mSdkExpandInfo; }
  void SetSdkExpandInfo(std::shared_ptr<SdkExpandInfo> info) override {
    mSdkExpandInfo = std::move(info);
  }
  std::string SdkName() override { return "Marlosk"; }
  std::string SdkUserID() override { return sdkUserId; }
  int32_t UserAge() override { return 18; }
  bool IsRealName() override { return true; }
  bool UseInputAccount() override { return true; }
  // Stores `callback`, then answers true through OnCheckRealNameResult.
  void OnCheckRealName(CheckRealNameCallback callback) override;
  void OnCheckRealNameResult(bool result) override;
  // Marks the bridge initialised and sets the price type to "CNY".
  void Initlized(GameApp* app) override;
  void OnExit() override {}
  // Answers true at once.
  void OnSDKInit(InitCallback callback) override;
  void OnSDKInitResult(bool result) override;
  void OnGameEnable() override {}
  void OnGameDisable() override {}
  // Clears the account and answers (true, none) at once.
  void OnSdkLogin(LoginCallback callback) override;
  void OnSdkLoginResult(bool result, std::shared_ptr<SdkAccountInfo> info) override;
  bool NeedRealUser() override { return false; }
  void OnSdkLogout(LogoutCallback callback) override;
  // On success: onLogoutCallback(true) and the connection state CONNECT_STOP.
  void OnSdkLogoutResult(bool result) override;
  void OnSwitchSdkAccount() override {}
  // The test payment: values[0] the server order id, values[1] the goods
  // config id. Answers Pay_Faild when the developer setting is off, the
  // values do not hold both ids, or the request cannot be sent; a new
  // payment answers a pending one Pay_Faild first.
  void OnSdkPay(std::shared_ptr<const gamepb::UserInfo> userInfo, PayCallback callback,
                const SdkValues& values) override;
  // Hands the result to the pending payment and clears it; nothing when
  // none is pending.
  void OnSdkPayResult(int32_t result, std::shared_ptr<ClientPayInfo> info) override;
  // Hands Pay_Cancel to the pending payment and leaves it pending.
  void OnSdkPayCancel(std::shared_ptr<ClientPayInfo> info) override;
  void OnShare(const SdkValues&) override {}
  void OnGamePoint(int32_t, const SdkValues&) override {}
  void OnGameDataPoint(const std::string&, const SdkPointData&) override {}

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
