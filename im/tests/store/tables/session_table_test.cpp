/*
 * Sessions are checked on two levels: the raw columns as stored, and the entities that the store
 * builds from them. Members and message summaries are kept as JSON text in single columns, so
 * several tests damage or empty these columns through the raw connection and then read them with
 * the store. The filtered list is more than a read, because it deletes the sessions that it leaves
 * out, either through a handler or by itself. The static step hook of DataBase supplies the
 * failures, and each operation has its own rule for logging or passing them on.
 */
#include <string>
#include <vector>

#include "im/core/im_channel_entity.h"
#include "im/core/message.h"
#include "im/store/data_base.h"
#include "im/store/db_im_channel.h"
#include "im/tests/store/message/store_fixture.h"
#include "im/tests/store/tables/table_store.h"
#include "platform/engine/engine_log.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Members are added to the list that a new entity already owns, so without any the list is empty
// and not null.
Ref<IMChannelEntity> MakeSession(const std::string& id, int32_t type, int64_t sortTime,
                                 std::initializer_list<int64_t> members = {}) {
  auto s = New<IMChannelEntity>();
  s->channelId = Str(id);
  s->channelType = type;
  s->sortTime = sortTime;
  for (int64_t m : members) s->members->Add(m);
  return s;
}

std::vector<std::string> SessionIds(const DBEntityList<IMChannelEntity>& list) {
  std::vector<std::string> ids;
  if (list != nullptr)
    for (const auto& s : *list) ids.push_back(s->channelId.str());
  return ids;
}

}  // namespace

using SessionTableTest = TableStoreTest;

TEST_F(SessionTableTest, HostileTextsComeBackFromEveryTextColumn) {
  int n = 0;
  for (const Str& text : HostileTexts()) {
    SCOPED_TRACE(n);
    // The counter goes up here, so the id built below already uses the new value, while the trace
    // above shows the index from zero.
    auto s = MakeSession("", 2, ++n);
    // The number keeps the ids apart and still lets the id column carry the difficult text.
    s->channelId = Str(text.str() + std::to_string(n));
    s->channelName = text;
    s->channelAvatar = text;
    s->lastMessage->set(text, 5, text);
    s->unreadMessage->set(text, 6, text);
    s->aitMessage->set(text, 7, text);
    ASSERT_TRUE(mDb->SaveIMSession(s));
    Ref<IMChannelEntity> back = mDb->GetChannelEntity(s->channelId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->channelId, s->channelId);
    EXPECT_EQ(back->channelName, text);
    EXPECT_EQ(back->channelAvatar, text);
    for (const auto* summary : {back->lastMessage.get(), back->unreadMessage.get(), back->aitMessage.get()}) {
      EXPECT_EQ(summary->messageId, text);
      EXPECT_EQ(summary->messageDesc, text);
    }
    EXPECT_EQ(back->aitMessage->messageTime, 7);
  }
  // One of the texts contains a DROP TABLE for this table. That the table still exists shows the
  // texts were stored as values and never run as SQL.
  EXPECT_EQ(Raw("SELECT count(*) FROM sqlite_master WHERE name='DBMessage'"), std::vector<std::string>{"1"});
}

// The answer tells whether the row was new, not whether the write worked. The second save answers
// false and still replaces the name, and the single row in the result shows that nothing was added
// beside it.
TEST_F(SessionTableTest, SaveAnswersTrueOnlyForANewSession) {
  auto s = MakeSession("c1", 3, 10);
  s->channelName = Str("first");
  EXPECT_TRUE(mDb->SaveIMSession(s));
  s->channelName = Str("second");
  EXPECT_FALSE(mDb->SaveIMSession(s));
  EXPECT_EQ(Raw("SELECT _sessionName FROM IMChatSession"), std::vector<std::string>{"second"});
}

TEST_F(SessionTableTest, ColumnsHoldTheirFieldsByPosition) {
  auto s = MakeSession("c1", 4, 77, {9});
  s->channelName = Str("n");
  s->channelAvatar = Str("a");
  s->flag = 1;
  s->configInfo = 5;
  s->master = 9;
  s->unreadCount = 3;
  s->topInfo = 1;
  s->shieldInfo = 0;
  s->disturbInfo = 1;
  s->clearStatus = 1;
  mDb->SaveIMSession(s);
  // Raw returns only the first column, so all the columns are joined into one text. A NULL in any
  // of them would turn the whole text into NULL, so this also shows that each column was filled.
  // The last one, _showStatus, holds clearStatus.
  EXPECT_EQ(Raw("SELECT _sessionId||'|'||_sessionName||'|'||_sessionAvatar||'|'||_sessionType||'|'||_sortTime"
                "||'|'||_flag||'|'||_config||'|'||_members||'|'||_master||'|'||_unreadCount||'|'||_topInfo"
                "||'|'||_shieldInfo||'|'||_disturbInfo||'|'||_showStatus FROM IMChatSession"),
            std::vector<std::string>{"c1|n|a|4|77|1|5|[9]|9|3|1|0|1|1"});
  Ref<IMChannelEntity> back = mDb->GetChannelEntity(Str("c1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->channelType, 4);
  EXPECT_EQ(back->sortTime, 77);
  EXPECT_EQ(back->flag, 1);
  EXPECT_EQ(back->configInfo, 5);
  EXPECT_EQ(back->master, 9);
  EXPECT_EQ(back->unreadCount, 3);
  EXPECT_EQ(back->topInfo, 1);
  EXPECT_EQ(back->disturbInfo, 1);
  EXPECT_EQ(back->clearStatus, 1);
}

TEST_F(SessionTableTest, MembersAreAJsonArrayReadBackOnceEach) {
  mDb->SaveIMSession(MakeSession("empty", 2, 1));
  mDb->SaveIMSession(MakeSession("two", 2, 2, {5, 7}));
  EXPECT_EQ(Raw("SELECT _members FROM IMChatSession ORDER BY _sortTime"),
            (std::vector<std::string>{"[]", "[5,7]"}));
  EXPECT_EQ(mDb->GetChannelEntity(Str("empty"))->members->Count(), 0);

  // A repeated id in the stored array counts once and keeps its first place, so 5, 7, 5 is read as
  // 5, 7.
  Raw("UPDATE IMChatSession SET _members='[5,7,5]' WHERE _sessionId='two'");
  Ref<IMChannelEntity> back = mDb->GetChannelEntity(Str("two"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::vector<int64_t>(back->members->begin(), back->members->end()), (std::vector<int64_t>{5, 7}));
  // Empty text is no valid JSON, yet it must read as no members and not as a damaged row.
  Raw("UPDATE IMChatSession SET _members='' WHERE _sessionId='two'");
  EXPECT_EQ(mDb->GetChannelEntity(Str("two"))->members->Count(), 0);
}

TEST_F(SessionTableTest, NeverSetSummariesAreObjectsAndEmptyTextReadsAsDefaults) {
  auto s = MakeSession("c1", 1, 1);
  s->aitMessage->messageId = Str();  // absent id: the column stays empty
  mDb->SaveIMSession(s);
  const std::string empty = R"({"messageId":"","messageTime":0,"messageDesc":""})";
  // The text ends in # with nothing behind it, because the absent id leaves the third column empty
  // while the other two hold an object with default values.
  EXPECT_EQ(Raw("SELECT _lastMessage||'#'||_unreadMessage||'#'||_aitMessage FROM IMChatSession"),
            std::vector<std::string>{empty + "#" + empty + "#"});

  // Now the three columns cover both forms of nothing, empty text and NULL, and each must still
  // give a summary object with default values.
  Raw("UPDATE IMChatSession SET _lastMessage='', _unreadMessage=NULL");
  Ref<IMChannelEntity> back = mDb->GetChannelEntity(Str("c1"));
  ASSERT_NE(back, nullptr);
  for (const auto* summary : {back->lastMessage.get(), back->unreadMessage.get(), back->aitMessage.get()}) {
    EXPECT_EQ(summary->messageId, "");
    EXPECT_EQ(summary->messageTime, 0);
    EXPECT_EQ(summary->messageDesc, "");
  }
}

// The look-up of the one row fails; the full list skips it and keeps the
// sessions sorted after it.
TEST_F(SessionTableTest, UnreadableRowFailsTheLookUpAndIsSkippedByTheFullList) {
  mDb->SaveIMSession(MakeSession("good", 1, 9));
  mDb->SaveIMSession(MakeSession("bad", 1, 5));
  mDb->SaveIMSession(MakeSession("late", 1, 1));
  DBIMChannel* table = mDb->SessionTable();
  ASSERT_NE(table, nullptr);
  // Each case damages only the row between the other two. The second one repairs _members in the
  // same update, so that the look-up gets past the members and fails on _lastMessage.
  for (const char* damage : {"_members='[5,'", "_members='[]', _lastMessage='not json'",
                             "_aitMessage='{\"messageId\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[['"}) {
    SCOPED_TRACE(damage);
    Raw(std::string("UPDATE IMChatSession SET ") + damage + " WHERE _sessionId='bad'");
    EXPECT_THROW(mDb->GetChannelEntity(Str("bad")), DBException);
    EXPECT_EQ(SessionIds(table->GetAllChannels()), (std::vector<std::string>{"good", "late"}));
  }
}

TEST_F(SessionTableTest, AllChannelsComeHighestSortTimeFirst) {
  for (int64_t t : {1, 3, 2}) mDb->SaveIMSession(MakeSession("s" + std::to_string(t), 1, t));
  EXPECT_EQ(SessionIds(mDb->SessionTable()->GetAllChannels()), (std::vector<std::string>{"s3", "s2", "s1"}));
  mDb->RemoveIMSession(Str("s2"));
  EXPECT_EQ(SessionIds(mDb->SessionTable()->GetAllChannels()), (std::vector<std::string>{"s3", "s1"}));
  mDb->RemoveAllSession();
  // With no rows left the list is absent, not empty, so callers have to check for null.
  EXPECT_EQ(mDb->SessionTable()->GetAllChannels(), nullptr);
}

TEST_F(SessionTableTest, FilteredListKeepsCountryAndOwnSessionsAndDeletesTheRest) {
  mDb->SetLoginUserIdGetter([] { return kSelf; });
  std::vector<std::string> deleted;
  // With a handler set, the store leaves the deletion to it. The handler calls back into the store
  // while GetAllChannelEntitys is still running, so that call must not hold a lock or an open read
  // that would block the removal.
  mDb->SetDeleteSessionHandler([&](const Str& id) {
    deleted.push_back(id.str());
    mDb->RemoveIMSession(id);  // the facade re-enters the store
  });
  mDb->SaveIMSession(MakeSession("country", 1, 30));
  mDb->SaveIMSession(MakeSession("group", 4, 20, {7, 9}));
  mDb->SaveIMSession(MakeSession("friend", 3, 10, {kSelf, 7}));

  // The group's members are 7 and 9 without user 42, so it is dropped. The friend session lists 42
  // and stays, and the country session stays although it has no members at all.
  EXPECT_EQ(SessionIds(mDb->GetAllChannelEntitys()), (std::vector<std::string>{"country", "friend"}));
  EXPECT_EQ(deleted, std::vector<std::string>{"group"});
  // The count follows the filtered list: three sessions were saved and one was dropped.
  EXPECT_EQ(mDb->SessionCount(), 2);
  EXPECT_EQ(mDb->GetChannelEntity(Str("group")), nullptr);

  mDb->RemoveAllSession();
  EXPECT_EQ(mDb->GetAllChannelEntitys(), nullptr);
  EXPECT_EQ(mDb->SessionCount(), 0);
}

// With no handler set, the store itself has to delete the session row and the messages whose
// channelId names it. Otherwise those messages would stay behind without a session. The only
// session is dropped here, so the list is absent.
TEST_F(SessionTableTest, FilteredListWithoutAFacadeDropsTheSessionAndItsMessages) {
  mDb->SetLoginUserIdGetter([] { return kSelf; });
  mDb->SaveIMSession(MakeSession("group", 4, 20, {7, 9}));
  auto m = New<Message>();
  m->messageId = Str("m1");
  m->channelId = Str("group");
  m->content = Str("x");
  mDb->SaveOrUpdateMessage(m);
  EXPECT_EQ(mDb->GetAllChannelEntitys(), nullptr);
  EXPECT_EQ(Raw("SELECT count(*) FROM IMChatSession"), std::vector<std::string>{"0"});
  EXPECT_EQ(Raw("SELECT count(*) FROM DBMessage"), std::vector<std::string>{"0"});
}

TEST_F(SessionTableTest, ClosedStoreAnswersAbsentLookUpAndFailsTheRest) {
  mDb->Clear();
  int steps = 0;
  DataBase::SetStepHookForTests([&](std::string_view) { ++steps; });
  EXPECT_EQ(mDb->GetChannelEntity(Str("c1")), nullptr);
  // The null answer must come from noticing that the store is closed, before any statement is run.
  // The calls below throw instead, since a silent answer would hide a lost write or a list that
  // was never read.
  EXPECT_EQ(steps, 0);
  EXPECT_THROW(mDb->SaveIMSession(MakeSession("c1", 1, 1)), DBException);
  EXPECT_THROW(mDb->GetAllChannelEntitys(), DBException);
  EXPECT_THROW(mDb->RemoveIMSession(Str("c1")), DBException);
}

TEST_F(SessionTableTest, FailuresFollowEachOperationsRule) {
  mDb->SaveIMSession(MakeSession("c1", 1, 1));
  // Only writes fail. Look-ups still work, which matters because SaveIMSession reads first to find
  // out whether the session is new.
  DataBase::SetStepHookForTests([](std::string_view sql) {
    if (sql.find("INSERT") != std::string_view::npos || sql.find("DELETE") != std::string_view::npos)
      throw DBException("injected");
  });
  {
    // The level is raised for this block only, as the line about the failed save is not written at
    // every notice level.
    im_store_testing::NoticeLevel level(2);
    Platform::Engine::LogCapture capture;
    EXPECT_TRUE(mDb->SaveIMSession(MakeSession("c2", 1, 2)));  // the look-up finished: logged, answered
    EXPECT_TRUE(im_store_testing::AnyLineHas(capture, "DBException  injected"));
  }
  // A fresh capture after the inner one has ended, so the failed save is not counted: the two
  // entries are one for each removal.
  Platform::Engine::LogCapture capture;
  EXPECT_NO_THROW(mDb->RemoveIMSession(Str("c1")));
  EXPECT_NO_THROW(mDb->RemoveAllSession());
  EXPECT_EQ(capture.Entries().size(), 2u);
  EXPECT_TRUE(im_store_testing::AnyLineHas(capture, "injected"));
  auto batch = New<CommonLang::List<Ref<IMChannelEntity>>>();
  batch->Add(MakeSession("b1", 1, 1));
  // The batch save passes the failure on, unlike the single save above, which only logs it.
  EXPECT_THROW(mDb->SaveIMSession(batch), DBException);
  DataBase::ResetForTests();
  // Neither c2 nor b1 was written, and c1 outlived both failed removals.
  EXPECT_EQ(SessionIds(mDb->SessionTable()->GetAllChannels()), std::vector<std::string>{"c1"});
}
