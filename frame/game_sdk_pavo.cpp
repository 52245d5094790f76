/*
 * Connects the game's login, payment and reporting calls to the publisher SDK and turns its
 * numbered results into the game's own answers. OnSDKInit must come first: it stores the callback
 * and installs the listeners, and the SDK itself is initialised when the agreement callback fires.
 * Answers to login, switch and logout pass through Handlers, which update the account and expand
 * records before they report the result. These callbacks hold the bridge weakly, so an answer
 * arriving after its end is dropped, while the payment answer carries copies of what it needs.
 * Payments and numbered points first build a role record from live data.
 */
#include "frame/game_sdk_pavo.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/lang/str.h"
#include "frame/ports/net_port.h"
#include "frame/ports/ui_tools_port.h"
#include "frame/sdk_build_settings.h"
#include "frame/sdk_role_report.h"
#include "frame/sdk_text_internal.h"
#include "game_utils/fun.h"

namespace {

using Platform::Device::PublisherSdk;
using PavoUser = PublisherSdk::UserRecord;

PublisherSdk& ThePublisherSdk() { return PublisherSdk::Instance(); }

std::shared_ptr<SdkAccountInfo> PavoNewAccount(const PavoUser& user) {
  auto account = std::make_shared<SdkAccountInfo>();
  account->sdkAccountId = user.userId;
  account->sdkAccountToken = user.accessToken;
  account->sdkAccountName = user.userName;
  return account;
}

// Writes the fields of the user's platform and leaves the others alone. In a new record those keep
// their defaults; in the record OnLogin reuses they keep what an earlier login put there.
void PavoFillExpand(SdkExpandInfo& expand, const PavoUser& user) {
  expand.plat = user.platform;
  if (user.platform == "android") {
    expand.channelToken = user.channelToken;
    expand.extendParams = user.extendParams;
    expand.isFristLogin = user.isFirstLogin;
    expand.serverMessage = user.serverMessage;
  } else {
    expand.accessCode = user.accessCode;
  }
}

std::shared_ptr<SdkExpandInfo> PavoNewExpand(const PavoUser& user) {
  auto expand = std::make_shared<SdkExpandInfo>();
  PavoFillExpand(*expand, user);
  return expand;
}

// Success gives false as well, so the callers test it separately, together with a missing user
// record.
bool PavoIsFailOrCancel(int32_t result) {
  return result == PublisherSdk::kResultFailed || result == PublisherSdk::kResultCancel;
}

// The role report a numbered point or a key stands for, if any.
std::optional<PublisherSdk::RoleReport> PavoReportOfPoint(int32_t type) {
  switch (type) {
    case BaseGameSdk::PointType_Create: return PublisherSdk::RoleReport::Created;
    case BaseGameSdk::PointType_EnterGame: return PublisherSdk::RoleReport::EnterGame;
    case BaseGameSdk::PointType_ActorLvUp: return PublisherSdk::RoleReport::LevelUp;
    default: return std::nullopt;
  }
}

// The keys lead to the same three reports as the numbered points, so both entry points end in
// ReportRole.
std::optional<PublisherSdk::RoleReport> PavoReportOfKey(const std::string& key) {
  if (key == "CreateRole") return PublisherSdk::RoleReport::Created;
  if (key == "EnterGame") return PublisherSdk::RoleReport::EnterGame;
  if (key == "UpgradeRoleLv") return PublisherSdk::RoleReport::LevelUp;
  return std::nullopt;
}

const char* PavoRoleLinePrefix(PublisherSdk::RoleReport report) {
  switch (report) {
    case PublisherSdk::RoleReport::Created: return "GamePoint  CreateActor  ";
    case PublisherSdk::RoleReport::EnterGame: return "GamePoint   EnterGame  ";
    case PublisherSdk::RoleReport::LevelUp: return "GamePoint  PlayerLvUp  ";
  }
  return "";
}

// How many values each numbered point needs.
size_t PavoPointValueCount(int32_t type) {
  // These are minimums: PointType_ReadyPay with one value is refused, with three it is accepted.
  // Types without a case need none.
  switch (type) {
    case BaseGameSdk::PointType_ReadyPay:
    case BaseGameSdk::PointType_PaySuccess:
    case BaseGameSdk::PointType_UnlockAreaSubRange:
    case BaseGameSdk::PointType_JJCBattle:
    case BaseGameSdk::PointType_FBBattle: return 2;
    case BaseGameSdk::PointType_PassArea:
    case BaseGameSdk::PointType_FirstGuideStep: return 1;
    default: return 0;
  }
}

std::string PavoErrorText(const std::exception& e) {
  // The pointer form of dynamic_cast gives null for a foreign exception, which is then logged by
  // its message alone, without a kind name.
  if (const auto* own = dynamic_cast<const CommonLang::Exception*>(&e))
    return std::string(own->KindName()) + ": " + own->what();
  return e.what();
}

}  // namespace

// The SDK's answers, each bound to the bridge weakly.
struct GameSdk_Pavo::Handlers {
  // Init is called from here and not from OnSDKInit, so the SDK is not initialised before the
  // agreement callback has come.
  static void OnProtocolAgree(GameSdk_Pavo& sdk, const std::string& productId,
                              const std::string& productKey) {
    sdk.Log("  SdkProtocolAgree ");
    std::weak_ptr<GameSdk_Pavo> weak = sdk.WeakSelf();
    ThePublisherSdk().Init(productId, productKey,
                           [weak](int32_t result, const std::string&) {
                             if (auto self = weak.lock()) OnInit(*self, result);
                           });
    // With this handler an invalid login sends the player back to the login panel, whereas the one
    // from OnSDKInit reports a failed login.
    ThePublisherSdk().SetLoginInvalidListener(
        [weak](int32_t kind, const std::string& message) {
          if (auto self = weak.lock()) OnLoginInvalid(*self, kind, message);
        });
  }

  static void OnInit(GameSdk_Pavo& sdk, int32_t result) {
    sdk.Log("  OnPavoInitCallBack " + PublisherSdk::ResultName(result));
    // Every result other than success counts as a failed init, and the event setting below is then
    // skipped.
    if (result != PublisherSdk::kResultSuccess) {
      sdk.OnSDKInitResult(false);
      return;
    }
    sdk.OnSDKInitResult(true);
    ThePublisherSdk().SetDisabledEvents({{PublisherSdk::MarketingEvent::All, false}});
  }

  static void OnEarlyLoginInvalid(GameSdk_Pavo& sdk, int32_t kind) {
    sdk.Log("  SDKLoginInvalid " + PublisherSdk::InvalidKindName(kind));
    sdk.OnSdkLoginResult(false, nullptr);
  }

  static void OnLoginInvalid(GameSdk_Pavo&, int32_t kind, const std::string& message) {
    const bool minor = kind == PublisherSdk::kInvalidMinorKicked;
    Fun::OutputLog(3, minor ? "onPavosdkLoginInvalid 未成年人被踢下线" : "onPavosdkLoginInvalid 登录失效",
                   "msg: " + message);
    // A kicked minor is handled apart from the other kinds: the kick is acknowledged to the SDK
    // and the player is shown its message. The rest just go back to login.
    if (!minor) {
      NetPort::Get()->KickyBackToLogin(nullptr);
      return;
    }
    ThePublisherSdk().AckKick(message);
    // `message` is captured by copy, because the parameter is a reference and the callback may run
    // after this call has returned.
    NetPort::Get()->KickyBackToLogin([message] {
      UIToolsPort::Get()->ShowQuery(CommonLang::Str(message), [] {}, nullptr, CommonLang::Str(""),
                                    1, CommonLang::Str(), CommonLang::Str(), true, nullptr);
    });
  }

  static void OnLogin(GameSdk_Pavo& sdk, int32_t result, const std::optional<PavoUser>& user) {
    sdk.Log("  OnSdkLogin callback " + PublisherSdk::ResultName(result));
    if (result == PublisherSdk::kResultSuccess && user.has_value()) {
      const std::shared_ptr<SdkAccountInfo> account = sdk.GetSdkAccountInfo();
      // No stored account means a first login, which creates both records. Otherwise the records
      // in place are updated and the user may have changed.
      if (account == nullptr) {
        sdk.SetSdkAccountInfo(PavoNewAccount(*user));
        sdk.SetSdkExpandInfo(PavoNewExpand(*user));
        sdk.Log(" UI_LoginPanel AccountInfo: " + user->userId + " " + user->userName);
      } else {
        // Compared before the record is overwritten, which would make the two ids equal. With A
        // stored, a login as A refreshes token and expand data and play goes on; a login as B also
        // replaces the identity and goes back to login.
        const bool sameUser = account->sdkAccountId == user->userId;
        // The same user keeps its identity but takes this login's token.
        if (!sameUser) *account = *PavoNewAccount(*user);
        account->sdkAccountToken = user->accessToken;
        std::shared_ptr<SdkExpandInfo> expand = sdk.GetSdkExpandInfo();
        // The account can exist without an expand record, so one is made before it is filled.
        if (expand == nullptr) sdk.SetSdkExpandInfo(expand = std::make_shared<SdkExpandInfo>());
        PavoFillExpand(*expand, *user);
        // Comes after both records are filled, so whatever it sets off finds the new user's data.
        if (!sameUser) NetPort::Get()->BackToLoginBySdkLogined(nullptr);
        sdk.Log(" UI_LoginPanel switchAccount: " + user->userId + " " + user->userName);
      }
      sdk.OnSdkLoginResult(true, sdk.GetSdkAccountInfo());
    } else if (result == PublisherSdk::kResultSuccess || PavoIsFailOrCancel(result)) {
      sdk.OnSdkLoginResult(false, nullptr);
    }
  }

  // Serves both the switch listener set in OnSDKInit and the second callback of Login. Unlike
  // OnLogin it installs new record objects, so a holder of the old ones keeps seeing the old user.
  // It also sets sdkUserId and does not call NetPort.
  static void OnSwitch(GameSdk_Pavo& sdk, int32_t result, const std::optional<PavoUser>& user) {
    sdk.Log("  OnSdkSwitchAccountCallback " + PublisherSdk::ResultName(result));
    if (result == PublisherSdk::kResultSuccess && user.has_value()) {
      sdk.sdkUserId = user->userId;
      sdk.SetSdkAccountInfo(PavoNewAccount(*user));
      sdk.SetSdkExpandInfo(PavoNewExpand(*user));
      sdk.OnSdkLoginResult(true, sdk.GetSdkAccountInfo());
    } else if (result == PublisherSdk::kResultSuccess || PavoIsFailOrCancel(result)) {
      sdk.OnSdkLoginResult(false, nullptr);
    }
  }

  // Answers a logout requested through OnSdkLogout as well as one reported to the logout listener.
  // A failure leaves the records as they are.
  static void OnLogout(GameSdk_Pavo& sdk, int32_t result) {
    sdk.Log("  OnSdkLogoutCallback " + PublisherSdk::ResultName(result));
    if (result != PublisherSdk::kResultSuccess) {
      sdk.OnSdkLogoutResult(false);
      return;
    }
    // Both records are cleared before the result goes out, so code run by it finds no account; the
    // return to the login panel comes last.
    sdk.SetSdkAccountInfo(nullptr);
    sdk.SetSdkExpandInfo(nullptr);
    sdk.OnSdkLogoutResult(true);
    NetPort::Get()->KickyBackToLogin(nullptr);
  }

  // Binds `handler` to the bridge weakly, as an SDK user callback.
  template <void (*Handler)(GameSdk_Pavo&, int32_t, const std::optional<PavoUser>&)>
  static PublisherSdk::UserCallback UserAnswer(GameSdk_Pavo& sdk) {
    // The handler is a template argument, so the lambda captures just the weak reference. The
    // SDK's text argument is not passed on.
    return [weak = sdk.WeakSelf()](int32_t result, const std::optional<PavoUser>& user,
                                   const std::string&) {
      if (auto self = weak.lock()) Handler(*self, result, user);
    };
  }

  static PublisherSdk::ResultCallback LogoutAnswer(GameSdk_Pavo& sdk) {
    return [weak = sdk.WeakSelf()](int32_t result, const std::string&) {
      if (auto self = weak.lock()) OnLogout(*self, result);
    };
  }
};

GameSdk_Pavo::GameSdk_Pavo(Token) { Fun::OutputLog(3, "GameSdk_Pavo"); }

std::shared_ptr<GameSdk_Pavo> GameSdk_Pavo::Self() {
  // Needs a shared_ptr that already owns the bridge, as SdkFactory::Create provides; without one,
  // shared_from_this throws std::bad_weak_ptr. It therefore cannot be used in the constructor.
  return std::static_pointer_cast<GameSdk_Pavo>(shared_from_this());
}

std::weak_ptr<GameSdk_Pavo> GameSdk_Pavo::WeakSelf() { return Self(); }

void GameSdk_Pavo::Log(const std::string& text) { Fun::OutputLog(3, SdkName() + text); }

void GameSdk_Pavo::OnSDKInit(InitCallback callback) {
  Log("  OnSDKInit ");
  PublisherSdk& publisher = ThePublisherSdk();
  const SdkBuildSettings& settings = SdkBuildSettings::Current();
  publisher.SetDebug(settings.sdkDebug);
  // Stored before the agreement callback is installed, so an init result finds it however soon it
  // comes.
  onInitCallback = std::move(callback);
  std::weak_ptr<GameSdk_Pavo> weak = WeakSelf();
  publisher.SetAgreementCallback(
      [weak, productId = settings.productId, productKey = settings.productKey] {
        if (auto self = weak.lock()) Handlers::OnProtocolAgree(*self, productId, productKey);
      });
  publisher.SetLoginInvalidListener([weak](int32_t kind, const std::string&) {
    if (auto self = weak.lock()) Handlers::OnEarlyLoginInvalid(*self, kind);
  });
  Log("  InitListeners OnSdkLogoutCallback");
  publisher.SetLogoutListener(Handlers::LogoutAnswer(*this));
  Log("  InitListeners OnSdkSwitchAccountCallback");
  publisher.SetSwitchAccountListener(Handlers::UserAnswer<&Handlers::OnSwitch>(*this));
}

void GameSdk_Pavo::OnGameEnable() {
  // The exit listener captures the name and not the bridge, so it does not depend on the bridge's
  // lifetime. OnGameDisable is its counterpart and removes the listener.
  const std::string name = SdkName();
  ThePublisherSdk().AddExitListener([name](int32_t result, const std::string& message) {
    Fun::OutputLog(3, name + "  OnExitCallback " + PublisherSdk::ResultName(result) + " msg = " +
                          message);
  });
}

void GameSdk_Pavo::OnGameDisable() { ThePublisherSdk().RemoveExitListener(); }

void GameSdk_Pavo::OnSdkLogin(LoginCallback callback) {
  Log("  OnSdkLogin ");
  // Stored before Login is called, so that an answer given during that call already finds the new
  // callback.
  onLoginCallback = std::move(callback);
  ThePublisherSdk().Login(Handlers::UserAnswer<&Handlers::OnLogin>(*this),
                          Handlers::UserAnswer<&Handlers::OnSwitch>(*this));
}

void GameSdk_Pavo::OnSdkLogout(LogoutCallback callback) {
  onLogoutCallback = std::move(callback);
  Log("  OnSdkLogout ");
  ThePublisherSdk().Logout(Handlers::LogoutAnswer(*this));
}

void GameSdk_Pavo::OnSdkPay(std::shared_ptr<const gamepb::UserInfo>, PayCallback callback,
                            const SdkValues& values) {
  int64_t orderId = 0;
  int32_t goodsId = 0;
  // Six values are asked for because values[5] is read below as the extra parameters. When the
  // read fails, no payment is started.
  if (!ReadPayValues(values, 6, callback, orderId, goodsId)) return;
  const std::string order = std::to_string(orderId);
  const std::string goods = std::to_string(goodsId);
  Log("  OnSdkPay orderId " + order + " goodsCfgId = " + goods);
  PublisherSdk::PayParams params;
  params.goodsId = goods;
  params.extraParams = values[5];
  params.gameOrderId = order;
  SdkRoleRecord role;
  // Building the role record can throw. The payment is then answered as failed with "PayRefused"
  // and Pay is not reached, so the caller is not left waiting.
  try {
    role = SdkRoleReport::FromLiveData(GetSdkAccountInfo().get());
  } catch (const std::exception& e) {
    Fun::LogErr(SdkName() + " OnSdkPay refused: " + PavoErrorText(e));
    AnswerPayFailed(callback, orderId, goodsId, "PayRefused");
    return;
  }
  Fun::OutputLog(3, SdkRoleReport::RoleLine("GamePoint  OnSdkPay  ", role));
  Log("  OnSdkPay Pay orderId " + order + " goodsCfgId = " + goods);
  // The callback is moved into the closure and must not be used in this method afterwards. Since
  // the bridge is not captured, the answer reaches the caller even when the bridge is gone.
  ThePublisherSdk().Pay(
      params, role,
      [name = SdkName(), orderId, goodsId, callback = std::move(callback)](
          int32_t result, const std::optional<PublisherSdk::PayOrder>& payOrder,
          const std::string&) {
        Fun::OutputLog(3, name + "  OnSdkPay Pay callback " + PublisherSdk::ResultName(result) +
                              " serverOrderId = " + std::to_string(orderId));
        auto info = std::make_shared<ClientPayInfo>();
        info->serverOrderId = orderId;
        info->goodsConfigId = goodsId;
        // Failure is the starting value, so a failed result and an unnamed one both keep it;
        // cancel and success replace it.
        int32_t answer = Pay_Faild;
        if (result == PublisherSdk::kResultCancel) {
          answer = Pay_Cancel;
        } else if (result == PublisherSdk::kResultFailed) {
          if (payOrder.has_value()) {
            info->sdkOrderId = payOrder->sdkOrderId;
            info->errorMsg = payOrder->errorMsg;
          } else {
            Fun::OutputLog(3, name + "  OnSdkPay Pay PavoSDKResultFailed payResult = null");
          }
        } else if (result == PublisherSdk::kResultSuccess) {
          // Success does not depend on the order record: without one the answer is still
          // Pay_Success, with sdkOrderId left unset.
          if (payOrder.has_value()) info->sdkOrderId = payOrder->sdkOrderId;
          answer = Pay_Success;
        } else {
          // An answer the SDK does not name still ends the caller's wait.
          info->errorMsg = PublisherSdk::ResultName(result);
        }
        // The caller may have passed no callback; calling an empty std::function would throw
        // std::bad_function_call.
        if (callback) callback(answer, std::move(info));
      });
}

void GameSdk_Pavo::OnShare(const SdkValues&) {
  // The result of sharing is not reported to the game; the SDK gets a callback that does nothing.
  ThePublisherSdk().Share([](int32_t, int32_t, const std::string&) {});
}

void GameSdk_Pavo::OnGamePoint(int32_t type, const SdkValues& values) {
  Log("  OnGamePoint" + std::to_string(type));
  // Covers the whole method, so a wrong value count or a role record that cannot be built ends in
  // an error line and does not reach the caller as an exception.
  try {
    if (values.size() < PavoPointValueCount(type)) {
      throw CommonLang::ArgumentException("game point " + std::to_string(type) + " needs " +
                                              std::to_string(PavoPointValueCount(type)) + " values",
                                          "values");
    }
    // A range test on the numbers, so it relies on the order of the PointType values. Types
    // outside it are dropped without a log line, but after the count check, which may already have
    // refused them.
    if (type < PointType_Create || type > PointType_PaySuccess) return;
    const SdkRoleRecord role = SdkRoleReport::FromLiveData(GetSdkAccountInfo().get());
    if (const std::optional<PublisherSdk::RoleReport> report = PavoReportOfPoint(type)) {
      Fun::OutputLog(3, SdkRoleReport::RoleLine(PavoRoleLinePrefix(*report), role));
      ThePublisherSdk().ReportRole(*report, role);
      return;
    }
    // PointType_ReadyPay gets a line listing every value with its index, then goes on to the pay
    // line as well.
    if (type == PointType_ReadyPay) {
      const SdkPooledText line;
      *line += "GamePoint  PlayerReadyPay param ";
      for (size_t i = 0; i < values.size(); ++i) {
        *line += std::to_string(i);
        *line += " = ";
        *line += values[i];
      }
      Fun::OutputLog(3, *line);
    }
    Fun::OutputLog(3, SdkRoleReport::PayLine(role, values[0], values[1]));
  } catch (const std::exception& e) {
    Fun::LogErr(SdkName() + " OnGamePoint refused: " + PavoErrorText(e));
  }
}

void GameSdk_Pavo::OnGameDataPoint(const std::string& key, const SdkPointData& data) {
  const std::optional<PublisherSdk::RoleReport> report = PavoReportOfKey(key);
  // An unknown key is ignored silently, while a known key with incomplete data is logged as
  // refused.
  if (!report.has_value()) return;
  // The role comes from the caller's data here, not from the live data that OnGamePoint and
  // OnSdkPay use.
  const std::optional<SdkRoleRecord> role = SdkRoleReport::FromPointData(data);
  if (!role.has_value()) {
    Fun::LogErr(SdkName() + " OnGameDataPoint refused: " + key + " lacks a role value");
    return;
  }
  ThePublisherSdk().ReportRole(*report, *role);
}

std::shared_ptr<BaseGameSdk> SdkFactory::Create() {
  // Creating the bridge through make_shared gives it the owner that Self and WeakSelf rely on, so
  // OnSDKInit can be called on the result at once.
  return std::make_shared<GameSdk_Pavo>(GameSdk_Pavo::Token{});
}
