// The chat login road through the facade against a loopback game server:
// a refused login, a successful one with what it sets up and in which
// order, a second login, the login request's fields and logging out.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "account/game_account.h"
#include "frame/base_game_sdk.h"
#include "frame/game_app.h"
#include "frame/game_sdk_pavo.h"
#include "im/core/im_user_entity.h"
#include "im/store/db_manager.h"
#include "im/tests/facade/facade_world.h"

namespace {

using LoginTest = FacadeWorld;

// Takes the facade through login and logout while a scripted server answers. ScriptLogin sets the
// result code, LoginServer sends the request, and stepping the world lets replies and events be
// handled. On code 0 the facade builds its user, opens the store, registers the push handlers
// before it asks for the channel list, and queues a success event before it runs the caller's
// callback. On another code it raises one error event and leaves everything unset. Tests that look
// only at the request script a refusal, which is enough because the request has already gone out.
TEST_F(LoginTest, ARefusedLoginRaisesOneErrorAndSetsNothingUp) {
  ScriptLogin(700101020);
  std::atomic<int> callbacks{0};
  IMSDKCenter& facade = IMSDKCenter::Instance();
  facade.LoginServer(kGameUserId, kProfile, [&] { ++callbacks; });
  ASSERT_TRUE(world.Roundtrip<impb::IMLoginReq>());
  // The extra steps give a late event or request time to appear, since the checks below are mostly
  // about things that must not happen.
  world.Step(4);

  std::vector<CommonLang::Ref<EventBase>> events = world.Events();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0]->eventType, IMEventType::EventError);
  EXPECT_EQ(std::static_pointer_cast<IMEventInfo::EventError>(events[0])->errorCode, IMErrorCode::LOGIN_ERROR);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(facade.IMUser, nullptr);
  EXPECT_EQ(facade.LoginedUserId, 0);
  EXPECT_EQ(IMSDKCenter::CurrentIMUserId(), 0);
  EXPECT_FALSE(DBManager::GetInstance()->Connecting());
  EXPECT_TRUE(world.Requests<impb::IMChannelListReq>().empty());
}

TEST_F(LoginTest, ASuccessfulLoginBuildsTheUserCatchesThePushesAndThenSaysSo) {
  ScriptLogin(0);
  // What the client has registered when the channel list is asked for.
  auto callsAtChannelList = std::make_shared<std::atomic<size_t>>(0);
  ServerMain* server = world.server;
  // The answer keeps its own hold on the counter through the shared pointer, so the counter stays
  // valid however late the world runs it.
  world.Answer<impb::IMChannelListReq>([server, callsAtChannelList](const impb::IMChannelListReq&) {
    *callsAtChannelList = server->IM().CallCount();
    return ChatTestWorld::Replies{std::make_shared<impb::IMChannelListRep>()};
  });
  std::atomic<int> callbacks{0};
  size_t queuedAtCallback = 0;
  IMSDKCenter& facade = IMSDKCenter::Instance();
  facade.LoginServer(kGameUserId, kProfile, [&] {
    ++callbacks;
    // The queue is measured inside the callback, because the count taken after stepping would no
    // longer show what was waiting at that moment.
    queuedAtCallback = IMEventManager::GetInstance().QueuedCount();
  });
  // The callback writes to locals by reference, so the test must see it run before it goes on.
  ASSERT_TRUE(world.StepUntil([&] { return callbacks.load() == 1; }));

  ASSERT_NE(facade.IMUser, nullptr);
  EXPECT_EQ(facade.IMUser->IMUserID, kIMUserId);
  EXPECT_EQ(facade.IMUser->GameUserID, kGameUserId);
  EXPECT_EQ(facade.IMUser->GameUserInfo, kProfile);
  EXPECT_EQ(facade.LoginedUserId, kGameUserId);
  EXPECT_EQ(IMSDKCenter::CurrentIMUserId(), kIMUserId);
  ASSERT_TRUE(DBManager::GetInstance()->Connecting());
  // The user is also written to the store that was just opened, not only held by the facade.
  ASSERT_NE(DBManager::GetInstance()->GetUserEntity(kIMUserId), nullptr);
  // The nine push handlers were in place before the channel list went out.
  EXPECT_GE(callsAtChannelList->load(), 9u);
  // The success event was queued before the caller heard of it.
  EXPECT_EQ(queuedAtCallback, 1u);
  // Type 0 is the login success event, and it is the only one raised although the channel list was
  // answered too.
  EXPECT_EQ(world.EventTypes(), std::vector<int32_t>{0});
  ASSERT_EQ(world.Requests<impb::IMChannelListReq>().size(), 1u);
}

TEST_F(LoginTest, ALoginSendsTheAccountAndTheAppKey) {
  // Account id and token are static and shared by the whole process, so they are cleared again at
  // the end of the test.
  GameAccount::AccountID = 4242;
  GameAccount::gameToken = "tok-1";
  IMSDKCenter::Instance().SetAppKey("app-key");
  ScriptLogin(700101020);
  IMSDKCenter::Instance().LoginServer(kGameUserId, kProfile);
  ASSERT_TRUE(world.WaitRequests<impb::IMLoginReq>(1));
  const impb::IMLoginReq request = world.Requests<impb::IMLoginReq>()[0];
  EXPECT_EQ(request.platformtype(), 1);  // no channel bridge
  EXPECT_EQ(request.appkey(), "app-key");
  EXPECT_EQ(request.accountid(), 4242);
  EXPECT_EQ(request.expanduserinfo(), kProfile);
  EXPECT_EQ(request.token(), "tok-1");
  GameAccount::AccountID = 0;
  GameAccount::gameToken = nullptr;
}

// An SDK that overrides nothing, so the platform type it reports is the base class's own. The
// expected 1 is the same as with no bridge at all.
class PlainSdk final : public BaseGameSdk {};

TEST_F(LoginTest, ThePlatformTypeIsTheChannelBridgesType) {
  GameApp* app = GameApp::Instance();
  ASSERT_NE(app, nullptr);
  struct Case {
    std::shared_ptr<BaseGameSdk> bridge;
    int32_t platformType;
  };
  const std::vector<Case> cases = {{std::make_shared<PlainSdk>(), 1}, {SdkFactory::Create(), 3}};
  ScriptLogin(700101020);
  for (size_t i = 0; i < cases.size(); ++i) {
    app->SetSDKInterfaceBridge(cases[i].bridge);
    IMSDKCenter::Instance().LoginServer(kGameUserId, kProfile);
    // Requests pile up over the rounds: round i waits until i + 1 have arrived and then reads its
    // own at index i.
    ASSERT_TRUE(world.WaitRequests<impb::IMLoginReq>(i + 1));
    EXPECT_EQ(world.Requests<impb::IMLoginReq>()[i].platformtype(), cases[i].platformType) << i;
  }
  // The app object outlives this test, so the bridge is taken off again.
  app->SetSDKInterfaceBridge(nullptr);
}

TEST_F(LoginTest, ASecondLoginStillHandlesEachPushOnce) {
  ASSERT_TRUE(LogIn());
  // The second login passes through the handler set-up again. If handlers were added twice, the
  // push below would be acknowledged and reported twice.
  ASSERT_TRUE(LogIn());
  StoreSession("s1");
  // Takes away the events of the two logins, so that the count below covers the push alone.
  world.Events();

  impb::IMReceiveMessageS2C push;
  impb::IMMessage* message = push.add_msglist();
  message->set_messageid("m-1");
  message->set_channelid("s1");
  message->set_from(99);
  message->set_messagetime(5000);
  message->set_content(R"({"content":"hi"})");
  ASSERT_TRUE(world.PushAndDispatch(push));
  ASSERT_TRUE(world.WaitRequests<impb::IMMessageACKReq>(1));
  // The wait above ends at the first acknowledgement; these steps leave time for a second one to
  // show up before the exact count.
  world.Step(8);

  EXPECT_EQ(world.Requests<impb::IMMessageACKReq>().size(), 1u);
  int received = 0;
  // 302 is the number of the received-message event; other events the push may cause are not
  // counted.
  for (int32_t type : world.EventTypes()) received += type == 302 ? 1 : 0;
  EXPECT_EQ(received, 1);
}

TEST_F(LoginTest, EveryPushThatCanArriveMeetsAChatHandlerFirst) {
  ASSERT_TRUE(LogIn());
  // Appended after the chat core's handlers, these never run: the first
  // persistent handler of a type ends the dispatch of its message.
  int reached = 0;
  // One generic probe serves all the types, so a nonzero count means that at least one push got
  // past the chat handlers.
  auto probe = [&](const auto&) { ++reached; };
  ServerMain::CatchIM<impb::IMChannelNewS2C>(probe);
  ServerMain::CatchIM<impb::IMChannelAddMemberS2C>(probe);
  ServerMain::CatchIM<impb::IMChannelRemoveMemberS2C>(probe);
  ServerMain::CatchIM<impb::IMChannelInfoUpdateS2C>(probe);
  ServerMain::CatchIM<impb::IMFriendApplyS2C>(probe);
  ServerMain::CatchIM<impb::IMFriendApplyResultS2C>(probe);
  ServerMain::CatchIM<impb::IMFriendDeleteNoticeS2C>(probe);
  ServerMain::CatchIM<impb::IMReceiveMessageS2C>(probe);
  const std::vector<std::shared_ptr<google::protobuf::Message>> pushes = {
      std::make_shared<impb::IMChannelNewS2C>(),          std::make_shared<impb::IMChannelAddMemberS2C>(),
      std::make_shared<impb::IMChannelRemoveMemberS2C>(), std::make_shared<impb::IMChannelInfoUpdateS2C>(),
      std::make_shared<impb::IMFriendApplyS2C>(),         std::make_shared<impb::IMFriendApplyResultS2C>(),
      std::make_shared<impb::IMFriendDeleteNoticeS2C>(),  std::make_shared<impb::IMReceiveMessageS2C>()};
  // The pushes carry no fields, since dispatch goes by type. The chat handlers must therefore also
  // cope with an empty message.
  for (const auto& push : pushes) ASSERT_TRUE(world.PushAndDispatch(*push)) << push->GetTypeName();
  EXPECT_EQ(reached, 0);
}

TEST_F(LoginTest, LoggingOutSendsNothingAndOuterClosesTheStore) {
  ASSERT_TRUE(LogIn());
  // The baseline includes the requests of the login itself; the comparison at the end shows that
  // neither way of leaving adds one.
  const size_t sent = world.RequestTypes().size();
  IMSDKCenter& facade = IMSDKCenter::Instance();
  facade.LogoutServer();
  EXPECT_EQ(facade.LoginedUserId, 0);
  // Logging out clears the user id but keeps the store open; closing it is left to Outer.
  EXPECT_TRUE(DBManager::GetInstance()->Connecting());

  // The id is set again by hand because LogoutServer has already zeroed it, and the check after
  // Outer would otherwise prove nothing.
  facade.LoginedUserId = kGameUserId;
  IMSDKCenter::Outer();
  // Outer ends the user's stay but keeps the same facade object, so references to it remain valid.
  EXPECT_EQ(IMSDKCenter::Existing(), &facade);
  EXPECT_EQ(facade.LoginedUserId, 0);
  EXPECT_FALSE(DBManager::GetInstance()->Connecting());
  EXPECT_TRUE(FileTools::Path_DB().empty());
  world.Step(4);
  EXPECT_EQ(world.RequestTypes().size(), sent);
}

}  // namespace
