/*
 * Holds the one process-wide hooks object through which the core reaches the chat client. Current
 * returns what Install last stored, or a default that remembers just two session ids.
 */
#include "im/core/chat_client_hooks.h"

#include <utility>

#include "im/core/application_entity.h"
#include "im/core/im_user_entity.h"

namespace {

// What the core needs while no chat client is connected: the session ids
// it is told, nothing else.
class DefaultChatClientHooks final : public IChatClientHooks {
 public:
  void SetCountrySessionId(CommonLang::Str sessionId) override { mCountry = std::move(sessionId); }
  void SetUnionSessionId(CommonLang::Str sessionId) override { mUnion = std::move(sessionId); }
  CommonLang::Str CountrySessionId() override { return mCountry; }
  CommonLang::Str UnionSessionId() override { return mUnion; }
  CommonLang::Str PrivateChannelID() override { return {}; }
  void ChangeUserPrivateChannelID(CommonLang::Str) override {}
  void AddFriend(CommonLang::Ref<IMUserEntity>) override {}
  CommonLang::Ref<ApplicationEntity> GetApplication(int64_t) override { return nullptr; }

 private:
  CommonLang::Str mCountry;
  CommonLang::Str mUnion;
};

// Built on first use, so it doesn't depend on the order in which static objects are initialised.
std::shared_ptr<IChatClientHooks>& Installed() {
  static std::shared_ptr<IChatClientHooks> hooks = std::make_shared<DefaultChatClientHooks>();
  return hooks;
}

}  // namespace

// Fetch this reference for each use, since a later Install may destroy the object behind it.
IChatClientHooks& ChatClientHooks::Current() { return *Installed(); }

void ChatClientHooks::Install(std::shared_ptr<IChatClientHooks> hooks) {
  // A fresh default starts without the session ids the previous hooks held.
  Installed() = hooks ? std::move(hooks) : std::make_shared<DefaultChatClientHooks>();
}
