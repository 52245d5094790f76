// Sessions: building from the protocol record, members, the summary record
// and its JSON form, and the rules that keep the newest, the earliest unread
// and the newest mentioning message.

#include "im/core/im_channel_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/core/message.h"
#include "protocol/impb/chat.pb.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Summary = IMChannelEntity::SimpleMessage;

constexpr int64_t kMe = 77;

// The hooks are process-wide and decide who the current user is and which session is on screen.
// HasOpenedSession reads mOpen at the time of the call, so a test opens a session just by
// assigning its id. Because that hook captures the fixture, TearDown has to remove it before the
// fixture goes away.
class IMChannelEntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IMEntityHooks::ResetForTests();
    IMEntityHooks::Current().IMUser = [] { return kMe; };
    IMEntityHooks::Current().HasOpenedSession = [this](const Str& id) { return id == mOpen; };
    mSession->channelId = "c1";
  }
  void TearDown() override { IMEntityHooks::ResetForTests(); }

  // Without ids the mention list stays null rather than empty, so such messages also exercise the
  // null case in the mention rules.
  static Ref<Message> Msg(const char* id, int64_t time, std::vector<int64_t> ait = {}) {
    auto m = New<Message>();
    m->messageId = id;
    m->channelId = "c1";
    m->messageTime = time;
    m->messageType = Message::TYPE_IMAGE;  // no body to decode
    m->content = "pic";
    if (!ait.empty()) m->aitList = New<Message::IdList>();
    for (int64_t uid : ait) m->aitList->Add(uid);
    return m;
  }
  static void ExpectSummary(const Summary& s, const char* id, int64_t time) {
    EXPECT_EQ(s.messageId, id);
    EXPECT_EQ(s.messageTime, time);
  }

  Ref<IMChannelEntity> mSession = New<IMChannelEntity>();
  Str mOpen;  // the session open on screen
};

TEST_F(IMChannelEntityTest, CreateCopiesTheChannelAndKeepsTheMadeValues) {
  impb::ChannelInfo info;
  info.set_channelid("ch");
  info.set_channelname("name");
  info.set_channelavatar("av");
  info.set_channeltype(impb::ChannelType(3));
  info.add_channelmembers(5);
  info.add_channelmembers(6);
  info.set_masterid(5);
  info.set_likecount(9);
  Ref<IMChannelEntity> c = IMChannelEntity::Create(info);
  EXPECT_EQ(c->channelId, "ch");
  EXPECT_EQ(c->channelName, "name");
  EXPECT_EQ(c->channelAvatar, "av");
  EXPECT_EQ(c->channelType, 3);
  EXPECT_EQ(std::vector<int64_t>(c->members->begin(), c->members->end()), (std::vector<int64_t>{5, 6}));
  EXPECT_EQ(c->master, 5);
  EXPECT_EQ(c->sortTime, 0);
  EXPECT_EQ(c->flag, 0);
  EXPECT_EQ(c->unreadCount, 0);
  // The protocol record has no part in these summaries, yet they must exist as empty objects,
  // since the session methods write into them in place.
  for (const Ref<Summary>& s : {c->lastMessage, c->unreadMessage, c->aitMessage}) {
    ASSERT_NE(s, nullptr);
    ExpectSummary(*s, "", 0);
    EXPECT_EQ(s->messageDesc, "");
  }

  // A record without members still gives an empty list rather than null, so callers can count it
  // straight away.
  Ref<IMChannelEntity> bare = IMChannelEntity::Create(impb::ChannelInfo());
  ASSERT_NE(bare->members, nullptr);
  EXPECT_EQ(bare->members->Count(), 0);
}

TEST_F(IMChannelEntityTest, MembersStayUniqueAndMatchAsASuperset) {
  mSession->addMember(1);
  mSession->addMember(2);
  mSession->addMember(1);
  EXPECT_EQ(mSession->members->Count(), 2);

  struct Case {
    // The question asked is whether every given id is a member, not whether the two lists are
    // equal. With members 1 and 2, {2} and the empty list match, while {1, 3} fails on 3.
    std::vector<int64_t> ids;
    bool same;
  } cases[] = {{{}, true}, {{2}, true}, {{2, 1}, true}, {{1, 3}, false}};
  for (const Case& c : cases) {
    Message::IdList ids;
    for (int64_t id : c.ids) ids.Add(id);
    EXPECT_EQ(mSession->isSameMember(ids), c.same) << ::testing::PrintToString(c.ids);
  }

  mSession->removeMember(1);
  // Removing an id that is not a member changes nothing.
  mSession->removeMember(9);
  EXPECT_EQ(mSession->memberListToJson(), "[2]");

  // Parsing replaces the members instead of adding to them: 2 is gone and the repeated 4 is kept
  // once. Unreadable text leaves the previous list as it was.
  mSession->parseMemberList("[4,4,5]");
  EXPECT_EQ(mSession->memberListToJson(), "[4,5]");
  mSession->parseMemberList("not json");
  EXPECT_EQ(mSession->memberListToJson(), "[4,5]");
}

// TYPE_UP accepts the same or a later time, TYPE_DOWN the same or an earlier one. A held time of 0
// means nothing is stored yet, so both directions accept 5. With 10 held, 9 passes only downwards
// and 11 only upwards; the unknown direction 7 is refused even though 11 is newer.
TEST_F(IMChannelEntityTest, CanUpdateComparesByDirection) {
  struct Case {
    int64_t held, given;
    int32_t direction;
    bool expected;
  } cases[] = {
      {0, 5, Summary::TYPE_UP, true},    {0, 5, Summary::TYPE_DOWN, true},
      {10, 10, Summary::TYPE_UP, true},  {10, 11, Summary::TYPE_UP, true},  {10, 9, Summary::TYPE_UP, false},
      {10, 10, Summary::TYPE_DOWN, true}, {10, 9, Summary::TYPE_DOWN, true}, {10, 11, Summary::TYPE_DOWN, false},
      {10, 11, 7, false},
  };
  for (const Case& c : cases) {
    Summary s;
    s.messageTime = c.held;
    EXPECT_EQ(s.canUpdate(c.given, c.direction), c.expected) << c.held << " " << c.given << " " << c.direction;
  }
}

TEST_F(IMChannelEntityTest, SummaryJsonHasThreeKeysInOrder) {
  Summary s;
  s.set("m1", 1700000000123, "h\xC3\xA9\"");
  EXPECT_EQ(s.toJson(), R"({"messageId":"m1","messageTime":1700000000123,"messageDesc":"h\u00E9\""})");

  Ref<Summary> back = Summary::CreateByJson(s.toJson());
  ASSERT_NE(back, nullptr);
  ExpectSummary(*back, "m1", 1700000000123);
  EXPECT_EQ(back->messageDesc, "h\xC3\xA9\"");

  // Null and empty text give no summary at all, whereas an object with missing keys gives one
  // whose other fields keep their defaults.
  EXPECT_EQ(Summary::CreateByJson(Str()), nullptr);
  EXPECT_EQ(Summary::CreateByJson(""), nullptr);

  Ref<Summary> partial = Summary::CreateByJson(R"({"messageTime":4})");
  ASSERT_NE(partial, nullptr);
  ExpectSummary(*partial, "", 4);

  back->Clear();
  ExpectSummary(*back, "", 0);
  EXPECT_EQ(back->messageDesc, "");
}

TEST_F(IMChannelEntityTest, UpdateLastReplacesOnSameOrNewerTimeOnly) {
  struct Case {
    int64_t held, given;
    bool replaced;
  } cases[] = {{0, 5, true}, {10, 10, true}, {10, 11, true}, {10, 9, false}};
  // sortTime moves together with the last message. With 10 held, a message at 10 replaces it,
  // while one at 9 leaves both the summary and the sort time alone.
  for (const Case& c : cases) {
    IMChannelEntity s;
    s.sortTime = c.held;
    s.lastMessage->set("old", c.held, "old desc");
    Ref<Message> m = Msg("new", c.given);
    s.updateLast(*m);
    const char* id = c.replaced ? "new" : "old";
    EXPECT_EQ(s.lastMessage->messageId, id) << c.held << " " << c.given;
    EXPECT_EQ(s.sortTime, c.replaced ? c.given : c.held);
  }
}

TEST_F(IMChannelEntityTest, UpdateLastDescribesThroughTheInstalledHandler) {
  // The handler returns the type number and the text it was given, so the result shows what was
  // passed on. Text and custom messages hand over the inner content, as in "0:hi", while image and
  // system messages hand over their content unparsed.
  IMEntityHooks::Current().GetMessageSimpleDescAction = [](int32_t type, const Str& text) {
    return Str(std::to_string(type) + ":" + text.str());
  };
  struct Case {
    int32_t type;
    const char* content;
    const char* desc;
  } cases[] = {
      {Message::TYPE_TEXT, R"({"content":"hi"})", "0:hi"},
      {Message::TYPE_CUSTOM, R"({"customType":"map","content":"x1"})", "3:x1"},
      {Message::TYPE_IMAGE, "raw", "1:raw"},
      {Message::TYPE_SYSTEM, R"({"type":0,"content":"s"})", "4:{\"type\":0,\"content\":\"s\"}"},
  };
  for (const Case& c : cases) {
    auto m = Msg("m", 1);
    m->messageType = c.type;
    m->content = c.content;
    IMChannelEntity s;
    s.updateLast(*m);
    EXPECT_EQ(s.lastMessage->messageDesc, c.desc);
  }
}

TEST_F(IMChannelEntityTest, ThreeMessagesWhileClosedCountThreeAndMarkTheFirst) {
  // The three times rise, so the last summary follows each message up to 30 while the unread
  // marker stays on the first at 10. No message mentions the user, so the flag stays 0.
  for (auto m : {Msg("a", 10), Msg("b", 20), Msg("c", 30)}) mSession->ReceiveMessage(*m);
  EXPECT_EQ(mSession->unreadCount, 3);
  ExpectSummary(*mSession->unreadMessage, "a", 10);
  ExpectSummary(*mSession->lastMessage, "c", 30);
  EXPECT_EQ(mSession->sortTime, 30);
  EXPECT_EQ(mSession->flag, 0);
}

TEST_F(IMChannelEntityTest, MessagesWhileOpenAreNotCounted) {
  // The open id equals the channel id, so the message counts as seen: it becomes the last message,
  // but even its mention of the user sets neither marker nor flag.
  mOpen = "c1";
  auto m = Msg("a", 10, {kMe});
  mSession->ReceiveMessage(*m);
  EXPECT_EQ(mSession->unreadCount, 0);
  ExpectSummary(*mSession->unreadMessage, "", 0);
  ExpectSummary(*mSession->lastMessage, "a", 10);
  EXPECT_EQ(mSession->flag, 0);
}

TEST_F(IMChannelEntityTest, MentionWhileOpenClearsTheMentionAndKeepsTheFlag) {
  // An older mention is planted first to show that a mention arriving in the open session empties
  // the stored one. updateAit leaves the flag bit set; openSession is what clears it.
  mSession->flag = IMChannelEntity::FLAG_AIT;
  mSession->aitMessage->set("old", 5, "");
  mOpen = "c1";
  auto m = Msg("a", 10, {kMe});
  mSession->updateAit(*m);
  ExpectSummary(*mSession->aitMessage, "", 0);
  EXPECT_EQ(mSession->flag, IMChannelEntity::FLAG_AIT);
}

TEST_F(IMChannelEntityTest, MentionWhileClosedKeepsTheNewest) {
  // Neither a mention of somebody else nor a message with a null list may touch the mention state.
  auto other = Msg("o", 5, {kMe + 1});
  mSession->updateAit(*other);
  auto none = Msg("n", 6);
  mSession->updateAit(*none);
  EXPECT_EQ(mSession->flag, 0);
  ExpectSummary(*mSession->aitMessage, "", 0);

  // All three mention the user: b at 20 is stored, a at 10 is older and ignored, and c at 20
  // replaces b because equal times are accepted.
  for (auto m : {Msg("b", 20, {kMe}), Msg("a", 10, {3, kMe}), Msg("c", 20, {kMe})}) mSession->updateAit(*m);
  EXPECT_EQ(mSession->flag, IMChannelEntity::FLAG_AIT);
  ExpectSummary(*mSession->aitMessage, "c", 20);  // same time wins, older ignored
  EXPECT_EQ(mSession->aitMessage->messageDesc, "");
}

TEST_F(IMChannelEntityTest, UnreadMarkerKeepsTheEarliest) {
  // The second argument is added to the unread count, so 1, 2 and 1 make 4 even though the marker
  // does not move each time. The marker refuses c at 30 as later than b, and takes a because its
  // time equals the held 20.
  mSession->updateUnreadMsg(*Msg("b", 20), 1);
  mSession->updateUnreadMsg(*Msg("c", 30), 2);
  ExpectSummary(*mSession->unreadMessage, "b", 20);
  mSession->updateUnreadMsg(*Msg("a", 20), 1);
  ExpectSummary(*mSession->unreadMessage, "a", 20);
  EXPECT_EQ(mSession->unreadCount, 4);
}

TEST_F(IMChannelEntityTest, OfflineBatchTakesFirstAsNewestAndLastAsEarliest) {
  using Batch = CommonLang::List<Ref<Message>>;
  {
    // An offline batch is expected newest first. Its first entry becomes the last message, its
    // final entry the unread marker, and its size is added to the count. Both c and a mention the
    // user, so finding c shows where the mention search ended.
    auto batch = New<Batch>(std::initializer_list<Ref<Message>>{Msg("c", 30, {kMe}), Msg("b", 20), Msg("a", 10, {kMe})});
    mSession->ReceiveOffLineMessages(batch);
    ExpectSummary(*mSession->lastMessage, "c", 30);
    EXPECT_EQ(mSession->sortTime, 30);
    ExpectSummary(*mSession->unreadMessage, "a", 10);
    EXPECT_EQ(mSession->unreadCount, 3);
    ExpectSummary(*mSession->aitMessage, "c", 30);  // stopped at the first mention
    EXPECT_EQ(mSession->flag, IMChannelEntity::FLAG_AIT);
  }
  {
    // The bit already set: only the first message is looked at.
    IMChannelEntity s;
    s.channelId = "c1";
    s.flag = IMChannelEntity::FLAG_AIT;
    // The mention sits in the second message, so an empty mention summary proves the search did
    // not reach it. The count still covers both messages.
    auto batch = New<Batch>(std::initializer_list<Ref<Message>>{Msg("y", 50), Msg("x", 40, {kMe})});
    s.ReceiveOffLineMessages(batch);
    ExpectSummary(*s.aitMessage, "", 0);
    EXPECT_EQ(s.unreadCount, 2);
  }
  {
    IMChannelEntity s;
    // A null batch and an empty one must both return without reading a first or last entry.
    s.ReceiveOffLineMessages(nullptr);
    s.ReceiveOffLineMessages(New<Batch>());
    EXPECT_EQ(s.unreadCount, 0);
    EXPECT_EQ(s.sortTime, 0);
  }
}

TEST_F(IMChannelEntityTest, OpenSessionClearsCountMarkersAndFlag) {
  // One closed-session message with a mention fills the count, both markers and the flag, so there
  // is something in each for openSession to clear.
  mSession->ReceiveMessage(*Msg("a", 10, {kMe}));
  // A bit other than FLAG_AIT is added to show that opening resets the whole flag, not just the
  // mention bit.
  mSession->flag |= 4;
  mSession->openSession();
  EXPECT_EQ(mSession->unreadCount, 0);
  EXPECT_EQ(mSession->flag, 0);
  ExpectSummary(*mSession->unreadMessage, "", 0);
  ExpectSummary(*mSession->aitMessage, "", 0);
  ExpectSummary(*mSession->lastMessage, "a", 10);
}

TEST_F(IMChannelEntityTest, SettingsAreOneOrZero) {
  mSession->ConfigTop(true);
  mSession->ConfigDisturb(true);
  mSession->ConfigShield(true);
  // Each setting is stored as exactly 1 when on, so the three add up to 3.
  EXPECT_EQ(mSession->topInfo + mSession->disturbInfo + mSession->shieldInfo, 3);
  EXPECT_TRUE(mSession->isTop() && mSession->isDisturb() && mSession->isShield());
  mSession->ConfigTop(false);
  // Only the value 1 counts as on; 2 is non-zero but still reads as off.
  mSession->shieldInfo = 2;
  EXPECT_FALSE(mSession->isTop());
  EXPECT_FALSE(mSession->isShield());
  EXPECT_TRUE(mSession->isGameSession());
}

}  // namespace
