// Gathering a session's member records: known users first (unknown ones
// queued for the periodic fetch), then fetched users.

#include <gtest/gtest.h>

#include <vector>

#include "im/core/get_session_member_task.h"
#include "im/core/im_user_entity.h"
#include "im/tests/pages/pages_fixture.h"

namespace im_pages_testing {
namespace {

Ref<IMUserEntity> User(int64_t id) {
  auto user = CommonLang::New<IMUserEntity>();
  user->IMUserID = id;
  user->GameUserID = 100 + id;
  return user;
}

std::vector<int64_t> UserIds(const DBEntityList<IMUserEntity>& users) {
  std::vector<int64_t> ids;
  for (const auto& u : *users) ids.push_back(u->IMUserID);
  return ids;
}

std::vector<int64_t> Values(const DBIdList& list) {
  std::vector<int64_t> out;
  for (int64_t id : *list) out.push_back(id);
  return out;
}

using GetSessionMemberTaskTest = PagesTest;

TEST_F(GetSessionMemberTaskTest, KnownUsersFirstThenFetchedOnes) {
  db->SaveUser(User(1));
  db->SaveUser(User(2));
  auto ids = CommonLang::New<CommonLang::List<int64_t>>(std::initializer_list<int64_t>{1, 3, 2, 4});
  GetSessionMemberTask task("s");
  task.setUserIdList(ids);
  ids->Add(9);  // the task keeps its own copy

  EXPECT_FALSE(task.checkUsers());
  EXPECT_EQ(UserIds(task.UserList()), (std::vector<int64_t>{2, 1}));  // walked last to first
  EXPECT_EQ(Values(task.RequestUserList()), (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{4, 3}));

  auto fetched = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  fetched->Add(User(4));
  fetched->Add(User(7));  // not asked for
  EXPECT_FALSE(task.notifyUsers(fetched));
  EXPECT_EQ(Values(task.RequestUserList()), (std::vector<int64_t>{3}));
  fetched->Clear();
  fetched->Add(User(3));
  fetched->Add(User(3));
  EXPECT_TRUE(task.notifyUsers(fetched));
  EXPECT_EQ(UserIds(task.UserList()), (std::vector<int64_t>{2, 1, 4, 3}));
}

TEST_F(GetSessionMemberTaskTest, AllKnownIsDoneAtOnceAndAFreshListStartsOver) {
  db->SaveUser(User(1));
  GetSessionMemberTask task("s");
  task.setUserIdList(CommonLang::New<CommonLang::List<int64_t>>(std::initializer_list<int64_t>{1}));
  EXPECT_TRUE(task.checkUsers());
  EXPECT_TRUE(IMUserCtrl::PendingIdsForTests().empty());
  task.setUserIdList(CommonLang::New<CommonLang::List<int64_t>>(std::initializer_list<int64_t>{5}));
  EXPECT_EQ(task.UserList()->Count(), 0);
  EXPECT_FALSE(task.notifyUsers(nullptr));
}

}  // namespace
}  // namespace im_pages_testing
