// What setting up a chat user connects: the records' and the system
// messages' view of the facade, and a fresh user cache for another user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/core/file_tools.h"
#include "im/core/im_user_entity.h"
#include "im/core/system_message.h"
#include "im/store/db_manager.h"
#include "im/tests/facade/facade_world.h"

namespace {

using CommonLang::New;
using CommonLang::Str;

// Works on a facade that has a chat user but has gone through no login exchange. The fixture sets
// up the user, stores one session and takes away the events this caused. The tests then look at
// the facade through the hooks and the user cache, which reflect its current state each time they
// are asked.
class FacadeChatUserTest : public FacadeWorld {
 protected:
  void SetUp() override {
    SetUpUser();
    StoreSession("s1");
    world.Events();
  }
};

TEST_F(FacadeChatUserTest, AChatUserConnectsTheRecordsAndTheStoreToTheFacade) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  IMEntityHooks& hooks = IMEntityHooks::Current();
  EXPECT_EQ(hooks.LoggedInUser(), kIMUserId);
  ASSERT_TRUE(SystemMessage::CurrentUserProvider);
  EXPECT_EQ(SystemMessage::CurrentUserProvider(), kIMUserId);

  EXPECT_FALSE(hooks.IsSessionOpen("s1"));
  f.OpenSession("s1", false);
  // Openings are not counted: the second one adds nothing, and a single close is enough.
  f.OpenSession("s1", false);
  EXPECT_TRUE(hooks.IsSessionOpen("s1"));
  EXPECT_EQ(f.OpenedSessions().size(), 1u);
  f.CloseSession("s1");
  EXPECT_FALSE(f.HasOpenedSession("s1"));

  // Without an action the text comes back unchanged; once one is set, type 3 and "x" give "3x".
  EXPECT_EQ(hooks.Describe(0, "plain"), "plain");
  f.GetMessageSimpleDescAction = [](int32_t type, const Str& text) { return Str(std::to_string(type)) + text; };
  EXPECT_EQ(hooks.Describe(3, "x"), "3x");
}

TEST_F(FacadeChatUserTest, ANewChatUserForgetsTheUsersOfTheLastOne) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  IMUserCtrl::UpdateIMUserEntity(31);
  // The pending id 31 survives this call, because only a user with a different id clears the
  // cache.
  f.InitIMUser(f.IMUser);  // the same user again
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), std::vector<int64_t>{31});
  auto other = New<IMUserEntity>();
  other->IMUserID = 54321;
  f.InitIMUser(other);
  EXPECT_TRUE(IMUserCtrl::PendingIdsForTests().empty());
  EXPECT_EQ(IMSDKCenter::CurrentIMUserId(), 54321);
  EXPECT_TRUE(DBManager::GetInstance()->Connecting());
  // The user's id is part of the database path, which keeps the stores of two users apart.
  EXPECT_NE(FileTools::Path_DB().str().find("54321"), std::string::npos);
}

}  // namespace
