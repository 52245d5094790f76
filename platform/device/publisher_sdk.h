#pragma once

// PublisherSdk: the stand-in for the publisher's channel SDK (accounts,
// payment, role reports, the play-time rules for minors). It keeps what
// the game hands it and answers only when told: every call is recorded in
// Calls(), every callback waits in its slot until a test (or the demo)
// answers it through the Answer.../Raise... members (a share, whose result
// the game ignores, is answered at once). Each listener slot holds one
// callback; registering again replaces it.
//
// Results are 0 success, -1 failed, -2 cancelled; other values may come
// and have no name. The product id and key handed to Init are kept for
// checks but never written into Calls().
//
// Threading: main thread only. An answer takes its callback out of the
// slot (or copies a listener) before calling it, so the callback may call
// the SDK again.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Device {

class PublisherSdk {
 public:
  static constexpr int32_t kResultSuccess = 0;
  static constexpr int32_t kResultFailed = -1;
  static constexpr int32_t kResultCancel = -2;

  // Login-invalid kinds: the account was kicked under the play-time rules
  // for minors, or the server invalidated the login.
  static constexpr int32_t kInvalidMinorKicked = 0;
  static constexpr int32_t kInvalidByServer = -1;

  // Marketing event kinds; All stands for every event.
  enum class MarketingEvent : int32_t { All = 0, Share = 1, Rate = 2 };

  struct UserRecord {
    std::string userId;
    std::string accessToken;
    std::string userName;
    std::string platform;  // "android", "ios", ...
    std::string channelToken;
    std::string extendParams;
    std::string isFirstLogin;
    std::string serverMessage;
    std::string accessCode;
  };

  struct RoleRecord {
    std::string channelUserId;
    std::string gameUserId;
    std::string serverId;
    std::string serverName;
    std::string roleId;
    std::string roleName;
    std::string level;
    std::string vipLevel;
    std::string gold1;
    std::string gold2;
    std::string totalPaid;

    friend bool operator==(const RoleRecord&, const RoleRecord&) = default;
  };

  struct PayParams {
    std::string goodsId;
    std::string extraParams;
    std::string gameOrderId;
    std::string callbackUrl;
  };

  struct PayOrder {
    std::string sdkOrderId;
    std::string gameOrderId;
    std::string extraParams;
    std::string errorMsg;
  };

  enum class RoleReport { Created, EnterGame, LevelUp };

  using ResultCallback = std::function<void(int32_t result, const std::string& message)>;
  using UserCallback =
      std::function<void(int32_t result, const std::optional<UserRecord>& user, const std::string& message)>;
  using PayCallback =
      std::function<void(int32_t result, const std::optional<PayOrder>& order, const std::string& message)>;
  using ShareCallback =
      std::function<void(int32_t result, int32_t shareType, const std::string& message)>;
  using LoginInvalidCallback = std::function<void(int32_t kind, const std::string& message)>;

  // The one SDK of the process.
  static PublisherSdk& Instance();

  // The name of a result ("PavoSDKResultSuccess", "PavoSDKResultFailed",
  // "PavoSDKResultCancel") or its decimal text.
  static std::string ResultName(int32_t result);
  // The name of a login-invalid kind ("MinorKicked", "ServerInvalid") or
  // its decimal text.
  static std::string InvalidKindName(int32_t kind);

  // Calls of the game, as the SDK received them.
  void SetDebug(bool on);
  void SetAgreementCallback(std::function<void()> onAgreed);
  void SetLoginInvalidListener(LoginInvalidCallback listener);
  void Init(const std::string& productId, const std::string& productKey, ResultCallback onInit);
  void SetDisabledEvents(const std::map<MarketingEvent, bool>& disabled);
  void SetLogoutListener(ResultCallback listener);
  void SetSwitchAccountListener(UserCallback listener);
  void Login(UserCallback onLogin, UserCallback onSwitch);
  // The callback replaces the logout listener.
  void Logout(ResultCallback onLogout);
  void Pay(const PayParams& params, const RoleRecord& role, PayCallback onPay);
  void Share(ShareCallback onShare);
  void ReportRole(RoleReport report, const RoleRecord& role);
  void AckKick(const std::string& message);
  void AddExitListener(ResultCallback listener);
  void RemoveExitListener();

  // Answers of the SDK. Each returns false when nothing waits for it.
  bool AcceptAgreement();
  bool AnswerInit(int32_t result, const std::string& message = {});
  bool AnswerLogin(int32_t result, const std::optional<UserRecord>& user,
                   const std::string& message = {});
  // Through the switch callback of the last Login, else the listener.
  bool RaiseSwitchAccount(int32_t result, const std::optional<UserRecord>& user,
                          const std::string& message = {});
  bool RaiseLogout(int32_t result, const std::string& message = {});
  // Answers the oldest payment still waiting.
  bool AnswerPay(int32_t result, const std::optional<PayOrder>& order,
                 const std::string& message = {});
  bool RaiseLoginInvalid(int32_t kind, const std::string& message);
  bool RaiseExit(int32_t result, const std::string& message = {});

  // What the SDK was handed.
  const std::vector<std::string>& Calls() const { return mCalls; }
  bool Debug() const { return mDebug; }
  const std::string& ProductId() const { return mProductId; }
  const std::string& ProductKey() const { return mProductKey; }
  const std::map<MarketingEvent, bool>& DisabledEvents() const { return mDisabledEvents; }
  // Role reports and payments in order.
  const std::vector<std::pair<RoleReport, RoleRecord>>& RoleReports() const { return mRoleReports; }
  const std::vector<std::pair<PayParams, RoleRecord>>& Payments() const { return mPayments; }
  std::vector<std::string> AckedKicks() const { return mAckedKicks; }
  bool HasExitListener() const { return static_cast<bool>(mExitListener); }

  // Forgets every call and callback; the state of a new process.
  void Reset();

 private:
  PublisherSdk() = default;
  void Record(std::string call) { mCalls.push_back(std::move(call)); }

  std::vector<std::string> mCalls;
  bool mDebug = false;
  std::string mProductId;
  std::string mProductKey;
  std::map<MarketingEvent, bool> mDisabledEvents;
  std::function<void()> mAgreement;
  LoginInvalidCallback mLoginInvalid;
  ResultCallback mInit;
  ResultCallback mLogoutListener;
  UserCallback mSwitchListener;
  UserCallback mLogin;
  UserCallback mLoginSwitch;
  std::vector<PayCallback> mPending;
  std::vector<std::pair<RoleReport, RoleRecord>> mRoleReports;
  std::vector<std::pair<PayParams, RoleRecord>> mPayments;
  std::vector<std::string> mAckedKicks;
  ResultCallback mExitListener;
};

}  // namespace Platform::Device
