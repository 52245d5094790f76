// The application controller against a real loopback game server and a
// real store: pushed and listed applications, answering them, and what an
// error reply of any user or application request leaves behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "im/core/im_application_ctrl.h"
#include "im/core/im_event_manager.h"
#include "im/tests/users/users_world.h"

using CommonLang::Ref;

namespace {

using IMApplicationCtrlTest = UsersWorldTest;

// The applicant id becomes the value GetAddFriendApplyUserId returns and the id that is queued for
// a later user fetch.
impb::IMFriendApplyS2C Apply(int64_t id, int64_t applicant, int64_t time) {
  impb::IMFriendApplyS2C apply;
  apply.set_applyimid(id);
  apply.set_requestimuserid(applicant);
  apply.set_requesttime(time);
  return apply;
}

// A null list gives an empty vector, so comparing with {} does not tell a missing list from an
// empty one.
std::vector<int64_t> StoredApplicationIds(const DBEntityList<ApplicationEntity>& list) {
  std::vector<int64_t> out;
  if (list)
    for (const auto& a : *list) out.push_back(a->applicationId);
  return out;
}

TEST_F(IMApplicationCtrlTest, APushedApplicationIsStoredOnceAndRaisedOnce) {
  // The second push carries the same application id 12. It must find the stored row and stop
  // there, which is why one event and one pending applicant are expected after two pushes.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(world->PushAndDispatch(Apply(12, 31, 5000)));
  ASSERT_TRUE(world->PushAndDispatch(Apply(0, 32, 5000)));  // no id: ignored

  const auto events = world->Events();
  ASSERT_EQ(events.size(), 1u);
  // This has to be an ASSERT placed before the cast below: static_pointer_cast checks nothing, so
  // a wrong event type would be read as an EventNewApplication.
  ASSERT_EQ(events[0]->eventType, IMEventType::EventFriendApplication);
  Ref<ApplicationEntity> raised = std::static_pointer_cast<IMEventInfo::EventNewApplication>(events[0])->applicationEntity;
  EXPECT_EQ(raised->applicationId, 12);

  Ref<ApplicationEntity> stored = IMApplicationCtrl::GetApplication(12);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->applicationType, ApplicationEntity::TYPE_ADD_FIREND);
  EXPECT_EQ(stored->applicationTime, 5000);
  EXPECT_EQ(stored->applicationOperate, ApplicationEntity::OPERATE_NONE);
  EXPECT_EQ(stored->GetAddFriendApplyUserId(), 31);
  EXPECT_EQ(StoredApplicationIds(IMApplicationCtrl::GetApplications(ApplicationEntity::TYPE_ADD_FIREND)),
            (std::vector<int64_t>{12}));
  // Applicant 32 is absent because a push with application id 0 is dropped whole. In a listed
  // reply the same kind of entry still queues its applicant, as the next test shows.
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{31})) << "the applicant is fetched later";
}

TEST_F(IMApplicationCtrlTest, TheListKeepsStoredOnesAddsNewOnesAndQueuesEveryApplicant) {
  // The stored application 13 differs from the listed one in two ways, its answer (refused) and
  // its time (100 against 999), so an overwrite by the reply would show in either field.
  auto kept = IMApplicationCtrl::MakeApplication(Apply(13, 33, 100));
  kept->applicationOperate = ApplicationEntity::OPERATE_REFUSE;
  IMApplicationCtrl::AddApplication(kept);
  IMApplicationCtrl::AddApplication(IMApplicationCtrl::MakeApplication(Apply(14, 34, 50)));  // not listed
  // The reply mixes the three kinds of entry: one without an id, one that is new (12) and one that
  // is already stored (13).
  impb::IMFriendApplyListRep rep;
  *rep.add_applyuserlist() = Apply(0, 30, 300);
  *rep.add_applyuserlist() = Apply(12, 32, 200);
  *rep.add_applyuserlist() = Apply(13, 33, 999);
  world->AnswerWith<impb::IMFriendApplyListReq>(rep);

  DBEntityList<ApplicationEntity> got;
  IMApplicationCtrl::RequestAllApplication([&](const DBEntityList<ApplicationEntity>& list) { got = list; });
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyListReq>());

  // The callback gets the listed applications in reply order. The entry with id 0 is left out, and
  // so is 14, which is stored but was not listed.
  EXPECT_EQ(StoredApplicationIds(got), (std::vector<int64_t>{12, 13}));
  EXPECT_EQ((*got)[1]->applicationOperate, ApplicationEntity::OPERATE_REFUSE) << "the stored one, unchanged";
  EXPECT_EQ((*got)[1]->applicationTime, 100);
  EXPECT_EQ(IMApplicationCtrl::GetApplication(12)->GetAddFriendApplyUserId(), 32);
  // An application missing from the server's list is not deleted from the store.
  EXPECT_NE(IMApplicationCtrl::GetApplication(14), nullptr);
  // Applicant 30 is queued although its application had no id. Applicant 34 is not, since making
  // and adding an application locally queues nobody.
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{30, 32, 33}));
  // Unlike a push, a new application that arrives through the list raises no event.
  EXPECT_TRUE(world->Events().empty());
}

TEST_F(IMApplicationCtrlTest, AnsweringSendsTheStoredIdsWithTheMappedAnswer) {
  // The time is set equal to the id, so the order {2, 1} expected at the end fits newest first as
  // well as highest id first.
  for (int64_t id : {1, 2}) IMApplicationCtrl::AddApplication(IMApplicationCtrl::MakeApplication(Apply(id, id + 30, id)));
  // Application 3 is built but not added to the store, so its id must be filtered out of the
  // request: given {1, 3, 2}, the server sees {1, 2}.
  auto unknown = IMApplicationCtrl::MakeApplication(Apply(3, 33, 3));
  world->AnswerWith<impb::IMFriendApplyOperateReq>(impb::IMFriendApplyOperateRep());
  struct Case {
    int32_t operate;
    std::vector<int64_t> given;
    impb::ApplyType sent;
    std::vector<int64_t> sentIds;
  };
  // An operate value of 7 goes out as a refusal, so a value other than OPERATE_APPLY does not turn
  // into an acceptance by accident.
  const std::vector<Case> cases = {
      {ApplicationEntity::OPERATE_APPLY, {1, 3, 2}, impb::ApplyType_Apply, {1, 2}},
      {ApplicationEntity::OPERATE_REFUSE, {2}, impb::ApplyType_Refuse, {2}},
      {7, {1}, impb::ApplyType_Refuse, {1}},
      {ApplicationEntity::OPERATE_APPLY, {3}, impb::ApplyType_Apply, {}},  // none stored: still sent
  };
  // Roundtrip is given the running total of requests, since the recorded ones pile up over the
  // cases. For the same reason the request of the current case is read with back().
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operate);
    auto list = CommonLang::New<CommonLang::List<Ref<ApplicationEntity>>>();
    // Id 3 cannot be looked up in the store, so the loose entity is passed in directly.
    for (int64_t id : c.given) list->Add(id == 3 ? unknown : IMApplicationCtrl::GetApplication(id));
    bool done = false;
    IMApplicationCtrl::RequestOperateAddFriendApplication(list, c.operate, [&] { done = true; });
    ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyOperateReq>(++sent));
    const impb::IMFriendApplyOperateReq request = world->Requests<impb::IMFriendApplyOperateReq>().back();
    EXPECT_EQ(request.applytype(), c.sent);
    EXPECT_EQ(std::vector<int64_t>(request.applyimid().begin(), request.applyimid().end()), c.sentIds);
    EXPECT_TRUE(done);
  }
  EXPECT_EQ(StoredApplicationIds(IMApplicationCtrl::GetApplications(ApplicationEntity::TYPE_ADD_FIREND)),
            (std::vector<int64_t>{2, 1}))
      << "answering changes nothing stored";
}

// Every request of the two controllers, answered with an error: the code
// reaches the error hook, and no handler, store change or event follows.
TEST_F(IMApplicationCtrlTest, ErrorRepliesReachTheErrorHookAndNothingElse) {
  StoreUser(5, IMUserEntity::RELATION_FRIEND, "{\"old\":1}");
  IMApplicationCtrl::AddApplication(IMApplicationCtrl::MakeApplication(Apply(12, 5, 1)));
  auto applications = CommonLang::New<CommonLang::List<Ref<ApplicationEntity>>>();
  applications->Add(IMApplicationCtrl::GetApplication(12));

  // The error replies for users, friends, search and applications also carry data. A handler that
  // ran in spite of the error would leave a trace: new text for user 5, user 6 stored, user 7 or
  // applicant 8 queued, application 13 stored.
  impb::IMGetUserRep users;
  users.set_err(impb::Verify_Token_Expired);
  *users.add_imuserlist() = WireUser(5, "{\"new\":1}");
  world->AnswerWith<impb::IMGetUserReq>(users);
  impb::IMFriendListRep friends;
  friends.set_err(impb::Verify_Token_Expired);
  *friends.add_userlist() = WireUser(6, "{}");
  world->AnswerWith<impb::IMFriendListReq>(friends);
  impb::IMSearchFriendRep search;
  search.set_err(impb::Verify_Token_Expired);
  *search.mutable_imuser() = WireUser(7, "{}");
  world->AnswerWith<impb::IMSearchFriendReq>(search);
  impb::IMFriendApplyListRep list;
  list.set_err(impb::Verify_Token_Expired);
  *list.add_applyuserlist() = Apply(13, 8, 1);
  world->AnswerWith<impb::IMFriendApplyListReq>(list);
  // The generic lambda takes the reply by value, so one helper serves three message types that
  // have nothing but the error set.
  auto failWith = [](auto rep) {
    rep.set_err(impb::Verify_Token_Expired);
    return rep;
  };
  world->AnswerWith<impb::IMFriendApplyReq>(failWith(impb::IMFriendApplyRep()));
  world->AnswerWith<impb::IMFriendDeleteReq>(failWith(impb::IMFriendDeleteRep()));
  world->AnswerWith<impb::IMFriendApplyOperateReq>(failWith(impb::IMFriendApplyOperateRep()));

  // One counter is shared by every callback below, and a single call from any of them fails the
  // test.
  int called = 0;
  const std::vector<std::pair<std::string, std::function<void()>>> requests = {
      {"get users", [&] { IMUserCtrl::RequestGetUsers(Ids({5}), [&](const auto&) { ++called; }); }},
      {"friend list", [&] { IMUserCtrl::RequestFriendList([&](const auto&) { ++called; }); }},
      {"search", [&] { IMUserCtrl::RequestSearchFriend(1007, [&](const impb::IMUser*) { ++called; }); }},
      {"add friend", [&] { IMUserCtrl::RequestAddFriend(9, [&] { ++called; }); }},
      {"remove friend", [&] { IMUserCtrl::RequestRemoveFriend(Ids({5}), [&] { ++called; }); }},
      {"all applications", [&] { IMApplicationCtrl::RequestAllApplication([&](const auto&) { ++called; }); }},
      {"answer", [&] { IMApplicationCtrl::RequestOperateAddFriendApplication(applications, 2, [&] { ++called; }); }},
  };
  for (const auto& [name, send] : requests) {
    SCOPED_TRACE(name);
    const size_t before = errors.size();
    send();
    // No callback is due, so a longer error list is the signal that the reply has arrived.
    ASSERT_TRUE(world->StepUntil([&] { return errors.size() > before; }));
    // Settling before the next request lets a late effect of this one show up under its own trace
    // name.
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(errors.back(), kErr);
  }
  // Equal sizes mean one error per request: none was swallowed and none was reported twice.
  EXPECT_EQ(errors.size(), requests.size());
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(world->Events().empty());
  EXPECT_TRUE(IMUserCtrl::PendingIdsForTests().empty());
  Ref<IMUserEntity> five = Stored(5);
  // The failed removal and the failed fetch both named user 5, so its relation and its text must
  // both be as they were stored.
  EXPECT_TRUE(five->isFriend());
  EXPECT_EQ(five->GameUserInfo, "{\"old\":1}");
  EXPECT_EQ(Stored(6), nullptr);
  EXPECT_EQ(IMApplicationCtrl::GetApplication(13), nullptr);
  EXPECT_NE(IMApplicationCtrl::GetApplication(12), nullptr);
}

}  // namespace
