// The bridge on the publisher's SDK: start-up behind the agreement, logins
// and switches, logout, the login-invalid notices and payments, each on
// the recording SDK stand-in and the recording network.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/game_sdk_pavo.h"
#include "frame/tests/sdk_test_kit.h"

namespace {

using Platform::Device::PublisherSdk;

// The recorders used below, trace, capture, net and Sdk(), come from SdkBridgeWorld. The helpers
// here only bring a bridge to a known state, so each test starts its checks from an empty trace.
class GameSdkPavoTest : public SdkBridgeWorld {
 protected:
  // A started bridge whose agreement was accepted and init answered 0.
  std::shared_ptr<BaseGameSdk> Started() {
    std::shared_ptr<BaseGameSdk> sdk = SdkFactory::Create();
    sdk->Initlized(nullptr);
    // Order matters: the callback is registered before the agreement, and Init reaches the SDK
    // only once the agreement is accepted, so the answer below has a pending init to complete.
    sdk->OnSDKInit([this](bool ok) { trace.push_back(ok ? "init:True" : "init:False"); });
    Sdk().AcceptAgreement();
    Sdk().AnswerInit(PublisherSdk::kResultSuccess);
    // Drops the init:True entry, so later trace comparisons hold only what the test itself causes.
    // The captured log is not cleared here; tests that compare log lines clear it themselves.
    trace.clear();
    return sdk;
  }
  BaseGameSdk::LoginCallback LoginRecorder() {
    return [this](bool ok, std::shared_ptr<SdkAccountInfo> account) {
      // Flattens one callback into a comparable string, for example login:True,u1/t2 for an
      // account, or login:False,none when the account pointer is null.
      trace.push_back(std::string("login:") + (ok ? "True" : "False") + "," +
                      (account ? account->sdkAccountId + "/" + account->sdkAccountToken : "none"));
    };
  }
  // Logs in `id` with `token` through the SDK.
  void LogIn(BaseGameSdk& sdk, const std::string& id, const std::string& token) {
    sdk.OnSdkLogin(LoginRecorder());
    // Result 0 is a successful login, so the bridge holds an account afterwards. The recorder
    // stays registered and also adds a login:True entry, which callers clear before their own
    // checks.
    Sdk().AnswerLogin(0, SdkTestUser(id, token));
  }
};

TEST_F(GameSdkPavoTest, StartsTheSdkOnlyAfterTheAgreement) {
  std::shared_ptr<BaseGameSdk> sdk = SdkFactory::Create();
  EXPECT_EQ(sdk->SdkName(), "Pavo");
  EXPECT_EQ(sdk->ChannelType(), 3);
  EXPECT_EQ(sdk->ChannelToGamePb(), 3);
  EXPECT_EQ(sdk->ChannelToLoginPb(), 3);
  sdk->Initlized(nullptr);
  EXPECT_EQ(sdk->GetPriceType(), "CNY");
  sdk->OnSDKInit([this](bool ok) { trace.push_back(ok ? "init:True" : "init:False"); });
  const std::vector<std::string> listeners = {"SetDebug(false)", "SetAgreementCallback",
                                              "SetLoginInvalidListener", "SetLogoutListener",
                                              "SetSwitchAccountListener"};
  // The listeners are in place before the agreement, and the exact match also proves that Init has
  // not been called yet.
  EXPECT_EQ(Sdk().Calls(), listeners);

  // Before the agreement a login-invalid notice only reports a failed login.
  sdk->onLoginCallback = LoginRecorder();
  // Even the minor-kicked kind is neither acknowledged nor turned into a kick at this stage. After
  // Init the same notice takes another path, checked in
  // LoginInvalidKicksAndShowsTheMessageOnlyForMinors.
  Sdk().RaiseLoginInvalid(PublisherSdk::kInvalidMinorKicked, "late");
  EXPECT_EQ(trace, (SdkTrace{"login:False,none"}));
  EXPECT_TRUE(Sdk().AckedKicks().empty());

  Sdk().AcceptAgreement();
  std::vector<std::string> started = listeners;
  // SetLoginInvalidListener appears a second time, after Init: the early listener that only
  // reports a failed login gives way to the one that kicks.
  started.insert(started.end(), {"Init", "SetLoginInvalidListener"});
  EXPECT_EQ(Sdk().Calls(), started);
  EXPECT_EQ(Sdk().ProductId(), "1001");
  EXPECT_EQ(Sdk().ProductKey(), "k3y0fth1sbu1ldxxxxxx");

  // Compares the whole log since the fixture began, in order, so a log line added or moved
  // anywhere in the start-up path changes this list.
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{
                                  SdkNotice("GameSdk_Pavo"),
                                  SdkNotice(" SDK BaseGameSdk.Initlized "),
                                  SdkNotice("Pavo  OnSDKInit "),
                                  SdkNotice("Pavo  InitListeners OnSdkLogoutCallback"),
                                  SdkNotice("Pavo  InitListeners OnSdkSwitchAccountCallback"),
                                  SdkNotice("Pavo  SDKLoginInvalid MinorKicked"),
                                  SdkNotice(" SDK BaseGameSdk.OnSdkLoginResult  result = False"),
                                  SdkNotice("Pavo  SdkProtocolAgree "),
                              }));
  // Searches for the leading part of the product key rather than all of it, so a log line that
  // shortened the key would be caught as well.
  for (const std::string& line : capture->Lines())
    EXPECT_EQ(line.find("k3y0fth1sbu1ld"), std::string::npos) << line;
}

TEST_F(GameSdkPavoTest, InitResultReachesTheCallbackAndKeepsTheBridgeInitialised) {
  struct Row {
    int32_t result;
    const char* callback;
    bool eventsCleared;
  };
  // Result 0 reports True; -1 and -2 both report False. IsInitlized is expected to be true in all
  // three rows, so it does not tell whether the SDK's own init succeeded.
  for (const Row& row : {Row{0, "init:True", true}, Row{-1, "init:False", false},
                         Row{-2, "init:False", false}}) {
    SCOPED_TRACE(row.result);
    Sdk().Reset();
    trace.clear();
    std::shared_ptr<BaseGameSdk> sdk = SdkFactory::Create();
    sdk->Initlized(nullptr);
    sdk->OnSDKInit([this](bool ok) { trace.push_back(ok ? "init:True" : "init:False"); });
    Sdk().AcceptAgreement();
    // Start-up has already logged several lines. Clearing them makes the front line below the
    // first one written by the init answer.
    capture->Clear();
    Sdk().AnswerInit(row.result, "m");
    EXPECT_EQ(trace, (SdkTrace{row.callback}));
    EXPECT_TRUE(sdk->IsInitlized());
    EXPECT_EQ(Sdk().DisabledEvents().size(), row.eventsCleared ? 1u : 0u);
    if (row.eventsCleared) {
      // On success the map holds one entry, All, with the value false. After a failure it stays
      // empty, so the lookup is made only for the success row.
      EXPECT_FALSE(Sdk().DisabledEvents().at(PublisherSdk::MarketingEvent::All));
    }
    EXPECT_EQ(capture->Lines().front(),
              SdkNotice("Pavo  OnPavoInitCallBack " + PublisherSdk::ResultName(row.result)));
  }
}

TEST_F(GameSdkPavoTest, LoginKeepsOrReplacesTheAccountByItsId) {
  struct Row {
    const char* name;
    const char* priorId;  // nullptr: no account before
    int32_t result;
    // Unused slots are null and skipped when the expected trace is built. The unnamed result
    // leaves both empty, which means that no login callback runs at all.
    const char* expectedTrace[2];
    const char* accountAfter;  // "id/token", or nullptr for none
    const char* line;          // the account line, or nullptr
  };
  const Row rows[] = {
      {"new", nullptr, 0, {"login:True,u1/t2"}, "u1/t2", " UI_LoginPanel AccountInfo: u1 name-u1"},
      {"other id", "u9", 0, {"net:BackToLoginBySdkLogined", "login:True,u1/t2"}, "u1/t2",
       " UI_LoginPanel switchAccount: u1 name-u1"},
      // The same user keeps its record but takes the new token.
      {"same id", "u1", 0, {"login:True,u1/t2"}, "u1/t2", " UI_LoginPanel switchAccount: u1 name-u1"},
      {"failed", "u1", -1, {"login:False,none"}, "u1/t1", nullptr},
      {"cancelled", "u1", -2, {"login:False,none"}, "u1/t1", nullptr},
      {"unnamed result", "u1", 5, {}, "u1/t1", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sdk().Reset();
    std::shared_ptr<BaseGameSdk> sdk = Started();
    std::shared_ptr<SdkAccountInfo> prior;
    if (row.priorId != nullptr) {
      // The earlier login always uses token t1 and the one under test uses t2, so the token left
      // in the account shows whether the second answer was applied.
      LogIn(*sdk, row.priorId, "t1");
      prior = sdk->GetSdkAccountInfo();
    }
    trace.clear();
    capture->Clear();
    sdk->OnSdkLogin(LoginRecorder());
    Sdk().AnswerLogin(row.result, SdkTestUser("u1", "t2"));

    SdkTrace expected;
    // For the row with another id this gives the network call first and the login callback second:
    // the return to login comes before the caller hears of the new account.
    for (const char* step : row.expectedTrace)
      if (step != nullptr) expected.push_back(step);
    EXPECT_EQ(trace, expected);
    std::shared_ptr<SdkAccountInfo> account = sdk->GetSdkAccountInfo();
    // A fatal check, because the next line dereferences the account. The failed rows all log in u1
    // first, so an account is expected there too.
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->sdkAccountId + "/" + account->sdkAccountToken, row.accountAfter);
    if (prior != nullptr) {
      // Compares the pointers, not the contents. After u9 is followed by u1, the record handed out
      // earlier is the same object and now reads u1/t2, so code holding it sees the new user.
      EXPECT_EQ(account, prior) << "refilled in place";
    }
    EXPECT_EQ(sdk->GetSdkExpandInfo()->plat, "android");
    EXPECT_EQ(sdk->SdkUserID(), "") << "only a switch sets the user id";
    EXPECT_EQ(LinesWith("UI_LoginPanel"),
              row.line ? std::vector<std::string>{SdkNotice(std::string("Pavo") + row.line)}
                       : std::vector<std::string>{});
  }
}

TEST_F(GameSdkPavoTest, SwitchReplacesTheRecordsAndSetsTheUserId) {
  struct Row {
    int32_t result;
    const char* callback;
    const char* idAfter;
    bool newRecord;
  };
  // No new callback is registered for the switch: the recorder from the first login receives its
  // result. Result 3 has no name, so it triggers no callback and leaves u1 in place.
  for (const Row& row : {Row{0, "login:True,u5/t5", "u5", true}, Row{-1, "login:False,none", "u1", false},
                         Row{-2, "login:False,none", "u1", false}, Row{3, nullptr, "u1", false}}) {
    SCOPED_TRACE(row.result);
    Sdk().Reset();
    std::shared_ptr<BaseGameSdk> sdk = Started();
    LogIn(*sdk, "u1", "t1");
    // Holding the old record keeps it alive, so a new record cannot reuse its address and the
    // pointer comparison below is reliable.
    const std::shared_ptr<SdkAccountInfo> before = sdk->GetSdkAccountInfo();
    trace.clear();
    PublisherSdk::UserRecord user = SdkTestUser("u5", "t5");
    // Chooses the branch for platforms other than android, where the channel token must stay empty
    // although the access code is filled.
    user.platform = "ios";
    Sdk().RaiseSwitchAccount(row.result, user);
    EXPECT_EQ(trace, row.callback ? SdkTrace{row.callback} : SdkTrace{});
    EXPECT_EQ(sdk->GetSdkAccountInfo()->sdkAccountId, row.idAfter);
    EXPECT_EQ(sdk->GetSdkAccountInfo() != before, row.newRecord);
    if (row.newRecord) {
      EXPECT_EQ(sdk->SdkUserID(), "u5");
      // Off android only the access code is copied.
      EXPECT_EQ(sdk->GetSdkExpandInfo()->accessCode, "code-t5");
      EXPECT_EQ(sdk->GetSdkExpandInfo()->channelToken, "");
    }
  }
}

TEST_F(GameSdkPavoTest, LogoutClearsTheAccountThenStopsTheConnectionAndKicks) {
  std::shared_ptr<BaseGameSdk> sdk = Started();
  LogIn(*sdk, "u1", "t1");
  trace.clear();
  // Registered once for both answers: the failed logout must not use up the callback, since the
  // successful one after it still has to report through it.
  sdk->OnSdkLogout([this](bool ok) { trace.push_back(ok ? "logout:True" : "logout:False"); });
  Sdk().RaiseLogout(-1);
  EXPECT_TRUE(trace.empty()) << "a failed logout calls nothing";
  EXPECT_TRUE(sdk->IsLogined());
  EXPECT_NE(sdk->GetSdkAccountInfo(), nullptr);

  Sdk().RaiseLogout(0);
  // The caller is told first, then the connection is stopped, and only then is the player sent
  // back to the login screen.
  EXPECT_EQ(trace, (SdkTrace{"logout:True", "net:CONNECT_STOP", "net:KickyBackToLogin"}));
  EXPECT_FALSE(sdk->IsLogined());
  EXPECT_EQ(sdk->GetSdkAccountInfo(), nullptr);
  EXPECT_EQ(sdk->GetSdkExpandInfo(), nullptr);
}

TEST_F(GameSdkPavoTest, LoginInvalidKicksAndShowsTheMessageOnlyForMinors) {
  struct Row {
    int32_t kind;
    const char* first;
    bool acked;
    SdkTrace afterKick;
  };
  const Row rows[] = {
      {-1, "onPavosdkLoginInvalid 登录失效", false, {"net:KickyBackToLogin"}},
      {0, "onPavosdkLoginInvalid 未成年人被踢下线", true,
       {"net:KickyBackToLogin+callback",
        "ui:ShowQuery \"play time over\" confirm=set cancel=none title=\"\" btn=1 "
        "texts=null,null hideClose=true extra=none"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Sdk().Reset();
    // The recorded callbacks belong to the network, so they are emptied separately. Otherwise the
    // second row would find two entries and fail the size check.
    net->kickCallbacks.clear();
    std::shared_ptr<BaseGameSdk> sdk = Started();
    capture->Clear();
    Sdk().RaiseLoginInvalid(row.kind, "play time over");
    ASSERT_EQ(net->kickCallbacks.size(), 1u);
    // The login panel is shown again.
    if (net->kickCallbacks[0]) net->kickCallbacks[0]();
    EXPECT_EQ(trace, row.afterKick);
    // The acknowledgement carries the notice's own message and is sent for the minor kind only,
    // while the log line below includes that message for both kinds.
    EXPECT_EQ(Sdk().AckedKicks(),
              row.acked ? std::vector<std::string>{"play time over"} : std::vector<std::string>{});
    EXPECT_EQ(capture->Lines(),
              (std::vector<std::string>{"Log: <color=#A4FFA3>Notice: " + std::string(row.first) +
                                        "  msg: play time over  </color>"}));
  }
}

TEST_F(GameSdkPavoTest, PaymentAnswersEachSdkResult) {
  struct Row {
    const char* name;
    int32_t result;
    bool withOrder;
    int32_t answer;
    const char* sdkOrderId;
    const char* errorMsg;
    bool nullLine;
  };
  // The order always carries the text declined, yet only the failed row passes it on. A cancelled
  // payment also drops the SDK order id, and result 9 becomes a failure with its number as the
  // message.
  const Row rows[] = {
      {"success", 0, true, BaseGameSdk::Pay_Success, "S-1", "", false},
      {"failed with order", -1, true, BaseGameSdk::Pay_Faild, "S-1", "declined", false},
      {"failed without order", -1, false, BaseGameSdk::Pay_Faild, "", "", true},
      {"cancelled", -2, true, BaseGameSdk::Pay_Cancel, "", "", false},
      // An unnamed result still ends the caller's wait.
      {"unnamed result", 9, true, BaseGameSdk::Pay_Faild, "", "9", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sdk().Reset();
    std::shared_ptr<BaseGameSdk> sdk = Started();
    // Payment needs an account; without one it is refused before reaching the SDK, as the next
    // test shows.
    LogIn(*sdk, "u1", "t1");
    trace.clear();
    capture->Clear();
    std::vector<std::string> answers;
    sdk->OnSdkPay(nullptr,
                  [&answers](int32_t result, std::shared_ptr<ClientPayInfo> info) {
                    answers.push_back(std::to_string(result) + ":" +
                                      std::to_string(info->serverOrderId) + "," + info->sdkOrderId +
                                      "," + std::to_string(info->goodsConfigId) + "," +
                                      info->errorMsg);
                  },
                  {"900001", "301", "x", "y", "z", "extra-json"});
    ASSERT_EQ(Sdk().Payments().size(), 1u);
    const PublisherSdk::PayParams& params = Sdk().Payments()[0].first;
    // Of the six values, the first is the server order id, the second the goods id and the sixth
    // the extra text passed through to the SDK.
    EXPECT_EQ(params.goodsId, "301");
    EXPECT_EQ(params.gameOrderId, "900001");
    EXPECT_EQ(params.extraParams, "extra-json");
    EXPECT_EQ(params.callbackUrl, "");
    EXPECT_EQ(Sdk().Payments()[0].second.roleId, "88");
    // Nothing is answered until the SDK replies, so the caller's wait spans the whole payment.
    EXPECT_TRUE(answers.empty());

    PublisherSdk::PayOrder order{"S-1", "900001", "extra-json", "declined"};
    Sdk().AnswerPay(row.result, row.withOrder ? std::optional(order) : std::nullopt);
    // The failed row with an order, for example, gives the Pay_Faild number followed by
    // :900001,S-1,301,declined. The order id and goods id come back in every row, even when the
    // SDK sends no order.
    EXPECT_EQ(answers, (std::vector<std::string>{std::to_string(row.answer) + ":900001," +
                                                 row.sdkOrderId + ",301," + row.errorMsg}));
    EXPECT_EQ(capture->Lines()[0], SdkNotice("Pavo  OnSdkPay orderId 900001 goodsCfgId = 301"));
    EXPECT_EQ(capture->Lines()[1],
              SdkNotice("GamePoint  OnSdkPay   channelUserId u1 gameUserId 7001 serverId 12 "
                        "serverName Aster roleId 88 roleName Nia level 31 vipLevel 4 gold1 500 "
                        "gold2 20"));
    EXPECT_EQ(capture->Lines()[2], SdkNotice("Pavo  OnSdkPay Pay orderId 900001 goodsCfgId = 301"));
    EXPECT_EQ(capture->Lines()[3], SdkNotice("Pavo  OnSdkPay Pay callback " +
                                             PublisherSdk::ResultName(row.result) +
                                             " serverOrderId = 900001"));
    EXPECT_EQ(LinesWith("payResult = null").size(), row.nullLine ? 1u : 0u);
    EXPECT_EQ(sdk->onPayCallback, nullptr) << "the SDK path leaves the test slot alone";
  }
}

TEST_F(GameSdkPavoTest, PaymentIsRefusedWithoutWhatItNeeds) {
  struct Row {
    const char* name;
    bool login;
    bool hooks;
    SdkValues values;
  };
  // Each row breaks one condition and keeps the others valid, so a refusal points to a single
  // check. The value 1x starts with a digit, so a parse that stopped at the first bad character
  // would wrongly accept it.
  const Row rows[] = {
      {"no account", false, true, {"1", "2", "", "", "", "e"}},
      {"no data hooks", true, false, {"1", "2", "", "", "", "e"}},
      {"five values", true, true, {"1", "2", "", "", ""}},
      {"order id not a number", true, true, {"1x", "2", "", "", "", "e"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sdk().Reset();
    // An earlier row removes the hooks, so they are put back for each row; without this the later
    // rows would be refused for the wrong reason.
    InstallDataHooks();
    std::shared_ptr<BaseGameSdk> sdk = Started();
    if (row.login) LogIn(*sdk, "u1", "t1");
    if (!row.hooks) ClearDataHooks();
    capture->Clear();
    std::vector<int32_t> answers;
    sdk->OnSdkPay(nullptr,
                  [&answers](int32_t result, std::shared_ptr<ClientPayInfo>) {
                    answers.push_back(result);
                  },
                  row.values);
    // The refusal arrives during the OnSdkPay call itself, exactly once, and no payment is handed
    // to the SDK.
    EXPECT_EQ(answers, (std::vector<int32_t>{BaseGameSdk::Pay_Faild}));
    EXPECT_TRUE(Sdk().Payments().empty());
    EXPECT_FALSE(LinesWith("Error: ").empty()) << "the refusal is logged";
  }
}

TEST_F(GameSdkPavoTest, AnAnswerAfterTheBridgeIsGoneDoesNothing) {
  std::shared_ptr<BaseGameSdk> sdk = Started();
  sdk->OnSdkLogin(LoginRecorder());
  // Drops the test's only reference while a login is still pending. The late answer must find the
  // bridge gone and must not run the recorder, which would have added to the trace.
  sdk.reset();
  EXPECT_TRUE(Sdk().AnswerLogin(0, SdkTestUser("u1", "t1")));
  EXPECT_TRUE(trace.empty());
}

TEST_F(GameSdkPavoTest, ExitListenerOnlyLogs) {
  std::shared_ptr<BaseGameSdk> sdk = Started();
  // OnGameEnable puts the exit listener in place and OnGameDisable takes it away again, so the two
  // calls have to be paired.
  sdk->OnGameEnable();
  capture->Clear();
  EXPECT_TRUE(Sdk().RaiseExit(-1, "bye"));
  EXPECT_EQ(capture->Lines(),
            (std::vector<std::string>{SdkNotice("Pavo  OnExitCallback PavoSDKResultFailed msg = bye")}));
  sdk->OnGameDisable();
  EXPECT_FALSE(Sdk().HasExitListener());
}

}  // namespace
