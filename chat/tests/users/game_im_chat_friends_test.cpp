// GameIMChat's friend and application operations against a real loopback
// server and a real store: look-ups by game and chat user id, the friend
// requests they lead to, the floating tips, and error replies.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chat/tests/users/chat_users_world.h"

using CommonLang::Ref;

namespace game_im_chat_friends_test {

using GameIMChatFriendsTest = ChatUsersWorldTest;

constexpr int64_t kNobody = 4242;  // a user the server does not know

// Copies the ids into a vector in wire order, so EXPECT_EQ checks order and duplicates as well as
// membership.
std::vector<int64_t> IdsOf(const google::protobuf::RepeatedField<int64_t>& ids) {
  return {ids.begin(), ids.end()};
}

TEST_F(GameIMChatFriendsTest, GetAllApplicationFetchesTheApplicantsInListOrder) {
  std::unique_ptr<GameIMChat> chat = MakeChat();
  bool called = false;
  // Starts as a non-null empty list, so the nullptr expected below can only come from the
  // callback. With no applications the callback runs inside the call itself, before any network
  // step, and is handed null rather than an empty list.
  DBEntityList<IMUserEntity> got = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  chat->GetAllApplication([&](const DBEntityList<IMUserEntity>& list) {
    called = true;
    got = list;
  });
  EXPECT_TRUE(called) << "no list: at once";
  EXPECT_EQ(got, nullptr);

  impb::IMGetUserRep rep;
  *rep.add_imuserlist() = WireUser(13, "{}");
  *rep.add_imuserlist() = WireUser(12, "{}");
  world->AnswerWith<impb::IMGetUserReq>(rep);
  // Application 12 is appended before 13, yet the request below must ask for 13 first. List order
  // is therefore not append order here: the later application stands ahead.
  applications->AppendNewApplication(IMApplicationCtrl::MakeApplication(Apply(12, 12)));
  applications->AppendNewApplication(IMApplicationCtrl::MakeApplication(Apply(13, 13)));
  std::vector<int64_t> fetched;
  chat->GetAllApplication([&](const DBEntityList<IMUserEntity>& list) { fetched = UserIdsOf(list); });
  // The second callback runs only once the reply has arrived, so both the recorded request and
  // `fetched` are read after this round trip.
  ASSERT_TRUE(world->Roundtrip<impb::IMGetUserReq>());

  EXPECT_EQ(IdsOf(world->Requests<impb::IMGetUserReq>()[0].imuseridlist()),
            (std::vector<int64_t>{13, 12}));
  EXPECT_EQ(fetched, (std::vector<int64_t>{13, 12}));
  EXPECT_EQ(chat->GetAllFriend(), users->friendList);
}

// The server as the look-ups see it: game user id 1000 + n is chat user n,
// n's friend state is whether n is even, and kNobody is unknown either way.
class GameIMChatLookupTest : public GameIMChatFriendsTest {
 protected:
  void SetUp() override {
    GameIMChatFriendsTest::SetUp();
    world->Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& req) {
      impb::IMSearchFriendRep rep;
      // An unknown user still gets a successful reply, only with imuser left unset, so the client
      // has to notice the missing field rather than an error. Game id 1006 yields chat user 6,
      // while 5242 (4242 + 1000) yields nobody.
      if (req.userid() != kNobody + 1000) *rep.mutable_imuser() = Known(req.userid() - 1000);
      return Reply(rep);
    });
    world->Answer<impb::IMGetUserReq>([](const impb::IMGetUserReq& req) {
      impb::IMGetUserRep rep;
      // Unknown ids are left out of the reply, so asking for 4242 alone returns a successful but
      // empty list.
      for (int64_t id : req.imuseridlist())
        if (id != kNobody) *rep.add_imuserlist() = Known(id);
      return Reply(rep);
    });
    // Applying and deleting succeed with empty replies. The tip and callback that follow can draw
    // only on the earlier look-up and on the success itself.
    world->AnswerWith<impb::IMFriendApplyReq>(impb::IMFriendApplyRep());
    world->AnswerWith<impb::IMFriendDeleteReq>(impb::IMFriendDeleteRep());
  }
  static impb::IMUser Known(int64_t id) {
    impb::IMUser user = WireUser(id, "{}");
    // Parity decides the state: users 6 and 8 are friends, 5 and 7 are not.
    user.set_friendstate(id % 2 == 0);
    return user;
  }
  // Waits until the look-up and the request it leads to (if any) are
  // answered.
  bool Answered(size_t requestsBefore, size_t expected) {
    return world->StepUntil([&] { return world->loopback.Received().size() >= requestsBefore + expected; }) &&
           world->Settle();
  }
};

TEST_F(GameIMChatLookupTest, ChecksAnswerTheServersFriendStateOfAFoundUserOnly) {
  struct Case {
    const char* name;
    std::function<void(std::function<void(bool)>)> check;
    std::vector<bool> answers;
  };
  // An unknown user expects an empty list of answers, which is different from {false}: the
  // callback must not run at all, so a caller can't mistake "not found" for "not a friend".
  const std::vector<Case> cases = {
      {"by game id, friend", [](auto cb) { GameIMChat::CheckFriendByGameUserId(1006, cb); }, {true}},
      {"by game id, other", [](auto cb) { GameIMChat::CheckFriendByGameUserId(1005, cb); }, {false}},
      {"by game id, unknown", [](auto cb) { GameIMChat::CheckFriendByGameUserId(kNobody + 1000, cb); }, {}},
      {"by chat id, friend", [](auto cb) { GameIMChat::CheckFriendByImUserId(8, cb); }, {true}},
      {"by chat id, other", [](auto cb) { GameIMChat::CheckFriendByImUserId(7, cb); }, {false}},
      {"by chat id, unknown", [](auto cb) { GameIMChat::CheckFriendByImUserId(kNobody, cb); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = world->loopback.Received().size();
    // Collecting every answer, instead of keeping the last, makes a callback that runs twice fail
    // as surely as one that never runs.
    std::vector<bool> answers;
    c.check([&](bool state) { answers.push_back(state); });
    ASSERT_TRUE(Answered(before, 1));
    EXPECT_EQ(answers, c.answers);
  }
  // The requests are gathered by type, searches first and then gets, not by time of arrival. This
  // matches the expected sequence because the cases run all game id checks before the chat id
  // checks. The full comparison also shows that each check sent one look-up.
  std::vector<std::string> sent;
  for (const auto& req : world->Requests<impb::IMSearchFriendReq>()) sent.push_back("search " + std::to_string(req.userid()));
  for (const auto& req : world->Requests<impb::IMGetUserReq>())
    for (int64_t id : req.imuseridlist()) sent.push_back("get " + std::to_string(id));
  EXPECT_EQ(sent, (std::vector<std::string>{"search 1006", "search 1005", "search 5242", "get 8", "get 7", "get 4242"}));
  EXPECT_TRUE(tips->shown.empty());
}

// Adding and removing by either id: the found user's chat id goes into
// the friend request, the tip is shown and the callback runs; a user the
// server does not know leads to nothing further.
TEST_F(GameIMChatLookupTest, AddAndRemoveActOnTheFoundUserAndShowTheirTip) {
  struct Case {
    const char* name;
    std::function<void(std::function<void()>)> call;
    const char* lookup;  // "search <game id>" or "get <chat id>"
    std::vector<int64_t> applied;
    std::vector<int64_t> removed;
    std::vector<RecordingFloatText::Shown> tips;
  };
  const RecordingFloatText::Shown applySent{940310011, 0.25f, "Warning"};
  const RecordingFloatText::Shown friendRemoved{940310021, 0.25f, "Warning"};
  // The add cases use users 5 and 7, whom the server reports as non-friends, and the remove cases
  // use friends 6 and 8. `applied` and `removed` hold chat ids even when the call took a game id:
  // adding 1005 must apply to 5.
  const std::vector<Case> cases = {
      {"add by game id", [](auto cb) { GameIMChat::AppendFriendByGameUserId(1005, cb); }, "search 1005", {5}, {},
       {applySent}},
      {"add by chat id", [](auto cb) { GameIMChat::AppendFriendByImUserId(7, cb); }, "get 7", {7}, {}, {applySent}},
      {"remove by game id", [](auto cb) { GameIMChat::DeleteFriendByGameUserId(1006, cb); }, "search 1006", {}, {6},
       {friendRemoved}},
      {"remove by chat id", [](auto cb) { GameIMChat::DeleteFriendByImUserId(8, cb); }, "get 8", {}, {8},
       {friendRemoved}},
      {"add unknown", [](auto cb) { GameIMChat::AppendFriendByGameUserId(kNobody + 1000, cb); }, "search 5242", {}, {},
       {}},
      {"remove unknown", [](auto cb) { GameIMChat::DeleteFriendByImUserId(kNobody, cb); }, "get 4242", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = world->loopback.Received().size();
    // The recorded requests pile up over the whole loop, so these sizes mark where the current
    // case begins. By "remove by game id" one search (1005) is already recorded, so reading starts
    // at index 1 and finds only 1006.
    const size_t searches = world->Requests<impb::IMSearchFriendReq>().size();
    const size_t gets = world->Requests<impb::IMGetUserReq>().size();
    const size_t applies = world->Requests<impb::IMFriendApplyReq>().size();
    const size_t deletes = world->Requests<impb::IMFriendDeleteReq>().size();
    // The recorder keeps tips from earlier cases too, so it is emptied before each call to let the
    // whole list be compared below.
    tips->shown.clear();
    int called = 0;
    c.call([&] { ++called; });
    // An expected tip doubles as the sign that the user is found: then two requests are due, the
    // look-up and the apply or delete. For an unknown user only the look-up is.
    ASSERT_TRUE(Answered(before, c.tips.empty() ? 1 : 2));

    const auto searched = world->Requests<impb::IMSearchFriendReq>();
    const auto got = world->Requests<impb::IMGetUserReq>();
    std::vector<std::string> lookups;
    for (size_t i = searches; i < searched.size(); ++i) lookups.push_back("search " + std::to_string(searched[i].userid()));
    for (size_t i = gets; i < got.size(); ++i)
      for (int64_t id : got[i].imuseridlist()) lookups.push_back("get " + std::to_string(id));
    EXPECT_EQ(lookups, (std::vector<std::string>{c.lookup}));
    std::vector<int64_t> applied;
    const auto applyRequests = world->Requests<impb::IMFriendApplyReq>();
    for (size_t i = applies; i < applyRequests.size(); ++i) applied.push_back(applyRequests[i].imuserid());
    EXPECT_EQ(applied, c.applied);
    std::vector<int64_t> removed;
    const auto deleteRequests = world->Requests<impb::IMFriendDeleteReq>();
    // One delete request can carry several ids, so they are flattened; an extra id inside a single
    // request would show up as well.
    for (size_t i = deletes; i < deleteRequests.size(); ++i)
      for (int64_t id : deleteRequests[i].friendimid()) removed.push_back(id);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(tips->shown, c.tips);
    // The callback must run exactly once where a tip is shown and not at all for an unknown user.
    EXPECT_EQ(called, c.tips.empty() ? 0 : 1);
  }
}

// Every request of the friend and application operations, answered with
// an error: the code reaches the error hook and nothing else follows (no
// callback, tip, list or store change, event or further request).
TEST_F(GameIMChatFriendsTest, ErrorRepliesReachTheErrorHookAndNothingElse) {
  // The stored text says "old" while the failed reply below carries "new" for the same user, so
  // applying that reply by mistake would show in the final check of GameUserInfo.
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{\"old\":1}");
  users->AddFriend(IMUserCtrl::GetUserEntity(5, false));
  Ref<ApplicationEntity> stored = StoreApplication(12, 5);
  // The "applicants" request depends on this entry: with an empty list GetAllApplication answers
  // at once without asking the server, which would raise `called` and produce no error to wait
  // for.
  applications->AppendNewApplication(stored);
  std::unique_ptr<GameIMChat> chat = MakeChat();

  // The failed replies carry usable data on purpose. An empty failed reply could not show whether
  // the client ignored the contents or merely found none.
  impb::IMGetUserRep getUsers;
  *getUsers.add_imuserlist() = WireUser(5, "{\"new\":1}");
  world->AnswerWith<impb::IMGetUserReq>(Failed(getUsers));
  // User 6 appears in this reply alone, so finding 6 in the store or the friend list would mean
  // the failed friend list was applied.
  impb::IMFriendListRep friends;
  *friends.add_userlist() = WireUser(6, "{}");
  world->AnswerWith<impb::IMFriendListReq>(Failed(friends));
  impb::IMSearchFriendRep search;
  *search.mutable_imuser() = WireUser(5, "{}");
  world->AnswerWith<impb::IMSearchFriendReq>(Failed(search));
  world->AnswerWith<impb::IMFriendApplyReq>(Failed(impb::IMFriendApplyRep()));
  world->AnswerWith<impb::IMFriendDeleteReq>(Failed(impb::IMFriendDeleteRep()));
  world->AnswerWith<impb::IMFriendApplyOperateReq>(Failed(impb::IMFriendApplyOperateRep()));

  int called = 0;
  // Taking any arguments lets one counter stand in for callbacks of different signatures, so a
  // single zero at the end covers them all.
  auto count = [&](auto&&...) { ++called; };
  const DBEntityList<ApplicationEntity> answered = ListOf({stored});
  const std::vector<std::pair<std::string, std::function<void()>>> requests = {
      {"friend list", [&] { users->RequestAllFriends(); }},
      {"get users", [&] { users->GetIMUsers(Ids({5}), count); }},
      {"get user", [&] { users->GetIMUser(5, count); }},
      {"add friend", [&] { users->RequestAddFriend(9, count); }},
      {"remove friend", [&] { users->RequestRemoveFriend(Ids({5}), count); }},
      {"accept", [&] { chat->RequestApplyApplication(answered, count); }},
      {"refuse", [&] { chat->RequestRefuseApplication(answered, count); }},
      {"applicants", [&] { chat->GetAllApplication(count); }},
      {"check by game id", [&] { GameIMChat::CheckFriendByGameUserId(1005, count); }},
      {"check by chat id", [&] { GameIMChat::CheckFriendByImUserId(5, count); }},
      {"add by game id", [&] { GameIMChat::AppendFriendByGameUserId(1005, count); }},
      {"add by chat id", [&] { GameIMChat::AppendFriendByImUserId(5, count); }},
      {"remove by game id", [&] { GameIMChat::DeleteFriendByGameUserId(1005, count); }},
      {"remove by chat id", [&] { GameIMChat::DeleteFriendByImUserId(5, count); }},
  };
  for (const auto& [name, send] : requests) {
    SCOPED_TRACE(name);
    // Requests go one at a time, each waiting for the error count to grow. This ties an error to
    // the request named in the trace.
    const size_t before = errors.size();
    send();
    ASSERT_TRUE(world->StepUntil([&] { return errors.size() > before; }));
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(errors.back(), kErr);
  }
  // Exactly one error is due for each request. A surplus reported for one entry would pass the
  // wait above but fail this total.
  EXPECT_EQ(errors.size(), requests.size());
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(tips->shown.empty());
  // Adding or removing by id takes a second request after a successful look-up. With 14 entries,
  // 14 requests received means that no failed look-up went on to it.
  EXPECT_EQ(world->loopback.Received().size(), requests.size()) << "no request follows a failed one";
  EXPECT_TRUE(world->Events().empty());
  // User 5 must outlast the failed removals, and the friend 6 offered by the failed list must not
  // have joined.
  EXPECT_EQ(UserIdsOf(users->friendList), (std::vector<int64_t>{5}));
  EXPECT_TRUE(Stored(5)->isFriend());
  EXPECT_EQ(Stored(5)->GameUserInfo, "{\"old\":1}");
  EXPECT_EQ(Stored(6), nullptr);
  // Application 12 was both accepted and refused above; as both failed, it must remain in the
  // store and in the list.
  EXPECT_NE(IMApplicationCtrl::GetApplication(12), nullptr);
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(0)), (std::vector<int64_t>{12}));
}

}  // namespace game_im_chat_friends_test
