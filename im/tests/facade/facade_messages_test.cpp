// Messages the facade builds (sent or local only) as they reach the store
// and the wire, and the system message it appends.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_utils/time_helper.h"
#include "im/core/custom_body.h"
#include "im/core/message.h"
#include "im/core/system_message.h"
#include "im/core/text_body.h"
#include "im/core/im_user_entity.h"
#include "im/store/db_manager.h"
#include "im/tests/facade/facade_world.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Follows messages from the facade's builders into the database and, for the sent kinds, onto the
// wire. Each test starts with a chat user, a stored session "s1" and no waiting events. Stored
// reads a message back by its id, so the checks see what was saved and not the object in memory;
// it passes on a null from a builder, so a failed build and a missing row stop at the same
// assertion. Ids builds the list of mentioned users.
class FacadeMessagesTest : public FacadeWorld {
 protected:
  void SetUp() override {
    SetUpUser();
    StoreSession("s1");
    world.Events();
  }
  static Ref<Message> Stored(const Ref<Message>& built) {
    return built ? DBManager::GetInstance()->GetMessage(built->messageId) : nullptr;
  }
  static DBIdList Ids(std::vector<int64_t> ids) {
    auto list = New<CommonLang::List<int64_t>>();
    for (int64_t id : ids) list->Add(id);
    return list;
  }
};

TEST_F(FacadeMessagesTest, EachBuilderStoresItsKindOfMessage) {
  TimeHelper::SetServerTime(9'000'000);
  IMSDKCenter& f = IMSDKCenter::Instance();
  // The double quotes matter: sending turns them into single ones, so the stored text is say 'hi',
  // while a local message keeps the text as typed.
  const Str quoted = R"(say "hi")";
  const Str json = R"({"type":1,"content":"x"})";
  struct Case {
    const char* name;
    std::function<Ref<Message>()> build;
    int32_t type;
    Str text;       // the text of its body (custom: the custom content)
    bool sent;      // went out as IMSendMessageReq
    bool profile;   // carries the player's profile text (not stored)
  };
  const std::vector<Case> cases = {
      {"SendTextMessage", [&] { return f.SendTextMessage("s1", kIMUserId, quoted, Ids({5})); }, 0, "say 'hi'", true,
       true},
      {"SendLocalTextMessage", [&] { return f.SendLocalTextMessage("s1", kIMUserId, quoted, Ids({5})); }, 0, quoted,
       false, false},
      {"SendCustomMessage", [&] { return f.SendCustomMessage("s1", kIMUserId, json, 4'000); }, 3, "", true, true},
      {"SendLocalCustomMessage", [&] { return f.SendLocalCustomMessage("s1", kIMUserId, json); }, 3, json, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests add up over the cases, so each case compares with the count from before its own
    // build.
    const size_t sentBefore = world.Requests<impb::IMSendMessageReq>().size();
    Ref<Message> built = c.build();
    ASSERT_NE(built, nullptr);
    // A uuid in text form has 36 characters: 32 hex digits and four dashes.
    EXPECT_EQ(built->messageId.str().size(), 36u);
    Ref<Message> stored = Stored(built);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->channelId, "s1");
    EXPECT_EQ(stored->fromUid, kIMUserId);
    EXPECT_EQ(stored->messageType, c.type);
    EXPECT_EQ(built->GameUserInfo.IsNullOrEmpty(), !c.profile);
    // Only text rows are compared here; the form in which custom content is kept has its own test
    // below.
    if (c.type == 0) {
      auto body = std::dynamic_pointer_cast<TextBody>(stored->getBody());
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->content, c.text);
      ASSERT_NE(stored->aitList, nullptr);
      EXPECT_EQ(stored->aitList->Count(), 1);
    }
    if (c.sent) {
      ASSERT_TRUE(world.WaitRequests<impb::IMSendMessageReq>(sentBefore + 1));
      const impb::IMMessage wire = world.Requests<impb::IMSendMessageReq>().back().message();
      // The wire carries the same content as the store, so the replaced quotes reach the other
      // side too.
      EXPECT_EQ(wire.content(), stored->content.str());
      EXPECT_EQ(wire.expanduserinfo(), kProfile);
    } else {
      // A few steps let a wrongly sent request arrive before the count is checked.
      world.Step(4);
      EXPECT_EQ(world.Requests<impb::IMSendMessageReq>().size(), sentBefore);
    }
  }
}

TEST_F(FacadeMessagesTest, CustomContentIsKeptAsItIsOrWrappedInACustomBody) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  const Str json = R"({"type":1,"content":"x"})";
  Ref<Message> sent = Stored(f.SendCustomMessage("s1", kIMUserId, json, 4'000));
  ASSERT_NE(sent, nullptr);
  // The sent JSON is stored untouched, so its own keys are what a reader of the content meets.
  EXPECT_EQ(sent->content, json);
  EXPECT_EQ(sent->messageTime, 4'000);

  Ref<Message> local = Stored(f.SendLocalCustomMessage("s1", kIMUserId, json));
  ASSERT_NE(local, nullptr);
  // The local message holds the JSON as a string inside a custom body with no custom type. A
  // reader has to go through getBody to get the original text back.
  EXPECT_NE(local->content, json);
  auto body = std::dynamic_pointer_cast<CustomBody>(local->getBody());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->content, json);
  EXPECT_TRUE(body->customType.IsNullOrEmpty());
}

TEST_F(FacadeMessagesTest, ATextIsSentAtServerTimeAndALocalOneAtTheDeviceClock) {
  // The offset is in milliseconds: 3,600,000 make one hour.
  TimeHelper::SetServerTimeOffset(-3'600'000);  // the server is an hour behind
  IMSDKCenter& f = IMSDKCenter::Instance();
  // Read before either message is built, so the local message cannot be older than this.
  const int64_t device = TimeHelper::NowUnixStamp();
  Ref<Message> sent = f.SendTextMessage("s1", kIMUserId, "a", nullptr);
  Ref<Message> local = f.SendLocalTextMessage("s1", kIMUserId, "b", nullptr);
  // The real gap is about an hour; asking for only 50 minutes leaves room for the time that passes
  // between the calls.
  EXPECT_LT(sent->messageTime, device - 3'000'000);
  EXPECT_GE(local->messageTime, device);
  // A null mention list stays null on the built message and does not turn into an empty one.
  EXPECT_EQ(sent->aitList, nullptr);
}

TEST_F(FacadeMessagesTest, ASystemMessageGoesStraightToTheStore) {
  IMSDKCenter& f = IMSDKCenter::Instance();
  // Without a session id no message is built, and the caller gets null.
  EXPECT_EQ(f.AppendSystemMessage("", 99, 7, 4'000, 2), nullptr);
  EXPECT_EQ(f.AppendSystemMessage(Str(), 99, 7, 4'000, 2), nullptr);

  Ref<Message> stored = Stored(f.AppendSystemMessage("s1", 99, 7, 4'000, 2));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->messageType, Message::TYPE_SYSTEM);
  EXPECT_EQ(stored->status, Message::STATUS_SUCCESS);
  EXPECT_EQ(stored->messageTime, 4'000);
  EXPECT_EQ(stored->targetUid, 7);
  EXPECT_EQ(stored->systemWordType, 2);
  // The operator is the logged-in player, not the sender 99 passed in.
  EXPECT_EQ(stored->operatorUid, kIMUserId);
  EXPECT_TRUE(world.Events().empty());  // neither shown nor counted in the session
  // Another sender is queued for the fetch, every time; the player is not.
  f.AppendSystemMessage("s1", 99, 7, 4'001, 2);
  // Three calls succeed in this test, two of them with sender 99. Each of those adds the id again
  // without checking for repeats, and the call with the player's own id adds nothing.
  f.AppendSystemMessage("s1", kIMUserId, 7, 4'002, 5);
  EXPECT_EQ(IMUserCtrl::PendingIdsForTests(), (std::vector<int64_t>{99, 99}));
}

}  // namespace
