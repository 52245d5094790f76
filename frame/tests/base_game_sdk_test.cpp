// The bridge without SDK: its defaults, and the test payment through the
// game server, which only a developer build sends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/base_game_sdk.h"
#include "frame/tests/sdk_test_kit.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/marquee_card_package_pay.pb.h"

namespace {

// Adds a developer-build switch, a payment recorder and a reply builder to the shared SDK world.
// Tests start a payment, feed replies through net and compare trace, where sends and payment
// answers land in the order they happened.
class BaseGameSdkTest : public SdkBridgeWorld {
 protected:
  // Changes one flag on a copy of the current settings and installs the whole, so the other
  // settings keep their values.
  void AllowTestPayment(bool on) {
    SdkBuildSettings settings = SdkBuildSettings::Current();
    settings.allowTestPayment = on;
    SdkBuildSettings::Install(settings);
  }
  // Writes the result and then the info's order id, SDK order id, goods id and error, or "none"
  // for a null info. "pay:2,5,,6,TestPaymentOff" is result 2 for order 5 and goods 6 with an empty
  // SDK order id. The callback holds this fixture's address, so it must not outlive the test.
  BaseGameSdk::PayCallback PayRecorder() {
    return [this](int32_t result, std::shared_ptr<ClientPayInfo> info) {
      trace.push_back("pay:" + std::to_string(result) +
                      (info ? "," + std::to_string(info->serverOrderId) + "," + info->sdkOrderId +
                                  "," + std::to_string(info->goodsConfigId) + "," + info->errorMsg
                            : ",none"));
    };
  }
  static gamepb::PayResultTestRep Reply(int64_t orderId, gamepb::ErrorCode err) {
    gamepb::PayResultTestRep reply;
    reply.set_orderid(orderId);
    reply.set_err(err);
    return reply;
  }
};

TEST_F(BaseGameSdkTest, DefaultsWorkWithoutAnSdk) {
  std::shared_ptr<BaseGameSdk> sdk = BaseGameSdk::Create();
  EXPECT_EQ(sdk->ChannelType(), 1);
  EXPECT_EQ(sdk->ChannelToGamePb(), 1);
  EXPECT_EQ(sdk->ChannelToLoginPb(), 1);
  EXPECT_EQ(sdk->SdkName(), "Marlosk");
  EXPECT_EQ(sdk->UserAge(), 18);
  EXPECT_TRUE(sdk->IsRealName());
  EXPECT_TRUE(sdk->UseInputAccount());
  EXPECT_FALSE(sdk->NeedRealUser());
  EXPECT_FALSE(sdk->IsInitlized());
  // Null is accepted here, and the flag changes within the call.
  sdk->Initlized(nullptr);
  EXPECT_TRUE(sdk->IsInitlized());
  EXPECT_EQ(sdk->GetPriceType(), "CNY");

  sdk->OnSDKInit([this](bool ok) { trace.push_back(ok ? "init:True" : "init:False"); });
  sdk->OnCheckRealName([this](bool ok) { trace.push_back(ok ? "real:True" : "real:False"); });
  // The base keeps no account: the getter still returns null below, and the login succeeds with a
  // null account.
  sdk->SetSdkAccountInfo(std::make_shared<SdkAccountInfo>());
  sdk->OnSdkLogin([this](bool ok, std::shared_ptr<SdkAccountInfo> account) {
    trace.push_back(std::string("login:") + (ok ? "True" : "False") + (account ? ",set" : ",none"));
  });
  // Compared with no frame or reply in between, so the three callbacks must have run inside their
  // calls.
  EXPECT_EQ(trace, (SdkTrace{"init:True", "real:True", "login:True,none"}));
  EXPECT_EQ(sdk->GetSdkAccountInfo(), nullptr);
  EXPECT_TRUE(Sdk().Calls().empty()) << "the base never reaches the SDK";
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{
                                  SdkNotice(" SDK BaseGameSdk.Initlized "),
                                  SdkNotice(" SDK BaseGameSdk.OnSDKInit "),
                                  SdkNotice(" SDK BaseGameSdk.OnSdkLogin  "),
                              }));
}

TEST_F(BaseGameSdkTest, TestPaymentSkipsRepliesOfOtherOrders) {
  struct Row {
    gamepb::ErrorCode err;
    const char* answer;
  };
  // A success answers without info; a failure carries the order, the goods and the error code's
  // name.
  for (const Row& row : {Row{gamepb::NoError, "pay:1,none"},
                         Row{gamepb::ResourceNotEnough, "pay:2,900001,900001,301,ResourceNotEnough"}}) {
    SCOPED_TRACE(row.err);
    trace.clear();
    AllowTestPayment(true);
    std::shared_ptr<BaseGameSdk> sdk = BaseGameSdk::Create();
    // The values are positional: the order id first, then the goods id. The request below shows
    // them as orderId and goodsId.
    sdk->OnSdkPay(nullptr, PayRecorder(), {"900001", "301"});
    EXPECT_EQ(trace, (SdkTrace{"net:Send gamepb.PayResultTestReq {platformType: 1 orderId: 900001 "
                               "goodsId: 301} -> gamepb.PayResultTestRep"}));
    trace.clear();
    // Reply returns how many waits took the message. Zero means the foreign order was passed over
    // and the wait for 900001 goes on.
    EXPECT_EQ(net->Reply(Reply(900002, gamepb::NoError)), 0) << "another payment's reply";
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(net->Reply(Reply(900001, row.err)), 1);
    EXPECT_EQ(trace, (SdkTrace{row.answer}));
    // Cleared once answered, so a later result cannot answer the same payment twice.
    EXPECT_EQ(sdk->onPayCallback, nullptr);
    EXPECT_EQ(net->Reply(Reply(900001, gamepb::NoError)), 0) << "the wait has ended";
  }
}

TEST_F(BaseGameSdkTest, TestPaymentAnswersFailureWhenItCannotBeSent) {
  struct Row {
    const char* name;
    bool allowed;
    bool connected;
    SdkValues values;
    SdkTrace expected;
  };
  // The reason tells how far the call got. With the test payment off, nothing is sent; without a
  // connection, the send is tried and traced before the failure. With the goods id missing, both
  // ids stay 0, even though "5" was given as the order.
  const Row rows[] = {
      {"release build", false, true, {"5", "6"}, {"pay:2,5,,6,TestPaymentOff"}},
      {"no connection", true, false, {"5", "6"},
       {"net:Send gamepb.PayResultTestReq {platformType: 1 orderId: 5 goodsId: 6} -> "
        "gamepb.PayResultTestRep",
        "pay:2,5,,6,NoConnection"}},
      {"goods id missing", true, true, {"5"}, {"pay:2,0,,0,InvalidPayValues"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    trace.clear();
    AllowTestPayment(row.allowed);
    // Set for each row because the rows share one net; the second row would otherwise leave the
    // third without a connection.
    net->connected = row.connected;
    std::shared_ptr<BaseGameSdk> sdk = BaseGameSdk::Create();
    sdk->OnSdkPay(nullptr, PayRecorder(), row.values);
    EXPECT_EQ(trace, row.expected);
    EXPECT_EQ(sdk->onPayCallback, nullptr);
  }
}

TEST_F(BaseGameSdkTest, ANewTestPaymentAnswersThePendingOne) {
  AllowTestPayment(true);
  std::shared_ptr<BaseGameSdk> sdk = BaseGameSdk::Create();
  sdk->OnSdkPay(nullptr, PayRecorder(), {"1", "10"});
  sdk->OnSdkPay(nullptr, PayRecorder(), {"2", "20"});
  // Drops the lines of the two payment calls, so the checks below see what the replies cause and
  // nothing else.
  trace.clear();
  // The first order's reply ends its wait and answers no one.
  EXPECT_EQ(net->Reply(Reply(1, gamepb::NoError)), 1);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(net->Reply(Reply(2, gamepb::NoError)), 1);
  EXPECT_EQ(trace, (SdkTrace{"pay:1,none"}));
}

// With no callback pending, a result and a cancel do nothing. A cancel answers 3 and keeps the
// callback; a result answers and clears it, so the second result adds no line.
TEST_F(BaseGameSdkTest, PayResultAndCancelReachOnlyAPendingPayment) {
  std::shared_ptr<BaseGameSdk> sdk = BaseGameSdk::Create();
  sdk->OnSdkPayResult(1, nullptr);
  sdk->OnSdkPayCancel(nullptr);
  EXPECT_TRUE(trace.empty());
  sdk->onPayCallback = PayRecorder();
  sdk->OnSdkPayCancel(nullptr);
  EXPECT_NE(sdk->onPayCallback, nullptr) << "a cancel leaves the payment pending";
  sdk->OnSdkPayResult(1, nullptr);
  sdk->OnSdkPayResult(1, nullptr);
  EXPECT_EQ(trace, (SdkTrace{"pay:3,none", "pay:1,none"}));
}

// The rows differ from the accepted one in a single point: a letter in the id, capitals in the
// key, or 19 characters where the accepted key has 20. An empty pair is accepted too.
TEST(SdkBuildSettingsTest, RefusesMalformedSecretsWithoutNamingThem) {
  struct Row {
    const char* id;
    const char* key;
    bool ok;
  };
  for (const Row& row : {Row{"", "", true}, Row{"1001", "abcdefghij0123456789", true},
                         Row{"10a1", "abcdefghij0123456789", false},
                         Row{"1001", "ABCDEFGHIJ0123456789", false},
                         Row{"1001", "abcdefghij012345678", false}}) {
    SCOPED_TRACE(row.key);
    try {
      SdkBuildSettings::Install({row.id, row.key, false, false});
      // Reached when Install did not throw, so a malformed row that gets through fails here.
      EXPECT_TRUE(row.ok);
    } catch (const CommonLang::ArgumentException& e) {
      EXPECT_FALSE(row.ok);
      // npos means that the message does not contain the key, so a log of this exception cannot
      // give it away.
      EXPECT_EQ(std::string(e.what()).find(row.key), std::string::npos);
    }
  }
  // The installed settings are global; the reset keeps the last accepted row from reaching later
  // tests.
  SdkBuildSettings::Reset();
  EXPECT_FALSE(SdkBuildSettings::Current().allowTestPayment);
}

}  // namespace
