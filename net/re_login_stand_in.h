#pragma once

// ReLoginStandIn: the account layer's entry into the game server, until
// the account subsystem brings its own: it connects to the stored server
// (ServerMain::NewGameClient) and sends EnterQXGameReq with the stored
// account and token. The answer runs on the main thread: 0 with the reply,
// 1 without one when the connect failed, 2 with the reply when the server
// answered an error code (then handed to ServerMain::DoEnterGameError, as
// the account code does).
//
// As the reconnect hook (ReconnectHandler) it is what the reload does
// first after a loss.
//
// The token is a setting handed in by the caller and never logged.
//
// Threading: main thread; the connect's outcome arrives on the socket's
// thread and is moved to the main thread through Loom.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/net_helper.h"

class IAccountPort;

namespace gamepb {
class EnterQXGameRep;
}

class ReLoginStandIn {
 public:
  using Reply = std::shared_ptr<const gamepb::EnterQXGameRep>;
  using Callback = std::function<void(int32_t result, Reply reply)>;

  struct Account {
    std::string ip;
    int32_t port = 0;
    int32_t platformType = 0;
    int64_t accountID = 0;
    int64_t playerID = 0;
    std::string token;
  };

  explicit ReLoginStandIn(Account account)
      : mState(std::make_shared<State>(State{std::move(account), 0})) {}

  // Connects and enters; `callback` (may be empty) gets the answer.
  void ReLoginGameServer(Callback callback) const;
  // ReLoginGameServer with no one waiting, for NetHelper::ToReConnectHandler.
  NetHelper::HandlerToReConnect ReconnectHandler() const;
  // The account port of this account (frame/ports/account_port.h): its
  // ReLoginGameServer is the one above; account and player ids are the
  // stored ones; no server is named ("Null").
  std::shared_ptr<IAccountPort> MakeAccountPort() const;

  const Account& GetAccount() const { return mState->account; }
  // Entries started so far.
  int32_t Attempts() const { return mState->attempts; }

 private:
  struct State {
    Account account;
    int32_t attempts;
  };
  std::shared_ptr<State> mState;
};
