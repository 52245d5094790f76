/*
 * Records what the game asks of the SDK and plays the SDK's side on demand. A game call logs
 * itself through Record and stores its arguments and callback; an Answer, Accept or Raise call
 * later looks that callback up, returns false if there is none, and otherwise runs it. Init, login
 * and payment callbacks are used up by their answer, while the agreement, logout, switch,
 * login-invalid and exit ones stay and can fire again. All of this state lives in the one
 * Instance() until Reset().
 */
#include "platform/device/publisher_sdk.h"

#include <utility>

namespace Platform::Device {

namespace {

// Takes the callback out of its slot, so a new one may be set while it runs.
template <class F>
F PublisherSdkTake(F& slot) {
  // A moved-from std::function has an unspecified value, so the slot is cleared explicitly;
  // otherwise the next answer could find a callback that was already used.
  F taken = std::move(slot);
  slot = nullptr;
  return taken;
}

}  // namespace

PublisherSdk& PublisherSdk::Instance() {
  static PublisherSdk sdk;
  return sdk;
}

std::string PublisherSdk::ResultName(int32_t result) {
  switch (result) {
    case kResultSuccess: return "PavoSDKResultSuccess";
    case kResultFailed: return "PavoSDKResultFailed";
    case kResultCancel: return "PavoSDKResultCancel";
    default: return std::to_string(result);
  }
}

std::string PublisherSdk::InvalidKindName(int32_t kind) {
  switch (kind) {
    case kInvalidMinorKicked: return "MinorKicked";
    case kInvalidByServer: return "ServerInvalid";
    default: return std::to_string(kind);
  }
}

void PublisherSdk::SetDebug(bool on) {
  Record(on ? "SetDebug(true)" : "SetDebug(false)");
  mDebug = on;
}

void PublisherSdk::SetAgreementCallback(std::function<void()> onAgreed) {
  Record("SetAgreementCallback");
  mAgreement = std::move(onAgreed);
}

void PublisherSdk::SetLoginInvalidListener(LoginInvalidCallback listener) {
  Record("SetLoginInvalidListener");
  mLoginInvalid = std::move(listener);
}

void PublisherSdk::Init(const std::string& productId, const std::string& productKey,
                        ResultCallback onInit) {
  Record("Init");
  mProductId = productId;
  mProductKey = productKey;
  // A second Init before the answer overwrites this slot, and the first callback then never runs.
  mInit = std::move(onInit);
}

void PublisherSdk::SetDisabledEvents(const std::map<MarketingEvent, bool>& disabled) {
  Record("SetDisabledEvents");
  mDisabledEvents = disabled;
}

void PublisherSdk::SetLogoutListener(ResultCallback listener) {
  Record("SetLogoutListener");
  mLogoutListener = std::move(listener);
}

void PublisherSdk::SetSwitchAccountListener(UserCallback listener) {
  Record("SetSwitchAccountListener");
  mSwitchListener = std::move(listener);
}

void PublisherSdk::Login(UserCallback onLogin, UserCallback onSwitch) {
  Record("Login");
  mLogin = std::move(onLogin);
  // AnswerLogin uses up only mLogin; this one stays for later account switches. An empty onSwitch
  // clears the one from an earlier Login, which sends RaiseSwitchAccount back to mSwitchListener.
  mLoginSwitch = std::move(onSwitch);
}

void PublisherSdk::Logout(ResultCallback onLogout) {
  Record("Logout");
  // Nothing is called here: the callback runs at RaiseLogout. An empty onLogout leaves no listener
  // at all.
  mLogoutListener = std::move(onLogout);
}

void PublisherSdk::Pay(const PayParams& params, const RoleRecord& role, PayCallback onPay) {
  Record("Pay(" + params.gameOrderId + ")");
  // mPayments is the lasting history, while mPending holds just the unanswered callbacks, so the
  // two sizes differ after the first AnswerPay.
  mPayments.emplace_back(params, role);
  mPending.push_back(std::move(onPay));
}

void PublisherSdk::Share(ShareCallback onShare) {
  Record("Share");
  // The game ignores the share result; answer at once.
  if (onShare) onShare(kResultSuccess, 0, {});
}

void PublisherSdk::ReportRole(RoleReport report, const RoleRecord& role) {
  // Indexed by the enumerator's value, so the names must follow the order of RoleReport, and a new
  // enumerator needs its name here. LevelUp is 2, so role "7" is logged as "RoleLevelUp(7)".
  static constexpr const char* kNames[] = {"RoleCreated", "RoleEnterGame", "RoleLevelUp"};
  Record(std::string(kNames[static_cast<int>(report)]) + "(" + role.roleId + ")");
  mRoleReports.emplace_back(report, role);
}

void PublisherSdk::AckKick(const std::string& message) {
  Record("AckKick");
  mAckedKicks.push_back(message);
}

void PublisherSdk::AddExitListener(ResultCallback listener) {
  Record("AddExitListener");
  mExitListener = std::move(listener);
}

void PublisherSdk::RemoveExitListener() {
  Record("RemoveExitListener");
  mExitListener = nullptr;
}

bool PublisherSdk::AcceptAgreement() {
  // Runs a copy, so the callback may replace mAgreement while it executes; the slot keeps its
  // callback and the agreement can be accepted again.
  const std::function<void()> agreed = mAgreement;
  if (!agreed) return false;
  agreed();
  return true;
}

bool PublisherSdk::AnswerInit(int32_t result, const std::string& message) {
  // The slot is empty before the callback runs, so a callback that calls Init again has its new
  // callback kept for the next answer.
  const ResultCallback onInit = PublisherSdkTake(mInit);
  if (!onInit) return false;
  onInit(result, message);
  return true;
}

bool PublisherSdk::AnswerLogin(int32_t result, const std::optional<UserRecord>& user,
                               const std::string& message) {
  const UserCallback onLogin = PublisherSdkTake(mLogin);
  if (!onLogin) return false;
  onLogin(result, user, message);
  return true;
}

bool PublisherSdk::RaiseSwitchAccount(int32_t result, const std::optional<UserRecord>& user,
                                      const std::string& message) {
  // The callback from Login wins over the general listener; just one of the two is told of a
  // switch.
  const UserCallback onSwitch = mLoginSwitch ? mLoginSwitch : mSwitchListener;
  if (!onSwitch) return false;
  onSwitch(result, user, message);
  return true;
}

bool PublisherSdk::RaiseLogout(int32_t result, const std::string& message) {
  const ResultCallback onLogout = mLogoutListener;
  if (!onLogout) return false;
  onLogout(result, message);
  return true;
}

bool PublisherSdk::AnswerPay(int32_t result, const std::optional<PayOrder>& order,
                             const std::string& message) {
  if (mPending.empty()) return false;
  const PayCallback onPay = std::move(mPending.front());
  // Removed before the call, so a Pay made inside the callback joins the end of the queue. With
  // payments A and B waiting, this answers A and leaves B at the front.
  mPending.erase(mPending.begin());
  // An empty callback still takes its place in the queue and counts as answered, which keeps later
  // answers matched to their payments.
  if (onPay) onPay(result, order, message);
  return true;
}

bool PublisherSdk::RaiseLoginInvalid(int32_t kind, const std::string& message) {
  const LoginInvalidCallback listener = mLoginInvalid;
  if (!listener) return false;
  listener(kind, message);
  return true;
}

bool PublisherSdk::RaiseExit(int32_t result, const std::string& message) {
  const ResultCallback listener = mExitListener;
  if (!listener) return false;
  listener(result, message);
  return true;
}

// Assigns over the existing object, so references from Instance() stay valid.
void PublisherSdk::Reset() { *this = PublisherSdk(); }

}  // namespace Platform::Device
