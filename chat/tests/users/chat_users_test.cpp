// The friend list and the user look-ups of the chat client against a real
// loopback server and a real store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/tests/users/chat_users_world.h"

using CommonLang::Ref;

namespace chat_users_test {

using ChatUsersTest = ChatUsersWorldTest;

TEST_F(ChatUsersTest, AddFriendKeepsOneEntryPerUserAndRemoveFriendDropsIt) {
  users->AddFriend(UserOf(5));
  // Entries are matched by user id and not by object, so this second record is not added.
  users->AddFriend(UserOf(5));  // another record of the same user
  users->AddFriend(UserOf(6));
  users->AddFriend(nullptr);
  EXPECT_EQ(UserIdsOf(users->friendList), (std::vector<int64_t>{5, 6}));
  EXPECT_EQ(users->IndexOfFriends(6), 1);
  EXPECT_EQ(users->IndexOfFriends(7), -1);

  // Again a new object with the same id: removal needs no pointer to the listed record.
  users->RemoveFriend(UserOf(5));
  users->RemoveFriend(UserOf(9));  // not listed
  EXPECT_EQ(UserIdsOf(users->friendList), (std::vector<int64_t>{6}));

  // Gives Clear a waiting entry to drop; the callback itself is never called.
  users->callbackList[6].push_back(nullptr);
  users->Clear();
  // Unlike the application lists, the friend list is empty after Clear and not null, so it can be
  // used without a check.
  ASSERT_NE(users->friendList, nullptr);
  EXPECT_EQ(users->friendList->Count(), 0);
  EXPECT_TRUE(users->callbackList.empty());
}

TEST_F(ChatUsersTest, TheFriendListReplyReplacesTheListAndKeepsStoredProfiles) {
  users->AddFriend(UserOf(4));  // no longer a friend on the server
  // Stored with another profile and as no friend, so the reply has to change the relation yet
  // leave the profile.
  StoreUser(5, IMUserEntity::RELATION_NONE, "{\"stored\":1}");
  impb::IMFriendListRep rep;
  *rep.add_userlist() = WireUser(5, "{\"wire\":1}");
  *rep.add_userlist() = WireUser(6, "{\"wire\":2}");
  world->AnswerWith<impb::IMFriendListReq>(rep);

  users->RequestAllFriends();
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendListReq>());

  ASSERT_EQ(UserIdsOf(users->friendList), (std::vector<int64_t>{5, 6}));
  // The stored profile wins over the one in the reply; user 6, who was not stored, is added from
  // the reply.
  EXPECT_EQ((*users->friendList)[0]->GameUserInfo, "{\"stored\":1}");
  for (int64_t id : {5, 6}) {
    SCOPED_TRACE(id);
    ASSERT_NE(Stored(id), nullptr);
    EXPECT_TRUE(Stored(id)->isFriend());
  }

  // A reply without users leaves the list alone.
  world->AnswerWith<impb::IMFriendListReq>(impb::IMFriendListRep());
  users->RequestAllFriends();
  // The count of 2 takes in the first request of this test as well.
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendListReq>(2));
  EXPECT_EQ(UserIdsOf(users->friendList), (std::vector<int64_t>{5, 6}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ChatUsersTest, GetIMUsersWithoutIdsCallsBackAtOnceWithNothing) {
  // A null list and an empty one must behave alike.
  for (const DBIdList& ids : {DBIdList(), Ids({})}) {
    bool called = false;
    // Starts as a real list, so finding null later proves that the callback was handed null.
    DBEntityList<IMUserEntity> got = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
    users->GetIMUsers(ids, [&](const DBEntityList<IMUserEntity>& list) {
      called = true;
      got = list;
    });
    // Checked before the world is stepped, so the call must have come from inside GetIMUsers.
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
  }
  // A few steps give a wrongly sent request time to reach the server before it is ruled out.
  world->Step(4);
  EXPECT_TRUE(world->Requests<impb::IMGetUserReq>().empty());
}

TEST_F(ChatUsersTest, GetIMUsersKeepsTheReplyOrderAndGetIMUserTakesOnlyItsOwnRecord) {
  // One reply serves all three requests below. It holds 7 before 5, the reverse of what is asked,
  // so the order shows where the result comes from.
  impb::IMGetUserRep rep;
  *rep.add_imuserlist() = WireUser(7, "{}");
  *rep.add_imuserlist() = WireUser(5, "{}");
  world->AnswerWith<impb::IMGetUserReq>(rep);

  std::vector<int64_t> got;
  users->GetIMUsers(Ids({5, 7}), [&](const DBEntityList<IMUserEntity>& list) { got = UserIdsOf(list); });
  std::vector<int64_t> single;
  users->GetIMUser(5, [&](const Ref<IMUserEntity>& user) { single.push_back(user->IMUserID); });
  // The reply has no user 9, so this callback is not called at all, not even with null; a caller
  // cannot wait for it as a sign of failure.
  users->GetIMUser(9, [&](const Ref<IMUserEntity>& user) { single.push_back(user->IMUserID); });
  ASSERT_TRUE(world->Roundtrip<impb::IMGetUserReq>(3));

  EXPECT_EQ(got, (std::vector<int64_t>{7, 5}));
  EXPECT_EQ(single, (std::vector<int64_t>{5})) << "the reply for 9 does not hold 9";
  const auto requests = world->Requests<impb::IMGetUserReq>();
  EXPECT_EQ(std::vector<int64_t>(requests[0].imuseridlist().begin(), requests[0].imuseridlist().end()),
            (std::vector<int64_t>{5, 7}));
  EXPECT_NE(Stored(7), nullptr) << "fetched users are stored";
}

TEST_F(ChatUsersTest, CheckFirendRelationAnswersKnownUsersAndQueuesUnknownOnes) {
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{}");
  StoreUser(6, IMUserEntity::RELATION_NONE, "{}");
  struct Case {
    int64_t id;
    // A list rather than a bool, because three results must be told apart: true, false and no call
    // at all, as for the unknown 7.
    std::vector<bool> answers;
  };
  for (const Case& c : {Case{5, {true}}, Case{6, {false}}, Case{7, {}}}) {
    SCOPED_TRACE(c.id);
    std::vector<bool> answers;
    users->CheckFirendRelation(c.id, [&](bool isFriend) { answers.push_back(isFriend); });
    // No step comes before this check, so known users must be answered from inside the call.
    EXPECT_EQ(answers, c.answers);
  }
  // Only the unknown user is queued for fetching; the call for 7 leaves this trace in place of an
  // answer.
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{7}));
  users->CheckFirendRelation(5, nullptr);  // no callback: nothing to call
}

TEST_F(ChatUsersTest, NotifyUsersInfoServesTheWaitingCallbacksInOrderOnce) {
  std::vector<std::string> calls;
  auto note = [&](const char* tag) {
    // The tag is captured by copy because it is a parameter of the outer lambda and gone once that
    // returns; `calls` lives as long as the test.
    return [&calls, tag](const Ref<IMUserEntity>& user) { calls.push_back(tag + std::to_string(user->IMUserID)); };
  };
  users->callbackList[5] = {note("a"), note("b")};
  users->callbackList[6] = {note("c")};
  auto list = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  // Nobody waits for user 8, who must be passed over without leaving an entry in callbackList.
  list->Add(UserOf(8));
  list->Add(UserOf(5));
  users->NotifyUsersInfo(list);
  // The first pass removed the entry for 5, so the repeat adds no calls.
  users->NotifyUsersInfo(list);
  users->NotifyUsersInfo(nullptr);

  EXPECT_EQ(calls, (std::vector<std::string>{"a5", "b5"}));
  // What remains is the entry for 6, who was in no notice and goes on waiting.
  EXPECT_EQ(users->callbackList.size(), 1u);
  EXPECT_EQ(users->callbackList.count(6), 1u);
}

TEST_F(ChatUsersTest, RequestAddAndRemoveFriendSendTheIdsAndCallBackOnSuccess) {
  // Stored as a friend, so the removal has a relation to take back.
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{}");
  world->AnswerWith<impb::IMFriendApplyReq>(impb::IMFriendApplyRep());
  world->AnswerWith<impb::IMFriendDeleteReq>(impb::IMFriendDeleteRep());
  std::vector<std::string> done;
  users->RequestAddFriend(9, [&] { done.push_back("add"); });
  users->RequestRemoveFriend(Ids({5}), [&] { done.push_back("remove"); });
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyReq>() && world->Roundtrip<impb::IMFriendDeleteReq>());

  // Both callbacks wait for their replies, and each runs once.
  EXPECT_EQ(done, (std::vector<std::string>{"add", "remove"}));
  EXPECT_EQ(world->Requests<impb::IMFriendApplyReq>()[0].imuserid(), 9);
  const auto removed = world->Requests<impb::IMFriendDeleteReq>()[0];
  EXPECT_EQ(std::vector<int64_t>(removed.friendimid().begin(), removed.friendimid().end()), (std::vector<int64_t>{5}));
  EXPECT_FALSE(Stored(5)->isFriend());
  EXPECT_EQ(world->EventTypes(), (std::vector<int32_t>{static_cast<int32_t>(IMEventType::EventRemoveFriend)}))
      << "the friend list itself changes when the chat client handles this event";
}

}  // namespace chat_users_test
