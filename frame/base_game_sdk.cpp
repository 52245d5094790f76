/*
 * Runs the client's init, login, real-name check and payment without a channel SDK. The first
 * three answer their callback before they return, while a payment waits for the game server's
 * reply. The On...Result methods take an outcome and pass it to the callback held in the matching
 * field, if one is set. A payment starts in OnSdkPay, which checks the values and the developer
 * setting, stores the callback and sends the request; the reply handler then ends it through
 * OnSdkPayResult. onPayCallback and mPaySeq link the two ends.
 */
#include "frame/base_game_sdk.h"

#include <string>
#include <utility>

#include "frame/ports/net_port.h"
#include "frame/sdk_build_settings.h"
#include "game_utils/fun.h"
#include "game_utils/safe_parse.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/marquee_card_package_pay.pb.h"

namespace {

const char* SdkBoolText(bool value) { return value ? "True" : "False"; }

// The bridge without SDK; only Create makes one.
class NoSdkGameSdk final : public BaseGameSdk {};

}  // namespace

// The base constructor is protected, so a derived class has to be made. Shared ownership is also
// what makes weak_from_this() in OnSdkPay work: with no shared owner the weak pointer would be
// empty and the reply would answer nobody.
std::shared_ptr<BaseGameSdk> BaseGameSdk::Create() { return std::make_shared<NoSdkGameSdk>(); }

void BaseGameSdk::OnCheckRealName(CheckRealNameCallback callback) {
  onCheckRealName = std::move(callback);
  OnCheckRealNameResult(true);
}

void BaseGameSdk::OnCheckRealNameResult(bool result) {
  if (onCheckRealName) onCheckRealName(result);
}

void BaseGameSdk::Initlized(GameApp*) {
  Fun::OutputLog(3, " SDK BaseGameSdk.Initlized ");
  isInitlized = true;
  SetPriceType("CNY");
}

void BaseGameSdk::OnSDKInit(InitCallback callback) {
  Fun::OutputLog(3, " SDK BaseGameSdk.OnSDKInit ");
  if (callback) callback(true);
}

void BaseGameSdk::OnSDKInitResult(bool result) {
  isInitlized = true;
  Fun::OutputLog(3, std::string(" SDK BaseGameSdk.OnSDKInitResult result = ") + SdkBoolText(result));
  if (onInitCallback) onInitCallback(result);
}

void BaseGameSdk::OnSdkLogin(LoginCallback callback) {
  Fun::OutputLog(3, " SDK BaseGameSdk.OnSdkLogin  ");
  // Cleared before the callback runs, so a callback that asks for the account finds none.
  SetSdkAccountInfo(nullptr);
  if (callback) callback(true, nullptr);
}

void BaseGameSdk::OnSdkLoginResult(bool result, std::shared_ptr<SdkAccountInfo> info) {
  Fun::OutputLog(3,
                 std::string(" SDK BaseGameSdk.OnSdkLoginResult  result = ") + SdkBoolText(result));
  // Set before the callback runs, so the callback already sees the new login state.
  isLogined = result;
  // A copy: the callback may start another login.
  if (const LoginCallback callback = onLoginCallback) callback(result, std::move(info));
}

void BaseGameSdk::OnSdkLogout(LogoutCallback) {}

void BaseGameSdk::OnSdkLogoutResult(bool result) {
  Fun::OutputLog(3,
                 std::string(" SDK BaseGameSdk.OnSdkLogoutResult  result = ") + SdkBoolText(result));
  // `result` says whether the logout worked, so the flag is its inverse. A failed logout leaves
  // the player logged in and skips both the callback and the connection stop.
  isLogined = !result;
  if (!result) return;
  if (const LogoutCallback callback = onLogoutCallback) callback(true);
  NetPort::Get()->SendNetStateChanged(NetStateEnum::CONNECT_STOP);
}

bool BaseGameSdk::ReadPayValues(const SdkValues& values, size_t needed,
                                const PayCallback& callback, int64_t& orderId, int32_t& goodsId) {
  // Zeroed first, so a failure answer carries 0 for an id that was never read. `needed` must be at
  // least 2, because both elements are read once the size check passes.
  orderId = 0;
  goodsId = 0;
  bool valid = values.size() >= needed;
  if (!valid) {
    Fun::LogErr("SDK pay refused: " + std::to_string(values.size()) + " values, " +
                std::to_string(needed) + " needed");
  } else {
    // Each failed parse writes its own error line.
    valid = CommonComponent::SafeParse::ParseToInt64(values[0], 0, orderId) &&
            CommonComponent::SafeParse::ParseToInt(values[1], 0, goodsId);
  }
  if (!valid) AnswerPayFailed(callback, orderId, goodsId, "InvalidPayValues");
  return valid;
}

void BaseGameSdk::AnswerPayFailed(const PayCallback& callback, int64_t orderId, int32_t goodsId,
                                  std::string errorMsg) {
  if (!callback) return;
  auto info = std::make_shared<ClientPayInfo>();
  info->serverOrderId = orderId;
  info->goodsConfigId = goodsId;
  info->errorMsg = std::move(errorMsg);
  callback(Pay_Faild, std::move(info));
}

void BaseGameSdk::OnSdkPay(std::shared_ptr<const gamepb::UserInfo>, PayCallback callback,
                           const SdkValues& values) {
  int64_t orderId = 0;
  int32_t goodsId = 0;
  // The refusals come before onPayCallback is touched, so a bad call is answered on its own
  // callback and a pending payment keeps waiting.
  if (!ReadPayValues(values, 2, callback, orderId, goodsId)) return;
  if (!SdkBuildSettings::Current().allowTestPayment) {
    Fun::LogErr("SDK test payment refused: not a developer build");
    AnswerPayFailed(callback, orderId, goodsId, "TestPaymentOff");
    return;
  }
  // One test payment at a time: the one it replaces gets its answer now.
  if (onPayCallback) AnswerPayFailed(std::exchange(onPayCallback, nullptr), 0, 0, "Superseded");
  onPayCallback = std::move(callback);
  const uint64_t seq = ++mPaySeq;

  gamepb::PayResultTestReq request;
  request.set_platformtype(ChannelType());
  request.set_orderid(orderId);
  request.set_goodsid(goodsId);
  request.set_result(0);
  // The reply handler holds the bridge weakly; a shared pointer there would keep the bridge alive
  // for as long as the handler waits.
  const std::weak_ptr<BaseGameSdk> weakSelf = weak_from_this();
  const bool sent = NetPort::Send<gamepb::PayResultTestRep>(
      request, [weakSelf, seq, orderId, goodsId](const gamepb::PayResultTestRep& reply) {
        if (reply.orderid() != orderId) return false;  // another payment's reply
        const std::shared_ptr<BaseGameSdk> self = weakSelf.lock();
        // With payment 1 replaced by payment 2, a late reply to 1 compares seq 1 with mPaySeq 2
        // and stops here, leaving payment 2 pending.
        if (self == nullptr || self->mPaySeq != seq) return true;
        if (reply.err() != gamepb::NoError) {
          auto info = std::make_shared<ClientPayInfo>();
          info->serverOrderId = orderId;
          info->sdkOrderId = std::to_string(orderId);
          info->goodsConfigId = goodsId;
          info->errorMsg = gamepb::ErrorCode_Name(reply.err());
          // ErrorCode_Name gives an empty text for a number the enum does not know; the number
          // itself then serves as the message.
          if (info->errorMsg.empty()) info->errorMsg = std::to_string(reply.err());
          self->OnSdkPayResult(Pay_Faild, std::move(info));
        } else {
          // Success carries no pay info, so a pay callback must accept null.
          self->OnSdkPayResult(Pay_Success, nullptr);
        }
        return true;
      });
  if (!sent) {
    Fun::LogErr("SDK test payment not sent: no connection");
    // `callback` was moved into onPayCallback above, so the answer has to be taken from there;
    // this also leaves no payment pending.
    AnswerPayFailed(std::exchange(onPayCallback, nullptr), orderId, goodsId, "NoConnection");
  }
}

void BaseGameSdk::OnSdkPayResult(int32_t result, std::shared_ptr<ClientPayInfo> info) {
  if (!onPayCallback) return;
  // Emptied before the call: a callback that starts the next payment stores its own callback in
  // the field, and clearing it afterwards would lose that one.
  const PayCallback callback = std::exchange(onPayCallback, nullptr);
  callback(result, std::move(info));
}

void BaseGameSdk::OnSdkPayCancel(std::shared_ptr<ClientPayInfo> info) {
  if (const PayCallback callback = onPayCallback) callback(Pay_Cancel, std::move(info));
}
