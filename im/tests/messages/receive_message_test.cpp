// Recording received messages: the divider, the stored row, the session
// update and the events, as one store step; pushed messages acknowledged
// only once stored, the player's own skipped alone, and messages that
// beat their session waiting for it.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/core/im_channel_ctrl.h"
#include "im/tests/messages/message_fixture.h"

namespace im_messages_testing {
namespace {

using ReceiveMessageTest = MessageTest;

TEST_F(ReceiveMessageTest, TheReceiveRoadStoresDividerMessageAndRaisesTheSessionThenTheMessages) {
  struct Case {
    const char* name;
    int32_t type;
    int32_t sessionType;
    int32_t clearStatus;
    bool divider;
    int32_t clearStatusAfter;
  };
  const Case cases[] = {
      {"text", Message::TYPE_TEXT, kCountryChannel, 0, true, 0},
      {"system", Message::TYPE_SYSTEM, kCountryChannel, 0, false, 0},
      {"text into a hidden friend session", Message::TYPE_TEXT, kFriendChannel, 1, true, 0},
      {"custom into a hidden friend session", Message::TYPE_CUSTOM, kFriendChannel, 1, true, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string session = "s" + std::to_string(++n);
    StoreSession(session, c.sessionType, c.clearStatus);
    world.Events();

    MessageCtrl::ReceiveMessage(LocalMessage(session + "-m", session, 5000, c.type));

    const auto rows = Rows(session);
    ASSERT_EQ(rows.size(), c.divider ? 2u : 1u);
    const Ref<Message>& message = rows.back();
    EXPECT_EQ(message->messageId.str(), session + "-m");
    EXPECT_EQ(message->status, Message::STATUS_SUCCESS);
    if (c.divider) {
      EXPECT_EQ(rows[0]->messageType, Message::TYPE_SYSTEM);
      EXPECT_EQ(rows[0]->systemWordType, 5);
      EXPECT_EQ(rows[0]->messageTime, 4999);
    }
    const auto events = world.Events();
    EXPECT_EQ(Types(events), (std::vector<int32_t>{202, 302}));
    std::vector<std::string> expected;
    for (const auto& row : rows) expected.push_back(row->messageId.str());
    EXPECT_EQ(ReceivedIds(events), expected);
    EXPECT_EQ(store->GetChannelEntity(session)->clearStatus, c.clearStatusAfter);
    EXPECT_EQ(store->GetChannelEntity(session)->lastMessage->messageId.str(), session + "-m");
  }
}

TEST_F(ReceiveMessageTest, ADuplicateOrAMessageWithoutItsSessionChangesNothing) {
  StoreSession("s1");
  MessageCtrl::ReceiveMessage(LocalMessage("m1", "s1", 5000));
  world.Events();

  auto again = LocalMessage("m1", "s1", 6000);
  again->content = "changed";
  MessageCtrl::ReceiveMessage(again);
  MessageCtrl::ReceiveMessage(LocalMessage("m2", "nowhere", 6000));

  const auto rows = Rows("s1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]->messageTime, 5000);
  EXPECT_TRUE(Rows("nowhere").empty());
  EXPECT_TRUE(world.Events().empty());
}

TEST_F(ReceiveMessageTest, APushStoresAndAcknowledgesOthersMessagesOldestFirstAndSkipsOnlyTheOwnOne) {
  StoreSession("s1");
  impb::IMReceiveMessageS2C push;
  *push.add_msglist() = WireMessage("third", "s1", 3000);
  *push.add_msglist() = WireMessage("first", "s1", 1000);
  *push.add_msglist() = WireMessage("own", "s1", 2000, Message::TYPE_TEXT, kSelf);
  ASSERT_TRUE(world.PushAndDispatch(push));
  ASSERT_TRUE(world.WaitRequests<impb::IMMessageACKReq>(3));

  EXPECT_EQ(Acks(), (std::vector<std::string>{"first", "own", "third"}));
  EXPECT_EQ(ReceivedIds(world.Events()).size(), 4u);
  std::vector<std::string> messages;
  for (const auto& row : Rows("s1"))
    if (row->messageType != Message::TYPE_SYSTEM) messages.push_back(row->messageId.str());
  EXPECT_EQ(messages, (std::vector<std::string>{"first", "third"}));
}

TEST_F(ReceiveMessageTest, AMessageThatBeatsItsSessionWaitsAndIsRecordedAndAcknowledgedOnceItIsStored) {
  impb::IMReceiveMessageS2C push;
  *push.add_msglist() = WireMessage("early", "late-session", 1000);
  ASSERT_TRUE(world.PushAndDispatch(push));
  ASSERT_TRUE(world.PushAndDispatch(push));  // sent again: waits once

  EXPECT_TRUE(Acks().empty());
  EXPECT_TRUE(Rows("late-session").empty());
  EXPECT_EQ(MessageCtrl::WaitingCount(), 1u);

  impb::IMChannelNewS2C arrived;
  arrived.mutable_channelinfo()->set_channelid("late-session");
  arrived.mutable_channelinfo()->set_channeltype(impb::ChannelType_Friend);
  arrived.mutable_channelinfo()->add_channelmembers(kSelf);
  arrived.mutable_channelinfo()->add_channelmembers(kFriend);
  ASSERT_TRUE(world.PushAndDispatch(arrived));

  ASSERT_TRUE(world.WaitRequests<impb::IMMessageACKReq>(1));
  EXPECT_EQ(Acks(), (std::vector<std::string>{"early"}));
  ASSERT_EQ(Rows("late-session").size(), 2u);
  EXPECT_EQ(ReceivedIds(world.Events()).back(), "early");
  EXPECT_EQ(MessageCtrl::WaitingCount(), 0u);
}

TEST_F(ReceiveMessageTest, AMessageThatWaitedForAnotherChatUserIsNeverLetIn) {
  impb::IMReceiveMessageS2C push;
  *push.add_msglist() = WireMessage("theirs", "shared-id", 1000);
  ASSERT_TRUE(world.PushAndDispatch(push));
  ASSERT_EQ(MessageCtrl::WaitingCount(), 1u);

  store->Clear();
  auto other = New<IMUserEntity>();
  other->IMUserID = kSelf + 1;
  IMSDKCenter::Instance().InitIMUser(other);
  store = DBManager::GetInstance();
  StoreSession("shared-id");
  MessageCtrl::OnSessionStored(Str("shared-id"));

  EXPECT_TRUE(Rows("shared-id").empty());
  EXPECT_EQ(MessageCtrl::WaitingCount(), 0u);
  EXPECT_TRUE(Acks().empty());
}

TEST_F(ReceiveMessageTest, TheWaitListKeepsTheNewestAndDropsTheOldest) {
  impb::IMReceiveMessageS2C push;
  const int total = static_cast<int>(MessageCtrl::kMaxWaitingMessages) + 1;
  for (int i = 0; i < total; ++i)
    *push.add_msglist() = WireMessage("w" + std::to_string(i), "late", 1000 + i, Message::TYPE_SYSTEM);
  ASSERT_TRUE(world.PushAndDispatch(push));
  EXPECT_EQ(MessageCtrl::WaitingCount(), MessageCtrl::kMaxWaitingMessages);

  StoreSession("late");
  MessageCtrl::OnSessionStored(Str("late"));
  const auto rows = Rows("late");
  ASSERT_EQ(rows.size(), MessageCtrl::kMaxWaitingMessages);
  EXPECT_EQ(rows.front()->messageId.str(), "w1");
  EXPECT_EQ(rows.back()->messageId.str(), "w" + std::to_string(total - 1));
}

TEST_F(ReceiveMessageTest, AFailedWriteInTheRoadLeavesNothingStoredNothingRaisedAndNoAcknowledgement) {
  struct Case {
    const char* name;
    const char* session;
    const char* trigger;  // aborts the one write of the case
  };
  const Case cases[] = {
      {"message", "s1", "BEFORE INSERT ON DBMessage WHEN NEW._MessageID = 's1-doomed'"},
      {"time divider", "s2", "BEFORE INSERT ON DBMessage WHEN NEW._SessionID = 's2' AND NEW._Type = 4"},
      {"session update", "s3", "BEFORE INSERT ON IMChatSession WHEN NEW._sessionId = 's3'"},
  };
  StoreSession("ok");
  size_t acks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreSession(c.session);
    {
      auto lock = store->Lock();
      const std::string sql = std::string("CREATE TRIGGER kill_") + c.session + " " + c.trigger +
                              " BEGIN SELECT RAISE(ABORT, 'killed'); END";
      char* error = nullptr;
      ASSERT_EQ(sqlite3_exec(store->Connection(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    world.Events();
    const std::string doomed = std::string(c.session) + "-doomed";
    const std::string fine = std::string(c.session) + "-fine";
    impb::IMReceiveMessageS2C push;
    *push.add_msglist() = WireMessage(doomed, c.session, 1000);
    *push.add_msglist() = WireMessage(fine, "ok", 2000);
    ASSERT_TRUE(world.PushAndDispatch(push));
    ASSERT_TRUE(world.WaitRequests<impb::IMMessageACKReq>(++acks));

    EXPECT_TRUE(Rows(c.session).empty());
    EXPECT_TRUE(store->GetChannelEntity(c.session)->lastMessage->messageId.empty());
    EXPECT_EQ(Acks().back(), fine);
    EXPECT_EQ(Acks().size(), acks);
    const auto events = world.Events();
    EXPECT_EQ(Types(events), (std::vector<int32_t>{202, 302}));
    EXPECT_EQ(ReceivedIds(events).back(), fine);
  }
}

}  // namespace
}  // namespace im_messages_testing
