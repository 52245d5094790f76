// User lookups through the facade and the answers it filters, and the
// application operation it refuses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "im/core/application_entity.h"
#include "im/core/im_user_entity.h"
#include "im/store/db_manager.h"
#include "im/tests/facade/facade_world.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Checks which answers to a user lookup reach the caller, and when no request is sent at all. A
// test scripts the server's user list, asks through the facade and steps the world until the reply
// has been handled. Answered users stay in the store and in the user control's own state. A test
// that repeats a lookup therefore has to clear both, or the facade answers without asking.
class FacadeUsersTest : public FacadeWorld {
 protected:
  void SetUp() override {
    SetUpUser();
    world.Events();
  }
  // Answers every IMGetUserReq with users of `ids`, in that order.
  void AnswerUsers(std::vector<int64_t> ids) {
    // The ids are captured by value because the script runs after this function has returned.
    world.Answer<impb::IMGetUserReq>([ids](const impb::IMGetUserReq&) {
      auto reply = std::make_shared<impb::IMGetUserRep>();
      for (int64_t id : ids) reply->add_imuserlist()->set_imuserid(id);
      return ChatTestWorld::Replies{reply};
    });
  }
  static DBIdList Ids(std::vector<int64_t> ids) {
    auto list = New<CommonLang::List<int64_t>>();
    for (int64_t id : ids) list->Add(id);
    return list;
  }
};

TEST_F(FacadeUsersTest, AnEmptyUserListIsAnsweredAtOnce) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  int answers = 0;
  // A null list and an empty list are treated alike: the callback runs inside the call and
  // receives null, not an empty list.
  for (const DBIdList& ids : {DBIdList(), Ids({})}) {
    f.GetIMUsers(ids, [&](const DBEntityList<IMUserEntity>& users) {
      ++answers;
      EXPECT_EQ(users, nullptr);
    });
  }
  EXPECT_EQ(answers, 2);
  world.Step(4);
  EXPECT_TRUE(world.Requests<impb::IMGetUserReq>().empty());
}

TEST_F(FacadeUsersTest, AnAsyncUserLookupAnswersOnlyWithTheUserAskedFor) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  struct Case {
    std::vector<int64_t> answered;
    bool callsBack;
  };
  // In the first case user 7 is in the answer but behind user 8, and the callback still stays
  // silent; an empty answer is silent too. Only the answer that holds just 7 calls back.
  const std::vector<Case> cases = {{{8, 7}, false}, {{}, false}, {{7}, true}};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    AnswerUsers(cases[i].answered);
    std::vector<int64_t> got;
    // Forget 7, which an earlier answer stored.
    const int64_t asked = 7;
    DBManager::GetInstance()->removeUser(asked);
    IMUserCtrl::ClearForNewUser();
    f.GetIMUserAsync(asked, [&](const Ref<IMUserEntity>& user) { got.push_back(user->IMUserID); });
    // Requests add up over the loop, so case i waits for round trip i + 1.
    ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(i + 1));
    world.Step(2);
    EXPECT_EQ(got, cases[i].callsBack ? std::vector<int64_t>{7} : std::vector<int64_t>{});
  }
  // Known now: answered at once, nothing asked.
  int known = 0;
  f.GetIMUserAsync(7, [&](const Ref<IMUserEntity>& user) { known += user->IMUserID == 7; });
  EXPECT_EQ(known, 1);
  world.Step(2);
  // Still three requests, one per case: the known user was served without a fourth.
  EXPECT_EQ(world.Requests<impb::IMGetUserReq>().size(), cases.size());
}

TEST_F(FacadeUsersTest, OperateTypeZeroAsksNothing) {
  auto application = New<ApplicationEntity>();
  application->applicationId = 3;
  auto list = New<CommonLang::List<Ref<ApplicationEntity>>>();
  list->Add(application);
  int callbacks = 0;
  // The list holds a real application, so it is the type 0 and not an empty list that stops the
  // request.
  IMSDKCenter::Instance().RequestOperateApplication(list, 0, [&] { ++callbacks; });
  world.Step(4);
  EXPECT_TRUE(world.Requests<impb::IMFriendApplyOperateReq>().empty());
  EXPECT_EQ(callbacks, 0);
}

}  // namespace
