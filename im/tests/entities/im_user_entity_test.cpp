// Chat users and friend applications: building from the protocol record,
// the relation bits, the names read from the profile text, and the
// applicant's id in the application's JSON text.

#include "im/core/im_user_entity.h"

#include <gtest/gtest.h>

#include "im/core/application_entity.h"
#include "protocol/impb/chat.pb.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;

// The two state booleans are copied, but they do not set the relation bits: relation stays at none
// even though friendState is true.
TEST(IMUserEntityTest, CreateCopiesTheRecordWithoutRelation) {
  impb::IMUser pb;
  pb.set_imuserid(10);
  pb.set_userid(20);
  pb.set_expanduserinfo(R"({"UserName":"Ann","PrivateChannelID":"p1"})");
  pb.set_friendstate(true);
  pb.set_friendapplystate(true);
  Ref<IMUserEntity> u = IMUserEntity::Create(pb);
  EXPECT_EQ(u->IMUserID, 10);
  EXPECT_EQ(u->GameUserID, 20);
  EXPECT_TRUE(u->friendState);
  EXPECT_TRUE(u->applicationState);
  EXPECT_EQ(u->relation, IMUserEntity::RELATION_NONE);
  EXPECT_EQ(u->UserName(), "Ann");
  EXPECT_EQ(u->PrivateChannelID(), "p1");
  // Equality is decided by IMUserID, not by the game user id, so 10 matches and 20 does not.
  EXPECT_TRUE(u->equals(10));
  EXPECT_FALSE(u->equals(20));
}

TEST(IMUserEntityTest, NamesAreAbsentWithoutAReadableProfile) {
  // "[1]" parses as JSON but is not an object, so it gives null names just like empty or
  // unreadable text.
  for (const char* profile : {"", "not json", "[1]"}) {
    IMUserEntity u;
    u.GameUserInfo = profile;
    EXPECT_TRUE(u.UserName().IsNull()) << profile;
    EXPECT_TRUE(u.PrivateChannelID().IsNull()) << profile;
  }
  IMUserEntity fresh;
  EXPECT_EQ(fresh.GameUserInfo, "");
  EXPECT_TRUE(fresh.UserName().IsNull());
}

TEST(IMUserEntityTest, FriendBitLeavesTheOtherBits) {
  // Only bit 1 may change: setting turns 2 into 3, and cancelling turns 3 back into 2. Repeating
  // either call has no further effect, as 1 stays 1 and 2 stays 2.
  struct Case {
    int32_t before;
    bool setFriend;
    int32_t after;
  } cases[] = {
      {0, true, 1}, {1, true, 1}, {2, true, 3}, {3, false, 2}, {2, false, 2}, {1, false, 0},
  };
  for (const Case& c : cases) {
    IMUserEntity u;
    u.relation = c.before;
    if (c.setFriend) u.SetFriend();
    else u.CancelFriend();
    EXPECT_EQ(u.relation, c.after) << c.before << " " << c.setFriend;
    EXPECT_EQ(u.isFriend(), (c.after & IMUserEntity::RELATION_FRIEND) != 0);
  }
}

TEST(ApplicationEntityTest, ApplicantIdTravelsInTheInfoText) {
  ApplicationEntity a;
  EXPECT_EQ(a.applicationType, ApplicationEntity::TYPE_ADD_FIREND);
  EXPECT_EQ(a.applicationOperate, ApplicationEntity::OPERATE_NONE);
  // Zero is the answer whenever no applicant id can be read, so callers cannot tell an absent id
  // from a stored 0.
  EXPECT_EQ(a.GetAddFriendApplyUserId(), 0);

  a.applicationInfo = R"({"other":1})";
  // Setting the id rewrites the whole info text, so the key "other" is lost. The value is -(2^53 +
  // 1), which would be rounded if it passed through a double.
  a.SetAddFriendApplyUserId(-9007199254740993);
  EXPECT_EQ(a.applicationInfo, R"({"applyUserId":-9007199254740993})");
  EXPECT_EQ(a.GetAddFriendApplyUserId(), -9007199254740993);

  // An id held as a string is not converted, so "5" reads as 0 like a missing key; unreadable text
  // does not throw either.
  for (const char* info : {"", "{}", "{\"applyUserId\":\"5\"}", "garbage"}) {
    a.applicationInfo = info;
    EXPECT_EQ(a.GetAddFriendApplyUserId(), 0) << info;
  }
  a.applicationInfo = Str();
  EXPECT_EQ(a.GetAddFriendApplyUserId(), 0);
}

}  // namespace
