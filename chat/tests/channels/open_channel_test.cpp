/*
 * Checks what the open channel holds once a channel is selected: its unread and mention marks, the
 * page of messages on show and the changes made to single messages. The tests store a channel with
 * numbered messages, load the list and select the channel, and then read the result through
 * Opened(). A page is 30 messages. Paging further starts at the first or last message already
 * loaded and includes it, so a full further page brings 29 new ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/tests/channels/channels_fixture.h"

namespace chat_channels_testing {
namespace {

class OpenChannelTest : public ChannelsTest {
 protected:
  // Stores channel `id` with messages 0 to `count` - 1, lists it and opens it.
  void OpenWith(const std::string& id, int count) {
    // The order is fixed: the list is built from the store, and just a listed channel can be
    // selected.
    Store(id, 100);
    // Seed takes the first and last number, both included, so a count of 0 would ask for 0 to -1
    // and is skipped.
    if (count > 0) Seed(id, 0, count - 1);
    channels->LoadAllSessions();
    channels->SelectChannel(id, nullptr, true);
  }
};

// Opening moves the marks: the open channel takes them over, and the listed entity and the stored
// one are reset. The values therefore have to be read from Opened() afterwards.
TEST_F(OpenChannelTest, OpeningTakesTheChannelsMarksAndAChannelWithoutMarksClearsThem) {
  auto marked = Store("m", 200);
  marked->unreadCount = 3;
  marked->unreadMessage->set("m-002", MsgTime(2), "c2");
  marked->aitMessage->set("m-001", MsgTime(1), "c1");
  // The marks are set on the entity after Store, so it is saved again before the list is loaded.
  IMChannelCtrl::SaveOrUpdateSession(marked, false, true);
  Store("plain", 100);
  channels->LoadAllSessions();

  channels->SelectChannel("m", nullptr, true);
  EXPECT_EQ(Opened().unReadCount, 3);
  EXPECT_EQ(Opened().unReadMessageId, "m-002");
  EXPECT_EQ(Opened().unReadMessageTime, MsgTime(2));
  EXPECT_EQ(Opened().aitMessageId, "m-001");
  EXPECT_EQ(Opened().aitMessageTime, MsgTime(1));
  const auto listed = channels->GetIMChannelEntity("m");
  EXPECT_EQ(listed->unreadCount, 0);
  EXPECT_EQ(listed->unreadMessage->messageId, "");
  EXPECT_EQ(listed->aitMessage->messageId, "");
  EXPECT_EQ(IMChannelCtrl::FromDBGetChannelEntity("m")->unreadCount, 0);
  EXPECT_TRUE(Opened().checkUnreadMessage("m-002"));

  // The next channel has no marks: nothing of the previous one survives.
  channels->SelectChannel("plain", nullptr, true);
  EXPECT_EQ(Opened().unReadCount, 0);
  EXPECT_TRUE(Opened().unReadMessageId.IsNullOrEmpty());
  EXPECT_EQ(Opened().unReadMessageTime, 0);
  EXPECT_TRUE(Opened().aitMessageId.IsNullOrEmpty());
  EXPECT_EQ(Opened().aitMessageTime, 0);
  EXPECT_FALSE(Opened().checkUnreadMessage("m-002"));
  // The facade holds only the channel open now.
  EXPECT_FALSE(IMSDKCenter::Instance().HasOpenedSession("m"));
  EXPECT_TRUE(IMSDKCenter::Instance().HasOpenedSession("plain"));
}

// FirstLoaded tells that nothing older is left, judged by a page that came back short. With 29
// stored the page is short and it is true; with exactly 30 the page is full, so it stays false
// although the first message is loaded. An empty channel leaves it false too.
TEST_F(OpenChannelTest, FirstPageIsTheNewestThirtyOldestFirst) {
  struct Case {
    int stored;
    int loaded;
    bool firstLoaded;
  };
  const std::vector<Case> cases = {{30, 30, false}, {29, 29, true}, {45, 30, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string id = "p" + std::to_string(c.stored);
    OpenWith(id, c.stored);
    // For 45 stored and 30 loaded this expects messages 15 to 44; for none stored the range runs
    // from 0 to -1 and is empty.
    EXPECT_EQ(Ids(Opened().listMessage), Span(id, c.stored - c.loaded, c.stored - 1));
    EXPECT_EQ(Opened().FirstLoaded(), c.firstLoaded);
    if (c.loaded > 0) {
      EXPECT_EQ(Opened().firstMessage->messageId.str(), MsgId(id, c.stored - c.loaded));
      EXPECT_EQ(Opened().lastMessage->messageId.str(), MsgId(id, c.stored - 1));
    } else {
      EXPECT_EQ(Opened().firstMessage, nullptr);
    }
  }
}

TEST_F(OpenChannelTest, OlderPagesGoInFrontUntilTheFirstMessage) {
  OpenWith("h", 45);
  // Opening loaded 15 to 44. The older page ends at the anchor 15 and holds just 16 messages, 0 to
  // 15, which is short and so marks the start as reached.
  Opened().PrevoiusPage();
  EXPECT_EQ(Ids(Opened().listMessage), Span("h", 0, 44));
  EXPECT_TRUE(Opened().FirstLoaded());
  EXPECT_EQ(Opened().firstMessage->messageId, "h-000");

  // Exactly one page stored: the older page holds only the anchor itself.
  OpenWith("e", 30);
  ASSERT_FALSE(Opened().FirstLoaded());
  // Message 0 comes back as the anchor and must not be listed twice.
  Opened().PrevoiusPage();
  EXPECT_EQ(Ids(Opened().listMessage), Span("e", 0, 29));
  EXPECT_TRUE(Opened().FirstLoaded());
}

TEST_F(OpenChannelTest, JumpingLoadsFromTheMessageAndNewerPagesFollow) {
  auto c = Store("j", 100);
  Seed("j", 0, 69);
  // Of the 70 messages, 10 to 69 are unread, which makes 60. The first unread one lies before the
  // opened page of 40 to 69, so the jump has to load a new page.
  c->unreadCount = 60;
  c->unreadMessage->set("j-010", MsgTime(10), "c10");
  IMChannelCtrl::SaveOrUpdateSession(c, false, true);
  channels->LoadAllSessions();
  channels->SelectChannel("j", nullptr, true);
  ASSERT_EQ(Ids(Opened().listMessage), Span("j", 40, 69));

  Opened().JumpToFirstUnreadMessage();
  // The jump replaces the page rather than extending it, since 10 to 39 and 40 to 69 would
  // otherwise have to be joined. It also uses up the unread mark.
  EXPECT_EQ(Ids(Opened().listMessage), Span("j", 10, 39));
  EXPECT_FALSE(Opened().FirstLoaded());
  EXPECT_EQ(Opened().unReadCount, 0);
  EXPECT_TRUE(Opened().unReadMessageId.IsNullOrEmpty());

  Opened().NextPage();
  // The page starts at the anchor 39 and runs to 68, so the list ends one short of the last
  // message. The next page holds 68 and 69 and adds one.
  EXPECT_EQ(Ids(Opened().listMessage), Span("j", 10, 68));
  Opened().NextPage();
  EXPECT_EQ(Ids(Opened().listMessage), Span("j", 10, 69));
  EXPECT_EQ(Opened().lastMessage->messageId, "j-069");
  Opened().NextPage();  // nothing newer
  EXPECT_EQ(Opened().listMessage->Count(), 60);

  // Loaded or unknown targets leave the page as it is.
  Opened().jumpToMessage("j-020");
  Opened().jumpToMessage("no-such-message");
  EXPECT_EQ(Opened().listMessage->Count(), 60);

  // Drops the 60 loaded messages and goes back to the newest 30.
  Opened().LoadLastMessages();
  EXPECT_EQ(Ids(Opened().listMessage), Span("j", 40, 69));
}

TEST_F(OpenChannelTest, AddingAndUpdatingSingleMessages) {
  OpenWith("s", 2);
  LogLines log;
  // Adding an id that is loaded already leaves the list alone and logs the index where it was
  // found.
  Opened().AddMessage(Msg("s", 1), true);  // loaded already
  EXPECT_EQ(Ids(Opened().listMessage), Span("s", 0, 1));
  EXPECT_EQ(log.Count("AddMessage  message.messageId = s-001 index = 1"), 1);

  Opened().AddMessage(Msg("s", 2), false);
  EXPECT_EQ(Ids(Opened().listMessage), Span("s", 0, 2));
  EXPECT_EQ(Opened().lastMessage->messageId, "s-002");
  EXPECT_EQ(Opened().IndexOf("s-002"), 2);
  EXPECT_EQ(Opened().IndexOf("s-999"), -1);

  // A separate object with the id of the first message: the update finds its target by id and
  // copies the changeable fields into the listed one.
  auto changed = Msg("s", 0);
  changed->status = Message::STATUS_SEND_FAILED;
  changed->content = "edited";
  changed->flag = Message::FLAG_THUMBS_UP;
  changed->addThumbsUpUserId(kSelf);
  // Kept before it is overwritten, so the check below can tell that the listed message still has
  // its old sender.
  const int64_t sender = changed->fromUid;
  changed->fromUid = 555;  // not a changeable field
  Opened().updateMessage(changed);
  const auto& first = *(*Opened().listMessage)[0];
  EXPECT_EQ(first.status, Message::STATUS_SEND_FAILED);
  EXPECT_EQ(first.content, "edited");
  EXPECT_TRUE(first.hasThumbsUp());
  ASSERT_NE(first.thumbsUpUserList, nullptr);
  EXPECT_EQ(first.thumbsUpUserList->Count(), 1);
  EXPECT_EQ(first.fromUid, sender);

  // Clearing returns to the state of no open channel: a null id, an empty list and no last
  // message.
  Opened().clear();
  EXPECT_TRUE(Opened().channelId.IsNull());
  EXPECT_EQ(Opened().listMessage->Count(), 0);
  EXPECT_EQ(Opened().lastMessage, nullptr);
  EXPECT_FALSE(Opened().FirstLoaded());
}

}  // namespace
}  // namespace chat_channels_testing
