#pragma once

// The account as the connection's tests need it: it connects to a stored
// server (ServerMain::NewGameClient) and sends EnterQXGameReq with the
// stored account and token. The answer runs on the main thread: 0 with
// the reply, 1 without one when the connect failed, 2 with the reply when
// the server answered an error code (then handed to
// ServerMain::DoEnterGameError). The account layer above the connection
// has its own; these tests stay below it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "frame/ports/account_port.h"
#include "game_utils/loom.h"
#include "net/server_main.h"
#include "protocol/gamepb/user_enter_game.pb.h"

class EnteringAccount {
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

  explicit EnteringAccount(Account account) : mState(std::make_shared<State>(State{std::move(account), 0})) {}

  // Connects and enters; `callback` (may be empty) gets the answer.
  void Enter(Callback callback) const {
    ServerMain* server = ServerMain::Instance();
    if (server == nullptr) {
      if (callback) callback(1, nullptr);
      return;
    }
    ++mState->attempts;
    const std::shared_ptr<State> state = mState;
    server->NewGameClient(state->account.ip, state->account.port,
                          [state, callback = std::move(callback)](bool success, int32_t /*code*/) {
                            // On the socket's thread: the rest belongs to the main thread.
                            Loom::QueueOnMainThread([state, callback, success] { SendEntry(*state, callback, success); });
                          });
  }

  // The frame's account port for this account: its ReLoginGameServer is
  // Enter; no server is named.
  std::shared_ptr<IAccountPort> MakeAccountPort() const;

  // Entries started so far.
  int32_t Attempts() const { return mState->attempts; }

 private:
  struct State {
    Account account;
    int32_t attempts;
  };

  static void SendEntry(const State& state, const Callback& callback, bool connected) {
    if (!connected) {
      if (callback) callback(1, nullptr);
      return;
    }
    gamepb::EnterQXGameReq req;
    req.set_platformtype(state.account.platformType);
    req.set_accountid(state.account.accountID);
    req.set_playerid(state.account.playerID);
    req.set_token(state.account.token);
    ServerMain::Send<gamepb::EnterQXGameRep>(req, [callback](const gamepb::EnterQXGameRep& rep) {
      auto reply = std::make_shared<gamepb::EnterQXGameRep>(rep);
      if (rep.err() != 0) {
        ServerMain::DoEnterGameError(rep.err());
        if (callback) callback(2, std::move(reply));
      } else if (callback) {
        callback(0, std::move(reply));
      }
      return true;
    });
  }

  std::shared_ptr<State> mState;
};

class EnteringAccountPort final : public IAccountPort {
 public:
  EnteringAccountPort(EnteringAccount account, int64_t accountID, int64_t playerID)
      : mAccount(std::move(account)), mAccountID(accountID), mPlayerID(playerID) {}
  int64_t AccountID() override { return mAccountID; }
  int32_t ServerID() override { return 0; }
  std::string GetServerName(int32_t) override { return "Null"; }
  int64_t UserID() override { return mPlayerID; }
  void ReLoginGameServer(ReLoginCallback callback) override { mAccount.Enter(std::move(callback)); }

 private:
  EnteringAccount mAccount;
  int64_t mAccountID;
  int64_t mPlayerID;
};

inline std::shared_ptr<IAccountPort> EnteringAccount::MakeAccountPort() const {
  return std::make_shared<EnteringAccountPort>(*this, mState->account.accountID, mState->account.playerID);
}
