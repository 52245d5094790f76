#pragma once

// The chat core's port to the game-side chat client, which sits above it:
// the two well-known session ids, the player's private channel id, the
// friend list and the application list. The chat client installs itself;
// until then the default keeps the two session ids and does nothing else.
//
// Threading: main thread only (install before use).

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "base/lang/str.h"

class IMUserEntity;
class ApplicationEntity;

class IChatClientHooks {
 public:
  virtual ~IChatClientHooks() = default;

  virtual void SetCountrySessionId(CommonLang::Str sessionId) = 0;
  virtual void SetUnionSessionId(CommonLang::Str sessionId) = 0;
  virtual CommonLang::Str CountrySessionId() = 0;
  virtual CommonLang::Str UnionSessionId() = 0;
  // The player's own private channel id; null when unknown.
  virtual CommonLang::Str PrivateChannelID() = 0;
  virtual void ChangeUserPrivateChannelID(CommonLang::Str channelId) = 0;
  // Adds `user` to the client's friend list.
  virtual void AddFriend(CommonLang::Ref<IMUserEntity> user) = 0;
  // The client's application of `applicationId`, or null.
  virtual CommonLang::Ref<ApplicationEntity> GetApplication(int64_t applicationId) = 0;
};

class ChatClientHooks {
 public:
  ChatClientHooks() = delete;

  // The installed hooks, or the default.
  static IChatClientHooks& Current();
  // Installs `hooks`; null puts a fresh default back.
  static void Install(std::shared_ptr<IChatClientHooks> hooks);
  static void ResetForTests() { Install(nullptr); }
};
