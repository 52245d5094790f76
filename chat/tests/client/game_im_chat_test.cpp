// GameIMChat against a real loopback game server and a real store: the
// hand-off from the chat thread, the per-type handling, the login road
// (skip, refusal, time-out) and the chat client's ports.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chat/client/chat_client_ports.h"
#include "chat/tests/client/chat_client_world.h"
#include "im/core/application_entity.h"
#include "platform/engine/engine_log.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;

// Drives a GameIMChat component by queueing chat events or logging in, moving frames on by hand,
// then reading the component's lists and the game events it raised. An event passes two queues:
// CallEvent puts it with the event manager, Deliver moves it to the component's pending list, and
// a later frame handles it. Handler results are seen in IMChatUsers and IMChatChannels and in the
// fixture's raised record, whose first argument Arg casts to the expected type. The login tests
// add a scripted server and compare the component's own flags with what the login port tells a
// waiting reload.
template <class T>
Ref<T> Arg(const ChatClientWorld::Raised& r) {
  // The cast gives null when the first argument holds another type. Callers dereference the result
  // at once, so T must be exactly what the event carries, and args must not be empty.
  return std::dynamic_pointer_cast<T>((*r.args)[0].ObjectRef());
}

using GameIMChatTest = ChatClientWorld;

TEST_F(GameIMChatTest, TwoEventsOfOnePassAreHandledInOrderInTheNextFrame) {
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventAddNewFriend::Create(User(21, "Bo")));
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventAddNewFriend::Create(User(22, "Cy")));
  Deliver();
  EXPECT_EQ(chat->PendingEventCount(), 2u);  // handed over, not handled yet
  // The friend list may still be null before the first friend is handled, so null counts as zero
  // here.
  EXPECT_EQ(chat->IMChatUsers->friendList == nullptr ? 0 : chat->IMChatUsers->friendList->Count(), 0);

  world.Step(1);
  Dispatch();
  EXPECT_EQ(chat->PendingEventCount(), 0u);
  // An ASSERT, because the next two lines index the list.
  ASSERT_EQ(chat->IMChatUsers->friendList->Count(), 2);
  EXPECT_EQ((*chat->IMChatUsers->friendList)[0]->IMUserID, 21);
  EXPECT_EQ((*chat->IMChatUsers->friendList)[1]->IMUserID, 22);
  // Both arrive: the per-item events are not covered.
  ASSERT_EQ(RaisedKeys(), (std::vector<std::string>{"IMAddNewFriend", "IMAddNewFriend"}));
  EXPECT_EQ(Arg<IMUserEntity>(raised[0])->IMUserID, 21);
  EXPECT_EQ(Arg<IMUserEntity>(raised[1])->IMUserID, 22);
}

TEST_F(GameIMChatTest, TheRealChatThreadHandsEventsOver) {
  // Any existing center goes first and the thread switch is set before Instance, so the center
  // made there is one that starts its thread.
  IMSDKCenter::Destroy();
  IMSDKCenter::ThreadStartsForTests(true);
  IMSDKCenter::Instance();  // a facade with a running chat thread
  for (int64_t id : {21, 22, 23})
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventAddNewFriend::Create(User(id, "Fy")));
  // The hand-over now happens on another thread, so no fixed number of steps is sure to be enough;
  // the test steps until all three friends have arrived.
  EXPECT_TRUE(world.StepUntil([&] {
    // Read afresh on every poll, since the list can be null until the first friend is handled.
    const auto& friends = chat->IMChatUsers->friendList;
    return friends != nullptr && friends->Count() == 3;
  }));
  // Index 2 holds the last id sent, so the order 21, 22, 23 survives the change of thread.
  EXPECT_EQ((*chat->IMChatUsers->friendList)[2]->IMUserID, 23);
  // The threaded center is destroyed before the switch goes back, so later tests neither inherit
  // it nor start a thread of their own.
  IMSDKCenter::Destroy();
  IMSDKCenter::ThreadStartsForTests(false);
}

TEST_F(GameIMChatTest, AThrowingHandlerEndsThePassAndLeavesTheRestForTheNextFrame) {
  // With no channel listed, G1 counts as new, and adding it reaches the callback set below.
  ListChannels({});
  int checks = 0;
  chat->IMChatChannels->CreateChannelSuccessCallback = [&](const Ref<IMChannelEntity>&) -> bool {
    ++checks;
    throw std::runtime_error("panel gone");
  };
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventAddChatSession::Create(Channel("G1", 4)));
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventAddNewFriend::Create(User(21, "Bo")));
  Deliver();

  // HandleEvents is called directly, not through a frame step, so the exception comes straight to
  // this check.
  EXPECT_ANY_THROW(chat->HandleEvents());
  EXPECT_EQ(checks, 1);
  // Of the two events, the one that threw is already taken off and the friend event stays: 2 - 1 =
  // 1. A throwing event is therefore not retried.
  EXPECT_EQ(chat->PendingEventCount(), 1u);
  EXPECT_EQ(chat->IMChatUsers->friendList == nullptr ? 0 : chat->IMChatUsers->friendList->Count(), 0);

  // The lambda refers to the local counter, so it must not stay installed beyond this test.
  chat->IMChatChannels->CreateChannelSuccessCallback = nullptr;
  world.Step(1);
  EXPECT_EQ(chat->PendingEventCount(), 0u);
  ASSERT_NE(chat->IMChatUsers->friendList, nullptr);
  EXPECT_EQ(chat->IMChatUsers->friendList->Count(), 1);
}

TEST_F(GameIMChatTest, EachEventTypeIsHandledAsItsTypeSays) {
  ASSERT_TRUE(LogIn());
  // A stored friend, so the private channel's other member is known.
  IMUserCtrl::SaveOrUpdateUser(User(9, "Di"));

  // The event is a factory rather than a ready object, so each one is built only after its round
  // has reset the channels. A null check means that the raised keys say everything.
  struct Case {
    const char* name;
    std::function<Ref<EventBase>()> event;
    std::vector<std::string> keys;  // game events raised
    std::function<void()> check;    // what else holds afterwards
  };
  const std::vector<Case> cases = {
      {"world message while a private channel is open",
       [] { return IMEventInfo::EventReceivedNewMessage::Create("W", Messages({TextMessage("W", "m1", "hi")})); },
       {"IMReceivedNewMessage"},
       [&] { EXPECT_EQ(chat->IMChatChannels->openedChannel->listMessage->Count(), 0); }},
      {"message of the open channel joins its list",
       [] { return IMEventInfo::EventReceivedNewMessage::Create("P", Messages({TextMessage("P", "m2", "yo")})); },
       {"IMReceivedNewMessage"},
       [&] { EXPECT_EQ(chat->IMChatChannels->openedChannel->listMessage->Count(), 1); }},
      {"message of a shielded channel",
       [] { return IMEventInfo::EventReceivedNewMessage::Create("S", Messages({TextMessage("S", "m3", "x")})); },
       {},
       nullptr},
      {"update of a shielded channel",
       [] {
         auto s = Channel("S", 4);
         s->shieldInfo = 1;
         return IMEventInfo::EventUpdateChatSession::Create(s, true);
       },
       {},
       nullptr},
      {"message of an unknown channel",
       [] { return IMEventInfo::EventReceivedNewMessage::Create("U", Messages({TextMessage("U", "m4", "x")})); },
       {},
       nullptr},
      {"a known friend channel added again",
       [] { return IMEventInfo::EventAddChatSession::Create(Channel("P", 3, {kSelf, 9})); },
       {},
       [&] {
         // The system line that announces the friend comes back as its own
         // new-messages event, into the open channel.
         EXPECT_EQ(IMEventManager::GetInstance().QueuedCount(), 1u);
         // The first pass raised nothing, as the empty key list demands; this second pass handles
         // the queued system line, so its key is the only one recorded.
         Handle();
         EXPECT_EQ(RaisedKeys(), std::vector<std::string>{"IMReceivedNewMessage"});
         const auto& shown = chat->IMChatChannels->openedChannel->listMessage;
         ASSERT_EQ(shown->Count(), 1);
         EXPECT_EQ((*shown)[0]->systemWordType, impb::SystemMessageType_AddFriend);
         // Still W, P and S: adding P again makes no second entry.
         EXPECT_EQ(chat->IMChatChannels->channelList->Count(), 3);
       }},
      {"a new channel",
       [] { return IMEventInfo::EventAddChatSession::Create(Channel("N", 4)); },
       {"IMAddSession"},
       [&] { EXPECT_NE(chat->IMChatChannels->GetIMChannelEntity("N"), nullptr); }},
      {"a removed friend carries the chat user id",
       [] { return IMEventInfo::EventRemoveFriend::Create(User(9, "Di")); },
       {"IMRemoveFriend"},
       [&] { EXPECT_EQ((*raised.back().args)[0].Signed(), 9); }},
      {"an add-friend error",
       [] { return IMEventInfo::EventError::Create(IMErrorCode::ADD_FRIEND_ERROR); },
       {},
       [&] { EXPECT_TRUE(chat->IsLogin); }},
      {"a login error",
       [] { return IMEventInfo::EventError::Create(IMErrorCode::LOGIN_ERROR); },
       {},
       [&] { EXPECT_FALSE(chat->IsLogin); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle();  // nothing left over from the last case
    auto shielded = Channel("S", 4);
    shielded->shieldInfo = 1;
    // The order matters, because index 1 is taken below as the open channel P. W stays listed but
    // closed, S is listed and shielded, and U and N are left out to be the unknown and the new
    // channel.
    ListChannels({Channel("W", 1), Channel("P", 3, {kSelf, 9}), shielded});
    OpenChannel& open = *chat->IMChatChannels->openedChannel;
    open.channelId = "P";
    open.channel = (*chat->IMChatChannels->channelList)[1];
    // Every case counts from an empty list; the known-friend case, for one, expects exactly 1
    // although an earlier case put a message in.
    open.listMessage->Clear();
    // Set again each round, since the login-error case turns it off and no case may depend on its
    // place in the table.
    chat->IsLogin = true;
    raised.clear();

    IMEventManager::GetInstance().CallEvent(c.event());
    Handle();
    EXPECT_EQ(RaisedKeys(), c.keys);
    if (c.check) c.check();
  }
}

TEST_F(GameIMChatTest, ThreeQuickMessagesReachTheListenersThreeTimes) {
  ListChannels({Channel("W", 1)});
  for (const char* id : {"a", "b", "c"})
    IMEventManager::GetInstance().CallEvent(
        IMEventInfo::EventReceivedNewMessage::Create("W", Messages({TextMessage("W", id, id)})));
  Handle();
  // Three events with the same key in one pass must not be merged into one.
  ASSERT_EQ(raised.size(), 3u);
  std::vector<std::string> ids;
  for (const Raised& r : raised)
    ids.push_back((*Arg<CommonLang::List<Ref<Message>>>(r))[0]->messageId.str());
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GameIMChatTest, ALoginSendsTheProfileAndSetsTheServerId) {
  ASSERT_TRUE(LogIn());
  EXPECT_EQ(GameIMChat::IM_SERVER_ID, kServer);
  EXPECT_EQ(IMSDKCenter::Instance().AppKey, "app");
  std::vector<impb::IMLoginReq> logins = world.Requests<impb::IMLoginReq>();
  ASSERT_EQ(logins.size(), 1u);
  // The profile travels as a string inside the login request, so it is parsed back before its
  // fields are compared.
  Ref<IMGameUserInfo> sent = IMGameUserInfo::Create(logins[0].expanduserinfo());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GameUserID, kPlayer);
  EXPECT_EQ(sent->UserName, "Ada");
  EXPECT_EQ(sent->UnionName, "Owls");
  EXPECT_EQ(sent->PrivateChannelID, "");
  ASSERT_NE(sent->HonourList, nullptr);
  EXPECT_EQ(sent->HonourList->Count(), 1);
  Dispatch();
  EXPECT_EQ(RaisedKeys(), std::vector<std::string>{"IMLoginSuccess"});
  // The reload's wait for chat is over.
  EXPECT_TRUE(MakeChatClientLoginPort()->IsLogin());
}

TEST_F(GameIMChatTest, ALoginAlreadyDoneCallsBackAtOnceAndSendsNothing) {
  ASSERT_TRUE(LogIn());
  int called = 0;
  chat->ReloginIMServer([&] { ++called; });
  // Checked before any step, so the callback must run inside the call itself.
  EXPECT_EQ(called, 1);
  // Gives a wrongly sent request time to reach the server; the count of 1 below is the login made
  // by LogIn.
  world.Step(4);
  EXPECT_EQ(world.Requests<impb::IMLoginReq>().size(), 1u);
  EXPECT_TRUE(chat->IsLogin);
}

TEST_F(GameIMChatTest, ARefusedLoginLetsTheReloadGoOnWithoutChat) {
  SetPlayer();
  ScriptLogin(700101020);
  std::shared_ptr<IChatLoginPort> port = MakeChatClientLoginPort();
  int called = 0;
  chat->LoginIMServer([&] { ++called; });
  EXPECT_FALSE(port->IsLogin());  // waiting
  ASSERT_TRUE(world.Roundtrip<impb::IMLoginReq>());
  Handle();
  EXPECT_FALSE(chat->IsLogin);
  EXPECT_TRUE(chat->LoginFailed());
  // The port answers whether the reload may stop waiting, not whether chat is connected: it is
  // true here while the component's own IsLogin is false.
  EXPECT_TRUE(port->IsLogin());
  // The callback belongs to success only; a refusal is seen through LoginFailed.
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(raised.empty());
}

TEST_F(GameIMChatTest, AnUnansweredLoginFailsAfterTheTimeOut) {
  GameIMChat::LoginTimeoutSeconds = 0.5f;
  SetPlayer();  // the server is scripted to stay silent
  std::shared_ptr<IChatLoginPort> port = MakeChatClientLoginPort();
  Platform::Engine::LogCapture log;
  auto chatErrors = [&] {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.find("without chat") != std::string::npos;
    return n;
  };
  chat->LoginIMServer(nullptr);
  world.Step(8);  // a quarter of a second
  EXPECT_FALSE(chat->LoginFailed());
  EXPECT_FALSE(port->IsLogin());
  // Eight steps make 0.25 s, so these twelve add 0.375 s: 0.625 s in all, past the 0.5 s limit.
  world.Step(12);
  EXPECT_TRUE(chat->LoginFailed());
  EXPECT_FALSE(chat->IsLogin);
  EXPECT_TRUE(port->IsLogin());
  // A refusal that comes late is not told a second time.
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventError::Create(IMErrorCode::LOGIN_ERROR));
  Handle();
  // The time-out wrote the one line; the late refusal adds none.
  EXPECT_EQ(chatErrors(), 1);

  // A new login starts waiting again.
  chat->LoginIMServer(nullptr);
  // Starting a login clears the earlier failure, and with it the port goes back to waiting.
  EXPECT_FALSE(chat->LoginFailed());
  EXPECT_FALSE(port->IsLogin());
}

TEST_F(GameIMChatTest, TheChatPortLogsInAddsTheComponentAndCloses) {
  SetPlayer();
  ScriptLogin(0);
  MakeChatClientPorts();
  ChatPort::Get()->LoginIMServer();
  ASSERT_TRUE(world.Roundtrip<impb::IMLoginReq>());

  // A second object shows that the port adds the component to the object it is given.
  auto other = Platform::Engine::Runtime::Current()->CreateObject("Other");
  ChatPort::Get()->AddGameIMChat(*other);
  EXPECT_TRUE(other->GetComponent<GameIMChat>());

  ChatPort::Get()->CloseIMConnection();
  ChatPort::Get()->DestroyIMSDKCenter();
  // Existing only looks, whereas Instance would make a new center and hide the result.
  EXPECT_EQ(IMSDKCenter::Existing(), nullptr);
}

TEST_F(GameIMChatTest, TheHooksReachTheComponentAndItsCompanions) {
  IChatClientHooks& hooks = ChatClientHooks::Current();
  hooks.SetCountrySessionId("C1");
  hooks.SetUnionSessionId("U1");
  EXPECT_EQ(chat->COUNTRY_SESSION_ID, "C1");
  EXPECT_EQ(chat->UNION_SESSION_ID, "U1");
  hooks.AddFriend(User(31, "Ed"));
  ASSERT_NE(chat->IMChatUsers->friendList, nullptr);
  // Index 0, as the hook's friend is the first one in the list.
  EXPECT_EQ(chat->IMChatUsers->IndexOfFriends(31), 0);
  hooks.ChangeUserPrivateChannelID("p-1");
  EXPECT_EQ(chat->PrivateChannelID, "p-1");
}

TEST_F(GameIMChatTest, TheSummaryHookNamesTheMessageKinds) {
  const IMSDKCenter::GetMessageSimpleDesc& desc = IMSDKCenter::Instance().GetMessageSimpleDescAction;
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc(Message::TYPE_TEXT, "hello"), "hello");
  // Image and audio give a fixed label whatever the content is; text passes through unchanged, and
  // a custom message gives an empty summary.
  EXPECT_EQ(desc(Message::TYPE_IMAGE, "x"), "[图片]");
  EXPECT_EQ(desc(Message::TYPE_AUDIO, "x"), "[语音]");
  EXPECT_EQ(desc(Message::TYPE_CUSTOM, "x"), "");
}

}  // namespace
