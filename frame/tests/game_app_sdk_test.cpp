// The application root's SDK side: forwards without a bridge answer
// failure; with one they reach it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/game_app_sdk.h"
#include "frame/tests/sdk_test_kit.h"

namespace {

// Exercises GameAppSdk directly, without a runtime or a root. The object first makes a bridge and
// only later puts it in use through SetSDKInterface; until then the forwards log an error and
// answer failure themselves. The fixture's fake SDK shows what got through, and its trace shows
// what the callbacks heard.
class GameAppSdkTest : public SdkBridgeWorld {};

TEST_F(GameAppSdkTest, ForwardsWithoutABridgeAnswerFailure) {
  GameAppSdk app;
  app.SdkLogin([this](bool ok, std::shared_ptr<SdkAccountInfo> account) {
    trace.push_back(std::string("login:") + (ok ? "True" : "False") + (account ? ",set" : ",none"));
  });
  app.SDKLogout([this](bool ok) { trace.push_back(ok ? "logout:True" : "logout:False"); });
  app.SDKRealUser([this](bool ok) { trace.push_back(ok ? "real:True" : "real:False"); });
  // The pay callback gets an info object even on failure, and reads errorMsg from it without a
  // null check; a failed login gets a null account instead.
  app.SdkPay([this](int32_t result, std::shared_ptr<ClientPayInfo> info) {
    trace.push_back("pay:" + std::to_string(result) + "," + info->errorMsg);
  }, {"1", "2"});
  // A game point has no callback, so the fifth error line is its only sign.
  app.AddGamePoint(BaseGameSdk::PointType_Create, {});
  EXPECT_EQ(trace, (SdkTrace{"login:False,none", "logout:False", "real:False", "pay:2,NoSdk"}));
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{
                                  "Error: SDK接口未初始化或回调为空。",
                                  "Error: SDK接口未初始化或回调为空。",
                                  "Error: SDK接口未初始化或回调为空。",
                                  "Error: SDK接口未初始化。",
                                  "Error: SDK接口未初始化。",
                              }));
  EXPECT_EQ(app.SdkPayPriceType(), "CNY");
  EXPECT_TRUE(Sdk().Calls().empty());
}

TEST_F(GameAppSdkTest, StartsTheBridgeOnlyWithACallback) {
  GameAppSdk app;
  app.CreateGameSdk();
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{
                                  SdkNotice("GameSdk_Pavo"),
                                  SdkLevel1("GameDataPoint: sdkChannel : Pavo"),
                                  SdkNotice("CreateGameSdk SdkName = Pavo"),
                              }));
  capture->Clear();
  // Without a callback the bridge made above stays out of use.
  EXPECT_FALSE(app.SetSDKInterface(nullptr, nullptr));
  EXPECT_EQ(app.SDKInterface, nullptr);
  EXPECT_EQ(app.SdkPayPriceType(), "CNY") << "the bridge made at start is not in use yet";
  EXPECT_EQ(capture->Lines(), (std::vector<std::string>{"Error: SDK或回调为空。"}));

  EXPECT_TRUE(app.SetSDKInterface(nullptr, [this](bool ok) { trace.push_back(ok ? "init:True" : "init:False"); }));
  EXPECT_EQ(app.SDKInterface, app.sdk);
  EXPECT_EQ(app.SdkPayPriceType(), "CNY");
  Sdk().AcceptAgreement();
  // The init callback hears True only now, after the agreement and an answer of 0.
  Sdk().AnswerInit(0);
  EXPECT_EQ(trace, (SdkTrace{"init:True"}));

  // A pay without the player-info hook is refused before the bridge.
  ClearDataHooks();
  // Result 2 is the same as without a bridge, so errorMsg is what tells the two refusals apart.
  app.SdkPay([this](int32_t result, std::shared_ptr<ClientPayInfo> info) {
    trace.push_back("pay:" + std::to_string(result) + "," + info->errorMsg);
  }, {"1", "2", "", "", "", ""});
  EXPECT_EQ(trace.back(), "pay:2,NoPlayerInfo");
  EXPECT_TRUE(Sdk().Payments().empty());

  app.OnGameEnable();
  EXPECT_TRUE(Sdk().HasExitListener());
  app.OnGameDataPoint("CreateRole", {});
  EXPECT_EQ(LinesWith("OnClientGamePoint  key = CreateRole").size(), 1u);
  app.OnQuit();
  // The root's quit handling can run more than once, so a second OnQuit must find nothing left to
  // do.
  app.OnQuit();
  EXPECT_EQ(app.SDKInterface, nullptr);
  EXPECT_EQ(app.SdkPayPriceType(), "CNY");
  EXPECT_TRUE(GameAppSdk::GetGameDataPointDic().empty());
}

}  // namespace
