// The friend applications of the chat client against a real loopback
// server and a real store: the in-memory lists, accepting and refusing,
// and what happens when an application id is not its applicant's id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/tests/users/chat_users_world.h"

using CommonLang::Ref;

namespace chat_application_test {

using ChatApplicationTest = ChatUsersWorldTest;

// A bare record with just an id and a type: it names no applicant and is not in the store.
Ref<ApplicationEntity> Application(int64_t id, int32_t type = ApplicationEntity::TYPE_ADD_FIREND) {
  auto application = CommonLang::New<ApplicationEntity>();
  application->applicationId = id;
  application->applicationType = type;
  return application;
}

std::vector<int64_t> SentIds(const impb::IMFriendApplyOperateReq& request) {
  return {request.applyimid().begin(), request.applyimid().end()};
}

// Traced by id, the friend list goes from {12} to {13, 12}; the second 12 is dropped and does not
// move the first one to the front.
TEST_F(ChatApplicationTest, ANewApplicationGoesFirstAndAKnownIdIsNotAddedAgain) {
  applications->AppendNewApplication(Application(12));
  applications->AppendNewApplication(Application(13));
  applications->AppendNewApplication(Application(12));  // another record, same id
  applications->AppendNewApplication(Application(12, 3));  // another type: its own list
  // A null application is skipped and makes no list.
  applications->AppendNewApplication(nullptr);

  const DBEntityList<ApplicationEntity> friends = applications->GetApplications(ApplicationEntity::TYPE_ADD_FIREND);
  EXPECT_EQ(ApplicationIdsOf(friends), (std::vector<int64_t>{13, 12}));
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(3)), (std::vector<int64_t>{12}));
  // A type that has had no application gives null, not an empty list, so callers must check before
  // they walk it.
  EXPECT_EQ(applications->GetApplications(5), nullptr);
  EXPECT_EQ(ChatApplication::IndexOf(friends, 12), 1);
  EXPECT_EQ(ChatApplication::IndexOf(friends, 14), -1);
  // A missing list is treated like a missing id, which lets callers pass the result of
  // GetApplications straight in.
  EXPECT_EQ(ChatApplication::IndexOf(nullptr, 12), -1);

  // Clearing removes the lists themselves, so the look-up goes back to null.
  applications->Clear();
  EXPECT_EQ(applications->GetApplications(ApplicationEntity::TYPE_ADD_FIREND), nullptr);
}

TEST_F(ChatApplicationTest, TheListReplyReplacesTheListThatAnEarlierEventMade) {
  applications->AppendNewApplication(Application(99));  // from before the login
  impb::IMFriendApplyListRep rep;
  *rep.add_applyuserlist() = Apply(12, 12, 200);
  *rep.add_applyuserlist() = Apply(13, 13, 100);
  world->AnswerWith<impb::IMFriendApplyListReq>(rep);

  applications->RequestAllApplication();
  // The old list goes when the request is sent, not when the reply comes, so 99 is never shown
  // beside fresh data.
  EXPECT_EQ(applications->GetApplications(ApplicationEntity::TYPE_ADD_FIREND), nullptr) << "emptied at once";
  applications->AppendNewApplication(Application(14));  // an application event before the reply
  // Application(14) was made with the default type and is found under 0, so both stand for the
  // same list here.
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(0)), (std::vector<int64_t>{14}));
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyListReq>());

  // The reply replaces and does not merge: 14, which arrived in between, is gone as well.
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(0)), (std::vector<int64_t>{12, 13}));
  EXPECT_NE(IMApplicationCtrl::GetApplication(13), nullptr) << "listed applications are stored";
}

TEST_F(ChatApplicationTest, TheUnansweredStoredApplicationsBecomeTheList) {
  applications->AppendNewApplication(Application(99));
  // With nothing stored the result is null and the list in memory keeps its 99.
  EXPECT_EQ(applications->GetAllNoOperateApplication(), nullptr) << "nothing stored";
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(0)), (std::vector<int64_t>{99}));

  IMApplicationCtrl::AddApplication(IMApplicationCtrl::MakeApplication(Apply(12, 12, 10)));
  Ref<ApplicationEntity> refused = IMApplicationCtrl::MakeApplication(Apply(13, 13, 20));
  // An answered application stays in the store; its operate value alone keeps it out of the
  // results below.
  refused->applicationOperate = ApplicationEntity::OPERATE_REFUSE;
  IMApplicationCtrl::AddApplication(refused);
  IMApplicationCtrl::AddApplication(IMApplicationCtrl::MakeApplication(Apply(14, 14, 30)));

  // The times are 10, 20 and 30: 13 drops out as refused, and the others come newest first, 14
  // (30) before 12 (10).
  EXPECT_EQ(ApplicationIdsOf(applications->GetAllNoOperateApplication()), (std::vector<int64_t>{14, 12}));
  applications->Clear();
  // Clear empties the memory first, so what is read next can have come just from the store.
  applications->LoadAllNoOperateApplications();
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(0)), (std::vector<int64_t>{14, 12}));
}

// Accepting and refusing: what is sent, what leaves the store, and what
// becomes of the applicants that are known (12) and unknown (13, 14).
struct AnswerCase {
  // Used as the suffix of the test's name, so it must be unique among the cases and made of
  // letters and digits.
  const char* name;
  bool accept;
  impb::ApplyType sent;
};

class ChatApplicationAnswerTest : public ChatUsersWorldTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ChatApplicationAnswerTest, SendsTheStoredIdsDeletesThemAndUpdatesKnownApplicants) {
  const AnswerCase& c = GetParam();
  // The starting state is the opposite of the expected one: accepting begins with a stranger,
  // refusing with a friend. Either answer therefore has to change something to pass.
  StoreUser(12, c.accept ? IMUserEntity::RELATION_NONE : IMUserEntity::RELATION_FRIEND, "{}");
  // The pointer is kept because the test later reads friendState through it; the answer must
  // update this very record and not a copy.
  Ref<IMUserEntity> known = IMUserCtrl::GetUserEntity(12, false);
  known->friendState = !c.accept;
  // A refused applicant starts on the friend list, so that leaving it can be seen.
  if (!c.accept) users->AddFriend(known);
  Ref<ApplicationEntity> a12 = StoreApplication(12, 12);
  Ref<ApplicationEntity> a13 = StoreApplication(13, 13);
  // Missing from the store, so its id must not be sent, although its applicant still counts as an
  // unknown user to fetch.
  Ref<ApplicationEntity> a14 = IMApplicationCtrl::MakeApplication(Apply(14, 14));  // not stored
  applications->AppendNewApplication(a12);
  world->AnswerWith<impb::IMFriendApplyOperateReq>(impb::IMFriendApplyOperateRep());

  // Counts the calls because one answer covers three applications and must call back once, not
  // once for each.
  int called = 0;
  const DBEntityList<ApplicationEntity> answered = ListOf({a12, a13, a14});
  if (c.accept)
    applications->RequestApplyApplication(answered, [&] { ++called; });
  else
    applications->RequestRefuseApplication(answered, [&] { ++called; });
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyOperateReq>());

  const impb::IMFriendApplyOperateReq request = world->Requests<impb::IMFriendApplyOperateReq>()[0];
  EXPECT_EQ(SentIds(request), (std::vector<int64_t>{12, 13})) << "only the stored ones";
  EXPECT_EQ(request.applytype(), c.sent);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(IMApplicationCtrl::GetApplication(12), nullptr);
  EXPECT_EQ(IMApplicationCtrl::GetApplication(13), nullptr);
  EXPECT_EQ(known->friendState, c.accept);
  EXPECT_EQ(Stored(12)->isFriend(), c.accept);
  EXPECT_EQ(UserIdsOf(users->friendList), c.accept ? std::vector<int64_t>{12} : std::vector<int64_t>{});
  // Applicant 12 is stored and needs no fetch, while 13 and 14 are queued, 14 included although
  // its id was never sent.
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{13, 14})) << "unknown applicants are fetched";
  EXPECT_EQ(ApplicationIdsOf(applications->GetApplications(0)), (std::vector<int64_t>{12}))
      << "the in-memory list is left to the friend panel";
}

// The lambda names the two instances, which then end in /Accept and /Refuse instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Answers, ChatApplicationAnswerTest,
                         ::testing::Values(AnswerCase{"Accept", true, impb::ApplyType_Apply},
                                           AnswerCase{"Refuse", false, impb::ApplyType_Refuse}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// The server gives an application the chat user id of its applicant: the
// application and the applicant are found by the same id.
TEST_F(ChatApplicationTest, AnApplicationIdIsItsApplicantsChatUserId) {
  // The applicant must be known beforehand, or accepting would queue a fetch instead of making a
  // friend.
  StoreUser(31, IMUserEntity::RELATION_NONE, "{}");
  ASSERT_TRUE(world->PushAndDispatch(Apply(31, 31)));
  const auto events = world->Events();
  ASSERT_EQ(events.size(), 1u);
  // The cast is not checked at run time; it relies on the pushed application having raised the one
  // event counted above.
  applications->AppendNewApplication(
      std::static_pointer_cast<IMEventInfo::EventNewApplication>(events[0])->applicationEntity);
  std::unique_ptr<GameIMChat> chat = MakeChat();
  world->AnswerWith<impb::IMFriendApplyOperateReq>(impb::IMFriendApplyOperateRep());

  ASSERT_NE(chat->GetApplication(31), nullptr);
  // Compares pointers: the look-up by applicant returns the listed record itself.
  EXPECT_EQ(chat->GetApplicationByUserID(31), (*applications->GetApplications(0))[0]);
  // No callback is passed; the request is sent and handled all the same.
  chat->RequestApplyApplication(applications->GetApplications(0), nullptr);
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyOperateReq>());
  EXPECT_TRUE(Stored(31)->isFriend());
  EXPECT_EQ(UserIdsOf(chat->GetAllFriend()), (std::vector<int64_t>{31}));
}

// When the two ids differ, only the look-up by applicant finds the
// application, and accepting it looks up a user who is not the applicant.
TEST_F(ChatApplicationTest, AnApplicationIdThatIsNotTheApplicantsMissesTheApplicant) {
  StoreUser(31, IMUserEntity::RELATION_NONE, "{}");
  // Application 12 comes from applicant 31, so each look-up shows which of the two ids it goes by.
  applications->AppendNewApplication(StoreApplication(12, 31));
  std::unique_ptr<GameIMChat> chat = MakeChat();
  world->AnswerWith<impb::IMFriendApplyOperateReq>(impb::IMFriendApplyOperateRep());
  // The reply holds no users, so the fetch can never resolve id 12.
  world->AnswerWith<impb::IMGetUserReq>(impb::IMGetUserRep());

  EXPECT_NE(chat->GetApplicationByUserID(31), nullptr);
  EXPECT_EQ(chat->GetApplication(31), nullptr);
  chat->RequestApplyApplication(applications->GetApplications(0), nullptr);
  chat->GetAllApplication(nullptr);
  ASSERT_TRUE(world->Roundtrip<impb::IMFriendApplyOperateReq>() && world->Roundtrip<impb::IMGetUserReq>());

  // Accepting went by id 12, so the stored applicant 31 keeps the old relation and nobody joins
  // the friend list.
  EXPECT_FALSE(Stored(31)->isFriend());
  EXPECT_TRUE(UserIdsOf(chat->GetAllFriend()).empty());
  // Still pending after the round trip, because the empty reply brought no record for it.
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{12})) << "the application id, fetched as a user";
  const auto fetched = world->Requests<impb::IMGetUserReq>()[0];
  EXPECT_EQ(std::vector<int64_t>(fetched.imuseridlist().begin(), fetched.imuseridlist().end()),
            (std::vector<int64_t>{12}));
}

}  // namespace chat_application_test
