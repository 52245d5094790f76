/*
 * Exercises saving, paging, deleting and failure handling on the DBMessage table. Tests write
 * through the store that the fixture opened, then look at the outcome through the store's own
 * reads, through raw SQL, or both, so a mistake shared by write and read cannot hide itself.
 * Failure tests install a static step hook that throws on INSERT; it stays in force until
 * ResetForTests, which has to run before the store is expected to work again.
 */
#include "im/store/db_im_message.h"

#include <initializer_list>

#include "im/tests/store/message/store_fixture.h"

namespace im_store_testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Opens the store during set-up, after the base fixture's own, because Store() dereferences
// mManager without a check. The static helpers build the lists that the store takes and turn id
// lists into vectors that can be compared and printed.
class DBIMMessageTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open();
  }
  DBManager& Store() { return *mManager; }

  static DBEntityList<Message> List(std::initializer_list<Ref<Message>> items) {
    return CommonLang::New<MessageList>(items);
  }
  static CommonLang::Ref<CommonLang::List<int64_t>> IdsOf(std::initializer_list<int64_t> ids) {
    return CommonLang::New<CommonLang::List<int64_t>>(ids);
  }
  // Keeps order and duplicates. The list is dereferenced at once, so it must not be null.
  static std::vector<int64_t> Vec(const CommonLang::Ref<CommonLang::List<int64_t>>& ids) {
    std::vector<int64_t> v;
    for (int32_t i = 0; i < ids->Count(); ++i) v.push_back((*ids)[i]);
    return v;
  }
};

TEST_F(DBIMMessageTest, SaveAnswersWhetherTheMessageWasStoredBefore) {
  auto m = Msg("m1", "s", 100);
  // The answer tells whether the id had a row before this call, not whether the write worked:
  // false for the first save, true for the rewrite, which leaves a single row.
  EXPECT_FALSE(Store().SaveOrUpdateMessage(m));
  m->content = "changed";
  m->status = Message::STATUS_SUCCESS;
  EXPECT_TRUE(Store().SaveOrUpdateMessage(m));
  EXPECT_EQ(Raw("SELECT _Content,_Status FROM DBMessage"), (Rows{{"changed", "1"}}));
}

TEST_F(DBIMMessageTest, EveryColumnRoundTripsByPosition) {
  auto m = Msg("id", "sess", 123456789012345);
  // This sender and the time above do not fit in 32 bits, so a narrowed column, binding or read
  // would change them.
  m->fromUid = -9000000000;
  m->messageType = Message::TYPE_SYSTEM;
  m->status = 4;
  m->aitList = IdsOf({5, 7, 5});
  m->flag = 2;
  m->flagMsgId = "other";
  m->thumbsUpUserList = IdsOf({});
  m->operatorUid = 11;
  m->targetUid = 12;
  m->systemWordType = 3;
  m->searchInfo = "not stored";
  m->GameUserInfo = "not stored";
  Store().SaveOrUpdateMessage(m);

  // SELECT * returns the columns in table order, which pins the position of all fourteen. The two
  // fields marked "not stored" have no column and come back null below.
  EXPECT_EQ(Raw("SELECT * FROM DBMessage"),
            (Rows{{"id", "sess", "-9000000000", "123456789012345", "4", "c-id", "4", "[5,7,5]", "2",
                   "other", "[]", "11", "12", "3"}}));
  const auto r = Store().GetMessage("id");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->messageId.str(), "id");
  EXPECT_EQ(r->channelId.str(), "sess");
  EXPECT_EQ(r->fromUid, -9000000000);
  EXPECT_EQ(r->messageTime, 123456789012345);
  EXPECT_EQ(r->messageType, Message::TYPE_SYSTEM);
  EXPECT_EQ(r->content.str(), "c-id");
  EXPECT_EQ(r->status, 4);
  EXPECT_EQ(Vec(r->aitList), (std::vector<int64_t>{5, 7, 5}));  // duplicates kept
  EXPECT_EQ(r->flag, 2);
  EXPECT_EQ(r->flagMsgId.str(), "other");
  ASSERT_TRUE(r->thumbsUpUserList);
  EXPECT_EQ(r->thumbsUpUserList->Count(), 0);
  EXPECT_EQ(r->operatorUid, 11);
  EXPECT_EQ(r->targetUid, 12);
  EXPECT_EQ(r->systemWordType, 3);
  EXPECT_TRUE(r->searchInfo.IsNull());
  EXPECT_TRUE(r->GameUserInfo.IsNull());
  EXPECT_FALSE(r->body);
}

TEST_F(DBIMMessageTest, ListColumnsKeepAbsentAndEmptyApart) {
  struct Case {
    CommonLang::Ref<CommonLang::List<int64_t>> ait, thumbs;
    std::string aitText, thumbsText;
  };
  // A null list reads back from SQL as empty text and an empty list as "[]"; the store must return
  // null for the first and a list of no ids for the second. The last case carries a negative id
  // and the largest int64 through the text form.
  const std::vector<Case> cases = {
      {nullptr, nullptr, "", ""},
      {IdsOf({}), nullptr, "[]", ""},
      {IdsOf({1, 2}), nullptr, "[1,2]", ""},
      {nullptr, IdsOf({-3, 9223372036854775807}), "", "[-3,9223372036854775807]"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    auto m = Msg("m" + std::to_string(i), "s", 1);
    m->aitList = cases[i].ait;
    m->thumbsUpUserList = cases[i].thumbs;
    Store().SaveOrUpdateMessage(m);
    EXPECT_EQ(Raw("SELECT _AitList,_ThumbsUpUsers FROM DBMessage WHERE _MessageID='m" +
                  std::to_string(i) + "'"),
              (Rows{{cases[i].aitText, cases[i].thumbsText}}))
        << i;
    const auto r = Store().GetMessage(m->messageId);
    ASSERT_TRUE(r);
    EXPECT_EQ(static_cast<bool>(r->aitList), static_cast<bool>(cases[i].ait)) << i;
    EXPECT_EQ(static_cast<bool>(r->thumbsUpUserList), static_cast<bool>(cases[i].thumbs)) << i;
    if (cases[i].ait) {
      EXPECT_EQ(Vec(r->aitList), Vec(cases[i].ait)) << i;
    }
    if (cases[i].thumbs) {
      EXPECT_EQ(Vec(r->thumbsUpUserList), Vec(cases[i].thumbs)) << i;
    }
  }
}

TEST_F(DBIMMessageTest, AListColumnThatIsNotAnArrayOfNumbersFailsItsRowAlone) {
  Store().SaveOrUpdateMessage(Msg("good", "s", 2));
  // Written by raw SQL because a list of int64 cannot hold the string "x". Its time, 1, puts it
  // between "good" at 2 and "old" at 0, so the read has to carry on past it.
  Raw("INSERT INTO DBMessage VALUES('bad','s',0,1,0,'',0,'[1,\"x\"]',0,'','',0,0,0)");
  Store().SaveOrUpdateMessage(Msg("old", "s", 0));
  Platform::Engine::LogCapture capture;
  // Newest first: the bad row is skipped, with a line naming it, and the
  // rows after it are still read.
  EXPECT_EQ(Ids(Store().getSessionAllChatMessage("s")), (std::vector<std::string>{"good", "old"}));
  EXPECT_TRUE(AnyLineHas(capture, "unreadable message row 'bad'"));
  // Asked for by id, the unreadable row gives null rather than an exception.
  EXPECT_FALSE(Store().GetMessage("bad"));
  // In turn: an object, a fraction, a trailing comma, text after the array, and no JSON at all.
  // Spaces around the numbers and brackets are accepted, as the last check shows.
  for (const char* text : {"{}", "[1.5]", "[1,]", "[1] x", "nope"}) {
    EXPECT_THROW(DBIMMessage::DecodeIdList(text), DBException) << text;
  }
  EXPECT_EQ(Vec(DBIMMessage::DecodeIdList(" [ 1 , 2 ] ")), (std::vector<int64_t>{1, 2}));
}

TEST_F(DBIMMessageTest, HostileTextsRoundTripThroughEveryTextColumn) {
  // Quotes and the DROP text would break a statement built by pasting values in, and "@_Content"
  // has the form of a named SQL parameter. The text with a zero byte is given its length, 3, since
  // it would otherwise end at "a".
  const std::vector<std::string> hostile = {
      "'",
      "\"",
      "');",
      "'); DROP TABLE DBMessage;--",
      std::string("a\0b", 3),
      "\xF0\x9F\x98\x80",  // an emoji
      "\xED\xA0\x80",      // a lone surrogate, as its three bytes
      "\\uD800",           // and as an escape
      "@_Content",
  };
  for (size_t i = 0; i < hostile.size(); ++i) {
    const std::string& h = hostile[i];
    // The suffixes give each text column its own value, so two swapped columns would show, and
    // keep the ids distinct.
    auto m = Msg(h + "#id", h + "#s", static_cast<int64_t>(i));
    m->content = h;
    m->flagMsgId = h + "#flag";
    EXPECT_FALSE(Store().SaveOrUpdateMessage(m)) << i;
    const auto r = Store().GetMessage(h + "#id");
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->messageId.str(), h + "#id") << i;
    EXPECT_EQ(r->channelId.str(), h + "#s") << i;
    EXPECT_EQ(r->content.str(), h) << i;
    EXPECT_EQ(r->flagMsgId.str(), h + "#flag") << i;
    EXPECT_EQ(Ids(Store().getSessionChatMessages(h + "#s", 0, -1)),
              std::vector<std::string>{h + "#id"})
        << i;
  }
  // One row per text, nine in all. The delete below takes an id that contains SQL and must remove
  // just that row, leaving eight in a table that still exists.
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), (Rows{{std::to_string(hostile.size())}}));
  Store().DeleteMessage(Msg("'); DROP TABLE DBMessage;--#id", "", 0));
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), (Rows{{std::to_string(hostile.size() - 1)}}));
}

TEST_F(DBIMMessageTest, TimeWindowsAndPages) {
  // Stored out of time order, with a row of another session at time 200 that must not turn up in
  // any window of "s".
  Store().SaveMoreMessage(List({Msg("t200", "s", 200), Msg("t100", "s", 100),
                                Msg("t300", "s", 300), Msg("other", "x", 200)}));
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    DBEntityList<Message> got;
    V want;
  };
  // Both time bounds are inclusive, and results come newest first in either direction. Offset and
  // count, however, start from the bound: after 100 with offset 1 skips t100 and gives t300, t200,
  // while before 300 with offset 1 and count 1 skips t300 and gives t200. A count of -1 means no
  // limit.
  const std::vector<Case> cases = {
      {"after 200", Store().getSessionChatMessagesAfterTime("s", 200, 0, 30), V{"t300", "t200"}},
      {"before 200", Store().getSessionChatMessagesBeforeTime("s", 200, 0, 30), V{"t200", "t100"}},
      {"after, offset 1", Store().getSessionChatMessagesAfterTime("s", 100, 1, 30),
       V{"t300", "t200"}},
      {"after, count 1", Store().getSessionChatMessagesAfterTime("s", 100, 0, 1), V{"t100"}},
      {"before, offset 1 count 1", Store().getSessionChatMessagesBeforeTime("s", 300, 1, 1),
       V{"t200"}},
      {"page, no limit", Store().getSessionChatMessages("s", 0, -1), V{"t300", "t200", "t100"}},
      {"page, offset 2", Store().getSessionChatMessages("s", 2, -1), V{"t100"}},
      {"all", Store().getSessionAllChatMessage("s"), V{"t300", "t200", "t100"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(c.got), c.want) << c.what;

  // Nothing matched: no list at all.
  EXPECT_FALSE(Store().getSessionChatMessages("s", 0, 0));
  // Offset 3 passes the last of three rows; the next two bounds, 301 and 99, lie just outside the
  // stored times.
  EXPECT_FALSE(Store().getSessionChatMessages("s", 3, 30));
  EXPECT_FALSE(Store().getSessionChatMessagesAfterTime("s", 301, 0, 30));
  EXPECT_FALSE(Store().getSessionChatMessagesBeforeTime("s", 99, 0, 30));
  EXPECT_FALSE(Store().getSessionAllChatMessage("none"));
  EXPECT_FALSE(Store().GetMessage("none"));
}

TEST_F(DBIMMessageTest, EqualTimesComeInStoreOrderBothWays) {
  // 70 rows, ten to a time, stored out of time order.
  auto batch = CommonLang::New<MessageList>();
  // The id is time * 10 + k, so time 6 holds "60" to "69" and is stored first. Among equal times
  // the later stored row counts as newer, which makes the expected order simply "69" down to "0".
  for (int t = 6; t >= 0; --t) {
    for (int k = 0; k < 10; ++k) batch->Add(Msg(std::to_string(t * 10 + k), "s", t));
  }
  ASSERT_EQ(Store().SaveMoreMessage(batch), 70);
  const auto newest = Ids(Store().getSessionChatMessagesBeforeTime("s", 6, 0, -1));
  const auto after = Ids(Store().getSessionChatMessagesAfterTime("s", 0, 0, -1));
  ASSERT_EQ(newest.size(), 70u);
  EXPECT_EQ(after, newest);  // the two directions mirror each other
  EXPECT_EQ(newest.front(), "69");
  EXPECT_EQ(newest.back(), "0");
  // The 31st to 60th newest.
  const auto page = Ids(Store().getSessionChatMessagesBeforeTime("s", 6, 30, 30));
  // Position i holds id 69 - i, so this page is "39" down to "10".
  EXPECT_EQ(page, std::vector<std::string>(newest.begin() + 30, newest.begin() + 60));
  // Pages of the after-time read tile the window from the oldest end.
  const auto oldest = Ids(Store().getSessionChatMessagesAfterTime("s", 0, 0, 30));
  // Positions 40 to 69, ids "29" down to "0": the oldest thirty rows are picked, yet still
  // returned newest first.
  EXPECT_EQ(oldest, std::vector<std::string>(newest.begin() + 40, newest.end()));
}

TEST_F(DBIMMessageTest, SaveMoreMessageCountsAndRefusesNothing) {
  // A null or empty batch answers -1, distinct from the 0 of a batch that failed and was rolled
  // back.
  EXPECT_EQ(Store().SaveMoreMessage(nullptr), -1);
  EXPECT_EQ(Store().SaveMoreMessage(List({})), -1);
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), (Rows{{"0"}}));
  EXPECT_EQ(Store().SaveMoreMessage(List({Msg("a", "s", 1), Msg("b", "s", 2), Msg("c", "s", 3)})), 3);
  // A replaced row counts as saved, so the answer is 1 although the table stays at three rows.
  EXPECT_EQ(Store().SaveMoreMessage(List({Msg("a", "s", 1)})), 1);  // replaced
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), (Rows{{"3"}}));
}

TEST_F(DBIMMessageTest, ABatchFailingAtItsThirdRowLeavesNothing) {
  Store().SaveOrUpdateMessage(Msg("before", "s", 1));
  int inserts = 0;
  // Counts INSERT statements only and throws at the third, when "a" and "b" have already been
  // written inside the transaction. The hook holds a reference to the local counter, so it must be
  // removed before the test returns.
  DataBase::SetStepHookForTests([&](std::string_view sql) {
    if (sql.starts_with("INSERT") && ++inserts == 3) throw DBException("injected");
  });
  Platform::Engine::LogCapture capture;
  EXPECT_EQ(Store().SaveMoreMessage(
                List({Msg("a", "s", 2), Msg("b", "s", 3), Msg("c", "s", 4), Msg("d", "s", 5)})),
            0);
  DataBase::ResetForTests();
  // Three and not four: the batch stops at the failing row and "d" is never tried.
  EXPECT_EQ(inserts, 3);
  EXPECT_TRUE(AnyLineHas(capture, "injected"));
  EXPECT_EQ(Ids(Store().getSessionAllChatMessage("s")), std::vector<std::string>{"before"});
  // The failed batch must end its transaction, or later saves would run inside it.
  EXPECT_EQ(Store().TransactionDepth(), 0);
  // The store goes on working afterwards.
  EXPECT_EQ(Store().SaveMoreMessage(List({Msg("e", "s", 6)})), 1);
}

TEST_F(DBIMMessageTest, AFailedSingleSaveIsLoggedWithTheMessage) {
  NoticeLevel level(0);
  DataBase::SetStepHookForTests([](std::string_view sql) {
    if (sql.starts_with("INSERT")) throw DBException("disk gone");
  });
  Platform::Engine::LogCapture capture;
  auto m = Msg("m1", "s", 100);
  // False means only that "m1" was not there before; a first save that succeeds gives the same
  // answer. The failure itself shows in the log alone.
  EXPECT_FALSE(Store().SaveOrUpdateMessage(m));
  DataBase::ResetForTests();
  // The adjacent literals join into one expected line, in which the unset flagMsgId leaves a
  // blank.
  EXPECT_TRUE(AnyLineHas(capture, "  messageId:m1 channelId:s fromUid:0 messageTime:100 "
                                  "messageType:0 content:c-m1 status:0 flag:0 flagMsgId: "
                                  "operatorUid:0 targetUid:0 systemWordType:0"));
  EXPECT_TRUE(AnyLineHas(capture, "disk gone"));
  // Stored before, then a failed rewrite: the answer still says it was there.
  Store().SaveOrUpdateMessage(m);
  DataBase::SetStepHookForTests([](std::string_view sql) {
    if (sql.starts_with("INSERT")) throw DBException("disk gone");
  });
  EXPECT_TRUE(Store().SaveOrUpdateMessage(m));
  DataBase::ResetForTests();
}

TEST_F(DBIMMessageTest, DeletesTouchOnlyTheirRows) {
  // "b1" and "c1" share time 1 with "a1", so deleting by anything wider than the session would
  // take them too.
  Store().SaveMoreMessage(
      List({Msg("a1", "a", 1), Msg("a2", "a", 2), Msg("b1", "b", 1), Msg("c1", "c", 1)}));
  Store().DeleteChannelAllMessages("a");
  EXPECT_FALSE(Store().getSessionAllChatMessage("a"));
  EXPECT_EQ(Ids(Store().getSessionAllChatMessage("b")), std::vector<std::string>{"b1"});
  // Only the id matches the stored row; the empty session and time 0 do not, so the delete must go
  // by id alone.
  Store().DeleteMessage(Msg("b1", "", 0));
  EXPECT_FALSE(Store().GetMessage("b1"));
  EXPECT_TRUE(Store().GetMessage("c1"));
  Store().DeleteAllMessages();
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), (Rows{{"0"}}));
}

TEST_F(DBIMMessageTest, LastChatMessageIsTheEarliestTextOne) {
  EXPECT_FALSE(Store().GetSessionLastChatMessage("s"));
  // "custom" is the earliest but has the wrong type, and "t30" is stored before "t20", so neither
  // time alone nor store order gives the expected "t20".
  Store().SaveMoreMessage(List({Msg("custom", "s", 10, Message::TYPE_CUSTOM),
                                Msg("t30", "s", 30), Msg("t20", "s", 20)}));
  const auto m = Store().GetSessionLastChatMessage("s");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->messageId.str(), "t20");
  Store().SaveOrUpdateMessage(Msg("img", "i", 5, Message::TYPE_IMAGE));
  // A session that holds only an image answers null, just like the empty session at the start.
  EXPECT_FALSE(Store().GetSessionLastChatMessage("i"));
}

}  // namespace
}  // namespace im_store_testing
