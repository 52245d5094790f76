// The facade's own channel requests, its session operations, message
// pages and mail.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "im/core/application_entity.h"
#include "im/core/im_user_entity.h"
#include "im/core/mail_entity.h"
#include "im/core/message.h"
#include "im/core/session_messages.h"
#include "im/store/db_manager.h"
#include "im/tests/facade/facade_world.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Drives the facade from outside against a scripted server and a local store. A test scripts the
// answers or fills the store, calls the facade, and lets the world step until the requests have
// gone round or the loaders are idle. It then checks four things: the callbacks that ran, the
// requests sent, the events raised and what the store returns. Those events are shared state, so
// the setup takes out its own first. Otherwise a later check for no events would see what the
// setup left behind.
class FacadeRequestsTest : public FacadeWorld {
 protected:
  void SetUp() override {
    SetUpUser();
    world.Events();
  }
  // An empty vector gives a list with no entries, not a null list.
  static DBIdList Ids(std::vector<int64_t> ids) {
    auto list = New<CommonLang::List<int64_t>>();
    for (int64_t id : ids) list->Add(id);
    return list;
  }
};

TEST_F(FacadeRequestsTest, ChannelRequestsRunTheCallbackOrHandTheErrorOn) {
  std::vector<int32_t> errors;
  // The handler is class-wide but captures a local vector by reference, so it must be cleared
  // before this test returns; the nullptr set further down does that.
  IMSDKCenter::InvokeErrorCodeHandler = [&](int32_t err) { errors.push_back(err); };
  // The channel name picks the outcome: "bad" gets an error, and another name gets a reply whose
  // err is left at its default.
  world.Answer<impb::IMDelChannelReq>([](const impb::IMDelChannelReq& r) {
    auto reply = std::make_shared<impb::IMDelChannelRep>();
    if (r.channelid() == "bad") reply->set_err(impb::ErrorCode::NoChannelError);
    return ChatTestWorld::Replies{reply};
  });
  world.Answer<impb::IMChannelRemoveMemberReq>([](const impb::IMChannelRemoveMemberReq& r) {
    auto reply = std::make_shared<impb::IMChannelRemoveMemberRep>();
    if (r.channelid() == "bad") reply->set_err(impb::ErrorCode::NoChannelError);
    return ChatTestWorld::Replies{reply};
  });
  IMSDKCenter& f = IMSDKCenter::Instance();
  int callbacks = 0;
  for (const char* channel : {"good", "bad"}) {
    f.RequestDelectChannel(channel, [&] { ++callbacks; });
    f.RequestExitChannel(channel, [&] { ++callbacks; });
  }
  // Each request type goes out once per channel, so two round trips of each must finish before the
  // counters mean anything.
  ASSERT_TRUE(world.Roundtrip<impb::IMDelChannelReq>(2));
  ASSERT_TRUE(world.Roundtrip<impb::IMChannelRemoveMemberReq>(2));
  // Four requests were sent. The two for "good" run their callbacks, and the two for "bad" go to
  // the error handler instead, so no request does both.
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(errors, (std::vector<int32_t>{impb::ErrorCode::NoChannelError, impb::ErrorCode::NoChannelError}));
  // Leaving a channel is sent as a member removal that names the current chat user, so the list
  // must hold exactly that one id.
  const impb::IMChannelRemoveMemberReq exit = world.Requests<impb::IMChannelRemoveMemberReq>()[0];
  EXPECT_EQ(std::vector<int64_t>(exit.imuseridlist().begin(), exit.imuseridlist().end()),
            std::vector<int64_t>{kIMUserId});
  // A reply handler that stayed registered after its answer, failed or not, would push the count
  // above 9.
  EXPECT_EQ(world.server->IM().CallCount(), 9u);  // only the push handlers are left

  // Without a handler the error is dropped, and still nothing runs.
  IMSDKCenter::InvokeErrorCodeHandler = nullptr;
  f.RequestDelectChannel("bad", [&] { ++callbacks; });
  // The count covers the whole test: two deletions from the loop plus this one make three.
  ASSERT_TRUE(world.Roundtrip<impb::IMDelChannelReq>(3));
  EXPECT_EQ(callbacks, 2);
}

TEST_F(FacadeRequestsTest, SessionOperationsOnAnUnknownSessionDoNothing) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  int answers = 0;
  // For an unknown session the callback is not run at all, so a caller can't wait for an empty
  // answer.
  f.GetSessionMembers("nope", [&](const DBEntityList<IMUserEntity>&) { ++answers; });
  f.clearIMSessionUnReadCount("nope");
  EXPECT_EQ(f.getChatSession("no-classify"), nullptr);
  EXPECT_EQ(f.getChatSessionByMembers(1, Ids({kIMUserId})), nullptr);
  EXPECT_EQ(f.GetSessionByID("nope"), nullptr);
  // A request or a late answer would need some steps to show up; checking straight away would
  // prove little.
  world.Step(4);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(world.Requests<impb::IMGetUserReq>().empty());
  EXPECT_TRUE(world.Events().empty());
}

TEST_F(FacadeRequestsTest, ClearingTheUnreadCountKeepsTheSessionQuiet) {
  StoreSession("s1");
  Ref<IMChannelEntity> session = DBManager::GetInstance()->GetChannelEntity("s1");
  session->unreadCount = 4;
  session->unreadMessage->set("m-9", 900, "hi");
  // The changed entity is saved back, so the clearing below starts from a stored count of 4 and a
  // stored unread message.
  DBManager::GetInstance()->SaveIMSession(session);

  IMSDKCenter::Instance().clearIMSessionUnReadCount("s1");
  // Read again through the facade, so the checks look at what the store hands out after the
  // clearing.
  Ref<IMChannelEntity> stored = IMSDKCenter::Instance().GetSessionByID("s1");
  ASSERT_NE(stored, nullptr);
  // Clearing resets the count together with the id and time of the unread message; a leftover id
  // would still point at "m-9".
  EXPECT_EQ(stored->unreadCount, 0);
  EXPECT_EQ(stored->unreadMessage->messageId, "");
  EXPECT_EQ(stored->unreadMessage->messageTime, 0);
  EXPECT_TRUE(world.Events().empty());
}

TEST_F(FacadeRequestsTest, PagesGoThroughTheLoaderOfTheirClassify) {
  StoreSession("s1");
  // Stores m0 to m2 with times 1000 to 1002, the three messages the load event has to carry.
  for (int i = 0; i < 3; ++i) {
    auto message = New<Message>();
    message->messageId = Str("m" + std::to_string(i));
    message->channelId = "s1";
    message->messageTime = 1000 + i;
    message->status = Message::STATUS_SUCCESS;
    DBManager::GetInstance()->SaveOrUpdateMessage(message);
  }
  IMSDKCenter& f = IMSDKCenter::Instance();
  // Unknown classify keys make no loader.
  f.jumpToMessage("panel", "s1", "m1", 1001);
  f.prviousPage("panel", "s1");
  f.nextPage("panel", "s1");
  // Loading runs in the background. Without this wait the check for no events could pass before a
  // wrongly made loader had raised one.
  ASSERT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
  EXPECT_TRUE(world.Events().empty());
  EXPECT_EQ(f.SessionLoader("panel"), nullptr);

  f.openChatSession("panel", "s1", Str(), 0);
  ASSERT_TRUE(SessionMessages::WaitIdleForTests(std::chrono::seconds(10)));
  std::vector<CommonLang::Ref<EventBase>> events = world.Events();
  // Opening a session gives a single load event that carries the whole page, not one event per
  // message.
  ASSERT_EQ(events.size(), 1u);
  // This must be an ASSERT: the static cast below is valid only for this event type.
  ASSERT_EQ(events[0]->eventType, IMEventType::EventChannelMessagesLoad);
  auto load = std::static_pointer_cast<IMEventInfo::EventLoadSessionMessages>(events[0]);
  EXPECT_EQ(load->sessionId, "s1");
  ASSERT_NE(load->messageList, nullptr);
  EXPECT_EQ(load->messageList->Count(), 3);
  ASSERT_NE(f.getChatSession("panel"), nullptr);
  EXPECT_EQ(f.getChatSession("panel")->channelId, "s1");
  // A new chat user starts without loaders.
  f.InitIMUser(f.IMUser);
  EXPECT_EQ(f.getChatSession("panel"), nullptr);
}

TEST_F(FacadeRequestsTest, MailRoundTripsThroughTheStore) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  f.AppendMail(IMSDKCenter::CreateMail(1, 100, MailEntity::STATUS_UNREAD, MailEntity::FLAG_NORMAL, "{}"));
  f.AppendMail(IMSDKCenter::CreateMail(2, 200, MailEntity::STATUS_READED, MailEntity::FLAG_SPECIAL, "{}"));
  ASSERT_NE(f.getMail(2), nullptr);
  // The second argument of CreateMail comes back as the receive time, so mail 2 has 200.
  EXPECT_EQ(f.getMail(2)->receiveTime, 200);
  ASSERT_NE(f.getAllMails(), nullptr);
  EXPECT_EQ(f.getAllMails()->Count(), 2);
  // Deletion goes by mail id, and a lookup of a deleted id gives null.
  f.DeleteMail(1);
  EXPECT_EQ(f.getMail(1), nullptr);
}

}  // namespace
