/*
 * Mails are saved and then read back by page, status and flag, with the receive time deciding the
 * order. Reads that match nothing give an empty list here, while the application, session and user
 * reads give an absent one. Mail calls also differ in opening a closed store by themselves, as
 * long as a chat user's path is set. The tests for failures use the static step hook of DataBase
 * to throw from inside a chosen statement.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "im/core/mail_entity.h"
#include "im/store/data_base.h"
#include "im/tests/store/tables/table_store.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

Ref<MailEntity> MakeMail(int64_t id, int64_t time, int32_t status = 0, int32_t flag = 0) {
  auto m = New<MailEntity>();
  m->mailID = id;
  m->receiveTime = time;
  m->status = status;
  m->flag = flag;
  m->content = Str("{}");
  return m;
}

std::vector<int64_t> MailIds(const DBEntityList<MailEntity>& list) {
  std::vector<int64_t> ids;
  if (list != nullptr)
    for (const auto& m : *list) ids.push_back(m->mailID);
  return ids;
}

// Counts down with both ends included: Range(15, 6) gives the ten ids 15 to 6. It is empty when
// `downTo` is above `from`.
std::vector<int64_t> Range(int64_t from, int64_t downTo) {
  std::vector<int64_t> ids;
  for (int64_t i = from; i >= downTo; --i) ids.push_back(i);
  return ids;
}

}  // namespace

using MailTableTest = TableStoreTest;

TEST_F(MailTableTest, HostileContentComesBackUnchanged) {
  int64_t id = 0;
  for (const Str& text : HostileTexts()) {
    ++id;
    auto m = MakeMail(id, 100 + id, 1, 1);
    m->content = text;
    mDb->saveMail(m);
    Ref<MailEntity> back = mDb->getMail(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->content, text);
    EXPECT_EQ(back->receiveTime, 100 + id);
    EXPECT_EQ(back->status, 1);
    EXPECT_EQ(back->flag, 1);
  }
}

// The list must exist even with no rows, so callers can loop over it without a null check. Only
// the look-up of a single mail answers null.
TEST_F(MailTableTest, ReadsAnswerAnEmptyListWhenNothingMatches) {
  for (DBEntityList<MailEntity> list :
       {mDb->getAllMails(), mDb->getMails(0, 10), mDb->getUnreadMails(0, 0), mDb->getMailsByFlag(1, 0, 0)}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 0);
  }
  EXPECT_EQ(mDb->getMail(1), nullptr);
}

TEST_F(MailTableTest, PagesCountFromTheNewest) {
  auto mails = New<CommonLang::List<Ref<MailEntity>>>();
  for (int64_t i = 1; i <= 20; ++i) mails->Add(MakeMail(i, 1000 + i));  // mail 20 is the newest
  mDb->saveMails(mails);
  struct Case {
    int32_t offset, count;
    std::vector<int64_t> ids;
  } cases[] = {
      {5, 10, Range(15, 6)},
      {5, 0, Range(15, 1)},
      {5, -1, Range(15, 1)},
      {0, 1, {20}},
      {18, 10, {2, 1}},
      {20, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "," + std::to_string(c.count));
    EXPECT_EQ(MailIds(mDb->getMails(c.offset, c.count)), c.ids);
  }
  EXPECT_EQ(MailIds(mDb->getAllMails()), Range(20, 1));
}

TEST_F(MailTableTest, StatusAndFlagSelectTheirMailsNewestFirst) {
  mDb->saveMail(MakeMail(1, 10, 0, 0));
  mDb->saveMail(MakeMail(2, 20, 1, 1));
  mDb->saveMail(MakeMail(3, 30, 0, 3));
  mDb->saveMail(MakeMail(4, 40, 1, 2));
  EXPECT_EQ(MailIds(mDb->getUnreadMails(0, 0)), (std::vector<int64_t>{3, 1}));
  EXPECT_EQ(MailIds(mDb->getReadedMails(0, 0)), (std::vector<int64_t>{4, 2}));
  // The offset counts within the matching mails only: the read ones are 4 and 2, so skipping one
  // leaves mail 2.
  EXPECT_EQ(MailIds(mDb->getReadedMails(1, 1)), std::vector<int64_t>{2});
  // The given flag is a mask on the stored one. With mask 1, flags 1 and 3 both give 1 and select
  // mails 2 and 3, while mail 4's flag 2 gives 0. With mask 2 the result is 0 or 2 and so never
  // matches.
  EXPECT_EQ(MailIds(mDb->getMailsByFlag(1, 0, 0)), (std::vector<int64_t>{3, 2}));
  EXPECT_EQ(MailIds(mDb->getMailsByFlag(2, 0, 0)), std::vector<int64_t>{});
  // The and must give exactly 1: flag 3 against mail 3's flag 3 gives 3.
  EXPECT_EQ(MailIds(mDb->getMailsByFlag(3, 0, 0)), std::vector<int64_t>{2});
}

TEST_F(MailTableTest, DeletesOneOrAListInOneTransaction) {
  for (int64_t i = 1; i <= 4; ++i) mDb->saveMail(MakeMail(i, i));
  mDb->deleteMail(4);
  // Id 9 does not exist and is passed over, while id 1 from the same list is still deleted.
  mDb->deleteMails(New<CommonLang::List<int64_t>>(std::initializer_list<int64_t>{1, 9}));
  EXPECT_EQ(MailIds(mDb->getAllMails()), (std::vector<int64_t>{3, 2}));

  int steps = 0;
  DataBase::SetStepHookForTests([&](std::string_view sql) {
    // The second DELETE throws after mail 2 has been removed, so finding both mails afterwards
    // shows that the whole list was rolled back.
    if (sql.find("DELETE") != std::string_view::npos && ++steps == 2) throw DBException("injected");
  });
  EXPECT_THROW(mDb->deleteMails(New<CommonLang::List<int64_t>>(std::initializer_list<int64_t>{2, 3})),
               DBException);
  DataBase::ResetForTests();
  EXPECT_EQ(MailIds(mDb->getAllMails()), (std::vector<int64_t>{3, 2}));
}

// No CreateDB is called after Clear: the read itself has to open the file again, and it must be
// the same file, since mail 1 is still there.
TEST_F(MailTableTest, AMailOperationOpensTheClosedStoreOfTheLoggedInUser) {
  mDb->saveMail(MakeMail(1, 1));
  mDb->Clear();
  EXPECT_EQ(MailIds(mDb->getAllMails()), std::vector<int64_t>{1});
  EXPECT_TRUE(mDb->Connecting());
}

TEST_F(MailTableTest, WithoutAChatUserMailFailsAndOpensNothing) {
  mDb->Clear();
  FileTools::Clear();
  // Without a user folder in front, the bare file name would point into the working directory. The
  // state there is noted first and compared at the end, so a file that already existed does not
  // fail the test.
  const auto before = std::filesystem::current_path() / "IMDataBase";
  const bool existed = std::filesystem::exists(before);
  EXPECT_THROW(mDb->getAllMails(), DBException);
  EXPECT_THROW(mDb->saveMail(MakeMail(1, 1)), DBException);
  EXPECT_FALSE(mDb->Connecting());
  EXPECT_EQ(std::filesystem::exists(before), existed);
}

TEST_F(MailTableTest, FailuresGoToTheCaller) {
  DataBase::SetStepHookForTests([](std::string_view) { throw DBException("injected"); });
  EXPECT_THROW(mDb->saveMail(MakeMail(1, 1)), DBException);
  EXPECT_THROW(mDb->getMails(0, 0), DBException);
  EXPECT_THROW(mDb->deleteMail(1), DBException);
}
