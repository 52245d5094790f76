#pragma once

// IMLoginCtrl: logs the player into the chat service with one IMLoginReq
// on the game connection, builds the logged-in chat user from the reply
// and hands it to the facade. Static operations, no state: what a request
// needs later travels with its reply handler.
//
// Threading: main thread (the reply runs in the connection's dispatch).

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"

class IMUserEntity;

class IMLoginCtrl {
 public:
  using Action = std::function<void()>;
  using UserHandler = std::function<void(const CommonLang::Ref<IMUserEntity>&)>;

  IMLoginCtrl() = delete;

  // Sends the login with the facade's app key; on success sets up the chat
  // user (InitIMUser, the push handlers, the success log) and runs
  // `completion`. A refused login queues one error event (LOGIN_ERROR) and
  // nothing else.
  static void Login(int64_t userId, const CommonLang::Str& gameUserInfo, Action completion);
  // Sends IMLoginReq; on a successful reply passes the new chat user to
  // `handler` (when given).
  static void RequestLoginIM(const CommonLang::Str& appKey, int64_t userId, const CommonLang::Str& gameUserInfo,
                             UserHandler handler);
  // Do nothing: there is no logout message.
  static void Logout() {}
  static void CloseConnect() {}
};
