/*
 * User rows are saved one at a time or as a batch, then found by chat user id, by game user id or
 * by relation. List reads answer null when nothing matches, and they promise no order, so ids are
 * sorted before they are compared. A single save logs a failed statement and carries on, while the
 * batch and the reads throw, and the last tests hold the store to that difference. Failures come
 * from the static step hook of DataBase.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "im/core/im_user_entity.h"
#include "im/store/data_base.h"
#include "im/store/db_user.h"
#include "im/tests/store/tables/table_store.h"
#include "platform/engine/engine_log.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

Ref<IMUserEntity> MakeUser(int64_t id, int64_t gameId = 0, int32_t relation = 0, const char* info = "{}") {
  auto u = New<IMUserEntity>();
  u->IMUserID = id;
  u->GameUserID = gameId;
  u->relation = relation;
  u->GameUserInfo = Str(info);
  return u;
}

// Sorted: these reads come in no defined order.
std::vector<int64_t> UserIds(const DBEntityList<IMUserEntity>& list) {
  std::vector<int64_t> ids;
  if (list != nullptr)
    for (const auto& u : *list) ids.push_back(u->IMUserID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

DBIdList Ids(std::initializer_list<int64_t> ids) { return New<CommonLang::List<int64_t>>(ids); }

}  // namespace

using UserTableTest = TableStoreTest;

TEST_F(UserTableTest, HostileProfileTextsComeBackUnchanged) {
  int64_t id = 0;
  for (const Str& text : HostileTexts()) {
    SCOPED_TRACE(id);
    ++id;
    auto u = MakeUser(id, 500 + id, 1);
    u->GameUserInfo = text;
    u->flag = 6;
    mDb->SaveUser(u);
    Ref<IMUserEntity> back = mDb->GetUserEntity(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GameUserInfo, text);
    EXPECT_EQ(back->GameUserID, 500 + id);
    EXPECT_EQ(back->flag, 6);
    EXPECT_EQ(back->relation, 1);
  }
}

TEST_F(UserTableTest, SavingAgainReplacesTheRow) {
  // Both saves use id 5, so the second must replace the first. The raw query has no filter, and a
  // leftover row would show up in it.
  mDb->SaveUser(MakeUser(5, 1, 0, "first"));
  mDb->SaveUser(MakeUser(5, 1, 0, "second"));
  EXPECT_EQ(Raw("SELECT _GameUserInfo FROM DBUser"), std::vector<std::string>{"second"});
  EXPECT_EQ(mDb->GetUserEntity(6), nullptr);
}

TEST_F(UserTableTest, RelationBitsSplitFriendsFromBlacks) {
  // Ids 10 to 13 carry relations 0 to 3. Bit 2 decides first: 12 and 13 are blacks, and 13 is no
  // friend although bit 1 is set too. Only 11 is left as a friend, so removing it makes the
  // friends list absent.
  for (int32_t r : {0, 1, 2, 3}) mDb->SaveUser(MakeUser(10 + r, 0, r));
  EXPECT_EQ(UserIds(mDb->GetFriends()), std::vector<int64_t>{11});
  EXPECT_EQ(UserIds(mDb->getBlacks()), (std::vector<int64_t>{12, 13}));
  EXPECT_EQ(UserIds(mDb->getAllUsers()), (std::vector<int64_t>{10, 11, 12, 13}));
  mDb->removeUser(11);
  EXPECT_EQ(mDb->GetFriends(), nullptr);
}

// A null list, an empty list and a list without a match all answer null. When only some ids match,
// the missing ones are left out, so the result can be shorter than the request and cannot be
// paired with it by position.
TEST_F(UserTableTest, GetUsersBindsEachIdAndAnswersAbsentForNoMatch) {
  mDb->SaveUser(MakeUser(5));
  struct Case {
    DBIdList ids;
    bool absent;
    std::vector<int64_t> found;
  } cases[] = {
      {nullptr, true, {}},
      {Ids({}), true, {}},
      {Ids({5, 8}), false, {5}},
      {Ids({8, 9}), true, {}},
  };
  for (const Case& c : cases) {
    DBEntityList<IMUserEntity> users = mDb->getUsers(c.ids);
    EXPECT_EQ(users == nullptr, c.absent);
    EXPECT_EQ(UserIds(users), c.found);
  }
}

TEST_F(UserTableTest, GameUserIdFindsTheHighestChatUserId) {
  // The higher id is saved first, so an answer that simply took the latest row would give 11 and
  // fail.
  mDb->SaveUser(MakeUser(12, 900));
  mDb->SaveUser(MakeUser(11, 900));
  mDb->SaveUser(MakeUser(13, 901));
  Ref<IMUserEntity> found = mDb->GetUserEntityByGameUserId(900);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->IMUserID, 12);
  EXPECT_EQ(mDb->GetUserEntityByGameUserId(902), nullptr);
}

TEST_F(UserTableTest, BatchWritesWholeOrNothing) {
  auto users = New<CommonLang::List<Ref<IMUserEntity>>>();
  for (int64_t id : {1, 2, 3}) users->Add(MakeUser(id));
  // The batch answers the number of users written.
  EXPECT_EQ(mDb->UserTable()->SaveOrUpdate(users), 3);

  // The same list is filled again, with ids 4, 5 and 6 going to places 0, 1 and 2.
  for (int64_t id : {4, 5, 6}) (*users)[static_cast<int32_t>(id - 4)] = MakeUser(id);
  int steps = 0;
  DataBase::SetStepHookForTests([&](std::string_view sql) {
    // The third INSERT throws when 4 and 5 are already written inside the transaction. Neither may
    // remain, so only the first batch is found afterwards.
    if (sql.find("INSERT") != std::string_view::npos && ++steps == 3) throw DBException("injected");
  });
  EXPECT_THROW(mDb->SaveUsers(users), DBException);
  DataBase::ResetForTests();
  EXPECT_EQ(UserIds(mDb->getAllUsers()), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(UserTableTest, SingleSaveLogsAFailureAndTheRestPassItOn) {
  DataBase::SetStepHookForTests([](std::string_view) { throw DBException("injected"); });
  {
    Platform::Engine::LogCapture capture;
    EXPECT_NO_THROW(mDb->SaveUser(MakeUser(1)));
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("injected"), std::string::npos);
  }
  // The hook is still set, and the same failure that the single save only logged now reaches the
  // caller.
  EXPECT_THROW(mDb->GetUserEntity(1), DBException);
  EXPECT_THROW(mDb->GetFriends(), DBException);
  DataBase::ResetForTests();
  // A closed store is no failed statement: here even the single save throws, so the caller learns
  // that nothing can be written.
  mDb->Clear();
  EXPECT_THROW(mDb->SaveUser(MakeUser(1)), DBException);  // store not open
  EXPECT_THROW(mDb->getAllUsers(), DBException);
}
