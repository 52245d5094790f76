// The user controller against a real loopback game server and a real
// store: the cache and the pending list, the periodic fetch, the merge of
// fetched users and friend lists, and the friend pushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "im/core/im_application_ctrl.h"
#include "im/core/im_event_manager.h"
#include "im/tests/users/users_world.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

using IMUserCtrlTest = UsersWorldTest;

// The two iterators do not convert to int64_t, so the braces choose the range constructor. Order
// and duplicates are kept, which the {7, 8, 8} check relies on.
std::vector<int64_t> RequestedIds(const impb::IMGetUserReq& request) {
  return {request.imuseridlist().begin(), request.imuseridlist().end()};
}

TEST_F(IMUserCtrlTest, GetUserEntityQueuesOnceAndUpdateIMUserEntityEveryTime) {
  // StoreUser goes past the controller's cache, so the first lookup of 5 has to load it from the
  // store and the second has to return that same object.
  Ref<IMUserEntity> stored = StoreUser(5, 0, "{}");
  Ref<IMUserEntity> first = IMUserCtrl::GetUserEntity(5, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(IMUserCtrl::GetUserEntity(5, true), first) << "the cache hands out the one object";

  // An unknown id asked for twice with the flag set is queued once, and with the flag false (9)
  // not at all. UpdateIMUserEntity does not look for duplicates, so 8 is queued twice.
  EXPECT_EQ(IMUserCtrl::GetUserEntity(7, true), nullptr);
  EXPECT_EQ(IMUserCtrl::GetUserEntity(7, true), nullptr);
  EXPECT_EQ(IMUserCtrl::GetUserEntity(9, false), nullptr);
  IMUserCtrl::UpdateIMUserEntity(8);
  IMUserCtrl::UpdateIMUserEntity(8);
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{7, 8, 8}));

  // The pending ids go out as they are: the duplicate 8 is not removed on the way to the server
  // either.
  IMUserCtrl::Update();
  ASSERT_TRUE(world->WaitRequests<impb::IMGetUserReq>(1));
  EXPECT_EQ(RequestedIds(world->Requests<impb::IMGetUserReq>()[0]), (std::vector<int64_t>{7, 8, 8}));
}

TEST_F(IMUserCtrlTest, UpdateSendsOneRequestWithEveryPendingIdFromTheMainThread) {
  // Nothing pending: nothing goes out.
  const size_t handlers = world->server->IM().CallCount();
  // The frames stepped after this call give a request the chance to go out, so an unchanged call
  // count shows that an empty pending list sends nothing.
  IMUserCtrl::Update();
  world->Step(8);
  EXPECT_EQ(world->server->IM().CallCount(), handlers);

  impb::IMGetUserRep rep;
  for (int64_t id : {1, 2, 3}) *rep.add_imuserlist() = WireUser(id, "{\"n\":1}");
  world->AnswerWith<impb::IMGetUserReq>(rep);
  for (int64_t id : {1, 2, 3}) IMUserCtrl::GetUserEntity(id, true);

  // Update is called away from the main thread here. The join ensures it has finished before the
  // pending list and the call count are read.
  std::thread chatThread([] { IMUserCtrl::Update(); });
  chatThread.join();
  // The pending list is emptied when Update takes the ids, not when the request is sent, so a
  // second Update in between would not send them again.
  EXPECT_TRUE(IMUserCtrl::PendingIdsForTests().empty());
  // Posted, not sent: only a main-thread frame sends it.
  EXPECT_EQ(world->server->IM().CallCount(), handlers);

  ASSERT_TRUE(world->Roundtrip<impb::IMGetUserReq>());
  // A few more frames after the reply would reveal a second request for the same ids.
  world->Step(4);
  ASSERT_EQ(world->Requests<impb::IMGetUserReq>().size(), 1u);
  EXPECT_EQ(RequestedIds(world->Requests<impb::IMGetUserReq>()[0]), (std::vector<int64_t>{1, 2, 3}));
  for (int64_t id : {1, 2, 3}) {
    EXPECT_TRUE(IMUserCtrl::IsCachedForTests(id)) << id;
    ASSERT_NE(Stored(id), nullptr) << id;
  }
}

TEST_F(IMUserCtrlTest, AFetchUpdatesTheProfileAndKeepsAFriendAFriend) {
  // The wire user built below sets neither relation nor flag. Both are given non-default values
  // here so that a fetch replacing the whole row would be noticed.
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{\"old\":1}", 3);
  Ref<IMUserEntity> held = IMUserCtrl::GetUserEntity(5, false);
  impb::IMGetUserRep rep;
  *rep.add_imuserlist() = WireUser(5, "{\"new\":1}", 900);
  *rep.add_imuserlist() = WireUser(6, "{\"six\":1}");
  world->AnswerWith<impb::IMGetUserReq>(rep);

  DBEntityList<IMUserEntity> got;
  IMUserCtrl::RequestGetUsers(Ids({5, 6}), [&](const DBEntityList<IMUserEntity>& users) { got = users; });
  ASSERT_TRUE(world->Roundtrip<impb::IMGetUserReq>());

  EXPECT_EQ(UserIdsOf(got), (std::vector<int64_t>{5, 6}));
  // Comparing pointers shows that the cached object is updated in place and not swapped for a new
  // one.
  EXPECT_EQ((*got)[0], held) << "holders of the cached user see the fetch";
  Ref<IMUserEntity> five = Stored(5);
  EXPECT_EQ(five->relation, IMUserEntity::RELATION_FRIEND);
  EXPECT_EQ(five->flag, 3);
  // StoreUser had set the game user id to 5 + 1000 = 1005, so 900 can come from the reply alone.
  EXPECT_EQ(five->GameUserID, 900);
  EXPECT_EQ(five->GameUserInfo, "{\"new\":1}");
  EXPECT_EQ(Stored(6)->relation, IMUserEntity::RELATION_NONE);
  EXPECT_EQ(UserIdsOf(IMUserCtrl::GetAllFriends()), (std::vector<int64_t>{5}));
}

// The cases share one store and their order matters: the first must leave user 2 as the sole
// friend, and the second builds on that to reach {1, 2, 3}.
TEST_F(IMUserCtrlTest, FriendListMergesIntoKnownUsersAndStoresNewOnes) {
  StoreUser(1, IMUserEntity::RELATION_NONE, "{\"mine\":1}");
  StoreUser(2, IMUserEntity::RELATION_FRIEND, "{\"two\":1}");
  struct Case {
    const char* name;
    std::vector<impb::IMUser> listed;
    bool called;
    std::vector<int64_t> friends;  // sorted
  };
  // A reply without users does not run the callback and does not unfriend user 2. In the second
  // case 2 is not listed either and still stays a friend, so the merge adds friends but removes
  // none.
  const std::vector<Case> cases = {
      {"absent list", {}, false, {2}},
      {"known and unknown", {WireUser(1, "{\"server\":1}"), WireUser(3, "{\"three\":1}")}, true, {1, 2, 3}},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    impb::IMFriendListRep rep;
    for (const auto& u : c.listed) *rep.add_userlist() = u;
    world->AnswerWith<impb::IMFriendListReq>(rep);
    int calls = 0;
    DBEntityList<IMUserEntity> got;
    IMUserCtrl::RequestFriendList([&](const DBEntityList<IMUserEntity>& users) {
      ++calls;
      got = users;
    });
    ASSERT_TRUE(world->Roundtrip<impb::IMFriendListReq>(++sent));
    EXPECT_EQ(calls, c.called ? 1 : 0);
    std::vector<int64_t> friends = UserIdsOf(IMUserCtrl::GetAllFriends());
    // Sorted so that the check does not depend on the order in which GetAllFriends returns users.
    std::sort(friends.begin(), friends.end());
    EXPECT_EQ(friends, c.friends);
    if (c.called) {
      // The callback gets the listed users, not all friends, so 2 is missing here.
      EXPECT_EQ(UserIdsOf(got), (std::vector<int64_t>{1, 3}));
    }
  }
  // The friend list changes the relation of a known user and leaves its text alone, whereas
  // RequestGetUsers replaces the text.
  EXPECT_EQ(Stored(1)->GameUserInfo, "{\"mine\":1}") << "a known user keeps its profile text";
  EXPECT_EQ(Stored(3)->GameUserInfo, "{\"three\":1}");
  EXPECT_TRUE(IMUserCtrl::GetUserEntity(1, false)->isFriend());
}

TEST_F(IMUserCtrlTest, AnsweredFriendRequestPushes) {
  struct Case {
    const char* name;
    bool stored;
    impb::ApplyType answer;
    bool friendAfter;
    std::vector<int32_t> events;
    bool applicationKept;
  };
  const std::vector<Case> cases = {
      {"accept, unknown user", false, impb::ApplyType_Apply, false, {}, true},
      {"accept, known user", true, impb::ApplyType_Apply, true, {402}, false},
      {"refuse, known user", true, impb::ApplyType_Refuse, false, {}, false},
  };
  int64_t id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One number serves as user id and application id and moves on for each case (41, 42, 43), so
    // no case sees rows left by an earlier one.
    ++id;
    if (c.stored) StoreUser(id, 0, "{}");
    auto application = CommonLang::New<ApplicationEntity>();
    application->applicationId = id;
    application->SetAddFriendApplyUserId(id);
    IMApplicationCtrl::AddApplication(application);
    // The application is put both in the store and in the recording client, because the client
    // hook answers GetApplication from its own map.
    client->applications[id] = application;
    // The client lives through all the cases, so its record of added friends has to be emptied for
    // each.
    client->addedFriends.clear();

    impb::IMFriendApplyResultS2C push;
    push.set_selfimid(id);
    push.set_applytype(c.answer);
    ASSERT_TRUE(world->PushAndDispatch(push));

    EXPECT_EQ(world->EventTypes(), c.events);
    EXPECT_EQ(client->addedFriends, c.friendAfter ? std::vector<int64_t>{id} : std::vector<int64_t>{});
    Ref<IMUserEntity> user = Stored(id);
    // An acceptance from an unknown user does not create that user. Its application then stays
    // stored, while for a known user both answers delete it.
    EXPECT_EQ(user != nullptr, c.stored);
    if (user) {
      EXPECT_EQ(user->isFriend(), c.friendAfter);
    }
    EXPECT_EQ(IMApplicationCtrl::GetApplication(id) != nullptr, c.applicationKept);
  }
}

TEST_F(IMUserCtrlTest, RemovingAFriendByRequestOrByPushRaisesRemoveFriend) {
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{}");
  StoreUser(6, IMUserEntity::RELATION_FRIEND, "{}");
  // The reply is empty, so the ids to unfriend have to come from the request itself.
  world->AnswerWith<impb::IMFriendDeleteReq>(impb::IMFriendDeleteRep());

  bool done = false;
  IMUserCtrl::RequestRemoveFriend(Ids({5, 77}), [&] { done = true; });
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendDeleteReq>());
  EXPECT_TRUE(done);
  // Plain auto copies the repeated field, so it does not depend on how long the list of recorded
  // requests lives.
  const auto sent = world->Requests<impb::IMFriendDeleteReq>()[0].friendimid();
  EXPECT_EQ(std::vector<int64_t>(sent.begin(), sent.end()), (std::vector<int64_t>{5, 77}));
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{77})) << "an unknown one is fetched later";

  impb::IMFriendDeleteNoticeS2C push;
  push.set_imuserid(6);
  ASSERT_TRUE(world->PushAndDispatch(push));
  push.set_imuserid(78);  // not stored: nothing
  ASSERT_TRUE(world->PushAndDispatch(push));

  std::vector<int64_t> removed;
  for (const auto& e : world->Events()) {
    // The type is asserted first because the cast on the next line does not check it.
    ASSERT_EQ(e->eventType, IMEventType::EventRemoveFriend);
    removed.push_back(std::static_pointer_cast<IMEventInfo::EventRemoveFriend>(e)->userEntity->IMUserID);
  }
  EXPECT_EQ(removed, (std::vector<int64_t>{5, 6}));
  // The row itself survives the removal; what changes is the relation.
  EXPECT_FALSE(Stored(5)->isFriend());
  EXPECT_FALSE(Stored(6)->isFriend());
  // With no friends left the result is a null list, not an empty one, so callers have to test it
  // before iterating.
  EXPECT_EQ(IMUserCtrl::GetAllFriends(), nullptr);
}

TEST_F(IMUserCtrlTest, SearchHandsOnTheFoundUserAndAddFriendStoresNothing) {
  // The answer depends on the request: game user id 1007 is what WireUser gives user 7 (7 + 1000).
  // Any other id gets a reply without a user, which reaches the callback as null.
  world->Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& request) {
    impb::IMSearchFriendRep rep;
    if (request.userid() == 1007) *rep.mutable_imuser() = WireUser(7, "{}");
    return Reply(rep);
  });
  struct Case {
    int64_t gameUserId;
    int64_t found;  // 0: none
  };
  size_t sent = 0;
  for (const Case& c : std::vector<Case>{{1007, 7}, {1008, 0}}) {
    SCOPED_TRACE(c.gameUserId);
    int calls = 0;
    // Starting at -1 keeps a callback that did not run apart from one that was handed null, which
    // sets 0.
    int64_t found = -1;
    IMUserCtrl::RequestSearchFriend(c.gameUserId, [&](const impb::IMUser* user) {
      ++calls;
      found = user ? user->imuserid() : 0;
    });
    ASSERT_TRUE(world->Roundtrip<impb::IMSearchFriendReq>(++sent));
    EXPECT_EQ(world->Requests<impb::IMSearchFriendReq>().back().userid(), c.gameUserId);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(found, c.found);
  }
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{7})) << "the found user is fetched later";

  world->AnswerWith<impb::IMFriendApplyReq>(impb::IMFriendApplyRep());
  bool done = false;
  IMUserCtrl::RequestAddFriend(7, [&] { done = true; });
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyReq>());
  EXPECT_EQ(world->Requests<impb::IMFriendApplyReq>()[0].imuserid(), 7);
  EXPECT_TRUE(done);
  // Neither the search nor the friend request writes a user, so the store is still empty and
  // GetAllUsers returns null.
  EXPECT_EQ(IMUserCtrl::GetAllUsers(), nullptr) << "the friendship starts when the other side accepts";
}

TEST_F(IMUserCtrlTest, LocalLookupsAndProfileUpdates) {
  // An empty id list answers at once with no list and sends nothing.
  const size_t handlers = world->server->IM().CallCount();
  // A null list and an empty list are separate inputs and must behave alike.
  for (const DBIdList& ids : {DBIdList(), Ids({})}) {
    int calls = 0;
    IMUserCtrl::GetUserEntitys(ids, [&](const DBEntityList<IMUserEntity>& users) {
      ++calls;
      EXPECT_EQ(users, nullptr);
    });
    // No frame is stepped before this check, so the callback must have run inside the call.
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(world->server->IM().CallCount(), handlers);

  // Uncached: loaded into the cache, the text not applied.
  StoreUser(5, 0, "{\"a\":1}");
  // The same call is made twice on purpose. The first finds 5 uncached and only loads it, dropping
  // the text; the second finds it cached and writes the text to the store.
  IMUserCtrl::UpdateGameUserInfo(5, Str("{\"b\":1}"));
  EXPECT_TRUE(IMUserCtrl::IsCachedForTests(5));
  EXPECT_EQ(Stored(5)->GameUserInfo, "{\"a\":1}");
  // Cached: applied and written.
  IMUserCtrl::UpdateGameUserInfo(5, Str("{\"b\":1}"));
  EXPECT_EQ(Stored(5)->GameUserInfo, "{\"b\":1}");
  // A message without a profile keeps the known one.
  IMUserCtrl::UpdateGameUserInfo(5, Str(""));
  // A default Str and an empty one both count as no profile and must not wipe the stored text.
  IMUserCtrl::UpdateGameUserInfo(5, Str());
  EXPECT_EQ(Stored(5)->GameUserInfo, "{\"b\":1}");
  // Unknown: queued.
  IMUserCtrl::UpdateGameUserInfo(9, Str("{}"));
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{9}));
  // StoreUser derives the game user id as 5 + 1000.
  EXPECT_EQ(IMUserCtrl::GetUserEntityByGameUserId(1005)->IMUserID, 5);
}

TEST_F(IMUserCtrlTest, ClearForNewUserEmptiesTheCacheAndThePendingWork) {
  const size_t handlers = world->server->IM().CallCount();
  StoreUser(5, 0, "{}");
  Ref<IMUserEntity> before = IMUserCtrl::GetUserEntity(5, false);
  // Pending work is left in two stages: 8 has been taken by Update and waits for a frame, while 9
  // is still in the pending list. The clear has to drop both.
  IMUserCtrl::GetUserEntity(8, true);
  IMUserCtrl::Update();  // taken, not sent yet
  IMUserCtrl::GetUserEntity(9, true);

  IMUserCtrl::ClearForNewUser();
  EXPECT_FALSE(IMUserCtrl::IsCachedForTests(5));
  EXPECT_TRUE(IMUserCtrl::PendingIdsForTests().empty());
  Ref<IMUserEntity> after = IMUserCtrl::GetUserEntity(5, false);
  ASSERT_NE(after, nullptr);
  // The old object is still held by before, so its address cannot be reused and a different
  // pointer does prove a new load.
  EXPECT_NE(after, before) << "read again from the store";
  // These are the frames in which the posted fetch for 8 would go out if the clear had left it in
  // place.
  world->Step(8);
  EXPECT_EQ(world->server->IM().CallCount(), handlers) << "the old user's fetch is dropped";
}

TEST_F(IMUserCtrlTest, WhileTheStoreIsClosedRepliesAndPushesChangeNothing) {
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{}");
  // User 5 must be cached before the store is closed, as later lookups can be answered from the
  // cache alone.
  Ref<IMUserEntity> cached = IMUserCtrl::GetUserEntity(5, false);
  impb::IMFriendListRep friends;
  *friends.add_userlist() = WireUser(6, "{}");
  world->AnswerWith<impb::IMFriendListReq>(friends);
  db->Clear();

  int calls = 0;
  IMUserCtrl::RequestFriendList([&](const DBEntityList<IMUserEntity>&) { ++calls; });
  // The round trip itself succeeds, so it is the handling of the reply that stops at the closed
  // store and leaves the callback uncalled.
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendListReq>());
  impb::IMFriendDeleteNoticeS2C removed;
  removed.set_imuserid(5);
  impb::IMFriendApplyResultS2C accepted;
  accepted.set_selfimid(5);
  accepted.set_applytype(impb::ApplyType_Apply);
  impb::IMFriendApplyS2C applied;
  applied.set_applyimid(12);
  applied.set_requestimuserid(7);
  // The three pushes have different message types, so they are held through their common base
  // class to share one loop.
  for (const google::protobuf::Message* push :
       std::vector<const google::protobuf::Message*>{&removed, &accepted, &applied})
    ASSERT_TRUE(world->PushAndDispatch(*push));

  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(world->Events().empty());
  EXPECT_TRUE(client->addedFriends.empty());
  EXPECT_EQ(IMUserCtrl::GetUserEntity(5, false), cached) << "the cache answers without the store";
  // The delete push named user 5, so this shows that the cached object was not changed ahead of a
  // store write that could not happen.
  EXPECT_TRUE(cached->isFriend());
  // User 6 was in the friend list reply. The throw shows that it did not get into the cache and
  // that an uncached lookup needs an open store.
  EXPECT_THROW(IMUserCtrl::GetUserEntity(6, false), DBException);
}

}  // namespace
