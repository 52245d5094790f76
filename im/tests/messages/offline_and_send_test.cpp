// The offline fetch, round by round until a round brings nothing new, and
// the states of a sent message: sending, then sent or failed.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "im/core/im_channel_ctrl.h"
#include "im/tests/messages/message_fixture.h"

namespace im_messages_testing {
namespace {

using OfflineMessagesTest = MessageTest;

// Answers the offline requests with `rounds`, one a request, then empty.
void AnswerRounds(ChatTestWorld& world, std::vector<impb::IMOfflineMessageRep> rounds) {
  auto next = std::make_shared<std::atomic<size_t>>(0);
  world.Answer<impb::IMOfflineMessageReq>([rounds, next](const impb::IMOfflineMessageReq&) {
    const size_t i = (*next)++;
    return ChatTestWorld::Replies{
        std::make_shared<impb::IMOfflineMessageRep>(i < rounds.size() ? rounds[i] : impb::IMOfflineMessageRep())};
  });
}

TEST_F(OfflineMessagesTest, RoundsRunUntilOneBringsNothingThenTheCompletionRuns) {
  StoreSession("a");
  StoreSession("b", kCountryChannel);
  impb::IMOfflineMessageRep first;
  // Oldest first, as a server may well answer.
  *first.add_messagelist() = WireMessage("a1", "a", 100);
  *first.add_messagelist() = WireMessage("b1", "b", 110);
  *first.add_messagelist() = WireMessage("a2", "a", 120);
  *first.add_messagelist() = WireMessage("b2", "b", 130);
  *first.add_messagelist() = WireMessage("a3", "a", 140);
  AnswerRounds(world, {first});
  int completed = 0;
  world.Events();

  MessageCtrl::RequestOfflineMessages([&] { ++completed; });
  ASSERT_TRUE(world.StepUntil([&] { return completed > 0; }));
  world.Step(4);

  const auto requests = world.Requests<impb::IMOfflineMessageReq>();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].imuserid(), 0);
  EXPECT_EQ(completed, 1);
  const auto rowsA = Rows("a");
  ASSERT_EQ(rowsA.size(), 3u);  // no dividers
  for (const auto& row : rowsA) EXPECT_EQ(row->status, Message::STATUS_SUCCESS);
  EXPECT_EQ(Rows("b").size(), 2u);
  EXPECT_EQ(store->GetChannelEntity("a")->lastMessage->messageId.str(), "a3");
  EXPECT_EQ(store->GetChannelEntity("b")->lastMessage->messageId.str(), "b2");
  EXPECT_EQ(Types(world.Events()), (std::vector<int32_t>{202, 202}));
}

TEST_F(OfflineMessagesTest, ARoundOfOnlyStoredMessagesEndsTheFetch) {
  StoreSession("a");
  impb::IMOfflineMessageRep again;
  *again.add_messagelist() = WireMessage("a1", "a", 100);
  *again.add_messagelist() = WireMessage("a2", "a", 120);
  AnswerRounds(world, {again, again, again});
  int completed = 0;

  MessageCtrl::RequestOfflineMessages([&] { ++completed; });
  ASSERT_TRUE(world.StepUntil([&] { return completed > 0; }));
  world.Step(4);

  EXPECT_EQ(world.Requests<impb::IMOfflineMessageReq>().size(), 2u);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Rows("a").size(), 2u);
  // The round handed out again counts nothing unread twice.
  EXPECT_EQ(IMChannelCtrl::FromDBGetChannelEntity(Str("a"))->unreadCount, 2);
}

TEST_F(OfflineMessagesTest, AnErrorReplyEndsTheFetchWithoutTheCompletion) {
  impb::IMOfflineMessageRep failed;
  failed.set_err(static_cast<impb::ErrorCode>(703000300));
  AnswerRounds(world, {failed});
  int completed = 0;

  MessageCtrl::RequestOfflineMessages([&] { ++completed; });
  ASSERT_TRUE(world.Roundtrip<impb::IMOfflineMessageReq>());
  world.Step(4);

  EXPECT_EQ(world.Requests<impb::IMOfflineMessageReq>().size(), 1u);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(errors, (std::vector<int32_t>{703000300}));
}

enum class Reply { SameId, OtherId, Error, None };

struct SendCase {
  const char* name;
  Reply reply;
  int32_t status;
  std::vector<int32_t> outcomeEvents;
  bool completed;
  std::vector<int32_t> errorCodes;
};

using SendStatesTest = MessageTest;

TEST_F(SendStatesTest, AnsweredSendsMarkTheStoredMessageByTheReply) {
  const SendCase cases[] = {
      {"reply with its id", Reply::SameId, Message::STATUS_SUCCESS, {300}, true, {}},
      {"reply with another id", Reply::OtherId, Message::STATUS_SENDING, {}, false, {}},
      {"error reply", Reply::Error, Message::STATUS_SEND_FAILED, {301}, false, {700101020}},
  };
  StoreSession("s1");
  int n = 0;
  for (const SendCase& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    const std::string id = "sent-" + std::to_string(++n);
    world.Answer<impb::IMSendMessageReq>([reply = c.reply](const impb::IMSendMessageReq& request) {
      auto rep = std::make_shared<impb::IMSendMessageRep>();
      rep->set_messageid(reply == Reply::OtherId ? "someone-else" : request.message().messageid());
      if (reply == Reply::Error) rep->set_err(static_cast<impb::ErrorCode>(700101020));
      return ChatTestWorld::Replies{rep};
    });
    bool completed = false;
    auto message = LocalMessage(id, "s1", 1000 * n);

    MessageCtrl::SendAndRecord(message, [&] { completed = true; });
    EXPECT_EQ(store->GetMessage(Str(id))->status, Message::STATUS_SENDING);
    EXPECT_EQ(Types(world.Events()), (std::vector<int32_t>{202, 302}));
    ASSERT_TRUE(world.Roundtrip<impb::IMSendMessageReq>(n));

    const auto sent = world.Requests<impb::IMSendMessageReq>().back();
    EXPECT_EQ(sent.imuserid(), kSelf);
    EXPECT_EQ(sent.message().messageid(), id);
    EXPECT_EQ(store->GetMessage(Str(id))->status, c.status);
    EXPECT_EQ(Types(world.Events()), c.outcomeEvents);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(errors, c.errorCodes);
  }
}

class DroppedSendTest : public MessageTest {
 protected:
  DroppedSendTest() : MessageTest(false) {}
};

TEST_F(DroppedSendTest, ASendTheConnectionDroppedIsMarkedFailed) {
  StoreSession("s1");
  bool completed = false;
  MessageCtrl::SendAndRecord(LocalMessage("lost", "s1", 1000), [&] { completed = true; });

  EXPECT_EQ(store->GetMessage(Str("lost"))->status, Message::STATUS_SEND_FAILED);
  const auto events = world.Events();
  EXPECT_EQ(Types(events), (std::vector<int32_t>{202, 302, 301}));
  EXPECT_EQ(static_cast<const IMEventInfo::EventSendMessageFailed&>(*events.back()).message->messageId.str(), "lost");
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace im_messages_testing
