// The port to the game-side chat client: the default keeps the two session
// ids and answers nothing else; an installed client takes over until reset.

#include "im/core/chat_client_hooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "im/core/application_entity.h"
#include "im/core/im_user_entity.h"

namespace {

// Checks which object answers behind ChatClientHooks::Current, the built-in fallback or an
// installed client. The recording client returns fixed markers and counts added friends, so each
// result shows who was asked. An installed client replaces the fallback entirely, and a reset
// brings back a blank fallback.
class RecordingClient final : public IChatClientHooks {
 public:
  void SetCountrySessionId(CommonLang::Str) override {}
  void SetUnionSessionId(CommonLang::Str) override {}
  CommonLang::Str CountrySessionId() override { return "mine"; }
  CommonLang::Str UnionSessionId() override { return "mine"; }
  CommonLang::Str PrivateChannelID() override { return "p-1"; }
  void ChangeUserPrivateChannelID(CommonLang::Str) override {}
  void AddFriend(CommonLang::Ref<IMUserEntity> user) override { friends += user ? 1 : 0; }
  CommonLang::Ref<ApplicationEntity> GetApplication(int64_t) override { return nullptr; }
  int friends = 0;
};

TEST(ChatClientHooksTest, TheDefaultKeepsTheSessionIdsUntilAClientIsInstalled) {
  ChatClientHooks::ResetForTests();
  IChatClientHooks& fallback = ChatClientHooks::Current();
  fallback.SetCountrySessionId("country_3");
  fallback.SetUnionSessionId("union_3_55");
  // The fallback accepts the call without effect, so callers need not test whether a client
  // exists.
  fallback.AddFriend(CommonLang::New<IMUserEntity>());
  EXPECT_EQ(fallback.CountrySessionId(), "country_3");
  EXPECT_EQ(fallback.UnionSessionId(), "union_3_55");
  EXPECT_TRUE(fallback.PrivateChannelID().IsNull());
  EXPECT_EQ(fallback.GetApplication(11), nullptr);

  // The test keeps its own pointer so that it can read the counter after handing the client over.
  auto client = std::make_shared<RecordingClient>();
  ChatClientHooks::Install(client);
  ChatClientHooks::Current().AddFriend(CommonLang::New<IMUserEntity>());
  EXPECT_EQ(client->friends, 1);
  EXPECT_EQ(ChatClientHooks::Current().PrivateChannelID(), "p-1");

  ChatClientHooks::ResetForTests();
  // The stored "country_3" is gone as well: the reset clears the fallback's ids, not just the
  // installed client.
  EXPECT_TRUE(ChatClientHooks::Current().CountrySessionId().IsNull());
}

}  // namespace
